#pragma once
// Rules of the options window: how a stored setting is shown in its control
// and how a control's state is stored again. Plain functions over plain
// data, used by the window and its handlers.
#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::options {

// A number counter that is switched off (manual numbering).
inline const QString InactiveCounter = QStringLiteral("Inaktiv");
// True when the counter is not switched off.
bool CounterActive(const QString& stored);

// Margin sliders run 0..30 for -10..+20 mm.
int MarginSlider(int margin);
int MarginOfSlider(int slider);
// "Seitenrand links justieren: +5 mm" / "Seitenrand oben justieren: -3 mm".
QString MarginLabel(bool left, int slider);

// Logo-scale slider 0..375 for 25..400 %; no stored value (0) stands at 100 %.
int LogoZoomSlider(int logoZoom);
int LogoZoomOfSlider(int slider);
// "Firmenlogo skalieren: 150 %".
QString LogoZoomLabel(int slider);

// Typed decimals are stored with a decimal point: "2,5" -> "2.5".
QString WithDecimalPoint(const QString& typed);

// What an option field takes. An empty field is no value and passes.
// Whole numbers: digits only ("14"). Decimals: digits with at most one
// decimal comma or point and no thousands separators ("2,50", "0.5";
// never "1.234,50").
bool IsWholeNumberText(const QString& text);
bool IsDecimalNumberText(const QString& text);
// A counter that is switched on: digits only, not empty.
bool IsCounterText(const QString& text);

// The next-field key options 540..542: "TAB", "ENTER", "BILD"; anything
// else shows as TAB.
int NextFieldKeyOption(const QString& stored); // 0..2
QString NextFieldKeyOfOption(int option);

// The window sizes of options 713..716.
const QStringList& WindowModes();
int WindowModeOption(const QString& stored); // 0..3, unknown -> 0
QString WindowModeOfOption(int option);

// `Kommastellen`: quantity decimals followed by amount decimals ("42").
QString DecimalsText(int quantity, int amount);

// Flags as a text of digits ("10110").
QString DigitsText(const std::vector<int>& values);

// The receipt-logo preview box is 200 x 200. A picture that does not fit
// (factor = the larger of w / 200 and h / 200 is at least 1) is shrunk by
// that factor; a smaller picture keeps its size.
struct PreviewSize {
    int width = 0;
    int height = 0;
};
PreviewSize FitIntoReceiptLogoBox(int width, int height);
inline constexpr int ReceiptLogoBox = 200;

// The receipt-printer combo: "kein Bondruck" and the installed printers.
inline const QString NoReceiptPrinter = QStringLiteral("kein Bondruck");
QStringList ReceiptPrinterEntries(const QStringList& installed);
// The entry to select for the stored printer: an empty value selects the
// first entry, any other the entry of that text; -1 when the list holds no
// such entry.
int ReceiptPrinterEntry(const QStringList& entries, const QString& stored);

// The columns of `Einstellungen` the options window writes.
const QStringList& SavedSettingColumns();
// The ten colour columns in the order of the swatches (AN, AB, LS, RE, BV,
// BE, Stammdaten, Auswertungen, Lager, Touch).
const QStringList& ColourColumns();
// The eight counter columns in the order of the boxes 500-505, 575, 578.
const QStringList& CounterColumns();

} // namespace vendrana::options
