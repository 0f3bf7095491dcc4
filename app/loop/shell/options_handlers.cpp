// Handlers of the options window (window 73): the counter switches, colour,
// font, margin, logo-scale and copies controls, the printed-label list, the
// default till customer, the receipt logo, OK and "Abbrechen".
#include "app/base/commands/settings.h"
#include "app/base/windows/settings.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/company_store.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/search_dialogs.h"
#include "app/shell/messages.h"
#include "app/shell/options_store.h"
#include "app/shell/options_window.h"
#include "app/shell/shared_state.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace options;

namespace {

void CloseOptions()
{
    CloseWindowAndShowInfoCenter(OptionsWindowNo);
}

void SaveOptionsAndClose()
{
    // The settings right guards the save however the button is reached.
    if (!MayUseRight(UserRight::RightSettings))
        return;
    // A failed save keeps the window open with what was typed.
    if (SaveOptionsWindow()) {
        ShowDocLabelsWhereShown();
        CloseOptions();
    }
}

void SearchTillCustomer()
{
    masterdata::RunCustomerSearchDialog(masterdata::CustomerSearchRequestFor(TillCustomerField));
}

// A typed number that `Kunden` does not hold opens the customer search; a
// known one is shown (and stored) as the customer's number.
void CheckTillCustomer()
{
    const QString number = masterdata::TakeKeyField(TillCustomerField, masterdata::KeyCase::UpperInField);
    if (number.isEmpty())
        return;
    const CustomerLookup lookup = FindCustomer(number);
    // A failed read is not "not found": the field stays as typed.
    if (!lookup.ok)
        return;
    if (lookup.found) {
        // The number as the customer has it, not as typed ("ka" is KA).
        ui::SetControlText(TillCustomerField, number);
        return;
    }
    SearchTillCustomer();
}

// The receipt logo is copied into the data folder's "Anwenderdaten", where
// the receipt print and the preview read it.
void ChooseReceiptLogo()
{
    const QString chosen = ui::AskFileToOpen(QStringLiteral("Bonlogo"), masterdata::UserDataFolder(),
                                             QStringLiteral("Bitmaps | *.bmp;*.BMP"));
    const masterdata::LogoCopyPlan plan = masterdata::PlanLogoCopy(chosen);
    switch (plan.step) {
    case masterdata::LogoCopyStep::Nothing:
        return; // cancelled: the shown logo stays
    case masterdata::LogoCopyStep::UseInPlace:
        break;
    case masterdata::LogoCopyStep::AskToReplace:
    case masterdata::LogoCopyStep::Copy:
        if (!masterdata::CopyLogoFile(chosen, plan.target))
            ReportMessage(QStringLiteral("Bonlogo konnte nicht kopiert werden"));
        break;
    }
    ui::SetControlText(ReceiptLogoField, plan.fileName);
    ShowReceiptLogo(plan.fileName);
}

} // namespace

void InstallOptionsHandlers()
{
    std::vector<Route> routes{
        OnClick(OptionsCancel, CloseOptions),
        OnClick(OptionsOk, SaveOptionsAndClose),
        OnClick(FontButton, ChooseDocFont),
        OnAnyAction(LeftMarginSlider, [] { ShowMarginLabel(LeftMarginSlider); }),
        OnAnyAction(TopMarginSlider, [] { ShowMarginLabel(TopMarginSlider); }),
        OnAnyAction(LogoZoomSliderControl, ShowLogoZoomLabel),
        OnAnyAction(CopiesSpin, ShowCopies),
        OnClick(PrintedLabelList, TakePrintedLabelRow),
        OnTextChanged(PrintedLabelList, TakePrintedLabelRow),
        OnTextChanged(PrintedLabelField, ChangePrintedLabelRow),
        OnClick(Bank2TextBox, EnableBank2Text),
        OnClick(TillCustomerSearch, SearchTillCustomer),
        OnFocusLost(TillCustomerField, CheckTillCustomer),
        OnClick(ReceiptLogoButton, ChooseReceiptLogo),
    };
    for (int box : CounterBoxes())
        routes.push_back(OnClick(box, [box] { CounterBoxChanged(box); }));
    for (int button = FirstColourButton; button < FirstColourButton + 10; ++button)
        routes.push_back(OnClick(button, [button] { ChooseAreaColour(button); }));
    RegisterWindowRoutes(HandlerGroup::SettingsWindows, OptionsWindowNo, std::move(routes));
    RegisterCloseAction(OptionsWindowNo, CloseOptions);
    RegisterCommandAction(CmdOptions, [] { OpenOptionsWindow(); });
}

} // namespace vendrana::loop
