#include "tests/sim/shop_sim_draw_fixture.h"

#include "platform/db/database.h"

#include <iterator>

namespace shopsim {

QStringList Column(const QString& sql)
{
    namespace db = platform::db;
    QStringList values;
    db::Query q = db::QueryDatabase(0, sql);
    while (q.NextRow())
        values << q.ColumnText(0);
    return values;
}

namespace draw {
namespace {

const QChar kSep = QLatin1Char('|');

QString U(const char* text) { return QString::fromUtf8(text); }

// The pools the random steps draw from: keys in upper and lower case, with
// umlauts and with letters outside Windows-1252; amounts with a decimal
// comma, 0, negative, tiny and huge.
const char* const kArticleKeys[] = {"A3", "a3", "B7", "Ä1", "Ł1", "Ś1", "Ω2", "ő5", "X-9"};
const char* const kArticleTexts[] = {"Schraube", "Mutter Ø 5", "Dübel Ω", "Zange ő", "Säge groß", "Błąd", "€-Artikel"};
const char* const kQuantities[] = {"1", "2", "5", "0,5", "12", "3", "-3", "0", "0,01", "250000"};
const char* const kPrices[] = {"10", "9,99", "0", "0,01", "1234,5", "-5"};
// The till: keys rung ("1", "2" the article keys, "v" an instant void, "m"
// a quantity of 3) and the ways of paying.
const char* const kTillKeys[] = {"1", "2", "12", "1v", "m1", "21v2", "v", "112"};
const char* const kTillWays[] = {"bar", "maestro", "karte", "split", "wechsel", "storno", "offen"};
const char* const kCashAmounts[] = {"50", "-20", "12,5", "0", "-0,01", "1.234", "abc", "999999"};
const char* const kCounts[] = {"0", "100", "12,5", "-5", "1234,5", "0,01"};
const char* const kPlaces[] = {"", "L1", "Regal ä", "l1", "Ω-Fach"};
// Users of the user window: the logged-in one, another in two cases, a new
// one; Kürzel and phone numbers typed for them ("" leaves the field).
const char* const kUserNames[] = {"Chef", "Kasse", "kasse", "Maria"};
const char* const kKuerzel[] = {"", "KA", " ch ", "Ü1"};
const char* const kPhones[] = {"", "0664 1", "+43 1 234"};
// Special price lists, one of them named in lower case.
const char* const kPriceLists[] = {"Händler", "händler", "Groß"};
// Counts of a count list's rows, in order.
const char* const kStockCounts[] = {"7", "0;3", "2,5;1;4", "-1", "0,001;5", "250000;1"};


// Draws the next step from what the database holds now.
QString DrawStep(std::mt19937& rng, QChar side)
{
    const auto pick = [&](const auto& pool) {
        return U(pool[std::uniform_int_distribution<size_t>(0, std::size(pool) - 1)(rng)]);
    };
    const auto pickOf = [&](const QStringList& list) {
        return list.isEmpty() ? QString() : list.at(std::uniform_int_distribution<int>(0, int(list.size()) - 1)(rng));
    };
    const QStringList articles = Column(U("SELECT Artikelnummer FROM Artikel ORDER BY rowid"));
    const QStringList orders = Column(U("SELECT BelegNr FROM Auftrag_Head ORDER BY rowid"));
    const QStringList purchase = Column(U("SELECT BelegNr FROM Bestellung_Head ORDER BY rowid"));
    const QStringList openInvoices = Column(U("SELECT BelegNr FROM Rechnung_Head WHERE Status = 'offen' ORDER BY rowid"));
    const QStringList invoices = Column(U("SELECT BelegNr FROM Rechnung_Head ORDER BY rowid"));
    const QStringList deliveries = Column(U("SELECT BelegNr FROM Lieferschein_Head ORDER BY rowid"));
    const QStringList receipts = Column(U("SELECT BelegNr FROM Barverkauf_Head ORDER BY rowid"));
    QStringList step{QString(side)};
    for (int tries = 0; tries < 20 && step.size() == 1; ++tries) {
        switch (std::uniform_int_distribution<int>(0, 24)(rng)) {
        case 0:
            step << U("article") << pick(kArticleKeys) << pick(kArticleTexts) << pick(kPrices);
            break;
        case 1:
            step << U("order") << pickOf(articles) << pick(kQuantities);
            break;
        case 2:
            // A third of them dated 40 days ago: overdue, to be dunned.
            step << U("invoice") << pickOf(articles) << pick(kQuantities);
            if (rng() % 3 == 0)
                step << U("40");
            break;
        case 3:
            step << U("po") << pickOf(articles) << pick(kQuantities);
            break;
        case 4:
            if (!orders.isEmpty())
                step << U("add") << U("AB") << pickOf(orders) << pickOf(articles) << pick(kQuantities);
            break;
        case 5: {
            // A status set by hand, in the status window or by an import,
            // on an order, a purchase order, a delivery note or an invoice.
            const QStringList* lists[] = {&orders, &purchase, &deliveries, &invoices};
            const char* codes[] = {"AB", "BE", "LS", "RE"};
            const int k = int(rng() % 4);
            const QString status = rng() % 2 ? U("offen") : U("erledigt");
            if (lists[k]->isEmpty())
                break;
            if (rng() % 4 == 0)
                step << U("importstatus") << U(codes[k]) << pickOf(*lists[k]) << status;
            else
                step << U("status") << U(codes[k]) << pickOf(*lists[k]) << status << (rng() % 2 ? U("ja") : U("nein"));
            break;
        }
        case 6:
            if (!purchase.isEmpty())
                step << U("delete") << U("BE") << pickOf(purchase);
            break;
        case 7:
            if (!orders.isEmpty())
                step << U("convert") << U("AB") << pickOf(orders);
            else if (!deliveries.isEmpty())
                step << U("convert") << U("LS") << pickOf(deliveries);
            break;
        case 8:
        case 9:
            if (!openInvoices.isEmpty())
                step << U("pay") << pickOf(openInvoices) << pick(kPrices) << (rng() % 2 ? U("ja") : U("nein"));
            break;
        case 10:
            if (!purchase.isEmpty())
                step << U("receive");
            break;
        case 11: {
            const QStringList* lists[] = {&orders, &invoices, &deliveries};
            const char* codes[] = {"AB", "RE", "LS"};
            const int k = int(rng() % 3);
            if (!lists[k]->isEmpty())
                step << U("delete") << U(codes[k]) << pickOf(*lists[k]);
            break;
        }
        case 12:
        case 13: {
            // A receipt left open only by a till that then ends (workstation B).
            QString way = pick(kTillWays);
            if (side == QLatin1Char('A') && way == U("offen"))
                way = U("bar");
            step << U("till") << pick(kTillKeys) << way;
            break;
        }
        case 14:
            step << U("cash") << pick(kCashAmounts);
            break;
        case 15:
            step << U("count") << pick(kCounts) << (rng() % 2 ? U("ja") : U("nein"));
            break;
        case 16:
            if (!receipts.isEmpty()) {
                if (rng() % 2)
                    step << U("add") << U("BV") << pickOf(receipts) << pickOf(articles) << pick(kQuantities);
                else
                    step << U("delete") << U("BV") << pickOf(receipts);
            }
            break;
        case 17:
            step << U("stocktake") << pick(kStockCounts);
            break;
        case 19:
            step << U("book") << pickOf(articles) << pick(kQuantities) << pick(kPlaces);
            break;
        case 20:
            step << U("transfer") << pickOf(articles) << QString::number(int(rng() % 3) - 1) << pick(kPlaces)
                 << pick(kQuantities);
            break;
        case 21:
            step << U("dun");
            break;
        case 22:
            // A count list made anew, replacing one the other side may hold.
            step << U("newlist");
            break;
        case 24:
            step << U("user") << pick(kUserNames) << pick(kKuerzel) << pick(kPhones);
            break;
        case 23:
            step << U("price") << pick(kPriceLists) << pickOf(articles) << pick(kPrices) << (rng() % 2 ? U("ja") : U("nein"));
            break;
        case 18: {
            // A collective document: two or three delivery notes (or orders).
            const bool ofDeliveries = deliveries.size() >= 2 && rng() % 3 != 0;
            const QStringList& sources = ofDeliveries ? deliveries : orders;
            if (sources.size() >= 2) {
                QStringList numbers{pickOf(sources), pickOf(sources)};
                if (rng() % 2)
                    numbers << pickOf(sources);
                numbers.removeDuplicates();
                step << U("collect") << U(ofDeliveries ? "LS" : "AB") << numbers.join(QLatin1Char(';'));
            }
            break;
        }
        }
    }
    if (step.size() == 1)
        step << U("order") << U("A1") << U("1");
    return step.join(kSep);
}

// The next steps: mostly one; sometimes a window of A held open while B
// takes one or two steps, then released.
QStringList StepsOf(std::mt19937& rng, QChar side)
{
    if (side == QLatin1Char('A') && rng() % 7 == 0) {
        // The till or the drawer held while the desk acts: half the time on
        // the receipt the till holds.
        if (rng() % 3 == 0) {
            QStringList steps;
            const unsigned what = rng() % 8;
            // What the other workstation does to a count list A holds: sells
            // at the till, books stock, makes a new list or books one.
            const auto stockStep = [&rng]() -> QString {
                switch (rng() % 4) {
                case 0:
                    return U("B|till|12|bar");
                case 1:
                    return U("B|newlist");
                case 2:
                    return QStringList{U("B"), U("stocktake"), U(kStockCounts[rng() % std::size(kStockCounts)])}.join(kSep);
                default:
                    return DrawStep(rng, QLatin1Char('B'));
                }
            };
            if (what == 0) {
                steps << QStringList{U("A"), U("holdcount"), U(kCounts[rng() % std::size(kCounts)])}.join(kSep);
                steps << DrawStep(rng, QLatin1Char('B'));
            } else if (what == 1) {
                steps << QStringList{U("A"), U("holdstocktake"), U(kStockCounts[rng() % std::size(kStockCounts)])}.join(kSep);
                steps << stockStep();
            } else if (what == 2) {
                steps << U("A|holdlist|") + U(kStockCounts[rng() % std::size(kStockCounts)]);
                steps << stockStep();
            } else if (what == 7) {
                // One user changed on both workstations.
                const QString name = U(kUserNames[rng() % 2]);
                steps << QStringList{U("A"), U("holduser"), name, U(kKuerzel[rng() % std::size(kKuerzel)]),
                                     U(kPhones[rng() % std::size(kPhones)])}
                             .join(kSep);
                steps << QStringList{U("B"), U("user"), name, U(kKuerzel[rng() % std::size(kKuerzel)]),
                                     U(kPhones[rng() % std::size(kPhones)])}
                             .join(kSep);
            } else if (what == 6) {
                // One special price typed on both workstations.
                const QStringList articles = Column(U("SELECT Artikelnummer FROM Artikel ORDER BY rowid"));
                const QString list = U(kPriceLists[rng() % std::size(kPriceLists)]);
                const QString article = articles.at(int(rng() % articles.size()));
                steps << QStringList{U("A"), U("holdprice"), list, article, U(kPrices[rng() % std::size(kPrices)]),
                                     rng() % 2 ? U("ja") : U("nein")}
                             .join(kSep);
                steps << QStringList{U("B"), U("price"), list, article, U(kPrices[rng() % std::size(kPrices)]),
                                     rng() % 2 ? U("ja") : U("nein")}
                             .join(kSep);
            } else if (what == 3) {
                // The dunning list held while the desk pays, deletes or
                // duns an overdue invoice.
                steps << U("A|holddun");
                const QStringList overdue = Column(U("SELECT BelegNr FROM Rechnung_Head WHERE Status = 'offen' "
                                                     "AND Datum <> strftime('%d.%m.%Y', 'now', 'localtime') ORDER BY rowid"));
                const QString invoice = overdue.isEmpty() ? QString() : overdue.at(int(rng() % overdue.size()));
                const unsigned desk = invoice.isEmpty() ? 3 : rng() % 4;
                if (desk == 0)
                    steps << QStringList{U("B"), U("pay"), invoice, U(kPrices[rng() % std::size(kPrices)]),
                                         rng() % 2 ? U("ja") : U("nein")}
                                 .join(kSep);
                else if (desk == 1)
                    steps << U("B|delete|RE|") + invoice;
                else if (desk == 2)
                    steps << U("B|dun");
                else
                    steps << DrawStep(rng, QLatin1Char('B'));
            } else {
                steps << QStringList{U("A"), U("holdtill"), U(kTillKeys[rng() % std::size(kTillKeys)])}.join(kSep);
                const unsigned desk = rng() % 4;
                const QStringList articles = Column(U("SELECT Artikelnummer FROM Artikel ORDER BY rowid"));
                if (desk < 2)
                    steps << QStringList{U("B"), U("add"), U("BV"), U("last"), articles.at(int(rng() % articles.size())),
                                         U(kQuantities[rng() % std::size(kQuantities)])}
                                 .join(kSep);
                else if (desk == 2)
                    steps << U("B|delete|BV|last");
                else
                    steps << DrawStep(rng, QLatin1Char('B'));
            }
            steps << U("A|release");
            return steps;
        }
        const QStringList openInvoices = Column(U("SELECT BelegNr FROM Rechnung_Head WHERE Status = 'offen' ORDER BY rowid"));
        const QStringList orders = Column(U("SELECT BelegNr FROM Auftrag_Head ORDER BY rowid"));
        const QStringList articles = Column(U("SELECT Artikelnummer FROM Artikel ORDER BY rowid"));
        QString hold;
        if (rng() % 2 == 0 && !openInvoices.isEmpty())
            hold = QStringList{U("A"), U("holdpay"), openInvoices.at(int(rng() % openInvoices.size())),
                               U(kPrices[rng() % std::size(kPrices)]), rng() % 2 ? U("ja") : U("nein")}
                       .join(kSep);
        else if (!orders.isEmpty())
            hold = QStringList{U("A"), U("holdadd"), U("AB"), orders.at(int(rng() % orders.size())),
                               articles.at(int(rng() % articles.size())), U(kQuantities[rng() % std::size(kQuantities)])}
                       .join(kSep);
        if (!hold.isEmpty()) {
            QStringList steps{hold};
            const int others = 1 + int(rng() % 2);
            for (int i = 0; i < others; ++i)
                steps << DrawStep(rng, QLatin1Char('B'));
            steps << U("A|release");
            return steps;
        }
    }
    return {DrawStep(rng, side)};
}

} // namespace
} // namespace draw

QStringList DrawSteps(std::mt19937& rng, QChar side)
{
    return draw::StepsOf(rng, side);
}


} // namespace shopsim
