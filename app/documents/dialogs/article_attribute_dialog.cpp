/*
 * Runs a modal popup over the window in front. The popup either asks for a serial number or lets
 * the user pick up to three attribute values, which make a variant of the current article.
 * RunArticleAttributeDialog opens and fills the popup, loops on its events until Next, Return or a
 * close, then destroys it. ConfirmAttributes checks the values, builds the variant from the base
 * article in the shared CurrentArticle and saves it. Afterwards ShowAttributeChoice writes a
 * confirmed variant's number and description into the front window's fields, plus its stock
 * figures when the article already existed.
 */
#include "app/documents/dialogs/article_attribute_dialog.h"
#include "app/base/message_places.h"
#include "app/base/keys.h"

#include "app/documents/dialogs/dialog_store.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/documents.h"
#include "app/base/commands/documents.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <utility>

namespace vendrana::documents {

namespace ui = platform::ui;

namespace {
// These are the popup's size, used both to place it beside the anchor and to create it. The
// frame's 306 by 116 box at 2,2 leaves a 2-pixel margin on each side.
constexpr int kWidth = 310;
constexpr int kHeight = 120;
const int kWhite = platform::MakeColour(255, 255, 255);
// Index k of both arrays matches index k of the three attribute names, so combo k is labelled by
// names[k].
constexpr int kValueCombos[3] = {AttributeValue1, AttributeValue2, AttributeValue3};
constexpr int kNameLabels[3] = {AttributeName1, AttributeName2, AttributeName3};

// The popup is a child of the window in front, placed beside the anchor
// field in that window's own coordinates: no screen positions are needed,
// so it sits in the right place under any window system.
void OpenPopup(const AttributeDialogRequest& request, const AttributeTarget& target)
{
    // Without an anchor field in the front window, the popup uses the default PopupPlace.
    PopupPlace place;
    if (target.anchorField >= 0 && ui::ControlExistsIn(request.frontWindow, target.anchorField)) {
        // The control geometry calls read the current target window, so the target is switched to
        // the front window to measure the anchor and restored afterwards.
        const int previous = ui::SetControlTargetWindow(request.frontWindow);
        place = AttributePopupPlace(ui::ControlLeft(target.anchorField), ui::ControlTop(target.anchorField),
                                    ui::ControlWidth(target.anchorField), ui::WindowWidth(request.frontWindow),
                                    ui::WindowHeight(request.frontWindow), kWidth, kHeight);
        ui::SetControlTargetWindow(previous);
    }
    // Only a front window numbered 0 or above becomes the parent; otherwise the popup is a
    // borderless top-level window.
    const int style = request.frontWindow >= 0 ? ui::WindowBorderless | ui::WindowChild : ui::WindowBorderless;
    ui::CreateNumberedWindow(ArticleAttributeWindowNo, place.x, place.y, kWidth, kHeight, QString(), style,
                             request.frontWindow);
    ui::SetWindowBackground(ArticleAttributeWindowNo, kWhite);
}

void BuildSerialFace(const QString& serialNo)
{
    ui::CreateGroupBox(AttributeFrame, 2, 2, 306, 116, QString(), ui::GroupFlatBorder);
    ui::CreateLabel(AttributeCaption, 20, 10, 250, 20, QStringLiteral("Seriennummer eingeben"));
    ui::SetControlColour(AttributeCaption, ui::ColourBack, kWhite);
    ui::CreateTextField(AttributeSerialNo, 20, 45, 270, 20, serialNo);
    ui::CreateButton(AttributeNext, 105, 90, 100, 20, QStringLiteral("Weiter>"));
    ui::FocusControl(AttributeSerialNo);
}

void BuildAttributeFace(const std::array<QString, 3>& names)
{
    ui::CreateGroupBox(AttributeFrame, 2, 2, 306, 116, QString(), ui::GroupFlatBorder);
    ui::CreateLabel(AttributeCaption, 10, 5, 250, 20, QStringLiteral("Artikelattribute festlegen"));
    ui::SetControlColour(AttributeCaption, ui::ColourBack, kWhite);
    for (int k = 0; k < 3; ++k) {
        const int x = 10 + 100 * k;
        // The combos sit 100 apart, at x 10, 110 and 210, each 90 wide, with their name labels 20
        // above them.
        ui::CreateComboBox(kValueCombos[k], x, 55, 90, 20, ui::ComboEditable | ui::ComboScrollsText);
        ui::CreateLabel(kNameLabels[k], x, 35, 90, 15, names[static_cast<size_t>(k)]);
        ui::SetControlColour(kNameLabels[k], ui::ColourBack, kWhite);
    }
    ui::CreateButton(AttributeNext, 105, 90, 100, 20, QStringLiteral("Weiter>"));
    for (int k = 0; k < 3; ++k) {
        const QString& name = names[static_cast<size_t>(k)];
        // The first list is filled even for an empty first name: values may
        // be stored under it.
        if (k > 0 && name.isEmpty()) {
            // ConfirmAttributes skips a disabled combo, so that attribute yields an empty value.
            ui::SetControlDisabled(kValueCombos[k], true);
            continue;
        }
        const TextListRead values = ReadAttributeValues(name);
        for (const QString& value : values.values)
            ui::AddComboEntry(kValueCombos[k], value);
        // The text is cleared after filling, so the field starts empty rather than showing a
        // listed value.
        ui::SetControlText(kValueCombos[k], QString());
    }
    ui::FocusControl(AttributeValue1);
}

// The failed statement goes to Messages.LastSql before reporting. A write with no failed step
// recorded is reported as an update failure.
void ReportVariantFailure(const VariantWrite& write)
{
    Messages.LastSql = write.sql;
    switch (write.failedStep) {
    case VariantStep::ValueInsert:
        ReportUpdateFailure(QStringLiteral("Attribut konnte nicht angelegt werden"), PlaceVariantValueInsert, PlaceVariantValueInsertWithLanguage, write.error);
        break;
    case VariantStep::VariantInsert:
        ReportUpdateFailure(QStringLiteral("Artikel konnte nicht angelegt werden"), PlaceVariantInsert, PlaceVariantInsertWithLanguage, write.error);
        break;
    case VariantStep::VariantUpdate:
    case VariantStep::None:
        ReportUpdateFailure(QStringLiteral("Artikel konnte nicht geändert werden"), PlaceVariantUpdate, PlaceVariantUpdateWithLanguage, write.error);
        break;
    }
}

// Confirms the attribute face. False when a value is refused and the popup
// stays open.
bool ConfirmAttributes(const std::array<QString, 3>& names, AttributeDialogResult& result)
{
    std::array<QString, 3> typed;
    // Combos left disabled keep their slot empty.
    for (int k = 0; k < 3; ++k)
        if (!ui::ControlDisabled(kValueCombos[k]))
            typed[static_cast<size_t>(k)] = ui::ControlText(kValueCombos[k]);
    // Each value a key: blanks around it are none of it.
    const std::array<QString, 3> values = VariantValues(typed);
    // The returned index selects the combo that gets the focus.
    if (const std::optional<int> refused = RefusedAttributeValue(values)) {
        ReportMessage(QStringLiteral("Ein Attributwert darf kein \"*\" enthalten."));
        ui::FocusControl(kValueCombos[*refused]);
        return false;
    }
    // The values make the variant's article number: a key, so a character
    // the code page lacks is refused as the article window refuses it ("łosoś"
    // and "ŁOSOŚ" would otherwise be two articles of one colour).
    for (int k = 0; k < 3; ++k) {
        // The checks stop at the first refused name and value pair, and that pair's combo gets the
        // focus.
        const QString refusal = KeyRefusal(names[static_cast<size_t>(k)], values[static_cast<size_t>(k)]);
        if (!refusal.isEmpty()) {
            ReportMessage(refusal);
            ui::FocusControl(kValueCombos[k]);
            return false;
        }
    }

    // The base number is taken from CurrentArticle before the load; the variant's other fields are
    // read from CurrentArticle after it.
    const QString baseNumber = CurrentArticle.Artikelnummer;
    // The variant takes the base article's values: without them (a failed
    // read, reported) no variant is made and the popup stays open.
    if (masterdata::LoadArticle(baseNumber) == masterdata::RecordLoad::ReadFailed)
        return false;
    VariantSave save;
    save.names = names;
    save.values = values;
    save.baseNumber = baseNumber;
    save.variantNumber = VariantNumber(baseNumber, values);
    save.description = VariantDescription(CurrentArticle.Artikelbezeichnung, names, values);
    save.ArtWG = CurrentArticle.ArtWG;
    save.VK = CurrentArticle.VK;
    save.ME = CurrentArticle.ME;
    save.EK = CurrentArticle.EK;

    result.articleNo = save.variantNumber;
    result.description = save.description;
    const VariantWrite write = SaveVariant(save);
    if (!write.ok) {
        ReportVariantFailure(write);
        // Nothing was stored: the base article stays in the anchor field.
        result.articleNo = baseNumber;
        // Returning true closes the popup as confirmed; the failure has already been reported.
        return true;
    }
    LogSuccessfulUpdate(write.sql);
    // The stock figures are copied only after a successful save, and ShowAttributeChoice shows
    // them only when existed is set.
    result.existed = write.existed;
    result.Lagerstand = write.Lagerstand;
    result.Reserviert = write.Reserviert;
    result.Bestellt = write.Bestellt;
    return true;
}
} // namespace

AttributeDialogResult RunArticleAttributeDialog(const AttributeDialogRequest& request)
{
    AttributeDialogResult result;
    // The serial face is chosen when the article's attribute text equals SerialNumberAttribute.
    // That face uses no attribute names, so names stays three empty strings.
    result.serialFace = CurrentArticle.Attribute == QLatin1String(SerialNumberAttribute);
    result.serialNo = request.serialNo;
    const std::array<QString, 3> names =
        result.serialFace ? std::array<QString, 3>{} : AttributeNames(CurrentArticle.Attribute);
    const AttributeTarget target = AttributeTargetOf(request.frontWindow, request.docBase);

    OpenPopup(request, target);
    if (result.serialFace)
        BuildSerialFace(request.serialNo);
    else
        BuildAttributeFace(names);
    // Return is mapped to the same command the loop treats like a click on Next.
    ui::AddKeyboardShortcut(ArticleAttributeWindowNo, ui::KeyReturn, CmdArticleAttributeOk);

    ui::RunModal(ArticleAttributeWindowNo, [&](const ui::Event& event) {
        // A close leaves with confirmed still false, so ShowAttributeChoice changes nothing.
        if (event.kind == ui::EventCloseWindow)
            return ui::ModalStep::Leave;
        const bool next = ui::IsClickOn(event, AttributeNext)
                       || (event.kind == ui::EventCommand && event.number == CmdArticleAttributeOk);
        if (!next)
            return ui::ModalStep::Continue;
        if (result.serialFace) {
            // A serial number is a key like the values of a variant.
            if (const QString refusal = KeyRefusal(QStringLiteral("Seriennummer"),
                                                   TypedKey(ui::ControlText(AttributeSerialNo)));
                !refusal.isEmpty()) {
                ReportMessage(refusal);
                ui::FocusControl(AttributeSerialNo);
                return ui::ModalStep::Continue;
            }
            // The check runs on the TypedKey of the text, while the stored number is its UpperKey.
            result.serialNo = UpperKey(ui::ControlText(AttributeSerialNo));
            result.confirmed = true;
            return ui::ModalStep::Leave;
        }
        // A refused value or a failed base load keeps the loop running, so the user can correct
        // the value or close the popup.
        result.confirmed = ConfirmAttributes(names, result);
        return result.confirmed ? ui::ModalStep::Leave : ui::ModalStep::Continue;
    });
    // A close event can leave the window already gone, so it is destroyed only if it still exists.
    if (ui::WindowExists(ArticleAttributeWindowNo))
        ui::DestroyNumberedWindow(ArticleAttributeWindowNo);
    return result;
}

void ShowAttributeChoice(const AttributeTarget& target, const AttributeDialogResult& result)
{
    // A cancelled popup and the serial face write nothing into the front window.
    if (!result.confirmed || result.serialFace)
        return;
    if (target.textField >= 0) {
        ui::SetControlText(target.textField, target.stock == AttributeStockFields::FlatText
                                                 ? FlatDescription(result.description)
                                                 : result.description);
    }
    if (target.anchorField >= 0)
        ui::SetControlText(target.anchorField, result.articleNo);
    if (!result.existed)
        return;
    // Only the figure fields the front window names for itself.
    const std::pair<int, const QString&> figures[] = {
        {target.stockField, result.Lagerstand}, {target.reservedField, result.Reserviert},
        {target.orderedField, result.Bestellt}};
    for (const auto& [field, figure] : figures)
        if (field >= 0)
            ui::SetControlText(field, figure);
}

} // namespace vendrana::documents
