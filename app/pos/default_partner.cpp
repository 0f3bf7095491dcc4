/*
 * Puts the starting partner into a touch document window. SetTouchDefaultPartner first clears the
 * document fields and then finds a partner number. For the till window it uses TillCustomer, which
 * reads the stored default customer, checks that it exists, and otherwise asks for one and stores
 * it. For touch document entry it uses LastDocumentPartner, which takes the partner of the kind's
 * newest head row or asks through a customer or supplier search. With a number, it loads the
 * record into CurrentCustomer (copying supplier fields over it for suppliers) and shows the
 * address and terms. An empty number at any step ends with false after a message.
 */
#include "app/pos/default_partner.h"
#include "app/base/keys.h"
#include "app/base/reference_rules.h"

#include "app/base/message_places.h"
#include "app/documents/document_window.h"
#include "app/base/document_kinds.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/pos/till_rules.h"
#include "app/pos/till_store.h"
#include "app/pos/till_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/pos.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

// The settings row could not be read: there is no way to know the default customer.
constexpr int kDefaultCustomerReadPlace = PlaceDefaultCustomerRead;
// Whether the default customer is stored could not be read.
constexpr int kDefaultCustomerLookupPlace = PlaceDefaultCustomerLookup;
// The place used when the newest document's partner cannot be read, including an unknown kind.
constexpr int kLastDocumentPlace = PlaceLastDocumentRead;

// Only the totals, partner number, positions and address are emptied. The delivery and payment
// terms are left to FillPartner, which sets them once a partner is found.
void ClearDocumentFields(int base)
{
    for (DocControlOffset offset : {DocFieldNetTotal, DocFieldGrossTotal, DocFieldPartnerNo})
        ui::SetControlText(base + offset, QString());
    ui::ClearListRows(base + DocListPositions);
    ui::SetControlText(base + DocFieldAddress, QString());
}

// The search writes into the partner field of this window. The result is the chosen number, or
// nullopt when none was chosen.
std::optional<QString> AskCustomer(int base)
{
    masterdata::PartnerSearchRequest request;
    request.targetControl = base + DocFieldPartnerNo;
    return masterdata::RunCustomerSearchDialog(request);
}

// The default till customer: stored, or chosen now and stored. Empty when none.
QString TillCustomer(int base)
{
    const TextValueRead stored = ReadDefaultCustomer();
    // A read failure ends here with an empty number and does not ask for a customer, since it is
    // unknown whether one is stored.
    if (!stored.ok) {
        ReportQueryFailure(kDefaultCustomerReadPlace, stored.error);
        return {};
    }
    QString number = stored.value;
    if (number.isEmpty()) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Es wurde keine Standard-Kundennummer für Kassenfunktion angelegt."))
                          .Break()
                          .Fixed(QStringLiteral("Bitte wählen Sie eine Kundennummer aus!")));
    } else {
        // An older database may name a customer that is not stored: the
        // till would sell to a customer without an address. It is said so
        // and another is chosen, as for none.
        const CustomerStoredRead customer = ReadDefaultCustomerStored(number);
        if (!customer.ok) {
            ReportQueryFailure(kDefaultCustomerLookupPlace, customer.error);
            return {};
        }
        // A stored number is returned as read. Only a number chosen in the search passes through
        // UpperKey.
        if (customer.stored)
            return number;
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Die Standard-Kundennummer für Kassenfunktion"))
                          .Blank()
                          .Value(number)
                          .Blank()
                          .Fixed(QStringLiteral("ist nicht als Kunde angelegt."))
                          .Break()
                          .Fixed(QStringLiteral("Bitte wählen Sie eine Kundennummer aus!")));
    }
    const std::optional<QString> chosen = AskCustomer(base);
    // A closed or empty search gives an empty number, which closes the till.
    number = chosen ? UpperKey(*chosen) : QString();
    if (number.isEmpty()) {
        ReportMessage(QStringLiteral("Es wurde keine Standard-Kundennummer ausgewählt. Die Kasse wird geschlossen."));
        return {};
    }
    QString error;
    Messages.LastSql = QStringLiteral("UPDATE Einstellungen SET Touchkunde = ?");
    // Stored: the number is announced and returned. NotStored: the customer has gone, so a refusal
    // is shown and the result is empty. Failed: the error is shown, but the chosen number is still
    // returned, so the till goes on with it this time.
    switch (StoreDefaultCustomer(number, &error)) {
    case DefaultCustomerStore::Stored:
        ReportMessage(MessageText().Value(number).Blank().Fixed(
            QStringLiteral("wurde als Standard-Kundennummer für Kassenfunktion festgelegt!")));
        break;
    case DefaultCustomerStore::NotStored:
        // Deleted at another workstation since the search showed it.
        ReportMessage(MessageText()
                          .Value(ReferenceRefusal(*ReferenceRuleOf(QStringLiteral("Einstellungen"),
                                                                   QStringLiteral("Touchkunde")),
                                                  QStringLiteral("Standard-Kundennummer"), number))
                          .Break()
                          .Fixed(QStringLiteral("Die Kasse wird geschlossen.")));
        return {};
    case DefaultCustomerStore::Failed:
        ReportMessage(MessageText()
                          .Value(number)
                          .Blank()
                          .Fixed(QStringLiteral("konnte nicht als Standardnummer festgelegt werden!"))
                          .Break()
                          .Value(error));
        break;
    }
    return number;
}

// The partner of the kind's most recently inserted document, or one chosen now.
QString LastDocumentPartner(int base, bool supplier)
{
    // Only touch document bases with a known kind are queried; any other base is reported and goes
    // straight to the search.
    const std::optional<DocumentKind> kind = KindOfDocBase(base);
    QString number;
    if (!kind || !IsTouchDocBase(base)) {
        ReportQueryFailure(kLastDocumentPlace, QStringLiteral("unknown document kind"));
    } else {
        const DocumentKindInfo& info = KindInfo(*kind);
        bool ok = true;
        // The newest document is the head row with the highest rowid. An empty table or a failed
        // query leaves the number empty, and a failure is also reported.
        number = platform::db::QueryValue(
            0, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(info.PartnerColumn(), info.HeadTable()),
            {}, QString(), &ok);
        if (!ok)
            ReportQueryFailure(kLastDocumentPlace);
    }
    // Any empty result, whether from an unknown kind, no documents or a failed query, leads to the
    // same search.
    if (!number.isEmpty())
        return number;
    ReportMessage(MessageText().Fixed(QStringLiteral("Bitte wählen Sie eine Adresse aus")).Text(QStringLiteral("!")));
    masterdata::PartnerSearchRequest request;
    request.targetControl = base + DocFieldPartnerNo;
    const std::optional<QString> chosen =
        supplier ? masterdata::RunSupplierSearchDialog(request) : masterdata::RunCustomerSearchDialog(request);
    number = chosen ? UpperKey(*chosen) : QString();
    if (number.isEmpty())
        ReportMessage(QStringLiteral("Es wurde keine Adresse ausgewählt. Das Fenster wird geschlossen."));
    return number;
}

// For a supplier, the supplier's fields are copied into CurrentCustomer whatever the load
// returned. The terms below are always shown from CurrentCustomer, while the address is shown only
// when the record was found.
void FillPartner(int base, const QString& number, bool supplier)
{
    // A partner that cannot be read (the failure was reported) or is not
    // stored (any more) leaves the fields empty: no address of empty parts.
    masterdata::RecordLoad load = masterdata::RecordLoad::NotFound;
    if (supplier) {
        load = masterdata::LoadSupplier(number);
        TakeSupplierAddress();
    } else {
        load = masterdata::LoadCustomer(number);
    }
    ui::SetControlText(base + DocFieldAddress,
                       load == masterdata::RecordLoad::Found
                           ? TouchAddressBlock(CurrentCustomer.Name1, CurrentCustomer.Name2, CurrentCustomer.Strasse,
                                               CurrentCustomer.Land, CurrentCustomer.PLZ, CurrentCustomer.Ort)
                           : QString());
    ShowTouchCondition(base + DocFieldDeliveryTerms, CurrentCustomer.LKond);
    ShowTouchCondition(base + DocFieldPaymentTerms, CurrentCustomer.ZKond);
}

} // namespace

void TakeSupplierAddress()
{
    CurrentCustomer.Name1 = CurrentSupplier.Name1;
    CurrentCustomer.Name2 = CurrentSupplier.Name2;
    CurrentCustomer.Strasse = CurrentSupplier.Strasse;
    CurrentCustomer.Land = CurrentSupplier.Land;
    CurrentCustomer.PLZ = CurrentSupplier.PLZ;
    CurrentCustomer.Ort = CurrentSupplier.Ort;
    CurrentCustomer.LKond = CurrentSupplier.LKond;
    CurrentCustomer.ZKond = CurrentSupplier.ZKond;
}

void ShowTouchCondition(int control, const QString& value)
{
    ui::SetControlText(control, value);
    // After the text is set, a combo box whose text differs from the value gets its selection set
    // to -1, so no earlier partner's choice stays shown.
    if (ui::ControlKindOf(control) == ui::ControlKind::ComboBox && ui::ControlText(control) != value)
        ui::SetControlState(control, -1);
}

bool SetTouchDefaultPartner(int window, int base)
{
    ClearDocumentFields(base);
    const std::optional<DocumentKind> kind = KindOfDocBase(base);
    // Only touch document entry can take a supplier, and only for a kind that HasSupplierPartner
    // accepts. The till always uses a customer.
    const bool supplier = window == TouchDocumentEntryWindowNo && kind && documents::HasSupplierPartner(*kind);
    QString number;
    if (window == TouchTillWindowNo)
        number = TillCustomer(base);
    else if (window == TouchDocumentEntryWindowNo)
        number = LastDocumentPartner(base, supplier);
    // Any other window also ends here, because its number stays empty.
    if (number.isEmpty())
        return false;
    ui::SetControlText(base + DocFieldPartnerNo, number);
    // State 0 unticks "Adresse auf Bon drucken" for every new partner.
    ui::SetControlState(TouchPrintAddress, 0);
    FillPartner(base, number, supplier);
    ui::FocusControl(TouchFocusHolder);
    return true;
}

} // namespace vendrana::pos
