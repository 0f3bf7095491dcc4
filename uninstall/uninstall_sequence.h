#pragma once
// The removal sequence of Uninstall as plain logic: it reads the uninstall
// entry and Info.txt, runs the five steps and hands the installation folder
// over to Remover. The windows drive it through callbacks.
#include <QString>
#include <functional>

namespace vendrana::uninstall {

struct RemovalCallbacks {
    // The steps begin (the confirmation page gives way to the progress window).
    std::function<void()> beginSteps;
    // A step succeeded: its status text and its number (the bar's value).
    std::function<void(const QString& status, int step)> stepDone;
    // A message box the user confirms.
    std::function<void(const QString& title, const QString& text)> message;
    std::function<void(int milliseconds)> pause;
    // The steps are over (the windows close before Remover starts).
    std::function<void()> endSteps;
};

struct RemovalResult {
    bool stepsRan = false;        // the five steps were reached
    bool failed = false;          // something failed or the sequence stopped
    QString installFolder;        // from the uninstall entry
    QString handOverFolder;       // the private folder Remover was copied into ("" when none)
    bool removerStarted = false;
};

// Runs the sequence after the user confirmed.
RemovalResult RunRemovalSequence(const RemovalCallbacks& callbacks);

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
