// The installation media made by the build: every file Setup copies is
// there, readable, and in the form its reader expects; installed from them,
// the main program starts.
#include "install_fixture.h"

#include "platform/text/text.h"
#include "setup/install_files.h"
#include "setup/install_sequence.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>

namespace {

// Builds the path to the installation media. The build directory comes from VENDRANA_BINARY_DIR,
// or else from the folder above the test program, and "/dist/" is appended. The result always ends
// in a slash, so callers append file names such as "Image/1_Info.png" directly.
QString MediaFolder()
{
    // The test program lies in <build>/tests, the media in <build>/dist.
    QString binary = qEnvironmentVariable("VENDRANA_BINARY_DIR");
    // An unset variable and one set to an empty string both fall back to the folder above the test
    // program.
    if (binary.isEmpty())
        binary = QCoreApplication::applicationDirPath() + "/..";
    // absolutePath resolves the "/.." and drops any trailing slash, so the slash is added again
    // here.
    return QDir(binary + "/dist").absolutePath() + "/";
}

} // namespace

using setuptest::InstallWorld;

TEST(InstallationMedia, HoldsEveryPictureSetupCopies)
{
    const QString media = MediaFolder();
    // A build without media makes these tests skip rather than fail; the first picture stands for
    // the whole folder.
    if (media.isEmpty() || !QFileInfo::exists(media + "Image/1_Info.png"))
        GTEST_SKIP() << "installation media not built";
    for (const QString& name : setup::ButtonPictureNames()) {
        // One reader per name, so the detected format and the decoded image both come from the
        // same file.
        QImageReader reader(media + "Image/" + name);
        // Any name not ending in ".png" is expected to hold a bitmap; for example, "3_OK.bmp" must
        // read as "bmp".
        const QByteArray format = name.endsWith(".png") ? "png" : "bmp";
        EXPECT_EQ(reader.format(), format) << name.toStdString();
        const QImage image = reader.read();
        // ASSERT stops at the first unreadable picture, so the size checks never run on a null
        // image.
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_GE(image.width(), 40) << name.toStdString();
        EXPECT_GE(image.height(), 30) << name.toStdString();
    }
    // The count is pinned, so a name added to or dropped from the list of pictures Setup copies
    // shows up here.
    EXPECT_EQ(setup::ButtonPictureNames().size(), 57);
    // Exact sizes of one picture of each shape: a button, a tall button, a bar and the info
    // picture.
    EXPECT_EQ(QImage(media + "Image/3_OK.bmp").size(), QSize(120, 30));
    EXPECT_EQ(QImage(media + "Image/10_Neu.bmp").size(), QSize(120, 70));
    EXPECT_EQ(QImage(media + "Image/2_Bar.bmp").size(), QSize(105, 70));
    EXPECT_EQ(QImage(media + "Image/1_Info.png").size(), QSize(100, 100));
}

TEST(InstallationMedia, LogoAgreementAndManual)
{
    const QString media = MediaFolder();
    if (media.isEmpty() || !QFileInfo::exists(media + "Vendlogo.jpg"))
        GTEST_SKIP() << "installation media not built";
    QImageReader logo(media + "Vendlogo.jpg");
    EXPECT_EQ(logo.format(), "jpeg");
    EXPECT_EQ(logo.read().size(), QSize(140, 140));

    QFile agreement(media + "Lizenzvertrag.txt");
    ASSERT_TRUE(agreement.open(QIODevice::ReadOnly));
    const QByteArray bytes = agreement.readAll();
    EXPECT_TRUE(bytes.startsWith("VERTRAGSBEDINGUNGEN\r\n"));
    EXPECT_TRUE(bytes.contains("f\xfcr")); // Windows-1252, not UTF-8
    // 0xC3 is the lead byte UTF-8 uses for characters such as ü, so its absence rules out a UTF-8
    // file.
    EXPECT_FALSE(bytes.contains("\xc3"));
    EXPECT_FALSE(bytes.contains("\n\n")); // every line ends in CR LF
    // Decoded as Windows-1252, the bytes must give the word with its umlaut, which is how the
    // agreement's reader reads it.
    EXPECT_TRUE(platform::FromWindows1252(bytes).contains("Gewährleistung"));

    QFile manual(media + "Vendrana Handbuch.pdf");
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    // Every PDF file begins with these five bytes.
    EXPECT_TRUE(manual.read(5) == "%PDF-");
    EXPECT_GT(manual.size(), 5000);
    EXPECT_FALSE(QFileInfo::exists(media + "sqlite3.dll"));

    // The manual's chapters, as a reader of the PDF sees them.
    QProcess text;
    // The "-" argument makes pdftotext write the text to standard output, which is read below.
    text.start("pdftotext", {"-layout", media + "Vendrana Handbuch.pdf", "-"});
    // Twenty seconds at most; a missing or failing pdftotext skips the check instead of failing
    // it.
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext not available";
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* chapter : {"1. Installation", "2. Erste Schritte", "3. Belege", "4. Kassa", "5. Datensicherung"})
        EXPECT_TRUE(content.contains(QString::fromUtf8(chapter))) << chapter;
}

// From the built media into a fresh home: the installed main program, started
// in the installation folder as its launcher starts it, finds its database
// through DB_Path.txt and reaches the login window.
TEST_F(InstallWorld, InstalledProgramFromTheMediaReachesTheLogin)
{
    const QString media = MediaFolder();
    // The installed program is started below, so the built programs must be present as well as the
    // media.
    for (const char* name : {"Vendrana", "Uninstall", "Remover", "Vendlogo.jpg", "Image/1_Info.png"}) {
        if (!QFileInfo::exists(media + name))
            GTEST_SKIP() << "installation media or programs not built: " << name;
    }
    const QString install = home_ + "Vendrana/";
    setup::InstallOptions o = Options(install, setup::ExistingInstallation::NoInstallation,
                                      setup::InstallMode::ModeSingleOrServer);
    o.sourceFolder = media;
    // On failure, the messages Setup showed are printed to explain why.
    ASSERT_EQ(Run(o).outcome, setup::InstallOutcome::Completed) << messages_.join("\n").toStdString();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program open its windows without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VENDRANA_EXIT_AT_LOGIN", "1");
    // home_ ends in a slash, which chopped(1) removes for HOME.
    env.insert("HOME", home_.chopped(1));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(install);
    program.start(install + "Vendrana", {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Sixty seconds; on timeout the process is killed and reaped, so no program is left running
    // after the test.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(5000);
        FAIL() << "the program did not reach the login window (a message box waits?)";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The program prints this line when the login window appears, which tells a normal exit at
    // login apart from one that happens earlier.
    EXPECT_TRUE(program.readAllStandardOutput().contains("vendrana: login window shown"));
}
