#pragma once
// The end of a program's process.

namespace platform {

// Ends the process with `code` once the program has closed its windows, its
// database and its application object (the X11 clipboard is handed over as
// the application object goes). What is left then is memory and threads the
// system takes back at once: Qt's thread pool (its thread is woken and
// joined), its caches and loaded plug-ins, the program's own tables. Tearing
// them down one by one costs a few milliseconds of every end and saves
// nothing, so the process ends without running static destructors or exit
// handlers; standard output and error are flushed first.
//
// Built with the address sanitizer, the process ends normally instead, so
// that the leak check still runs at exit.
[[noreturn]] void EndProgram(int code);

} // namespace platform
