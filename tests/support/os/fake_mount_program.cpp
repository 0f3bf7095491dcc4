// The stand-in share-mount program (see fake_mount_program.h).
#include "tests/support/os/fake_mount_program.h"

#include "platform/os/files.h"
#include "platform/os/network.h"
#include "tests/support/os/user_folders.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace testsupport {

FakeMountProgram::FakeMountProgram(const QString& folder, const QString& mountedPath, const QString& refusal)
    : folder_(folder), path_(folder + QStringLiteral("fake-gio"))
{
    // The texts are written into single quotes: a quote in them would end the string.
    EXPECT_FALSE(folder.contains(QLatin1Char('\'')) || mountedPath.contains(QLatin1Char('\''))
                 || refusal.contains(QLatin1Char('\'')));
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "echo \"$@\" >> '%1args'\n"
                                          "if [ \"$1\" = mount ]; then\n"
                                          "  cat > '%1stdin'\n"
                                          "  if [ -f '%1refuse' ]; then echo '%3' >&2; exit 2; fi\n"
                                          "  touch '%1mounted'; exit 0\n"
                                          "fi\n"
                                          "if [ \"$1\" = info ] && [ -f '%1mounted' ]; then\n"
                                          "  echo 'display name: share'\n"
                                          "  echo 'local path: %2'\n"
                                          "  exit 0\n"
                                          "fi\n"
                                          "echo 'gio: not mounted' >&2; exit 1\n")
                               .arg(folder, mountedPath, refusal);
    WriteTestFile(path_, script.toUtf8());
    EXPECT_TRUE(platform::os::SetExecutable(path_));
    platform::os::SetMountProgram(path_);
}

FakeMountProgram::~FakeMountProgram()
{
    platform::os::SetMountProgram({});
}

void FakeMountProgram::RefuseMounts()
{
    WriteTestFile(folder_ + QStringLiteral("refuse"), {});
}

QByteArray FakeMountProgram::Arguments() const
{
    return ReadTestFile(folder_ + QStringLiteral("args"));
}

QByteArray FakeMountProgram::StandardInput() const
{
    return ReadTestFile(folder_ + QStringLiteral("stdin"));
}

bool FakeMountProgram::NeverCalled() const
{
    return !QFileInfo::exists(folder_ + QStringLiteral("args"));
}

} // namespace testsupport
