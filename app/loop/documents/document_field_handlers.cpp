// The field handlers of the eight document windows: one set of routes per
// window, built from the kind table, so that every window numbers its
// controls from its own kind code with the same offsets.
#include "app/base/commands/keys.h"
#include "app/base/keys.h"
#include "app/base/message_places.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_window.h"
#include "app/documents/position_rules.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/partner_rules.h"
#include "app/masterdata/picture_viewer.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/special_prices.h"
#include "app/shell/article_picture.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/typed_fields.h"
#include "platform/os/files.h"
#include "platform/text/money.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <map>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace documents;

namespace {

std::map<DocumentKind, QString>& LoadedPartners()
{
    static std::map<DocumentKind, QString> loaded;
    return loaded;
}

} // namespace

QString LoadedPartnerNo(DocumentKind kind)
{
    const auto it = LoadedPartners().find(kind);
    return it == LoadedPartners().end() ? QString() : it->second;
}

void SetLoadedPartnerNo(DocumentKind kind, const QString& number)
{
    LoadedPartners()[kind] = UpperKey(number);
}

void RememberShownPrices(int base)
{
    DeskPriceEntry.grossPriced = false;
    DeskPriceEntry.shownNet = ui::ControlText(DocControl(base, DocFieldNetPrice));
    DeskPriceEntry.shownGross = ui::ControlText(DocControl(base, DocFieldGrossPrice));
}

QString TypedGrossPrice(int base)
{
    if (IsTouchDocBase(base))
        return QString();
    const QString net = ui::ControlText(DocControl(base, DocFieldNetPrice));
    const QString gross = ui::ControlText(DocControl(base, DocFieldGrossPrice));
    if (net != DeskPriceEntry.shownNet)
        DeskPriceEntry.grossPriced = false; // a typed net price wins
    else if (gross != DeskPriceEntry.shownGross && !gross.trimmed().isEmpty())
        DeskPriceEntry.grossPriced = true;
    return DeskPriceEntry.grossPriced ? gross : QString();
}

namespace {

// The number fields of the position entry and the columns whose statements
// read them.
struct PositionEntryField {
    DocControlOffset field;
    const char* name;
    const char* column;
};
constexpr PositionEntryField kPositionEntryFields[] = {
    {DocFieldQuantity, "Menge", "Menge"},           {DocFieldNetPrice, "Einzelpreis netto", "Preis"},
    {DocFieldDiscount1, "Rabatt 1", "Rabatt"},       {DocFieldDiscount2, "Rabatt 2", "Rabatt2"},
    {DocFieldVatRate, "Mwst-Satz", "Mwst"},         {DocFieldGrossPrice, "Einzelpreis brutto", "Preis"}};

// A number of the position entry refused: the field, what was typed in it
// and the German message.
struct EntryRefusal {
    int control = 0;
    QString text;
    QString message;
};

// The refusal the entry said last, by its field and the text typed there:
// the same text left once more (the next field left, the focus put back)
// is not said again. An OK says its refusal, a new press, and then counts
// as having said it.
struct SaidEntryRefusal {
    int control = 0;
    QString text;
};
std::optional<SaidEntryRefusal>& SaidRefusal()
{
    static std::optional<SaidEntryRefusal> said;
    return said;
}

bool AlreadySaid(const EntryRefusal& refusal)
{
    return SaidRefusal() && SaidRefusal()->control == refusal.control && SaidRefusal()->text == refusal.text;
}

// The first typed number field of the entry of `base` that the strict
// reading refuses. While the entry is typed, a field not filled yet is no
// refusal.
std::optional<EntryRefusal> FirstEntryRefusal(int base)
{
    for (const auto& f : kPositionEntryFields) {
        const int control = DocControl(base, f.field);
        const QString text = ui::ControlText(control);
        if (text.trimmed().isEmpty())
            continue;
        const FieldReading reading =
            ReadTypedField(text, RuleOf("*_Pos", f.column), SettingsDecimals(), QString::fromUtf8(f.name));
        if (reading.outcome == FieldReading::Outcome::Refused)
            return EntryRefusal{control, text, reading.message};
    }
    return std::nullopt;
}

} // namespace

bool TakePositionEntry(int base)
{
    for (const auto& f : kPositionEntryFields) {
        const int control = DocControl(base, f.field);
        const QString text = ui::ControlText(control);
        // The gross price is filled from the net one; only a typed one counts.
        if (f.field == DocFieldGrossPrice && text.trimmed().isEmpty())
            continue;
        const FieldRule& rule = RuleOf("*_Pos", f.column);
        const std::optional<FieldReading> reading = TakeTypedField(control, rule, QString::fromUtf8(f.name));
        if (!reading) {
            if (ReadTypedField(text, rule, SettingsDecimals()).outcome == FieldReading::Outcome::Refused)
                SaidRefusal() = SaidEntryRefusal{control, text};
            return false;
        }
        // A grouped, rounded or signed zero number is written back as the
        // position reads it ("1.234,56" -> "1234.56", "-0" -> "0"); one the
        // position reads alike stays.
        if (TypedTextDiffers(text, *reading))
            ui::SetControlText(control, reading->value.ToPlainText());
    }
    SaidRefusal().reset();
    return true;
}

namespace {

int C(DocumentKind kind, DocControlOffset offset)
{
    return DocControl(kind, offset);
}

QString Text(DocumentKind kind, DocControlOffset offset)
{
    return ui::ControlText(C(kind, offset));
}

void SetText(DocumentKind kind, DocControlOffset offset, const QString& text)
{
    ui::SetControlText(C(kind, offset), text);
}

// ---------------------------------------------------------------------------
// Closing

void CloseDocumentWindow(DocumentKind kind)
{
    SaidRefusal().reset();
    OpenDocument.CurrentPositionNumber = 0;
    SetLoadedPartnerNo(kind, QString());
    CloseWindowAndShowInfoCenter(KindInfo(kind).deskWindow);
}

// ---------------------------------------------------------------------------
// Partner

// The partner values the handler works with, customers and suppliers alike.
struct PartnerValues {
    QString Name1, Name2, Strasse, Land, PLZ, Ort, LKond, ZKond, Vertreter, Rechnungsadresse, Web, Mail, Dokumente;
};

PartnerValues LoadPartner(DocumentKind kind, const QString& number, masterdata::RecordLoad* found)
{
    PartnerValues v;
    if (HasSupplierPartner(kind)) {
        *found = masterdata::LoadSupplier(number);
        const CurrentSupplierRecord& s = CurrentSupplier;
        v = {s.Name1, s.Name2, s.Strasse, s.Land, s.PLZ, s.Ort, s.LKond, s.ZKond, {}, {}, s.Web, s.Mail, s.Dokumente};
    } else {
        *found = masterdata::LoadCustomer(number);
        const CurrentCustomerRecord& c = CurrentCustomer;
        v = {c.Name1, c.Name2, c.Strasse, c.Land, c.PLZ, c.Ort, c.LKond, c.ZKond, c.Vertreter, c.Rechnungsadresse,
             c.Web, c.Mail, c.Dokumente};
    }
    return v;
}

// Shows a partner's condition in a condition list: the entry that names
// it, or none. Nobody agreed a cash discount or a delivery charge for a
// partner that names no condition (or one the list does not offer), so the
// first entry is never taken for it. A cash sale's fixed payment kinds
// ("BAR", "MAESTRO", "KREDITKARTE") take the customer's condition when it
// names one of them and are never left without a payment kind.
void ShowPartnerCondition(int combo, const QString& value, bool firstWhenNone)
{
    const int count = ui::ComboEntryCount(combo);
    if (!value.trimmed().isEmpty())
        for (int i = 0; i < count; ++i)
            if (SameKey(ui::ComboEntryText(combo, i), value)) {
                ui::SetControlState(combo, i);
                return;
            }
    ui::SetControlState(combo, count > 0 && firstWhenNone ? 0 : -1);
}

// The partner's conditions and salesperson in the head fields. A partner
// without a salesperson (a supplier has none) leaves the logged-in user,
// as the window opened.
void ShowPartnerConditions(DocumentKind kind, const PartnerValues& v)
{
    ShowPartnerCondition(C(kind, DocFieldDeliveryTerms), v.LKond, false);
    // A stored cash sale showing no payment kind is a till receipt not paid
    // yet: only the till's payment gives it one, so another customer's
    // condition does not fill the field (the user would be told it was not
    // taken for a kind he never chose).
    const int payment = C(kind, DocFieldPaymentTerms);
    const bool unpaidReceipt = kind == DocumentKind::CashSale && !OpenDocument.CurrentDocumentNumber.isEmpty()
        && OpenDocument.ShownHead(kind, OpenDocument.CurrentDocumentNumber).has_value()
        && ui::ControlText(payment).trimmed().isEmpty();
    if (!unpaidReceipt)
        ShowPartnerCondition(payment, v.ZKond, kind == DocumentKind::CashSale);
    const int staff = C(kind, DocFieldStaff);
    for (int i = 0; i < ui::ComboEntryCount(staff) && !v.Vertreter.trimmed().isEmpty(); ++i)
        if (SameKey(ui::ComboEntryText(staff, i), v.Vertreter)) {
            ui::SetControlState(staff, i);
            return;
        }
    documents::SelectLoggedInUser(staff);
}

void OpenPartnerSearch(DocumentKind kind)
{
    const int target = C(kind, DocFieldPartnerNo);
    if (HasSupplierPartner(kind))
        masterdata::RunSupplierSearchDialog(masterdata::SupplierSearchRequestFor(target));
    else
        masterdata::RunCustomerSearchDialog(masterdata::CustomerSearchRequestFor(target));
}

// `visited`: the customers passed on the way to a billing customer, so
// that a customer naming itself or a ring of customers ends the redirect.
void TakeUpPartner(DocumentKind kind, QStringList visited = {})
{
    const QString number = masterdata::TakeKeyField(C(kind, DocFieldPartnerNo), masterdata::KeyCase::UpperInField);
    ui::CopyTextToClipboard(number);
    if (number.isEmpty())
        return;
    // Passing the field without changing the number keeps what the window
    // shows. A billing redirect always loads the partner it leads to.
    if (visited.isEmpty() && number == LoadedPartnerNo(kind))
        return;
    masterdata::RecordLoad found = masterdata::RecordLoad::NotFound;
    const PartnerValues v = LoadPartner(kind, number, &found);
    // A failed read was reported and says nothing about the partner: the
    // window keeps what it shows, opens no search, and leaving the field
    // again tries once more.
    if (found == masterdata::RecordLoad::ReadFailed)
        return;
    // An unknown number has no address: the field is emptied (no lines of
    // empty parts), and the search below offers the partners there are.
    const QString address = found == masterdata::RecordLoad::Found
                                ? PartnerAddressBlock(v.Name1, v.Name2, v.Strasse, v.Land, v.PLZ, v.Ort)
                                : QString();
    SetText(kind, DocFieldAddress, address);
    visited << number;
    if (const std::optional<QString> billTo = BillingRedirect(number, v.Rechnungsadresse, visited)) {
        // The customer entered first is where the goods go.
        if (visited.size() == 1)
            OpenDocumentHead.Lieferadresse = address;
        SetText(kind, DocFieldAddress, QString());
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Kunden-Nr. ist als Lieferadresse angelegt!"))
                          .Break()
                          .Fixed(QStringLiteral("Kunden-Nr. wird auf hinterlegte Rechnungsadresse geändert")));
        SetText(kind, DocFieldPartnerNo, *billTo);
        TakeUpPartner(kind, visited);
        return;
    }
    ShowPartnerConditions(kind, v);
    if (found != masterdata::RecordLoad::Found) {
        OpenPartnerSearch(kind);
        return;
    }
    SetLoadedPartnerNo(kind, number);
    SetDocumentOkEnabled(kind, true);
    ui::FocusControl(C(kind, DocFieldAddress));
    OpenDocument.CurrentPositionNumber = 0;
}

// The web, mail and documents buttons, with the partner windows' rules: only
// http/https addresses, plain mail addresses and existing folders open.
void OpenPartnerWeb(DocumentKind kind)
{
    const QString web = HasSupplierPartner(kind) ? CurrentSupplier.Web : CurrentCustomer.Web;
    if (platform::Trimmed(web).isEmpty())
        return;
    if (const std::optional<QString> target = masterdata::WebLinkTarget(web))
        ui::OpenWithShell(*target);
    else
        ReportMessage(MessageText().Fixed(QStringLiteral("Keine gültige Web-Adresse:")).Blank().Value(platform::Trimmed(web)));
}

void OpenPartnerMail(DocumentKind kind)
{
    const QString mail = HasSupplierPartner(kind) ? CurrentSupplier.Mail : CurrentCustomer.Mail;
    if (platform::Trimmed(mail).isEmpty())
        return;
    if (const std::optional<QString> target = masterdata::MailLinkTarget(mail))
        ui::OpenWithShell(*target);
    else
        ReportMessage(MessageText().Fixed(QStringLiteral("Keine gültige Mail-Adresse:")).Blank().Value(platform::Trimmed(mail)));
}

bool FolderExists(const QString& path)
{
    return platform::os::FolderExists(path);
}

void OpenPartnerFolder(DocumentKind kind)
{
    const QString folder = HasSupplierPartner(kind) ? CurrentSupplier.Dokumente : CurrentCustomer.Dokumente;
    switch (masterdata::DocumentsFolderState(folder, &FolderExists)) {
    case masterdata::FolderLinkState::Empty:
        return;
    case masterdata::FolderLinkState::Missing:
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Der Dokumenten-Ordner ist nicht vorhanden:"))
                          .Blank()
                          .Value(masterdata::DocumentsFolderPath(folder)));
        return;
    case masterdata::FolderLinkState::Existing:
        ui::OpenWithShell(masterdata::DocumentsFolderPath(folder));
        return;
    }
}

// ---------------------------------------------------------------------------
// Article and prices

void OpenArticleSearch(DocumentKind kind)
{
    masterdata::RunArticleSearchDialog(masterdata::ArticleSearchRequestFor(C(kind, DocFieldArticleNo)));
}

void ShowStoragePlaces(DocumentKind kind)
{
    const int combo = C(kind, DocFieldStoragePlace);
    ui::ClearComboEntries(combo);
    ui::SetControlText(combo, QString());
    if (CurrentArticle.Lagerplatz.isEmpty()) {
        SetText(kind, DocFieldStock, CurrentArticle.Lagerstand);
        ui::SetControlDisabled(combo, true);
        return;
    }
    const StoragePlaceRead read = ReadStoragePlaces(CurrentArticle.Artikelnummer);
    if (!read.ok)
        ReportQueryFailure(PlaceDeskStoragePlacesShown, read.error);
    int fixed = -1;
    for (const StoragePlace& place : read.places) {
        const int index = ui::AddComboEntry(combo, place.name);
        if (place.name == CurrentArticle.Lagerplatz && fixed < 0) {
            fixed = index;
            SetText(kind, DocFieldStock, place.stock);
        }
    }
    if (fixed < 0)
        SetText(kind, DocFieldStock, QString());
    ui::SetControlState(combo, fixed >= 0 ? fixed : (read.places.empty() ? -1 : 0));
}

void TakeUpArticle(DocumentKind kind)
{
    const QString number = masterdata::TakeKeyField(C(kind, DocFieldArticleNo), masterdata::KeyCase::UpperInField);
    // A stored document opened for change: its head, as the window shows
    // it, is stored first, as OK stores it before the first position. Not
    // stored (changed elsewhere, refused), the OK queued behind the field
    // would store it unread: dropped, the user reads the message first.
    if (OpenDocument.EditExistingDoc) {
        if (number.isEmpty())
            return;
        if (!StoreHeadBeforePositions(kind)) {
            DropQueuedClicks(KindInfo(kind).deskWindow, {C(kind, DocButtonOk)});
            return;
        }
    }
    ui::CopyTextToClipboard(number);
    CurrentArticle.Artikelnummer = number;
    if (number.isEmpty())
        return;
    SaidRefusal().reset(); // a new entry: nothing of it said yet
    const masterdata::RecordLoad load = masterdata::LoadArticle(number);
    // A failed read was reported and says nothing about the article: the
    // position keeps what was typed and no search opens.
    if (load == masterdata::RecordLoad::ReadFailed)
        return;
    const bool found = load == masterdata::RecordLoad::Found;
    if (!CurrentArticle.Artikelnummer.isEmpty()) {
        SetText(kind, DocFieldArticleNo, CurrentArticle.Artikelnummer);
        SetText(kind, DocFieldArticleText, CurrentArticle.Artikelbezeichnung);
        ui::FocusControl(C(kind, DocFieldArticleText));
    }
    ui::SetControlColour(C(kind, DocFieldNetPrice), ui::ColourFront, 0);
    ui::SetControlColour(C(kind, DocFieldDiscount1), ui::ColourFront, 0);
    SetText(kind, DocFieldNetPrice, HasSupplierPartner(kind) ? CurrentArticle.EK : CurrentArticle.VK);
    SetText(kind, DocFieldUnit, CurrentArticle.ME);
    masterdata::ApplyPartnerVatTreatment();
    SetText(kind, DocFieldVatRate, CurrentArticle.WGMwst);
    SetText(kind, DocFieldGrossPrice,
            GrossFromNet(Text(kind, DocFieldNetPrice), CurrentArticle.WGMwst, Settings.AmountDecimals));
    RememberShownPrices(static_cast<int>(kind));
    ShowStoragePlaces(kind);
    ShowArticlePicture(C(kind, DocFieldPicture), CurrentArticle.Artikelbild);
    if (!found) {
        ui::SetControlDisabled(C(kind, DocFieldArticleText), false);
        OpenArticleSearch(kind);
        return;
    }
    if (platform::TrimBlanks(CurrentArticle.ArtWG).isEmpty())
        ReportMessage(NoProductGroupText(CurrentArticle.Artikelnummer, QString::fromUtf8(kPositionWithoutGroup)));
    if (!CurrentArticle.Attribute.isEmpty() && CurrentArticle.Attribute != QStringLiteral("**"))
        RunAttributeDialogOfCurrentArticle();
    // The proposal follows the stored positions alone: a number shown for an
    // entry that was refused (or marked for deletion, or a position changed)
    // was never stored and is proposed again. Only when the positions cannot
    // be read does the number shown last go on.
    const TextListRead positions = ReadPositionNumbers(kind, Text(kind, DocFieldNumber));
    if (!positions.ok)
        ReportQueryFailure(PlaceDeskPositionNumbers, positions.error);
    OpenDocument.CurrentPositionNumber =
        NextPositionNumber(positions.ok ? 0 : OpenDocument.CurrentPositionNumber, positions.values);
    SetText(kind, DocFieldPosNo, QString::number(OpenDocument.CurrentPositionNumber));
    for (int offset = DocFieldQuantity; offset <= DocFieldGrossPrice; ++offset)
        if (offset != DocFieldStoragePlace)
            ui::SetControlDisabled(C(kind, static_cast<DocControlOffset>(offset)), false);
    ui::SetControlDisabled(C(kind, DocFieldStoragePlace), CurrentArticle.Lagerplatz.isEmpty());
    ui::SetControlDisabled(C(kind, DocFieldArticleText), false);
    SetDocumentOkEnabled(kind, true);
    ui::FocusControl(C(kind, DocFieldQuantity));
}

// A typed price as the price's statement reads it (the entry's refusals
// are said before: a text it refuses counts as the stored form reads it).
FieldReading TypedPrice(const QString& text)
{
    return ReadTypedField(text, RuleOf("*_Pos", "Preis"), SettingsDecimals());
}

// The value a price field stands for in the computation: what its
// statement took (rounded to the shop's decimals), 0 for nothing.
platform::Money PriceValue(const QString& text, const FieldReading& reading)
{
    if (reading.outcome == FieldReading::Outcome::Value || reading.outcome == FieldReading::Outcome::Rounded)
        return reading.value;
    return platform::Money::ReadStored(text);
}

// True when writing the value read into the field holding `text` loses
// nothing the user typed: the text reads as the value and kept no more
// decimals than the shop's (a rounding is asked on OK).
bool ShowsAsTyped(const QString& text, const FieldReading& reading)
{
    return reading.outcome == FieldReading::Outcome::Value && platform::Money::ReadStored(text) == reading.value;
}

// A number of the entry refused when a field of it is left: said once for
// the text typed, the focus back in the refused field. The OK click that
// took the focus is dropped: the OK would refuse the same entry and say it
// a second time (an OK reached without leaving the field says it itself).
void RefuseOnLeaving(DocumentKind kind, const EntryRefusal& refusal)
{
    if (AlreadySaid(refusal))
        return;
    ReportMessage(refusal.message);
    SaidRefusal() = SaidEntryRefusal{refusal.control, refusal.text};
    DropQueuedClicks(KindInfo(kind).deskWindow, {C(kind, DocButtonOk)});
    ui::FocusControl(refusal.control);
}

// Keeps net and gross price in step after field `left` lost the focus and
// shows the position total. A field the strict reading refuses is said so
// and left as typed, nothing is recomputed.
void PriceFieldLeft(DocumentKind kind, DocControlOffset left)
{
    const int base = static_cast<int>(kind);
    if (const std::optional<EntryRefusal> refusal = FirstEntryRefusal(base)) {
        RefuseOnLeaving(kind, *refusal);
        return;
    }
    SaidRefusal().reset();
    const int decimals = Settings.AmountDecimals;
    // The rate as the position stores it ("19,00" as "19"); one the column's
    // decimals would round ("19,999") stays as typed until OK asks.
    const QString typedVat = Text(kind, DocFieldVatRate);
    const bool vatAsStored = !typedVat.trimmed().isEmpty()
        && ReadTypedField(typedVat, RuleOf("*_Pos", "Mwst"), SettingsDecimals()).outcome == FieldReading::Outcome::Value;
    const QString vat = StoredVatRate(typedVat);
    const QString typedGross = TypedGrossPrice(base);
    // The prices as the one reader takes them ("1.234,56" is 1234.56).
    const FieldReading netRead = TypedPrice(Text(kind, DocFieldNetPrice));
    const FieldReading grossRead = TypedPrice(Text(kind, DocFieldGrossPrice));
    QString net = PriceValue(Text(kind, DocFieldNetPrice), netRead).ToText(decimals);
    QString gross = PriceValue(Text(kind, DocFieldGrossPrice), grossRead).ToText(decimals);
    bool netComputed = false;
    bool grossComputed = false;
    if (!typedGross.isEmpty()) {
        net = NetFromGross(gross, vat, decimals);
        netComputed = true;
    } else if (left != DocFieldDiscount1 && left != DocFieldDiscount2 && left != DocFieldQuantity) {
        gross = GrossFromNet(net, vat, decimals);
        grossComputed = true;
    }
    // A price whose counterpart leaves the range an amount may hold is
    // refused once, naming the field the user typed and what he typed; the
    // computed figure is never shown.
    for (const QString& computed : {net, gross})
        if (!platform::Money::Parse(computed)) {
            const DocControlOffset typedField = typedGross.isEmpty() ? DocFieldNetPrice : DocFieldGrossPrice;
            RefuseOnLeaving(kind, {C(kind, typedField), Text(kind, typedField),
                                   OutOfRangeText(typedField == DocFieldNetPrice ? QStringLiteral("Einzelpreis netto")
                                                                                 : QStringLiteral("Einzelpreis brutto"),
                                                  Text(kind, typedField))});
            return;
        }
    // A computed price is shown as computed; a typed one that the shop's
    // decimals would round, or that is grouped, stays as typed until OK
    // reads it (and asks before it rounds).
    if (netComputed || ShowsAsTyped(Text(kind, DocFieldNetPrice), netRead))
        SetText(kind, DocFieldNetPrice, net);
    if (vatAsStored)
        SetText(kind, DocFieldVatRate, vat);
    if (grossComputed || ShowsAsTyped(Text(kind, DocFieldGrossPrice), grossRead))
        SetText(kind, DocFieldGrossPrice, gross);
    DeskPriceEntry.shownNet = Text(kind, DocFieldNetPrice);
    DeskPriceEntry.shownGross = Text(kind, DocFieldGrossPrice);
    // The total of what will be stored: a quantity with more decimals than
    // the shop keeps is stored rounded to them (OK asks before it rounds), so
    // "0,1" with no quantity decimals shows the total of 0, not of 0.1.
    const PositionAmounts amounts = ComputePositionAmounts(
        {net, Text(kind, DocFieldQuantity), Text(kind, DocFieldDiscount1), Text(kind, DocFieldDiscount2), vat,
         DeskPriceEntry.grossPriced ? gross : QString()},
        Settings.QtyDecimals, decimals);
    SetText(kind, DocFieldPositionNet, amounts.Gesamt);
}

void QuantityLeft(DocumentKind kind)
{
    if (const std::optional<EntryRefusal> refusal = FirstEntryRefusal(static_cast<int>(kind))) {
        RefuseOnLeaving(kind, *refusal);
        return;
    }
    const QString net = Text(kind, DocFieldNetPrice);
    masterdata::ApplySpecialPrice();
    // A special price is a net price: the position is net-priced again.
    if (Text(kind, DocFieldNetPrice) != net)
        RememberShownPrices(static_cast<int>(kind));
    PriceFieldLeft(kind, DocFieldQuantity);
}

void StoragePlaceChosen(DocumentKind kind)
{
    const QString chosen = Text(kind, DocFieldStoragePlace);
    const StoragePlaceRead read = ReadStoragePlaces(CurrentArticle.Artikelnummer);
    if (!read.ok)
        ReportQueryFailure(PlaceDeskStoragePlaceChosen, read.error);
    QString stock;
    for (const StoragePlace& place : read.places)
        if (place.name == chosen) {
            stock = place.stock;
            break;
        }
    SetText(kind, DocFieldStock, platform::Money::ReadStored(stock).ToText(0));
    ui::SetControlToolTip(C(kind, DocFieldStoragePlace), platform::Money::ReadStored(stock).ToText(Settings.QtyDecimals)
                                                            + QStringLiteral(" ") + CurrentArticle.ME);
}

// ---------------------------------------------------------------------------
// Buttons and keys

void RunCalculation(DocumentKind kind)
{
    // The button is only built with the right; the handler asks again, as
    // stored now, so that no other way into the dialog passes by it.
    if (!MayUseRightByKey(UserRight::RightPurchasePrices))
        return;
    LoopSeams.RunCalculationDialog(OpenDocument.CurrentDocBase, Text(kind, DocFieldNumber));
}

void DeleteKey(DocumentKind kind)
{
    // Only the position list deletes; in a field the key is the field's.
    if (ui::FocusedControlNumber() != C(kind, DocListPositions))
        return;
    DocumentSteps.DeletePosition(kind);
}

void PictureDoubleClicked()
{
    if (!CurrentArticle.Artikelbild.isEmpty())
        masterdata::OpenPictureViewerWindow();
}

std::vector<Route> RoutesOf(DocumentKind kind)
{
    std::vector<Route> routes = {
        OnClick(C(kind, DocButtonCancel), [kind] { CloseDocumentWindow(kind); }),
        OnFocusLost(C(kind, DocFieldPartnerNo), [kind] { TakeUpPartner(kind); }),
        OnClick(C(kind, DocButtonPartnerSearch), [kind] { OpenPartnerSearch(kind); }),
        OnCommand(CmdPartnerSearchKey, [kind] { OpenPartnerSearch(kind); }),
        OnClick(C(kind, DocButtonHome), [kind] { OpenPartnerWeb(kind); }),
        OnClick(C(kind, DocButtonMail), [kind] { OpenPartnerMail(kind); }),
        OnClick(C(kind, DocButtonDocuments), [kind] { OpenPartnerFolder(kind); }),
        OnClick(C(kind, DocButtonArticleSearch), [kind] { OpenArticleSearch(kind); }),
        OnFocusLost(C(kind, DocFieldArticleNo), [kind] { TakeUpArticle(kind); }),
        OnFocusLost(C(kind, DocFieldQuantity), [kind] { QuantityLeft(kind); }),
        OnAnyAction(C(kind, DocFieldStoragePlace), [kind] { StoragePlaceChosen(kind); }),
        OnDoubleClick(C(kind, DocFieldPicture), [] { PictureDoubleClicked(); }),
        OnClick(C(kind, DocButtonDeliveryAddress), [] {
            DocumentSteps.RunDeliveryAddressDialog();
        }),
        OnClick(C(kind, DocButtonTexts), [] {
            RunDocumentTextsDialog();
        }),
        OnCommand(CmdDeleteRow, [kind] { DeleteKey(kind); }),
    };
    for (DocControlOffset offset : {DocFieldNetPrice, DocFieldDiscount1, DocFieldDiscount2, DocFieldVatRate,
                                    DocFieldGrossPrice})
        routes.push_back(OnFocusLost(C(kind, offset), [kind, offset] { PriceFieldLeft(kind, offset); }));
    if (KindHasControl(kind, DocButtonCalculation))
        routes.push_back(OnClick(C(kind, DocButtonCalculation), [kind] { RunCalculation(kind); }));
    return routes;
}

} // namespace

void InstallDocumentFieldHandlers()
{
    RegisterProcessStateReset("loop.documents.loaded_partner", [] { LoadedPartners().clear(); });
    RegisterProcessStateReset("loop.documents.desk_price_entry", [] { DeskPriceEntry = {}; });
    RegisterProcessStateReset("loop.documents.said_entry_refusal", [] { SaidRefusal().reset(); });
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        const DocumentKind kind = info.kind;
        RegisterWindowRoutes(HandlerGroup::DocumentWindows, info.deskWindow, RoutesOf(kind));
        RegisterCloseAction(info.deskWindow, [kind] { CloseDocumentWindow(kind); });
    }
}

} // namespace vendrana::loop
