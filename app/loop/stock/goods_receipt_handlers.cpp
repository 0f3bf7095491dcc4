// Goods receipt (window 62) and the outstanding-orders print dialog (75).
#include "app/base/changed_elsewhere.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/stock.h"
#include "app/base/message_places.h"
#include "app/base/windows/stock.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/process_state.h"
#include "app/loop/stock/goods_receipt_booking.h"
#include "app/loop/stock/stock_printouts.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/stock/article_gone.h"
#include "app/masterdata/stock/goods_receipt_store.h"
#include "app/masterdata/stock/goods_receipt_window.h"
#include "app/masterdata/stock/stock_print_dialogs.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/reports/lists/print_option_dialogs.h"
#include "app/shell/guarded_data.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/typed_fields.h"
#include "platform/db/database.h"
#include "platform/print/print.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include <map>
#include <optional>
#include <tuple>

namespace vendrana::loop {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace vendrana::stock;

namespace {

int PanelRow = -1; // the list row shown in the entry row
// The change mark of each order as the list read its positions: the booking
// finds an order deleted and made anew under its number by it.
std::map<QString, QString> ListedOrderMarks;

QString Cell(int row, int column)
{
    return ui::ListCellText(ReceiptList, row, column);
}
void SetCell(int row, int column, const QString& text)
{
    ui::SetListCellText(ReceiptList, row, column, text);
}
bool Ticked(int row)
{
    return (ui::ListRowState(ReceiptList, row) & ui::RowTicked) != 0;
}
void SetTicked(int row, bool ticked)
{
    const int state = ui::ListRowState(ReceiptList, row);
    ui::SetListRowState(ReceiptList, row, ticked ? (state | ui::RowTicked) : (state & ~ui::RowTicked));
}

void ComputeAmounts(int row)
{
    const receipt::RowAmounts a =
        receipt::ReceiptRowAmounts(Cell(row, ReceiptColPrice), Cell(row, ReceiptColDiscount1),
                                   Cell(row, ReceiptColDiscount2), Cell(row, ReceiptColDelivered),
                                   Cell(row, ReceiptColVat), Settings.AmountDecimals);
    // The price as it is booked: with the decimals of an amount set now (a
    // set's component, listed without a price, stays without).
    if (!Cell(row, ReceiptColPrice).trimmed().isEmpty())
        SetCell(row, ReceiptColPrice, a.price);
    SetCell(row, ReceiptColAmount, a.net);
    SetCell(row, ReceiptColVatAmount, a.vat);
    SetCell(row, ReceiptColGross, a.gross);
}

void ShowSum()
{
    Money sum;
    for (int row = 0; row < ui::ListRowCount(ReceiptList); ++row)
        if (Ticked(row))
            sum += ReadFigure(Cell(row, ReceiptColAmount));
    ui::SetControlText(ReceiptSum, FormatQuantity(sum, Settings.AmountDecimals));
}

void ClearList()
{
    ui::ClearListRows(ReceiptList);
    ui::SetControlText(ReceiptSum, QString());
    PanelRow = -1;
    ListedOrderMarks.clear();
}

void ListPositions(const OrderPositionsRead& read, int place)
{
    ClearList();
    if (!read.ok) {
        ReportQueryFailure(place, read.error);
        return;
    }
    for (const OrderPosition& p : read.positions) {
        const Money open = OutstandingQuantity(p.quantity, p.delivered);
        if (open.Sign() <= 0)
            continue;
        QStringList cells(ReceiptColumnCount);
        cells[ReceiptColOrder] = p.order;
        cells[ReceiptColArticle] = p.article;
        cells[ReceiptColDescription] = masterdata::ListCellText(p.description);
        cells[ReceiptColOutstanding] = FormatQuantity(open, Settings.QtyDecimals);
        cells[ReceiptColDelivered] = QStringLiteral("0");
        cells[ReceiptColPrice] = p.price;
        cells[ReceiptColDiscount1] = p.discount1;
        cells[ReceiptColDiscount2] = p.discount2;
        cells[ReceiptColPosNr] = p.posNr;
        cells[ReceiptColVat] = p.vatRate;
        cells[ReceiptColUnit] = p.unit;
        cells[ReceiptColPlace] = p.place;
        ListedOrderMarks[p.order] = p.orderMark;
        ui::AddListRow(ReceiptList, cells);
    }
}

void FillOpenInvoices(const QString& supplier, int place)
{
    ui::SetControlState(ReceiptAppend, 0);
    ui::ClearComboEntries(ReceiptExistingInvoice);
    ui::SetControlText(ReceiptExistingInvoice, QString());
    ui::SetControlDisabled(ReceiptExistingInvoice, true);
    const TextsRead open = ReadOpenIncomingInvoices(supplier);
    if (!open.ok) {
        ReportQueryFailure(place, open.error);
        return;
    }
    for (const QString& number : open.values)
        ui::AddComboEntry(ReceiptExistingInvoice, number);
}

void SupplierEntered()
{
    ui::SetControlText(ReceiptSupplierLine, QString());
    ClearList();
    const QString supplier = masterdata::TakeKeyField(ReceiptSupplier, masterdata::KeyCase::UpperInField);
    ui::SetControlText(ReceiptSupplier, supplier);
    if (supplier.isEmpty())
        return;
    ui::CopyTextToClipboard(supplier);
    // A failed read was reported and says nothing about the supplier: only
    // an unknown one is searched for.
    if (const masterdata::RecordLoad load = masterdata::LoadSupplier(supplier); load != masterdata::RecordLoad::Found) {
        if (load == masterdata::RecordLoad::NotFound)
            masterdata::RunSupplierSearchDialog(masterdata::SupplierSearchRequestFor(ReceiptSupplier));
        return;
    }
    const CurrentSupplierRecord& s = CurrentSupplier;
    ui::SetControlText(ReceiptSupplierLine, QStringList{s.Name1, s.Name2, s.Strasse,
                                                        s.Land + QLatin1Char('-') + s.PLZ + QLatin1Char(' ') + s.Ort}
                                                .join(QStringLiteral(" | ")));
    ListPositions(ReadSupplierOrderPositions(supplier), PlaceReceiptSupplierOrders);
    FillOpenInvoices(supplier, PlaceReceiptOpenInvoices);
}

void OrderEntered()
{
    const QString order = ui::ControlText(ReceiptOrder).trimmed();
    if (order.isEmpty())
        return;
    ClearList();
    const OrderHeadRead head = ReadOrderHead(order);
    if (!head.ok) {
        ReportQueryFailure(PlaceReceiptOrderHead, head.error);
        return;
    }
    if (!head.found) {
        ReportMessage(QStringLiteral("Bestellung nicht vorhanden!"));
        ui::SetControlText(ReceiptOrder, QString());
        ui::FocusControl(ReceiptOrder);
        return;
    }
    ui::SetControlText(ReceiptSupplier, head.LiefNr);
    ui::SetControlText(ReceiptSupplierLine, OneLine(head.Adresse, 100));
    ListPositions(ReadOrderPositions(order), PlaceReceiptOrderPositions);
    FillOpenInvoices(head.LiefNr, PlaceReceiptOrderOpenInvoices);
}

void ClearPanel();

// Lists again what the window showed: the order in 931, else every order
// of the supplier in 920.
void RelistPositions()
{
    const QString order = ui::ControlText(ReceiptOrder).trimmed();
    if (!order.isEmpty())
        ListPositions(ReadOrderPositions(order), PlaceReceiptOrderPositions);
    else
        ListPositions(ReadSupplierOrderPositions(masterdata::TakeKeyField(ReceiptSupplier, masterdata::KeyCase::UpperInField)), PlaceReceiptAllOrders);
    ClearPanel();
}

void AllOrders()
{
    ui::SetControlText(ReceiptOrder, QString());
    const QString supplier = masterdata::TakeKeyField(ReceiptSupplier, masterdata::KeyCase::UpperInField);
    ListPositions(ReadSupplierOrderPositions(supplier), PlaceReceiptAllOrders);
    ui::FocusControl(ReceiptDeliveryNote);
}

// After every click on the list: components follow their main row's tick,
// ticked rows get their amounts, the others are emptied.
void RecomputeList(bool tickAll)
{
    bool mainTicked = false;
    for (int row = 0; row < ui::ListRowCount(ReceiptList); ++row) {
        if (tickAll)
            SetTicked(row, true);
        if (!IsComponentPosition(Cell(row, ReceiptColPosNr)))
            mainTicked = Ticked(row);
        else
            SetTicked(row, mainTicked);
        if (Ticked(row)) {
            if (tickAll || ReadFigure(Cell(row, ReceiptColDelivered)).IsZero()) {
                SetCell(row, ReceiptColDelivered, Cell(row, ReceiptColOutstanding));
                SetCell(row, ReceiptColBackorder, QString());
            }
            ComputeAmounts(row);
        } else {
            for (int c : {ReceiptColAmount, ReceiptColBackorder, ReceiptColGross, ReceiptColVatAmount})
                SetCell(row, c, QString());
            SetCell(row, ReceiptColDelivered, QStringLiteral("0"));
        }
    }
    ShowSum();
}

// What a panel field shows once left: the number the column takes, in the
// program's form; a text the column refuses or would round stays as typed,
// so that OK refuses or asks naming what the user typed ("0,001" is not
// shown as "0.001", which the reader would then take for a thousands point).
std::optional<Money> TakenAsTyped(const QString& typed, const FieldRule& rule)
{
    const FieldReading read = ReadTypedField(typed, rule, SettingsDecimals());
    if (read.outcome != FieldReading::Outcome::Value)
        return std::nullopt;
    return read.value;
}

QString DiscountShown(const QString& typed)
{
    const std::optional<Money> d = TakenAsTyped(typed, RuleOf("*_Pos", "Rabatt"));
    if (!d)
        return typed.trimmed().isEmpty() ? QString() : typed;
    return d->IsZero() ? QString() : FormatQuantity(*d, Settings.AmountDecimals);
}

void ClearPanel()
{
    for (int c : {ReceiptPos, ReceiptArticle, ReceiptOrdered, ReceiptDelivered, ReceiptPrice, ReceiptDiscount1,
                  ReceiptDiscount2, ReceiptAmount})
        ui::SetControlText(c, QString());
    ui::ClearComboEntries(ReceiptPlace);
    ui::SetControlText(ReceiptPlace, QString());
    PanelRow = -1;
}

void TakeRowIntoPanel()
{
    const QList<int> selected = ui::SelectedListRows(ReceiptList);
    if (selected.isEmpty())
        return;
    const int row = selected.first();
    PanelRow = row;
    ui::SetControlText(ReceiptPos, Cell(row, ReceiptColPosNr));
    ui::SetControlText(ReceiptArticle, Cell(row, ReceiptColArticle));
    ui::SetControlText(ReceiptOrdered, Cell(row, ReceiptColOutstanding));
    // An unticked row has delivered nothing yet: what is outstanding is proposed.
    ui::SetControlText(ReceiptDelivered, Ticked(row) ? Cell(row, ReceiptColDelivered) : Cell(row, ReceiptColOutstanding));
    ui::SetControlText(ReceiptPrice, Cell(row, ReceiptColPrice));
    ui::SetControlText(ReceiptDiscount1, Cell(row, ReceiptColDiscount1));
    ui::SetControlText(ReceiptDiscount2, Cell(row, ReceiptColDiscount2));
    ui::SetControlText(ReceiptAmount, Cell(row, ReceiptColAmount));
    ui::ClearComboEntries(ReceiptPlace);
    const PlacesRead places = ReadArticlePlaces(Cell(row, ReceiptColArticle));
    if (!places.ok)
        ReportQueryFailure(PlaceReceiptArticlePlaces, places.error);
    for (const PlaceStock& p : places.places)
        ui::AddComboEntry(ReceiptPlace, p.place);
    ui::SetControlText(ReceiptPlace, Cell(row, ReceiptColPlace));
    ui::SetControlDisabled(ReceiptPlace, places.places.empty());
    ui::FocusControl(ReceiptDelivered);
}

void RecomputePanel()
{
    if (PanelRow < 0 || PanelRow >= ui::ListRowCount(ReceiptList))
        return;
    // A price is kept in the program's number form ("11" is "11.00"); one
    // that is no number stays as typed, to be refused by OK.
    QString price = ui::ControlText(ReceiptPrice);
    if (const std::optional<Money> typed = TakenAsTyped(price, RuleOf("Artikel", "EK")))
        price = PriceText(*typed, Settings.AmountDecimals);
    ui::SetControlText(ReceiptPrice, price);
    const QString d1 = DiscountShown(ui::ControlText(ReceiptDiscount1));
    const QString d2 = DiscountShown(ui::ControlText(ReceiptDiscount2));
    ui::SetControlText(ReceiptDiscount1, d1);
    ui::SetControlText(ReceiptDiscount2, d2);
    // The amount is the one the row would book: of the figures as their
    // columns take them (a price with more decimals as its question says it
    // is booked, rounded); none while a figure is refused.
    const auto booked = [](const QString& typed, const FieldRule& rule) -> std::optional<QString> {
        const FieldReading read = ReadTypedField(typed, rule, SettingsDecimals());
        if (read.outcome == FieldReading::Outcome::Refused)
            return std::nullopt;
        return read.outcome == FieldReading::Outcome::Empty ? QString() : read.value.ToPlainText();
    };
    const std::optional<QString> bookedPrice = booked(price, RuleOf("Artikel", "EK"));
    const std::optional<QString> booked1 = booked(d1, RuleOf("*_Pos", "Rabatt"));
    const std::optional<QString> booked2 = booked(d2, RuleOf("*_Pos", "Rabatt2"));
    if (!bookedPrice || !booked1 || !booked2) {
        ui::SetControlText(ReceiptAmount, QString());
        return;
    }
    const receipt::RowAmounts a = receipt::ReceiptRowAmounts(*bookedPrice, *booked1, *booked2,
                                                              ui::ControlText(ReceiptDelivered),
                                                              Cell(PanelRow, ReceiptColVat), Settings.AmountDecimals);
    ui::SetControlText(ReceiptAmount, a.net);
}

void ApplyPanel()
{
    if (ui::ControlText(ReceiptPos).isEmpty() || PanelRow < 0 || PanelRow >= ui::ListRowCount(ReceiptList))
        return;
    const int row = PanelRow;
    const FieldRule& deliveredRule = RuleOf("Bestellung_Pos", "Liefermenge");
    if (masterdata::RefusePlaceOutsideCodePage(ReceiptPlace))
        return;
    if (const FieldReading read = ReadTypedField(ui::ControlText(ReceiptDelivered), deliveredRule, SettingsDecimals());
        read.outcome == FieldReading::Outcome::Refused) {
        ReportMessage(read.message);
        ui::FocusControl(ReceiptDelivered);
        return;
    }
    // Price and discounts are read by the statements of the columns they go
    // to: a price below 0 (it may become the article's purchase price), a
    // discount outside 0 .. 100 % or text that is no number is refused, more
    // decimals are asked; the row keeps what it had.
    for (const auto& [field, rule, name] :
         {std::tuple{ReceiptPrice, &RuleOf("Artikel", "EK"), "Einkaufspreis"},
          std::tuple{ReceiptDiscount1, &RuleOf("*_Pos", "Rabatt"), "Rab1"},
          std::tuple{ReceiptDiscount2, &RuleOf("*_Pos", "Rabatt2"), "Rab2"}}) {
        const std::optional<FieldReading> reading = TakeTypedField(field, *rule, QString::fromUtf8(name));
        if (!reading)
            return;
        if (reading->outcome != FieldReading::Outcome::Empty)
            ui::SetControlText(field, reading->value.ToText(DecimalsOf(*rule, SettingsDecimals())));
    }
    RecomputePanel();
    // The delivered quantity as the row keeps it: more decimals are asked.
    const std::optional<FieldReading> deliveredRead = TakeTypedField(ReceiptDelivered, deliveredRule);
    if (!deliveredRead)
        return;
    const std::optional<Money> delivered = deliveredRead->value;
    const int qd = Settings.QtyDecimals;
    const Money outstanding = ReadFigure(ui::ControlText(ReceiptOrdered));
    QString backorder;
    if (*delivered < outstanding) {
        // Both answers take the entry into the row; Esc (Cancel) leaves the
        // row as it was and the entry to correct.
        const int reply = AskYesNoOrCancel(MessageText()
                                               .Fixed(QStringLiteral("Position nicht komplett geliefert"))
                                               .Break()
                                               .Fixed(QStringLiteral("Wollen Sie die Restmenge in Rückstand behalten?")));
        if (reply != ui::ReplyYes && reply != ui::ReplyNo) {
            Messages.LastError.clear();
            ui::FocusControl(ReceiptDelivered);
            return;
        }
        if (reply == ui::ReplyYes)
            backorder = FormatQuantity(outstanding - *delivered, qd);
    }
    SetTicked(row, true);
    SetCell(row, ReceiptColDelivered, FormatQuantity(*delivered, qd));
    SetCell(row, ReceiptColPrice, ui::ControlText(ReceiptPrice));
    SetCell(row, ReceiptColDiscount1, ui::ControlText(ReceiptDiscount1));
    SetCell(row, ReceiptColDiscount2, ui::ControlText(ReceiptDiscount2));
    SetCell(row, ReceiptColBackorder, backorder);
    SetCell(row, ReceiptColPlace, ui::ControlText(ReceiptPlace).trimmed());
    ComputeAmounts(row);
    const QString mainOutstanding = Cell(row, ReceiptColOutstanding);
    for (int c = row + 1; c < ui::ListRowCount(ReceiptList) && IsComponentPosition(Cell(c, ReceiptColPosNr)); ++c) {
        SetTicked(c, true);
        SetCell(c, ReceiptColDelivered, ComponentShare(Cell(c, ReceiptColOutstanding), mainOutstanding, *delivered, qd));
        SetCell(c, ReceiptColBackorder,
                backorder.isEmpty() ? QString()
                                    : ComponentShare(Cell(c, ReceiptColOutstanding), mainOutstanding,
                                                     ReadFigure(backorder), qd));
        ComputeAmounts(c);
    }
    ShowSum();
    ClearPanel();
}

bool AnyTicked()
{
    for (int row = 0; row < ui::ListRowCount(ReceiptList); ++row)
        if (Ticked(row))
            return true;
    return false;
}

void CloseReceiptWindow()
{
    PanelRow = -1;
    CloseWindowAndShowInfoCenter(GoodsReceiptWindowNo);
}

void CancelReceipt()
{
    if (AnyTicked()
        && AskYesNo(MessageText()
                        .Fixed(QStringLiteral("Sie haben Positionen zur Verbuchung eines Wareneingangs markiert!"))
                        .Break()
                        .Fixed(QStringLiteral("Wollen Sie wirklich Abbrechen ohne Wareneingang zu verbuchen?")))
               != ui::ReplyYes)
        return;
    CloseReceiptWindow();
}

// The article of a ticked row is no longer stored: said, nothing booked; the
// window stays as it is, so that the row can be unticked.
void ReportReceiptArticleGone(const QString& article)
{
    ReportMessage(ArticleGoneText(article, QStringLiteral("Der Wareneingang wurde nicht verbucht.")));
}

// Another workstation delivered or deleted a ticked position meanwhile:
// nothing was booked, and the list shows again what is open now.
void ReportPositionChanged(const receipt::ReceiptResult& result)
{
    if (result.positionGone) {
        MessageText gone;
        if (!result.orderGone)
            gone.Fixed(QStringLiteral("Position")).Blank().Value(result.changedPosNr).Blank().Fixed(
                QStringLiteral("der"));
        else
            gone.Fixed(QStringLiteral("Die"));
        ReportMessage(gone.Blank()
                          .Fixed(QStringLiteral("Bestellung"))
                          .Blank()
                          .Value(result.changedOrder)
                          .Blank()
                          .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" gelöscht!"))
                          .Break()
                          .Fixed(QStringLiteral("Der Wareneingang wurde nicht verbucht. Bitte die Positionen neu "
                                                "markieren.")));
        RelistPositions();
        return;
    }
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Position"))
                      .Blank()
                      .Value(result.changedPosNr)
                      .Blank()
                      .Fixed(QStringLiteral("der Bestellung"))
                      .Blank()
                      .Value(result.changedOrder)
                      .Blank()
                      // Nothing open may also be an order closed by hand
                      // ("erledigt"), with nothing delivered at all.
                      .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere
                             + (receipt::NothingOpen(result.openNow)
                                    ? QStringLiteral(" geliefert oder als erledigt gesetzt (offen:")
                                    : QStringLiteral(" geliefert (offen:")))
                      .Blank()
                      .Value(result.openNow)
                      .Text(QStringLiteral(")!"))
                      .Break()
                      .Fixed(QStringLiteral("Der Wareneingang wurde nicht verbucht. Bitte die Positionen neu markieren.")));
    RelistPositions();
}

// The receipt the window shows: its head and the ticked rows.
receipt::ReceiptRequest ReceiptRequestOfWindow()
{
    receipt::ReceiptRequest request;
    request.supplier = masterdata::TakeKeyField(ReceiptSupplier, masterdata::KeyCase::UpperInField);
    request.deliveryNote = ui::ControlText(ReceiptDeliveryNote);
    request.invoiceNo = ui::ControlText(ReceiptInvoiceNo);
    request.date = ui::ControlText(ReceiptDate);
    request.userName = Session.UserName;
    request.qtyDecimals = Settings.QtyDecimals;
    request.amountDecimals = Settings.AmountDecimals;
    for (int row = 0; row < ui::ListRowCount(ReceiptList); ++row) {
        if (!Ticked(row))
            continue;
        receipt::ReceiptLine l;
        l.order = Cell(row, ReceiptColOrder);
        l.posNr = Cell(row, ReceiptColPosNr);
        l.article = Cell(row, ReceiptColArticle);
        l.description = Cell(row, ReceiptColDescription);
        l.outstanding = Cell(row, ReceiptColOutstanding);
        l.delivered = Cell(row, ReceiptColDelivered);
        l.price = Cell(row, ReceiptColPrice);
        l.discount1 = Cell(row, ReceiptColDiscount1);
        l.discount2 = Cell(row, ReceiptColDiscount2);
        l.amount = Cell(row, ReceiptColAmount);
        l.backorder = Cell(row, ReceiptColBackorder);
        l.vatRate = Cell(row, ReceiptColVat);
        l.gross = Cell(row, ReceiptColGross);
        l.vatAmount = Cell(row, ReceiptColVatAmount);
        l.unit = Cell(row, ReceiptColUnit);
        l.place = Cell(row, ReceiptColPlace);
        if (const auto mark = ListedOrderMarks.find(l.order); mark != ListedOrderMarks.end())
            l.orderMark = mark->second;
        request.lines.push_back(std::move(l));
    }
    return request;
}

// The number of the incoming invoice the receipt is booked on: the open
// invoice chosen, else the counter's next (or, under manual numbering, the
// number the user types). False when nothing is to be booked (said).
bool TakeInvoiceNumber(receipt::ReceiptRequest& request)
{
    if (ui::ControlState(ReceiptAppend) == 1) {
        request.existingInvoice = ui::ControlText(ReceiptExistingInvoice);
        if (request.existingInvoice.isEmpty()) {
            ReportMessage(QStringLiteral("Bitte eine offene Eingangsrechnung wählen!"));
            return false;
        }
    } else {
        const documents::TextRead counter = documents::ReadNumberCounter(DocumentKind::IncomingInvoice);
        if (!counter.ok) {
            ReportQueryFailure(PlaceReceiptCounter, counter.error);
            return false;
        }
        request.windowCounter = counter.value;
        if (documents::IsManualNumbering(counter.value)) {
            // Manual numbering: the user gives the number; the counter keeps "Inaktiv".
            // Cancelled, or OK on nothing: no number, nothing is booked.
            request.typedNumber = ui::AskText(QStringLiteral("Wareneingang"),
                                              QStringLiteral("Nummer der neuen Eingangsrechnung: "))
                                      .value_or(QString())
                                      .trimmed();
            if (request.typedNumber.isEmpty())
                return false;
        }
    }
    return true;
}

// The purchase-price questions come before the booking, which then runs
// without waiting for the user. The article's purchase price is guarded
// data: without its right as stored now nothing is asked nor written.
// False when nothing is to be booked (cancelled, or said).
bool AskPurchasePrices(receipt::ReceiptRequest& request)
{
    const bool mayChangePurchasePrices = DataRights::OfSession().MayReadColumn(QStringLiteral("Artikel"), QStringLiteral("EK"));
    for (const receipt::ReceiptLine& l : request.lines) {
        if (!mayChangePurchasePrices)
            break;
        // A row without an article (the delivery charge) has no purchase price to keep.
        if (l.article.trimmed().isEmpty() || l.price.trimmed().isEmpty() || request.newPurchasePrice.contains(l.article))
            continue;
        const ArticleTextRead ek = ReadArticlePurchasePrice(l.article);
        if (!ek.ok) {
            Messages.LastSql = ek.sql;
            ReportQueryFailure(PlaceReceiptPurchasePrice, ek.error);
            return false;
        }
        if (!ek.found) {
            // Deleted since the window listed it: no price is asked for an
            // article that is no longer stored, and nothing is booked.
            ReportReceiptArticleGone(l.article);
            return false;
        }
        if (ReadFigure(ek.value) == ReadFigure(l.price))
            continue;
        // Both answers book the receipt; Esc (Cancel) books nothing.
        const int reply = AskYesNoOrCancel(MessageText()
                                               .Fixed(QStringLiteral("Einkaufspreis für Artikelnummer"))
                                               .Blank()
                                               .Value(l.article)
                                               .Blank()
                                               .Fixed(QStringLiteral("in Stammdaten aktualisieren?")));
        if (reply != ui::ReplyYes && reply != ui::ReplyNo) {
            Messages.LastError.clear();
            return false;
        }
        if (reply == ui::ReplyYes)
            request.newPurchasePrice << l.article;
    }
    return true;
}

// Says how the booking ended; true when it booked the receipt.
bool SayReceiptOutcome(const receipt::ReceiptRequest& request, const receipt::ReceiptResult& result)
{
    switch (result.outcome) {
    case receipt::ReceiptOutcome::Booked:
        return true;
    case receipt::ReceiptOutcome::NumberTaken:
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Belegnummer"))
                          .Blank()
                          .Value(result.number)
                          .Blank()
                          .Fixed(QStringLiteral("ist bereits vergeben!"))
                          .Break()
                          .Fixed(QStringLiteral("Wareneingang wird abgebrochen!")));
        return false;
    case receipt::ReceiptOutcome::NoNumber:
        ReportMessage(QStringLiteral("Wareneingang wird abgebrochen!"));
        return false;
    case receipt::ReceiptOutcome::PositionChanged:
        ReportPositionChanged(result);
        return false;
    case receipt::ReceiptOutcome::InvoiceNotOpen:
        // Settled or deleted at another workstation meanwhile: nothing was
        // booked; the choice of open invoices is read again, the ticked rows stay.
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Eingangsrechnung"))
                          .Blank()
                          .Value(request.existingInvoice)
                          .Blank()
                          .Fixed(QStringLiteral("ist nicht mehr offen (inzwischen ") + ChangedElsewhere
                                 + QStringLiteral(" erledigt oder gelöscht)!"))
                          .Break()
                          .Fixed(QStringLiteral("Der Wareneingang wurde nicht verbucht. Bitte eine offene "
                                                "Eingangsrechnung wählen oder eine neue erstellen.")));
        FillOpenInvoices(request.supplier, PlaceReceiptOpenInvoices);
        return false;
    case receipt::ReceiptOutcome::RightWithdrawn:
        SayRightWithdrawn(result.withdrawnRight, {}, QStringLiteral("Der Wareneingang wurde nicht verbucht."));
        return false;
    case receipt::ReceiptOutcome::ArticleGone:
        // Deleted between the questions and the booking: nothing was booked,
        // the ticked rows stay.
        ReportReceiptArticleGone(result.goneArticle);
        return false;
    case receipt::ReceiptOutcome::CounterFailed:
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Belegnummer konnte nicht aktualisiert werden"))
                          .Break()
                          .Fixed(QStringLiteral("Wareneingang wird abgebrochen!"))
                          .Break()
                          .Text(QStringLiteral("Error: "))
                          .Value(QString::number(HasLanguageFile() ? PlaceReceiptCounterUpdateWithLanguage : PlaceReceiptCounterUpdate) + QLatin1Char('_') + result.error));
        return false;
    default:
        if (result.failedText == QStringLiteral("DatenbankFehler:"))
            ReportQueryFailure(result.place, result.error);
        else
            ReportUpdateFailure(result.failedText, result.place, 0, result.error);
        return false; // nothing was booked: the window stays as it is
    }
}

void BookReceipt()
{
    receipt::ReceiptRequest request = ReceiptRequestOfWindow();
    if (request.lines.empty()) {
        CloseReceiptWindow();
        return;
    }
    // The window was opened by the login's right: the booking asks it as
    // stored now, before anything is asked (and again under the write lock).
    if (!MayUseRight(UserRight::RightPurchasing))
        return;
    // A position delivered or deleted meanwhile is refused before anything
    // is asked about it.
    if (const receipt::ReceiptResult open = receipt::CheckPositionsStillOpen(request);
        open.outcome != receipt::ReceiptOutcome::Booked) {
        Messages.LastSql = open.sql;
        if (open.outcome == receipt::ReceiptOutcome::PositionChanged)
            ReportPositionChanged(open);
        else
            ReportQueryFailure(open.place, open.error);
        return;
    }
    if (!TakeInvoiceNumber(request) || !AskPurchasePrices(request))
        return;
    const receipt::ReceiptResult result = receipt::BookGoodsReceipt(request);
    Messages.LastSql = result.sql;
    if (!SayReceiptOutcome(request, result))
        return;
    LogSuccessfulUpdate(result.sql);
    if (request.existingInvoice.isEmpty())
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Eingangsrechnung-Nr"))
                          .Blank()
                          .Value(result.number)
                          .Blank()
                          .Fixed(QStringLiteral("wurde erfolgreich erstellt!")));
    else
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Wareneingang wurde Beleg-Nr."))
                          .Blank()
                          .Value(result.number)
                          .Blank()
                          .Fixed(QStringLiteral("hinzugefügt!")));
    CloseReceiptWindow();
}

void AppendToggled()
{
    ui::SetControlDisabled(ReceiptExistingInvoice, ui::ControlState(ReceiptAppend) != 1);
}

void ShowReceiptMenu()
{
    ShowListPopup(ReceiptList, GoodsReceiptWindowNo);
}

void SearchSupplierInto(int field)
{
    masterdata::RunSupplierSearchDialog(masterdata::SupplierSearchRequestFor(field));
}

void OpenGoodsReceipt()
{
    if (!MayUseRightByKey(UserRight::RightPurchasing))
        return;
    PanelRow = -1;
    OpenGoodsReceiptWindow();
}

// ---------------------------------------------------------------------------
// Window 75

void CloseOrdersDialog()
{
    if (ui::WindowExists(OutstandingOrdersPrintWindowNo))
        ui::DestroyNumberedWindow(OutstandingOrdersPrintWindowNo);
}

void OrdersSupplierEntered()
{
    const QString supplier = masterdata::TakeKeyField(OrdersSupplier, masterdata::KeyCase::UpperInField);
    ui::SetControlText(OrdersSupplier, supplier);
    if (supplier.isEmpty())
        return;
    ui::CopyTextToClipboard(supplier);
    if (const masterdata::RecordLoad load = masterdata::LoadSupplier(supplier); load != masterdata::RecordLoad::Found) {
        if (load == masterdata::RecordLoad::NotFound)
            SearchSupplierInto(OrdersSupplier);
        return;
    }
    ui::SetControlText(OrdersChosenSupplier, CurrentSupplier.Name1);
    ui::SetControlState(OrdersChosenSupplier, 1);
}

void OrdersAllChosen()
{
    ui::SetControlText(OrdersSupplier, QString());
    ui::SetControlText(OrdersChosenSupplier, QString());
    ui::SetControlState(OrdersAllSuppliers, 1);
}

void PrintOrders()
{
    const bool one = ui::ControlState(OrdersChosenSupplier) == 1;
    const QString supplier = one ? masterdata::TakeKeyField(OrdersSupplier, masterdata::KeyCase::UpperInField) : QString();
    // The purchase orders' right as stored when they are printed.
    if (MayUseRight(UserRight::RightPurchasing) && platform::print::AskPrinter() != 0)
        // A failed job was reported by the list frame that printed it.
        (void)stockprint::PrintOutstandingOrders(supplier);
    CloseOrdersDialog();
}

// ---------------------------------------------------------------------------
// Window 112: the order proposal's options, supplier field and print (the
// dialog itself and its cancel belong to the list-print handlers).

namespace proposal = reports::lists;

void CloseProposalDialog()
{
    if (ui::WindowExists(OrderProposalPrintWindowNo))
        ui::DestroyNumberedWindow(OrderProposalPrintWindowNo);
}

void ProposalSupplierEntered()
{
    const QString supplier = masterdata::TakeKeyField(proposal::OrderProposalSupplierField, masterdata::KeyCase::UpperInField);
    ui::SetControlText(proposal::OrderProposalSupplierField, supplier);
    if (supplier.isEmpty())
        return;
    ui::CopyTextToClipboard(supplier);
    if (const masterdata::RecordLoad load = masterdata::LoadSupplier(supplier); load != masterdata::RecordLoad::Found) {
        if (load == masterdata::RecordLoad::NotFound)
            SearchSupplierInto(proposal::OrderProposalSupplierField);
        return;
    }
    ui::SetControlText(proposal::OrderProposalOneSupplier, CurrentSupplier.Name1);
    ui::SetControlState(proposal::OrderProposalOneSupplier, 1);
}

// "Alle Lieferanten" or "Alle Artikel": no supplier.
void ProposalAllChosen(int option)
{
    ui::SetControlText(proposal::OrderProposalSupplierField, QString());
    ui::SetControlText(proposal::OrderProposalOneSupplier, QStringLiteral("Ausgewählter Lieferant"));
    ui::SetControlState(option, 1);
    ui::SetControlDisabled(proposal::OrderProposalSupplierField, true);
}

void ProposalOneChosen()
{
    ui::SetControlDisabled(proposal::OrderProposalSupplierField, false);
    ui::FocusControl(proposal::OrderProposalSupplierField);
    ui::SetControlState(proposal::OrderProposalOneSupplier, 1);
}

void PrintProposal()
{
    const bool byArticle = ui::ControlState(proposal::OrderProposalAllArticles) == 1;
    const bool one = ui::ControlState(proposal::OrderProposalOneSupplier) == 1;
    const QString supplier = one ? masterdata::TakeKeyField(proposal::OrderProposalSupplierField, masterdata::KeyCase::UpperInField) : QString();
    if (platform::print::AskPrinter() != 0)
        // A failed job was reported by the list frame that printed it.
        (void)stockprint::PrintOrderProposal(byArticle, supplier);
    CloseProposalDialog();
}

void OpenOrdersDialog()
{
    if (!MayUseRightByKey(UserRight::RightPurchasing))
        return;
    OpenOutstandingOrdersPrintDialog();
}
} // namespace

void InstallGoodsReceiptHandlers()
{
    RegisterProcessStateReset("stock.receipt_panel", [] {
        PanelRow = -1;
        ListedOrderMarks.clear();
    });
    RegisterWindowRoutes(HandlerGroup::GoodsReceipt, GoodsReceiptWindowNo,
                         {
                             OnClick(ReceiptBook, BookReceipt),
                             OnClick(ReceiptCancel, CancelReceipt),
                             OnClick(ReceiptApply, ApplyPanel),
                             OnFocusLost(ReceiptSupplier, SupplierEntered),
                             OnClick(ReceiptSearch, [] { SearchSupplierInto(ReceiptSupplier); }),
                             OnFocusLost(ReceiptOrder, OrderEntered),
                             OnClick(ReceiptAllOrders, AllOrders),
                             OnDoubleClick(ReceiptList, TakeRowIntoPanel),
                             OnRightClick(ReceiptList, ShowReceiptMenu),
                             OnAnyAction(ReceiptList, [] { RecomputeList(false); }),
                             OnClick(ReceiptTickAll, [] { RecomputeList(true); }),
                             OnFocusLost(ReceiptDelivered, RecomputePanel),
                             OnFocusLost(ReceiptPrice, RecomputePanel),
                             OnFocusLost(ReceiptDiscount1, RecomputePanel),
                             OnFocusLost(ReceiptDiscount2, RecomputePanel),
                             OnClick(ReceiptAppend, AppendToggled),
                         });
    RegisterCloseAction(GoodsReceiptWindowNo, CancelReceipt);

    RegisterWindowRoutes(HandlerGroup::GoodsReceipt, OutstandingOrdersPrintWindowNo,
                         {
                             OnClick(OrdersCancel, CloseOrdersDialog),
                             OnFocusLost(OrdersSupplier, OrdersSupplierEntered),
                             OnClick(OrdersSearch, [] { SearchSupplierInto(OrdersSupplier); }),
                             OnCommand(CmdPartnerSearchKey,
                                       [] {
                                           if (ui::FocusedControlNumber() == OrdersSupplier)
                                               SearchSupplierInto(OrdersSupplier);
                                       }),
                             OnClick(OrdersAllSuppliers, OrdersAllChosen),
                             OnClick(OrdersPrint, PrintOrders),
                         });
    RegisterCloseAction(OutstandingOrdersPrintWindowNo, CloseOrdersDialog);

    RegisterWindowRoutes(HandlerGroup::GoodsReceipt, OrderProposalPrintWindowNo,
                         {
                             OnFocusLost(proposal::OrderProposalSupplierField, ProposalSupplierEntered),
                             OnClick(proposal::OrderProposalSearchButton,
                                     [] { SearchSupplierInto(proposal::OrderProposalSupplierField); }),
                             OnClick(proposal::OrderProposalAllSuppliers,
                                     [] { ProposalAllChosen(proposal::OrderProposalAllSuppliers); }),
                             OnClick(proposal::OrderProposalAllArticles,
                                     [] { ProposalAllChosen(proposal::OrderProposalAllArticles); }),
                             OnClick(proposal::OrderProposalOneSupplier, ProposalOneChosen),
                             OnClick(proposal::OrderProposalPrint, PrintProposal),
                         });

    RegisterCommandAction(CmdGoodsReceipt, OpenGoodsReceipt);
    RegisterCommandAction(CmdOutstandingOrders, OpenOrdersDialog);
}

} // namespace vendrana::loop
