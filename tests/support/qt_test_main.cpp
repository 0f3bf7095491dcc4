// GoogleTest entry point for tests that need a QApplication (widgets, printing).
// Every test program runs at one fixed moment on the wall clock, at midday so
// that no test sees the date change under it and none depends on the day it
// runs on. A program fault (platform/os/program_faults.h, such as a call of an
// unset seam) fails the running test. Passwords are hashed at the lowest cost:
// the one test of the real cost runs in the core tests' own program.
#include "platform/crypto/password.h"
#include "platform/os/program_faults.h"
#include "platform/time/datetime.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::SetWallClockForTests(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
    platform::crypto::UseLowestLimitsForTests();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    platform::SetProgramFaultHook(
        [](const QString& what) { ADD_FAILURE() << "program fault: " << what.toStdString(); });
    return RUN_ALL_TESTS();
}
