#pragma once
// The step from the login button to the shown InfoCenter, as the user does
// it, for the login benchmarks: the program started on a seeded database up
// to the login, then per run the login window with name and password typed,
// the button pressed, and what start-up does after the login (the automatic
// notes, the main window, the InfoCenter), checked for having run as
// measured.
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

// Nothing of the step may wait for a person: a message is answered at once
// and recorded (a run that shows one did not run as measured), and a wait
// for input ends after 10 s. Called before the database is seeded.
void AnswerDialogsAtOnce();

// Writes the button pictures the login and the InfoCenter load into
// `folder` + "Image/".
void WriteLoginPictures(const QString& folder);

// The program's start-up up to the login on the database "vendbase1.db" in
// `folder` (ending in "/"): its records prepared, the database opened, the
// event loop's handlers installed. Returns the stored password of `user`, or
// an empty text after printing why, when the start failed or the stored
// password is not a hash of the strength the program makes (the check would
// then not be what a real login pays).
QString StartProgramUpToLogin(const QString& folder, const QString& user);

// One login of `user` with `password` up to the shown InfoCenter, on the
// database the program has open: the seconds from the press of the login
// button, or a negative value after printing why when the login did not
// succeed, a window waited for input or a message was shown. The parts'
// seconds are added to `phases`.
double TimedLoginToMain(const QString& user, const QString& password, LoginPhases& phases);

// A session of `user` with every right on the database the program has open,
// whose files lie in `dataFolder` (ending in "/"): the settings of a 1024 x
// 768 till with two decimals and the receipt printer "Bondrucker", the till's
// change dialog confirmed as soon as it waits, and the event loop's handlers
// installed. The caller opens the main window it needs.
void StartTillSession(const QString& dataFolder, const QString& user);

// The median of `values` (not empty).
double Median(std::vector<double> values);

// Prints "<name> <median>" for the four parts.
void PrintLoginPhases(const LoginPhases& phases);

} // namespace benchsupport
