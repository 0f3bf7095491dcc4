#pragma once
// The system's font configuration, read on a second thread while the
// program starts.
//
// Reading it (every configuration file of the font library, then its caches)
// takes about as long as making the QApplication, and the first text a
// window draws waits for it. A program's main() calls
// BeginFontConfiguration() first, before it makes the QApplication; InitUi
// waits for the reading to finish, so Qt's font database later finds the
// configuration ready instead of reading it itself.

namespace platform::ui {

// Starts reading the font configuration on a second thread. Does nothing
// when the font library is not loaded (a platform without it) or when the
// reading has already been started.
void BeginFontConfiguration();

// Waits until the reading started by BeginFontConfiguration has finished
// (at once when none was started).
void WaitForFontConfiguration();

} // namespace platform::ui
