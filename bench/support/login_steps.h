#pragma once
// The step from the login button to the shown InfoCenter, as the user does
// it, for the login benchmarks: the login window with name and password
// typed, the button pressed, then what start-up does after the login (the
// automatic notes, the main window, the InfoCenter).
#include <QString>

#include <vector>

namespace benchsupport {

// Seconds of the parts of the step, one entry per run.
struct LoginPhases {
    std::vector<double> login;      // password check, session, settings
    std::vector<double> notes;      // the automatic start-up notes
    std::vector<double> mainWindow; // the main window
    std::vector<double> infoCenter; // the InfoCenter, shown
};

// Writes the button pictures the login and the InfoCenter load into
// `folder` + "Image/".
void WriteLoginPictures(const QString& folder);

// One login of `user` with `password` up to the shown InfoCenter, on the
// database the program has open: the seconds from the press of the login
// button, or a negative value when the login did not succeed. The parts'
// seconds are added to `phases`.
double TimedLoginToMain(const QString& user, const QString& password, LoginPhases& phases);

// The median of `values` (not empty).
double Median(std::vector<double> values);

// Prints "<name> <median>" for the four parts.
void PrintLoginPhases(const LoginPhases& phases);

} // namespace benchsupport
