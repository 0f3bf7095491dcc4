#include "tests/sim/shop_sim_draw_fixture.h"

#include "platform/db/database.h"
#include "platform/time/datetime.h"

#include <QDate>
#include <QDateTime>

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
const char* const kPrices[] = {"10", "9,99", "0", "0,01", "1234,5", "-5", "2,345"};
// The till: keys rung ("1", "2" the article keys, "v" an instant void, "m"
// a quantity of 3) and the ways of paying.
const char* const kTillKeys[] = {"1", "2", "12", "1v", "m1", "21v2", "v", "112"};
const char* const kTillWays[] = {"bar", "maestro", "karte", "split", "wechsel", "wechselzu", "storno", "offen"};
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

// How many more cases the draw gives the actions of DrawNewAction.
constexpr int kNewActions = 16;

QString HeadTableOf(const QString& code)
{
    const char* const codes[][2] = {{"AB", "Auftrag_Head"}, {"LS", "Lieferschein_Head"}, {"RE", "Rechnung_Head"},
                                    {"BE", "Bestellung_Head"}, {"BV", "Barverkauf_Head"}, {"AN", "Angebote_Head"}};
    for (const auto& c : codes)
        if (code == QLatin1String(c[0]))
            return U(c[1]);
    return U("Auftrag_Head");
}


// A document of one of `codes` ("AB", "LS", ...) and its number, drawn from
// what is stored; empty when there is none.
QStringList DrawDocument(std::mt19937& rng, const QStringList& codes)
{
    QStringList found;
    for (const QString& code : codes)
        for (const QString& number : Column(QStringLiteral("SELECT BelegNr FROM %1 ORDER BY rowid").arg(HeadTableOf(code))))
            found << code + kSep + number;
    if (found.isEmpty())
        return {};
    return found.at(std::uniform_int_distribution<int>(0, int(found.size()) - 1)(rng)).split(kSep);
}

// The actions a user reaches besides the daily ones: the status dialog,
// positions changed and deleted at the desk (also on invoiced delivery
// notes and paid cash sales), storage places given and removed, article
// deletion, small imports, roads given up in the middle. Empty when what it
// drew finds nothing to act on.
QStringList DrawNewAction(std::mt19937& rng, QChar side)
{
    const auto pick = [&](const auto& pool) {
        return U(pool[std::uniform_int_distribution<size_t>(0, std::size(pool) - 1)(rng)]);
    };
    const auto pickOf = [&](const QStringList& list) {
        return list.isEmpty() ? QString() : list.at(std::uniform_int_distribution<int>(0, int(list.size()) - 1)(rng));
    };
    const QStringList articles = Column(U("SELECT Artikelnummer FROM Artikel ORDER BY rowid"));
    const QStringList allKinds{U("AB"), U("LS"), U("RE"), U("BE"), U("BV")};
    switch (rng() % 17) {
    case 16: {
        // The decimals of a quantity or of an amount changed in the
        // options (an amount takes 0 to 4).
        if (rng() % 2 == 0) {
            const char* const decimals[] = {"0", "2", "3"};
            return {U("options"), pick(decimals)};
        }
        const char* const decimals[] = {"0", "1", "2", "3", "4"};
        return {U("amounts"), pick(decimals)};
    }
    case 12:
        // A booking with the place the window proposes cleared.
        return {U("book"), pickOf(articles), pick(kQuantities), U("-")};
    case 13: {
        // A right of the user logged in everywhere taken away or given back
        // (not the right to manage users, which gives them back).
        const int right = 1 + int(rng() % 7);
        return {U("right"), U("Chef"), QString::number(right == 7 ? 8 : right), rng() % 2 ? U("aus") : U("an")};
    }
    case 14:
        return {U("backup")};
    case 15:
        // A restore ends its workstation's program: another workstation's.
        if (side == QLatin1Char('A'))
            return {U("backup")};
        return {U("restore"), rng() % 4 ? U("ja") : U("nein")};
    case 0:
    case 1: {
        const QStringList doc = DrawDocument(rng, allKinds);
        if (doc.isEmpty())
            return {};
        const char* const statuses[] = {"offen", "erledigt", "offen", "erledigt", "abbrechen"};
        return QStringList{U("status")} + doc + QStringList{pick(statuses)};
    }
    case 2: {
        const QStringList doc = DrawDocument(rng, allKinds);
        if (doc.isEmpty())
            return {};
        return QStringList{U("delpos")} + doc + QStringList{QString::number(rng() % 3)};
    }
    case 3: {
        const QStringList doc = DrawDocument(rng, {U("AB"), U("LS"), U("RE"), U("BE")});
        if (doc.isEmpty())
            return {};
        const char* const backlog[] = {"ja", "nein", "esc"};
        return QStringList{U("chgpos")} + doc + QStringList{QString::number(rng() % 2), pick(kQuantities), pick(backlog)};
    }
    case 4: {
        // A position added to a delivery note (invoiced or not), an invoice or a purchase order.
        const QStringList doc = DrawDocument(rng, {U("LS"), U("RE"), U("BE"), U("LS")});
        if (doc.isEmpty())
            return {};
        return QStringList{U("add")} + doc + QStringList{pickOf(articles), pick(kQuantities)};
    }
    case 5:
    case 6:
        return {U("place"), pickOf(articles), pick(kPlaces)};
    case 7:
        return {U("artdel"), pickOf(articles)};
    case 8: {
        const QStringList doc = DrawDocument(rng, {U("AB"), U("LS")});
        if (doc.isEmpty())
            return {};
        return QStringList{U("convert")} + doc + QStringList{U("2")};
    }
    case 9: {
        // A small file imported: a head with a status, a storage place, a
        // partner, a user; now and then the preview answered "Nein".
        const QString answer = rng() % 5 == 0 ? U("nein") : U("ja");
        switch (rng() % 6) {
        case 5: {
            // A head of its own: a number taken, freed or beyond the stored ones.
            const char* const codes[] = {"AB", "BE", "RE", "LS", "AN"};
            const QString code = pick(codes);
            const int stored = Column(QStringLiteral("SELECT COUNT(*) FROM %1").arg(HeadTableOf(code))).value(0).toInt();
            const QString partner = code == U("BE") ? U("LiefNr=L1") : U("Kundennummer=K1");
            return {U("import"), HeadTableOf(code), answer, U("BelegNr=") + QString::number(1 + rng() % unsigned(stored + 2)),
                    partner, U("Datum=15.12.2026")};
        }
        case 0:
        case 1: {
            const QStringList doc = DrawDocument(rng, {U("AB"), U("BE"), U("RE"), U("LS")});
            if (doc.isEmpty())
                return {};
            const char* const statuses[] = {"erledigt", "offen"};
            return {U("import"), HeadTableOf(doc[0]), answer, U("BelegNr=") + doc[1], U("Status=") + pick(statuses)};
        }
        case 2: {
            const QString place = pick(kPlaces);
            return {U("import"), U("Lagerplatz"), answer, U("Lagerbezeichnung=") + (place.isEmpty() ? U("L9") : place),
                    U("Artikelnummer=") + pickOf(articles)};
        }
        case 3:
            return {U("import"), U("Kunden"), answer, U("Kundennummer=K") + QString::number(1 + rng() % 3),
                    U("Name1=") + pick(kArticleTexts), U("Ort=Graz")};
        default:
            return {U("import"), U("Benutzer"), answer, U("Kurz=") + pick(kKuerzel).trimmed(), U("Name=") + pick(kUserNames)};
        }
    }
    case 10:
        // Roads given up in the middle.
        switch (rng() % 3) {
        case 0:
            return {U("receive"), U("nein")};
        case 1:
            return {U("stocktake"), pick(kStockCounts), U("nein")};
        default:
            return {U("till"), pick(kTillKeys), U("wechselzu")};
        }
    default: {
        // A return: a negative quantity on a delivery note or an order
        // beside a positive one.
        const QStringList doc = DrawDocument(rng, {U("AB"), U("LS")});
        if (doc.isEmpty())
            return {};
        return QStringList{U("add")} + doc + QStringList{pickOf(articles), U("-") + pick(kQuantities).remove(U("-"))};
    }
    }
}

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
        switch (std::uniform_int_distribution<int>(0, 24 + kNewActions)(rng)) {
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
        case 5:
            if (!orders.isEmpty())
                step << U("done") << U("AB") << pickOf(orders);
            break;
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
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case 39:
        case 40:
            step << DrawNewAction(rng, side);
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

// The number the next document of a kind gets from its counter ("" when
// the kind is numbered by hand).
QString NextNumber(const char* counterColumn)
{
    bool ok = false;
    const int counter = Column(QStringLiteral("SELECT %1 FROM Einstellungen").arg(QLatin1String(counterColumn))).value(0).toInt(&ok);
    return ok ? QString::number(counter + 1) : QString();
}

// A short story of related steps on one new order or on the numbers of one
// kind, as a day at the desk strings them: an order (with a return line
// now and then) delivered in part, then opened again, its return line
// deleted or its status imported, and delivered once more; or documents
// made, deleted and imported under a freed number.
QStringList StoryOf(std::mt19937& rng)
{
    const auto pick = [&](const auto& pool) {
        return U(pool[std::uniform_int_distribution<size_t>(0, std::size(pool) - 1)(rng)]);
    };
    const QString order = NextNumber("AB_BelegNr"), delivery = NextNumber("LS_BelegNr");
    if (order.isEmpty() || delivery.isEmpty())
        return {};
    const char* const ordered[] = {"2", "4", "5", "12"};
    const char* const articles[] = {"A1", "A2", "S1"};
    if (rng() % 3 == 0) {
        // Numbers freed and taken again.
        const QString third = QString::number(order.toInt() + 2);
        return {U("A|order|A1|1"), U("A|order|A2|1"), U("A|delete|AB|") + order,
                U("A|import|Auftrag_Head|ja|BelegNr=") + order + U("|Kundennummer=K1|Datum=15.12.2026"),
                U("A|order|A1|1"), U("A|delete|AB|") + third, U("A|order|A2|1")};
    }
    QStringList steps{U("A|order|") + pick(articles) + kSep + pick(ordered)};
    const bool withReturn = rng() % 2 == 0;
    if (withReturn)
        steps << U("A|add|AB|") + order + kSep + pick(articles) + U("|-") + QString::number(1 + rng() % 2);
    steps << U("A|convert|AB|") + order;
    steps << U("A|chgpos|LS|") + delivery + U("|0|") + QString::number(1 + rng() % 2) + (rng() % 3 ? U("|ja") : U("|nein"));
    switch (rng() % 3) {
    case 0:
        steps << U("A|status|AB|") + order + U("|offen");
        break;
    case 1:
        steps << U("A|delpos|LS|") + delivery + U("|1");
        break;
    default:
        steps << U("A|import|Auftrag_Head|ja|BelegNr=") + order + U("|Status=") + (rng() % 2 ? U("offen") : U("erledigt"));
        break;
    }
    steps << U("A|convert|AB|") + order;
    return steps;
}

// The next steps: mostly one; sometimes a window of A held open while B
// takes one or two steps, then released.
QStringList StepsOf(std::mt19937& rng, QChar side)
{
    if (side == QLatin1Char('A') && rng() % 40 == 0) {
        // The clock of both workstations a day on, towards and over the
        // turn of the year.
        const QDate today = platform::FixedWallClockForTests().date();
        const QDate eve(today.year(), 12, 31);
        const QString day = (today < eve ? eve : today.addDays(1)).toString(U("dd.MM.yyyy"));
        return {U("A|clock|") + day, U("B|clock|") + day};
    }
    if (side == QLatin1Char('A') && rng() % 15 == 0) {
        const QStringList story = StoryOf(rng);
        if (!story.isEmpty())
            return story;
    }
    if (side == QLatin1Char('A') && rng() % 7 == 0) {
        // The till or the drawer held while the desk acts: half the time on
        // the receipt the till holds.
        if (rng() % 3 == 0) {
            QStringList steps;
            const unsigned what = rng() % 8;
            // What the other workstation does to a count list A holds: sells
            // at the till, books stock, makes a new list or books one.
            const auto stockStep = [&rng]() -> QString {
                switch (rng() % 6) {
                case 4:
                case 5: {
                    // A storage place given, changed or removed meanwhile.
                    const QStringList articles = Column(U("SELECT Artikelnummer FROM Artikel ORDER BY rowid"));
                    return QStringList{U("B"), U("place"), articles.at(int(rng() % articles.size())),
                                       U(kPlaces[rng() % std::size(kPlaces)])}
                        .join(kSep);
                }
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
