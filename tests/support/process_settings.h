#pragma once
// Guards for settings that hold for the whole test process (the busy
// time-outs, the parts tuning, the wall clock, observers, probes and hooks). A test that changes one
// holds a guard; the guard sets it back when the test body is left, also
// when an ASSERT ends the body early, so a failing test cannot leak its
// setting into the suites after it in the same program. Header only.
#include "platform/db/database.h"
#include "platform/db/rows_in_parts.h"
#include "platform/os/file_systems.h"
#include "platform/os/program_faults.h"
#include "platform/time/datetime.h"

#include <QDateTime>

#include <utility>

namespace testsupport {

// The busy time-out of connection `db` shortened (or lengthened) for the
// scope; the default again afterwards. Set() changes it again inside.
class BusyTimeoutFor {
public:
    BusyTimeoutFor(int db, int milliseconds) : db_(db) { platform::db::SetBusyTimeout(db_, milliseconds); }
    ~BusyTimeoutFor() { platform::db::SetBusyTimeout(db_, platform::db::kDefaultBusyTimeoutMs); }
    void Set(int milliseconds) const { platform::db::SetBusyTimeout(db_, milliseconds); }
    BusyTimeoutFor(const BusyTimeoutFor&) = delete;
    BusyTimeoutFor& operator=(const BusyTimeoutFor&) = delete;

private:
    int db_;
};

// The parts tuning for the scope; the tuning from before afterwards.
class PartsTuningFor {
public:
    explicit PartsTuningFor(const platform::db::PartsTuning& tuning) : before_(platform::db::CurrentPartsTuning())
    {
        platform::db::SetPartsTuning(tuning);
    }
    ~PartsTuningFor() { platform::db::SetPartsTuning(before_); }
    void Set(const platform::db::PartsTuning& tuning) const { platform::db::SetPartsTuning(tuning); }
    PartsTuningFor(const PartsTuningFor&) = delete;
    PartsTuningFor& operator=(const PartsTuningFor&) = delete;

private:
    platform::db::PartsTuning before_;
};

// An observer of busy waits for the scope; none afterwards.
class BusyWaitObserverFor {
public:
    explicit BusyWaitObserverFor(platform::db::BusyWaitObserver observer)
    {
        platform::db::SetBusyWaitObserver(std::move(observer));
    }
    ~BusyWaitObserverFor() { platform::db::SetBusyWaitObserver({}); }
    BusyWaitObserverFor(const BusyWaitObserverFor&) = delete;
    BusyWaitObserverFor& operator=(const BusyWaitObserverFor&) = delete;
};

// An observer of prepared statements for the scope; none afterwards.
class PrepareObserverFor {
public:
    explicit PrepareObserverFor(platform::db::PrepareObserver observer)
    {
        platform::db::SetPrepareObserver(std::move(observer));
    }
    ~PrepareObserverFor() { platform::db::SetPrepareObserver({}); }
    PrepareObserverFor(const PrepareObserverFor&) = delete;
    PrepareObserverFor& operator=(const PrepareObserverFor&) = delete;
};

// The wall clock fixed at `moment` (invalid: the real clock) for the scope;
// the clock from before afterwards.
class WallClockAt {
public:
    explicit WallClockAt(const QDateTime& moment) : before_(platform::FixedWallClockForTests())
    {
        platform::SetWallClockForTests(moment);
    }
    ~WallClockAt() { platform::SetWallClockForTests(before_); }
    void Set(const QDateTime& moment) const { platform::SetWallClockForTests(moment); }
    WallClockAt(const WallClockAt&) = delete;
    WallClockAt& operator=(const WallClockAt&) = delete;

private:
    QDateTime before_;
};

// Another hook for the program's own faults (nullptr: none) for the scope;
// the hook from before (in test programs: failing the test) afterwards.
class ProgramFaultHookFor {
public:
    explicit ProgramFaultHookFor(platform::ProgramFaultHook hook) : before_(platform::SetProgramFaultHook(hook)) {}
    ~ProgramFaultHookFor() { platform::SetProgramFaultHook(before_); }
    ProgramFaultHookFor(const ProgramFaultHookFor&) = delete;
    ProgramFaultHookFor& operator=(const ProgramFaultHookFor&) = delete;

private:
    platform::ProgramFaultHook before_;
};

// A file-system probe for the scope; the real one (statfs) afterwards.
class FileSystemProbeFor {
public:
    explicit FileSystemProbeFor(platform::os::FileSystemProbe probe)
    {
        platform::os::SetFileSystemProbe(std::move(probe));
    }
    ~FileSystemProbeFor() { platform::os::SetFileSystemProbe({}); }
    FileSystemProbeFor(const FileSystemProbeFor&) = delete;
    FileSystemProbeFor& operator=(const FileSystemProbeFor&) = delete;
};

} // namespace testsupport
