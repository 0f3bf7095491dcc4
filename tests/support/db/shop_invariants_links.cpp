// The links between the shop's rows: what names another row finds it, the
// counters stand above what is stored, the schema's triggers are there, and
// what a document booked and billed agrees with its positions.
#include "tests/support/db/shop_invariant_checks.h"

#include "app/base/cash_rows.h"
#include "app/base/document_numbering.h"
#include "app/base/keys.h"
#include "app/documents/document_opening_rules.h"
#include "platform/db/sql_keys.h"
#include "setup/schema/schema_definition.h"

#include <QSet>
#include <map>

namespace testsupport::invariants {

namespace {

// Positions are written into a document that exists, and deleting a
// document deletes its positions with it.
void PositionsHaveHeads(Run& run, const KindTables& k)
{
    const QString name = QStringLiteral("position without head");
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT p.BelegNr, p.PosNr FROM %1 p WHERE NOT EXISTS "
                                                              "(SELECT 1 FROM %2 h WHERE h.BelegNr = p.BelegNr)")
                                                   .arg(QLatin1String(k.pos), QLatin1String(k.head))))
        run.Add(name, QStringLiteral("%1 %2 position %3 has no head").arg(QLatin1String(k.code), r[0], r[1]));
}

// A position number is given once per document (the next number follows
// the highest); two rows of one number would be changed and deleted as one.
void UniquePositions(Run& run, const KindTables& k)
{
    const QString name = QStringLiteral("position number");
    for (const QStringList& r :
         run.Rows(name, QStringLiteral("SELECT BelegNr, PosNr, COUNT(*) FROM %1 GROUP BY BelegNr, TRIM(PosNr) HAVING COUNT(*) > 1")
                            .arg(QLatin1String(k.pos))))
        run.Add(name, QStringLiteral("%1 %2 has %4 positions numbered %3").arg(QLatin1String(k.code), r[0], r[1], r[2]));
}

// The counter draws each number once under the write lock and the number
// is tested against the head table: one head per number and kind, also
// where "007" and "7" would be one number to the user.
void UniqueNumbers(Run& run, const KindTables& k)
{
    const QString name = QStringLiteral("document number");
    const QString key = QStringLiteral("CASE WHEN TRIM(BelegNr) <> '' AND TRIM(BelegNr) NOT GLOB '*[^0-9]*' "
                                       "THEN CAST(TRIM(BelegNr) AS INTEGER) ELSE BelegNr END");
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT GROUP_CONCAT(BelegNr, ', '), COUNT(*) FROM %1 "
                                                              "GROUP BY %2 HAVING COUNT(*) > 1")
                                                   .arg(QLatin1String(k.head), key)))
        run.Add(name, QStringLiteral("%1 numbers %2 name one document %3 times").arg(QLatin1String(k.code), r[0], r[1]));
}

// A kind's counter holds the last number given, and every road that
// stores a head under a number of its own (an import, a number kept used
// when a document is deleted elsewhere) raises it to that number: so it
// stands at or above every plain number of the kind still stored (a text
// like "12a" or one longer than a counter's numbers is none), and the desk's
// next number (the counter + 1) is free. Manual numbering ("Inaktiv") keeps
// no counter.
void NumberCounters(Run& run, const KindTables& k)
{
    const QString name = QStringLiteral("number counter");
    const QString column = QLatin1String(k.code) + QStringLiteral("_BelegNr");
    const std::vector<QStringList> counter = run.Rows(name, QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(column));
    if (counter.empty() || vendrana::IsManualNumbering(counter[0][0]))
        return;
    qint64 highest = 0;
    QString highestNumber;
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT BelegNr FROM %1").arg(QLatin1String(k.head))))
        if (const std::optional<qint64> n = vendrana::PlainDocumentNumber(r[0]); n && *n > highest) {
            highest = *n;
            highestNumber = r[0];
        }
    if (vendrana::LeadingInteger(counter[0][0]) < highest)
        run.Add(name, QStringLiteral("%1 counter %2 stands at \"%3\", below the stored number %4")
                          .arg(QLatin1String(k.code), column, counter[0][0], highestNumber));
}

// The highest number of a kind that left the shop (every invoice and cash
// sale stored, a document of any kind printed) stays given: an active
// counter stands at or above it, and for invoices and cash sales it stands
// at or above every plain number stored (the triggers raise it on every
// road that stores a head).
void IssuedNumbers(Run& run, const KindTables& k)
{
    const QString name = QStringLiteral("number counter");
    const QString column = QLatin1String(k.code) + QStringLiteral("_Ausgegeben");
    const QString counterColumn = QLatin1String(k.code) + QStringLiteral("_BelegNr");
    // A file of an older release keeps none.
    const std::vector<QStringList> kept = run.Rows(
        name, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Einstellungen') WHERE name = '%1'").arg(column));
    if (kept.empty() || kept[0][0] != QStringLiteral("1"))
        return;
    const std::vector<QStringList> row = run.Rows(
        name, QStringLiteral("SELECT %1, coalesce(%2, 0) FROM Einstellungen LIMIT 1").arg(counterColumn, column));
    if (row.empty())
        return;
    const QString& counter = row[0][0];
    const qint64 issued = row[0][1].toLongLong();
    if (!vendrana::IsManualNumbering(counter) && vendrana::LeadingInteger(counter) < issued)
        run.Add(name, QStringLiteral("%1 counter %2 stands at \"%3\", below the number %4 that left the shop")
                          .arg(QLatin1String(k.code), counterColumn, counter)
                          .arg(issued));
    bool givenOnStore = false;
    for (const vendrana::DocumentKindInfo& info : vendrana::DocumentKindTable())
        if (info.ShortCode() == QLatin1String(k.code))
            givenOnStore = vendrana::DeletedNumberNeverGivenAgain(info.kind);
    if (!givenOnStore)
        return;
    for (const QStringList& r :
         run.Rows(name, QStringLiteral("SELECT BelegNr FROM %1 WHERE BelegNr <> '' AND BelegNr NOT GLOB '*[^0-9]*' "
                                       "AND length(BelegNr) <= 18 AND CAST(BelegNr AS INTEGER) > %2")
                            .arg(QLatin1String(k.head))
                            .arg(issued)))
        run.Add(name, QStringLiteral("%1 number %2 is stored, above the highest number given %3")
                          .arg(QLatin1String(k.code), r[0])
                          .arg(issued));
}

// A payment is booked against an invoice that exists (an invoice with
// payments is not deleted); a payment row of the till belongs to its
// receipt, and a row of the cash book carries its booking text instead of
// a number (its kind says so).
void PaymentsHaveDocuments(Run& run)
{
    const QString name = QStringLiteral("payment without invoice");
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT z.RechnungNr, z.Zahlungsbetrag FROM Zahlungseingang z "
                                                              "WHERE NOT EXISTS (SELECT 1 FROM Rechnung_Head h "
                                                              "WHERE h.BelegNr = z.RechnungNr)")))
        run.Add(name, QStringLiteral("payment %2 of invoice %1, which does not exist").arg(r[0], r[1]));
    for (const QStringList& r :
         run.Rows(name, QStringLiteral("SELECT z.BelegNr, z.Zahlungsbetrag, z.Zahlungsart FROM Barzahlung z "
                                       "WHERE IFNULL(z.%1, '') NOT IN ('%2', '%3', '%4') AND NOT EXISTS "
                                       "(SELECT 1 FROM Barverkauf_Head h WHERE h.BelegNr = z.BelegNr)")
                            .arg(vendrana::CashRowKindColumn, vendrana::CashRowKindCashBook,
                                 vendrana::CashRowKindDeletedDocument, vendrana::CashRowKindCountedLevel)))
        run.Add(name, QStringLiteral("till payment %2 %3 of receipt %1, which does not exist").arg(r[0], r[1], r[2]));
}

// What names another row finds it, as the reference statements keep it
// (app/base/reference_rules.h): a customer billed at another customer's
// address cannot be deleted while named so, a place row or a count row is
// the stock of an article that stays while they hold it, a count row's
// place is a stored place. A document keeps the partner it was written
// with, but an open one refuses its partner's delete (the partner
// deletion's own checks): so the open ones name stored partners. The
// terms a document names are kept even once the terms are deleted: no
// statement keeps them, so they are not checked.
void References(Run& run)
{
    const QString name = QStringLiteral("reference");
    struct Link {
        const char* what;
        const char* sql;
    };
    static const Link kLinks[] = {
        {"customer %1 is billed at customer %2, which does not exist",
         "SELECT c.Kundennummer, c.Rechnungsadresse FROM Kunden c WHERE TRIM(IFNULL(c.Rechnungsadresse, '')) <> '' "
         "AND NOT EXISTS (SELECT 1 FROM Kunden t WHERE t.Kundennummer = c.Rechnungsadresse)"},
        {"a place row of article %1 (%2) names no article",
         "SELECT p.Artikelnummer, p.Lagerbezeichnung FROM Lagerplatz p WHERE NOT EXISTS "
         "(SELECT 1 FROM Artikel a WHERE a.Artikelnummer = p.Artikelnummer)"},
        {"a count row of article %1 (%2) names no article",
         "SELECT z.ArtNr, z.Lagerplatz_I FROM Zaehlliste z WHERE NOT EXISTS "
         "(SELECT 1 FROM Artikel a WHERE a.Artikelnummer = z.ArtNr)"},
        {"the count row of article %1 names place %2, which is not stored",
         "SELECT z.ArtNr, z.Lagerplatz_I FROM Zaehlliste z WHERE TRIM(IFNULL(z.Lagerplatz_I, '')) <> '' "
         "AND NOT EXISTS (SELECT 1 FROM Lagerplatz p WHERE vendrana_key(p.Lagerbezeichnung) = "
         "vendrana_key(z.Lagerplatz_I))"},
        {"open invoice %1 names customer %2, which does not exist",
         "SELECT h.BelegNr, h.Kundennummer FROM Rechnung_Head h WHERE h.Status = 'offen' "
         "AND TRIM(IFNULL(h.Kundennummer, '')) <> '' AND NOT EXISTS "
         "(SELECT 1 FROM Kunden c WHERE c.Kundennummer = h.Kundennummer)"},
        {"open order %1 names customer %2, which does not exist",
         "SELECT h.BelegNr, h.Kundennummer FROM Auftrag_Head h WHERE h.Status IN ('offen', 'teilgeliefert') "
         "AND TRIM(IFNULL(h.Kundennummer, '')) <> '' AND NOT EXISTS "
         "(SELECT 1 FROM Kunden c WHERE c.Kundennummer = h.Kundennummer)"},
        {"open delivery note %1 names customer %2, which does not exist",
         "SELECT h.BelegNr, h.Kundennummer FROM Lieferschein_Head h WHERE h.Status IN ('offen', 'teilgeliefert') "
         "AND TRIM(IFNULL(h.Kundennummer, '')) <> '' AND NOT EXISTS "
         "(SELECT 1 FROM Kunden c WHERE c.Kundennummer = h.Kundennummer)"},
        {"open purchase order %1 names supplier %2, which does not exist",
         "SELECT h.BelegNr, h.LiefNr FROM Bestellung_Head h WHERE h.Status IN ('offen', 'teilgeliefert') "
         "AND TRIM(IFNULL(h.LiefNr, '')) <> '' AND NOT EXISTS "
         "(SELECT 1 FROM Lieferanten s WHERE s.LiefNr = h.LiefNr)"},
        {"open incoming invoice %1 names supplier %2, which does not exist",
         "SELECT h.BelegNr, h.LiefNr FROM ER_Head h WHERE h.Status = 'offen' "
         "AND TRIM(IFNULL(h.LiefNr, '')) <> '' AND NOT EXISTS "
         "(SELECT 1 FROM Lieferanten s WHERE s.LiefNr = h.LiefNr)"},
    };
    for (const Link& link : kLinks)
        for (const QStringList& r : run.Rows(name, QString::fromLatin1(link.sql)))
            run.Add(name, QString::fromLatin1(link.what).arg(r[0], r[1]));
}

// Setup creates the program's triggers (the change marks of the document
// heads, the hand-over of the cash level) on every database and replaces
// one whose text differs; nothing drops them.
void Triggers(Run& run)
{
    const QString name = QStringLiteral("triggers");
    QHash<QString, QString> stored;
    for (const QStringList& r :
         run.Rows(name, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'")))
        stored.insert(r[0], r[1]);
    for (const setup::schema::TriggerDefinition& t : setup::schema::ProgramTriggers()) {
        if (!stored.contains(t.name))
            run.Add(name, QStringLiteral("trigger %1 is missing").arg(t.name));
        else if (stored.value(t.name) != t.statement)
            run.Add(name, QStringLiteral("trigger %1 is stored as \"%2\"").arg(t.name, stored.value(t.name)));
    }
}

// The kinds whose positions move stock and write journal rows named by the
// kind's code and the document's number ("LS 7 (...)", "Storno LS 7"),
// with the sign of their movement.
struct StockKind {
    const char* code;
    const char* head;
    const char* pos;
    int sign;
    bool mayLinkDeliveryNote;
};
constexpr StockKind kStockKinds[] = {
    {"LS", "Lieferschein_Head", "Lieferschein_Pos", -1, false},
    {"RE", "Rechnung_Head", "Rechnung_Pos", -1, true},
    {"BV", "Barverkauf_Head", "Barverkauf_Pos", -1, true},
    {"ER", "ER_Head", "ER_Pos", +1, false},
};

// Every booking of a document's position writes one journal row named by
// the document (the save books Menge - Lager and sets Lager, a deletion
// takes Lager back under "Storno"), so the journal rows of a document sum,
// per article, to what its positions booked (their Lager; an invoice or
// cash sale made from delivery notes books only the articles on none of
// them, the delivery notes booked the others); and a deleted document,
// whose positions were all taken back, has rows that net to 0. Articles without stock keeping write no rows and
// are left out, and so are rows of articles no longer stored.
void DocumentStock(Run& run, const StockKind& k)
{
    const QString name = QStringLiteral("document stock");
    const QString code = QLatin1String(k.code) + QLatin1Char(' ');
    QSet<QString> kept;
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT Artikelnummer FROM Artikel a WHERE %1")
                                                   .arg(QLatin1String(kKeptArticle))))
        kept.insert(r[0]);
    // document number -> article -> (journal, positions)
    std::map<QString, std::map<QString, std::pair<Money, Money>>> moved;
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT ArtNr, Zugang, Abgang, Buchungstext FROM Lager "
                                                              "WHERE Buchungstext LIKE ?1 || '%' OR "
                                                              "Buchungstext LIKE 'Storno ' || ?1 || '%'")
                                                   .replace(QStringLiteral("?1"), QLatin1Char('\'') + code + QLatin1Char('\''))))
        if (const std::optional<QString> number = vendrana::documents::JournalDocumentNumber(r[3], code);
            number && kept.contains(r[0]))
            moved[*number][r[0]].first += Stored(r[1]) - Stored(r[2]);
    // The articles each stored delivery note delivered: a sale linked to
    // notes books only the articles that are on none of them. A note that
    // takes goods back while the sale bills them (its line deleted after
    // the question naming the sale, or the whole note deleted) leaves the
    // sale's rows of an article now on none of its notes with what the sale
    // booked itself: they are counted like any line the desk added. (The
    // articles a note's journal named once are not the notes' goods: a line
    // deleted before the sale was made was never taken over, and a line of
    // that article added to the sale books its stock.) A deleted note's
    // number stays named by the link and is not given again, so the link
    // never names another note.
    QHash<QString, QSet<QString>> deliveredOn;
    if (k.mayLinkDeliveryNote) {
        for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT BelegNr FROM Lieferschein_Head")))
            deliveredOn[r[0]];
        for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT BelegNr, ArtNr FROM Lieferschein_Pos")))
            deliveredOn[r[0]].insert(vendrana::UpperKey(r[1]));
    }
    const QString link = k.mayLinkDeliveryNote ? QStringLiteral("IFNULL(h.Lieferschein, '')") : QStringLiteral("''");
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT h.BelegNr, p.ArtNr, p.Lager, %3 FROM %1 h JOIN %2 p "
                                                              "ON p.BelegNr = h.BelegNr")
                                                   .arg(QLatin1String(k.head), QLatin1String(k.pos), link))) {
        bool deliveredByNote = false;
        for (const QString& note : vendrana::DeliveryNotesOfLink(r[3]))
            if (const auto on = deliveredOn.constFind(note); on != deliveredOn.constEnd())
                deliveredByNote = deliveredByNote || on->contains(vendrana::UpperKey(r[1]));
        if (kept.contains(r[1]) && !deliveredByNote)
            moved[r[0]][r[1]].second += Stored(r[2]) * k.sign;
    }
    for (const auto& [number, articles] : moved)
        for (const auto& [article, figures] : articles)
            if (figures.first != figures.second)
                run.Add(name, QStringLiteral("%1 %2 moved %3 of article %4 in the journal, its positions booked %5")
                                  .arg(QLatin1String(k.code), number, Plain(figures.first), article, Plain(figures.second)));
}

// An invoice (or a cash sale) made from delivery notes bills what they
// delivered: it takes their positions over, and a delivery note that is
// invoiced takes no more positions. So per article on its notes, what the
// notes delivered it bills; it may bill more (the desk adds a line to a
// linked invoice after its warning), never less of what went out. An
// article on none of its notes went out with no note: a line of it is the
// sale's own, of either sign (a credited hour of a service, a return), and
// books its own stock ("document stock"), as on any invoice.
void InvoicedDeliveryNotes(Run& run, const char* code, const char* head, const char* pos)
{
    const QString name = QStringLiteral("invoiced delivery note");
    QHash<QString, QHash<QString, Money>> delivered;
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT BelegNr, ArtNr, Menge FROM Lieferschein_Pos "
                                                              "WHERE TRIM(IFNULL(ArtNr, '')) <> ''")))
        delivered[r[0]][r[1]] += Stored(r[2]);
    QSet<QString> notes;
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT BelegNr FROM Lieferschein_Head")))
        notes.insert(r[0]);
    for (const QStringList& h : run.Rows(name, QStringLiteral("SELECT BelegNr, Lieferschein FROM %1 "
                                                              "WHERE TRIM(IFNULL(Lieferschein, '')) <> ''")
                                                   .arg(QLatin1String(head)))) {
        const QStringList linked = vendrana::DeliveryNotesOfLink(h[1]);
        std::map<QString, std::pair<Money, Money>> figures; // article -> (delivered, billed)
        bool allStored = !linked.isEmpty();
        for (const QString& note : linked) {
            allStored = allStored && notes.contains(note);
            for (auto it = delivered[note].cbegin(); it != delivered[note].cend(); ++it)
                figures[it.key()].first += it.value();
        }
        if (!allStored)
            continue;
        for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT ArtNr, Menge FROM %1 WHERE BelegNr = '%2' "
                                                                  "AND TRIM(IFNULL(ArtNr, '')) <> ''")
                                                       .arg(QLatin1String(pos), QString(h[0]).replace(QLatin1Char('\''), QStringLiteral("''")))))
            figures[r[0]].second += Stored(r[1]);
        QSet<QString> onNotes;
        for (const QString& note : linked)
            for (auto it = delivered[note].cbegin(); it != delivered[note].cend(); ++it)
                onNotes.insert(it.key());
        for (const auto& [article, f] : figures)
            if (onNotes.contains(article) && f.first > f.second)
                run.Add(name, QStringLiteral("%1 %2 bills %3 of article %4, its delivery notes %5 delivered %6")
                                  .arg(QLatin1String(code), h[0], Plain(f.second), article, linked.join(QStringLiteral(", ")),
                                       Plain(f.first)));
    }
}

} // namespace

void CheckLinks(Run& run)
{
    for (const KindTables& k : kKinds) {
        PositionsHaveHeads(run, k);
        UniquePositions(run, k);
        UniqueNumbers(run, k);
        NumberCounters(run, k);
        IssuedNumbers(run, k);
    }
    PaymentsHaveDocuments(run);
    References(run);
    Triggers(run);
    for (const StockKind& k : kStockKinds)
        DocumentStock(run, k);
    InvoicedDeliveryNotes(run, "RE", "Rechnung_Head", "Rechnung_Pos");
    InvoicedDeliveryNotes(run, "BV", "Barverkauf_Head", "Barverkauf_Pos");
}

} // namespace testsupport::invariants
