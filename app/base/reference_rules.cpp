#include "app/base/reference_rules.h"

#include "app/base/keys.h"

namespace vendrana {

namespace {

std::vector<ReferenceRule> BuildReferenceRules()
{
    const QString import = QStringLiteral("Import");
    const QString customers = QStringLiteral("Kunden");
    const QString suppliers = QStringLiteral("Lieferanten");
    const QString documents = QStringLiteral("Belegkopf");
    const QString positions = QStringLiteral("Belegposition");
    const char* const deliveryTerms = "Diese Lieferkondition ist nicht angelegt.";
    const char* const paymentTerms = "Diese Zahlungskondition ist nicht angelegt.";
    const char* const article = "Dieser Artikel ist nicht angelegt.";
    using W = WhenTargetDeleted;
    // A document keeps the codes it was written with: it is what was agreed
    // and printed then.
    const W keeps = W::DocumentKeeps;
    return {
        // Partners: the terms, the special price list and the salesperson
        // are chosen from their combo boxes; the customer billed is a
        // customer. A partner's code is its own setting: the code stays
        // while a partner holds it.
        {"Kunden", "LKond", "Lieferkonditionen", "LK", "", false, true, deliveryTerms, W::Refuse, "",
         "Die Lieferkondition %1 ist noch einem Kunden zugeordnet.",
         "Die Lieferkondition %1 ist noch %2 Kunden zugeordnet.", {customers, import}},
        {"Kunden", "ZKond", "Zahlungskonditionen", "ZK", "", false, true, paymentTerms, W::Refuse, "",
         "Die Zahlungskondition %1 ist noch einem Kunden zugeordnet.",
         "Die Zahlungskondition %1 ist noch %2 Kunden zugeordnet.", {customers, import}},
        {"Kunden", "SonderPL", "Sonderpreislisten", "Preisliste", "", false, true,
         "Diese Sonder-Preisliste ist nicht angelegt.", W::Refuse, "",
         "Die Preisliste %1 ist noch einem Kunden zugeordnet.", "Die Preisliste %1 ist noch %2 Kunden zugeordnet.",
         {customers, import}},
        {"Kunden", "Vertreter", "Benutzer", "Name", "VK = '1'", false, true,
         "Kein Benutzer dieses Namens ist als Verkäufer angelegt.", W::Refuse, "",
         "Der Benutzer %1 ist noch einem Kunden als Vertreter zugeordnet.",
         "Der Benutzer %1 ist noch %2 Kunden als Vertreter zugeordnet.", {customers, import}},
        {"Kunden", "Rechnungsadresse", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
         W::Refuse, "", "Der Kunde %1 ist noch bei einem Kunden als Rechnungsadresse eingetragen.",
         "Der Kunde %1 ist noch bei %2 Kunden als Rechnungsadresse eingetragen.", {customers, import}},
        {"Lieferanten", "LKond", "Lieferkonditionen", "LK", "", false, true, deliveryTerms, W::Refuse, "",
         "Die Lieferkondition %1 ist noch einem Lieferanten zugeordnet.",
         "Die Lieferkondition %1 ist noch %2 Lieferanten zugeordnet.", {suppliers, import}},
        {"Lieferanten", "ZKond", "Zahlungskonditionen", "ZK", "", false, true, paymentTerms, W::Refuse, "",
         "Die Zahlungskondition %1 ist noch einem Lieferanten zugeordnet.",
         "Die Zahlungskondition %1 ist noch %2 Lieferanten zugeordnet.", {suppliers, import}},
        // Articles: the product group gives the article its VAT rate; the
        // supplier is where it is ordered. Both stay while an article names them.
        {"Artikel", "ArtWG", "Warengruppen", "WG", "", false, true, "Diese Warengruppe ist nicht angelegt.", W::Refuse,
         "", "Die Warengruppe %1 ist noch einem Artikel zugeordnet.",
         "Die Warengruppe %1 ist noch %2 Artikeln zugeordnet.", {QStringLiteral("Artikel"), import}},
        {"Artikel", "Lieferant", "Lieferanten", "LiefNr", "", true, true, "Dieser Lieferant ist nicht angelegt.",
         W::Refuse, "", "Der Lieferant %1 ist noch einem Artikel als Lieferant zugeordnet.",
         "Der Lieferant %1 ist noch %2 Artikeln als Lieferant zugeordnet.", {QStringLiteral("Artikel"), import}},
        // Documents: the partner taken up by its number, the terms chosen
        // from their combo boxes. A partner that
        // documents name is not deleted: a new partner under its number
        // would take over its documents in every evaluation and list.
        {"Angebote_Head", "Kundennummer", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
         W::Refuse, "", "Der Kunde %1 ist noch in einem Angebot genannt.",
         "Der Kunde %1 ist noch in %2 Angeboten genannt.", {documents, import}},
        {"Auftrag_Head", "Kundennummer", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
         W::Refuse, "", "Der Kunde %1 ist noch in einem Auftrag genannt.",
         "Der Kunde %1 ist noch in %2 Aufträgen genannt.", {documents, import}},
        {"Lieferschein_Head", "Kundennummer", "Kunden", "Kundennummer", "", true, true,
         "Dieser Kunde ist nicht angelegt.", W::Refuse, "", "Der Kunde %1 ist noch in einem Lieferschein genannt.",
         "Der Kunde %1 ist noch in %2 Lieferscheinen genannt.", {documents, import}},
        {"Rechnung_Head", "Kundennummer", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
         W::Refuse, "", "Der Kunde %1 ist noch in einer Rechnung genannt.",
         "Der Kunde %1 ist noch in %2 Rechnungen genannt.", {documents, import}},
        // A cash sale is written at the till and the desk only (the import
        // never writes them).
        {"Barverkauf_Head", "Kundennummer", "Kunden", "Kundennummer", "", true, true,
         "Dieser Kunde ist nicht angelegt.", W::Refuse, "", "Der Kunde %1 ist noch in einem Barverkauf genannt.",
         "Der Kunde %1 ist noch in %2 Barverkäufen genannt.", {documents, QStringLiteral("Kasse")}},
        {"Bestellung_Head", "LiefNr", "Lieferanten", "LiefNr", "", true, true, "Dieser Lieferant ist nicht angelegt.",
         W::Refuse, "", "Der Lieferant %1 ist noch in einer Bestellung genannt.",
         "Der Lieferant %1 ist noch in %2 Bestellungen genannt.", {documents, import}},
        {"ER_Head", "LiefNr", "Lieferanten", "LiefNr", "", true, true, "Dieser Lieferant ist nicht angelegt.",
         W::Refuse, "", "Der Lieferant %1 ist noch in einer Eingangsrechnung genannt.",
         "Der Lieferant %1 ist noch in %2 Eingangsrechnungen genannt.", {documents, import}},
        // An inquiry names a supplier, or a customer when the shop sends its
        // inquiries to customers (a print option): its partner number is not
        // checked where it is written, but neither partner it names is
        // deleted while the inquiry names it.
        {"Anfrage_Head", "LiefNr", "Lieferanten", "LiefNr", "", true, true, "", W::Refuse, "",
         "Der Lieferant %1 ist noch in einer Anfrage genannt.", "Der Lieferant %1 ist noch in %2 Anfragen genannt.",
         {documents, import}},
        {"Anfrage_Head", "LiefNr", "Kunden", "Kundennummer", "", true, true, "", W::Refuse, "",
         "Der Kunde %1 ist noch in einer Anfrage genannt.", "Der Kunde %1 ist noch in %2 Anfragen genannt.",
         {documents, import}},
        {"*_Head", "LK", "Lieferkonditionen", "LK", "", false, true, deliveryTerms, keeps, "", "", "",
         {documents, import}},
        {"*_Head", "ZK", "Zahlungskonditionen", "ZK", "", false, true, paymentTerms, keeps, "", "", "",
         {documents, import}},
        // An article that document positions or the stock journal name is
        // not deleted: one made anew under its number would take over their
        // quantities (a deleted document's stock comes back to it) and their
        // history. The import writes neither.
        {"Angebote_Pos", "ArtNr", "Artikel", "Artikelnummer", "", true, true, article, W::Refuse, "",
         "Der Artikel %1 ist noch in einer Angebotsposition genannt.",
         "Der Artikel %1 ist noch in %2 Angebotspositionen genannt.", {positions}},
        {"Auftrag_Pos", "ArtNr", "Artikel", "Artikelnummer", "", true, true, article, W::Refuse, "",
         "Der Artikel %1 ist noch in einer Auftragsposition genannt.",
         "Der Artikel %1 ist noch in %2 Auftragspositionen genannt.", {positions}},
        {"Lieferschein_Pos", "ArtNr", "Artikel", "Artikelnummer", "", true, true, article, W::Refuse, "",
         "Der Artikel %1 ist noch in einer Lieferscheinposition genannt.",
         "Der Artikel %1 ist noch in %2 Lieferscheinpositionen genannt.", {positions}},
        {"Rechnung_Pos", "ArtNr", "Artikel", "Artikelnummer", "", true, true, article, W::Refuse, "",
         "Der Artikel %1 ist noch in einer Rechnungsposition genannt.",
         "Der Artikel %1 ist noch in %2 Rechnungspositionen genannt.", {positions}},
        {"Barverkauf_Pos", "ArtNr", "Artikel", "Artikelnummer", "", true, true, article, W::Refuse, "",
         "Der Artikel %1 ist noch in einer Barverkaufsposition genannt.",
         "Der Artikel %1 ist noch in %2 Barverkaufspositionen genannt.", {positions, QStringLiteral("Kasse")}},
        {"Anfrage_Pos", "ArtNr", "Artikel", "Artikelnummer", "", true, true, article, W::Refuse, "",
         "Der Artikel %1 ist noch in einer Anfrageposition genannt.",
         "Der Artikel %1 ist noch in %2 Anfragepositionen genannt.", {positions}},
        {"Bestellung_Pos", "ArtNr", "Artikel", "Artikelnummer", "", true, true, article, W::Refuse, "",
         "Der Artikel %1 ist noch in einer Bestellposition genannt.",
         "Der Artikel %1 ist noch in %2 Bestellpositionen genannt.", {positions, QStringLiteral("Bestellvorschlag")}},
        {"ER_Pos", "ArtNr", "Artikel", "Artikelnummer", "", true, true, article, W::Refuse, "",
         "Der Artikel %1 ist noch in einer Eingangsrechnungsposition genannt.",
         "Der Artikel %1 ist noch in %2 Eingangsrechnungspositionen genannt.",
         {positions, QStringLiteral("Wareneingang")}},
        {"Lager", "ArtNr", "Artikel", "Artikelnummer", "", true, false, article, W::Refuse, "",
         "Der Artikel %1 hat noch eine Buchung im Lagerjournal.",
         "Der Artikel %1 hat noch %2 Buchungen im Lagerjournal.",
         {QStringLiteral("Lagerbuchung"), positions, QStringLiteral("Wareneingang"), QStringLiteral("Inventur")}},
        // Rows that belong to an article.
        // A special price is the article's price in a list: without the
        // article it means nothing, and a new article of the same number
        // must not inherit it for every customer of the list.
        {"Sonderpreislisten", "ArtNr", "Artikel", "Artikelnummer", "", true, false, article, W::GoesWith, "", "", "",
         {QStringLiteral("Sonderpreisliste"), import}},
        // The bill of materials of a set is part of the set article.
        {"Stueckliste", "Setartikel", "Artikel", "Artikelnummer", "", true, false, article, W::GoesWith, "", "", "",
         {QStringLiteral("Stückliste"), import}},
        // A component is part of another article's set: that set stays whole.
        {"Stueckliste", "ArtNr", "Artikel", "Artikelnummer", "", true, false, article, W::Refuse, "",
         "Der Artikel %1 ist noch in einer Stückliste enthalten.",
         "Der Artikel %1 ist noch in %2 Stücklisten enthalten.", {QStringLiteral("Stückliste"), import}},
        // A till key would sell an article that is gone.
        {"Tastenbelegung", "Artikelnummer", "Artikel", "Artikelnummer", "", true, true, article, W::Refuse, "",
         "Der Artikel %1 liegt noch auf einer Kassentaste (Tastenbelegung).",
         "Der Artikel %1 liegt noch auf %2 Kassentasten (Tastenbelegung).", {QStringLiteral("Tastenbelegung"), import}},
        // A storage place row is the article's stock at that place: an empty
        // one goes with the article, one holding stock keeps it.
        {"Lagerplatz", "Artikelnummer", "Artikel", "Artikelnummer", "", true, false, article, W::GoesWith,
         "CAST(REPLACE(COALESCE(Lagerstand_U, ''), ',', '.') AS REAL) = 0",
         "Der Artikel %1 hat noch auf einem Lagerplatz Bestand.",
         "Der Artikel %1 hat noch auf %2 Lagerplätzen Bestand.", {QStringLiteral("Artikel"), import}},
        // The count list could no longer be booked without the article or place.
        {"Zaehlliste", "ArtNr", "Artikel", "Artikelnummer", "", true, false, article, W::Refuse, "",
         "Der Artikel %1 ist noch in der Zählliste der Inventur enthalten.",
         "Der Artikel %1 ist noch in der Zählliste der Inventur enthalten.", {QStringLiteral("Inventur"), import}},
        {"Zaehlliste", "Lagerplatz_I", "Lagerplatz", "Lagerbezeichnung", "", false, true,
         "Dieser Lagerplatz ist nicht angelegt.", W::Refuse, "",
         "Der Lagerplatz %1 ist noch in der Zählliste der Inventur enthalten.",
         "Der Lagerplatz %1 ist noch in %2 Zeilen der Zählliste der Inventur enthalten.",
         {QStringLiteral("Inventur"), import}},
        // The customer the till sells to when the receipt names no other:
        // typed in the options window ("Standard-Kundennummer"), or chosen
        // at the till when none is set. Empty: the till asks for one. The
        // import never writes the settings row. The customer cannot be
        // deleted while it is the till's (said by the customer list's own
        // refusal, record_deletion_rules.cpp).
        {"Einstellungen", "Touchkunde", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
         W::Refuse, "", "Der Kunde %1 ist in \"Optionen\" als \"Standard-Kundennummer\" der Kasse eingetragen.",
         "Der Kunde %1 ist in \"Optionen\" als \"Standard-Kundennummer\" der Kasse eingetragen.",
         {QStringLiteral("Optionen"), QStringLiteral("Kasse")}},
    };
}

QString QuotedInReference(const QString& text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

} // namespace

const std::vector<ReferenceRule>& ReferenceRules()
{
    static const std::vector<ReferenceRule> rules = BuildReferenceRules();
    return rules;
}

const ReferenceRule* ReferenceRuleOf(const QString& table, const QString& column)
{
    // A table's own statement first, then the one of every document head.
    const QString heads = QStringLiteral("*_Head");
    for (const QString& key : {table, table.endsWith(QStringLiteral("_Head"), Qt::CaseInsensitive) ? heads : QString()})
        for (const ReferenceRule& rule : ReferenceRules())
            if (*rule.missing && !key.isEmpty() && key.compare(QLatin1String(rule.table), Qt::CaseInsensitive) == 0
                && column.compare(QLatin1String(rule.column), Qt::CaseInsensitive) == 0)
                return &rule;
    return nullptr;
}

QString ReferenceRefusal(const ReferenceRule& rule, const QString& field, const QString& value)
{
    if (value.trimmed().isEmpty())
        return QStringLiteral("Bitte im Feld ") + QuotedInReference(field) + QStringLiteral(" einen Wert angeben!");
    return QStringLiteral("Im Feld ") + QuotedInReference(field) + QStringLiteral(" ist ") + QuotedInReference(value)
        + QStringLiteral(" nicht zulässig: ") + QString::fromUtf8(rule.missing);
}

QString ReferenceInUse(const ReferenceRule& rule, const QString& key, int count)
{
    // The count first: a key holding "%2" stays as it is.
    return QString::fromUtf8(count == 1 ? rule.inUseOne : rule.inUseMany)
        .replace(QStringLiteral("%2"), QString::number(count))
        .replace(QStringLiteral("%1"), key);
}

const QStringList& PartnerVatTreatments()
{
    static const QStringList treatments{QStringLiteral("Inland mit Mwst"), QStringLiteral("IG ohne Mwst"),
                                        QStringLiteral("Drittland o.Mwst")};
    return treatments;
}

QString StoredVatTreatment(const QString& value)
{
    for (const QString& treatment : PartnerVatTreatments())
        if (SameKey(value, treatment))
            return treatment;
    return QString();
}

QString VatTreatmentRefusal(const QString& field, const QString& value)
{
    const QStringList& all = PartnerVatTreatments();
    return QStringLiteral("Im Feld ") + QuotedInReference(field) + QStringLiteral(" ist ") + QuotedInReference(value)
        + QStringLiteral(" nicht zulässig: erlaubt sind ") + QuotedInReference(all.at(0)) + QStringLiteral(", ")
        + QuotedInReference(all.at(1)) + QStringLiteral(" und ") + QuotedInReference(all.at(2)) + QStringLiteral(".");
}

} // namespace vendrana
