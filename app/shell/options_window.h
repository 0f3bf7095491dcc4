#pragma once
// The options window (window 73): the settings row of `Einstellungen`, the
// names of the document kinds and the printed labels, on eight tabs. Its
// events go to the event loop (options handlers), which call the functions
// below.
#include "app/shell/options_store.h"

#include <QString>
#include <array>

namespace vendrana::options {

enum OptionsControl {
    OptionsTabs = 595, OptionsOk = 598, OptionsCancel = 599,
    OptionsOkCaption = 9835, OptionsCancelCaption = 9836,

    // "Belegnummern": boxes and counter fields.
    QuoteCounterBox = 500, OrderCounterBox = 501, DeliveryCounterBox = 502, InvoiceCounterBox = 503,
    CashSaleCounterBox = 504, PurchaseCounterBox = 505, IncomingCounterBox = 575, InquiryCounterBox = 578,
    QuoteCounter = 520, OrderCounter = 521, DeliveryCounter = 522, InvoiceCounter = 523,
    CashSaleCounter = 524, PurchaseCounter = 525, IncomingCounter = 577, InquiryCounter = 579,

    // "Belegdruck".
    FontLabel = 506, FontButton = 590, DocFontField = 526,
    LeftMarginLabel = 546, LeftMarginSlider = 547, TopMarginLabel = 544, TopMarginSlider = 545,
    LogoPositionLabel = 566, LogoPositionCombo = 550, FooterLabel = 567, FooterCombo = 551,
    LogoZoomLabelControl = 789, LogoZoomSliderControl = 790,
    ClerkBox = 552, SalespersonBox = 786, PaymentDateBox = 787, ArticleNoBox = 559, EanBox = 549,
    ProjectBox = 791, OwnUidBox = 784, CustomerUidBox = 785, DeliveryPricesBox = 557,
    InquiryPricesBox = 558, VatPerPositionBox = 788, Bank2TextBox = 781, Bank2TextField = 783,
    CopiesSpin = 553, CopiesLabel = 554, PicturesLabel = 770, FirstPictureBox = 771, // 771..778

    // "Bezeichnungen".
    FirstKindLabel = 720,  // 720..727
    FirstKindField = 740,  // 740..747
    ReturnLabelField = 748, CreditLabelField = 749, CashPayoutLabelField = 750,
    DunningLabelField = 793, SecondDunningLabelField = 794, LastDunningLabelField = 797,
    PrintedLabelList = 780, PrintedLabelField = 782,

    // "OP-Verwaltung".
    FeeLabel = 507, FeeField = 527, RateLabel = 508, RateField = 528, ToleranceLabel = 509, ToleranceField = 529,

    // "Farben".
    FirstColourLabel = 510, FirstSwatch = 530, FirstColourButton = 580, // ten each

    // "Info-Center".
    TurnoverBox = 760, OpenItemsBox = 761, MinimumStockBox = 762,

    // "Touch-Kassa".
    TillCustomerLabel = 561, TillCustomerField = 560, TillCustomerSearch = 591,
    ReceiptPrinterLabel = 565, ReceiptPrinterCombo = 569,
    HeaderLinesLabel = 562, FirstHeaderLine = 701,  // 701..705
    FooterLinesLabel = 563, FirstFooterLine = 706,  // 706..708
    ReceiptLogoLabel = 564, ReceiptLogoField = 709, ReceiptLogoButton = 710, ReceiptLogoBoxControl = 700,

    // "Allgemein".
    WindowSizeLabel = 712, FirstWindowSizeOption = 713, // 713..716
    CurrencyLabel = 555, CurrencyField = 556, ForeignCurrencyLabel = 7710, ForeignCurrencyField = 7711,
    ExchangeRateLabel = 7712, ExchangeRateField = 7713,
    DecimalsLabel = 731, QuantityDecimalsLabel = 733, QuantityDecimalsSpin = 732,
    AmountDecimalsLabel = 734, AmountDecimalsSpin = 735,
    InquiryToCustomersBox = 548,
    NextFieldLabel = 574, TabKeyOption = 540, EnterKeyOption = 541, PageDownKeyOption = 542,
    DocListLabel = 7700, FirstDocListBox = 7701, // 7701..7705
};

// The eight counter boxes in the order of CounterColumns().
const std::array<int, 8>& CounterBoxes();
// The counter field of a counter box; 0 when `box` is none.
int CounterFieldOf(int box);
// The fourteen label fields in the order of DocLabels 1..14.
const std::array<int, 14>& KindLabelFields();

// Builds window 73, fills it from the settings row (which also refreshes
// the in-memory Settings) and the printed labels, and binds its keys.
void OpenOptionsWindow();

// A counter box changed by the user: unticked asks first and switches the
// counter off ("Inaktiv"), or ticks the box again on No; ticked sets "0".
void CounterBoxChanged(int box);
// Colour button `button` (580..589): the swatch button - 50 takes the
// chosen colour; a cancelled dialog sets the system colour (-1).
void ChooseAreaColour(int button);
// The font dialog; a cancelled dialog keeps the shown face.
void ChooseDocFont();
// The label of margin slider 547 or 545.
void ShowMarginLabel(int slider);
void ShowLogoZoomLabel();
// Spin 553: its text := its value.
void ShowCopies();
// List 780 clicked: remembers the row and shows its text in 782.
void TakePrintedLabelRow();
// Field 782 changed: the remembered row takes its text.
void ChangePrintedLabelRow();
// Field 783 is enabled while 781 is ticked.
void EnableBank2Text();
// Shows data folder + "Anwenderdaten/" + name in box 700 fitted into 200 x
// 200; an empty box when the name is empty or the file cannot be loaded.
void ShowReceiptLogo(const QString& name);
// The file of a receipt logo name in the data folder's "Anwenderdaten/";
// empty for an empty name or one with a folder part.
QString ReceiptLogoPath(const QString& name);

// What the controls hold, as it would be stored.
OptionsToSave ReadOptionsWindow();
// OK: stores everything in one transaction; on success the in-memory
// Settings and DocLabels take the new values and true is returned. A
// failure is reported (with its place number) and leaves memory and
// database as they were; false.
bool SaveOptionsWindow();

} // namespace vendrana::options
