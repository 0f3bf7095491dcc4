#include "app/documents/dialogs/calculation_dialog.h"

#include "app/base/message_places.h"
#include "app/documents/document_rules.h"
#include "app/documents/position_store.h"
#include "app/masterdata/search_dialogs.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/typed_fields.h"
#include "app/base/windows/documents.h"
#include "app/shell/dialog_buttons.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <map>

namespace vendrana::documents {

namespace ui = platform::ui;

namespace {
constexpr int kOkPicture = 191;
constexpr int kBackPicture = 192;
const int kYellow = platform::MakeColour(255, 255, 0);

// The figure fields whose leaving recomputes the row.
constexpr int kFirstFigureField = CalcPurchase;
constexpr int kLastFigureField = CalcProfitPercent;

struct Editing {
    int row = -1;
    QString posNr, articleNo, quantity, vatRate, discount2;
    platform::Money lineTotal;
    // The field texts of the last accepted state, restored when an entry is refused.
    std::map<int, QString> accepted;
};

struct Run {
    CalculationRequest request;
    std::vector<CalcRow> rows;
    Editing editing;
    std::optional<std::vector<CalcChange>> result;
};

void Field(int label, int field, int x, int y, int w, const QString& caption, bool readOnly)
{
    ui::CreateLabel(label, x, y, w, 15, caption);
    ui::CreateTextField(field, x, y + 16, w, 20, QString(), readOnly ? ui::FieldReadOnly : 0);
}

void BuildWindow(const CalculationRequest& request)
{
    ui::CreateNumberedWindow(CalculationWindowNo, 0, 0, 750, 500, QStringLiteral("Kalkulation"), ui::DialogStyle,
                             request.parentWindow);
    ui::CreateReportList(CalcList, 20, 10, 710, 180, ui::ListGridLines | ui::ListHeaderDragDrop | ui::ListFullRowSelect);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"PosNr", 50},     {"Artikel-Nr.", 100},    {"Artikelbezeichnung", 150}, {"Menge", 50},
                   {"VK-Preis", 100}, {"Rabatt", 50},          {"Einstandspreis", 100},     {"Rohertrag", 100},
                   {"Mwst", 40},      {"VK Gesamt", 100}};
    for (const auto& column : columns)
        ui::AddListColumn(CalcList, QString::fromUtf8(column.title), column.width);
    for (int column = 3; column <= 9; ++column)
        ui::RightAlignListColumn(CalcList, column);

    Field(CalcPosLabel, CalcPos, 20, 198, 60, QStringLiteral("Pos"), true);
    Field(CalcArticleLabel, CalcArticle, 90, 198, 150, QStringLiteral("Artikelnummer"), true);
    Field(CalcQuantityLabel, CalcQuantity, 250, 198, 80, QStringLiteral("Menge"), true);

    const int columnX[3] = {20, 270, 520};
    const int rowY[4] = {245, 283, 321, 359};
    Field(CalcPurchaseLabel, CalcPurchase, columnX[0], rowY[0], 200, QStringLiteral("Einkaufspreis"), false);
    Field(CalcProcurementLabel, CalcProcurement, columnX[0], rowY[1], 200, QStringLiteral("Bezugskosten"), false);
    Field(CalcLandedCostLabel, CalcLandedCost, columnX[0], rowY[2], 200, QStringLiteral("Einstandspreis"), true);
    Field(CalcMarkUpLabel, CalcMarkUp, columnX[0], rowY[3], 200, QStringLiteral("Aufschlag in %"), false);
    Field(CalcPriceLabel, CalcPrice, columnX[1], rowY[0], 200, QStringLiteral("VK exkl. Mwst."), false);
    Field(CalcDiscountLabel, CalcDiscount, columnX[1], rowY[1], 200, QStringLiteral("Rabatt in %"), false);
    Field(CalcNetPriceLabel, CalcNetPrice, columnX[1], rowY[2], 200, QStringLiteral("Netto-VK"), true);
    Field(CalcProfitLabel, CalcProfit, columnX[1], rowY[3], 200, QStringLiteral("Rohertrag ") + Settings.Currency, false);
    Field(CalcGrossPriceLabel, CalcGrossPrice, columnX[2], rowY[0], 200, QStringLiteral("VK inkl. Mwst."), false);
    Field(CalcProfitPercentLabel, CalcProfitPercent, columnX[2], rowY[3], 200, QStringLiteral("Rohertrag %"), false);

    ui::CreateGroupBox(CalcTotalsFrame, 20, 398, 710, 50, QStringLiteral("GESAMTSUMMEN"));
    if (ui::OpenControlList(CalcTotalsFrame)) {
        const struct {
            int label, field, x;
            const char* caption;
        } totals[] = {{CalcTotalPurchaseLabel, CalcTotalPurchase, 10, "Einstandspreis gesamt"},
                      {CalcTotalSalesLabel, CalcTotalSales, 250, "Verkaufspreis gesamt"},
                      {CalcTotalPercentLabel, CalcTotalPercent, 490, "Rohertrag %"}};
        for (const auto& t : totals) {
            ui::CreateLabel(t.label, t.x, 24, 120, 18, QString::fromUtf8(t.caption));
            ui::CreateTextField(t.field, t.x + 125, 23, 90, 20, QString(), ui::FieldReadOnly | ui::FieldRightAligned);
            ui::SetControlColour(t.field, ui::ColourBack, kYellow);
        }
        ui::CloseControlList();
    }
    CreateOkPictureButton(CalcOk, 20, 452, CalcOkCaption, kOkPicture);
    CreateDialogPictureButton(CalcBack, 610, 452, QStringLiteral("Image\\3_Back.bmp"), CalcBackCaption,
                              QStringLiteral("Zurück"), kBackPicture);
    HideButtonCaptions(CalculationWindowNo);
}

QStringList Cells(const CalcRow& row)
{
    return {row.posNr,  row.articleNo, masterdata::ListCellText(row.description), row.quantity, row.price,
            row.discount, row.cost,    row.profit,                                row.vatRate,  row.lineTotal};
}

void ShowTotals(const Run& run, const CalcTotals& totals)
{
    const int decimals = run.request.amountDecimals;
    if (run.rows.empty()) {
        ui::SetControlText(CalcTotalPurchase, QString());
        ui::SetControlText(CalcTotalSales, QString());
        ui::SetControlText(CalcTotalPercent, QStringLiteral(" %"));
        return;
    }
    ui::SetControlText(CalcTotalPurchase, CalcAmountText(totals.purchase, decimals));
    ui::SetControlText(CalcTotalSales, CalcAmountText(totals.sales, decimals));
    ui::SetControlText(CalcTotalPercent, CalcAmountText(totals.profitPercent(), decimals) + QStringLiteral(" %"));
}

void Fill(Run& run)
{
    const TextRead currency = ReadCurrency();
    if (!currency.ok)
        ReportQueryFailure(PlaceCalculationCurrency, currency.error, PlaceCalculationCurrencyWithLanguage);
    else
        Settings.Currency = currency.value;
    BuildWindow(run.request);

    const PositionRowsRead read = ReadDocumentPositions(run.request.kind, run.request.number);
    if (!read.ok)
        ReportQueryFailure(PlaceCalculationPositions, read.error, PlaceCalculationPositionsWithLanguage);
    for (const DocumentPosition& position : read.rows) {
        run.rows.push_back(CalcRowOfPosition(position));
        ui::AddListRow(CalcList, Cells(run.rows.back()));
    }
    ShowTotals(run, ComputeCalcTotals(run.rows));
}

void Remember(Editing& editing)
{
    editing.accepted.clear();
    for (int field = CalcPos; field <= kLastFigureField; ++field)
        editing.accepted[field] = ui::ControlText(field);
}

// Purchase price and procurement costs are rewritten only after they were read from the fields.
void ShowFigures(const Run& run, const CalcFigures& f, std::optional<platform::Money> purchase = {},
                 std::optional<platform::Money> procurement = {})
{
    const int decimals = run.request.amountDecimals;
    ui::SetControlText(CalcProfitPercent, CalcPercentText(f.profitPercent));
    // No mark-up on a landed cost of 0: the field stays empty.
    ui::SetControlText(CalcMarkUp, f.markUpPercent.IsValid() ? CalcPercentText(f.markUpPercent) : QString());
    ui::SetControlText(CalcNetPrice, CalcAmountText(f.netPrice, decimals));
    ui::SetControlText(CalcProfit, CalcAmountText(f.profit, decimals));
    ui::SetControlText(CalcGrossPrice, CalcAmountText(f.grossPrice, decimals));
    ui::SetControlText(CalcLandedCost, CalcAmountText(f.landedCost, decimals));
    if (purchase)
        ui::SetControlText(CalcPurchase, CalcAmountText(*purchase, decimals));
    if (procurement)
        ui::SetControlText(CalcProcurement, CalcAmountText(*procurement, decimals));
}

void TakeUpRow(Run& run)
{
    const int index = static_cast<int>(ui::ControlState(CalcList));
    if (index < 0 || index >= static_cast<int>(run.rows.size()))
        return;
    const CalcRow& row = run.rows[static_cast<size_t>(index)];
    if (IsComponentRow(row.posNr)) {
        ReportMessage(QStringLiteral("Diese Position ist Teil eines Setartikel und kann daher nicht geändert werden"));
        return;
    }
    Editing& e = run.editing;
    e.row = index;
    e.posNr = row.posNr;
    e.articleNo = row.articleNo;
    e.quantity = row.quantity;
    e.vatRate = row.vatRate;
    e.discount2 = row.discount2;
    const platform::Money procurement = CalcNumber(ui::ControlText(CalcProcurement));
    const CalcFigures f = ComputeCalcFigures(CalcNumber(row.price), CalcNumber(row.discount), CalcNumber(row.cost),
                                             procurement, CalcNumber(row.vatRate), CalcNumber(row.quantity),
                                             CalcNumber(row.discount2));
    e.lineTotal = f.lineTotal;
    ui::SetControlText(CalcPos, row.posNr);
    ui::SetControlText(CalcArticle, row.articleNo);
    ui::SetControlText(CalcQuantity, row.quantity);
    ui::SetControlText(CalcPurchase, row.cost);
    ui::SetControlText(CalcPrice, row.price);
    ui::SetControlText(CalcDiscount, row.discount);
    ShowFigures(run, f);
    Remember(e);
}

// The typed fields that go into the position, read by the statements of
// their columns.
struct TypedCalcField {
    int control;
    const char* column;
    const char* label;
};
constexpr TypedCalcField kTypedCalcFields[] = {{CalcPrice, "Preis", "VK exkl. Mwst."},
                                               {CalcDiscount, "Rabatt", "Rabatt in %"}};
// The cost fields: their sum, the landed cost, becomes the position's cost
// (`EK`), so each is read by that column's statement.
constexpr TypedCalcField kCostCalcFields[] = {{CalcPurchase, "EK", "Einkaufspreis"},
                                              {CalcProcurement, "EK", "Bezugskosten"}};

// The fields a price is worked back from are no column of their own: each
// is read by the one reader as an amount of either sign (a markup or profit
// below 0 is a sale below cost), so that text that is no number, an
// ambiguous thousands point or more decimals than kept are said as on every
// other road, never taken as 0 or cut.
const FieldRule& WorkBackRule(int field)
{
    static const FieldRule kGross{"Kalkulation", "VK inkl. Mwst.", "VK inkl. Mwst.", FieldKind::Money,
                                  SignRule::NotNegative, EmptyMeans::Zero, true};
    static const FieldRule kMarkUp{"Kalkulation", "Aufschlag", "Aufschlag in %", FieldKind::Money, SignRule::Any,
                                   EmptyMeans::Zero, true};
    static const FieldRule kProfit{"Kalkulation", "Rohertrag", "Rohertrag", FieldKind::Money, SignRule::Any,
                                   EmptyMeans::Zero, true};
    static const FieldRule kProfitPercent{"Kalkulation", "Rohertrag %", "Rohertrag %", FieldKind::Money, SignRule::Any,
                                          EmptyMeans::Zero, true};
    switch (field) {
    case CalcGrossPrice: return kGross;
    case CalcMarkUp: return kMarkUp;
    case CalcProfit: return kProfit;
    default: return kProfitPercent;
    }
}

QString PointText(int field)
{
    QString text = ui::ControlText(field);
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Whether a field's reading is taken: a refusal is said and the last
// accepted state comes back; a number with more decimals is asked when
// `ask` (its field was left), and "Nein" takes the entry back too.
// The last accepted state comes back (after the refusal was said over the
// field as typed), and the focus goes back to `field`.
void Restore(const Editing& e, int field)
{
    for (const auto& [control, text] : e.accepted)
        ui::SetControlText(control, text);
    ui::FocusControl(field);
}

bool TakenOrRestored(const Editing& e, int field, const FieldReading& reading, bool ask)
{
    const bool refused = reading.outcome == FieldReading::Outcome::Refused;
    if (!refused
        && !(ask && reading.outcome == FieldReading::Outcome::Rounded
             && AskYesNo(MessageText().Text(reading.message).Break().Fixed(QStringLiteral("Wollen Sie fortfahren?")))
                    != ui::ReplyYes))
        return true;
    if (refused)
        ReportMessage(reading.message);
    Restore(e, field);
    return false;
}

void FigureFieldLeft(Run& run, int field)
{
    Editing& e = run.editing;
    if (e.row < 0)
        return;
    // A price or discount the position's column refuses is said, naming the
    // field and what was typed, and the last accepted state comes back.
    for (const TypedCalcField& typed : kTypedCalcFields) {
        const FieldReading reading = ReadTypedField(ui::ControlText(typed.control), RuleOf("*_Pos", typed.column),
                                                    SettingsDecimals(), QString::fromUtf8(typed.label));
        if (reading.outcome == FieldReading::Outcome::Refused) {
            ReportMessage(reading.message);
            Restore(e, typed.control);
            return;
        }
    }
    if (const auto error = NegativePurchasePriceError(ui::ControlText(CalcPurchase))) {
        // As everywhere a purchase price is typed: not below 0.
        ReportMessage(*error);
        Restore(e, CalcPurchase);
        return;
    }
    // The cost fields are computed with as their column takes them: a
    // refusal is said and the last accepted state comes back; a number with
    // more decimals is asked when its field is left ("Nein" takes it back).
    std::map<int, platform::Money> costs;
    for (const TypedCalcField& typed : kCostCalcFields) {
        const FieldReading reading = ReadTypedField(ui::ControlText(typed.control), RuleOf("*_Pos", typed.column),
                                                    SettingsDecimals(), QString::fromUtf8(typed.label));
        if (!TakenOrRestored(e, typed.control, reading, typed.control == field))
            return;
        costs[typed.control] = reading.value;
    }
    const platform::Money procurement = costs[CalcProcurement];
    const platform::Money purchase = costs[CalcPurchase];
    const platform::Money discount = CalcNumber(PointText(CalcDiscount));
    const platform::Money vatRate = CalcNumber(e.vatRate);
    const platform::Money quantity = CalcNumber(e.quantity);
    QString priceText = PointText(CalcPrice);
    platform::Money price = CalcNumber(priceText);

    std::optional<CalcSource> source;
    switch (field) {
    case CalcGrossPrice: source = CalcSource::GrossPrice; break;
    case CalcMarkUp: source = CalcSource::MarkUp; break;
    case CalcProfitPercent: source = CalcSource::ProfitPercent; break;
    case CalcProfit: source = CalcSource::ProfitAmount; break;
    default: break;
    }
    if (source) {
        const FieldRule& rule = WorkBackRule(field);
        // The percentages are shown with their sign ("14.00 %"), which may
        // also be typed.
        QString typed = ui::ControlText(field);
        if (field == CalcMarkUp || field == CalcProfitPercent) {
            typed = typed.trimmed();
            if (typed.endsWith(QLatin1Char('%')))
                typed.chop(1);
        }
        const QString label =
            field == CalcProfit ? ui::ControlText(CalcProfitLabel) : QString::fromUtf8(rule.label);
        const FieldReading reading = ReadTypedField(typed, rule, SettingsDecimals(), label);
        if (!TakenOrRestored(e, field, reading, true))
            return;
        price = WorkBackPrice(*source, reading.value, vatRate, purchase, procurement);
        priceText = CalcAmountText(price, run.request.amountDecimals);
        // A markup of -100 % or less, a gross profit of 100 % or more:
        // the price would be a payout, which no calculation means.
        if (price.IsValid() && price.Sign() < 0) {
            ReportMessage(MessageText()
                        .Fixed(QStringLiteral("Mit"))
                        .Blank()
                        .Value(QStringLiteral("\"") + ui::ControlText(field).trimmed() + QStringLiteral("\""))
                        .Blank()
                        .Fixed(QStringLiteral("im Feld"))
                        .Blank()
                        .Value(QStringLiteral("\"") + label + QStringLiteral("\""))
                        .Blank()
                        .Fixed(QStringLiteral("ergibt sich der Verkaufspreis"))
                        .Blank()
                        .Value(priceText)
                        .Text(QStringLiteral("."))
                        .Break()
                        .Fixed(QStringLiteral("Ein Verkaufspreis unter 0 ist nicht zulässig. Die Eingabe wird zurückgesetzt.")));
            Restore(e, field);
            return;
        }
    }
    const CalcFigures f =
        ComputeCalcFigures(price, discount, purchase, procurement, vatRate, quantity, CalcNumber(e.discount2));
    if (!price.IsValid() || !f.Finite()) {
        // A price from a gross profit of 100 %, a net price or landed cost
        // of 0: figures without a value must not reach the document.
        ReportMessage(QStringLiteral("Mit diesen Werten lässt sich nicht kalkulieren. Die Eingabe wird zurückgesetzt."));
        Restore(e, field);
        return;
    }
    ShowFigures(run, f, purchase, procurement);
    ui::SetControlText(CalcPos, e.posNr);
    ui::SetControlText(CalcArticle, e.articleNo);
    ui::SetControlText(CalcQuantity, e.quantity);
    ui::SetControlText(CalcPrice, priceText);
    ui::SetControlText(CalcDiscount, PointText(CalcDiscount));
    e.lineTotal = f.lineTotal;
    Remember(e);

    const CalcEditedValues edited{e.row, CalcNumber(ui::ControlText(CalcNetPrice)),
                                  CalcNumber(ui::ControlText(CalcLandedCost))};
    ShowTotals(run, ComputeCalcTotals(run.rows, edited));
}

void ConfirmRow(Run& run)
{
    Editing& e = run.editing;
    if (e.row < 0)
        return;
    // What goes into the position as its column keeps it: more decimals are
    // asked, and No leaves the row in the fields.
    std::map<int, QString> taken;
    for (const TypedCalcField& typed : kTypedCalcFields) {
        const std::optional<FieldReading> reading =
            TakeTypedField(typed.control, RuleOf("*_Pos", typed.column), QString::fromUtf8(typed.label));
        if (!reading)
            return;
        // A number the position reads alike stays as typed; a grouped,
        // rounded or signed zero one goes in as the position reads it.
        const QString text = ui::ControlText(typed.control);
        taken[typed.control] =
            TypedTextDiffers(text, *reading) ? reading->value.ToPlainText() : text;
    }
    CalcRow& row = run.rows[static_cast<size_t>(e.row)];
    row.price = taken[CalcPrice];
    row.discount = taken[CalcDiscount];
    row.cost = ui::ControlText(CalcLandedCost);
    row.profit = ui::ControlText(CalcProfitPercent);
    row.lineTotal = CalcAmountText(e.lineTotal, run.request.amountDecimals);
    row.changed = true;
    const QStringList cells = Cells(row);
    for (int column = 0; column < cells.size(); ++column)
        ui::SetListCellText(CalcList, e.row, column, cells.at(column));
    for (int field = CalcPos; field <= kLastFigureField; ++field)
        ui::SetControlText(field, QString());
    e = Editing{};
}

void Leave(Run& run)
{
    if (AskYesNo(QStringLiteral("Möchten Sie die aktuelle Kalkulation in den Beleg übernehmen?")) != ui::ReplyYes)
        return;
    std::vector<CalcChange> changes;
    for (const CalcRow& row : run.rows)
        if (row.changed)
            changes.push_back({row.posNr, row.price, row.discount, row.cost});
    run.result = std::move(changes);
}
} // namespace

std::optional<std::vector<CalcChange>> RunCalculationDialog(const CalculationRequest& request)
{
    Run run;
    run.request = request;
    Fill(run);
    FinishWindow(CalculationWindowNo);

    ui::RunModal(CalculationWindowNo, [&](const ui::Event& event) {
        if (event.kind == ui::EventCloseWindow)
            return ui::ModalStep::Leave;
        if (ui::IsControlAction(event, CalcList, ui::ActionDoubleClick)) {
            TakeUpRow(run);
        } else if (event.kind == ui::EventControl && event.action == ui::ActionFocusLost
                   && event.number >= kFirstFigureField && event.number <= kLastFigureField) {
            FigureFieldLeft(run, event.number);
        } else if (ui::IsClickOn(event, CalcOk)) {
            ConfirmRow(run);
        } else if (ui::IsClickOn(event, CalcBack)) {
            Leave(run);
            return ui::ModalStep::Leave;
        }
        return ui::ModalStep::Continue;
    });
    if (ui::WindowExists(CalculationWindowNo))
        ui::DestroyNumberedWindow(CalculationWindowNo);
    return run.result;
}

} // namespace vendrana::documents
