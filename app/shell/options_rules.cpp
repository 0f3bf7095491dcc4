#include "app/shell/options_rules.h"

#include <algorithm>
#include <cmath>

namespace vendrana::options {

bool CounterActive(const QString& stored)
{
    return stored != InactiveCounter;
}

// The slider runs 0..30 for margins of -10..+10 mm. A margin of 3 gives 13, while -15 clamps to 0,
// which MarginOfSlider reads back as -10.
int MarginSlider(int margin)
{
    return std::clamp(margin + 10, 0, 30);
}

int MarginOfSlider(int slider)
{
    return slider - 10;
}

// Slider 13 gives "+3 mm" and slider 10 gives "0 mm" with no sign. Slider 5 gives "-5 mm", with
// the minus supplied by QString::number.
QString MarginLabel(bool left, int slider)
{
    const int margin = MarginOfSlider(slider);
    QString text = left ? QStringLiteral("Seitenrand links justieren: ") : QStringLiteral("Seitenrand oben justieren: ");
    if (margin > 0)
        text += QLatin1Char('+');
    return text + QString::number(margin) + QStringLiteral(" mm");
}

// A stored zoom of 0 shows as slider 75, that is 100 %. Any other zoom shifts down by 25 and
// clamps to 0..375, so the label shows 25..400 %; for example, 150 gives slider 125.
int LogoZoomSlider(int logoZoom)
{
    if (logoZoom == 0)
        return 75;
    return std::clamp(logoZoom - 25, 0, 375);
}

int LogoZoomOfSlider(int slider)
{
    return slider + 25;
}

QString LogoZoomLabel(int slider)
{
    return QStringLiteral("Firmenlogo skalieren: ") + QString::number(LogoZoomOfSlider(slider)) + QStringLiteral(" %");
}

// Only commas are changed: "1,5" becomes "1.5", and a text that already has a point stays as it
// is.
QString WithDecimalPoint(const QString& typed)
{
    QString text = typed;
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

namespace {
// Accepts only ASCII 0..9; an empty text passes.
bool AllDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

// Empty text passes here, unlike IsCounterText.
bool IsWholeNumberText(const QString& text)
{
    return AllDigits(text);
}

// Empty text passes. Otherwise at most one separator, comma or point, is allowed, with digits on
// both sides: "12,5" and "3.0" pass, while ",5", "5." and "1,2,3" fail.
bool IsDecimalNumberText(const QString& text)
{
    if (text.isEmpty())
        return true;
    qsizetype separator = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('.'))
            continue;
        if (separator >= 0)
            return false;
        separator = i;
    }
    if (separator < 0)
        return AllDigits(text);
    const QStringView whole = QStringView(text).left(separator);
    const QStringView fraction = QStringView(text).mid(separator + 1);
    return !whole.isEmpty() && !fraction.isEmpty() && AllDigits(whole) && AllDigits(fraction);
}

bool IsCounterText(const QString& text)
{
    return !text.isEmpty() && AllDigits(text);
}

int NextFieldKeyOption(const QString& stored)
{
    if (stored == QStringLiteral("ENTER"))
        return 1;
    if (stored == QStringLiteral("BILD"))
        return 2;
    return 0;
}

QString NextFieldKeyOfOption(int option)
{
    switch (option) {
    case 1:
        return QStringLiteral("ENTER");
    case 2:
        return QStringLiteral("BILD");
    default:
        return QStringLiteral("TAB");
    }
}

const QStringList& WindowModes()
{
    static const QStringList modes{QStringLiteral("Vollbild"), QStringLiteral("800 x 600"),
                                   QStringLiteral("1024 x 768"), QStringLiteral("1280 x 1024")};
    return modes;
}

// A stored text that is not in the list falls back to option 0 ("Vollbild"). WindowModeOfOption
// likewise maps an out-of-range option to the first mode.
int WindowModeOption(const QString& stored)
{
    const int index = static_cast<int>(WindowModes().indexOf(stored));
    return index < 0 ? 0 : index;
}

QString WindowModeOfOption(int option)
{
    return WindowModes().value(option, WindowModes().front());
}

// The digits are joined without a separator: quantity 2 and amount 3 give "23". A value above 9
// adds more characters.
QString DecimalsText(int quantity, int amount)
{
    return QString::number(quantity) + QString::number(amount);
}

QString DigitsText(const std::vector<int>& values)
{
    QString text;
    for (int value : values)
        text += QString::number(value);
    return text;
}

// factor is the larger of the two side-to-box ratios. Below 1 the image already fits and stays as
// it is. Otherwise both sides are divided by the factor, so the larger side matches the box, the
// aspect is kept, and each side stays at least 1. An image twice the box wide and as high as it
// ends at the box width and half the height.
PreviewSize FitIntoReceiptLogoBox(int width, int height)
{
    const double factor = std::max(double(width) / ReceiptLogoBox, double(height) / ReceiptLogoBox);
    if (factor < 1.0)
        return {width, height};
    return {std::max(1, static_cast<int>(std::lround(width / factor))),
            std::max(1, static_cast<int>(std::lround(height / factor)))};
}

// With no installed printer the list is empty, without even the NoReceiptPrinter entry; otherwise
// that entry comes first, at index 0.
QStringList ReceiptPrinterEntries(const QStringList& installed)
{
    if (installed.isEmpty())
        return {};
    return QStringList{NoReceiptPrinter} + installed;
}

// Gives -1 when there are no entries. An empty stored name gives entry 0, the no-printer entry,
// and a stored printer no longer installed gives -1 from indexOf.
int ReceiptPrinterEntry(const QStringList& entries, const QString& stored)
{
    if (entries.isEmpty())
        return -1;
    if (stored.isEmpty())
        return 0;
    return static_cast<int>(entries.indexOf(stored));
}

const QStringList& CounterColumns()
{
    static const QStringList columns{QStringLiteral("AN_BelegNr"), QStringLiteral("AB_BelegNr"),
                                     QStringLiteral("LS_BelegNr"), QStringLiteral("RE_BelegNr"),
                                     QStringLiteral("BV_BelegNr"), QStringLiteral("BE_BelegNr"),
                                     QStringLiteral("ER_BelegNr"), QStringLiteral("AF_BelegNr")};
    return columns;
}

const QStringList& ColourColumns()
{
    static const QStringList columns{
        QStringLiteral("AN_Color"),         QStringLiteral("AB_Color"),           QStringLiteral("LS_Color"),
        QStringLiteral("RE_Color"),         QStringLiteral("BV_Color"),           QStringLiteral("BE_Color"),
        QStringLiteral("Stammdaten_Color"), QStringLiteral("Auswertungen_Color"), QStringLiteral("Lager_Color"),
        QStringLiteral("Touch_Color")};
    return columns;
}

const QStringList& SavedSettingColumns()
{
    // Built once on the first call: the counter columns, the document and dunning settings, the
    // colour columns, and the remaining window and receipt settings, with Bonkopf1..5 and
    // Bonfusszeile1..3 spelled out by the loops.
    static const QStringList columns = [] {
        QStringList list = CounterColumns();
        list << QStringLiteral("Beleg_Font") << QStringLiteral("Belegdruck_Einstellungen")
             << QStringLiteral("Mahnspesen") << QStringLiteral("Verzugszinsen") << QStringLiteral("Toleranztage");
        list << ColourColumns();
        list << QStringLiteral("Bearbeiten") << QStringLiteral("Belegkopien") << QStringLiteral("Touchkunde")
             << QStringLiteral("Waehrung") << QStringLiteral("Fenster") << QStringLiteral("Kommastellen")
             << QStringLiteral("InfoCenter") << QStringLiteral("Seitenrand") << QStringLiteral("Seitenrand2")
             << QStringLiteral("ArtBild_Prt") << QStringLiteral("FText") << QStringLiteral("Logo_Zoom")
             << QStringLiteral("Belegliste");
        for (int i = 1; i <= 5; ++i)
            list << QStringLiteral("Bonkopf%1").arg(i);
        for (int i = 1; i <= 3; ++i)
            list << QStringLiteral("Bonfusszeile%1").arg(i);
        list << QStringLiteral("Bonlogo") << QStringLiteral("Bondrucker") << QStringLiteral("Fremdwaehrung")
             << QStringLiteral("Kurs");
        return list;
    }();
    return columns;
}

} // namespace vendrana::options
