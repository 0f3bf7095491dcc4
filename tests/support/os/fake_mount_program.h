#pragma once
// A stand-in for the share-mount program (gio) for tests of share mounting.
//
//   testsupport::FakeMountProgram gio(root, share, "gio: smb://srv/x: Zugriff verweigert");
//   ... MountShare(...) / the client page ...
//   EXPECT_EQ(gio.StandardInput(), "anna\n\ngeheim\n");
//
// The script lives in `folder` and is made the mount program for the
// object's lifetime. It records every call's arguments (one line each) and
// the standard input of "mount". "mount" succeeds unless RefuseMounts() was
// called, then prints the refusal text on standard error and exits 2;
// "info" after a successful mount reports `mountedPath` as the share's local
// path; everything else fails with "gio: not mounted".
#include <QByteArray>
#include <QString>

namespace testsupport {

class FakeMountProgram {
public:
    // `folder` ends in "/" and holds the script and its records.
    FakeMountProgram(const QString& folder, const QString& mountedPath, const QString& refusal);
    ~FakeMountProgram();
    FakeMountProgram(const FakeMountProgram&) = delete;
    FakeMountProgram& operator=(const FakeMountProgram&) = delete;

    // Every "mount" from now on fails with the refusal text.
    void RefuseMounts();
    // The recorded arguments, one call a line ("" when never called).
    QByteArray Arguments() const;
    // What the last "mount" read on its standard input.
    QByteArray StandardInput() const;
    // True when the program was never started.
    bool NeverCalled() const;

    const QString& path() const { return path_; }

private:
    QString folder_;
    QString path_;
};

} // namespace testsupport
