/*
 * Turns what the deletion checks read into the texts a user sees: a refusal, the question before
 * the delete and the first line of a failure. DeleteRefusal first asks ListsOwnRefusal for the
 * list's own, specific refusal. It then adds one line for each reference statement that still has
 * refusing rows, skipping any statement the own refusal already covers. It opens with the generic
 * CannotDelete heading only when there is no own refusal. Every text is built through MessageText,
 * so fixed words and values such as keys and counts stay separate pieces, and nothing here reads
 * the database.
 */
#include "app/masterdata/record_deletion_rules.h"

#include "platform/text/money.h"

#include <algorithm>
#include <vector>

namespace vendrana::masterdata {

namespace {

// Literals are read as UTF-8, so the umlauts in the fixed texts come through intact.
QString Fixed(const char* text)
{
    return QString::fromUtf8(text);
}

QString Count(int n)
{
    return QString::number(n);
}

// "Wollen Sie <lead> <key> wirklich löschen?"
MessageText AskFor(const char* lead, const QString& key)
{
    // The key goes in as a value between the fixed words, never as part of them.
    MessageText question;
    question.Fixed(Fixed(lead)).Blank().Value(key).Blank().Fixed(QStringLiteral("wirklich löschen?"));
    return question;
}

// "<noun> <key> konnte nicht gelöscht werden"
MessageText NotDeleted(const char* noun, const QString& key)
{
    MessageText text;
    text.Fixed(Fixed(noun)).Blank().Value(key).Blank().Fixed(QStringLiteral("konnte nicht gelöscht werden"));
    return text;
}

// "<first>" LF CR "<lead> n <tail>"
MessageText InUse(const char* first, const char* lead, int n, const char* tail)
{
    MessageText text;
    // Break puts the heading on its own line; e.g. first "Warengruppe kann nicht gelöscht werden"
    // and n = 3 give a second line "Diese Warengruppe ist 3 Artikel zugeordnet!".
    text.Fixed(Fixed(first)).Break().Fixed(Fixed(lead)).Blank().Value(Count(n)).Blank().Fixed(Fixed(tail));
    return text;
}

} // namespace

// The stored text is read as money, so "0" and "0,00" count alike; a quantity that reads nonzero
// blocks the delete of an article or a storage place in ListsOwnRefusal.
bool QuantityIsZero(const QString& stored)
{
    return platform::Money::ReadStored(stored).IsZero();
}

namespace {

// The statements a list's own refusal already says (with texts users know).
bool SaidByTheListsOwnRefusal(DeleteList list, const ReferenceRule& rule)
{
    // Builds "table.column", e.g. "Artikel.ArtWG", compared case-sensitively with the names below.
    const QString at = QString::fromLatin1(rule.table) + QLatin1Char('.') + QString::fromLatin1(rule.column);
    // Each list names the statements its own refusal already counts, so DeleteRefusal does not
    // report the same use twice; for any list not named, every refusing statement gets its own
    // line.
    switch (list) {
    case DeleteList::Articles:
        return at == QLatin1String("Stueckliste.ArtNr") || at == QLatin1String("Zaehlliste.ArtNr");
    case DeleteList::Customers:
        // The billing address and the till's customer are counted by the customer check itself
        // (billingAddressOf, tillCustomer).
        return at == QLatin1String("Kunden.Rechnungsadresse") || at == QLatin1String("Einstellungen.Touchkunde");
    case DeleteList::ProductGroups:
        return at == QLatin1String("Artikel.ArtWG");
    case DeleteList::DeliveryTerms:
        return at == QLatin1String("Kunden.LKond") || at == QLatin1String("Lieferanten.LKond");
    case DeleteList::PaymentTerms:
        return at == QLatin1String("Kunden.ZKond") || at == QLatin1String("Lieferanten.ZKond");
    case DeleteList::PriceLists:
        return at == QLatin1String("Kunden.SonderPL");
    default:
        return false;
    }
}

// "<noun> <key> kann nicht gelöscht werden"
MessageText CannotDelete(const DeleteTarget& t)
{
    // Indexed by the DeleteList value, so the order must follow the enum's: one noun for each of
    // the twelve lists, and a list added to the enum needs its noun at the same position here.
    static const char* const nouns[] = {"Artikel", "Kunde", "Lieferant", "Warengruppe", "Lieferkondition",
                                        "Zahlungskondition", "Preisliste", "Artikel", "Lagerplatz", "Benutzer",
                                        "Vorlage", "Vorlage"};
    // Only a price-list article names its list, e.g. "Artikel A1 kann nicht aus der Preisliste P
    // gelöscht werden".
    const bool inList = t.list == DeleteList::PriceListArticles;
    MessageText text;
    text.Fixed(Fixed(nouns[static_cast<int>(t.list)])).Blank().Value(t.key).Blank();
    if (inList)
        text.Fixed(QStringLiteral("kann nicht aus der Preisliste")).Blank().Value(t.listName).Blank().Fixed(
            QStringLiteral("gelöscht werden"));
    else
        text.Fixed(QStringLiteral("kann nicht gelöscht werden"));
    return text;
}

// A statement's refusal with the key and the count as values.
MessageText& AppendInUse(MessageText& text, const ReferenceUse& use)
{
    // The statement's own wording, singular only when exactly one row refuses.
    const QString pattern = QString::fromUtf8(use.refusing == 1 ? use.rule->inUseOne : use.rule->inUseMany);
    QString piece;
    // Replaces %1 with the key and %2 with the refusing count, as values, and keeps the text
    // between them as fixed pieces; any other % stays literal. E.g. "%2 Belege nennen %1" with key
    // K7 and 3 rows gives Value "3", Fixed " Belege nennen ", Value "K7".
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('%') && i + 1 < pattern.size()
            && (pattern.at(i + 1) == QLatin1Char('1') || pattern.at(i + 1) == QLatin1Char('2'))) {
            if (!piece.isEmpty())
                text.Fixed(piece);
            piece.clear();
            text.Value(pattern.at(i + 1) == QLatin1Char('1') ? use.key : Count(use.refusing));
            ++i;
        } else {
            piece += pattern.at(i);
        }
    }
    // Flushes the text after the last placeholder, or the whole pattern when it has none.
    if (!piece.isEmpty())
        text.Fixed(piece);
    return text;
}

// Declared here so DeleteRefusal, defined above it, can call it.
std::optional<MessageText> ListsOwnRefusal(const DeleteTarget& t, const DeleteFacts& f);

} // namespace

std::optional<MessageText> DeleteRefusal(const DeleteTarget& t, const DeleteFacts& f)
{
    std::optional<MessageText> refusal = ListsOwnRefusal(t, f);
    for (const ReferenceUse& use : f.references) {
        // A statement whose rows all go with the delete (refusing 0) adds no line.
        if (use.refusing <= 0 || SaidByTheListsOwnRefusal(t.list, *use.rule))
            continue;
        // The generic heading appears only when the list's own check said nothing; otherwise the
        // statements' lines follow the own refusal.
        if (!refusal)
            refusal = CannotDelete(t);
        // Each statement starts its own line.
        AppendInUse(refusal->Break(), use);
    }
    return refusal;
}

namespace {

std::optional<MessageText> ListsOwnRefusal(const DeleteTarget& t, const DeleteFacts& f)
{
    // uses is the list's main count, filled by CheckDeletion: bill-of-material rows for articles,
    // open invoices for customers, open orders for suppliers, articles for product groups,
    // addresses for conditions, and customers for price lists.
    const int n = f.uses;
    switch (t.list) {
    // Only the first article rule that applies is returned, in this order: bill of material, stock
    // quantities, emptied price lists, count list.
    case DeleteList::Articles:
        if (n > 0)
            return InUse("Artikel kann nicht gelöscht werden", "Diese Artikel ist noch", n,
                         "Stueckliste(n) zugeordnet!");
        // Any of the three stored quantities reading nonzero refuses; with no article row the list
        // is empty and nothing refuses here.
        if (std::any_of(f.articleQuantities.begin(), f.articleQuantities.end(),
                        [](const QString& stored) { return !QuantityIsZero(stored); }))
            return MessageText().Fixed(
                QStringLiteral("Artikel mit Lagerstand, reservierter oder bestellter Menge kann nicht gelöscht werden!"));
        // A list made only of this article's price would go with it while
        // customers are still given it.
        if (f.emptiedListCustomers > 0)
            return MessageText()
                .Fixed(QStringLiteral("Artikel kann nicht gelöscht werden"))
                .Break()
                .Fixed(QStringLiteral("Er ist der letzte Artikel der Sonder-Preisliste"))
                .Blank()
                .Value(f.emptiedLists)
                .Text(QStringLiteral(","))
                .Blank()
                .Fixed(QStringLiteral("die noch Kunden zugeordnet ist (Anzahl Kunden:"))
                .Blank()
                .Value(QString::number(f.emptiedListCustomers))
                .Text(QStringLiteral(")."));
        // The count list could no longer be booked without the article.
        if (f.countListRows > 0)
            return MessageText()
                .Fixed(QStringLiteral("Artikel kann nicht gelöscht werden"))
                .Break()
                .Fixed(QStringLiteral("Dieser Artikel ist noch in der Zählliste der Inventur enthalten!"));
        return std::nullopt;
    case DeleteList::Customers:
    // Customers and suppliers share one text: a heading, then one line for each positive count,
    // singular or plural by that count.
    case DeleteList::Suppliers: {
        const bool customer = t.list == DeleteList::Customers;
        // One line for each kind of record that still refers to the partner.
        struct Use {
            int count;
            const char* one;
            const char* many;
        };
        // The first entry takes uses, which holds open invoices for a customer and open orders for
        // a supplier.
        const std::vector<Use> uses =
            customer ? std::vector<Use>{{n, "offene Rechnung vorhanden!", "offene Rechnungen vorhanden!"},
                                        {f.openOrders, "offener Auftrag vorhanden!", "offene Aufträge vorhanden!"},
                                        {f.openDeliveryNotes, "offener Lieferschein vorhanden!",
                                         "offene Lieferscheine vorhanden!"}}
                     : std::vector<Use>{{n, "offene Bestellung vorhanden!", "offene Bestellungen vorhanden!"},
                                        {f.openIncomingInvoices, "offene Eingangsrechnung vorhanden!",
                                         "offene Eingangsrechnungen vorhanden!"}};
        const bool billing = customer && f.billingAddressOf > 0;
        const bool till = customer && f.tillCustomer > 0;
        // Refuses when any count is positive; e.g. 0 invoices, 2 orders and 0 delivery notes give
        // the heading and one line "Es sind noch 2 offene Aufträge vorhanden!".
        bool any = billing || till;
        for (const Use& use : uses)
            any = any || use.count > 0;
        if (!any)
            return std::nullopt;
        MessageText text;
        text.Fixed(customer ? QStringLiteral("Kunde") : QStringLiteral("Lieferant"))
            .Blank()
            .Value(t.key)
            .Blank()
            .Fixed(QStringLiteral("kann nicht gelöscht werden"));
        for (const Use& use : uses) {
            if (use.count <= 0)
                continue;
            text.Break()
                .Fixed(use.count == 1 ? QStringLiteral("Es ist noch") : QStringLiteral("Es sind noch"))
                .Blank()
                .Value(Count(use.count))
                .Blank()
                .Fixed(Fixed(use.count == 1 ? use.one : use.many));
        }
        // The billing-address and till lines come after the document counts.
        if (billing)
            text.Break()
                .Fixed(QStringLiteral("Der Kunde ist noch bei"))
                .Blank()
                .Value(Count(f.billingAddressOf))
                .Blank()
                .Fixed(QStringLiteral("Kunden als Rechnungsadresse eingetragen!"));
        if (till)
            text.Break().Fixed(QStringLiteral(
                "Der Kunde ist in \"Optionen\" als \"Standard-Kundennummer\" der Kasse eingetragen!"));
        return text;
    }
    case DeleteList::ProductGroups:
        if (n > 0)
            return InUse("Warengruppe kann nicht gelöscht werden", "Diese Warengruppe ist", n, "Artikel zugeordnet!");
        return std::nullopt;
    case DeleteList::DeliveryTerms:
        if (n > 0)
            return InUse("Kondition kann nicht gelöscht werden", "Diese Lieferkondition ist", n,
                         "Adressen zugeordnet!");
        return std::nullopt;
    case DeleteList::PaymentTerms:
        if (n > 0)
            return InUse("Kondition kann nicht gelöscht werden", "Diese Zahlungskondition ist", n,
                         "Adressen zugeordnet!");
        return std::nullopt;
    case DeleteList::PriceLists:
        if (n > 0)
            return InUse("Preisliste kann nicht gelöscht werden", "Diese Preisliste ist", n, "Adressen zugeordnet!");
        return std::nullopt;
    case DeleteList::StoragePlaces:
        // The default place is named even when it also holds stock.
        if (t.key == t.defaultPlace || (!f.defaultPlace.isEmpty() && t.key == f.defaultPlace))
            return MessageText()
                .Fixed(QStringLiteral("Lagerplatz kann nicht gelöscht werden"))
                .Break()
                .Fixed(QStringLiteral("Dieser Lagerplatz ist als Standard-Lagerort für Artikel"))
                .Blank()
                .Value(t.article)
                .Blank()
                .Fixed(QStringLiteral("angelegt!"));
        // Checked only after the default place; placeStock is the stock summed over all of the
        // place's rows, so a place split across rows refuses when the sum is nonzero.
        if (!QuantityIsZero(f.placeStock))
            return MessageText()
                .Fixed(QStringLiteral("Lagerplatz kann nicht gelöscht werden"))
                .Break()
                .Fixed(QStringLiteral("Auf diesem Lagerplatz ist noch ein Lagerbestand vorhanden!"));
        return std::nullopt;
    case DeleteList::Users:
        // Only the user who is logged in is refused here; any other user passes this check.
        if (t.key == t.loggedInUser)
            return MessageText().Fixed(QStringLiteral("Sie können den aktuell angemeldeten Benutzer nicht löschen!"));
        return std::nullopt;
    // These lists have no check of their own; only reference statements can refuse them.
    case DeleteList::PriceListArticles:
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Most lists go through AskFor; price-list articles and storage places name a second value (the
// list, the article), so they build their text here.
MessageText DeleteQuestion(const DeleteTarget& t)
{
    switch (t.list) {
    case DeleteList::Articles:
        return AskFor("Wollen Sie den Artikel", t.key);
    case DeleteList::Customers:
        return AskFor("Wollen Sie die Kunden-Nr.", t.key);
    case DeleteList::Suppliers:
        return AskFor("Wollen Sie die Lieferantennummer", t.key);
    case DeleteList::ProductGroups:
        return AskFor("Wollen Sie die Warengruppe", t.key);
    case DeleteList::DeliveryTerms:
    case DeleteList::PaymentTerms:
        // Conditions have no noun, so the key follows "Wollen Sie" directly.
        return AskFor("Wollen Sie", t.key);
    case DeleteList::PriceLists:
        return AskFor("Wollen Sie die komplette Preisliste", t.key);
    case DeleteList::PriceListArticles:
        return MessageText()
            .Fixed(QStringLiteral("Wollen Sie"))
            .Blank()
            .Value(t.key)
            .Blank()
            .Fixed(QStringLiteral("aus der Preisliste"))
            .Blank()
            .Value(t.listName)
            .Blank()
            .Fixed(QStringLiteral("wirklich löschen?"));
    case DeleteList::StoragePlaces:
        return MessageText()
            .Fixed(QStringLiteral("Wollen Sie den Lagerplatz"))
            .Blank()
            .Value(t.key)
            .Blank()
            .Fixed(QStringLiteral("für Artikelnummer"))
            .Blank()
            .Value(t.article)
            .Blank()
            .Fixed(QStringLiteral("wirklich löschen?"));
    case DeleteList::Users:
        return AskFor("Wollen Sie Benutzer", t.key);
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        return AskFor("Wollen Sie die Vorlage", t.key);
    }
    // Reached only for a value outside the enum, which gets an empty text.
    return {};
}

// Follows DeleteQuestion's cases; a price-list article again names its list as a second value.
MessageText DeleteFailureText(const DeleteTarget& t)
{
    switch (t.list) {
    case DeleteList::Articles:
        return NotDeleted("Artikel", t.key);
    case DeleteList::Customers:
        return NotDeleted("Kunden-Nr.", t.key);
    case DeleteList::Suppliers:
        return NotDeleted("Lieferant", t.key);
    case DeleteList::ProductGroups:
        return NotDeleted("Warengruppe", t.key);
    case DeleteList::DeliveryTerms:
        return NotDeleted("Lieferkondition", t.key);
    case DeleteList::PaymentTerms:
        return NotDeleted("Zahlungskondition", t.key);
    case DeleteList::PriceLists:
        return NotDeleted("Preisliste", t.key);
    case DeleteList::PriceListArticles:
        return MessageText()
            .Fixed(QStringLiteral("Artikel"))
            .Blank()
            .Value(t.key)
            .Blank()
            .Fixed(QStringLiteral("konnte nicht aus Preisliste"))
            .Blank()
            .Value(t.listName)
            .Blank()
            .Fixed(QStringLiteral("gelöscht werden"));
    case DeleteList::StoragePlaces:
        return NotDeleted("Lagerplatz", t.key);
    case DeleteList::Users:
        return NotDeleted("Benutzer", t.key);
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        return NotDeleted("Vorlage", t.key);
    }
    return {};
}

} // namespace vendrana::masterdata
