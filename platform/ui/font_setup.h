#pragma once
// The system's font configuration, read on a second thread while the
// program starts.
//
// Reading it (every configuration file of the font library, then its caches)
// takes about as long as making the QApplication, and the first text a
// window draws waits for it. A program's main() calls
// BeginFontConfiguration() first, before it makes the QApplication; the
// first numbered window waits for the reading to finish (the text of a
// window is measured and drawn only after it exists), so Qt's font database
// then finds the configuration ready instead of reading it itself. Start-up
// goes on meanwhile: the application object, the program's records, the
// data folder.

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

} // namespace platform::ui
