#include "app/masterdata/record_deletion_rules.h"

#include "platform/text/money.h"

#include <algorithm>
#include <vector>

namespace vendrana::masterdata {

namespace {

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
    text.Fixed(Fixed(first)).Break().Fixed(Fixed(lead)).Blank().Value(Count(n)).Blank().Fixed(Fixed(tail));
    return text;
}

} // namespace

bool QuantityIsZero(const QString& stored)
{
    return platform::Money::ReadStored(stored).IsZero();
}

std::optional<MessageText> DeleteRefusal(const DeleteTarget& t, const DeleteFacts& f)
{
    const int n = f.uses;
    switch (t.list) {
    case DeleteList::Articles:
        if (n > 0)
            return InUse("Artikel kann nicht gelöscht werden", "Diese Artikel ist noch", n,
                         "Stueckliste(n) zugeordnet!");
        if (std::any_of(f.articleQuantities.begin(), f.articleQuantities.end(),
                        [](const QString& stored) { return !QuantityIsZero(stored); }))
            return MessageText().Fixed(
                QStringLiteral("Artikel mit Lagerstand, reservierter oder bestellter Menge kann nicht gelöscht werden!"));
        // The count list could no longer be booked without the article.
        if (f.countListRows > 0)
            return MessageText()
                .Fixed(QStringLiteral("Artikel kann nicht gelöscht werden"))
                .Break()
                .Fixed(QStringLiteral("Dieser Artikel ist noch in der Zählliste der Inventur enthalten!"));
        return std::nullopt;
    case DeleteList::Customers:
    case DeleteList::Suppliers: {
        const bool customer = t.list == DeleteList::Customers;
        // One line for each kind of record that still refers to the partner.
        struct Use {
            int count;
            const char* one;
            const char* many;
        };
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
        if (!QuantityIsZero(f.placeStock))
            return MessageText()
                .Fixed(QStringLiteral("Lagerplatz kann nicht gelöscht werden"))
                .Break()
                .Fixed(QStringLiteral("Auf diesem Lagerplatz ist noch ein Lagerbestand vorhanden!"));
        return std::nullopt;
    case DeleteList::Users:
        if (t.key == t.loggedInUser)
            return MessageText().Fixed(QStringLiteral("Sie können den aktuell angemeldeten Benutzer nicht löschen!"));
        return std::nullopt;
    case DeleteList::PriceListArticles:
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        return std::nullopt;
    }
    return std::nullopt;
}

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
    return {};
}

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
