/*
 * Plain helpers for the article master window turn window input into stored texts and stored texts
 * back into box states. They also decide the storage-place step of a save and build the rows of
 * the article list. None of them touches the database or shared state: callers pass values in and
 * act on the result.
 */
#include "app/masterdata/article_rules.h"

#include "app/base/keys.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"

namespace vendrana::masterdata {

QString PictureFilePattern()
{
    return QStringLiteral("Bilddateien |*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.png;"
                          "*.JPG;*.JPEG;*.BMP;*.TIF;*.TIFF;*.PNG");
}

QString AttributeText(bool serialNumbers, const QString& first, const QString& second, const QString& third)
{
    if (serialNumbers)
        return SerialNumberAttribute;
    const QString joined = first + QLatin1Char('*') + second + QLatin1Char('*') + third;
    // With all three names empty the join is "**", which is stored as the empty text; "Farbe", "",
    // "" is stored as "Farbe**".
    return joined == QStringLiteral("**") ? QString() : joined;
}

QString AttributeNameRefusal(const QString& name)
{
    if (name.contains(QLatin1Char('*')))
        return QStringLiteral("Ein Attributname darf kein \"*\" enthalten.");
    // A name is a key the variants are found by, as every key in the code page.
    return KeyRefusal(QStringLiteral("Attributname"), TypedKey(name));
}

QStringList AttributeNames(const QString& attribute)
{
    if (attribute.isEmpty() || attribute == SerialNumberAttribute)
        return {QString(), QString(), QString()};
    QStringList names = attribute.split(QLatin1Char('*'));
    while (names.size() < 3)
        names << QString();
    // Short texts are padded to three names and parts after the third are dropped; "A*B" gives A,
    // B and an empty name.
    return names.mid(0, 3);
}

AttributeBoxes AttributeBoxesFor(const QString& attribute)
{
    AttributeBoxes boxes;
    if (attribute == SerialNumberAttribute) {
        boxes.serialNumbers = true;
    } else if (!attribute.isEmpty() && attribute != QStringLiteral("**")) {
        boxes.attributes = true;
        boxes.names = AttributeNames(attribute);
    }
    return boxes;
}

QString StoredPrice(const QString& typed)
{
    QString price = typed;
    return price.replace(QLatin1Char(','), QLatin1Char('.'));
}

StoragePlaceStep StoragePlaceStepFor(const QString& oldPlace, const QString& newPlace)
{
    // The order of checks matters: a new place on an article without one would also meet the
    // AddPlace test, so FirstPlace must be tested first.
    if (!newPlace.isEmpty() && oldPlace.isEmpty())
        return StoragePlaceStep::FirstPlace;
    if (!newPlace.isEmpty() && newPlace != oldPlace)
        return StoragePlaceStep::AddPlace;
    if (newPlace.isEmpty() && !oldPlace.isEmpty())
        return StoragePlaceStep::AskRemoval;
    return StoragePlaceStep::None;
}

std::optional<QStringList> ArticleListRow(const ArticleListSource& s, int qtyDecimals)
{
    // Numbers beginning with "*" are variant articles, which the list leaves out.
    if (s.number.startsWith(QLatin1Char('*')))
        return std::nullopt;
    QStringList row{s.number, ListCellText(s.description)};
    if (s.minimumStock != NoStockKeeping)
        row << FormatFigure(s.stock, qtyDecimals) << FormatFigure(s.reserved, qtyDecimals)
            << FormatFigure(s.ordered, qtyDecimals);
    return row;
}

} // namespace vendrana::masterdata
