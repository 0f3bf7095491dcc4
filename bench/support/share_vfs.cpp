/*
 * Wraps the process's default SQLite VFS in a pass-through layer. Open places the real VFS's file
 * directly after a ShareFile header in the block SQLite allocates, and each io method forwards to
 * that inner file through Inner. Sync, Lock, Unlock and CheckReservedLock first raise counters
 * shared under countersMutex and sleep the configured round trip. Lock starts a wait timer on its
 * first SQLITE_BUSY, and EndWait closes it on the next non-busy Lock, on Unlock or on Close.
 * InstallShareVfs must run before connections open, and TakeShareCounters reads and resets the
 * totals.
 */
#include "bench/support/share_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace benchsupport {

namespace {

using Clock = std::chrono::steady_clock;

// The VFS that was default before installation; null until InstallShareVfs finds it, and a
// non-null value makes later installs return at once.
sqlite3_vfs* real = nullptr;
sqlite3_vfs shareVfs;
// One method table for all wrapped files; each Open overwrites its iVersion with the version of
// the file just opened.
sqlite3_io_methods shareMethods;
// Microseconds slept per sync and lock call; 0 or a negative value skips the sleep.
int roundTrip = 0;

std::mutex countersMutex;
ShareCounters counters;

// Header of every open file; the real VFS's file follows right behind it in the same allocation,
// which is why szOsFile adds both sizes.
struct ShareFile {
    sqlite3_file base; // pMethods: shareMethods, or null when the real open failed
    sqlite3_file* inner;
    // Set by the first SQLITE_BUSY of Lock; a further busy reply keeps the first waitStart, so the
    // whole wait up to its end is measured.
    bool waiting;
    Clock::time_point waitStart;
};

sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<ShareFile*>(f)->inner; }

void RoundTrip()
{
    if (roundTrip > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(roundTrip));
}

// Records one finished wait, and does nothing for a file that is not waiting, so every path may
// call it. A wait of 300 ms adds one to waits and to waitsOver250Ms and lifts longestWaitMs to at
// least 300.
void EndWait(ShareFile* f)
{
    if (!f->waiting)
        return;
    f->waiting = false;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - f->waitStart).count();
    std::lock_guard lock(countersMutex);
    ++counters.waits;
    if (ms > 250)
        ++counters.waitsOver250Ms;
    counters.longestWaitMs = std::max(counters.longestWaitMs, ms);
}

void CountLock()
{
    std::lock_guard lock(countersMutex);
    ++counters.lockCalls;
}

int Close(sqlite3_file* f)
{
    // A connection closed while a lock request was still refused has that wait counted too.
    EndWait(reinterpret_cast<ShareFile*>(f));
    return Inner(f)->pMethods->xClose(Inner(f));
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xRead(Inner(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xWrite(Inner(f), b, n, o); }
int Truncate(sqlite3_file* f, sqlite3_int64 s) { return Inner(f)->pMethods->xTruncate(Inner(f), s); }
int Sync(sqlite3_file* f, int flags)
{
    {
        std::lock_guard lock(countersMutex);
        ++counters.syncs;
    }
    // The round trip is paid after counting and before the real sync.
    RoundTrip();
    return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Inner(f)->pMethods->xFileSize(Inner(f), s); }
int Lock(sqlite3_file* f, int level)
{
    CountLock();
    RoundTrip();
    auto* sf = reinterpret_cast<ShareFile*>(f);
    const int rc = Inner(f)->pMethods->xLock(Inner(f), level);
    // Busy starts or continues the wait; any other result, success or error, ends it.
    if (rc == SQLITE_BUSY) {
        if (!sf->waiting) {
            sf->waiting = true;
            sf->waitStart = Clock::now();
        }
    } else {
        EndWait(sf);
    }
    return rc;
}
int Unlock(sqlite3_file* f, int level)
{
    CountLock();
    RoundTrip();
    // A wait given up (the busy time-out) ends with the lock let go.
    EndWait(reinterpret_cast<ShareFile*>(f));
    return Inner(f)->pMethods->xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out)
{
    CountLock();
    RoundTrip();
    return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int a, int b, int c, void volatile** d) { return Inner(f)->pMethods->xShmMap(Inner(f), a, b, c, d); }
int ShmLock(sqlite3_file* f, int a, int b, int c) { return Inner(f)->pMethods->xShmLock(Inner(f), a, b, c); }
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int a) { return Inner(f)->pMethods->xShmUnmap(Inner(f), a); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Inner(f)->pMethods->xFetch(Inner(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Inner(f)->pMethods->xUnfetch(Inner(f), o, p); }

// pMethods starts null so a failed real open leaves SQLite no methods to call; inner is the memory
// right after the header, reserved by szOsFile.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* sf = reinterpret_cast<ShareFile*>(f);
    sf->base.pMethods = nullptr;
    sf->inner = reinterpret_cast<sqlite3_file*>(sf + 1);
    sf->waiting = false;
    const int rc = real->xOpen(real, name, sf->inner, flags, outFlags);
    if (sf->inner->pMethods) {
        // The same version as the real methods, so that SQLite asks for
        // nothing the real file does not offer.
        shareMethods.iVersion = sf->inner->pMethods->iVersion;
        sf->base.pMethods = &shareMethods;
    }
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { real->xDlError(real, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return real->xDlSym(real, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { real->xDlClose(real, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return real->xCurrentTime(real, t); }
// The real VFS may leave xGetLastError unset; 0 is returned then.
int GetLastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError ? real->xGetLastError(real, n, out) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return real->xCurrentTimeInt64(real, t); }

} // namespace

// A second call returns true at once and keeps the first round trip.
bool InstallShareVfs(int roundTripUs)
{
    if (real)
        return true;
    real = sqlite3_vfs_find(nullptr);
    if (!real)
        return false;
    roundTrip = roundTripUs;
    // Version 3 table with the shared-memory and fetch entries; Open lowers the advertised version
    // to the inner file's.
    shareMethods = sqlite3_io_methods{3,     Close,    Read,     Write,    Truncate, Sync,  FileSize,
                                      Lock,  Unlock,   CheckReservedLock,  FileControl, SectorSize,
                                      DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};
    // Zeroing leaves every slot not assigned below null.
    std::memset(&shareVfs, 0, sizeof shareVfs);
    shareVfs.iVersion = 2;
    shareVfs.szOsFile = static_cast<int>(sizeof(ShareFile)) + real->szOsFile;
    shareVfs.mxPathname = real->mxPathname;
    shareVfs.zName = "vendrana-share";
    shareVfs.xOpen = Open;
    shareVfs.xDelete = Delete;
    shareVfs.xAccess = Access;
    shareVfs.xFullPathname = FullPathname;
    shareVfs.xDlOpen = DlOpen;
    shareVfs.xDlError = DlError;
    shareVfs.xDlSym = DlSym;
    shareVfs.xDlClose = DlClose;
    shareVfs.xRandomness = Randomness;
    shareVfs.xSleep = Sleep;
    shareVfs.xCurrentTime = CurrentTime;
    shareVfs.xGetLastError = GetLastError;
    shareVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The second argument 1 makes the layer the default, so opens naming no VFS go through it.
    return sqlite3_vfs_register(&shareVfs, 1) == SQLITE_OK;
}

ShareCounters TakeShareCounters()
{
    // Copy and reset happen under one lock, so no count falls between them.
    std::lock_guard lock(countersMutex);
    const ShareCounters taken = counters;
    counters = ShareCounters{};
    return taken;
}

} // namespace benchsupport
