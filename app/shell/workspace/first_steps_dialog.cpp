// The first-steps assistant (window 1): leads to the four master-data
// windows that an empty installation needs.
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/dialog_buttons.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana {

namespace ui = platform::ui;

namespace {
enum FirstStepsControl {
    Title = 2900, Intro = 2901, LinkCompany = 2902, LinkProductGroups = 2903, LinkArticles = 2904,
    LinkCustomers = 2905, Outro = 2906, Picture = 2910, Ok = 2918, Cancel = 2919,
};
constexpr int kTitleFont = 2900;
constexpr int kLinkFont = 2901;
constexpr int kInfoPicture = 2910;

enum Command { CmdCompany = 4533, CmdProductGroups = 4529, CmdArticles = 4526, CmdCustomers = 4527 };

void CreateLink(int control, int y, const QString& text, bool done)
{
    ui::CreateButton(control, 140, y, 450, 20, text, ui::ButtonFlat | ui::ButtonLeft);
    ui::SetControlFont(control, kLinkFont);
    ui::SetButtonColours(control, platform::MakeColour(0, 43, 120), ui::SystemColour);
    ui::SetControlDisabled(control, done);
}

void BuildDialog()
{
    ui::CreateNumberedWindow(FirstStepsWindowNo, 0, 0, 550, 320, QStringLiteral("Erste Schritte"),
                             ui::WindowTitleBar | ui::WindowSystemMenu | ui::WindowCentredOnParent, MainWindowNo);
    ui::LoadTypeface(kTitleFont, QStringLiteral("Arial"), 20, ui::FontBold);
    ui::LoadTypeface(kLinkFont, QStringLiteral("Arial"), 8, ui::FontUnderline);
    ui::CreateLabel(Title, 10, 10, 530, 40, QStringLiteral("Erste Schritte mit Vendrana"));
    ui::SetControlFont(Title, kTitleFont);
    ui::CreateLabel(Intro, 10, 50, 530, 50,
                    QStringLiteral("Vielen Dank, dass Sie sich für Vendrana entschieden haben. Um mit Vendrana "
                                   "arbeiten zu können, müssen einige Stammdaten angelegt werden. Dieser Assistent "
                                   "führt Sie schrittweise durch die Ersteinrichtung von Vendrana. Klicken Sie dazu "
                                   "einfach auf die einzelnen Punkte in der folgenden Liste:"));
    ui::LoadPicture(kInfoPicture, ProgramPath(QStringLiteral("Image\\1_Info.png")));
    ui::CreateImageBox(Picture, 10, 100, 100, 100, ui::PictureExists(kInfoPicture) ? kInfoPicture : -1);
    CreateLink(LinkCompany, 110, QStringLiteral("1. Die eigenen Firmen-Stammdaten anlegen"),
               !FirstSteps.HasCompany.isEmpty());
    CreateLink(LinkProductGroups, 130, QStringLiteral("2. Warengruppen und Mehrwertsteuer-Sätze anlegen"),
               !FirstSteps.HasProductGroups.isEmpty());
    CreateLink(LinkArticles, 150, QStringLiteral("3. Artikel-Stammdaten anlegen"), !FirstSteps.HasArticles.isEmpty());
    CreateLink(LinkCustomers, 170, QStringLiteral("4. Kunden anlegen"), !FirstSteps.HasCustomers.isEmpty());
    ui::CreateLabel(Outro, 10, 200, 520, 50,
                    QStringLiteral("Nach Abschluss dieser vier Punkte können Sie grundsätzlich mit Vendrana "
                                   "arbeiten. Weitere Informationen über Stammdaten und Grundeinstellungen zur "
                                   "Nutzung der Software im vollen Funktionsumfang finden Sie im Vendrana Handbuch."));
    CreateDialogPictureButton(Ok, 130, 270, QStringLiteral("Image\\3_OK.bmp"), 9710, QStringLiteral("OK"), 2918);
    CreateDialogPictureButton(Cancel, 280, 270, QStringLiteral("Image\\3_Abbrechen.bmp"), 9711,
                              QStringLiteral("Abbrechen"), 2919);
    HideButtonCaptions(FirstStepsWindowNo);
    if (HasLanguageFile())
        TranslateWindow(FirstStepsWindowNo);
}

// The command of the first master-data window that is still empty.
int FirstMissingCommand()
{
    if (FirstSteps.HasCompany.isEmpty())
        return CmdCompany;
    if (FirstSteps.HasProductGroups.isEmpty())
        return CmdProductGroups;
    if (FirstSteps.HasArticles.isEmpty())
        return CmdArticles;
    if (FirstSteps.HasCustomers.isEmpty())
        return CmdCustomers;
    return 0;
}
} // namespace

void RunFirstStepsDialog()
{
    BuildDialog();
    int open = 0;
    bool done = false;
    while (!done) {
        ui::WaitForEvent();
        const ui::Event event = ui::CurrentEvent();
        if (event.window != FirstStepsWindowNo && event.window != -1)
            continue;
        if (event.kind == ui::EventCloseWindow) {
            done = true;
        } else if (event.kind == ui::EventControl && event.action == ui::ActionLeftClick) {
            switch (event.number) {
            case LinkCompany: open = CmdCompany; done = true; break;
            case LinkProductGroups: open = CmdProductGroups; done = true; break;
            case LinkArticles: open = CmdArticles; done = true; break;
            case LinkCustomers: open = CmdCustomers; done = true; break;
            case Ok: open = FirstMissingCommand(); done = true; break;
            case Cancel: done = true; break;
            default: break;
            }
        }
    }
    ui::DestroyNumberedWindow(FirstStepsWindowNo);
    if (open != 0 && FirstStepsOpener())
        FirstStepsOpener()(open);
}

} // namespace vendrana
