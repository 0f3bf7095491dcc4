#pragma once
// Rules of the company data window: the 23 saved columns, the fit of the
// logo into its box and where a chosen logo file goes.
#include <QString>
#include <QStringList>

namespace vendrana::masterdata {

// The columns of `Firmenstamm` the window saves, in the order of the insert.
const QStringList& CompanyColumns();

// The logo box is 400 x 170 pixels. A picture that does not fit is shrunk
// keeping its aspect: factor = the larger of w / 400 and h / 170, new sizes
// w / factor and h / factor to the nearest pixel; a picture that fits keeps
// its size.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize FitIntoLogoBox(int width, int height);
inline constexpr int LogoBoxWidth = 400;
inline constexpr int LogoBoxHeight = 170;

// What to do with a logo file chosen in the file dialog.
enum class LogoCopyStep {
    Nothing,       // the dialog was cancelled: the window stays as it was
    UseInPlace,    // the chosen file already is the file in Anwenderdaten: no copy
    AskToReplace,  // another file of that name lies in Anwenderdaten: ask first
    Copy,          // no file of that name there yet: copy it
};
struct LogoCopyPlan {
    LogoCopyStep step = LogoCopyStep::Nothing;
    QString fileName; // the name without its folder (stored in `Logo`)
    QString target;   // the path in Anwenderdaten
};
// `chosenPath` from the dialog (empty: cancelled), `userDataFolder` the data
// folder's "Anwenderdaten/", `fileExists` and `sameFile` test the file system
// (sameFile: both paths name one file, also through links).
LogoCopyPlan PlanLogoCopy(const QString& chosenPath, const QString& userDataFolder,
                          bool (*fileExists)(const QString&), bool (*sameFile)(const QString&, const QString&));

// The pattern of the picture file dialog: the four picture kinds with their
// extensions in lower and upper case (file names are case-sensitive here).
QString LogoFilePattern();

} // namespace vendrana::masterdata
