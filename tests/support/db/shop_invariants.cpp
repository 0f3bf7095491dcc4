#include "tests/support/db/shop_invariants.h"

#include "platform/db/database.h"
#include "platform/text/money.h"

#include <QSet>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

namespace db = platform::db;

// A stored text read as a number the way the program reads it: blanks
// around it ignored, a decimal comma taken as the point, empty or NULL as 0.
QString Num(const QString& column)
{
    return QStringLiteral("CAST(REPLACE(TRIM(IFNULL(%1, '')), ',', '.') AS REAL)").arg(column);
}

// Two sums of stored figures differ by more than the noise of adding
// binary fractions (the figures themselves have at most a few decimals).
QString Differ(const QString& a, const QString& b)
{
    return QStringLiteral("ABS((%1) - (%2)) > 0.0000005 * MAX(1.0, ABS(%1))").arg(a, b);
}

// Articles whose figures the program keeps: "kein Bestand" marks an article
// that no booking road moves.
const char* const kKeptArticles = "IFNULL(a.Mindestbestand, '') <> 'kein Bestand'";

struct KindTables {
    const char* code;
    const char* head;
    const char* pos;
};

// Every document kind with its head and position table.
constexpr KindTables kKinds[] = {
    {"AN", "Angebote_Head", "Angebote_Pos"},   {"AB", "Auftrag_Head", "Auftrag_Pos"},
    {"LS", "Lieferschein_Head", "Lieferschein_Pos"}, {"RE", "Rechnung_Head", "Rechnung_Pos"},
    {"BV", "Barverkauf_Head", "Barverkauf_Pos"}, {"BE", "Bestellung_Head", "Bestellung_Pos"},
    {"ER", "ER_Head", "ER_Pos"},               {"AF", "Anfrage_Head", "Anfrage_Pos"},
};

class Checker {
public:
    explicit Checker(int connection) : conn_(connection) {}

    std::vector<InvariantViolation> Run()
    {
        Integrity();
        StockJournal();
        StockPlaces();
        CashLevel();
        for (const KindTables& k : kKinds) {
            HeadTotals(k);
            PositionsHaveHeads(k);
            UniquePositions(k);
            UniqueNumbers(k);
        }
        PaymentsHaveDocuments();
        OpenAmounts();
        SettledStatus();
        Reserved();
        OnOrder();
        return std::move(found_);
    }

private:
    // Adds one violation per row of `sql`, its columns joined into `what`
    // by QString::arg in order.
    void Each(const QString& invariant, const QString& sql, const QString& what)
    {
        db::Query q = db::QueryDatabase(conn_, sql);
        while (q.NextRow()) {
            // %1..%9 name the row's columns; a value's own "%" stays as it is.
            QString text;
            for (qsizetype i = 0; i < what.size(); ++i) {
                const int column = i + 1 < what.size() ? what.at(i + 1).digitValue() : -1;
                if (what.at(i) == QLatin1Char('%') && column >= 1 && column <= q.ColumnCount()) {
                    text += q.ColumnText(column - 1);
                    ++i;
                } else {
                    text += what.at(i);
                }
            }
            found_.push_back({invariant, text});
        }
        if (!q.ok())
            found_.push_back({invariant, QStringLiteral("query failed: %1 (%2)").arg(q.error(), sql)});
    }

    // The file is a sound SQLite database: every other check reads it.
    void Integrity()
    {
        db::Query q = db::QueryDatabase(conn_, QStringLiteral("PRAGMA integrity_check"));
        while (q.NextRow())
            if (q.ColumnText(0) != QLatin1String("ok"))
                found_.push_back({QStringLiteral("integrity"), q.ColumnText(0)});
        if (!q.ok())
            found_.push_back({QStringLiteral("integrity"), q.error()});
    }

    // Every movement of an article's stock on hand writes a journal row with
    // what came in and what went out (position saves and deletions, document
    // deletions and conversions, goods receipt, manual bookings, stocktaking),
    // and nothing else changes Lagerstand: so it is the journal's sum.
    void StockJournal()
    {
        const QString sum = QStringLiteral("IFNULL(j.s, 0)");
        Each(QStringLiteral("stock journal"),
             QStringLiteral("SELECT a.Artikelnummer, IFNULL(a.Lagerstand, 'NULL'), %1 FROM Artikel a "
                            "LEFT JOIN (SELECT ArtNr, SUM(%2) - SUM(%3) AS s FROM Lager GROUP BY ArtNr) j "
                            "ON j.ArtNr = a.Artikelnummer WHERE %4 AND %5")
                 .arg(sum, Num(QStringLiteral("Zugang")), Num(QStringLiteral("Abgang")),
                      QString::fromLatin1(kKeptArticles), Differ(Num(QStringLiteral("a.Lagerstand")), sum)),
             QStringLiteral("article %1 has Lagerstand %2, its stock journal sums to %3"));
    }

    // A booking at a place moves the article's stock and that place's stock
    // by the same quantity, so an article that keeps places has its whole
    // stock spread over them; and a place is one row per article.
    void StockPlaces()
    {
        const QString places = QStringLiteral("p.s");
        Each(QStringLiteral("stock places"),
             QStringLiteral("SELECT a.Artikelnummer, IFNULL(a.Lagerstand, 'NULL'), %1 FROM Artikel a "
                            "JOIN (SELECT Artikelnummer, SUM(%2) AS s FROM Lagerplatz GROUP BY Artikelnummer) p "
                            "ON p.Artikelnummer = a.Artikelnummer WHERE %3 AND %4")
                 .arg(places, Num(QStringLiteral("Lagerstand_U")), QString::fromLatin1(kKeptArticles),
                      Differ(Num(QStringLiteral("a.Lagerstand")), places)),
             QStringLiteral("article %1 has Lagerstand %2, its places sum to %3"));
        Each(QStringLiteral("one place row"),
             QStringLiteral("SELECT Artikelnummer, Lagerbezeichnung, COUNT(*) FROM Lagerplatz "
                            "GROUP BY Artikelnummer, Lagerbezeichnung HAVING COUNT(*) > 1"),
             QStringLiteral("article %1 has %3 rows for place %2"));
    }

    // The till's cash level is kept in the first row of Barzahlung and moves
    // with each cash row (a receipt paid "BAR", a payment in or out of the
    // cash book, a counted difference); card rows leave it alone. So the
    // first row's level is the sum of the cash rows.
    void CashLevel()
    {
        // Summed in the money type, not as SQL's binary fractions: a deposit
        // and a withdrawal of twelve digits leave an error of 1e-4 in a
        // floating-point sum, more than a cent's noise allows. The payment
        // kind is a key, compared alike whatever its case as the program
        // compares it: a cash sale saved with "Bar" moves the level as one
        // with "BAR" does (no other letters than these three upper-case to
        // them, so comparing without case is the program's rule here).
        db::Query rows = db::QueryDatabase(conn_, QStringLiteral("SELECT Zahlungsbetrag, Zahlungsart FROM Barzahlung"));
        platform::Money cash;
        while (rows.NextRow())
            if (rows.ColumnText(1).trimmed().compare(QLatin1String("BAR"), Qt::CaseInsensitive) == 0)
                cash += platform::Money::ReadStored(rows.ColumnText(0));
        if (!rows.ok()) {
            found_.push_back({QStringLiteral("cash level"), rows.error()});
            return;
        }
        db::Query first = db::QueryDatabase(conn_, QStringLiteral("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1"));
        if (!first.NextRow())
            return;
        const QString stored = first.ColumnText(0);
        if (platform::Money::ReadStored(stored) != cash)
            found_.push_back({QStringLiteral("cash level"), QStringLiteral("the cash level is %1, the cash rows sum to %2")
                                                                 .arg(stored, cash.ToPlainText())});
    }

    // A document's net and gross totals are the sums of its stored position
    // amounts (the delivery charge is a position too): every save, deletion
    // and conversion re-totals the head from them.
    void HeadTotals(const KindTables& k)
    {
        const QString net = QStringLiteral("IFNULL(p.net, 0)");
        const QString gross = QStringLiteral("IFNULL(p.gross, 0)");
        Each(QStringLiteral("head totals"),
             QStringLiteral("SELECT h.BelegNr, IFNULL(h.Betrag, 'NULL'), %1, IFNULL(h.Inklusive, 'NULL'), %2 "
                            "FROM %3 h LEFT JOIN (SELECT BelegNr, SUM(%4) AS net, SUM(%5) AS gross FROM %6 "
                            "GROUP BY BelegNr) p ON p.BelegNr = h.BelegNr WHERE %7 OR %8")
                 .arg(net, gross, QString::fromLatin1(k.head), Num(QStringLiteral("Gesamt")),
                      Num(QStringLiteral("Brutto")), QString::fromLatin1(k.pos),
                      Differ(Num(QStringLiteral("h.Betrag")), net), Differ(Num(QStringLiteral("h.Inklusive")), gross)),
             QString::fromLatin1(k.code) + QStringLiteral(" %1: Betrag %2 but positions %3, Inklusive %4 but positions %5"));
    }

    // Positions are written into a document that exists, and deleting a
    // document deletes its positions with it.
    void PositionsHaveHeads(const KindTables& k)
    {
        Each(QStringLiteral("position without head"),
             QStringLiteral("SELECT p.BelegNr, p.PosNr FROM %1 p WHERE NOT EXISTS "
                            "(SELECT 1 FROM %2 h WHERE h.BelegNr = p.BelegNr)")
                 .arg(QString::fromLatin1(k.pos), QString::fromLatin1(k.head)),
             QString::fromLatin1(k.code) + QStringLiteral(" %1 position %2 has no head"));
    }

    // A position number is given once per document (the next number follows
    // the highest); two rows of one number would be changed and deleted as one.
    void UniquePositions(const KindTables& k)
    {
        Each(QStringLiteral("position number"),
             QStringLiteral("SELECT BelegNr, PosNr, COUNT(*) FROM %1 GROUP BY BelegNr, TRIM(PosNr) HAVING COUNT(*) > 1")
                 .arg(QString::fromLatin1(k.pos)),
             QString::fromLatin1(k.code) + QStringLiteral(" %1 has %3 positions numbered %2"));
    }

    // The counter draws each number once under the write lock and the number
    // is tested against the head table: one head per number and kind, also
    // where "007" and "7" would be one number to the user.
    void UniqueNumbers(const KindTables& k)
    {
        const QString key = QStringLiteral("CASE WHEN TRIM(BelegNr) <> '' AND TRIM(BelegNr) NOT GLOB '*[^0-9]*' "
                                           "THEN CAST(TRIM(BelegNr) AS INTEGER) ELSE BelegNr END");
        Each(QStringLiteral("document number"),
             QStringLiteral("SELECT GROUP_CONCAT(BelegNr, ', '), COUNT(*) FROM %1 GROUP BY %2 HAVING COUNT(*) > 1")
                 .arg(QString::fromLatin1(k.head), key),
             QString::fromLatin1(k.code) + QStringLiteral(" numbers %1 name one document %2 times"));
    }

    // A payment is booked against an invoice that exists; a payment row of
    // the till belongs to its receipt (rows of the cash book carry their
    // booking text instead of a number).
    void PaymentsHaveDocuments()
    {
        Each(QStringLiteral("payment without invoice"),
             QStringLiteral("SELECT z.RechnungNr, z.Zahlungsbetrag FROM Zahlungseingang z WHERE NOT EXISTS "
                            "(SELECT 1 FROM Rechnung_Head h WHERE h.BelegNr = z.RechnungNr)"),
             QStringLiteral("payment %2 of invoice %1, which does not exist"));
        Each(QStringLiteral("payment without invoice"),
             QStringLiteral("SELECT z.BelegNr, z.Zahlungsbetrag, z.Zahlungsart FROM Barzahlung z "
                            "WHERE IFNULL(z.Buchungsart, '') NOT IN ('Kassenbuch', 'Storno') AND NOT EXISTS "
                            "(SELECT 1 FROM Barverkauf_Head h WHERE h.BelegNr = z.BelegNr)"),
             QStringLiteral("till payment %2 %3 of receipt %1, which does not exist"));
    }

    // Zahlung is what the payments of an invoice brought in: every payment
    // raises it by its amount and writes one row with that amount (and the
    // discount it granted, which is not paid). So the open amount, total -
    // paid - discounts granted, is what the open-items list shows.
    void OpenAmounts()
    {
        const QString paid = QStringLiteral("IFNULL(z.paid, 0)");
        Each(QStringLiteral("open amount"),
             QStringLiteral("SELECT h.BelegNr, IFNULL(h.Zahlung, 'NULL'), %1 FROM Rechnung_Head h "
                            "LEFT JOIN (SELECT RechnungNr, SUM(%2) AS paid FROM Zahlungseingang GROUP BY RechnungNr) z "
                            "ON z.RechnungNr = h.BelegNr WHERE %3")
                 .arg(paid, Num(QStringLiteral("Zahlungsbetrag")), Differ(Num(QStringLiteral("h.Zahlung")), paid)),
             QStringLiteral("invoice %1 has Zahlung %2, its payments sum to %3"));
        // A payment that leaves an invoice open records no discount, so an
        // invoice still owed carries none (a settled one raised afterwards
        // would, and so does one lowered below what was settled, which stays
        // open with the customer's credit; no step of the shop raises a
        // settled invoice yet).
        Each(QStringLiteral("open amount"),
             QStringLiteral("SELECT h.BelegNr, ROUND(%1 - %2, 2), ROUND(%1 - %2 - z.discount, 2) FROM Rechnung_Head h "
                            "JOIN (SELECT RechnungNr, SUM(%3) AS discount FROM Zahlungseingang GROUP BY RechnungNr) z "
                            "ON z.RechnungNr = h.BelegNr WHERE TRIM(IFNULL(h.Status, '')) <> 'erledigt' "
                            "AND ABS(z.discount) > 0.0000005 "
                            "AND NOT ((%1 >= 0 AND ROUND(%1 - %2 - z.discount, 2) < 0) "
                            "OR (%1 < 0 AND ROUND(%1 - %2 - z.discount, 2) > 0))")
                 .arg(Num(QStringLiteral("h.Inklusive")), Num(QStringLiteral("h.Zahlung")),
                      Num(QStringLiteral("Skonto"))),
             QStringLiteral("open invoice %1 carries a discount: total - paid is %2, total - paid - discounts granted %3"));
    }

    // An invoice is "erledigt" exactly when nothing is open: its payments
    // and the discounts granted leave a rest of 0. One paid beyond its
    // amount (a credit note refunded beyond it) stays "offen" with the
    // customer's credit as its rest, so the open items list it. An invoice
    // that nobody has paid yet (a new one of 0 included) stays "offen" until
    // a payment is booked, so the converse is checked for paid ones only.
    void SettledStatus()
    {
        const QString rest = QStringLiteral("ROUND(%1 - %2 - IFNULL(z.paid, 0) - IFNULL(z.discount, 0), 2)")
                                 .arg(Num(QStringLiteral("h.Inklusive")), QStringLiteral("0"));
        const QString open = QStringLiteral("(%1 <> 0)").arg(rest);
        Each(QStringLiteral("settled status"),
             QStringLiteral("SELECT h.BelegNr, h.Status, h.Inklusive, %1 FROM Rechnung_Head h "
                            "LEFT JOIN (SELECT RechnungNr, SUM(%2) AS paid, SUM(%3) AS discount, COUNT(*) AS n "
                            "FROM Zahlungseingang GROUP BY RechnungNr) z ON z.RechnungNr = h.BelegNr "
                            "WHERE (TRIM(h.Status) = 'erledigt' AND %4) "
                            "OR (TRIM(IFNULL(h.Status, '')) <> 'erledigt' AND IFNULL(z.n, 0) > 0 AND NOT %4)")
                 .arg(rest, Num(QStringLiteral("Zahlungsbetrag")), Num(QStringLiteral("Skonto")), open),
             QStringLiteral("invoice %1 is \"%2\" with total %3 and %4 still open"));
    }

    // Reserviert is what the open orders still have to deliver: a saved
    // order position reserves its booked quantity (Lager), a part delivery
    // leaves the position's backlog (Rueckstand) reserved and releases the
    // rest, a finished ("erledigt") order reserves nothing. The figure is
    // never recomputed by the program, so every road keeps it in step.
    void Reserved()
    {
        const QString owed = QStringLiteral("IFNULL(o.s, 0)");
        Each(QStringLiteral("Reserviert"),
             QStringLiteral("SELECT a.Artikelnummer, IFNULL(a.Reserviert, 'NULL'), %1 FROM Artikel a LEFT JOIN "
                            "(SELECT p.ArtNr, SUM(CASE TRIM(IFNULL(h.Status, '')) WHEN 'erledigt' THEN 0 "
                            "WHEN 'teilgeliefert' THEN %2 ELSE %3 END) AS s "
                            "FROM Auftrag_Pos p JOIN Auftrag_Head h ON h.BelegNr = p.BelegNr GROUP BY p.ArtNr) o "
                            "ON o.ArtNr = a.Artikelnummer WHERE %4 AND %5")
                 .arg(owed, Num(QStringLiteral("p.Rueckstand")), Num(QStringLiteral("p.Lager")),
                      QString::fromLatin1(kKeptArticles), Differ(Num(QStringLiteral("a.Reserviert")), owed)),
             QStringLiteral("article %1 has Reserviert %2, its open orders still owe %3"));
    }

    // Bestellt is what the open purchase orders still await: a saved
    // position puts its booked quantity (Lager) on order, each goods receipt
    // takes what came (Liefermenge) off, a finished order awaits nothing.
    // A position's rest is not floored at 0: a delivery beyond the order, or
    // an order of a negative quantity, moved the figure by its whole amount.
    void OnOrder()
    {
        const QString owed = QStringLiteral("IFNULL(o.s, 0)");
        Each(QStringLiteral("Bestellt"),
             QStringLiteral("SELECT a.Artikelnummer, IFNULL(a.Bestellt, 'NULL'), %1 FROM Artikel a LEFT JOIN "
                            "(SELECT p.ArtNr, SUM(CASE TRIM(IFNULL(h.Status, '')) WHEN 'erledigt' THEN 0 "
                            "ELSE %2 - %3 END) AS s "
                            "FROM Bestellung_Pos p JOIN Bestellung_Head h ON h.BelegNr = p.BelegNr GROUP BY p.ArtNr) o "
                            "ON o.ArtNr = a.Artikelnummer WHERE %4 AND %5")
                 .arg(owed, Num(QStringLiteral("p.Lager")), Num(QStringLiteral("p.Liefermenge")),
                      QString::fromLatin1(kKeptArticles), Differ(Num(QStringLiteral("a.Bestellt")), owed)),
             QStringLiteral("article %1 has Bestellt %2, its open purchase orders still await %3"));
    }

    int conn_;
    std::vector<InvariantViolation> found_;
};

struct AllowedBreak {
    QString invariant, reason;
};
std::vector<AllowedBreak>& AllowedBreaks()
{
    static std::vector<AllowedBreak> allowed;
    return allowed;
}

} // namespace

QStringList ShopInvariantNames()
{
    return {QStringLiteral("integrity"),
            QStringLiteral("stock journal"),
            QStringLiteral("stock places"),
            QStringLiteral("one place row"),
            QStringLiteral("cash level"),
            QStringLiteral("head totals"),
            QStringLiteral("position without head"),
            QStringLiteral("position number"),
            QStringLiteral("document number"),
            QStringLiteral("payment without invoice"),
            QStringLiteral("open amount"),
            QStringLiteral("settled status"),
            QStringLiteral("Reserviert"),
            QStringLiteral("Bestellt")};
}

std::vector<InvariantViolation> ShopInvariantViolations(int connection)
{
    return Checker(connection).Run();
}

std::vector<InvariantViolation> ShopInvariantViolationsInFile(const QString& file)
{
    constexpr int kSpare = 97;
    if (!db::OpenDatabase(kSpare, file))
        return {{QStringLiteral("integrity"), QStringLiteral("cannot open ") + file}};
    auto found = ShopInvariantViolations(kSpare);
    db::CloseDatabase(kSpare);
    return found;
}

QString ReportShopInvariants(int connection)
{
    QSet<QString> allowed;
    for (const AllowedBreak& a : AllowedBreaks())
        allowed.insert(a.invariant);
    QStringList lines;
    for (const InvariantViolation& v : ShopInvariantViolations(connection))
        if (!allowed.contains(v.invariant))
            lines << v.invariant + QStringLiteral(": ") + v.explanation;
    return lines.join(QLatin1Char('\n'));
}

void AllowInvariantBreak(const QString& invariant, const QString& reason)
{
    EXPECT_TRUE(ShopInvariantNames().contains(invariant)) << "no invariant named " << invariant.toStdString();
    AllowedBreaks().push_back({invariant, reason});
}

void ForgetAllowedInvariantBreaks()
{
    AllowedBreaks().clear();
}

void ExpectShopInvariants(int connection)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const bool decided = test && (test->result()->Failed() || test->result()->Skipped());
    if (!decided && db::IsDatabaseOpen(connection)) {
        const QString report = ReportShopInvariants(connection);
        if (!report.isEmpty())
            ADD_FAILURE() << "the shop's figures do not agree after the test:\n" << report.toStdString();
    }
    ForgetAllowedInvariantBreaks();
}

} // namespace testsupport
