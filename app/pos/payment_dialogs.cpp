/*
 * Builds and runs the two modal dialogs of a till payment, owned by the window in front. The rest
 * dialog shows the amount in a large bold font over three picture buttons and stays open until one
 * of them is clicked, returning its kind constant. The change dialog shows its amount until OK or
 * its close box. Each destroys its window after the modal loop ends; a window that cannot be
 * created ends the call at once.
 */
#include "app/pos/payment_dialogs.h"

#include "app/pos/till_rules.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "platform/ui/ui.h"

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

// Font slots for the two amount labels.
constexpr int kRestFont = 250;
constexpr int kChangeFont = 251;
constexpr int kDialogStyle = ui::FixedDialogStyle;

// The window in front when the dialog opens (the till), so that the dialog is centred on it.
int PaymentOwnerWindow()
{
    const int front = ui::ForegroundWindowNumber();
    return front >= 0 ? front : MainWindowNo;
}

// Uses the picture when its file loads under the data path, otherwise a plain button with the same
// control, position and size.
void PictureButton(int control, int picture, const char* file, int x, int y, int w, int h, const char* caption)
{
    if (ui::LoadPicture(picture, DataPath(QString::fromUtf8(file))))
        ui::CreateImageButton(control, x, y, w, h, picture);
    else
        ui::CreateButton(control, x, y, w, h, QString::fromUtf8(caption));
}

} // namespace

std::optional<QString> RunPaymentKindDialog(const QString& restText)
{
    if (!ui::CreateNumberedWindow(PaymentKindWindowNo, 311, 29, 400, 210, QStringLiteral("Restbetrag"), kDialogStyle,
                                  PaymentOwnerWindow()))
        return std::nullopt;
    ui::CreateLabel(RestCaption, 20, 20, 360, 20, QStringLiteral("Restbetrag"), ui::LabelCentred);
    ui::CreateLabel(RestAmount, 20, 50, 360, 50, restText, ui::LabelCentred);
    ui::LoadTypeface(kRestFont, QStringLiteral("Arial"), 20, ui::FontBold);
    ui::SetControlFont(RestAmount, kRestFont);
    // The till's payment pictures are 105 wide: each button is centred in its 120-wide slot at
    // the picture's width, so that no bare button frame shows beside the picture.
    PictureButton(RestCash, 512, "Image\\2_Bar.bmp", 27, 120, 105, 70, "Bar");
    PictureButton(RestMaestro, 513, "Image\\2_Maestro.bmp", 147, 120, 105, 70, "Maestro");
    PictureButton(RestCreditCard, 514, "Image\\2_Kreditkarte.bmp", 267, 120, 105, 70, "Kreditkarte");
    FinishWindow(PaymentKindWindowNo);
    std::optional<QString> kind;
    ui::RunModal(PaymentKindWindowNo, [&](const ui::Event& event) {
        // Each click sets the kind constant matching the till's payment kinds.
        if (ui::IsClickOn(event, RestCash))
            kind = KindCash;
        else if (ui::IsClickOn(event, RestMaestro))
            kind = KindMaestro;
        else if (ui::IsClickOn(event, RestCreditCard))
            kind = KindCreditCard;
        // The close box and every other event are consumed: the rest must be paid somehow.
        return kind ? ui::ModalStep::Leave : ui::ModalStep::Continue;
    });
    // Destroyed after the loop, once a kind has been chosen.
    if (ui::WindowExists(PaymentKindWindowNo))
        ui::DestroyNumberedWindow(PaymentKindWindowNo);
    return kind;
}

void RunChangeDialog(const QString& changeText)
{
    if (!ui::CreateNumberedWindow(ChangeWindowNo, 216, 0, 250, 149, QStringLiteral("Rueckgeld"), kDialogStyle,
                                  PaymentOwnerWindow()))
        return;
    ui::CreateLabel(ChangeCaption, 0, 10, 240, 20, QStringLiteral("Rückgeld"), ui::LabelCentred);
    ui::CreateLabel(ChangeAmount, 10, 40, 220, 30, changeText, ui::LabelCentred);
    ui::LoadTypeface(kChangeFont, QStringLiteral("Arial"), 20, ui::FontBold);
    ui::SetControlFont(ChangeAmount, kChangeFont);
    PictureButton(ChangeOk, 859, "Image\\3_OK.bmp", 60, 90, 120, 30, "OK");
    FinishWindow(ChangeWindowNo);
    ui::RunModal(ChangeWindowNo, [&](const ui::Event& event) {
        if (ui::IsClickOn(event, ChangeOk))
            return ui::ModalStep::Leave;
        // Only the close box of this window ends it; close events of other windows are ignored.
        if (event.kind == ui::EventCloseWindow && event.window == ChangeWindowNo)
            return ui::ModalStep::Leave;
        return ui::ModalStep::Continue;
    });
    // Destroyed after OK or the close box.
    if (ui::WindowExists(ChangeWindowNo))
        ui::DestroyNumberedWindow(ChangeWindowNo);
}

} // namespace vendrana::pos
