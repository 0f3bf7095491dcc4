/*
 * Builds and removes the position panel, window 116, over the key grid of window 115. Opening
 * places the panel at the "<<<" key of window 115 and creates its scaled controls. It then hides
 * the 27 grid slots, lifts the pad's typing keys, copies each field of PanelCopyOrder across and
 * shows the article's picture. Every read and write goes through InWindow, because control numbers
 * are resolved in the current target window and both windows hold touch controls. Closing shows
 * the keys and binds the typing keys again, but only while window 115 still exists.
 */
#include "app/pos/touch_position_panel.h"

#include "app/shell/article_picture.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/pos/till_window.h"
#include "app/pos/touch_document_rules.h"
#include "app/pos/touch_document_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/pos.h"
#include "platform/ui/ui.h"

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

// The picture slot number that the OK button's face is loaded into; LoadPicture, ScalePicture and
// CreateImageButton all refer to the picture by this number.
constexpr int kOkPicture = 198;

// Runs `work` with the controls of `window` as the ones meant by number:
// window 115 and the till beneath it both have the touch controls.
template <typename Work>
auto InWindow(int window, Work work)
{
    // SetControlTargetWindow returns the window that was the target before. The Restore guard puts
    // it back when `work` returns, unless that value is negative or the window has closed in the
    // meantime.
    const int previous = ui::SetControlTargetWindow(window);
    struct Restore {
        int previous;
        ~Restore()
        {
            if (previous >= 0 && ui::WindowExists(previous))
                ui::SetControlTargetWindow(previous);
        }
    } restore{previous};
    // The result of `work` is passed through, so a read such as ControlText made inside the
    // switched window comes back to the caller.
    return work();
}

void ShowKeys(bool shown)
{
    InWindow(TouchDocumentEntryWindowNo, [shown] {
        // Slots 0 to 26 are "<<<", the 25 article keys and ">>>", numbered as CreateTouchKeyGrid
        // numbers them; all are hidden or shown together.
        for (int slot = 0; slot <= 26; ++slot)
            ui::SetControlHidden(KeySlotControl(slot), !shown);
    });
}

void CreatePanelControls(const TouchScale& s)
{
    // Every design pixel goes through the scale, so the whole panel shrinks with a small screen;
    // all fields share the design height 20.
    auto P = [&s](int design) { return s.Px(design); };
    auto label = [&](int control, int x, int y, int w, int h, const char* text, int flags = 0) {
        ui::CreateLabel(control, P(x), P(y), P(w), P(h), QString::fromUtf8(text), flags);
    };
    auto field = [&](int control, int x, int y, int w, int flags = 0) {
        ui::CreateTextField(control, P(x), P(y), P(w), P(20), QString(), flags);
    };
    // Stock and position net are shown as sunken, right-aligned labels, so they cannot be typed
    // into.
    const int sunken = ui::LabelSunkenBorder | ui::LabelRightAligned;
    label(PanelTextCaption, 20, 10, 280, 15, "Artikelbezeichnung");
    ui::CreateTextEditor(PanelText, P(20), P(25), P(280), P(110));
    // Captions as the desk's position entry words them, each over a field
    // wide enough for what its column takes (a quantity of "1.234,5678").
    label(651, 310, 10, 80, 15, "Menge");
    field(PanelQuantity, 310, 25, 80);
    label(652, 400, 10, 40, 15, "ME");
    field(PanelUnit, 400, 25, 40);
    label(653, 450, 10, 70, 15, "Lagerplatz");
    // The storage place is shown in a field, but that field is read-only.
    field(PanelPlace, 450, 25, 70, ui::FieldReadOnly);
    label(654, 530, 10, 60, 15, "Lager");
    label(PanelStock, 530, 25, 60, 20, "", sunken);
    label(655, 310, 55, 80, 15, "Nettopreis");
    field(PanelNetPrice, 310, 70, 80);
    label(656, 400, 55, 40, 15, "Mwst");
    field(PanelVatRate, 400, 70, 40);
    label(657, 450, 55, 80, 15, "Bruttopreis");
    field(PanelGrossPrice, 450, 70, 80);
    label(658, 310, 100, 80, 15, "Rabatte in %");
    field(PanelDiscount1, 310, 115, 38);
    field(PanelDiscount2, 352, 115, 38);
    label(PanelPositionNetCaption, 400, 100, 80, 15, "Netto-Pos.");
    label(PanelPositionNet, 400, 115, 130, 20, "", sunken);
    // The image box is created without a picture (-1); ShowArticlePicture fills it once the
    // position has been copied in.
    ui::CreateImageBox(PanelPicture, P(610), P(10), P(250), P(120), -1);
    // When the OK picture loads, it is shrunk only on a small screen and never below 1 x 1 pixel.
    // When it does not load, the button is created without a face.
    if (ui::LoadPicture(kOkPicture, DataPath(QStringLiteral("Image\\3_OK.bmp")))) {
        if (s.small)
            ui::ScalePicture(kOkPicture, std::max(1, P(ui::PictureWidth(kOkPicture))),
                             std::max(1, P(ui::PictureHeight(kOkPicture))));
        ui::CreateImageButton(PanelOk, P(20), P(140), P(120), P(30), kOkPicture);
    } else {
        ui::CreateImageButton(PanelOk, P(20), P(140), P(120), P(30), -1);
    }
}

} // namespace

bool OpenTouchPositionEditWindow(int base)
{
    if (!ui::WindowExists(TouchDocumentEntryWindowNo))
        return false;
    const TouchScale s = TouchScaleFor(UiState.ScreenHeight);
    // The panel's top left corner is the top left of the "<<<" key, read in window 115 in window
    // pixels, so it is not scaled again.
    const auto [x, y] = InWindow(TouchDocumentEntryWindowNo, [] {
        return std::pair{ui::ControlLeft(TouchPreviousPage), ui::ControlTop(TouchPreviousPage)};
    });
    // If the window cannot be created, nothing has been hidden or unbound yet, so window 115 stays
    // as it was.
    if (!ui::CreateNumberedWindow(TouchPositionEditWindowNo, x, y, s.Px(990), s.Px(180),
                                  QStringLiteral("Position ändern"), ui::ContentWindowStyle,
                                  TouchDocumentEntryWindowNo))
        return false;
    ui::AttachWindowToParent(TouchPositionEditWindowNo, TouchDocumentEntryWindowNo);
    CreatePanelControls(s);
    HideButtonCaptions(TouchPositionEditWindowNo);
    ShowKeys(false);
    // Typed digits go into the panel's fields, not into the pad's entry line.
    BindTouchEntryTypingKeys(false);
    // Each field is read at base + source in window 115 and written to the panel's own control.
    // Each call gets its own InWindow so that neither reaches the wrong window.
    for (const PanelField& field : PanelCopyOrder()) {
        const QString text = InWindow(TouchDocumentEntryWindowNo, [&] { return ui::ControlText(base + field.source); });
        InWindow(TouchPositionEditWindowNo, [&] { ui::SetControlText(field.panel, text); });
    }
    // Only the article number goes into CurrentArticle, and only so that LoadArticle can find
    // Artikelbild for the picture below.
    CurrentArticle.Artikelnummer =
        InWindow(TouchDocumentEntryWindowNo, [base] { return ui::ControlText(base + DocFieldArticleNo); });
    // For its picture only; a failed read was reported and shows none.
    (void)masterdata::LoadArticle();
    InWindow(TouchPositionEditWindowNo, [] { ShowArticlePicture(PanelPicture, CurrentArticle.Artikelbild); });
    FinishWindow(TouchPositionEditWindowNo);
    return true;
}

// Can be called with the panel already closed: then only the keys of window 115 are restored. If
// window 115 is gone too, nothing is touched.
void CloseTouchPositionEditWindow()
{
    if (ui::WindowExists(TouchPositionEditWindowNo))
        ui::DestroyNumberedWindow(TouchPositionEditWindowNo);
    if (ui::WindowExists(TouchDocumentEntryWindowNo)) {
        ShowKeys(true);
        BindTouchEntryTypingKeys(true);
    }
}

} // namespace vendrana::pos
