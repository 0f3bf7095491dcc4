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
    const char* const deliveryTerms = "Diese Lieferkondition ist nicht angelegt.";
    const char* const paymentTerms = "Diese Zahlungskondition ist nicht angelegt.";
    const char* const article = "Dieser Artikel ist nicht angelegt.";
    return {
        // Partners: the terms, the special price list and the salesperson
        // are chosen from their combo boxes; the customer billed is a
        // customer.
        {"Kunden", "LKond", "Lieferkonditionen", "LK", "", false, true, deliveryTerms, {customers, import}},
        {"Kunden", "ZKond", "Zahlungskonditionen", "ZK", "", false, true, paymentTerms, {customers, import}},
        {"Kunden", "SonderPL", "Sonderpreislisten", "Preisliste", "", false, true,
         "Diese Sonder-Preisliste ist nicht angelegt.", {customers, import}},
        {"Kunden", "Vertreter", "Benutzer", "Name", "VK = '1'", false, true,
         "Kein Benutzer dieses Namens ist als Verkäufer angelegt.", {customers, import}},
        {"Kunden", "Rechnungsadresse", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
         {import}},
        {"Lieferanten", "LKond", "Lieferkonditionen", "LK", "", false, true, deliveryTerms, {suppliers, import}},
        {"Lieferanten", "ZKond", "Zahlungskonditionen", "ZK", "", false, true, paymentTerms, {suppliers, import}},
        // Articles: the product group gives the article its VAT rate.
        {"Artikel", "ArtWG", "Warengruppen", "WG", "", false, true, "Diese Warengruppe ist nicht angelegt.",
         {QStringLiteral("Artikel"), import}},
        {"Artikel", "Lieferant", "Lieferanten", "LiefNr", "", true, true, "Dieser Lieferant ist nicht angelegt.",
         {QStringLiteral("Artikel"), import}},
        // Documents: the partner taken up by its number, the terms chosen
        // from their combo boxes (an inquiry may be addressed to a customer
        // or a supplier, so its partner is not checked).
        {"Angebote_Head", "Kundennummer", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
         {documents, import}},
        {"Auftrag_Head", "Kundennummer", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
         {documents, import}},
        {"Lieferschein_Head", "Kundennummer", "Kunden", "Kundennummer", "", true, true,
         "Dieser Kunde ist nicht angelegt.", {documents, import}},
        {"Rechnung_Head", "Kundennummer", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
         {documents, import}},
        {"Bestellung_Head", "LiefNr", "Lieferanten", "LiefNr", "", true, true, "Dieser Lieferant ist nicht angelegt.",
         {documents, import}},
        {"ER_Head", "LiefNr", "Lieferanten", "LiefNr", "", true, true, "Dieser Lieferant ist nicht angelegt.",
         {documents, import}},
        {"*_Head", "LK", "Lieferkonditionen", "LK", "", false, true, deliveryTerms, {documents, import}},
        {"*_Head", "ZK", "Zahlungskonditionen", "ZK", "", false, true, paymentTerms, {documents, import}},
        // Rows that belong to an article.
        {"Sonderpreislisten", "ArtNr", "Artikel", "Artikelnummer", "", true, false, article,
         {QStringLiteral("Sonderpreisliste"), import}},
        {"Stueckliste", "Setartikel", "Artikel", "Artikelnummer", "", true, false, article,
         {QStringLiteral("Stückliste"), import}},
        {"Stueckliste", "ArtNr", "Artikel", "Artikelnummer", "", true, false, article,
         {QStringLiteral("Stückliste"), import}},
        {"Tastenbelegung", "Artikelnummer", "Artikel", "Artikelnummer", "", true, true, article,
         {QStringLiteral("Tastenbelegung"), import}},
        {"Lagerplatz", "Artikelnummer", "Artikel", "Artikelnummer", "", true, false, article,
         {QStringLiteral("Artikel"), import}},
        {"Zaehlliste", "ArtNr", "Artikel", "Artikelnummer", "", true, false, article,
         {QStringLiteral("Inventur"), import}},
        {"Zaehlliste", "Lagerplatz_I", "Lagerplatz", "Lagerbezeichnung", "", false, true,
         "Dieser Lagerplatz ist nicht angelegt.", {QStringLiteral("Inventur"), import}},
        // The customer the till sells to when the receipt names no other:
        // typed in the options window ("Standard-Kundennummer"), or chosen
        // at the till when none is set. Empty: the till asks for one. The
        // import never writes the settings row. The customer cannot be
        // deleted while it is the till's (record_deletion_store.cpp).
        {"Einstellungen", "Touchkunde", "Kunden", "Kundennummer", "", true, true, "Dieser Kunde ist nicht angelegt.",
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
            if (!key.isEmpty() && key.compare(QLatin1String(rule.table), Qt::CaseInsensitive) == 0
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
