// GoogleTest entry point for tests that need a QApplication (widgets, printing).
// A program fault (platform/os/program_faults.h, such as a call of an unset
// seam) fails the running test.
#include "platform/os/program_faults.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    platform::SetProgramFaultHook(
        [](const QString& what) { ADD_FAILURE() << "program fault: " << what.toStdString(); });
    return RUN_ALL_TESTS();
}
