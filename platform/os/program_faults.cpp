/*
 * Each fault is logged as critical, then handed to a single hook held in a plain global that
 * SetProgramFaultHook swaps.
 */
#include "platform/os/program_faults.h"

#include <QtGlobal>

namespace platform {

namespace {
ProgramFaultHook g_hook = nullptr;
} // namespace

void ReportProgramFault(const QString& what)
{
    qCritical("Vendrana program fault: %s", qUtf8Printable(what));
    if (g_hook)
        g_hook(what);
}

ProgramFaultHook SetProgramFaultHook(ProgramFaultHook hook)
{
    const ProgramFaultHook previous = g_hook;
    g_hook = hook;
    return previous;
}

} // namespace platform
