#pragma once
// A file layer between SQLite and the operating system's for the
// workstation benchmarks: it counts the lock and sync calls of this process,
// measures how long a connection waited for a lock that another process held
// (from the first refused lock call to the one that got it), and can add a
// round trip to every sync and lock call, as a database on a network share
// pays for each of them.
#include <cstdint>

namespace benchsupport {

struct ShareCounters {
    std::int64_t lockCalls = 0; // xLock, xUnlock and xCheckReservedLock
    std::int64_t syncs = 0;
    // Lock waits ended since the counters were last taken.
    std::int64_t waits = 0;
    std::int64_t waitsOver250Ms = 0;
    double longestWaitMs = 0;
};

// Makes the layer the process's default, so that every connection opened
// afterwards goes through it; `roundTripUs` microseconds are added to every
// sync and lock call (0: none). Once per process, before the first opening.
bool InstallShareVfs(int roundTripUs);

// The counters since the last call, and starts them again.
ShareCounters TakeShareCounters();

} // namespace benchsupport
