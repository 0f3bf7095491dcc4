/*
 * Keeps one process-wide list of named end steps under a mutex. RunAtProgramEnd appends to it.
 * EndProgram takes the whole list, runs it newest first, flushes all output and ends the process
 * with std::_Exit, or with std::exit under the address sanitizer.
 */
#include "platform/os/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform {

namespace {
struct EndStep {
    std::string name;
    std::function<void()> run;
};
struct EndSteps {
    std::mutex mutex;
    std::vector<EndStep> steps;
};
// Never destroyed: the list outlives every static that registers a step.
EndSteps& Steps()
{
    static auto* steps = new EndSteps;
    return *steps;
}
} // namespace

void RunAtProgramEnd(std::string name, std::function<void()> step)
{
    std::lock_guard lock(Steps().mutex);
    Steps().steps.push_back({std::move(name), std::move(step)});
}

std::vector<std::string> ProgramEndSteps()
{
    std::lock_guard lock(Steps().mutex);
    std::vector<std::string> names;
    for (auto it = Steps().steps.rbegin(); it != Steps().steps.rend(); ++it)
        names.push_back(it->name);
    return names;
}

void ClearProgramEndSteps()
{
    std::lock_guard lock(Steps().mutex);
    Steps().steps.clear();
}

void EndProgram(int code)
{
    std::vector<EndStep> steps;
    {
        std::lock_guard lock(Steps().mutex);
        // The list is moved out and cleared under the lock, and the steps run only after the lock
        // is released, so a step may register or ask for steps without waiting on itself.
        steps = std::move(Steps().steps);
        Steps().steps.clear();
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        it->run();
    // std::_Exit flushes no stdio buffers, so they are flushed here.
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    std::exit(code);
#else
    std::_Exit(code);
#endif
}

} // namespace platform
