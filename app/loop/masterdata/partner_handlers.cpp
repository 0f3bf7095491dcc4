// Handlers of the customer and supplier master windows (4, 5) and of the
// company data window (54). The two partner windows are one design: every
// handler takes the window's PartnerDesign and works on its controls.
#include "app/base/commands/masterdata.h"
#include "app/base/keys.h"
#include "app/base/message_places.h"
#include "app/base/reference_rules.h"
#include "app/base/windows/settings.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/company_store.h"
#include "app/masterdata/company_window.h"
#include "app/masterdata/held_choices.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/partner_store.h"
#include "app/masterdata/partner_window.h"
#include "app/masterdata/record_loaders.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/shown_record_text.h"
#include "app/shell/startup.h"
#include "platform/os/files.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <array>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace masterdata;

namespace {

// Whether the form of a partner window shows a stored partner (the next
// save updates it) or a new one (the next save inserts). The window keeps
// this itself: another window's lookup must never turn a save into an
// update of a different row.
struct PartnerEditState {
    bool existing = false;
    QString number; // the number the state belongs to
    // What the window took up for change: the save writes only what the
    // user changed since, and refuses a field changed elsewhere too.
    ShownRecord shown;
};
std::array<PartnerEditState, 2> EditStates;

PartnerEditState& EditState(PartnerKind kind)
{
    return EditStates[kind == PartnerKind::Customer ? 0 : 1];
}

void ResetEditStates()
{
    EditStates = {};
}

bool IsCustomer(const PartnerDesign& d)
{
    return d.kind == PartnerKind::Customer;
}

// "Kundennummer" / "Lieferantennummer": the key field's name in messages.
QString KeyCaption(const PartnerDesign& d)
{
    return IsCustomer(d) ? QStringLiteral("Kundennummer") : QStringLiteral("Lieferantennummer");
}

// "Kunde" / "Lieferant".
QString PartnerNoun(const PartnerDesign& d)
{
    return IsCustomer(d) ? QStringLiteral("Kunde") : QStringLiteral("Lieferant");
}

// ---------------------------------------------------------------------------
// The form

// The delivery-address-only state of the customer form.
void ShowDeliveryOnly(const PartnerDesign& d, bool deliveryOnly)
{
    if (!d.deliveryOnly)
        return;
    ui::SetControlState(d.deliveryOnly, deliveryOnly ? 1 : 0);
    ui::SetControlDisabled(d.billTo, !deliveryOnly);
    ui::SetControlDisabled(d.paymentTerms, deliveryOnly);
}

void ShowPartner(const PartnerDesign& d, const PartnerValues& values)
{
    for (const PartnerField& field : PartnerFields(d)) {
        const auto it = values.find(QString::fromLatin1(field.column));
        const QString value = it == values.end() ? QString() : it->second;
        if (field.combo)
            ShowHeldChoice(field.control, value); // a value no stored row has only while this row is shown
        else
            ui::SetControlText(field.control, value);
    }
    const auto billTo = values.find(QStringLiteral("Rechnungsadresse"));
    ShowDeliveryOnly(d, billTo != values.end() && !billTo->second.isEmpty());
}

PartnerValues ReadForm(const PartnerDesign& d)
{
    PartnerValues values;
    for (const PartnerField& field : PartnerFields(d))
        values[QString::fromLatin1(field.column)] = ui::ControlText(field.control);
    const QString key = PartnerKeyColumn(d.kind);
    values[key] = UpperKey(values[key]);
    // The billing customer is a customer number: by the same rule ("k1 " is K1).
    if (IsCustomer(d))
        values[QStringLiteral("Rechnungsadresse")] = UpperKey(values[QStringLiteral("Rechnungsadresse")]);
    return values;
}

// The form after a save: empty, the web field with its initial "www.", the
// VAT treatment as a new window shows it.
void ResetForm(const PartnerDesign& d)
{
    for (const PartnerField& field : PartnerFields(d)) {
        if (field.combo) {
            ReleaseHeldChoice(field.control);
            ui::SetControlState(field.control, -1);
        } else
            ui::SetControlText(field.control, QString());
    }
    ui::SetControlText(d.searchField, QString());
    ui::SetControlText(d.web, QStringLiteral("www."));
    ui::SetControlState(d.vat, 0);
    ShowDeliveryOnly(d, false);
}

// Loads partner `number` into the current record.
RecordLoad LoadPartner(PartnerKind kind, const QString& number)
{
    return kind == PartnerKind::Customer ? LoadCustomer(number) : LoadSupplier(number);
}

// Shows stored `values` and keeps them with the form's own rendering of
// them as what the window took up.
void ShowTakenUp(const PartnerDesign& d, const QString& number, const PartnerValues& values)
{
    ShowPartner(d, values);
    EditState(d.kind) = {true, number, {values, ReadForm(d)}};
}

// Shows a stored partner for change.
void TakeUp(const PartnerDesign& d, const QString& number, const PartnerValues& values)
{
    ShowTakenUp(d, number, values);
    SetPartnerEditing(d, true);
    ui::FocusControl(d.name1);
}

// ---------------------------------------------------------------------------
// Handlers

void ClosePartnerWindow(const PartnerDesign& d)
{
    EditState(d.kind) = {};
    CloseWindowAndShowInfoCenter(d.window);
}

void ShowListMenu(const PartnerDesign& d)
{
    if (ui::MenuExists(ListContextMenuNo))
        ui::ShowContextMenu(ListContextMenuNo, d.window);
}

void ProposeNumber(const PartnerDesign& d)
{
    ui::SetControlText(d.numberField, ProposeNextPartnerNumber(d.kind));
    // Leaving the field tests the number as if it had been typed.
    ui::FocusControl(d.numberField);
    ui::FocusControl(d.name1);
}

void NumberEntered(const PartnerDesign& d)
{
    if (CancelQueued(d.window, d.cancel))
        return;
    PartnerEditState& state = EditState(d.kind);
    state = {};
    // A value held for the row shown so far is no choice for another row.
    for (const PartnerField& field : PartnerFields(d))
        if (field.combo)
            ReleaseHeldChoice(field.control);
    if (RefuseKeyOutsideCodePage(d.numberField, KeyCaption(d))) {
        DropQueuedClicks(d.window, {d.ok});
        return;
    }
    const QString number = TakeKeyField(d.numberField);
    ui::CopyTextToClipboard(number);
    if (number.isEmpty())
        return;
    const RecordLoad load = LoadPartner(d.kind, number);
    if (load == RecordLoad::ReadFailed) {
        // Reported; whether the number is taken is not known, so no new
        // partner starts under it. Leaving the field again asks again.
        state = {};
        ui::FocusControl(d.numberField);
        DropQueuedClicks(d.window, {d.ok});
        return;
    }
    SetPartnerEditing(d, true);
    state.number = number;
    if (load == RecordLoad::NotFound)
        return;
    const MessageText question =
        IsCustomer(d) ? MessageText()
                            .Fixed(QStringLiteral("Kundennummer bereits vorhanden"))
                            .Break()
                            .Fixed(QStringLiteral("Möchten Sie den Kunden ändern?"))
                      : MessageText()
                            .Fixed(QStringLiteral("Lieferantennummer bereits vorhanden"))
                            .Break()
                            .Fixed(QStringLiteral("Möchten Sie die Stammdaten des Lieferanten ändern?"));
    // "Ja" takes up the partner as stored at the answer: another workstation
    // may have changed or deleted it while the question was open, and the
    // form must show what a save compares with. An OK clicked straight from
    // the number field saves nothing the user has not seen: the partner is
    // shown for change first. Gone or unreadable (said): nothing is taken
    // up, as after "Nein".
    if (AskYesNo(question) == ui::ReplyYes && LoadPartner(d.kind, number) == RecordLoad::Found) {
        TakeUp(d, number, CurrentPartnerValues(d.kind));
        DropQueuedClicks(d.window, {d.ok});
        return;
    }
    state = {};
    ui::SetControlText(d.numberField, QString());
    ui::FocusControl(d.numberField);
    SetPartnerEditing(d, false);
    // An OK clicked straight from the number field has nothing left to save.
    DropQueuedClicks(d.window, {d.ok});
}

void TakeUpListRow(const PartnerDesign& d)
{
    const int row = static_cast<int>(ui::ControlState(d.list));
    if (row < 0)
        return;
    const QString number = ui::ListCellText(d.list, row, 0);
    if (number.isEmpty())
        return;
    // Not found: deleted at another workstation meanwhile; a failed read was reported.
    if (LoadPartner(d.kind, number) != RecordLoad::Found)
        return;
    TakeUp(d, number, CurrentPartnerValues(d.kind));
}

void SearchByName(const PartnerDesign& d)
{
    ui::ClearListRows(d.list);
    // Leaving an empty search field (the tab order passes it) shows the
    // list as the window opened it rather than every partner of the table.
    const QString text = ui::ControlText(d.searchField);
    const PartnerRows rows = text.isEmpty() ? ReadPartnerList(d.kind) : SearchPartnersByName(d.kind, text);
    if (!rows.ok) {
        ReportQueryFailure(d.searchPlace, rows.error);
        return;
    }
    ShowPartnerRows(d, rows.rows);
}

void DeliveryOnlyChanged(const PartnerDesign& d)
{
    if (ui::ControlState(d.deliveryOnly) == 1) {
        ShowDeliveryOnly(d, true);
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Sie haben diese Adresse als Lieferadresse deklariert!"))
                          .Break()
                          .Fixed(QStringLiteral("Bitte geben Sie in das Feld 'Rechnung an KuNr' die Kundennummer "
                                                "des Rechnungsempfängers ein!")));
        ui::FocusControl(d.billTo);
    } else {
        ui::SetControlText(d.billTo, QString());
        ShowDeliveryOnly(d, false);
    }
}

void OpenWebAddress(const PartnerDesign& d)
{
    const QString text = ui::ControlText(d.web);
    const QString trimmed = platform::Trimmed(text);
    if (trimmed.isEmpty() || trimmed.compare(QStringLiteral("www."), Qt::CaseInsensitive) == 0)
        return; // nothing entered beyond the initial text
    const std::optional<QString> target = WebLinkTarget(text);
    if (!target) {
        ReportMessage(MessageText().Fixed(QStringLiteral("Keine gültige Web-Adresse:")).Blank().Value(trimmed));
        return;
    }
    ui::OpenWithShell(*target);
}

void StartMail(const PartnerDesign& d)
{
    const QString text = ui::ControlText(d.mail);
    if (platform::Trimmed(text).isEmpty())
        return;
    const std::optional<QString> target = MailLinkTarget(text);
    if (!target) {
        ReportMessage(
            MessageText().Fixed(QStringLiteral("Keine gültige Mail-Adresse:")).Blank().Value(platform::Trimmed(text)));
        return;
    }
    ui::OpenWithShell(*target);
}

bool FolderExists(const QString& path)
{
    return platform::os::FolderExists(path);
}

void OpenDocumentsFolder(const PartnerDesign& d)
{
    const QString text = ui::ControlText(d.documents);
    switch (DocumentsFolderState(text, &FolderExists)) {
    case FolderLinkState::Empty:
        return;
    case FolderLinkState::Missing:
        // Also a path stored by a Windows workstation ("C:\Kunden\..."),
        // which names nothing here.
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Der Dokumenten-Ordner ist nicht vorhanden:"))
                          .Break()
                          .Value(platform::Trimmed(text)));
        return;
    case FolderLinkState::Existing:
        ui::OpenWithShell(DocumentsFolderPath(text));
        return;
    }
}

void ChooseDocumentsFolder(const PartnerDesign& d)
{
    const QString current = DocumentsFolderPath(ui::ControlText(d.documents));
    const QString start = platform::os::NearestExistingFolder(current.isEmpty() ? platform::os::HomeFolder() : current);
    const QString chosen = ui::AskFolder(QStringLiteral("Pfad zu Dokumenten-Ordner"), start);
    // A cancelled dialog keeps the folder that was there.
    if (!chosen.isEmpty())
        ui::SetControlText(d.documents, chosen);
}

MessageText NotCreatedText(const PartnerDesign& d, const QString& number)
{
    return MessageText()
        .Fixed(PartnerNoun(d))
        .Blank()
        .Value(number)
        .Blank()
        .Fixed(QStringLiteral("konnte nicht angelegt werden"));
}

void ReportPartnerWriteFailure(const MessageText& first, int place, const QString& error)
{
    const int shownPlace = HasLanguageFile() ? place + 5 : place;
    ReportMessage(MessageText(first).Break().Value(QString::number(shownPlace) + QLatin1Char('_') + error));
}

void AddOrUpdateListRows(const PartnerDesign& d, const PartnerValues& values, bool added)
{
    const QString key = PartnerKeyColumn(d.kind);
    QStringList cells{values.at(key), values.at(QStringLiteral("Name1")), values.at(QStringLiteral("Name2")),
                      values.at(QStringLiteral("Ort"))};
    if (IsCustomer(d))
        cells << values.at(QStringLiteral("Strasse"));
    if (added) {
        ui::AddListRow(d.list, cells);
        return;
    }
    for (int row = 0; row < ui::ListRowCount(d.list); ++row)
        if (ui::ListCellText(d.list, row, 0) == cells.first())
            for (int c = 1; c < cells.size(); ++c)
                ui::SetListCellText(d.list, row, c, cells.at(c));
}

// A condition, price list or salesperson that names no stored row (a code
// deleted meanwhile, or one a record held when it was shown): the refusal
// names the field by its caption and the value; the field takes the focus.
void RefuseMissingCode(const PartnerDesign& d, const PartnerWrite& write)
{
    Messages.LastSql.clear();
    QString caption = write.missingColumn;
    int control = 0;
    for (const PartnerField& field : PartnerFields(d))
        if (QString::fromLatin1(field.column) == write.missingColumn) {
            control = field.control;
            if (field.label)
                caption = CaptionOfLabel(ui::ControlText(field.label));
        }
    const ReferenceRule* rule = ReferenceRuleOf(PartnerTable(d.kind), write.missingColumn);
    ReportMessage(rule ? ReferenceRefusal(*rule, caption, write.missingValue) : write.missingValue);
    if (control)
        ui::FocusControl(control);
}

// Whether `value` of `column` is what a new form shows before anything is
// entered (the web field's "www.", the first VAT treatment).
bool NewFormDefault(const PartnerDesign& d, const QString& column, const QString& value)
{
    if (column == QLatin1String("Web"))
        return value == QStringLiteral("www.");
    if (column == QLatin1String("MwstBerechnung"))
        return ui::ComboEntryCount(d.vat) > 0 && value == ui::ComboEntryText(d.vat, 0);
    return false;
}

// The partner entered here as new was made meanwhile elsewhere: said in the
// one wording, its row taken up with what the user filled in over it (a
// field left empty, or as a new form shows it, shows the stored value).
void ShowMadeMeanwhile(const PartnerDesign& d, const QString& number, const PartnerValues& typed,
                       const PartnerWrite& write)
{
    PartnerValues now = write.now;
    now[PartnerKeyColumn(d.kind)] = number;
    QStringList filled;
    for (const QString& column : write.changed)
        if (!NewFormDefault(d, column, ValueOf(typed, column)))
            filled << column;
    bool listed = false;
    for (int row = 0; row < ui::ListRowCount(d.list); ++row)
        listed = listed || ui::ListCellText(d.list, row, 0) == number;
    ShowTakenUp(d, number, now);
    SetPartnerEditing(d, true);
    ShowPartner(d, StoredWithChanges(now, typed, filled));
    AddOrUpdateListRows(d, now, !listed);
    ReportMessage(RefusedRecordText(ShownRecordOutcome::Made, PartnerNoun(d), number, {}));
}

void SavePartner(const PartnerDesign& d)
{
    if (RefuseKeyOutsideCodePage(d.numberField, KeyCaption(d)))
        return;
    const PartnerValues values = ReadForm(d);
    const QString number = values.at(PartnerKeyColumn(d.kind));
    if (platform::Trimmed(number).isEmpty()) {
        const int place = IsCustomer(d) ? PlaceCustomerNoNumber : PlaceSupplierNoNumber;
        const int shownPlace = HasLanguageFile() ? place + 5 : place;
        MessageText refusal;
        refusal.Fixed(IsCustomer(d) ? QStringLiteral("Kunde konnte nicht angelegt werden.")
                                    : QStringLiteral("Lieferant konnte nicht angelegt werden."))
            .Break()
            .Fixed(QStringLiteral("Fehler"))
            .Blank()
            .Value(QString::number(shownPlace));
        if (IsCustomer(d))
            refusal.Fixed(QStringLiteral(":Keine gültige Kundennummer!"));
        else
            refusal.Text(QStringLiteral(": ")).Fixed(QStringLiteral("Keine gültige Lieferantennummer!"));
        ReportMessage(refusal);
        return;
    }

    PartnerEditState& state = EditState(d.kind);
    if (state.existing && state.number == number) {
        const PartnerWrite write = UpdatePartner(d.kind, state.shown, values);
        Messages.LastSql = write.sql;
        switch (write.outcome) {
        case PartnerWriteOutcome::Done:
        {
            ReportMessage(MessageText().Value(number).Blank().Fixed(QStringLiteral("wurde geändert")));
            PartnerValues stored = StoredWithChanges(write.now, values, write.changed);
            stored[PartnerKeyColumn(d.kind)] = number;
            AddOrUpdateListRows(d, stored, false);
            break;
        }
        case PartnerWriteOutcome::Clashing: {
            // The stored row with the user's changes over it; taken up anew,
            // so that OK stores the changes knowingly.
            Messages.LastSql.clear();
            PartnerValues now = write.now;
            now[PartnerKeyColumn(d.kind)] = number;
            ShowTakenUp(d, number, now);
            // The clashing fields with what the form shows of the stored partner.
            const ClashingFields clashing =
                ClashingFieldsOf(write.clashing, EditState(d.kind).shown.shown, [&d](const QString& column) {
                    for (const PartnerField& field : PartnerFields(d))
                        if (column == QLatin1String(field.column) && field.label)
                            return CaptionOfLabel(ui::ControlText(field.label));
                    return column;
                });
            ShowPartner(d, StoredWithChanges(now, values, write.changed));
            AddOrUpdateListRows(d, now, false);
            ReportMessage(ChangedRecordText(PartnerNoun(d), number, clashing));
            return;
        }
        case PartnerWriteOutcome::RowGone:
            // Nothing is made again by the update; the typed record stays
            // and a further OK saves it as a new partner.
            Messages.LastSql.clear();
            ReportMessage(DeletedRecordText(PartnerNoun(d), number));
            state = {false, number, {}};
            for (int row = ui::ListRowCount(d.list) - 1; row >= 0; --row)
                if (ui::ListCellText(d.list, row, 0) == number)
                    ui::RemoveListRow(d.list, row);
            return;
        case PartnerWriteOutcome::CodeMissing:
            RefuseMissingCode(d, write);
            return;
        case PartnerWriteOutcome::NumberTaken:
        case PartnerWriteOutcome::Failed:
            ReportPartnerWriteFailure(MessageText()
                                   .Fixed(PartnerNoun(d))
                                   .Blank()
                                   .Value(number)
                                   .Blank()
                                   .Fixed(QStringLiteral("konnte nicht geändert werden")),
                               IsCustomer(d) ? PlaceCustomerUpdate : PlaceSupplierUpdate, write.error);
            // The typed record stays, so that it can be saved again.
            return;
        }
    } else {
        const PartnerWrite write = InsertPartner(d.kind, values);
        Messages.LastSql = write.sql;
        switch (write.outcome) {
        case PartnerWriteOutcome::Done:
            ReportMessage(MessageText().Value(number).Blank().Fixed(QStringLiteral("wurde angelegt")));
            AddOrUpdateListRows(d, values, true);
            break;
        case PartnerWriteOutcome::NumberTaken:
            Messages.LastSql.clear();
            if (state.number == number && !write.now.empty()) {
                // The number was free when it was entered here: another
                // window or workstation made the partner meanwhile. Nothing
                // is made twice; its row is taken up with the user's input
                // over it, so that another OK stores it there knowingly.
                ShowMadeMeanwhile(d, number, values, write);
                return;
            }
            // Taken before the form was filled (it was not entered here as
            // free): the form stays so that another number can be entered.
            ReportMessage(MessageText(NotCreatedText(d, number))
                              .Break()
                              .Fixed(IsCustomer(d) ? QStringLiteral("Die Kundennummer ist bereits vergeben!")
                                                   : QStringLiteral("Die Lieferantennummer ist bereits vergeben!")));
            ui::FocusControl(d.numberField);
            return;
        case PartnerWriteOutcome::CodeMissing:
            RefuseMissingCode(d, write);
            return;
        case PartnerWriteOutcome::RowGone:
        case PartnerWriteOutcome::Clashing:
        case PartnerWriteOutcome::Failed:
            ReportPartnerWriteFailure(NotCreatedText(d, number), IsCustomer(d) ? PlaceCustomerInsert : PlaceSupplierInsert, write.error);
            // The typed record stays, so that it can be saved again.
            return;
        }
    }

    ResetForm(d);
    state = {};
    SetPartnerEditing(d, false);
    ui::FocusControl(d.numberField);
}

void InstallPartnerWindow(const PartnerDesign& design)
{
    const PartnerDesign* d = &design;
    std::vector<Route> routes = {
        OnClick(d->cancel, [d] { ClosePartnerWindow(*d); }),
        OnRightClick(d->list, [d] { ShowListMenu(*d); }),
        OnClick(d->proposeButton, [d] { ProposeNumber(*d); }),
        OnFocusLost(d->numberField, [d] { NumberEntered(*d); }),
        OnDoubleClick(d->list, [d] { TakeUpListRow(*d); }),
        OnFocusLost(d->searchField, [d] { SearchByName(*d); }),
        OnClick(d->searchButton, [d] { SearchByName(*d); }),
        OnClick(d->webLink, [d] { OpenWebAddress(*d); }),
        OnClick(d->mailLink, [d] { StartMail(*d); }),
        OnClick(d->documentsButton, [d] { ChooseDocumentsFolder(*d); }),
        OnClick(d->documentsLink, [d] { OpenDocumentsFolder(*d); }),
        OnClick(d->ok, [d] { SavePartner(*d); }),
    };
    if (d->deliveryOnly)
        routes.push_back(OnClick(d->deliveryOnly, [d] { DeliveryOnlyChanged(*d); }));
    RegisterWindowRoutes(HandlerGroup::PartnersAndCompany, d->window, std::move(routes));
    RegisterCloseAction(d->window, [d] { ClosePartnerWindow(*d); });
}

// ---------------------------------------------------------------------------
// Company data window

void CloseCompanyWindow()
{
    CloseWindowAndShowInfoCenter(CompanyDataWindowNo);
}

void ChooseLogo()
{
    const QString chosen = ui::AskFileToOpen(QStringLiteral("Firmenlogo"), UserDataFolder(), LogoFilePattern());
    const LogoCopyPlan plan = PlanLogoCopy(chosen);
    switch (plan.step) {
    case LogoCopyStep::Nothing:
        return; // cancelled: the window keeps its logo
    case LogoCopyStep::UseInPlace:
        break;
    case LogoCopyStep::AskToReplace:
        if (AskYesNo(MessageText()
                         .Fixed(QStringLiteral("Im Ordner Anwenderdaten liegt bereits eine andere Datei namens"))
                         .Blank()
                         .Value(plan.fileName)
                         .Text(QStringLiteral("."))
                         .Break()
                         .Fixed(QStringLiteral("Möchten Sie diese Datei ersetzen?")))
            != ui::ReplyYes) {
            WriteLogEntry();
            return;
        }
        [[fallthrough]];
    case LogoCopyStep::Copy:
        if (!CopyLogoFile(chosen, plan.target)) {
            ReportMessage(MessageText()
                              .Fixed(QStringLiteral("Firmenlogo konnte nicht kopiert werden"))
                              .Break()
                              .Value(plan.target));
            return;
        }
        break;
    }
    ui::SetControlText(CompanyLogoName, plan.fileName);
    ShowCompanyLogo(plan.fileName);
}

void SaveCompany()
{
    const CompanyDataRecord row = CompanyRowFromWindow();
    if (platform::Trimmed(row.Name1).isEmpty()) {
        ReportMessage(QStringLiteral("Sie müssen zumindest den Firmennamen eingeben!"));
        ui::FocusControl(CompanyName1);
        return;
    }
    const CompanySave save = SaveCompanyRow(row, CompanyRowDatum(), CompanyWindowShown);
    Messages.LastSql = save.sql;
    switch (save.outcome) {
    case CompanySaveOutcome::Inserted:
        CompanyData = row;
        ReportMessage(QStringLiteral("Stammdaten wurden gespeichert!"));
        break;
    case CompanySaveOutcome::Updated:
        // What is stored now: another workstation's changes of other fields stay.
        CompanyData = CompanyRowFrom(StoredWithChanges(save.now, CompanyRecord(row), save.changed));
        ReportMessage(QStringLiteral("Stammdaten wurden gespeichert!"));
        break;
    case CompanySaveOutcome::Clashing: {
        // The stored row with the user's changes over it, taken up anew, so
        // that OK stores the changes knowingly.
        Messages.LastSql.clear();
        ShowStoredCompanyRow(CompanyRowFrom(save.now));
        const ClashingFields clashing = ClashingFieldsOf(save.clashing, CompanyWindowShown.shown, CompanyFieldCaption);
        ShowCompanyRow(CompanyRowFrom(StoredWithChanges(save.now, CompanyRecord(row), save.changed)));
        ReportMessage(ChangedSubjectText(QStringLiteral("Die Firmen-Stammdaten"), QStringLiteral("wurden"), clashing));
        return;
    }
    case CompanySaveOutcome::ReadFailed:
        ReportQueryFailure(PlaceCompanyRead, save.error);
        return;
    // A failed write keeps the window with what was typed, so that the
    // user can save again.
    case CompanySaveOutcome::InsertFailed:
        ReportUpdateFailure(QStringLiteral("Firmenstammdaten konnte nicht angelegt werden"), PlaceCompanyInsert, 0, save.error);
        return;
    case CompanySaveOutcome::UpdateFailed:
        ReportUpdateFailure(QStringLiteral("Firmenstammdaten konnten nicht geändert werden"), PlaceCompanyUpdate, 0, save.error);
        return;
    }
    CloseCompanyWindow();
}

} // namespace

std::optional<FormRowTakenUp> PartnerFormRow(int window)
{
    for (const PartnerDesign* d : {&CustomerDesign(), &SupplierDesign()}) {
        const PartnerEditState& state = EditState(d->kind);
        if (d->window == window && state.existing && !state.shown.Empty() && ui::WindowExists(window))
            return FormRowTakenUp{state.number, state.shown.stored};
    }
    return std::nullopt;
}

void TakeUpPartnerAgain(int window, const QString& number)
{
    for (const PartnerDesign* d : {&CustomerDesign(), &SupplierDesign()})
        if (d->window == window && LoadPartner(d->kind, number) == RecordLoad::Found)
            TakeUp(*d, number, CurrentPartnerValues(d->kind));
}

void InstallPartnerHandlers()
{
    RegisterProcessStateReset("masterdata.partner_edit", [] { ResetEditStates(); });
    InstallPartnerWindow(CustomerDesign());
    InstallPartnerWindow(SupplierDesign());
    RegisterWindowRoutes(HandlerGroup::PartnersAndCompany, CompanyDataWindowNo,
                         {OnClick(CompanyCancel, CloseCompanyWindow), OnClick(CompanyLogoButton, ChooseLogo),
                          OnClick(CompanyOk, SaveCompany)});
    RegisterCloseAction(CompanyDataWindowNo, CloseCompanyWindow);
    RegisterCommandAction(CmdCustomerMaster, [] {
        EditState(PartnerKind::Customer) = {};
        OpenCustomerMasterWindow();
    });
    RegisterCommandAction(CmdSupplierMaster, [] {
        EditState(PartnerKind::Supplier) = {};
        OpenSupplierMasterWindow();
    });
    RegisterCommandAction(CmdCompanyData, [] { OpenCompanyDataWindow(); });
}

} // namespace vendrana::loop
