#pragma once
// The open-items window (window 63, controls 3600..3699), in which an
// incoming payment is allocated to the open invoices of one customer and
// booked, and the open-items print dialog (window 76, controls 420..429).
// The procedures build their window and return; the event loop's handlers
// fill the list, allocate, book and print.
namespace vendrana::documents::openitems {

enum OpenItemsControl {
    OpenItemsCustomerLabel = 3600,
    OpenItemsInvoiceLabel = 3601,
    OpenItemsVoucherLabel = 3602,
    OpenItemsDateLabel = 3603,
    OpenItemsAmountLabel = 3604,
    OpenItemsUnallocatedLabel = 3605,
    OpenItemsSumLabel = 3606,
    OpenItemsFrameInvoiceLabel = 3607,
    OpenItemsFrameOpenLabel = 3608,
    OpenItemsFramePercentLabel = 3609,
    OpenItemsFrameDiscountLabel = 3610,
    OpenItemsFramePaymentLabel = 3611,
    OpenItemsFrameRestLabel = 3612,
    OpenItemsCustomerNo = 3620,
    OpenItemsInvoiceNo = 3621,
    OpenItemsVoucherNo = 3622,
    OpenItemsPaymentDate = 3623,
    OpenItemsPaymentAmount = 3624,
    OpenItemsUnallocated = 3625,
    OpenItemsSum = 3626,
    OpenItemsFrameInvoice = 3627,
    OpenItemsFrameOpen = 3628,
    OpenItemsFramePercent = 3629,
    OpenItemsFrameDiscount = 3630,
    OpenItemsFramePayment = 3631,
    OpenItemsFrameRest = 3632,
    OpenItemsCustomerLine = 3640,
    OpenItemsFrame = 3641,
    OpenItemsList = 3650,
    OpenItemsSearch = 3690,
    OpenItemsTickAll = 3691,
    OpenItemsAllOfCustomer = 3692,
    OpenItemsPrintList = 3696,
    OpenItemsCancel = 3697,
    OpenItemsFrameOk = 3698,
    OpenItemsBook = 3699,
    OpenItemsFrameOkCaption = 9786,
    OpenItemsBookCaption = 9787,
    OpenItemsCancelCaption = 9788,
    OpenItemsPrintListCaption = 9789,
};

enum OpenItemsPrintControl {
    OpenItemsPrintCustomerLabel = 420,
    OpenItemsPrintCustomerNo = 421,
    OpenItemsPrintSearch = 422,
    OpenItemsPrintAllCustomers = 423,
    OpenItemsPrintOneCustomer = 424,
    OpenItemsPrintPrint = 428,
    OpenItemsPrintCancel = 429,
    OpenItemsPrintPrintCaption = 9841,
    OpenItemsPrintCancelCaption = 9842,
};

// Builds window 63 with an empty list, "Kunde" as the customer line and
// today as the payment date; focus on the customer number.
void OpenOpenItemsWindow();

// Builds the dialog window 76 with "Alle Kunden" selected; focus on 421.
void OpenOpenItemsPrintDialog();

}  // namespace vendrana::documents::openitems
