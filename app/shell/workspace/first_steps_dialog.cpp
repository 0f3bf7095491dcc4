// The first-steps assistant (window 1): leads to the four master-data
// windows that an empty installation needs.
#include "app/base/commands/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana {

namespace ui = platform::ui;

namespace {
// Control numbers of the window's labels, links, picture box and buttons; the event handler
// matches `event.number` against them to tell which one was clicked.
enum FirstStepsControl {
    Title = 2900, Intro = 2901, LinkCompany = 2902, LinkProductGroups = 2903, LinkArticles = 2904,
    LinkCustomers = 2905, Outro = 2906, Picture = 2910, Ok = 2918, Cancel = 2919,
};
// Font numbers given to `LoadTypeface` and later to `SetControlFont`, and the picture number that
// `LoadPicture` fills and the image box shows.
constexpr int kTitleFont = 2900;
constexpr int kLinkFont = 2901;
constexpr int kInfoPicture = 2910;


// The four windows need the master-data right; without it the links are
// shown disabled and OK leads nowhere, rather than the dialog closing
// without opening anything.
bool MayOpenMasterData()
{
    return HasRight(UserRight::RightMasterData);
}

// Draws a flat, left-aligned button in a dark blue as a link. It is disabled when its step is
// already done or when the user lacks the master-data right.
void CreateLink(int control, int y, const QString& text, bool done)
{
    ui::CreateButton(control, 140, y, 450, 20, text, ui::ButtonFlat | ui::ButtonLeft);
    ui::SetControlFont(control, kLinkFont);
    ui::SetButtonColours(control, platform::MakeColour(0, 43, 120), ui::SystemColour);
    ui::SetControlDisabled(control, done || !MayOpenMasterData());
}

void BuildDialog()
{
    ui::CreateNumberedWindow(FirstStepsWindowNo, 0, 0, 550, 320, QStringLiteral("Erste Schritte"),
                             ui::FixedDialogStyle, MainWindowNo);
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
    // When the picture file could not be loaded, the box is created with -1 instead of a picture
    // number that holds nothing.
    ui::CreateImageBox(Picture, 10, 100, 100, 100, ui::PictureExists(kInfoPicture) ? kInfoPicture : -1);
    // A non-empty `FirstSteps` flag means that step's data already exists, so its link is shown
    // disabled.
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
    CreateOkPictureButton(Ok, 130, 270, 9710, 2918);
    CreateCancelPictureButton(Cancel, 280, 270, 9711, 2919);
    HideButtonCaptions(FirstStepsWindowNo);
    FinishWindow(FirstStepsWindowNo);
}

// The command of the first master-data window that is still empty.
int FirstMissingCommand()
{
    if (FirstSteps.HasCompany.isEmpty())
        return CmdCompanyData;
    if (FirstSteps.HasProductGroups.isEmpty())
        return CmdProductGroups;
    if (FirstSteps.HasArticles.isEmpty())
        return CmdArticleMaster;
    if (FirstSteps.HasCustomers.isEmpty())
        return CmdCustomerMaster;
    return 0;
}
} // namespace

void RunFirstStepsDialog()
{
    BuildDialog();
    // The chosen command is kept here and run only after the modal loop has ended and the window
    // is destroyed.
    int open = 0;
    const auto choose = [&open](int command) {
        open = command;
        return ui::ModalStep::Leave;
    };
    ui::RunModal(FirstStepsWindowNo, [&](const ui::Event& event) {
        // Closing the window or clicking Cancel leaves with `open` still 0, so nothing is opened
        // afterwards.
        if (event.kind == ui::EventCloseWindow || ui::IsClickOn(event, Cancel))
            return ui::ModalStep::Leave;
        // Only left clicks on controls are handled. Without the master-data right, even a click on
        // OK keeps the dialog open; the right is checked again at each click.
        if (event.kind != ui::EventControl || event.action != ui::ActionLeftClick || !MayOpenMasterData())
            return ui::ModalStep::Continue;
        switch (event.number) {
        case LinkCompany: return choose(CmdCompanyData);
        case LinkProductGroups: return choose(CmdProductGroups);
        case LinkArticles: return choose(CmdArticleMaster);
        case LinkCustomers: return choose(CmdCustomerMaster);
        // When every step is done, this chooses 0: the dialog closes and nothing opens.
        case Ok: return choose(FirstMissingCommand());
        default: return ui::ModalStep::Continue;
        }
    });
    // The window is destroyed only if it still exists, so every way out of the loop ends with no
    // window left.
    if (ui::WindowExists(FirstStepsWindowNo))
        ui::DestroyNumberedWindow(FirstStepsWindowNo);
    // `FirstStepsOpener()` yields the callable that opens the chosen command's window.
    if (open != 0)
        FirstStepsOpener()(open);
}

} // namespace vendrana
