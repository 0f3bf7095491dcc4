// What the print spooler answered when Qt handed it a finished job.
//
// Qt's CUPS print engine spools the finished document itself when the
// painter ends and drops the spooler's answer, so a queue that refuses the
// job (not accepting jobs, unknown queue, scheduler gone) would look like a
// printed page. The CUPS client library keeps the status of its last
// request per thread; right after the painter has ended on this thread,
// that request is the submission of our job. The library is asked only when
// Qt's print plugin has already loaded it: without it no job went to CUPS.
#include "platform/print/print_internal.h"

#include <dlfcn.h>

namespace platform::print::detail {

namespace {

// Statuses from 0x0400 on are the request's errors (0x0000..0x00ff are
// successes, 0x0200.. redirections).
constexpr int kFirstErrorStatus = 0x0400;

class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* name) : handle_(dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {}
    ~LoadedLibrary()
    {
        if (handle_)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    template <typename Function>
    Function Find(const char* symbol) const
    {
        return handle_ ? reinterpret_cast<Function>(dlsym(handle_, symbol)) : nullptr;
    }

private:
    void* handle_;
};

}  // namespace

QString SpoolerRefusal()
{
    const LoadedLibrary cups("libcups.so.2");
    const auto lastStatus = cups.Find<int (*)()>("cupsLastError");
    const auto lastText = cups.Find<const char* (*)()>("cupsLastErrorString");
    if (!lastStatus || lastStatus() < kFirstErrorStatus)
        return QString();
    const char* text = lastText ? lastText() : nullptr;
    const QString reason = text && *text ? QString::fromLocal8Bit(text).trimmed() : QString();
    return reason.isEmpty() ? QStringLiteral("Der Drucker hat den Auftrag abgelehnt.")
                            : QStringLiteral("Der Drucker hat den Auftrag abgelehnt: ") + reason;
}

}  // namespace platform::print::detail
