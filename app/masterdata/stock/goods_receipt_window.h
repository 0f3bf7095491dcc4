#pragma once
// The goods receipt window (window 62, "Wareneingang"). It opens empty;
// the loop's goods-receipt handlers list the outstanding order positions,
// take them into the entry row, tick them and book them.
#include <QString>
#include <QStringList>

namespace vendrana::stock {

enum GoodsReceiptControl {
    ReceiptSupplierLabel = 900,
    ReceiptDeliveryNoteLabel = 901,
    ReceiptDateLabel = 902,
    ReceiptSumLabel = 903,
    ReceiptPosLabel = 904,
    ReceiptArticleLabel = 905,
    ReceiptOrderedLabel = 906,
    ReceiptDeliveredLabel = 907,
    ReceiptPriceLabel = 908,
    ReceiptDiscount1Label = 909,
    ReceiptAmountLabel = 910,
    ReceiptOrderLabel = 911,
    ReceiptDiscount2Label = 912,
    ReceiptInvoiceNoLabel = 913,
    ReceiptPlaceLabel = 914,
    ReceiptAppendLabel = 915,
    ReceiptSupplier = 920,
    ReceiptDeliveryNote = 921,
    ReceiptDate = 922,
    ReceiptSum = 923,
    ReceiptPos = 924,
    ReceiptArticle = 925,
    ReceiptOrdered = 926,
    ReceiptDelivered = 927,
    ReceiptPrice = 928,
    ReceiptDiscount1 = 929,
    ReceiptAmount = 930,
    ReceiptOrder = 931,
    ReceiptDiscount2 = 932,
    ReceiptInvoiceNo = 933,
    ReceiptPlace = 934,
    ReceiptExistingInvoice = 935,
    ReceiptSupplierLine = 940,
    ReceiptEntryFrame = 941,
    ReceiptAppend = 942,
    ReceiptList = 950,
    ReceiptSearch = 990,
    ReceiptTickAll = 991,
    ReceiptAllOrders = 992,
    ReceiptCancel = 997,
    ReceiptApply = 998,
    ReceiptBook = 999,
    ReceiptApplyCaption = 9783,
    ReceiptBookCaption = 9784,
    ReceiptCancelCaption = 9785,
};

// Columns of list 950.
enum ReceiptColumn {
    ReceiptColOrder = 0,
    ReceiptColArticle = 1,
    ReceiptColDescription = 2,
    ReceiptColOutstanding = 3,
    ReceiptColDelivered = 4,
    ReceiptColPrice = 5,
    ReceiptColDiscount1 = 6,
    ReceiptColDiscount2 = 7,
    ReceiptColAmount = 8,
    ReceiptColPosNr = 9,
    ReceiptColBackorder = 10,
    ReceiptColVat = 11,
    ReceiptColGross = 12,
    ReceiptColVatAmount = 13,
    ReceiptColUnit = 14,
    ReceiptColPlace = 15,
    ReceiptColumnCount = 16,
};

// The purchasing colour (Settings.AreaColours entry 6, `BE_Color`).
int PurchasingColour();

void OpenGoodsReceiptWindow();

} // namespace vendrana::stock
