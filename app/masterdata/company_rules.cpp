/*
 * Pure rules for the company data window: the saved column list, the shrink of a logo into its box
 * and the choice of what to do with a chosen logo file. PlanLogoCopy receives the file-system
 * tests as function pointers, so it decides only from the path strings and the answers of those
 * two tests.
 */
#include "app/masterdata/company_rules.h"

#include <algorithm>
#include <cmath>

namespace vendrana::masterdata {

const QStringList& CompanyColumns()
{
    static const QStringList columns = {
        QStringLiteral("Name1"),        QStringLiteral("Name2"),  QStringLiteral("Strasse"),
        QStringLiteral("Land"),         QStringLiteral("PLZ"),    QStringLiteral("Ort"),
        QStringLiteral("Tel"),          QStringLiteral("Fax"),    QStringLiteral("Mail"),
        QStringLiteral("Home"),         QStringLiteral("UID"),    QStringLiteral("Kontonummer"),
        QStringLiteral("BLZ"),          QStringLiteral("Bank"),   QStringLiteral("Logo"),
        QStringLiteral("Kontonummer2"), QStringLiteral("BLZ2"),   QStringLiteral("Bank2"),
        QStringLiteral("BIC"),          QStringLiteral("IBAN"),   QStringLiteral("BIC2"),
        QStringLiteral("IBAN2"),        QStringLiteral("Steuernummer"),
    };
    return columns;
}

PictureSize FitIntoLogoBox(int width, int height)
{
    // A zero or negative size returns before any division, with negatives raised to 0.
    if (width <= 0 || height <= 0)
        return {std::max(width, 0), std::max(height, 0)};
    // The side that overshoots most sets the factor. Example: 800 x 200 gives max(2, 1.18) = 2, so
    // 400 x 100; 300 x 100 gives 0.75 and keeps its size.
    const double factor = std::max(static_cast<double>(width) / LogoBoxWidth,
                                   static_cast<double>(height) / LogoBoxHeight);
    if (factor < 1.0)
        return {width, height};
    // Each side stays at least 1 pixel, so a very thin picture never rounds to 0.
    return {std::max(1, static_cast<int>(std::lround(width / factor))),
            std::max(1, static_cast<int>(std::lround(height / factor)))};
}

LogoCopyPlan PlanLogoCopy(const QString& chosenPath, const QString& userDataFolder,
                          bool (*fileExists)(const QString&), bool (*sameFile)(const QString&, const QString&))
{
    LogoCopyPlan plan;
    QString path = chosenPath;
    // Backslashes become slashes, so "C:\pics\logo.png" yields the name "logo.png"; a path without
    // any separator is its own name, because lastIndexOf gives -1.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // An empty path or one ending in a separator leaves the step at Nothing.
    if (path.isEmpty() || name.isEmpty())
        return plan;
    plan.fileName = name;
    plan.target = userDataFolder + name;
    if (!fileExists(plan.target))
        plan.step = LogoCopyStep::Copy;
    else if (sameFile(path, plan.target))
        plan.step = LogoCopyStep::UseInPlace;
    else
        plan.step = LogoCopyStep::AskToReplace;
    return plan;
}

QString LogoFilePattern()
{
    return QStringLiteral("Grafiken |*.jpg;*.bmp;*.tif;*.png;*.jpeg;*.tiff;*.JPG;*.BMP;*.TIF;*.PNG;*.JPEG;*.TIFF");
}

} // namespace vendrana::masterdata
