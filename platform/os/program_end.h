#pragma once
// The end of a program's process.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Ends the process with `code` once the program has closed its windows, its
// database and its application object (the X11 clipboard is handed over as
// the application object goes). What is left then is memory and threads the
// system takes back at once: Qt's thread pool (its thread is woken and
// joined), its caches and loaded plug-ins, the program's own tables. Tearing
// them down one by one costs a few milliseconds of every end and saves
// nothing, so the process ends without running static destructors or exit
// handlers; the steps registered with RunAtProgramEnd run first, then
// standard output and error are flushed.
//
// Built with the address sanitizer, the process ends normally instead, so
// that the leak check still runs at exit (after the same steps).
[[noreturn]] void EndProgram(int code);

// A step that must run before the end although the end skips the static
// destructors: a static whose destructor matters (writes out what it keeps,
// gives back what another process waits for) registers it where the static
// is made, under a name. The steps run in the reverse order of their
// registration, as destructors would. A program's list today is empty; its
// test names every step it expects, so that one added without a word fails.
void RunAtProgramEnd(std::string name, std::function<void()> step);
// The names of the registered steps, in the order they run.
std::vector<std::string> ProgramEndSteps();
// Forgets every step (tests).
void ClearProgramEndSteps();

} // namespace platform
