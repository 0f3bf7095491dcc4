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
#include "app/base/window_numbers.h"
#include "platform/ui/ui.h"

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

constexpr int kOkPicture = 198;

// Runs `work` with the controls of `window` as the ones meant by number:
// window 115 and the till beneath it both have the touch controls.
template <typename Work>
auto InWindow(int window, Work work)
{
    const int previous = ui::SetControlTargetWindow(window);
    struct Restore {
        int previous;
        ~Restore()
        {
            if (previous >= 0 && ui::WindowExists(previous))
                ui::SetControlTargetWindow(previous);
        }
    } restore{previous};
    return work();
}

void ShowKeys(bool shown)
{
    InWindow(TouchDocumentEntryWindowNo, [shown] {
        for (int slot = 0; slot <= 26; ++slot)
            ui::SetControlHidden(KeySlotControl(slot), !shown);
    });
}

void CreatePanelControls(const TouchScale& s)
{
    auto P = [&s](int design) { return s.Px(design); };
    auto label = [&](int control, int x, int y, int w, int h, const char* text, int flags = 0) {
        ui::CreateLabel(control, P(x), P(y), P(w), P(h), QString::fromUtf8(text), flags);
    };
    auto field = [&](int control, int x, int y, int w, int flags = 0) {
        ui::CreateTextField(control, P(x), P(y), P(w), P(20), QString(), flags);
    };
    const int sunken = ui::LabelSunkenBorder | ui::LabelRightAligned;
    label(PanelTextCaption, 20, 10, 280, 15, "Artikelbezeichnung");
    ui::CreateTextEditor(PanelText, P(20), P(25), P(280), P(110));
    label(651, 310, 10, 35, 15, "Menge");
    field(PanelQuantity, 310, 25, 30);
    label(652, 350, 10, 30, 15, "ME");
    field(PanelUnit, 350, 25, 30);
    label(653, 390, 10, 60, 15, "Lagerplatz");
    field(PanelPlace, 390, 25, 60, ui::FieldReadOnly);
    label(654, 455, 10, 30, 15, "Lager");
    label(PanelStock, 455, 25, 35, 20, "", sunken);
    label(655, 310, 55, 70, 15, "Nettopreis");
    field(PanelNetPrice, 310, 70, 70);
    label(656, 390, 55, 30, 15, "Mwst");
    field(PanelVatRate, 390, 70, 30);
    label(657, 430, 55, 50, 15, "Bruttopreis");
    field(PanelGrossPrice, 430, 70, 60);
    label(658, 310, 100, 60, 15, "Rabatte in %");
    field(PanelDiscount1, 310, 115, 30);
    field(PanelDiscount2, 350, 115, 30);
    label(PanelPositionNetCaption, 390, 100, 70, 15, "Netto-Pos.");
    label(PanelPositionNet, 390, 115, 100, 20, "", sunken);
    ui::CreateImageBox(PanelPicture, P(500), P(10), P(250), P(120), -1);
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
    const auto [x, y] = InWindow(TouchDocumentEntryWindowNo, [] {
        return std::pair{ui::ControlLeft(TouchPreviousPage), ui::ControlTop(TouchPreviousPage)};
    });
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
    for (const PanelField& field : PanelCopyOrder()) {
        const QString text = InWindow(TouchDocumentEntryWindowNo, [&] { return ui::ControlText(base + field.source); });
        InWindow(TouchPositionEditWindowNo, [&] { ui::SetControlText(field.panel, text); });
    }
    CurrentArticle.Artikelnummer =
        InWindow(TouchDocumentEntryWindowNo, [base] { return ui::ControlText(base + DocFieldArticleNo); });
    // For its picture only; a failed read was reported and shows none.
    (void)masterdata::LoadArticle();
    InWindow(TouchPositionEditWindowNo, [] { ShowArticlePicture(PanelPicture, CurrentArticle.Artikelbild); });
    FinishWindow(TouchPositionEditWindowNo);
    return true;
}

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
