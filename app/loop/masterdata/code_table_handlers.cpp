// Handlers of the code-table windows (6 product groups, 7 delivery terms,
// 8 payment terms; one design, each handler takes the window's
// CodeTableDesign) and of the special price lists window (9).
#include "app/base/changed_elsewhere.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/masterdata.h"
#include "app/base/control_ranges.h"
#include "app/base/keys.h"
#include "app/base/message_places.h"
#include "app/base/windows/masterdata.h"
#include "app/documents/document_rules.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/code_tables_store.h"
#include "app/masterdata/code_tables_window.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/special_price_lists_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/shown_record_text.h"
#include "app/shell/startup.h"
#include "app/shell/typed_fields.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <array>
#include <optional>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace masterdata;

namespace {

// ---------------------------------------------------------------------------
// Code tables

// Whether the next save of a code-table window updates a stored row (and
// which) or inserts. Each window keeps its own, so a lookup in another
// window never turns a save into an update.
struct CodeTableEditState {
    bool existing = false;
    QString key;
    // What the window took up for change (shown as stored).
    ShownRecord shown;
};
std::array<CodeTableEditState, 3> CodeTableStates;

CodeTableEditState& StateOf(const CodeTableDesign& d)
{
    return CodeTableStates[static_cast<size_t>(d.table)];
}

// A place number as the messages show it: five further on under a language file.
int ShownPlace(int place)
{
    return HasLanguageFile() ? place + 5 : place;
}

void ReportWriteFailure(const MessageText& first, int place, const QString& error)
{
    ReportMessage(MessageText(first).Break().Value(QString::number(ShownPlace(place)) + QLatin1Char('_') + error));
}

// "<what> konnte nicht angelegt werden." over the place and "Keine gültige
// Bezeichnung!": a key or list name that is empty or blanks only.
void ReportNoValidName(const QString& what, int place)
{
    ReportMessage(MessageText()
                      .Fixed(what + QStringLiteral(" konnte nicht angelegt werden."))
                      .Break()
                      .Fixed(QStringLiteral("Fehler"))
                      .Blank()
                      .Value(QString::number(ShownPlace(place)))
                      .Text(QStringLiteral(": "))
                      .Fixed(QStringLiteral("Keine gültige Bezeichnung!")));
}

void CloseCodeTableWindow(const CodeTableDesign& d)
{
    StateOf(d) = {};
    CloseWindowAndShowInfoCenter(d.window);
}

// A number of column `i` as a save stores it from the form: in the column's
// one stored form, as the import stores it (an amount "25" as "25.00", a
// discount "2,5" as "2.50", a VAT rate "20,00" as "20"); days as whole
// numbers; any other text as it is.
// The number `reading` took from `text` as the column of `rule` stores it.
QString StoredReading(const FieldRule& rule, const QString& text, const FieldReading& reading)
{
    if (text.trimmed().isEmpty()
        || (reading.outcome != FieldReading::Outcome::Value && reading.outcome != FieldReading::Outcome::Rounded))
        return text;
    return rule.kind == FieldKind::Days ? reading.value.ToPlainText()
                                        : reading.StoredText(DecimalsOf(rule, SettingsDecimals()));
}

QString StoredNumberOf(const CodeTableDesign& d, int i, const QString& text)
{
    const CodeTableValueField& f = d.values[static_cast<size_t>(i)];
    const FieldRule* rule = f.number ? FieldRuleOf(QString::fromUtf8(d.tableName), QString::fromUtf8(f.column)) : nullptr;
    if (!rule || text.trimmed().isEmpty())
        return text;
    return StoredReading(*rule, text, ReadTypedField(text, *rule, SettingsDecimals()));
}

void TakeUpRow(const CodeTableDesign& d, const CodeTableRow& row)
{
    // The form's rendering of the row is what a save would store from it
    // untouched: a row stored in a short form ("2.5", as older releases and
    // windows stored it) counts as unchanged when the user leaves it.
    QStringList rendered = row.values;
    for (int i = 0; i < static_cast<int>(d.values.size()) && i < rendered.size(); ++i)
        rendered[i] = StoredNumberOf(d, i, rendered[i]);
    StateOf(d) = {true, row.key,
                  {CodeTableRecord(d, row.values),
                   CodeTableRecord(d, StoredCodeTableValues(d, rendered, Settings.AmountDecimals))}};
    ShowCodeTableRow(d, row.key, rendered);
    SetCodeTableEditing(d, true);
    ui::FocusControl(d.ValueField(0));
}

void KeyEntered(const CodeTableDesign& d)
{
    if (CancelQueued(d.window, d.Cancel()))
        return;
    StateOf(d) = {};
    if (RefuseKeyOutsideCodePage(d.KeyField(), QString::fromUtf8(d.noun))) {
        DropQueuedClicks(d.window, {d.Ok()});
        return;
    }
    const QString key = TakeKeyField(d.KeyField(), KeyCase::AsTyped);
    if (key.isEmpty())
        return;
    SetCodeTableEditing(d, true);
    const CodeTableRow row = ReadCodeTableRow(d, key);
    if (!row.ok) {
        ReportQueryFailure(d.lookupPlace, row.error);
        return;
    }
    if (!row.found)
        return;
    if (AskYesNo(MessageText()
                     .Fixed(QString::fromUtf8(d.existsText))
                     .Break()
                     .Fixed(QString::fromUtf8(d.changeQuestion)))
        == ui::ReplyYes) {
        const CodeTableRow again = ReadCodeTableRow(d, key);
        if (!again.ok) {
            ReportQueryFailure(d.rereadPlace, again.error);
            return;
        }
        if (again.found) {
            TakeUpRow(d, again);
            // An OK clicked straight from the key field saves nothing the
            // user has not seen: the row is shown for change first.
            DropQueuedClicks(d.window, {d.Ok()});
            return;
        }
    }
    ui::SetControlText(d.KeyField(), QString());
    ui::FocusControl(d.KeyField());
    SetCodeTableEditing(d, false);
    // An OK clicked straight from the key field has nothing left to save.
    DropQueuedClicks(d.window, {d.Ok()});
}

void TakeUpListEntry(const CodeTableDesign& d)
{
    const int entry = static_cast<int>(ui::ControlState(d.List()));
    if (entry < 0)
        return;
    const CodeTableRow row = ReadCodeTableRow(d, ui::ComboEntryText(d.List(), entry));
    if (!row.ok) {
        ReportQueryFailure(d.listTakeUpPlace, row.error);
        return;
    }
    if (row.found)
        TakeUpRow(d, row);
}

// The caption of the design's value field `field` ("Mwst in %").
QString ValueCaption(const CodeTableDesign& d, int field)
{
    for (int i = 0; i < static_cast<int>(d.values.size()); ++i)
        if (d.ValueField(i) == field)
            return QString::fromUtf8(d.values[static_cast<size_t>(i)].caption);
    return QString();
}

// The column behind the design's VAT field.
const char* VatColumn(const CodeTableDesign& d)
{
    for (int i = 0; i < static_cast<int>(d.values.size()); ++i)
        if (d.ValueField(i) == d.vatField)
            return d.values[static_cast<size_t>(i)].column;
    return "";
}

// The message for a VAT rate that is not saved; empty when it may be.
QString VatRateRefusal(const CodeTableDesign& d, VatRateVerdict verdict)
{
    const QString typed = ui::ControlText(d.vatField);
    switch (verdict) {
    case VatRateVerdict::Allowed:
        return QString();
    case VatRateVerdict::Empty:
        return QStringLiteral("Bitte einen Mehrwertsteuersatz von 0 bis 50% eingeben!");
    case VatRateVerdict::NotANumber:
        return ReadTypedField(typed, RuleOf(d.tableName, VatColumn(d)), SettingsDecimals(), ValueCaption(d, d.vatField))
            .message;
    case VatRateVerdict::Negative:
        return QStringLiteral("Mehrwertsteuersatz unter 0% nicht zulässig!");
    case VatRateVerdict::AboveLimit:
        break;
    }
    return QStringLiteral("Mehrwertsteuersatz >50% nicht zulässig!");
}

// Leaving the VAT field: a rate that is no number or outside 0..50 is
// refused (a rate above 50 is emptied, other text is kept to be corrected).
// The OK click that took the focus is still queued: it must not save what
// the refusal left, so it is dropped.
void VatRateLeft(const CodeTableDesign& d)
{
    const VatRateVerdict verdict = CheckVatRate(ui::ControlText(d.vatField));
    if (verdict == VatRateVerdict::Allowed || verdict == VatRateVerdict::Empty)
        return;
    ReportMessage(VatRateRefusal(d, verdict));
    if (verdict == VatRateVerdict::AboveLimit || verdict == VatRateVerdict::Negative)
        ui::SetControlText(d.vatField, QString());
    DropQueuedClicks(d.window, {d.Ok()});
    ui::FocusControl(d.vatField);
}

// The number fields of the row: a column with a statement of its own (the
// days and the discount of payment terms, the delivery charge) is read by
// it, and `typed` gets the value as it is stored; any other number field
// that holds no number is refused as in the documents; the VAT rate must be
// given and lie from 0 to 50.
bool CodeTableValuesValid(const CodeTableDesign& d, QStringList* typed = nullptr)
{
    for (int i = 0; i < static_cast<int>(d.values.size()); ++i) {
        const CodeTableValueField& f = d.values[static_cast<size_t>(i)];
        if (!f.number)
            continue;
        const QString text = ui::ControlText(d.ValueField(i));
        // The VAT rate's own messages first (a rate above the limit is said
        // as the window always said it); then its statement as every field's.
        if (d.ValueField(i) == d.vatField) {
            const QString refusal = VatRateRefusal(d, CheckVatRate(text));
            if (!refusal.isEmpty()) {
                ReportMessage(refusal);
                ui::FocusControl(d.vatField);
                return false;
            }
        }
        if (const FieldRule* rule = FieldRuleOf(QString::fromUtf8(d.tableName), QString::fromUtf8(f.column))) {
            const std::optional<FieldReading> reading = TakeTypedField(d.ValueField(i), *rule, QString::fromUtf8(f.caption));
            if (!reading)
                return false;
            if (typed && i < typed->size())
                (*typed)[i] = StoredReading(*rule, text, *reading);
            continue;
        }
        if (const auto error = documents::TypedNumberError(text, QString::fromUtf8(f.caption))) {
            ReportMessage(*error);
            ui::FocusControl(d.ValueField(i));
            return false;
        }
    }
    return true;
}

void SaveCodeTableRow(const CodeTableDesign& d)
{
    const QString key = ui::ControlText(d.KeyField());
    const QString noun = QString::fromUtf8(d.noun);
    if (RefuseKeyOutsideCodePage(d.KeyField(), noun))
        return;
    if (!CodeTableKeyValid(key)) {
        ReportNoValidName(noun, d.emptyKeyPlace);
        return;
    }
    // OK can be clicked without leaving a field first: test them here too.
    QStringList typed = TypedCodeTableValues(d);
    if (!CodeTableValuesValid(d, &typed))
        return;
    const QStringList values = StoredCodeTableValues(d, typed, Settings.AmountDecimals);
    CodeTableEditState& state = StateOf(d);
    const bool update = state.existing && state.key == key;
    if (update) {
        const CodeTableWrite write = UpdateCodeTableRow(d, key, state.shown, values);
        Messages.LastSql = write.sql;
        const auto captionOf = [&d](const QString& column) {
            for (const CodeTableValueField& field : d.values)
                if (column == QLatin1String(field.column))
                    return QString::fromUtf8(field.caption);
            return column;
        };
        if (write.shownOutcome == ShownRecordOutcome::Gone || write.shownOutcome == ShownRecordOutcome::Clashing)
            Messages.LastSql.clear();
        if (write.shownOutcome == ShownRecordOutcome::Gone)
            ReportMessage(RefusedRecordText(write.shownOutcome, noun, key, {}));
        if (write.shownOutcome == ShownRecordOutcome::Clashing) {
            // The row as stored now, the user's changed values over it (as typed).
            const CodeTableRow again = ReadCodeTableRow(d, key);
            if (!again.ok || !again.found) {
                ReportMessage(RefusedRecordText(write.shownOutcome, noun, key,
                                                ClashingFieldsOf(write.clashing, {}, captionOf)));
                if (!again.ok)
                    ReportQueryFailure(d.rereadPlace, again.error);
                return;
            }
            TakeUpRow(d, again);
            // The clashing fields with what the form shows of the stored row.
            const ClashingFields clashing = ClashingFieldsOf(write.clashing, StateOf(d).shown.shown, captionOf);
            for (int i = 0; i < static_cast<int>(d.values.size()); ++i)
                if (write.changed.contains(QString::fromLatin1(d.values[static_cast<size_t>(i)].column)))
                    ui::SetControlText(d.ValueField(i), typed.value(i));
            ReportMessage(RefusedRecordText(write.shownOutcome, noun, key, clashing));
            return;
        }
        if (write.shownOutcome == ShownRecordOutcome::Gone) {
            // Nothing is made again by the update; the typed values stay
            // and a further OK saves them as a new row.
            state = {false, key, {}};
            for (int entry = ui::ComboEntryCount(d.List()) - 1; entry >= 0; --entry)
                if (ui::ComboEntryText(d.List(), entry) == key)
                    ui::RemoveComboEntry(d.List(), entry);
            return;
        }
        if (!write.ok) {
            ReportWriteFailure(MessageText().Fixed(noun).Blank().Value(key).Blank().Fixed(
                                   QStringLiteral("konnte nicht geändert werden")),
                               d.updatePlace, write.error);
            // The typed values stay, so that they can be saved again.
            return;
        }
        ReportMessage(MessageText().Value(key).Blank().Fixed(QStringLiteral("wurde geändert")));
    } else {
        const CodeTableWrite write = InsertCodeTableRow(d, key, values);
        Messages.LastSql = write.sql;
        if (write.madeElsewhere) {
            // Another window or workstation made the key meanwhile (in this
            // case or another): nothing is made twice. Its row is taken up
            // with the user's values over it, so that another OK stores
            // them into it knowingly.
            Messages.LastSql.clear();
            ReportMessage(RefusedRecordText(ShownRecordOutcome::Made, noun, write.madeElsewhere->key, {}));
            TakeUpRow(d, *write.madeElsewhere);
            bool listed = false;
            for (int entry = 0; entry < ui::ComboEntryCount(d.List()); ++entry)
                listed = listed || ui::ComboEntryText(d.List(), entry) == write.madeElsewhere->key;
            if (!listed)
                ui::AddListBoxEntry(d.List(), write.madeElsewhere->key);
            // What the user filled in goes over the stored values; a field
            // left empty shows the stored value.
            for (int i = 0; i < static_cast<int>(d.values.size()); ++i)
                if (!typed.value(i).isEmpty())
                    ui::SetControlText(d.ValueField(i), typed.value(i));
            return;
        }
        if (write.ok) {
            ReportMessage(MessageText().Value(key).Blank().Fixed(QStringLiteral("wurde angelegt")));
            ui::AddListBoxEntry(d.List(), key);
        } else {
            ReportWriteFailure(MessageText().Fixed(noun).Blank().Value(key).Blank().Fixed(
                                   QStringLiteral("konnte nicht angelegt werden")),
                               d.insertPlace, write.error);
            return;
        }
    }
    state = {};
    ClearCodeTableFields(d);
    ui::FocusControl(d.KeyField());
    SetCodeTableEditing(d, false);
}

void InstallCodeTableWindow(const CodeTableDesign& design)
{
    const CodeTableDesign* d = &design;
    std::vector<Route> routes = {
        OnClick(d->Cancel(), [d] { CloseCodeTableWindow(*d); }),
        OnFocusLost(d->KeyField(), [d] { KeyEntered(*d); }),
        OnDoubleClick(d->List(), [d] { TakeUpListEntry(*d); }),
        OnClick(d->Ok(), [d] { SaveCodeTableRow(*d); }),
    };
    if (d->vatField)
        routes.push_back(OnFocusLost(d->vatField, [d] { VatRateLeft(*d); }));
    RegisterWindowRoutes(HandlerGroup::CodeTables, d->window, std::move(routes));
    RegisterCloseAction(d->window, [d] { CloseCodeTableWindow(*d); });
}

// ---------------------------------------------------------------------------
// Special price lists

struct PriceListState {
    bool listKnown = false;     // the list in 5720 has rows
    bool priceExisting = false; // the article in 5721 has a special price in it
    // With priceExisting: the price as stored when the window took it up and
    // as its fields showed it.
    ShownRecord shown;
};
PriceListState PriceLists;

// The value fields and the columns whose statements read them.
constexpr std::pair<int, const char*> kPriceValueFields[] = {
    {PriceListPriceField, "Preis"}, {PriceListDiscountField, "Rabatt"}, {PriceListMinQtyField, "Mindestmenge"}};

// What is stored of a value field's text read by its column's statement: an
// empty discount or quantity stays empty; amounts, discounts and quantities
// in their column's one stored form ("10" as "10.00"), as the import stores
// them.
QString StoredFieldText(const QString& text, const FieldRule& rule, const FieldReading& reading)
{
    if (text.trimmed().isEmpty())
        return QString();
    return reading.StoredText(DecimalsOf(rule, SettingsDecimals()));
}

// The values the fields show, in the form a save would store them (no
// question asked; a text no statement reads stays as it is): what the
// window showed of a price it took up, so that a field left alone is no
// change whatever form the stored text had.
SpecialPriceValues ShownSpecialPrice()
{
    QString stored[3];
    int i = 0;
    for (const auto& [field, column] : kPriceValueFields) {
        const QString text = ui::ControlText(field);
        const FieldRule& rule = RuleOf("Sonderpreislisten", column);
        const FieldReading reading = ReadTypedField(text, rule, SettingsDecimals());
        stored[i++] = reading.Taken() || reading.outcome == FieldReading::Outcome::Rounded
                          ? StoredFieldText(text, rule, reading)
                          : text;
    }
    return StoredSpecialPrice(stored[0], stored[1], stored[2], Settings.AmountDecimals, Settings.QtyDecimals);
}

// The list's rows of `article` show `values` (the stored price).
void ShowListedPrice(const QString& article, const SpecialPriceValues& values)
{
    const QStringList cells = SpecialPriceListRow(article, QString(), values, Settings.QtyDecimals);
    for (int row = 0; row < ui::ListRowCount(PriceListRows); ++row)
        if (ui::ListCellText(PriceListRows, row, 0) == article)
            for (int c = 2; c <= 4; ++c)
                ui::SetListCellText(PriceListRows, row, c, cells.at(c));
}

void RemoveListedPrice(const QString& article)
{
    for (int row = ui::ListRowCount(PriceListRows) - 1; row >= 0; --row)
        if (ui::ListCellText(PriceListRows, row, 0) == article)
            ui::RemoveListRow(PriceListRows, row);
}

// Takes up the stored price of `article` for change: the fields show it and
// the window keeps it as shown.
void TakeUpStoredPrice(const QString& article, const SpecialPriceValues& stored)
{
    PriceLists.priceExisting = true;
    ui::SetControlText(PriceListArticleField, article);
    ui::SetControlText(PriceListPriceField, stored.Preis);
    ui::SetControlText(PriceListDiscountField, stored.Rabatt);
    ui::SetControlText(PriceListMinQtyField, stored.Mindestmenge);
    PriceLists.shown = {SpecialPriceRecord(stored), SpecialPriceRecord(ShownSpecialPrice())};
    EnableSpecialPriceValues(true);
    SetSpecialPriceEditing(true);
    ui::FocusControl(PriceListPriceField);
}

SpecialPriceValues SpecialPriceFrom(const RecordValues& record)
{
    const auto value = [&](const char* column) {
        const auto it = record.find(QString::fromLatin1(column));
        return it == record.end() ? QString() : it->second;
    };
    return {value("Preis"), value("Rabatt"), value("Mindestmenge")};
}

void ClosePriceListsWindow()
{
    PriceLists = {};
    CloseWindowAndShowInfoCenter(SpecialPriceListsWindowNo);
}

void ShowListMenu()
{
    if (ui::MenuExists(ListContextMenuNo))
        ui::ShowContextMenu(ListContextMenuNo, SpecialPriceListsWindowNo);
}

// Lists the rows of the list named in 5720 and opens the article row.
void TakeUpPriceList(bool fromNameList, int place)
{
    ui::ClearListRows(PriceListRows);
    const QString name = ui::ControlText(PriceListNameField);
    if (name.isEmpty())
        return;
    const SpecialPriceListRows rows = ReadSpecialPriceListRows(name, Settings.QtyDecimals);
    if (!rows.ok)
        ReportQueryFailure(place, rows.error);
    for (const QStringList& row : rows.rows)
        ui::AddListRow(PriceListRows, row);
    // A name typed in another case means the stored list, and its prices
    // are saved under the name as stored: one list, never two of one key.
    if (!rows.storedName.isEmpty())
        ui::SetControlText(PriceListNameField, rows.storedName);
    PriceLists.listKnown = fromNameList || !rows.rows.empty();
    ui::SetControlDisabled(PriceListArticleField, false);
    ui::SetControlDisabled(PriceListSearchButton, false);
    ui::SetControlDisabled(PriceListNameField, true);
    ui::FocusControl(PriceListArticleField);
}

void PriceListNameEntered()
{
    if (CancelQueued(SpecialPriceListsWindowNo, PriceListCancel))
        return;
    // A list's name is a key: its customers and prices find it by it.
    if (RefuseKeyOutsideCodePage(PriceListNameField, QStringLiteral("Preisliste")))
        return;
    TakeUpPriceList(false, PlacePriceListTypedTakeUp);
}

void PriceListChosen()
{
    const int entry = static_cast<int>(ui::ControlState(PriceListNames));
    if (entry < 0)
        return;
    ui::SetControlText(PriceListNameField, ui::ComboEntryText(PriceListNames, entry));
    TakeUpPriceList(true, PlacePriceListChosenTakeUp);
}

void SearchArticle()
{
    RunArticleSearchDialog(ArticleSearchRequestFor(PriceListArticleField));
}

void ArticleEntered()
{
    if (CancelQueued(SpecialPriceListsWindowNo, PriceListCancel))
        return;
    // Whatever the last article was, this one is new until it is found in the list.
    PriceLists.priceExisting = false;
    PriceLists.shown = {};
    const QString article = TakeKeyField(PriceListArticleField, KeyCase::UpperInField);
    if (article.isEmpty())
        return;
    const QString name = ui::ControlText(PriceListNameField);
    const SpecialPriceFind found = FindSpecialPrice(name, article);
    if (!found.ok)
        ReportQueryFailure(PlaceSpecialPriceFind, found.error);
    if (found.values) {
        if (AskYesNo(MessageText()
                         .Fixed(QStringLiteral("Sonderpreis für diesen Artikel bereits in Preisliste vorhanden"))
                         .Break()
                         .Fixed(QStringLiteral("Möchten Sie die Sonderpreise ändern?")))
            == ui::ReplyYes) {
            TakeUpStoredPrice(article, *found.values);
        } else {
            ui::SetControlText(PriceListArticleField, QString());
            ui::FocusControl(PriceListArticleField);
            DropQueuedClicks(SpecialPriceListsWindowNo, {PriceListOk});
        }
        return;
    }
    SetSpecialPriceEditing(true);
    EnableSpecialPriceValues(true);
    if (const RecordLoad load = LoadArticle(article); load != RecordLoad::Found) {
        // A failed read was reported and says nothing about the article.
        if (load == RecordLoad::NotFound)
            SearchArticle();
        return;
    }
    ui::SetControlText(PriceListArticleField, CurrentArticle.Artikelnummer);
    ui::SetControlText(PriceListPriceField, CurrentArticle.VK);
    ui::FocusControl(PriceListPriceField);
}

// A double click on a listed price takes it up as stored now: the list was
// filled earlier, and another workstation may have changed or deleted the
// price since.
void TakeUpSpecialPrice()
{
    const int row = static_cast<int>(ui::ControlState(PriceListRows));
    if (row < 0)
        return;
    const QString article = ui::ListCellText(PriceListRows, row, 0);
    const QString name = ui::ControlText(PriceListNameField);
    const SpecialPriceFind found = FindSpecialPrice(name, article);
    if (!found.ok) {
        ReportQueryFailure(PlaceSpecialPriceFind, found.error);
        return;
    }
    if (!found.values) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Der Sonderpreis für"))
                          .Blank()
                          .Value(article)
                          .Blank()
                          .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" gelöscht.")));
        RemoveListedPrice(article);
        return;
    }
    ShowListedPrice(article, *found.values);
    TakeUpStoredPrice(article, *found.values);
}

// The price, discount and minimum quantity typed, read by the statements of
// their columns: a negative price or quantity, a discount outside 0 .. 100 %
// or text that is no number is refused, more decimals than are kept are
// asked before they are stored rounded. Nullopt when one is refused (said).
struct TypedSpecialPrice {
    SpecialPriceValues values;
    std::array<QString, 3> texts; // the fields' texts as typed
};

std::optional<TypedSpecialPrice> ReadTypedSpecialPrice()
{
    TypedSpecialPrice price;
    QString typed[3];
    std::size_t i = 0;
    for (const auto& [field, column] : kPriceValueFields) {
        const FieldRule& rule = RuleOf("Sonderpreislisten", column);
        const std::optional<FieldReading> reading = TakeTypedField(field, rule);
        if (!reading)
            return std::nullopt;
        price.texts[i] = ui::ControlText(field);
        typed[i] = StoredFieldText(price.texts[i], rule, *reading);
        ++i;
    }
    price.values = StoredSpecialPrice(typed[0], typed[1], typed[2], Settings.AmountDecimals, Settings.QtyDecimals);
    return price;
}

// Only a stored article gets a special price: a number left behind by a
// closed search, or none at all, is refused (said) and the fields keep their
// values.
bool PricedArticleStored(const QString& article)
{
    if (platform::TrimBlanks(article).isEmpty()) {
        ReportMessage(QStringLiteral("Bitte eine Artikelnummer eingeben!"));
        ui::FocusControl(PriceListArticleField);
        return false;
    }
    const RecordLoad load = PriceLists.priceExisting ? RecordLoad::Found : LoadArticle(article);
    if (load == RecordLoad::ReadFailed) {
        // Reported; the fields keep their values for the next try.
        ui::FocusControl(PriceListArticleField);
        return false;
    }
    if (!PriceLists.priceExisting && (load != RecordLoad::Found || CurrentArticle.Artikelnummer != article)) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikel"))
                          .Blank()
                          .Value(article)
                          .Blank()
                          .Fixed(QStringLiteral("ist nicht vorhanden!")));
        ui::FocusControl(PriceListArticleField);
        return false;
    }
    return true;
}

// "Inzwischen wurde … ein Sonderpreis für … gespeichert: … Möchten Sie ihn
// durch Ihren Sonderpreis … ersetzen?"
MessageText ReplaceOtherPriceQuestion(const QString& name, const QString& article, const SpecialPriceValues& other,
                                      const SpecialPriceValues& values)
{
    return MessageText()
        .Fixed(QStringLiteral("Inzwischen wurde ") + ChangedElsewhere + QStringLiteral(" ein Sonderpreis für"))
        .Blank()
        .Value(article)
        .Blank()
        .Fixed(QStringLiteral("in Preisliste"))
        .Blank()
        .Value(name)
        .Blank()
        .Fixed(QStringLiteral("gespeichert:"))
        .Break()
        .Fixed(QStringLiteral("Sonderpreis"))
        .Blank()
        .Value(other.Preis)
        .Text(QStringLiteral(", "))
        .Fixed(QStringLiteral("Rabatt"))
        .Blank()
        .Value(DiscountCell(other.Rabatt))
        .Text(QStringLiteral(", "))
        .Fixed(QStringLiteral("Mindestmenge"))
        .Blank()
        .Value(other.Mindestmenge)
        .Break()
        .Fixed(QStringLiteral("Möchten Sie ihn durch Ihren Sonderpreis"))
        .Blank()
        .Value(values.Preis)
        .Blank()
                                   .Fixed(QStringLiteral("ersetzen?"));
}

// A change refused because the price shown was changed or deleted
// elsewhere: nothing was written. A price changed there as well shows as
// stored with the user's changes over it, taken up anew, so that another OK
// stores them knowingly; a price deleted there is saved as a new one by
// another OK. What was typed stays either way.
void SayPriceChangedElsewhere(const SpecialPriceWrite& write, const QString& article, const TypedSpecialPrice& price)
{
    Messages.LastSql.clear();
    if (write.shownOutcome == ShownRecordOutcome::Gone) {
        ReportMessage(RefusedRecordText(write.shownOutcome, QStringLiteral("Sonderpreis für"), article, {}));
        PriceLists.priceExisting = false;
        PriceLists.shown = {};
        RemoveListedPrice(article);
        ui::FocusControl(PriceListPriceField);
        return;
    }
    const SpecialPriceValues now = SpecialPriceFrom(write.now);
    ShowListedPrice(article, now);
    TakeUpStoredPrice(article, now);
    // The clashing values with what the fields show of the stored price.
    const ClashingFields clashing =
        ClashingFieldsOf(write.clashing, PriceLists.shown.shown, [](const QString& column) {
            return column == QLatin1String("Preis") ? QStringLiteral("Sonderpreis") : column;
        });
    std::size_t i = 0;
    for (const auto& [field, column] : kPriceValueFields) {
        if (write.changed.contains(QString::fromLatin1(column)))
            ui::SetControlText(field, price.texts[i]);
        ++i;
    }
    ReportMessage(RefusedRecordText(write.shownOutcome, QStringLiteral("Sonderpreis für"), article, clashing));
}

// Says how the save ended.
void SaySpecialPriceSaved(const SpecialPriceWrite& write, const QString& name, const QString& article, bool update,
                          const std::optional<SpecialPriceValues>& keptOther)
{
    const auto failure = [&](const char* verb) {
        return MessageText()
            .Fixed(QStringLiteral("Sonderpreis für"))
            .Blank()
            .Value(article)
            .Blank()
            .Fixed(QStringLiteral("konnte nicht in Preisliste"))
            .Blank()
            .Value(name)
            .Blank()
            .Fixed(QString::fromUtf8(verb));
    };
    if (write.ok)
        ReportMessage(MessageText().Fixed(QStringLiteral("Sonderpreis für")).Blank().Value(article).Blank().Fixed(
            update ? QStringLiteral("wurde geändert") : QStringLiteral("wurde angelegt")));
    else if (keptOther)
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Der inzwischen ") + ChangedElsewhere
                                 + QStringLiteral(" gespeicherte Sonderpreis für"))
                          .Blank()
                          .Value(article)
                          .Blank()
                          .Fixed(QStringLiteral("bleibt gespeichert.")));
    else if (update)
        ReportWriteFailure(failure("geändert werden"), PlaceSpecialPriceUpdate, write.error);
    else
        ReportWriteFailure(failure("angelegt werden"), PlaceSpecialPriceInsert, write.error);
}

// The list shows what is stored, never a row that failed: the article's rows
// get the stored price (a change writes only the values the user changed;
// another workstation's change of the others stays), or a row is added for
// it.
void ListStoredPrice(const SpecialPriceWrite& write, const QString& name, const QString& article, bool update,
                     const std::optional<SpecialPriceValues>& keptOther, const SpecialPriceValues& values)
{
    const SpecialPriceValues shown =
        keptOther ? *keptOther
        : update  ? SpecialPriceFrom(StoredWithChanges(write.now, SpecialPriceRecord(values), write.changed))
                  : values;
    bool listed = false;
    for (int row = 0; row < ui::ListRowCount(PriceListRows); ++row)
        listed = listed || ui::ListCellText(PriceListRows, row, 0) == article;
    ShowListedPrice(article, shown);
    if (!listed) {
        const QString description = CurrentArticle.Artikelnummer == article ? CurrentArticle.Artikelbezeichnung
                                                                            : QString();
        ui::AddListRow(PriceListRows, SpecialPriceListRow(article, description, shown, Settings.QtyDecimals));
    }
    if (!PriceLists.listKnown) {
        PriceLists.listKnown = true;
        ui::AddListBoxEntry(PriceListNames, name);
    }
}

void SaveSpecialPrice()
{
    const QString name = ui::ControlText(PriceListNameField);
    const QString article = UpperKey(ui::ControlText(PriceListArticleField));
    if (name.trimmed().isEmpty()) {
        ReportNoValidName(QStringLiteral("Preisliste"), PlacePriceListNoValidName);
        return;
    }
    if (ui::ControlText(PriceListPriceField).trimmed().isEmpty()) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Bitte einen Sonderpreis eingeben!"))
                          .Break()
                          .Fixed(QStringLiteral("Ein Sonderpreis wird mit der Entf-Taste in der Liste gelöscht.")));
        ui::FocusControl(PriceListPriceField);
        return;
    }
    const std::optional<TypedSpecialPrice> price = ReadTypedSpecialPrice();
    if (!price)
        return;
    const SpecialPriceValues& values = price->values;
    if (!PricedArticleStored(article))
        return;
    bool update = PriceLists.priceExisting;
    SpecialPriceWrite write = update ? UpdateSpecialPrice(name, article, PriceLists.shown, values)
                                     : InsertSpecialPrice(name, article, values);
    // Another workstation saved a price for the article in this list since
    // it was entered here: the user decides which one the list keeps.
    std::optional<SpecialPriceValues> keptOther;
    if (!update && write.savedElsewhere) {
        const SpecialPriceValues other = *write.savedElsewhere;
        const int reply = AskYesNo(ReplaceOtherPriceQuestion(name, article, other, values));
        if (reply == ui::ReplyYes) {
            // The price the question showed is replaced, unless it changed
            // again since.
            update = true;
            const RecordValues shownOther = SpecialPriceRecord(other);
            write = UpdateSpecialPrice(name, article, {shownOther, shownOther}, values);
        } else {
            keptOther = other;
        }
    }
    if (update && (write.shownOutcome == ShownRecordOutcome::Clashing || write.shownOutcome == ShownRecordOutcome::Gone)) {
        SayPriceChangedElsewhere(write, article, *price);
        return;
    }
    Messages.LastSql = write.sql;
    const bool saved = write.ok;
    SaySpecialPriceSaved(write, name, article, update, keptOther);

    for (int control : {PriceListArticleField, PriceListPriceField, PriceListDiscountField, PriceListMinQtyField})
        ui::SetControlText(control, QString());
    SetSpecialPriceEditing(false);
    if (saved || keptOther)
        ListStoredPrice(write, name, article, update, keptOther, values);
    PriceLists.priceExisting = false;
    PriceLists.shown = {};
    ui::FocusControl(PriceListArticleField);
}

// Return or PageDown in the name or article field: the next field is still
// disabled until the name or article is taken up, so the key takes it up
// (which opens and focuses the next field) as leaving the field would.
void NextFromEntryField()
{
    const int focused = ui::FocusedControlNumber();
    if (focused == PriceListNameField && !ui::ControlDisabled(PriceListNameField))
        PriceListNameEntered();
    else if (focused == PriceListArticleField && ui::ControlDisabled(PriceListPriceField))
        ArticleEntered();
}

void InstallPriceListsWindow()
{
    RegisterWindowRoutes(HandlerGroup::CodeTables, SpecialPriceListsWindowNo,
                         {
                             OnClick(PriceListCancel, ClosePriceListsWindow),
                             OnRightClick(PriceListRows, ShowListMenu),
                             OnFocusLost(PriceListNameField, PriceListNameEntered),
                             OnDoubleClick(PriceListNames, PriceListChosen),
                             OnClick(PriceListSearchButton, SearchArticle),
                             OnFocusLost(PriceListArticleField, ArticleEntered),
                             OnDoubleClick(PriceListRows, TakeUpSpecialPrice),
                             OnClick(PriceListOk, SaveSpecialPrice),
                             OnCommand(CmdNextControlByReturn, NextFromEntryField),
                             OnCommand(CmdNextControlByPageDown, NextFromEntryField),
                         });
    RegisterCloseAction(SpecialPriceListsWindowNo, ClosePriceListsWindow);
}

void ResetStates()
{
    CodeTableStates = {};
    PriceLists = {};
}

} // namespace

std::optional<FormRowTakenUp> CodeTableFormRow(int window)
{
    for (const CodeTableDesign* design : CodeTableDesigns()) {
        const CodeTableEditState& state = StateOf(*design);
        if (design->window == window && state.existing && !state.shown.Empty() && ui::WindowExists(window))
            return FormRowTakenUp{state.key, state.shown.stored};
    }
    return std::nullopt;
}

void TakeUpCodeTableRowAgain(int window, const QString& key)
{
    for (const CodeTableDesign* design : CodeTableDesigns()) {
        if (design->window != window)
            continue;
        const CodeTableRow row = ReadCodeTableRow(*design, key);
        if (row.ok && row.found)
            TakeUpRow(*design, row);
    }
}

void InstallCodeTableHandlers()
{
    RegisterProcessStateReset("masterdata.code_tables", [] { ResetStates(); });
    for (const CodeTableDesign* design : CodeTableDesigns()) {
        InstallCodeTableWindow(*design);
        // The menu command its window's line names opens it afresh.
        RegisterCommandAction(MenuCommandOf(design->window), [design] {
            StateOf(*design) = {};
            OpenCodeTableWindow(*design);
        });
    }
    InstallPriceListsWindow();
    RegisterCommandAction(CmdSpecialPriceLists, [] {
        PriceLists = {};
        OpenSpecialPriceListsWindow();
    });
}

} // namespace vendrana::loop
