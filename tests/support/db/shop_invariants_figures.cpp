// The shop's figures checked against the rows they sum, exactly.
#include "tests/support/db/shop_invariant_checks.h"

#include "app/base/cash_rows.h"
#include "app/base/field_rules.h"
#include "app/documents/position_rules.h"
#include "platform/db/database.h"

#include <algorithm>

namespace testsupport::invariants {

namespace {

namespace db = platform::db;

// The number of decimals a stored figure is written with ("19.00": 2).
int DecimalsOf(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype point = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
    return point < 0 ? 0 : static_cast<int>(t.size() - point - 1);
}

// Every movement of an article's stock on hand writes a journal row with
// what came in and what went out (position saves and deletions, document
// deletions and conversions, goods receipt, manual bookings, stocktaking),
// and nothing else changes Lagerstand: so it is the journal's sum.
void StockJournal(Run& run)
{
    const QString name = QStringLiteral("stock journal");
    for (const Group& g : run.Groups(name,
                                     QStringLiteral("SELECT a.rowid, a.Artikelnummer, IFNULL(a.Lagerstand, 'NULL'), "
                                                    "j.Zugang, j.Abgang FROM Artikel a LEFT JOIN Lager j "
                                                    "ON j.ArtNr = a.Artikelnummer WHERE %1")
                                         .arg(QLatin1String(kKeptArticle)),
                                     {3, 4})) {
        const Money journal = g.sums[0] - g.sums[1];
        if (Stored(g.row[2]) != journal)
            run.Add(name, QStringLiteral("article %1 has Lagerstand %2, its stock journal sums to %3")
                              .arg(g.row[1], g.row[2], Plain(journal)));
    }
}

// A booking at a place moves the article's stock and that place's stock
// by the same quantity, so an article that keeps places has its whole
// stock spread over them (a booking without a place for such an article
// moves a place too: the article's preferred one); and a place is one row
// per article, named: a place row without a name is stock at no place.
void StockPlaces(Run& run)
{
    const QString name = QStringLiteral("stock places");
    for (const Group& g : run.Groups(name,
                                     QStringLiteral("SELECT a.rowid, a.Artikelnummer, IFNULL(a.Lagerstand, 'NULL'), "
                                                    "p.Lagerstand_U FROM Artikel a JOIN Lagerplatz p "
                                                    "ON p.Artikelnummer = a.Artikelnummer WHERE %1")
                                         .arg(QLatin1String(kKeptArticle)),
                                     {3}))
        if (Stored(g.row[2]) != g.sums[0])
            run.Add(name, QStringLiteral("article %1 has Lagerstand %2, its places sum to %3")
                              .arg(g.row[1], g.row[2], Plain(g.sums[0])));
    for (const QStringList& r :
         run.Rows(QStringLiteral("one place row"),
                  QStringLiteral("SELECT Artikelnummer, Lagerbezeichnung, COUNT(*) FROM Lagerplatz "
                                 "GROUP BY Artikelnummer, Lagerbezeichnung HAVING COUNT(*) > 1")))
        run.Add(QStringLiteral("one place row"), QStringLiteral("article %1 has %3 rows for place %2").arg(r[0], r[1], r[2]));
    for (const QStringList& r :
         run.Rows(QStringLiteral("place without name"),
                  QStringLiteral("SELECT Artikelnummer, IFNULL(Lagerstand_U, 'NULL') FROM Lagerplatz "
                                 "WHERE TRIM(IFNULL(Lagerbezeichnung, '')) = ''")))
        run.Add(QStringLiteral("place without name"),
                QStringLiteral("article %1 has a place row without a place holding %2").arg(r[0], r[1]));
}

// An article without stock keeping is one that held nothing when it
// stopped keeping stock (the article's save refuses "kein Bestand" while it
// holds stock, reserved or ordered quantities), and no booking road moves
// it afterwards: its figures stay 0, and its journal, which agreed with the
// stock then, sums to 0.
void NoStockKeeping(Run& run)
{
    const QString name = QStringLiteral("no stock keeping");
    for (const Group& g :
         run.Groups(name,
                    QStringLiteral("SELECT a.rowid, a.Artikelnummer, a.Lagerstand, a.Reserviert, a.Bestellt, "
                                   "j.Zugang, j.Abgang FROM Artikel a LEFT JOIN Lager j ON j.ArtNr = a.Artikelnummer "
                                   "WHERE NOT (%1)")
                        .arg(QLatin1String(kKeptArticle)),
                    {5, 6})) {
        const Money journal = g.sums[0] - g.sums[1];
        if (!Stored(g.row[2]).IsZero() || !Stored(g.row[3]).IsZero() || !Stored(g.row[4]).IsZero() || !journal.IsZero())
            run.Add(name, QStringLiteral("article %1 keeps no stock but has Lagerstand \"%2\", Reserviert \"%3\", "
                                         "Bestellt \"%4\", a journal of %5")
                              .arg(g.row[1], g.row[2], g.row[3], g.row[4], Plain(journal)));
    }
}

// The till's cash level is kept in the first row of Barzahlung and moves
// with each cash row (a receipt paid "BAR", a payment in or out of the
// cash book, a counted difference); card rows leave it alone. So the
// first row's level is the sum of the cash rows. The payment kind is a key,
// compared by the key rule as the program compares it ("Bar" is cash too).
void CashLevel(Run& run)
{
    const QString name = QStringLiteral("cash level");
    Money cash;
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT Zahlungsbetrag, Zahlungsart FROM Barzahlung")))
        if (vendrana::documents::IsCashPayment(r[1]))
            cash += Stored(r[0]);
    const std::vector<QStringList> first =
        run.Rows(name, QStringLiteral("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1"));
    if (!first.empty() && Stored(first[0][0]) != cash)
        run.Add(name, QStringLiteral("the cash level is %1, the cash rows sum to %2").arg(first[0][0], Plain(cash)));
}

// A cash sale that is paid (its payment kind set: at the desk when it is
// saved, at the till when its payment key settled it) has payment rows that
// together pay its gross total: every re-total of the sale writes the
// difference into its payment row, the till's change is not kept.
void CashSalePayments(Run& run)
{
    const QString name = QStringLiteral("cash sale payment");
    for (const Group& g : run.Groups(name,
                                     QStringLiteral("SELECT h.rowid, h.BelegNr, IFNULL(h.Inklusive, 'NULL'), z.Zahlungsbetrag, "
                                                    "h.ZK FROM Barverkauf_Head h LEFT JOIN Barzahlung z ON z.BelegNr = h.BelegNr "
                                                    "AND coalesce(z.%1, '') NOT IN ('%2', '%3', '%4') WHERE TRIM(IFNULL(h.ZK, '')) <> ''")
                                         .arg(vendrana::CashRowKindColumn, vendrana::CashRowKindCashBook,
                                              vendrana::CashRowKindDeletedDocument, vendrana::CashRowKindCountedLevel),
                                     {3}))
        if (Stored(g.row[2]) != g.sums[0])
            run.Add(name, QStringLiteral("cash sale %1 paid \"%4\" has Inklusive %2, its payment rows sum to %3")
                              .arg(g.row[1], g.row[2], Plain(g.sums[0]), g.row[4]));
}

// A document's net and gross totals are the sums of its stored position
// amounts (the delivery charge is a position too): every save, deletion
// and conversion re-totals the head from them.
void HeadTotals(Run& run, const KindTables& k)
{
    const QString name = QStringLiteral("head totals");
    for (const Group& g : run.Groups(name,
                                     QStringLiteral("SELECT h.rowid, h.BelegNr, IFNULL(h.Betrag, 'NULL'), "
                                                    "IFNULL(h.Inklusive, 'NULL'), p.Gesamt, p.Brutto FROM %1 h "
                                                    "LEFT JOIN %2 p ON p.BelegNr = h.BelegNr")
                                         .arg(QLatin1String(k.head), QLatin1String(k.pos)),
                                     {4, 5}))
        if (Stored(g.row[2]) != g.sums[0] || Stored(g.row[3]) != g.sums[1])
            run.Add(name, QStringLiteral("%1 %2: Betrag %3 but positions %4, Inklusive %5 but positions %6")
                              .arg(QLatin1String(k.code), g.row[1], g.row[2], Plain(g.sums[0]), g.row[3], Plain(g.sums[1])));
}

// Whether a position's stored amounts follow from its stored figures by the
// program's one rule (documents::ComputePositionAmounts), with the decimals
// they were written with. A position priced gross keeps quantity x gross
// price as Brutto and splits net and VAT off it; the delivery-charge row
// (9999) takes its VAT from its net total whatever its quantity.
bool AmountsFollowTheRule(const QStringList& r)
{
    using namespace vendrana::documents;
    const QString &posNr = r[2], &menge = r[3], &preis = r[4], &rabatt = r[5], &rabatt2 = r[6], &mwst = r[7];
    const Money gesamt = Stored(r[8]), vat = Stored(r[9]), brutto = Stored(r[10]);
    if (gesamt + vat != brutto)
        return false;
    const int amountDecimals = std::max({DecimalsOf(r[8]), DecimalsOf(r[9]), DecimalsOf(r[10]), DecimalsOf(preis)});
    if (posNr.trimmed() == QLatin1String("9999")) {
        const auto [chargeVat, chargeGross] = VatAndGrossOfNet(r[8], mwst, amountDecimals);
        return Stored(chargeVat) == vat && Stored(chargeGross) == brutto;
    }
    const PositionAmounts net = ComputePositionAmounts({preis, menge, rabatt, rabatt2, mwst}, DecimalsOf(menge), amountDecimals);
    if (Stored(net.Gesamt) == gesamt && Stored(net.Mwst_Betrag) == vat)
        return true;
    // Priced gross: Gesamt = Brutto x 100 / (100 + v), rounded; the VAT the rest.
    const Money divisor = Money::FromInteger(100) + Stored(vendrana::StoredVatRate(mwst));
    const Money split = (brutto * Money::FromInteger(100) / divisor).Round(amountDecimals, platform::Rounding::HalfAwayFromZero);
    return !brutto.IsZero() && split == gesamt;
}

// Every road that writes a position's amounts computes them by the one
// rule from what the position stores (the desk, the touch entry, the till,
// conversions of a backlog, the goods receipt, the delivery charge), so
// they follow from its quantity, price, discounts and rate; and its gross
// is its net plus its VAT to the cent, so that the printed lines add up.
void PositionAmounts(Run& run, const KindTables& k)
{
    const QString name = QStringLiteral("position amounts");
    for (const QStringList& r :
         run.Rows(name, QStringLiteral("SELECT BelegNr, ArtNr, PosNr, Menge, Preis, Rabatt, Rabatt2, Mwst, Gesamt, "
                                       "Mwst_Betrag, Brutto FROM %1")
                            .arg(QLatin1String(k.pos))))
        if (!AmountsFollowTheRule(r))
            run.Add(name, QStringLiteral("%1 %2 position %3 (%4): %5 x %6 less %7 %, %8 % at VAT %9 is stored as "
                                         "Gesamt \"%10\", Mwst_Betrag \"%11\", Brutto \"%12\"")
                              .arg(QLatin1String(k.code), r[0], r[2], r[1], r[3], r[4], r[5], r[6], r[7])
                              .arg(r[8], r[9], r[10]));
}

// Zahlung is what the payments of an invoice brought in: every payment
// raises it by its amount and writes one row with that amount (and the
// discount it granted, which is not paid). A grant (a payment's discount,
// a write-off of either sign the status dialog books) is made only where it
// settles the invoice as it then stands: the payments and grants up to its
// row add up to the total the invoice had then. A changed total keeps a
// grant only while the invoice still bills that much in the grant's
// direction, and takes it back by as much as the total fell short: so on
// an open invoice each grant's row sums, with the rows before it, to no
// more than the total (a write-off of the customer's credit, below 0: to no
// less). A discount left standing on a total the invoice no longer bills
// (or one of the other sign) would be paid out as money, a written-off debt
// turned into the customer's credit. (Corrected: this check let a discount
// stand on an open invoice whose total fell below what it settled as long
// as the invoice held a credit, but that credit paid the discount out.)
// Nor does a grant stand once the payments alone go beyond the total: an
// invoice over-settled (the customer's credit) carries no grant against
// its rest, which would be the discount paid out as credit.
void OpenAmounts(Run& run)
{
    const QString name = QStringLiteral("open amount");
    struct Grant {
        Money granted, settledThen;
    };
    struct Invoice {
        QStringList head;
        Money paid, discount;
        std::vector<Grant> grants;
    };
    std::vector<Invoice> invoices;
    QHash<QString, std::size_t> at;
    for (const QStringList& r : run.Rows(name, QStringLiteral("SELECT h.rowid, h.BelegNr, IFNULL(h.Zahlung, 'NULL'), "
                                                              "h.Inklusive, h.Status, z.Zahlungsbetrag, z.Skonto "
                                                              "FROM Rechnung_Head h LEFT JOIN Zahlungseingang z "
                                                              "ON z.RechnungNr = h.BelegNr ORDER BY h.rowid, z.rowid"))) {
        auto found = at.constFind(r[0]);
        if (found == at.constEnd()) {
            found = at.insert(r[0], invoices.size());
            invoices.push_back({r, {}, {}, {}});
        }
        Invoice& inv = invoices[*found];
        inv.paid += Stored(r[5]);
        inv.discount += Stored(r[6]);
        if (!Stored(r[6]).IsZero())
            inv.grants.push_back({Stored(r[6]), inv.paid + inv.discount});
    }
    for (const Invoice& inv : invoices) {
        const QStringList& h = inv.head;
        if (Stored(h[2]) != inv.paid)
            run.Add(name, QStringLiteral("invoice %1 has Zahlung %2, its payments sum to %3").arg(h[1], h[2], Plain(inv.paid)));
        // Paid beyond what it bills, the invoice settles nothing by a grant
        // any more: a grant against the rest would be paid out as credit.
        const Money rest = Stored(h[3]) - inv.paid - inv.discount;
        const bool overSettled = Stored(h[3]).Sign() < 0 ? rest.Sign() > 0 : rest.Sign() < 0;
        for (const Grant& g : inv.grants)
            if (overSettled && g.granted.Sign() == -rest.Sign())
                run.Add(name, QStringLiteral("invoice %1 of %2 is paid %3 beyond it and still carries a grant of %4")
                                  .arg(h[1], h[3], Plain(rest.Abs()), Plain(g.granted)));
        if (h[4].trimmed() == QLatin1String("erledigt"))
            continue;
        const Money total = Stored(h[3]);
        for (const Grant& g : inv.grants)
            if (g.granted.Sign() > 0 ? g.settledThen > total : g.settledThen < total)
                run.Add(name, QStringLiteral("open invoice %1 of %2 carries a grant of %3 made when it billed %4: total - "
                                             "paid is %5, total - paid - grants %6")
                                  .arg(h[1], Plain(total), Plain(g.granted), Plain(g.settledThen),
                                       Plain(total - Stored(h[2])), Plain(total - Stored(h[2]) - inv.discount)));
    }
}

// An invoice is "erledigt" exactly when nothing is open: its payments
// and the discounts granted leave a rest of 0. One paid beyond its
// amount (a credit note refunded beyond it) stays "offen" with the
// customer's credit as its rest, so the open items list it. An invoice
// that nobody has paid yet (a new one of 0 included) stays "offen" until
// a payment is booked, so the converse is checked for paid ones only.
void SettledStatus(Run& run)
{
    const QString name = QStringLiteral("settled status");
    for (const Group& g : run.Groups(name,
                                     QStringLiteral("SELECT h.rowid, h.BelegNr, h.Status, h.Inklusive, "
                                                    "z.Zahlungsbetrag, z.Skonto, z.rowid IS NOT NULL FROM Rechnung_Head h "
                                                    "LEFT JOIN Zahlungseingang z ON z.RechnungNr = h.BelegNr"),
                                     {4, 5})) {
        const Money rest = Stored(g.row[3]) - g.sums[0] - g.sums[1];
        const bool settled = g.row[2].trimmed() == QLatin1String("erledigt");
        const bool paid = g.row[6] == QLatin1String("1");
        if ((settled && !rest.IsZero()) || (!settled && paid && rest.IsZero()))
            run.Add(name, QStringLiteral("invoice %1 is \"%2\" with total %3 and %4 still open")
                              .arg(g.row[1], g.row[2], g.row[3], Plain(rest)));
    }
}

// Reserviert is what the open orders still have to deliver: a saved
// order position reserves its booked quantity (Lager), a part delivery
// leaves the position's backlog (Rueckstand) reserved and releases the
// rest, a finished ("erledigt") order reserves nothing. The figure is
// never recomputed by the program, so every road keeps it in step.
void Reserved(Run& run)
{
    const QString name = QStringLiteral("Reserviert");
    for (const Group& g :
         run.Groups(name,
                    QStringLiteral("SELECT a.rowid, a.Artikelnummer, IFNULL(a.Reserviert, 'NULL'), "
                                   "CASE TRIM(IFNULL(h.Status, '')) WHEN 'erledigt' THEN NULL "
                                   "WHEN 'teilgeliefert' THEN p.Rueckstand ELSE p.Lager END "
                                   "FROM Artikel a LEFT JOIN (Auftrag_Pos p JOIN Auftrag_Head h ON h.BelegNr = p.BelegNr) "
                                   "ON p.ArtNr = a.Artikelnummer WHERE %1")
                        .arg(QLatin1String(kKeptArticle)),
                    {3}))
        if (Stored(g.row[2]) != g.sums[0])
            run.Add(name, QStringLiteral("article %1 has Reserviert %2, its open orders still owe %3")
                              .arg(g.row[1], g.row[2], Plain(g.sums[0])));
}

// Bestellt is what the open purchase orders still await: a saved
// position puts its booked quantity (Lager) on order, each goods receipt
// takes what came (Liefermenge) off, a finished order awaits nothing.
// A position's rest is not floored at 0: a delivery beyond the order, or
// an order of a negative quantity, moved the figure by its whole amount.
void OnOrder(Run& run)
{
    const QString name = QStringLiteral("Bestellt");
    const QString open = QStringLiteral("TRIM(IFNULL(h.Status, '')) <> 'erledigt'");
    for (const Group& g :
         run.Groups(name,
                    QStringLiteral("SELECT a.rowid, a.Artikelnummer, IFNULL(a.Bestellt, 'NULL'), "
                                   "CASE WHEN %2 THEN p.Lager END, CASE WHEN %2 THEN p.Liefermenge END "
                                   "FROM Artikel a LEFT JOIN (Bestellung_Pos p JOIN Bestellung_Head h ON h.BelegNr = p.BelegNr) "
                                   "ON p.ArtNr = a.Artikelnummer WHERE %1")
                        .arg(QLatin1String(kKeptArticle), open),
                    {3, 4})) {
        const Money awaited = g.sums[0] - g.sums[1];
        if (Stored(g.row[2]) != awaited)
            run.Add(name, QStringLiteral("article %1 has Bestellt %2, its open purchase orders still await %3")
                              .arg(g.row[1], g.row[2], Plain(awaited)));
    }
}

// An order's backlog is decided per article over all the order's rows
// naming it, main rows and set components alike, each quantity with its
// sign (a set of -1 takes its components back from the article ordered
// beside it): what it ordered less what its deliveries delivered, moved
// toward 0 with the ordered quantity's sign, so it lies between 0 and what
// was ordered; a rest written off stays off (SettleOrderBacklog,
// OrderBackorder). An order of a negative quantity (a return) owes between
// that quantity and 0. Only a part-delivered order owes anything: the
// conversion carries the backlog on, and the status window and a deletion
// that leaves the order "offen" or "erledigt" clear it; `Reserviert` counts
// the backlog of part-delivered orders only.
void OrderBacklog(Run& run)
{
    const QString name = QStringLiteral("order backlog");
    for (const Group& g : run.Groups(name,
                                     QStringLiteral("SELECT p.BelegNr || char(1) || IFNULL(p.ArtNr, ''), p.BelegNr, "
                                                    "p.ArtNr, IFNULL(h.Status, ''), p.Menge, p.Rueckstand "
                                                    "FROM Auftrag_Pos p LEFT JOIN Auftrag_Head h ON h.BelegNr = p.BelegNr "
                                                    "WHERE TRIM(IFNULL(p.ArtNr, '')) <> ''"),
                                     {4, 5})) {
        const Money ordered = g.sums[0], owed = g.sums[1];
        const Money low = ordered.Sign() < 0 ? ordered : Money();
        const Money high = ordered.Sign() < 0 ? Money() : ordered;
        if (owed < low || owed > high)
            run.Add(name, QStringLiteral("order %1 owes %2 of article %3, of %4 ordered")
                              .arg(g.row[1], Plain(owed), g.row[2], Plain(ordered)));
        else if (!owed.IsZero() && g.row[3].trimmed() != QLatin1String("teilgeliefert"))
            run.Add(name, QStringLiteral("order %1 is \"%2\" and owes %3 of article %4")
                              .arg(g.row[1], g.row[3], Plain(owed), g.row[2]));
    }
}

} // namespace

void CheckFigures(Run& run)
{
    StockJournal(run);
    StockPlaces(run);
    NoStockKeeping(run);
    CashLevel(run);
    CashSalePayments(run);
    for (const KindTables& k : kKinds) {
        HeadTotals(run, k);
        PositionAmounts(run, k);
    }
    OpenAmounts(run);
    SettledStatus(run);
    Reserved(run);
    OnOrder(run);
    OrderBacklog(run);
}

} // namespace testsupport::invariants
