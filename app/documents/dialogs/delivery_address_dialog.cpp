/*
 * Builds the delivery-address window inside the document window, fills its editor with the head's
 * stored Lieferadresse and runs a modal loop that ends on Cancel, the close box or an OK that
 * StoreAddress settles. A customer number that is typed in, or picked through Suche or F11, is
 * looked up when its field loses focus. Its address then replaces the editor text and is copied
 * into CurrentCustomer. On OK, the text is saved against the fingerprint of the head the window
 * shows. If that head was written elsewhere, the dialog stays open with the text; if it was
 * deleted, the dialog closes with NotStored.
 */
#include "app/documents/dialogs/delivery_address_dialog.h"

#include "app/base/message_places.h"
#include "app/documents/dialogs/dialog_head.h"
#include "app/documents/dialogs/dialog_store.h"
#include "app/documents/document_rules.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/search_dialogs.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/documents.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

namespace vendrana::documents {

namespace ui = platform::ui;

namespace {
constexpr int kAddressOkPicture = 198;
constexpr int kAddressCancelPicture = 199;

// F11 is bound to CmdPartnerSearchKey, so the key reaches the loop as a command event that is
// handled the same as a click on Suche.
void BuildAddressWindow(int parentWindow)
{
    ui::CreateNumberedWindow(DeliveryAddressWindowNo, 215, 2, 345, 251, QStringLiteral("Lieferadresse"),
                             ui::DialogStyle, parentWindow);
    ui::CreateLabel(DeliveryAddressCustomerLabel, 20, 10, 250, 20, QStringLiteral("Lieferadresse (Kundennummer)"));
    ui::CreateTextField(DeliveryAddressCustomerNo, 20, 30, 130, 20, QString());
    ui::CreateButton(DeliveryAddressSearch, 160, 30, 110, 20, QStringLiteral("Suche (F11)"));
    ui::CreateTextEditor(DeliveryAddressEditor, 20, 60, 300, 130);
    CreateOkPictureButton(DeliveryAddressOk, 40, 200, DeliveryAddressOkCaption, kAddressOkPicture);
    CreateCancelPictureButton(DeliveryAddressCancel, 180, 200, DeliveryAddressCancelCaption, kAddressCancelPicture);
    HideButtonCaptions(DeliveryAddressWindowNo);
    ui::AddKeyboardShortcut(DeliveryAddressWindowNo, ui::KeyF11, CmdPartnerSearchKey);
}

// The pick goes into field 351 and the focus moves on to the search button,
// so that the field's focus-lost event takes the customer up.
void SearchCustomer()
{
    masterdata::RunCustomerSearchDialog(masterdata::CustomerSearchRequestFor(DeliveryAddressCustomerNo));
}

// Runs when the customer field loses focus. An empty field changes nothing. Otherwise the editor
// is emptied before the read, so an unknown number leaves it blank and opens the customer search.
// A failed read is reported and then handled by its found flag like any other read.
void TakeUpCustomer()
{
    const QString number = ui::ControlText(DeliveryAddressCustomerNo);
    if (number.isEmpty())
        return;
    ui::SetControlText(DeliveryAddressEditor, QString());
    const CustomerAddressRead read = ReadCustomerAddress(number);
    if (!read.ok)
        ReportQueryFailure(PlaceDeliveryAddressCustomer, read.error, PlaceDeliveryAddressCustomerWithLanguage);
    if (!read.found) {
        SearchCustomer();
        return;
    }
    // The six address fields go into the shared CurrentCustomer record as well as into the editor,
    // and stay there after the dialog returns.
    CurrentCustomer.Name1 = read.Name1;
    CurrentCustomer.Name2 = read.Name2;
    CurrentCustomer.Strasse = read.Strasse;
    CurrentCustomer.Land = read.Land;
    CurrentCustomer.PLZ = read.PLZ;
    CurrentCustomer.Ort = read.Ort;
    ui::SetControlText(DeliveryAddressEditor,
                       PartnerAddressBlock(read.Name1, read.Name2, read.Strasse, read.Land, read.PLZ, read.Ort));
}

// Nothing when the dialog stays open for another OK.
std::optional<DeliveryAddressOutcome> StoreAddress(DocumentKind kind, const QString& number, DialogHead* head)
{
    // Without a head, nullopt is passed, so the update runs without the fingerprint check, and
    // headChanged and headGone stay false.
    const DialogWrite write = SaveDeliveryAddress(kind, number, ui::ControlText(DeliveryAddressEditor),
                                                  head ? head->shown : std::nullopt);
    Messages.LastSql = write.sql;
    // On a refused write, the stored head becomes the shown one and the dialog stays open. If that
    // head cannot be read, the write (not ok) falls through to the failure report below.
    if (write.headChanged && head
        && TakeStoredHeadForDialog(kind, number, *head,
                                   QStringLiteral("Die Lieferadresse wurde nicht gespeichert; Ihr Text bleibt im Fenster "
                                                  "und wird mit OK gespeichert.")))
        return std::nullopt;
    // Deleted elsewhere: the dialog closes, the document window says so.
    if (write.headGone && head) {
        head->deletedElsewhere = true;
        return DeliveryAddressOutcome::NotStored;
    }
    if (!write.ok) {
        // Also when no head row changed: the address was not kept, and the
        // user must not take the silence for success.
        ReportUpdateFailure(QStringLiteral("Lieferadresse konnte nicht angelegt werden"), PlaceDeliveryAddressUpdate, PlaceDeliveryAddressUpdateWithLanguage, write.error);
        return DeliveryAddressOutcome::NotStored;
    }
    LogSuccessfulUpdate(write.sql);
    // write.head is filled only by a checked write, so after an unchecked one head->shown keeps
    // its old value.
    if (head && write.head)
        head->shown = write.head;
    return DeliveryAddressOutcome::Stored;
}
} // namespace

DeliveryAddressOutcome RunDeliveryAddressDialog(DocumentKind kind, const QString& number, int parentWindow,
                                                DialogHead* head)
{
    BuildAddressWindow(parentWindow);
    // A failed read is reported, and the dialog still opens with an empty editor.
    const TextRead stored = ReadDeliveryAddress(kind, number);
    if (!stored.ok)
        ReportQueryFailure(PlaceDeliveryAddressRead, stored.error, PlaceDeliveryAddressReadWithLanguage);
    else
        ui::SetControlText(DeliveryAddressEditor, stored.value);
    FinishWindow(DeliveryAddressWindowNo, DeliveryAddressCustomerNo);

    // Stays Cancelled unless an OK ends the loop with StoreAddress's outcome.
    DeliveryAddressOutcome outcome = DeliveryAddressOutcome::Cancelled;
    ui::RunModal(DeliveryAddressWindowNo, [&](const ui::Event& event) {
        if (event.kind == ui::EventCloseWindow || ui::IsClickOn(event, DeliveryAddressCancel))
            return ui::ModalStep::Leave;
        if (ui::IsClickOn(event, DeliveryAddressOk)) {
            const std::optional<DeliveryAddressOutcome> stored = StoreAddress(kind, number, head);
            if (!stored)
                return ui::ModalStep::Continue;
            outcome = *stored;
            return ui::ModalStep::Leave;
        }
        if (ui::IsClickOn(event, DeliveryAddressSearch)
            || (event.kind == ui::EventCommand && event.number == CmdPartnerSearchKey))
            SearchCustomer();
        else if (ui::IsControlAction(event, DeliveryAddressCustomerNo, ui::ActionFocusLost))
            TakeUpCustomer();
        return ui::ModalStep::Continue;
    });
    // The window is destroyed only if it still exists after the loop.
    if (ui::WindowExists(DeliveryAddressWindowNo))
        ui::DestroyNumberedWindow(DeliveryAddressWindowNo);
    return outcome;
}

} // namespace vendrana::documents
