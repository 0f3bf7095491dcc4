#pragma once
// A seam: a procedure that one module calls and that another (the event
// loop, or a test) sets, because the caller may not call it directly (it is
// in a layer above) or a test replaces it. Calling a seam nobody set is a
// fault of the program: it is logged and the call does nothing (returns
// the result type's default); under test it fails the test
// (platform/os/program_faults.h). A seam never passes silently.
#include "platform/os/program_faults.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace vendrana {

template <typename Signature>
class Seam;

template <typename R, typename... Args>
class Seam<R(Args...)> {
public:
    explicit Seam(const char* name) : name_(name) {}
    Seam& operator=(std::function<R(Args...)> run)
    {
        run_ = std::move(run);
        return *this;
    }
    Seam& operator=(std::nullptr_t)
    {
        run_ = nullptr;
        return *this;
    }
    bool IsSet() const { return static_cast<bool>(run_); }
    const char* Name() const { return name_; }

    R operator()(Args... args) const
    {
        if (!run_) {
            platform::ReportProgramFault(QStringLiteral("unset seam %1 called").arg(QLatin1String(name_)));
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return run_(std::forward<Args>(args)...);
    }

private:
    const char* name_;
    std::function<R(Args...)> run_;
};

} // namespace vendrana
