// Handlers of the article master window (window 3) and of the picture viewer
// (window 113): taking up an article by number or from the list, the check
// boxes, the picture choice, the text search, the bill of materials and the
// save with its attribute names and storage place.
#include "app/base/changed_elsewhere.h"
#include "app/base/commands/masterdata.h"
#include "app/base/keys.h"
#include "app/base/message_places.h"
#include "app/base/reference_rules.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/settings.h"
#include "app/documents/dialogs/article_attribute_dialog.h"
#include "app/documents/document_rules.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/article_rules.h"
#include "app/masterdata/article_store.h"
#include "app/masterdata/article_window.h"
#include "app/shell/default_no_question.h"
#include "app/masterdata/bill_of_materials.h"
#include "app/masterdata/held_choices.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/picture_viewer.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/shell/article_picture.h"
#include "app/shell/chosen_files.h"
#include "app/shell/messages.h"
#include "app/shell/reference_store.h"
#include "app/shell/shared_state.h"
#include "app/shell/shown_record_text.h"
#include "app/shell/startup.h"
#include "app/shell/typed_fields.h"
#include "platform/os/files.h"
#include "platform/text/text.h"
#include "platform/text/upper_key.h"
#include "platform/ui/ui.h"

#include <utility>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace masterdata;

namespace {
// Pictures larger than this are not compared byte by byte; a file of that
// name is then replaced only after asking.
constexpr qint64 kPictureCompareLimit = 64 * 1024 * 1024;

void RegisterArticleStateReset()
{
    RegisterProcessStateReset("masterdata.article_window", [] {
        ResetArticleWindowState();
        SetBillOfMaterialsPrinter({});
        SetBillOfMaterialsVariantChooser({});
    });
}
[[maybe_unused]] const bool registered = (RegisterArticleStateReset(), true);

QString FieldText(int control)
{
    return ui::ControlText(control);
}

ArticleSavePlan PlanFromForm();

// Shows CurrentArticle for change and keeps what the window took up: the
// row as stored and the form's own rendering of it.
void ShowTakenUpArticle()
{
    ArticleWindowState.existingNumber = CurrentArticle.Artikelnummer;
    const StoredRecordRead stored = ReadStoredArticle(CurrentArticle.Artikelnummer);
    ShowArticleInForm();
    if (!stored.ok)
        ReportQueryFailure(PlaceArticleStoredPlace, stored.error);
    // A failed read leaves no snapshot: the save then takes every field as
    // changed and refuses one that differs from the stored row.
    ArticleWindowState.shown = {stored.values, ArticleRecordValues(PlanFromForm().row)};
}

// ---------------------------------------------------------------------------
// Taking up an article

void NumberEntered()
{
    if (CancelQueued(ArticleMasterWindowNo, ArticleCancel))
        return;
    RecordLookup.RecordFound = 0;
    ArticleWindowState.existingNumber.clear();
    // A group held for the article shown so far is no choice for another.
    ReleaseHeldChoice(ArticleGroupCombo);
    if (RefuseKeyOutsideCodePage(ArticleNumberField, QStringLiteral("Artikelnummer"))) {
        DropQueuedClicks(ArticleMasterWindowNo, {ArticleOk});
        return;
    }
    // The field shows the number as it is stored.
    const QString number = TakeKeyField(ArticleNumberField);
    ui::CopyTextToClipboard(number);
    if (number.isEmpty())
        return;
    const RecordLoad load = LoadArticle(number);
    if (load == RecordLoad::ReadFailed) {
        // Reported; whether the number is taken is not known, so no new
        // article starts under it. Leaving the field again asks again.
        ui::FocusControl(ArticleNumberField);
        DropQueuedClicks(ArticleMasterWindowNo, {ArticleOk});
        return;
    }
    SetArticleEditing(true);
    if (load == RecordLoad::NotFound)
        return; // a new article: the typed values make it
    const int reply = AskYesNo(MessageText()
                                   .Fixed(QStringLiteral("Artikel bereits vorhanden"))
                                   .Break()
                                   .Fixed(QStringLiteral("Möchten Sie den Artikel ändern?")));
    // "Ja" takes up the article as stored at the answer: another workstation
    // may have changed or deleted it while the question was open, and the
    // form must show what a save compares with. An OK clicked straight from
    // the number field saves nothing the user has not seen: the article is
    // shown for change first. Gone or unreadable (said): nothing is taken
    // up, as after "Nein".
    if (reply == ui::ReplyYes) {
        const QString found = CurrentArticle.Artikelnummer;
        if (LoadArticle(found) == RecordLoad::Found) {
            ShowTakenUpArticle();
            DropQueuedClicks(ArticleMasterWindowNo, {ArticleOk});
            return;
        }
    }
    ui::SetControlText(ArticleNumberField, QString());
    SetArticleEditing(false);
    ui::FocusControl(ArticleNumberField);
    // An OK clicked straight from the number field has nothing left to save.
    DropQueuedClicks(ArticleMasterWindowNo, {ArticleOk});
}

void ListRowChosen()
{
    const int row = static_cast<int>(ui::ControlState(ArticleList));
    if (row < 0)
        return;
    if (LoadArticle(ui::ListCellText(ArticleList, row, 0)) != RecordLoad::Found)
        return;
    ShowTakenUpArticle();
    SetArticleEditing(true);
}

void SearchArticles()
{
    const ArticleRowsRead rows = SearchArticleList(FieldText(ArticleSearchField), Settings.QtyDecimals);
    if (!rows.ok)
        ReportQueryFailure(PlaceArticleSearch, rows.error);
    ShowArticleRows(rows.rows);
}

// ---------------------------------------------------------------------------
// Picture

void ChoosePicture()
{
    const QString path = ui::AskFileToOpen(QStringLiteral("Artikelbild"), QString(), PictureFilePattern());
    if (path.isEmpty())
        return; // cancelled: the article keeps its picture
    const QString name = platform::os::FileNameOfPath(path);
    const QString target = ArticlePicturePath(name);
    if (target.isEmpty())
        return;
    if (const QString refusal = RefusalToWrite(target, ChosenFileUse::Picture); !refusal.isEmpty()) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Das Bild konnte nicht in den Ordner Anwenderdaten kopiert werden!"))
                          .Break()
                          .Fixed(refusal));
        return;
    }
    if (platform::os::FileExists(target)) {
        // The same file (or an identical copy) needs no copy; a different
        // file of that name is replaced only when the user agrees.
        const auto chosen = platform::os::ReadFileBytes(path, kPictureCompareLimit);
        const auto present = platform::os::ReadFileBytes(target, kPictureCompareLimit);
        const bool same = chosen && present && *chosen == *present;
        if (!same && AskYesNo(MessageText()
                                  .Fixed(QStringLiteral("Im Ordner Anwenderdaten gibt es bereits eine Datei"))
                                  .Blank()
                                  .Value(name)
                                  .Text(QStringLiteral("."))
                                  .Break()
                                  .Fixed(QStringLiteral("Soll sie durch das gewählte Bild ersetzt werden?")))
                         != ui::ReplyYes)
            return;
        if (!same && !CopyIntoDataFolder(path, target)) {
            ReportMessage(QStringLiteral("Das Bild konnte nicht in den Ordner Anwenderdaten kopiert werden!"));
            return;
        }
    } else {
        platform::os::CreateFolderPath(platform::os::FolderOfPath(target));
        if (!CopyIntoDataFolder(path, target)) {
            ReportMessage(QStringLiteral("Das Bild konnte nicht in den Ordner Anwenderdaten kopiert werden!"));
            return;
        }
    }
    CurrentArticle.Artikelbild = name;
    ui::SetControlText(ArticlePictureField, name);
    ShowArticlePicture(ArticlePictureBox);
}

void OpenViewer()
{
    CurrentArticle.Artikelbild = FieldText(ArticlePictureField);
    OpenPictureViewerWindow();
}

// ---------------------------------------------------------------------------
// Bill of materials

void BillOfMaterials()
{
    const QString number = UpperKey(FieldText(ArticleNumberField));
    if (number.isEmpty())
        return;
    if (const RecordLoad load = LoadArticle(number); load != RecordLoad::Found) {
        // A failed read was reported and says nothing about the article.
        if (load == RecordLoad::NotFound)
            ReportMessage(
                QStringLiteral("Sie können nur einem bereits angelegten Artikel eine Stückliste hinzufügen!"));
        return;
    }
    // While the dialog runs, a menu command does not close the window
    // under it; afterwards the window is the content window again, so the
    // next content window closes it and nothing of it (a question of its
    // number field) comes up over another window.
    UiState.CurrentChildWindow = 0;
    RunBillOfMaterialsDialog(CurrentArticle.Artikelnummer);
    if (ui::WindowExists(ArticleMasterWindowNo))
        UiState.CurrentChildWindow = ArticleMasterWindowNo;
}

// ---------------------------------------------------------------------------
// Save

void ReportSaveFailures(const ArticleSaveResult& result)
{
    for (const SaveFailure& failure : result.failures) {
        if (failure.query) {
            ReportQueryFailure(failure.place, failure.error);
        } else {
            Messages.LastSql = failure.sql;
            ReportUpdateFailure(failure.actionText, failure.place, 0, failure.error);
        }
    }
    for (const QString& name : result.addedAttributes)
        AddAttributeChoice(name);
}

ArticleSavePlan PlanFromForm()
{
    ArticleSavePlan plan;
    ArticleRow& r = plan.row;
    const bool serial = ui::ControlState(ArticleSerialNumbersCheck) == 1;
    // Names are keys kept as typed: without blanks around them; the store
    // gives each the form a stored name of the same key has.
    plan.attributeNames = {TypedKey(FieldText(ArticleAttribute1Combo)), TypedKey(FieldText(ArticleAttribute2Combo)),
                           TypedKey(FieldText(ArticleAttribute3Combo))};
    r.Artikelnummer = UpperKey(FieldText(ArticleNumberField));
    r.Artikelbezeichnung = WrapDescription(FieldText(ArticleDescriptionEditor));
    r.ArtWG = FieldText(ArticleGroupCombo);
    r.VK = StoredPrice(FieldText(ArticleSalesPriceField));
    r.ME = FieldText(ArticleUnitField);
    r.EK = StoredPrice(FieldText(ArticlePurchasePriceField));
    r.Artikelbild = FieldText(ArticlePictureField);
    // An EAN is scanned as a code: blanks around it (a pasted no-break
    // space too) are none of it, or no scan would find the article.
    r.EAN = platform::TrimmedKey(FieldText(ArticleEanField));
    r.Attribute = AttributeText(serial, plan.attributeNames.at(0), plan.attributeNames.at(1),
                                plan.attributeNames.at(2));
    r.Mindestbestand = FieldText(ArticleMinimumStockField);
    r.Lagerplatz = FieldText(ArticlePlaceField);
    r.Lieferant = UpperKey(FieldText(ArticleSupplierField));
    return plan;
}

// Decides the storage-place step before the save, asking when the place was
// emptied. When the stored place could not be read, the place is left as it
// is. False when the user cancelled the question: nothing is to be saved.
bool PlanStoragePlace(ArticleSavePlan& plan)
{
    // A place the article has in another case is that place ("regal 1" is
    // its "Regal 1"); a failed read is met by the read below.
    if (const std::optional<QString> name = stock::ArticlePlaceName(plan.row.Artikelnummer, plan.row.Lagerplatz))
        plan.row.Lagerplatz = *name;
    const PlaceRead stored = ReadStoredPlace(plan.row.Artikelnummer);
    if (!stored.ok) {
        ReportQueryFailure(PlaceArticleStoredPlace, stored.error);
        plan.oldPlace = plan.row.Lagerplatz; // nothing to do
        return true;
    }
    plan.oldPlace = stored.place;
    // A place the user left as the window showed it is the place as stored
    // now (another workstation may have changed it): nothing to ask.
    if (plan.mode == ArticleWriteMode::Update) {
        const auto shown = plan.shown.shown.find(QStringLiteral("Lagerplatz"));
        if (shown != plan.shown.shown.end() && shown->second == plan.row.Lagerplatz)
            plan.row.Lagerplatz = stored.place;
    }
    if (StoragePlaceStepFor(plan.oldPlace, plan.row.Lagerplatz) != StoragePlaceStep::AskRemoval)
        return true;
    // Both answers save the article; Esc (Cancel) saves nothing.
    const int reply = AskYesNoOrCancel(
        MessageText()
            .Fixed(QStringLiteral("ACHTUNG: Der Lagerplatz für diesen Artikel wurde entfernt!"))
            .Break()
            .Fixed(QStringLiteral("Damit werden alle Stände auf jedem Lagerplatz dieses Artikels gelöscht!"))
            .Break()
            .Fixed(QStringLiteral("Der Gesamt-Lagerbestand würde in diesem Fall davon nicht berührt werden!"))
            .Break()
            .Fixed(QStringLiteral("Soll der Lagerplatz tatsächlich aus dem Artikelstamm entfernt werden?")));
    if (reply == ui::ReplyYes) {
        plan.removePlaces = true;
    } else if (reply == ui::ReplyNo) {
        plan.row.Lagerplatz = plan.oldPlace;
    } else {
        Messages.LastError.clear();
        return false;
    }
    return true;
}

// The number fields of the form, read by their columns' statements before
// anything is stored ("1.234,56" is 1234.56 here as in the cash book; a
// purchase price or minimum stock below 0 is refused, more decimals than
// are kept are asked) and stored in their column's one form. A minimum stock of "kein Bestand"
// keeps no stock.
bool ArticleNumbersValid()
{
    const struct {
        int field;
        const char* column;
        const char* name;
    } fields[] = {{ArticlePurchasePriceField, "EK", "Einkaufspreis"},
                  {ArticleSalesPriceField, "VK", "Verkaufspreis"},
                  {ArticleMinimumStockField, "Mindestbestand", "Mindestbestand"}};
    for (const auto& f : fields) {
        const QString typed = FieldText(f.field);
        if (f.field == ArticleMinimumStockField && typed == NoStockKeeping)
            continue;
        const std::optional<FieldReading> reading =
            TakeTypedField(f.field, RuleOf("Artikel", f.column), QString::fromUtf8(f.name));
        if (!reading)
            return false;
        // The one stored form of the column ("5" is stored as "5.00", "-0"
        // as "0.00"), whatever was typed, so that every article holds its
        // figures alike.
        if (reading->outcome != FieldReading::Outcome::Empty)
            ui::SetControlText(f.field, reading->StoredText(DecimalsOf(RuleOf("Artikel", f.column), SettingsDecimals())));
    }
    return true;
}

// The fields of the form by the column they save, for messages.
QString ArticleFieldCaption(const QString& column)
{
    static const std::map<QString, QString> captions = {
        {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Artikelbezeichnung")},
        {QStringLiteral("ArtWG"), QStringLiteral("Warengruppe")},
        {QStringLiteral("VK"), QStringLiteral("Verkaufspreis")},
        {QStringLiteral("ME"), QStringLiteral("Mengeneinheit")},
        {QStringLiteral("EK"), QStringLiteral("Einkaufspreis")},
        {QStringLiteral("Artikelbild"), QStringLiteral("Artikelbild")},
        {QStringLiteral("EAN"), QStringLiteral("EAN")},
        {QStringLiteral("Attribute"), QStringLiteral("Attribute")},
        {QStringLiteral("Mindestbestand"), QStringLiteral("Mindestbestand")},
        {QStringLiteral("Lagerplatz"), QStringLiteral("Lagerplatz")},
        {QStringLiteral("Lieferant"), QStringLiteral("Lieferant")}};
    const auto it = captions.find(column);
    return it == captions.end() ? column : it->second;
}

// A field the user changed was changed elsewhere too, or the article the
// user entered as new was made elsewhere meanwhile: nothing was stored.
// The window shows the article as stored now with the user's changes over
// it and takes that up, so that a further OK stores them knowingly.
void ShowArticleChangedElsewhere(const ArticleSavePlan& plan, const ArticleSaveResult& result)
{
    const QString number = plan.row.Artikelnummer;
    if (LoadArticle(number) != RecordLoad::Found) {
        // Deleted this instant, or the read failed (reported): the input stays.
        ReportMessage(RefusedRecordText(result.shownOutcome, QStringLiteral("Artikel"), number,
                                        ClashingFieldsOf(result.clashing, {}, ArticleFieldCaption)));
        return;
    }
    ShowTakenUpArticle();
    // The clashing fields with what the form shows of the stored article.
    const ClashingFields clashing =
        ClashingFieldsOf(result.clashing, ArticleWindowState.shown.shown, ArticleFieldCaption);
    const ArticleRow typed = plan.row;
    CurrentArticleRecord& a = CurrentArticle;
    const std::map<QString, QString*> fields = {
        {QStringLiteral("Artikelbezeichnung"), &a.Artikelbezeichnung}, {QStringLiteral("ArtWG"), &a.ArtWG},
        {QStringLiteral("VK"), &a.VK}, {QStringLiteral("ME"), &a.ME}, {QStringLiteral("EK"), &a.EK},
        {QStringLiteral("Artikelbild"), &a.Artikelbild}, {QStringLiteral("EAN"), &a.EAN},
        {QStringLiteral("Attribute"), &a.Attribute}, {QStringLiteral("Mindestbestand"), &a.Mindestbestand},
        {QStringLiteral("Lagerplatz"), &a.Lagerplatz}, {QStringLiteral("Lieferant"), &a.Lieferant}};
    const RecordValues typedValues = ArticleRecordValues(typed);
    for (const QString& column : result.changed)
        if (const auto field = fields.find(column); field != fields.end())
            *field->second = typedValues.at(column);
    ShowArticleInForm();
    ReportMessage(RefusedRecordText(result.shownOutcome, QStringLiteral("Artikel"), number, clashing));
}

// An article without a product group is sold at 0 % VAT: the save asks
// first, "Nein" (the default, so that a stray Return stores nothing) keeps
// everything typed and goes to the group.
bool SaveWithoutGroupAgreed(const ArticleRow& row)
{
    if (!platform::TrimBlanks(row.ArtWG).isEmpty())
        return true;
    MessageText question = NoProductGroupText(row.Artikelnummer, QString::fromUtf8(kArticleWithoutGroup));
    question.Break().Fixed(QStringLiteral("Trotzdem speichern?"));
    if (AskYesNoDefaultNo(question) == platform::ui::ReplyYes)
        return true;
    ui::FocusControl(ArticleGroupCombo);
    return false;
}

void SaveArticleFromForm()
{
    if (RefuseKeyOutsideCodePage(ArticleNumberField, QStringLiteral("Artikelnummer")))
        return;
    if (RefusePlaceOutsideCodePage(ArticlePlaceField))
        return;
    if (!ArticleNumbersValid())
        return;
    for (const int combo : {ArticleAttribute1Combo, ArticleAttribute2Combo, ArticleAttribute3Combo})
        if (const QString refusal = AttributeNameRefusal(FieldText(combo)); !refusal.isEmpty()) {
            ReportMessage(refusal);
            ui::FocusControl(combo);
            return;
        }
    ArticleSavePlan plan = PlanFromForm();
    const QString number = plan.row.Artikelnummer;
    if (platform::TrimBlanks(number).isEmpty()) {
        plan.writeArticle = false;
        ReportSaveFailures(SaveArticle(plan));
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikel konnte nicht angelegt werden"))
                          .Break()
                          .Fixed(QStringLiteral("Fehler"))
                          .Blank()
                          .Value(QString::number(PlaceArticleNumberMissing))
                          .Text(QStringLiteral(": "))
                          .Fixed(QStringLiteral("Keine gültige Artikelnummer!")));
        return;
    }
    if (!SaveWithoutGroupAgreed(plan.row))
        return;
    // Insert or update by this window's own state: the article taken up for
    // change, under the number still shown.
    const bool update = !ArticleWindowState.existingNumber.isEmpty() && ArticleWindowState.existingNumber == number;
    plan.mode = update ? ArticleWriteMode::Update : ArticleWriteMode::Insert;
    if (update)
        plan.shown = ArticleWindowState.shown;
    plan.qtyDecimals = Settings.QtyDecimals;
    if (!PlanStoragePlace(plan)) {
        ui::FocusControl(ArticlePlaceField);
        return;
    }

    const ArticleSaveResult result = SaveArticle(plan);
    if (result.shownOutcome == ShownRecordOutcome::Clashing || result.shownOutcome == ShownRecordOutcome::Made) {
        ShowArticleChangedElsewhere(plan, result);
        return;
    }
    if (result.shownOutcome == ShownRecordOutcome::Gone) {
        // Nothing is made again by the update; the typed article stays and
        // a further OK saves it as a new one.
        ReportMessage(DeletedRecordText(QStringLiteral("Artikel"), number));
        ArticleWindowState.existingNumber.clear();
        ArticleWindowState.shown = {};
        for (int row = ui::ListRowCount(ArticleList) - 1; row >= 0; --row)
            if (ui::ListCellText(ArticleList, row, 0) == number)
                ui::RemoveListRow(ArticleList, row);
        return;
    }
    if (result.supplierMissing) {
        // A supplier number the user gave that names no stored supplier;
        // everything typed stays.
        const ReferenceRule* rule = ReferenceRuleOf(QStringLiteral("Artikel"), QStringLiteral("Lieferant"));
        ReportMessage(ReferenceRefusal(*rule, QStringLiteral("Lieferant"), plan.row.Lieferant));
        ui::FocusControl(ArticleSupplierField);
        return;
    }
    if (!result.eanHeldBy.isEmpty()) {
        // A scan must find one article: everything typed stays.
        ReportMessage(EanHeldText(plan.row.EAN, result.eanHeldBy));
        ui::FocusControl(ArticleEanField);
        return;
    }
    if (result.stockHeld) {
        // The stock must be booked away first; everything typed stays.
        ReportMessage(kStockKeepingEndRefusal);
        ui::FocusControl(ArticleNoStockCheck);
        return;
    }
    if (result.groupMissing) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Die Warengruppe"))
                          .Blank()
                          .Value(plan.row.ArtWG)
                          .Blank()
                          .Fixed(QStringLiteral("ist nicht mehr vorhanden (inzwischen ") + ChangedElsewhere
                                 + QStringLiteral(" gelöscht)."))
                          .Break()
                          .Fixed(QStringLiteral("Artikel"))
                          .Blank()
                          .Value(number)
                          .Blank()
                          .Fixed(QStringLiteral("wurde nicht gespeichert. Bitte wählen Sie eine vorhandene Warengruppe.")));
        // The choice offers the groups as stored now; everything else typed stays.
        const NamesRead groups = ReadProductGroupKeys();
        if (!groups.ok) {
            ReportQueryFailure(PlaceProductGroupKeys, groups.error);
        } else {
            FillStoredChoices(ArticleGroupCombo, groups.names);
            ui::SetControlState(ArticleGroupCombo, -1);
        }
        ui::FocusControl(ArticleGroupCombo);
        return;
    }
    ReportSaveFailures(result);
    for (const QString& sql : result.executed)
        LogSuccessfulUpdate(sql);
    // A failed write (a busy database, a full disk) keeps what was typed, so
    // that the user can save again once the cause is gone.
    if (!result.articleWritten)
        return;
    MessageText saved = MessageText().Value(number).Blank().Fixed(update ? QStringLiteral("wurde geändert")
                                                                          : QStringLiteral("wurde angelegt"));
    // The purchase price typed without its right (taken away elsewhere
    // while the window showed it) was not written: said in the same box.
    if (result.purchasePriceKept) {
        saved.Break();
        SayRightWithdrawn(UserRight::RightPurchasePrices, std::move(saved),
                          QStringLiteral("Der Einkaufspreis wurde nicht gespeichert."));
    } else {
        ReportMessage(saved);
    }
    ResetArticleForm();

    const QString listDescription = masterdata::ListCellText(plan.row.Artikelbezeichnung);
    if (update) {
        for (int row = 0; row < ui::ListRowCount(ArticleList); ++row)
            if (ui::ListCellText(ArticleList, row, 0) == number)
                ui::SetListCellText(ArticleList, row, 1, listDescription);
    } else if (const auto row = ArticleListRow({number, plan.row.Artikelbezeichnung, QString(), QString(), QString(),
                                                plan.row.Mindestbestand},
                                               Settings.QtyDecimals)) {
        ui::AddListRow(ArticleList, *row);
    }
}

// ---------------------------------------------------------------------------

void CloseArticleWindow()
{
    ClosePictureViewerWindow();
    CloseWindowAndShowInfoCenter(ArticleMasterWindowNo);
}

void ShowArticleListMenu()
{
    ShowListPopup(ArticleList, ArticleMasterWindowNo);
}
} // namespace

std::optional<FormRowTakenUp> ArticleFormRow()
{
    if (ArticleWindowState.existingNumber.isEmpty() || ArticleWindowState.shown.Empty()
        || !ui::WindowExists(ArticleMasterWindowNo))
        return std::nullopt;
    return FormRowTakenUp{ArticleWindowState.existingNumber, ArticleWindowState.shown.stored};
}

void TakeUpArticleAgain(const QString& number)
{
    if (LoadArticle(number) == RecordLoad::Found)
        ShowTakenUpArticle();
}

void InstallArticleHandlers()
{
    RegisterArticleStateReset();
    SetBillOfMaterialsVariantChooser([](int frontWindow) -> std::optional<QString> {
        const documents::AttributeDialogResult result = documents::RunArticleAttributeDialog({frontWindow, 0, {}});
        if (!result.confirmed || result.serialFace)
            return std::nullopt;
        return result.articleNo;
    });
    RegisterCommandAction(CmdArticleMaster, [] { OpenArticleMasterWindow(); });
    RegisterWindowRoutes(HandlerGroup::ArticleWindow, PictureViewerWindowNo,
                         {OnClick(PictureViewerImage, ClosePictureViewerWindow),
                          OnDoubleClick(PictureViewerImage, ClosePictureViewerWindow)});
    RegisterCloseAction(PictureViewerWindowNo, ClosePictureViewerWindow);
    RegisterWindowRoutes(HandlerGroup::ArticleWindow, ArticleMasterWindowNo,
                         {
                             OnClick(ArticleCancel, CloseArticleWindow),
                             OnRightClick(ArticleList, ShowArticleListMenu),
                             OnClick(ArticlePrintListButton, OpenArticleListDialog),
                             OnClick(ArticleBillOfMaterialsButton, BillOfMaterials),
                             OnFocusLost(ArticleNumberField, NumberEntered),
                             OnClick(ArticleChoosePictureButton, ChoosePicture),
                             OnDoubleClick(ArticleList, ListRowChosen),
                             OnFocusLost(ArticleSearchField, SearchArticles),
                             OnClick(ArticleSearchButton, SearchArticles),
                             OnClick(ArticleAttributesCheck, ApplyAttributesCheck),
                             OnClick(ArticleSerialNumbersCheck, ApplySerialNumbersCheck),
                             OnClick(ArticleNoStockCheck, ApplyNoStockCheck),
                             OnDoubleClick(ArticlePictureBox, OpenViewer),
                             OnClick(ArticleOk, SaveArticleFromForm),
                         });
}

} // namespace vendrana::loop
