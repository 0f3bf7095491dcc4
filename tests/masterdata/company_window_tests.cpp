// The company data window driven through the loop: filling from the row,
// the logo fit and the logo choice (copy, same file, same name, cancel),
// the save (name required, update of the one row) and closing.
#include "app/base/commands/masterdata.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/shell.h"
#include "app/masterdata/company_window.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/qstring_printing.h"

#include <QTemporaryDir>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
using partnertest::PartnerTest;
namespace ui = platform::ui;

// Writes a single-colour PNG. A failed save ends only this helper, not the calling test.
void WriteLogoImage(const QString& path, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}

// Reads one pixel back, so a test can tell which image is in the file.
QColor ColourAt(const QString& path, int x, int y)
{
    return QImage(path).pixelColor(x, y);
}

class CompanyWindowTest : public PartnerTest {
protected:
    // db->folder() is joined to "Anwenderdaten/" without a separator, so it must end in one.
    QString UserData(const QString& name) { return db->folder() + QStringLiteral("Anwenderdaten/") + name; }
};

TEST_F(CompanyWindowTest, FillsFromTheRowAndFitsTheLogo)
{
    // A 1200 × 300 logo is fitted into the box as 400 × 100, keeping its 4:1 shape.
    WriteLogoImage(UserData(QStringLiteral("logo.png")), 1200, 300, Qt::red);
    db->Execute(QStringLiteral("UPDATE Firmenstamm SET Name2 = 'Handel', IBAN2 = 'AT99', Steuernummer = '12/345', "
                               "Logo = 'logo.png'"));
    Open(CmdCompanyData, CompanyDataWindowNo);
    EXPECT_EQ(UiState.CurrentChildWindow, CompanyDataWindowNo);
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Firmen-Stammdaten"));
    EXPECT_EQ(scenario::Text(CompanyName1), QStringLiteral("Muster GmbH"));
    EXPECT_EQ(scenario::Text(CompanyIban2), QStringLiteral("AT99"));
    EXPECT_EQ(scenario::Text(CompanyTaxNo), QStringLiteral("12/345"));
    // Name2 is checked in CompanyData, the loaded record, rather than in a field.
    EXPECT_EQ(CompanyData.Name2, QStringLiteral("Handel"));
    EXPECT_EQ(scenario::State(CompanyLogoBox), CompanyLogoPicture);
    EXPECT_EQ(ui::PictureWidth(CompanyLogoPicture), 400);
    EXPECT_EQ(ui::PictureHeight(CompanyLogoPicture), 100);
    // Tab order positions of the tax number and logo name fields.
    EXPECT_EQ(UiState.TabOrder[12], CompanyTaxNo);
    EXPECT_EQ(UiState.TabOrder[23], CompanyLogoName);
    EXPECT_EQ(scenario::Focused(), CompanyName1);
}

// A logo name whose file is missing leaves the box empty (state -1) and shows no message.
TEST_F(CompanyWindowTest, MissingLogoFileShowsAnEmptyBox)
{
    db->Execute(QStringLiteral("UPDATE Firmenstamm SET Logo = 'weg.png'"));
    Open(CmdCompanyData, CompanyDataWindowNo);
    EXPECT_EQ(scenario::State(CompanyLogoBox), -1);
    EXPECT_EQ(scenario::Dialogs().size(), 0u);
}

TEST_F(CompanyWindowTest, SaveUpdatesTheOneRowAndCloses)
{
    // Datum is read before the save, so the check after it shows the update left Datum unchanged.
    const QString installed = db->Value(QStringLiteral("SELECT Datum FROM Firmenstamm"));
    Open(CmdCompanyData, CompanyDataWindowNo);
    scenario::Type(CompanyName1, QStringLiteral("Neu GmbH"));
    scenario::Type(CompanyBank2, QStringLiteral("Sparkasse"));
    scenario::Answer(ui::ReplyOK);
    Press(CompanyOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Stammdaten wurden gespeichert!"));
    // Still one row: the save updates it instead of adding one.
    EXPECT_EQ(db->Count(QStringLiteral("Firmenstamm")), 1);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Name1 FROM Firmenstamm")), QStringLiteral("Neu GmbH"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Bank2 FROM Firmenstamm")), QStringLiteral("Sparkasse"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Datum FROM Firmenstamm")), installed);
    EXPECT_EQ(CompanyData.Name1, QStringLiteral("Neu GmbH"));
    EXPECT_FALSE(ui::WindowExists(CompanyDataWindowNo));
    // Closing hands the current child window back to the info center.
    EXPECT_EQ(UiState.CurrentChildWindow, InfoCenterWindowNo);
}

// With the row deleted, the save inserts one and fills Datum.
TEST_F(CompanyWindowTest, SaveWithoutRowInsertsWithDatum)
{
    db->Execute(QStringLiteral("DELETE FROM Firmenstamm"));
    Open(CmdCompanyData, CompanyDataWindowNo);
    scenario::Type(CompanyName1, QStringLiteral("Erst GmbH"));
    scenario::Answer(ui::ReplyOK);
    Press(CompanyOk);
    EXPECT_EQ(db->Count(QStringLiteral("Firmenstamm")), 1);
    EXPECT_FALSE(db->Value(QStringLiteral("SELECT Datum FROM Firmenstamm")).isEmpty());
}

TEST_F(CompanyWindowTest, EmptyNameSavesNothingAndKeepsTheWindow)
{
    Open(CmdCompanyData, CompanyDataWindowNo);
    // A name of one blank counts as no name.
    scenario::Type(CompanyName1, QStringLiteral(" "));
    scenario::Answer(ui::ReplyOK);
    Press(CompanyOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sie müssen zumindest den Firmennamen eingeben!"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Name1 FROM Firmenstamm")), QStringLiteral("Muster GmbH"));
    EXPECT_TRUE(ui::WindowExists(CompanyDataWindowNo));
    // The window stays open with the focus back on the name.
    EXPECT_EQ(scenario::Focused(), CompanyName1);
}

TEST_F(CompanyWindowTest, LogoChoiceCopiesAsksAndCancelChangesNothing)
{
    QTemporaryDir elsewhere;
    // The chosen file lies outside Anwenderdaten, so choosing it means copying it in.
    const QString chosen = elsewhere.path() + QStringLiteral("/Logo.PNG");
    WriteLogoImage(chosen, 300, 340, Qt::blue);
    Open(CmdCompanyData, CompanyDataWindowNo);

    // Copied into Anwenderdaten under its own name, shown fitted.
    scenario::AnswerFile(chosen);
    Press(CompanyLogoButton);
    EXPECT_EQ(scenario::Text(CompanyLogoName), QStringLiteral("Logo.PNG"));
    EXPECT_TRUE(QFile::exists(UserData(QStringLiteral("Logo.PNG"))));
    // 300 × 340 is shown halved as 150 × 170.
    EXPECT_EQ(ui::PictureWidth(CompanyLogoPicture), 150);
    EXPECT_EQ(ui::PictureHeight(CompanyLogoPicture), 170);

    // Cancelled: name and picture stay.
    scenario::AnswerFile(QString());
    Press(CompanyLogoButton);
    EXPECT_EQ(scenario::Text(CompanyLogoName), QStringLiteral("Logo.PNG"));
    EXPECT_EQ(scenario::State(CompanyLogoBox), CompanyLogoPicture);

    // The file already in Anwenderdaten: used in place, nothing asked.
    scenario::ClearDialogs();
    scenario::AnswerFile(UserData(QStringLiteral("Logo.PNG")));
    Press(CompanyLogoButton);
    EXPECT_EQ(scenario::MessageTexts(), QStringList());
    // Still blue: a file already in Anwenderdaten is used in place, not rewritten.
    EXPECT_EQ(ColourAt(UserData(QStringLiteral("Logo.PNG")), 0, 0), QColor(Qt::blue));

    // Another file of the same name: replaced only after Yes.
    WriteLogoImage(chosen, 200, 100, Qt::green);
    scenario::AnswerFile(chosen);
    scenario::Answer(ui::ReplyNo);
    Press(CompanyLogoButton);
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("Möchten Sie diese Datei ersetzen?")));
    // No kept the old blue file.
    EXPECT_EQ(ColourAt(UserData(QStringLiteral("Logo.PNG")), 0, 0), QColor(Qt::blue));
    scenario::AnswerFile(chosen);
    scenario::Answer(ui::ReplyYes);
    Press(CompanyLogoButton);
    EXPECT_EQ(ColourAt(UserData(QStringLiteral("Logo.PNG")), 0, 0), QColor(Qt::green));
    // The green 200 × 100 image is shown at its own width of 200.
    EXPECT_EQ(ui::PictureWidth(CompanyLogoPicture), 200);

    // The chosen logo is saved with the row.
    scenario::Answer(ui::ReplyOK);
    Press(CompanyOk);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Logo FROM Firmenstamm")), QStringLiteral("Logo.PNG"));
}

TEST_F(CompanyWindowTest, CancelAndEscClose)
{
    Open(CmdCompanyData, CompanyDataWindowNo);
    Press(CompanyCancel);
    EXPECT_FALSE(ui::WindowExists(CompanyDataWindowNo));
    Open(CmdCompanyData, CompanyDataWindowNo);
    // Escape closes the window like Cancel; Run() lets the key be handled first.
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(CompanyDataWindowNo));
}

} // namespace
