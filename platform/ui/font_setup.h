#pragma once
// The system's font configuration, read on a second thread while the
// program starts.
//
// Reading it (every configuration file of the font library, then its caches)
// takes about as long as making the QApplication, and the first text a
// window draws waits for it. A program's main() calls
// BeginFontConfiguration() first, before it makes the QApplication, and
// makes a FontListing right after it: the same thread then goes on to make
// Qt's list of the installed fonts, which the first text would otherwise
// make on the main thread. The first numbered window waits for both (the
// text of a window is measured and drawn only after it exists). Start-up
// goes on meanwhile: the application object, the program's records, the
// data folder, the work on the database.

namespace platform::ui {

// Starts reading the font configuration on a second thread. Does nothing
// when the font library is not loaded (a platform without it) or when the
// reading has already been started.
void BeginFontConfiguration();

// Waits until the reading started by BeginFontConfiguration has finished
// (at once when none was started). Text drawn without waiting (a message
// box before the first window) is still right: Qt then reads the
// configuration itself, as it would without the second thread.
void WaitForFontConfiguration();

// Made once the QApplication exists: the reading goes on with Qt's list of
// the installed fonts (its font database, which Qt guards for use from any
// thread). The list needs the application's platform, so the object waits
// for the list when it goes: it is declared after the QApplication and so
// goes before it, whichever way main() ends. The thread itself is joined
// when the program's static objects go; a program that ends through
// EndProgram leaves it to the system, its work long done.
class FontListing {
public:
    FontListing();
    ~FontListing();
    FontListing(const FontListing&) = delete;
    FontListing& operator=(const FontListing&) = delete;
};

} // namespace platform::ui
