// Build tool: lays out the files of the installation media besides the
// programs. Usage: vendrana_media <media-folder> <source-folder>
//   Image/*.bmp, Image/1_Info.png  the button pictures, drawn here as one set
//   Vendlogo.jpg                   the product logo of the splash window
//   Lizenzvertrag.txt              the agreement text, Windows-1252, CR LF
//   Vendrana Handbuch.pdf          the manual, rendered from Handbuch.html
#include "platform/text/text.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

// The white symbol drawn on a picture; None draws nothing, and the label then takes the space.
enum class Sign {
    None, Plus, Pencil, Trash, Printer, Flag, Till, Coin, Card, Cross, Check, Person, Exit, Percent,
    Back, Magnifier, House, Envelope, Folder, Copy, ArrowOut, ArrowIn, Palette, Info, Calculator, Funnel
};

// One output file: its file name, pixel size, base colour, sign and label; an empty label makes a
// sign-only picture.
struct Picture {
    const char* name;
    int width;
    int height;
    QRgb colour;
    Sign sign;
    const char* label; // UTF-8
};

// Base colours of the pictures; DrawPicture derives the gradient and the frame colour from each.
constexpr QRgb Blue = 0x3f6fb5;
constexpr QRgb Green = 0x3c8d4f;
constexpr QRgb Red = 0xb8403a;
constexpr QRgb Teal = 0x2f8a8a;
constexpr QRgb Amber = 0xc98a1b;
constexpr QRgb Slate = 0x55627a;
constexpr QRgb Violet = 0x6b4fa0;

// Sizes are those of the buttons that show the pictures.
const Picture kPictures[] = {
    {"10_Neu.bmp", 120, 70, Blue, Sign::Plus, "Neu"},
    {"10_Aen.bmp", 120, 70, Blue, Sign::Pencil, "Ändern"},
    {"10_Print.bmp", 120, 70, Blue, Sign::Printer, "Drucken"},
    {"10_Status.bmp", 120, 70, Blue, Sign::Flag, "Status"},
    {"10_Loe.bmp", 120, 70, Blue, Sign::Trash, "Löschen"},
    {"10_Touch.bmp", 120, 70, Blue, Sign::Till, "Kassa"},
    {"2_Bar.bmp", 105, 70, Green, Sign::Coin, "BAR"},
    {"2_Clear.bmp", 105, 70, Slate, Sign::Cross, "Clear"},
    {"2_Kassierer.bmp", 145, 40, Violet, Sign::Person, "Kassierer"},
    {"2_End.bmp", 145, 40, Red, Sign::Exit, "Ende"},
    {"2a_End.bmp", 110, 40, Red, Sign::Exit, "Ende"},
    {"2_Maestro.bmp", 105, 70, Green, Sign::Card, "Maestro"},
    {"2_Kreditkarte.bmp", 105, 70, Green, Sign::Card, "Kreditkarte"},
    {"2_Menge.bmp", 105, 70, Teal, Sign::None, "Menge"},
    {"2_Rabatt.bmp", 105, 70, Teal, Sign::Percent, "Rabatt"},
    {"2_Saldo.bmp", 105, 70, Teal, Sign::None, "Saldo"},
    {"2_Storno.bmp", 105, 70, Amber, Sign::None, "Storno"},
    {"2_Sofortstorno.bmp", 105, 70, Amber, Sign::None, "Sofortstorno"},
    {"2_Retour.bmp", 105, 70, Amber, Sign::Back, "Retour"},
    {"2_Preis.bmp", 105, 70, Teal, Sign::None, "Preis"},
    {"2_Artikel.bmp", 105, 70, Teal, Sign::None, "Artikel"},
    {"2_Drucken.bmp", 110, 60, Slate, Sign::Printer, "Drucken"},
    {"2_Bruttopreis.bmp", 110, 60, Teal, Sign::None, "Bruttopreis"},
    {"2_Nettopreis.bmp", 110, 60, Teal, Sign::None, "Nettopreis"},
    {"2_Kunde.bmp", 110, 60, Violet, Sign::Person, "Kunde"},
    {"2_Lieferant.bmp", 110, 60, Violet, Sign::Person, "Lieferant"},
    {"3_Abbrechen.bmp", 120, 30, Red, Sign::Cross, "Abbrechen"},
    {"3_Auswahl.bmp", 120, 30, Slate, Sign::Check, "Auswahl"},
    {"3_Buchen_Inventur.bmp", 120, 30, Green, Sign::Check, "Inventur"},
    {"3_Buchen_WE.bmp", 120, 30, Green, Sign::Check, "Verbuchen"},
    {"3_Buchen_Zahlung.bmp", 120, 30, Green, Sign::Coin, "Verbuchen"},
    {"3_Color.bmp", 120, 30, Violet, Sign::Palette, "Farbe"},
    {"3_Export.bmp", 120, 30, Teal, Sign::ArrowOut, "Export"},
    {"3_Filter.bmp", 120, 30, Slate, Sign::Funnel, "Filter"},
    {"3_Import.bmp", 120, 30, Teal, Sign::ArrowIn, "Import"},
    {"3_Kalkulation.bmp", 120, 30, Slate, Sign::Calculator, "Kalkulation"},
    {"3_Kassastand.bmp", 120, 30, Green, Sign::Coin, "Kassastand"},
    {"3_Mahnliste.bmp", 120, 30, Amber, Sign::Printer, "Mahnliste"},
    {"3_Mahnungen.bmp", 120, 30, Amber, Sign::Envelope, "Mahnungen"},
    {"3_OK.bmp", 120, 30, Green, Sign::Check, "OK"},
    {"3_Vorlage.bmp", 120, 30, Slate, Sign::Folder, "Vorlage"},
    {"3_Print.bmp", 120, 30, Blue, Sign::Printer, "Drucken"},
    {"3_Print_Journal.bmp", 120, 30, Blue, Sign::Printer, "Journal"},
    {"3_Print_Kundenliste.bmp", 120, 30, Blue, Sign::Printer, "Kunden"},
    {"3_Print_Artikelliste.bmp", 120, 30, Blue, Sign::Printer, "Artikel"},
    {"3_Print_Umsatzliste.bmp", 120, 30, Blue, Sign::Printer, "Umsatz"},
    {"3_Print_Lieferantenliste.bmp", 120, 30, Blue, Sign::Printer, "Lieferanten"},
    {"3_Print_OPL.bmp", 120, 30, Blue, Sign::Printer, "OP-Liste"},
    {"3_Text.bmp", 120, 30, Violet, Sign::Pencil, "Text"},
    {"3_Setartikel.bmp", 120, 30, Teal, Sign::Copy, "Set"},
    {"3_Back.bmp", 120, 30, Slate, Sign::Back, "Zurück"},
    {"3_Kopieren.bmp", 120, 30, Slate, Sign::Copy, "Kopieren"},
    {"4_Mail.bmp", 40, 30, Teal, Sign::Envelope, ""},
    {"4_Home.bmp", 40, 30, Teal, Sign::House, ""},
    {"4_Docs.bmp", 40, 30, Teal, Sign::Folder, ""},
    {"1_Suche.bmp", 120, 30, Slate, Sign::Magnifier, "Suche"},
    {"1_Info.png", 100, 100, Blue, Sign::Info, ""},
};

// Draws `sign` in white into the square `box`.
void DrawSign(QPainter& p, Sign sign, const QRectF& box)
{
    // Coordinates are fractions of the side s, so each sign scales with its box; only the box's
    // width is read, so callers pass squares.
    const qreal s = box.width();
    const QPointF o = box.topLeft();
    auto at = [&](qreal x, qreal y) { return QPointF(o.x() + x * s, o.y() + y * s); };
    // The stroke is 11% of the side but never thinner than 1.5 px: side 20 gives 2.2 px, and side
    // 10 gives 1.5 px.
    QPen pen(Qt::white, qMax<qreal>(1.5, s * 0.11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Outlines only by default; Palette and Info switch the brush to white for their filled dots,
    // and the next call resets it here.
    p.setBrush(Qt::NoBrush);
    switch (sign) {
    case Sign::None:
        break;
    case Sign::Plus:
        p.drawLine(at(0.5, 0.15), at(0.5, 0.85));
        p.drawLine(at(0.15, 0.5), at(0.85, 0.5));
        break;
    case Sign::Pencil:
        p.drawLine(at(0.2, 0.8), at(0.75, 0.25));
        p.drawLine(at(0.2, 0.8), at(0.15, 0.85));
        p.drawLine(at(0.65, 0.15), at(0.85, 0.35));
        break;
    case Sign::Trash:
        p.drawRect(QRectF(at(0.28, 0.3), at(0.72, 0.88)));
        p.drawLine(at(0.18, 0.25), at(0.82, 0.25));
        p.drawLine(at(0.42, 0.15), at(0.58, 0.15));
        break;
    case Sign::Printer:
        p.drawRect(QRectF(at(0.12, 0.38), at(0.88, 0.72)));
        p.drawRect(QRectF(at(0.3, 0.12), at(0.7, 0.38)));
        p.drawRect(QRectF(at(0.3, 0.6), at(0.7, 0.9)));
        break;
    case Sign::Flag:
        p.drawLine(at(0.25, 0.1), at(0.25, 0.9));
        p.drawPolygon(QPolygonF({at(0.25, 0.12), at(0.8, 0.3), at(0.25, 0.5)}));
        break;
    case Sign::Till:
        p.drawRect(QRectF(at(0.12, 0.5), at(0.88, 0.88)));
        p.drawRect(QRectF(at(0.25, 0.15), at(0.75, 0.4)));
        p.drawLine(at(0.5, 0.4), at(0.5, 0.5));
        break;
    case Sign::Coin: {
        p.drawEllipse(QRectF(at(0.1, 0.1), at(0.9, 0.9)));
        // The sign inside the coin is text, sized at 55% of the side but at least 6 px.
        QFont euro(QStringLiteral("Liberation Sans"));
        euro.setBold(true);
        euro.setPixelSize(qMax(6, int(s * 0.55)));
        p.setFont(euro);
        p.drawText(QRectF(at(0.1, 0.1), at(0.9, 0.9)), Qt::AlignCenter, QString(QChar(0x20AC)));
        break;
    }
    case Sign::Card:
        p.drawRoundedRect(QRectF(at(0.08, 0.22), at(0.92, 0.78)), s * 0.06, s * 0.06);
        p.drawLine(at(0.08, 0.38), at(0.92, 0.38));
        break;
    case Sign::Cross:
        p.drawLine(at(0.22, 0.22), at(0.78, 0.78));
        p.drawLine(at(0.78, 0.22), at(0.22, 0.78));
        break;
    case Sign::Check:
        p.drawPolyline(QPolygonF({at(0.15, 0.52), at(0.4, 0.78), at(0.85, 0.25)}));
        break;
    case Sign::Person:
        p.drawEllipse(QRectF(at(0.33, 0.1), at(0.67, 0.44)));
        // The shoulders are the upper half of an ellipse that reaches below the box (y up to 1.2);
        // Qt arc angles are in sixteenths of a degree, so 180 * 16 is a half turn.
        p.drawArc(QRectF(at(0.15, 0.52), at(0.85, 1.2)), 0, 180 * 16);
        break;
    case Sign::Exit:
        p.drawRect(QRectF(at(0.15, 0.12), at(0.55, 0.88)));
        p.drawLine(at(0.4, 0.5), at(0.9, 0.5));
        p.drawPolyline(QPolygonF({at(0.75, 0.35), at(0.9, 0.5), at(0.75, 0.65)}));
        break;
    case Sign::Percent:
        p.drawLine(at(0.8, 0.15), at(0.2, 0.85));
        p.drawEllipse(QRectF(at(0.15, 0.15), at(0.38, 0.38)));
        p.drawEllipse(QRectF(at(0.62, 0.62), at(0.85, 0.85)));
        break;
    case Sign::Back:
        p.drawLine(at(0.15, 0.5), at(0.85, 0.5));
        p.drawPolyline(QPolygonF({at(0.4, 0.25), at(0.15, 0.5), at(0.4, 0.75)}));
        break;
    case Sign::Magnifier:
        p.drawEllipse(QRectF(at(0.12, 0.12), at(0.62, 0.62)));
        p.drawLine(at(0.58, 0.58), at(0.88, 0.88));
        break;
    case Sign::House:
        p.drawPolyline(QPolygonF({at(0.1, 0.5), at(0.5, 0.12), at(0.9, 0.5)}));
        p.drawPolyline(QPolygonF({at(0.22, 0.42), at(0.22, 0.88), at(0.78, 0.88), at(0.78, 0.42)}));
        break;
    case Sign::Envelope:
        p.drawRect(QRectF(at(0.1, 0.22), at(0.9, 0.78)));
        p.drawPolyline(QPolygonF({at(0.1, 0.22), at(0.5, 0.55), at(0.9, 0.22)}));
        break;
    case Sign::Folder:
        p.drawPolygon(QPolygonF({at(0.1, 0.25), at(0.4, 0.25), at(0.48, 0.35), at(0.9, 0.35), at(0.9, 0.8),
                                 at(0.1, 0.8)}));
        break;
    case Sign::Copy:
        p.drawRect(QRectF(at(0.15, 0.15), at(0.6, 0.65)));
        p.drawRect(QRectF(at(0.4, 0.35), at(0.85, 0.85)));
        break;
    case Sign::ArrowOut:
        p.drawLine(at(0.15, 0.5), at(0.85, 0.5));
        p.drawPolyline(QPolygonF({at(0.6, 0.25), at(0.85, 0.5), at(0.6, 0.75)}));
        break;
    case Sign::ArrowIn:
        p.drawLine(at(0.5, 0.12), at(0.5, 0.72));
        p.drawPolyline(QPolygonF({at(0.25, 0.5), at(0.5, 0.75), at(0.75, 0.5)}));
        p.drawLine(at(0.15, 0.88), at(0.85, 0.88));
        break;
    case Sign::Palette:
        p.drawEllipse(QRectF(at(0.1, 0.15), at(0.9, 0.85)));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(at(0.3, 0.3), at(0.4, 0.4)));
        p.drawEllipse(QRectF(at(0.55, 0.3), at(0.65, 0.4)));
        break;
    case Sign::Info: {
        p.drawEllipse(QRectF(at(0.1, 0.1), at(0.9, 0.9)));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(at(0.46, 0.24), at(0.54, 0.32)));
        p.drawLine(at(0.5, 0.44), at(0.5, 0.74));
        break;
    }
    case Sign::Calculator:
        p.drawRect(QRectF(at(0.22, 0.1), at(0.78, 0.9)));
        p.drawLine(at(0.32, 0.28), at(0.68, 0.28));
        p.drawLine(at(0.35, 0.5), at(0.4, 0.5));
        p.drawLine(at(0.6, 0.5), at(0.65, 0.5));
        p.drawLine(at(0.35, 0.7), at(0.4, 0.7));
        p.drawLine(at(0.6, 0.7), at(0.65, 0.7));
        break;
    case Sign::Funnel:
        p.drawPolygon(QPolygonF({at(0.1, 0.15), at(0.9, 0.15), at(0.58, 0.52), at(0.58, 0.85), at(0.42, 0.75),
                                 at(0.42, 0.52)}));
        break;
    }
}

QImage DrawPicture(const Picture& pic)
{
    // RGB32 has no alpha; the light grey fill is what shows outside the rounded corners.
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor base = QColor::fromRgb(pic.colour);
    // Inset by one pixel so the 1-pixel frame pen is not clipped at the image edges.
    const QRectF frame(1.0, 1.0, pic.width - 2.0, pic.height - 2.0);
    QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
    gradient.setColorAt(0.0, base.lighter(125));
    gradient.setColorAt(1.0, base.darker(115));
    p.setPen(QPen(base.darker(140), 1.0));
    p.setBrush(gradient);
    // The corner radius is 18% of the shorter side, for example 30 × 0.18 = 5.4 px on the 30-high
    // buttons.
    const qreal radius = qMin(pic.width, pic.height) * 0.18;
    p.drawRoundedRect(frame, radius, radius);

    const QString label = QString::fromUtf8(pic.label);
    const int h = pic.height;
    const int w = pic.width;
    // Sign-only pictures get a centred square of 70% of the shorter side: 21 px on the 40×30
    // pictures and 70 px on the 100×100 one.
    if (label.isEmpty()) {
        const qreal side = qMin(w, h) * 0.7;
        DrawSign(p, pic.sign, QRectF((w - side) / 2.0, (h - side) / 2.0, side, side));
        return image;
    }
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // Heights of 40 px and below get the side-by-side layout; taller pictures stack the sign above
    // the label.
    if (h <= 40) {
        // A flat button: sign on the left, label beside it.
        const qreal side = h - 10.0;
        qreal textLeft = 8.0;
        if (pic.sign != Sign::None) {
            DrawSign(p, pic.sign, QRectF(7.0, 5.0, side, side));
            textLeft = 7.0 + side + 6.0;
        }
        // The starting size is 13 px on 30-high buttons and 16 px on 40-high ones.
        font.setPixelSize(h <= 30 ? 13 : 16);
        QRectF textBox(textLeft, 0.0, w - textLeft - 6.0, h);
        // Shrinks one pixel at a time until the label fits the box, but not below 8 px, so a long
        // label can still be wider than the box.
        while (QFontMetrics(font).horizontalAdvance(label) > textBox.width() && font.pixelSize() > 8)
            font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
        p.setPen(Qt::white);
        // Without a sign, the label is centred across the whole width.
        p.drawText(textBox, Qt::AlignVCenter | (pic.sign == Sign::None ? Qt::AlignHCenter : Qt::AlignLeft), label);
        return image;
    }
    // A tall button: sign above, label below (or the label alone, larger).
    font.setPixelSize(pic.sign == Sign::None ? qMin(18, h / 3) : qMin(14, h / 4));
    // The same shrink loop, against the width less 6 px on each side.
    while (QFontMetrics(font).horizontalAdvance(label) > w - 12 && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    const qreal textHeight = QFontMetrics(font).height();
    if (pic.sign != Sign::None) {
        // The sign fills what the label line and its margins leave: 6 px above the sign, 4 px
        // between sign and text, and 6 px below the text.
        const qreal side = h - textHeight - 16.0;
        DrawSign(p, pic.sign, QRectF((w - side) / 2.0, 6.0, side, side));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(4.0, h - textHeight - 6.0, w - 8.0, textHeight), Qt::AlignCenter, label);
    } else {
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(4.0, 0.0, w - 8.0, h), Qt::AlignCenter, label);
    }
    return image;
}

QImage DrawLogo()
{
    // A fixed 140 px square; the drawing coordinates below are written for this size.
    const int size = 140;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0.0, QColor(63, 111, 181));
    gradient.setColorAt(1.0, QColor(47, 138, 138));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    // Leaves an 8 px white margin around the gradient tile.
    p.drawRoundedRect(QRectF(8, 8, size - 16, size - 16), 24, 24);
    // A "V" of two strokes over a shelf line.
    QPen pen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygonF({QPointF(38, 34), QPointF(70, 92), QPointF(102, 34)}));
    // Semi-transparent white (alpha 200) for the shelf line under the V.
    p.setPen(QPen(QColor(255, 255, 255, 200), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, 108), QPointF(106, 108));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::white);
    // The name sits in the 20 px strip starting at y 110, just under the shelf line.
    p.drawText(QRectF(0, 110, size, 20), Qt::AlignCenter, QStringLiteral("VENDRANA"));
    return image;
}

bool WriteAgreement(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Read as UTF-8 and converted to Windows-1252 on output.
    QString text = QString::fromUtf8(in.readAll());
    // Stripping every CR before turning each LF into CR LF gives CR LF throughout, whether the
    // source used LF or CR LF, and drops any lone CR.
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = platform::ToWindows1252(text);
    // Success only when the write reports every converted byte written.
    return out.write(bytes) == bytes.size();
}

bool WriteManual(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Page size, resolution and margins are set on the writer before print lays out the pages.
    QPdfWriter writer(target);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Vendrana Handbuch"));
    writer.setCreator(QStringLiteral("Vendrana"));
    QTextDocument document;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(11);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(QStringLiteral("h1 { color: #3f6fb5; } h2 { color: #3f6fb5; } p, li { line-height: 130%; }"));
    // The default stylesheet is set before setHtml, because it applies only to HTML set
    // afterwards.
    document.setHtml(QString::fromUtf8(in.readAll()));
    document.print(&writer);
    // Success is judged only by a non-empty output file, because print returns no result.
    return QFile(target).size() > 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The application object comes first, because painting text into images and onto the PDF
    // writer needs a GUI application.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vendrana_media <media-folder> <source-folder>\n");
        // Exit code 2 means wrong usage, 1 means some output failed, and 0 means everything was
        // written.
        return 2;
    }
    // Both folders get a trailing slash so file names can be appended directly.
    const QString media = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString sources = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    if (!QDir().mkpath(media + QLatin1String("Image"))) {
        std::fprintf(stderr, "cannot create %s/Image\n", argv[1]);
        return 1;
    }
    int failures = 0;
    // A failed file is counted and the loop goes on, so one bad picture does not stop the rest.
    for (const Picture& pic : kPictures) {
        const QString name = QString::fromLatin1(pic.name);
        // The format follows the extension: only 1_Info.png is written as PNG, and every other
        // entry as BMP.
        const char* format = name.endsWith(QLatin1String(".png")) ? "PNG" : "BMP";
        if (!DrawPicture(pic).save(media + QLatin1String("Image/") + name, format)) {
            std::fprintf(stderr, "cannot write %s\n", pic.name);
            ++failures;
        }
    }
    // Saved as JPEG with quality 92.
    if (!DrawLogo().save(media + QLatin1String("Vendlogo.jpg"), "JPEG", 92)) {
        std::fprintf(stderr, "cannot write Vendlogo.jpg\n");
        ++failures;
    }
    if (!WriteAgreement(sources + QLatin1String("Lizenzvertrag.txt"), media + QLatin1String("Lizenzvertrag.txt"))) {
        std::fprintf(stderr, "cannot write Lizenzvertrag.txt\n");
        ++failures;
    }
    if (!WriteManual(sources + QLatin1String("Handbuch.html"), media + QLatin1String("Vendrana Handbuch.pdf"))) {
        std::fprintf(stderr, "cannot write Vendrana Handbuch.pdf\n");
        ++failures;
    }
    // Any single failure among pictures, logo, agreement and manual gives exit code 1.
    return failures == 0 ? 0 : 1;
}
