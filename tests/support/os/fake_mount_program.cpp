// The stand-in for share mounting (see fake_mount_program.h).
#include "tests/support/os/fake_mount_program.h"

#include "platform/os/files.h"
#include "platform/os/network.h"
#include "tests/support/os/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testsupport {

// PATH is saved in the initializer list, before the body puts the fake's bin folder in front of
// it, so the destructor can restore it.
FakeCifsMount::FakeCifsMount(const QString& folder, const QString& refusal)
    : folder_(folder), table_(folder + QStringLiteral("mounts")), savedPath_(qgetenv("PATH"))
{
    // The texts are written into single quotes: a quote in them would end the string.
    EXPECT_FALSE(folder.contains(QLatin1Char('\'')) || refusal.contains(QLatin1Char('\'')));
    QDir().mkpath(folder + QStringLiteral("bin"));
    // The script refuses a mount point that does not exist, so a test creates its mount points
    // under this root.
    QDir().mkpath(mountRoot());
    // The write truncates the file, which drops entries from any earlier use of the folder; the
    // proc line means a reader meets a non-cifs entry first.
    WriteTestFile(table_, "proc /proc proc rw 0 0\n");
    // arg replaces every %1 with the folder and %2 with the refusal. The script records the
    // arguments before anything else, then takes the credentials path from the fourth argument:
    // "credentials=/tmp/c,uid=0" gives /tmp/c. Spaces in the mount point become \040 in the table.
    const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "echo \"$@\" >> '%1args'\n"
                       "opts=\"$4\"; cred=\"${opts#credentials=}\"; cred=\"${cred%%,*}\"\n"
                       "printf %s \"$cred\" > '%1credentials-path'\n"
                       "cat \"$cred\" > '%1credentials' 2>/dev/null\n"
                       "stat -c %a \"$cred\" > '%1credentials-mode' 2>/dev/null\n"
                       "if [ -f '%1refuse' ]; then echo '%2' >&2; exit 32; fi\n"
                       "[ -d \"$2\" ] || { echo \"mount error: mount point $2 does not exist\" >&2; exit 32; }\n"
                       "printf '%s %s cifs rw,relatime 0 0\\n' \"$1\" \"$(printf %s \"$2\" | sed 's/ /\\\\040/g')\" "
                       ">> '%1mounts'\n"
                       "exit 0\n")
            .arg(folder, refusal);
    const QString program = folder + QStringLiteral("bin/mount.cifs");
    WriteTestFile(program, script.toUtf8());
    EXPECT_TRUE(platform::os::SetExecutable(program));
    // Found on PATH, as the real one would be.
    qputenv("PATH", (folder + QStringLiteral("bin:")).toUtf8() + savedPath_);
    // The destructor resets these same four settings.
    platform::os::SetMountProgram({});
    platform::os::SetMountTableFile(table_);
    platform::os::SetShareMountRoot(mountRoot());
    platform::os::SetMountRightsForTests(true);
}

FakeCifsMount::~FakeCifsMount()
{
    qputenv("PATH", savedPath_);
    platform::os::SetMountProgram({});
    platform::os::SetMountTableFile({});
    platform::os::SetShareMountRoot({});
    platform::os::SetMountRightsForTests(std::nullopt);
}

void FakeCifsMount::RefuseMounts()
{
    // Only the file's existence counts. The script checks it after recording the arguments and
    // credentials, so a refused call is still recorded.
    WriteTestFile(folder_ + QStringLiteral("refuse"), {});
}

void FakeCifsMount::DenyMountRights()
{
    platform::os::SetMountRightsForTests(false);
}

void FakeCifsMount::AddMountTableLine(const QByteArray& line)
{
    // The whole table is read and written again with one more line.
    WriteTestFile(table_, ReadTestFile(table_) + line + '\n');
}

QByteArray FakeCifsMount::Arguments() const
{
    // Each call of the script appends one line, and a missing file reads as empty.
    return ReadTestFile(folder_ + QStringLiteral("args"));
}

QByteArray FakeCifsMount::Credentials() const
{
    return ReadTestFile(folder_ + QStringLiteral("credentials"));
}

QByteArray FakeCifsMount::CredentialsMode() const
{
    // trimmed drops the newline stat writes, so the result compares equal to "600".
    return ReadTestFile(folder_ + QStringLiteral("credentials-mode")).trimmed();
}

QString FakeCifsMount::CredentialsPath() const
{
    // printf %s writes no newline, so nothing needs to be trimmed.
    return QString::fromUtf8(ReadTestFile(folder_ + QStringLiteral("credentials-path")));
}

bool FakeCifsMount::NeverCalled() const
{
    // The args file is the first thing the script writes, so while it is absent no call has
    // reached the script.
    return !QFileInfo::exists(folder_ + QStringLiteral("args"));
}

} // namespace testsupport
