#pragma once
// A stand-in for the kernel's share mounting, for tests of share mounting:
// a fake "mount.cifs" first on PATH, a mount table of its own, a mount root
// in the test's folder and the right to mount granted (or denied).
//
//   testsupport::FakeCifsMount cifs(root, "mount error(13): Permission denied");
//   ... MountShare(...) / the client page ...
//   EXPECT_EQ(cifs.Credentials(), "username=anna\npassword=geheim\n");
//
// The script records every call's arguments (one line each), the
// credentials file it was given (its contents, its mode and its path) and,
// unless RefuseMounts() was called, "mounts" the share by adding a cifs line
// for it to the mount table. Refused, it prints the refusal text on standard
// error and exits 32, as mount.cifs does.
#include <QByteArray>
#include <QString>

namespace testsupport {

class FakeCifsMount {
public:
    // `folder` ends in "/" and holds the script, the mount table, the mount
    // root ("mnt/") and the records.
    FakeCifsMount(const QString& folder, const QString& refusal);
    ~FakeCifsMount();
    FakeCifsMount(const FakeCifsMount&) = delete;
    FakeCifsMount& operator=(const FakeCifsMount&) = delete;

    // Every mount from now on fails with the refusal text.
    void RefuseMounts();
    // The process may not mount (not an administrator).
    void DenyMountRights();
    // Adds a line to the mount table (as if the system had mounted it).
    void AddMountTableLine(const QByteArray& line);
    // The recorded arguments, one call a line ("" when never called).
    QByteArray Arguments() const;
    // The credentials file of the last call, its mode ("600") and its path.
    QByteArray Credentials() const;
    QByteArray CredentialsMode() const;
    QString CredentialsPath() const;
    bool NeverCalled() const;

    const QString& mountTable() const { return table_; }
    QString mountRoot() const { return folder_ + QStringLiteral("mnt/"); }

private:
    QString folder_;
    QString table_;
    QByteArray savedPath_;
};

} // namespace testsupport
