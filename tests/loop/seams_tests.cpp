// A seam that no module set, in the program (no test hook): the fault is
// logged as a critical error and the call goes on with the result type's
// default, so an unset print dialog counts as cancelled and prints nothing.
#include "app/loop/seams.h"
#include "platform/os/program_faults.h"
#include "tests/support/process_settings.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace vendrana {
namespace {

QStringList g_critical;

void KeepCritical(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg)
        g_critical << text;
}

TEST(SeamTest, UnsetSeamInTheProgramIsLoggedAndReturnsTheDefault)
{
    g_critical.clear();
    bool confirmed = true;
    {
        const testsupport::ProgramFaultHookFor noHook(nullptr);
        const QtMessageHandler previous = qInstallMessageHandler(KeepCritical);
        const loop::Seam<bool()> askPrinter{"AskPrinter"};
        confirmed = askPrinter();
        qInstallMessageHandler(previous);
    }
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(g_critical, QStringList{QStringLiteral("Vendrana program fault: unset seam AskPrinter called")});
}

} // namespace
} // namespace vendrana
