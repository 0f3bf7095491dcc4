// Every page of the wizard, control by control: number, place, size and
// caption exactly as the pages are laid out (captions keep their LF CR
// breaks and trailing blanks).
#include "install_fixture.h"

#include "platform/ui/ui.h"
#include "setup/client_page.h"
#include "setup/wizard_pages.h"
#include "tests/support/ui/scenario.h"

#include <QWidget>

using namespace setup;

namespace {

struct ControlLayout {
    int control;
    int x, y, w, h;
    const char* caption; // UTF-8; nullptr: not compared (fields, lists)
};

struct PageLayout {
    int window;
    const char* title;
    int width, height;
    std::vector<ControlLayout> controls;
};

const char* const kWelcome =
    "Installation von Vendrana\n\rMit diesem Setup-Programm wird Vendrana auf Ihrem Computer installiert.\n\r\n\r"
    "Klicken Sie auf 'Weiter' um den Installationsvorgang zu starten, oder \n\rklicken Sie auf 'Abbrechen', um "
    "Setup zu beenden\n\r\n\r\n\r\n\rUnberechtigte Reproduktion oder nicht genehmigter Vertrieb\n\rdieser Anwendung "
    "oder einer Ihrer Komponenten wird gerichtlich\n\rverfolgt und kann zu erheblichen Strafen führen";

const char* const kUpdate =
    "Setup hat eine vorhandene Vendrana Installation auf Ihrem Computer\n\rgefunden!\n\r\n\rACHTUNG: Es wird "
    "dringend empfohlen, vor dem Update eine Sicherung\n\rIhrer Daten durchzuführen.\n\r\n\rKlicken Sie auf "
    "'Abbrechen' um Setup zu beenden und eine\n\rDatensicherung durchzuführen. Klicken Sie auf 'Weiter' um mit\n\r"
    "dem Update der Installation fortzufahren.";

std::vector<PageLayout> WizardPages()
{
    return {
        {WelcomePage, "Willkommen", 400, 250,
         {{1, 20, 20, 560, 240, kWelcome},
          {2, 160, 200, 100, 30, "Weiter >"},
          {3, 270, 200, 100, 30, "Abbrechen"}}},
        {LicenceAgreementPage, "Software-Lizenzvertrag", 500, 400,
         {{10, 20, 10, 460, 40,
           "Lesen Sie bitte den folgenden Software-Lizenzvertrag. Mit der Nach-unten-Taste\n\rkönnen Sie den Rest "
           "des Vertrages anzeigen"},
          {11, 20, 50, 460, 230, nullptr},
          {12, 20, 290, 460, 70,
           "Stimmen Sie sämtlichen Bedingungen des vorstehenden Lizenzvertrages zu? Wenn Sie Nein\n\rwählen, wird "
           "das Setup abgebrochen. Für die Installation von Vendrana müssen Sie diesem\n\rLizenzvertrag zustimmen."},
          {13, 150, 360, 100, 30, "< Zurück"},
          {14, 260, 360, 100, 30, "Ja"},
          {15, 370, 360, 100, 30, "Nein"}}},
        {TargetFolderPage, "Setup", 469, 305,
         {{16, 40, 20, 390, 20, "Wählen Sie den gewünschten Zielordner für die Installation von Vendrana"},
          {17, 40, 70, 380, 20, "Zielordner"},
          {18, 40, 90, 310, 20, nullptr},
          {19, 360, 90, 70, 20, "Ändern"},
          {20, 110, 240, 100, 30, "< Zurück"},
          {21, 220, 240, 100, 30, "Weiter >"},
          {22, 330, 240, 100, 30, "Abbrechen"}}},
        {SetupProgressWindow, "Vendrana Installation", 353, 121,
         {{24, 30, 30, 280, 20, ""}, {23, 30, 60, 280, 20, nullptr}}},
        {InstallTypePage, "Vendrana Setup", 500, 350,
         {{25, 20, 20, 490, 30, "Wählen Sie den gewünschten Installations-Typ aus"},
          {26, 50, 50, 380, 30, "Einzelplatz- oder Server-Installation"},
          {27, 70, 80, 360, 70,
           "Wählen Sie diese Option, um alle Komponenten inklusive einer neuen Datenbank auf den Computer zu "
           "installieren. Sie können danach weitere Computer im Netzwerk als Clients installieren. Voraussetzung "
           "dafür ist, dass Sie den Installationsordner (z.B. ~/Vendrana/) im Netzwerk mit Schreibzugriff (!) "
           "freigeben."},
          {28, 50, 170, 380, 30, "Client-Installation"},
          {29, 70, 200, 360, 70,
           "Wählen Sie diese Option, um Vendrana auf einen Computer zu installieren, der über das Netzwerk auf einen "
           "Computer zugreift, auf dem Vendrana mit der Server-Option installiert wurde. WICHTIG: Der "
           "Installationsordner auf dem Computer mit der bereits durchgeführten Server-Installation muss im Netzwerk "
           "freigegeben sein."},
          {30, 60, 300, 100, 30, "<Zurück"},
          {31, 190, 300, 100, 30, "Abbrechen"},
          {32, 320, 300, 100, 30, "Weiter >"}}},
        {UpdatePage, "Vendrana Update", 400, 250,
         {{9, 20, 20, 560, 40, "UPDATE"},
          {1, 20, 60, 560, 200, kUpdate},
          {102, 160, 200, 100, 30, "Weiter >"},
          {103, 270, 200, 100, 30, "Abbrechen"}}},
    };
}

const PageLayout kUserAdmin = {
    UserAdminPage, "Benutzerverwaltung", 441, 267,
    {{50, 30, 30, 390, 20, "Geben Sie einen Benutzernamen, eine Kurzbezeichnung und ein Kennwort ein:"},
     {51, 30, 70, 80, 20, "Benutzername"},
     {52, 110, 70, 150, 20, ""},
     {53, 30, 100, 80, 20, "Kürzel"},
     {54, 110, 100, 150, 20, ""},
     {55, 30, 130, 80, 20, "Kennwort"},
     {56, 110, 130, 150, 20, ""},
     {57, 30, 190, 100, 30, "< Zurück"},
     {58, 160, 190, 100, 30, "Abbrechen"},
     {59, 290, 190, 100, 30, "Weiter >"}}};

const PageLayout kClient = {
    ClientSetupPage, "Vendrana Client-Setup", 300, 600,
    {{33, 10, 10, 280, 20, "VERBINDUNG MIT SERVER HERSTELLEN"},
     {34, 10, 30, 290, 80,
      "Stellen Sie die Verbindung mit dem freigegebenen Vendrana-Netzwerkordner her.\n\r\n\rEs stehen Ihnen zwei "
      "Varianten zur Herstellung einer Verbindung zum Server zur Verfügung:"},
     {47, 10, 130, 280, 15, "VARIANTE 1:"},
     {147, 10, 145, 280, 15, "Verbindung über ein bestehendes Netzlaufwerk herstellen"},
     {46, 10, 160, 280, 30, "Bestehendes Netzlaufwerk festlegen >>>"},
     {48, 10, 220, 290, 15, "VARIANTE 2:"},
     {148, 10, 235, 280, 15, "Neues Netzlaufwerk erstellen"},
     {49, 10, 250, 290, 60,
      "Bestimmen Sie einen Laufwerksbuchstaben und geben Sie den Pfad zum freigegebenen Ordner auf Ihrem Server "
      "an. Falls notwendig geben Sie Benutzername und Kennwort für den Zugriff auf den Servers an."},
     {40, 10, 320, 280, 15, "Laufwerk"},
     {41, 10, 335, 280, 20, nullptr},
     {36, 10, 360, 280, 15, "Freigegebener Vendrana-Ordner"},
     {37, 10, 375, 280, 20, ""},
     {35, 10, 395, 280, 20, "Beispiel:\\\\Server\\Freigabe"},
     {42, 10, 420, 280, 15, "Benutzername (Groß-/Kleinschreibung beachten!)"},
     {43, 10, 435, 280, 20, ""},
     {44, 10, 460, 280, 15, "Kennwort"},
     {45, 10, 475, 280, 20, ""},
     {38, 30, 540, 110, 30, "< Zurück"},
     {39, 150, 540, 110, 30, "Weiter >"}}};

void ExpectLayout(const PageLayout& page)
{
    SCOPED_TRACE(page.title);
    ASSERT_TRUE(platform::ui::WindowExists(page.window));
    EXPECT_EQ(platform::ui::WindowTitle(page.window), QString::fromUtf8(page.title));
    EXPECT_EQ(platform::ui::WindowWidth(page.window), page.width);
    EXPECT_EQ(platform::ui::WindowHeight(page.window), page.height);
    const int previous = platform::ui::SetControlTargetWindow(page.window);
    for (const ControlLayout& c : page.controls) {
        QWidget* widget = scenario::Widget(c.control, page.window);
        ASSERT_NE(widget, nullptr) << "control " << c.control;
        EXPECT_EQ(widget->geometry(), QRect(c.x, c.y, c.w, c.h)) << "control " << c.control;
        if (c.caption) {
            EXPECT_EQ(platform::ui::ControlText(c.control), QString::fromUtf8(c.caption)) << "control " << c.control;
        }
    }
    platform::ui::SetControlTargetWindow(previous);
}

class PageLayoutTest : public setuptest::InstallWorld {};

} // namespace

TEST_F(PageLayoutTest, WizardPagesAndProgressWindow)
{
    scenario::Scenario s;
    SetupState.VersionText = kVersionText;
    SetupState.InstallFolder = home_ + "Vendrana/";
    SetupState.SourceFolder = media_;
    OpenSetupBackgroundWindow();
    EXPECT_EQ(platform::ui::WindowTitle(SetupBackgroundWindow), "Vendrana Setup Version 4.2.0");
    OpenWelcomePage();
    OpenLicenceAgreementPage();
    OpenTargetFolderPage();
    OpenSetupProgressWindow();
    OpenInstallTypePage();
    OpenUpdatePage();
    for (const PageLayout& page : WizardPages())
        ExpectLayout(page);
    EXPECT_EQ(scenario::Text(18, TargetFolderPage), home_ + "Vendrana/");
}

TEST_F(PageLayoutTest, FirstUserAndClientPages)
{
    scenario::Scenario s;
    OpenSetupBackgroundWindow();
    scenario::WhenWaiting([] {
        ExpectLayout(kUserAdmin);
        scenario::Click(57);
    });
    RunUserAdminPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeBack);
    scenario::WhenWaiting([] {
        ExpectLayout(kClient);
        scenario::Click(38);
    });
    RunClientSetupPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
}
