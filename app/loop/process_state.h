#pragma once
// One reset for everything the main program keeps process-wide: the shared
// records, every handler, close action and command action of the loop, the
// loop's seams, the start-up hooks and the records that modules own. Tests
// call it in SetUp and TearDown (or hold a ProcessStateGuard) so that a
// failed assertion never leaves a callback behind for the next test.
#include <functional>

namespace vendrana::loop {

void ResetProcessState();

// A module that owns a process-wide record registers how to reset it
// (once, when its handlers are installed); ResetProcessState runs every
// registered reset and keeps the registrations.
void RegisterProcessStateReset(const char* owner, std::function<void()> reset);

// Resets on construction and again on destruction.
class ProcessStateGuard {
public:
    ProcessStateGuard() { ResetProcessState(); }
    ~ProcessStateGuard() { ResetProcessState(); }
    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;
};

} // namespace vendrana::loop
