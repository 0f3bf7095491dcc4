/*
 * Resets everything the main program keeps process-wide: the loop's handlers, seams, start-up
 * hooks, shared records and first steps, then every reset a module registered by owner name,
 * keeping those registrations for the next reset.
 */
#include "app/loop/process_state.h"

#include "app/loop/event_loop.h"
#include "app/loop/seams.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/workspace/infocenter_window.h"

#include <map>
#include <string>

namespace vendrana::loop {

namespace {
std::map<std::string, std::function<void()>>& ModuleResets()
{
    // A function-local static is built on first use, so registrations made during other files'
    // static initialization find it ready.
    static std::map<std::string, std::function<void()>> resets;
    return resets;
}
} // namespace

void RegisterProcessStateReset(const char* owner, std::function<void()> reset)
{
    // Registering again under the same owner replaces that owner's earlier reset.
    ModuleResets()[owner] = std::move(reset);
}

void ResetProcessState()
{
    ClearHandlers();
    LoopSeams = {};
    ClearStartupHooks();
    ResetSharedState();
    FirstSteps = FirstStepsRecord{};
    // The resets run in the map's order, sorted by owner name, and an empty function is skipped.
    for (const auto& [owner, reset] : ModuleResets())
        if (reset)
            reset();
}

} // namespace vendrana::loop
