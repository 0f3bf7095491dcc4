#pragma once
// The removal sequence of Uninstall as plain logic: it reads the uninstall
// entry and Info.txt, runs the five steps and hands the installation folder
// over to Remover. The windows drive it through callbacks.
#include <QString>
#include <QStringList>
#include <functional>

namespace vendrana::uninstall {

// What becomes of the database and backup files inside the installation
// folder, which Remover would delete with it.
enum class DataFilesChoice {
    Keep,   // copied into a folder outside the installation first
    Delete, // deleted with the installation
    Cancel, // nothing is removed
};

struct RemovalCallbacks {
    // Asked before anything is removed when the installation folder holds
    // database or backup files (`files`, full paths); `keepFolder` is where
    // Keep copies them. Without this callback they are deleted.
    std::function<DataFilesChoice(const QStringList& files, const QString& keepFolder)> askDataFiles;
    // The steps begin (the confirmation page gives way to the progress window).
    std::function<void()> beginSteps;
    // A step succeeded: its status text and its number (the bar's value).
    std::function<void(const QString& status, int step)> stepDone;
    // A message box the user confirms.
    std::function<void(const QString& title, const QString& text)> message;
    std::function<void(int milliseconds)> pause;
    // Called every few milliseconds while Remover deletes the installation
    // folder (the progress window stays and repaints).
    std::function<void()> whileRemoving;
    // The steps are over and Remover has ended (the windows close).
    std::function<void()> endSteps;
    // Once the steps ran: how the uninstallation ended, for the user to
    // see that it is done or what failed (`complete` false).
    std::function<void(const QString& text, bool complete)> ended;
};

struct [[nodiscard]] RemovalResult {
    bool stepsRan = false;        // the five steps were reached
    bool cancelled = false;       // the user kept the installation when asked about its data files
    QStringList keptFiles;        // copies made of the data files before the removal
    bool failed = false;          // something failed or the sequence stopped
    QString installFolder;        // from the uninstall entry
    QString handOverFolder;       // the private folder Remover was copied into ("" when none)
    bool removerStarted = false;
    int removerExit = -1;         // Remover's RemoverExit once it ended by itself, else -1
    QString keptFolder;           // where the kept data files lie ("" when none were kept)
    QStringList failures;         // the texts of the steps that failed, in order
};

// Runs the sequence after the user confirmed. Remover is started once the
// steps ran and waited for: a running program does not hold its folder
// here, and the user learns whether the folder was deleted.
RemovalResult RunRemovalSequence(const RemovalCallbacks& callbacks);

// The last message of a run whose steps ran: done, or what failed.
QString EndingText(const RemovalResult& result);

// The user's files inside `folder` and its subfolders (links are not
// followed): every file Setup did not install there, so the database, its
// backups and safety copies, pictures, logos, language files and whatever
// else the shop saved there (printed invoices). Only the installation's own
// files are left out: the programs, manual, agreement and start logo, the
// button pictures in "Image", Setup's bookkeeping files (DB_Path.txt,
// Info.txt, Netzlaufwerk.txt, Vendrana.conf), the in-use marks and journals
// of the database. Full paths, sorted.
QStringList FindDataFiles(const QString& folder);
// Where kept data files go: "Vendrana-Daten" in the user's documents folder,
// or "Vendrana-Daten 2", "Vendrana-Daten 3", ... when that exists already.
QString KeepFolderFor();

// The texts the sequence shows.
namespace texts {
inline const QString kInformationTitle = QStringLiteral("Information");
inline const QString kStepTitle = QStringLiteral("Deinstallation");
inline const QString kCopyTitle = QStringLiteral("Uninstall");
inline const QString kLineBreak = QStringLiteral("\n\r");
} // namespace texts

// Waiting time after steps 1 and 2 so that the user can follow (tests: 0).
inline int StepPauseMilliseconds = 500;

} // namespace vendrana::uninstall
