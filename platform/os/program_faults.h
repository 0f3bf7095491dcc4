#pragma once
// Faults of the program itself: a call the code must never make (a seam
// that no module set, …), not a fault of the user's data or the database.
// The program logs it as a critical error and goes on; a test program
// installs a hook that fails the running test, so that such a fault is
// never passed over silently.
#include <QString>

namespace platform {

// Logs `what` as a critical error, then calls the installed hook (if any).
void ReportProgramFault(const QString& what);

using ProgramFaultHook = void (*)(const QString& what);
// Installs the hook ReportProgramFault calls (nullptr: none); returns the
// previous one.
ProgramFaultHook SetProgramFaultHook(ProgramFaultHook hook);

} // namespace platform
