/*
 * Builds the two large benchmark databases. CreateShopDatabase runs Setup's fresh-installation
 * steps on a platform connection, closes it, reopens the file with raw SQLite and lets SeedShop
 * fill company, product groups, articles, customers and invoices inside one BEGIN/COMMIT,
 * inserting through the prepared-statement wrapper Statement. Invoice days come from
 * ShopInvoiceDay, which shares its split of invoices over the years with ShopInvoicesInYear.
 * CreateSalesDatabase instead creates selected schema tables and fills them in one
 * RunInTransaction with InsertSeries SQL that selects from n and its column i,
 * InsertSalesDocuments adding the invoice and cash-sale documents.
 */
#include "bench/support/shop_database.h"

#include "bench/support/bench_support.h"
#include "platform/db/database.h"
#include "setup/schema/default_rows.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace benchsupport {

namespace db = platform::db;
namespace schema = setup::schema;

namespace {

// An amount of cents as the program stores it: "1234.50", "-0.40".
std::string Cents(std::int64_t cents)
{
    char buffer[32];
    // Sign and magnitude are written apart, so -40 gives "-0.40" and 123450 gives "1234.50".
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", cents < 0 ? "-" : "", static_cast<long long>(magnitude / 100),
                  static_cast<long long>(magnitude % 100));
    return buffer;
}

// Cents of `value` percent of `cents`, rounded half away from zero.
std::int64_t PercentOf(std::int64_t cents, int percent)
{
    const std::int64_t scaled = cents * percent;
    // Rounds by adding or subtracting 50 before the truncating division: 1234 cents at 20 gives
    // 24680, then 24730, then 247; -1234 gives -247.
    return (scaled >= 0 ? scaled + 50 : scaled - 50) / 100;
}

// Owns one prepared statement; a failed prepare stores SQLite's message and leaves ok() false, and
// finalizing a null statement does nothing.
class Statement {
public:
    Statement(sqlite3* h, const char* sql, std::string* error) : h_(h)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &st_, nullptr) != SQLITE_OK) {
            *error = sqlite3_errmsg(h);
            st_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return st_ != nullptr; }
    // Binds the values in order: a null pointer binds NULL.
    bool Run(const std::vector<const char*>& values, std::string* error)
    {
        // Reset lets one statement insert row after row; sqlite3_reset keeps old bindings, so a
        // call that binds fewer values than placeholders leaves the rest as before.
        sqlite3_reset(st_);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as vk.c_str() may
            // end after the call.
            const int rc = values[i] ? sqlite3_bind_text(st_, index, values[i], -1, SQLITE_TRANSIENT)
                                     : sqlite3_bind_null(st_, index);
            if (rc != SQLITE_OK) {
                *error = sqlite3_errmsg(h_);
                return false;
            }
        }
        // An insert finishes with SQLITE_DONE; any other result, SQLITE_ROW included, counts as
        // failure.
        if (sqlite3_step(st_) != SQLITE_DONE) {
            *error = sqlite3_errmsg(h_);
            return false;
        }
        return true;
    }

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};

bool Exec(sqlite3* h, const char* sql, std::string* error)
{
    char* message = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = message ? message : sqlite3_errmsg(h);
    sqlite3_free(message);
    return false;
}

std::string Text(const QString& text) { return text.toStdString(); }

// Articles "A000001" …, product groups "WG01" … "WG20", customers "10001" …,
// and the invoices with one position each.
bool SeedShop(sqlite3* h, const ShopSize& size, std::string* error)
{
    if (!Exec(h, "UPDATE Firmenstamm SET Name1 = 'Muster Handel GmbH', Strasse = 'Hauptstrasse 1', PLZ = '1010', "
                 "Ort = 'Wien', Land = 'AT'",
              error))
        return false;
    Statement groups(h, "INSERT INTO Warengruppen (WG, WGMwst, Erloeskonto, Aufwandskonto) VALUES (?, ?, ?, ?)", error);
    Statement articles(h,
                       "INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, ArtWG, VK, EK, Artikelbild, ME, "
                       "Lagerstand, Reserviert, Bestellt, Attribute, EAN, Mindestbestand, Lagerplatz, Lieferant) "
                       "VALUES (?, ?, ?, ?, ?, '', 'Stk', ?, NULL, NULL, '', ?, '', '', '')",
                       error);
    Statement customers(h,
                        "INSERT INTO Kunden (Kundennummer, Name1, Name2, Strasse, Land, PLZ, Ort, LKond, SonderPL, "
                        "ZKond, Ansprechpartner, Mail, Tel, Fax, Rechnungsadresse, UID, MwstBerechnung, Vertreter, Web, "
                        "Dokumente) VALUES (?, ?, '', ?, 'AT', ?, ?, '', '', '', '', '', '', '', '', '', '1', '', '', '')",
                        error);
    Statement heads(h,
                    "INSERT INTO Rechnung_Head (BelegNr, Datum, Kundennummer, Adresse, LK, ZK, Status, Lieferadresse, "
                    "Benutzer, Projekt, Betrag, Inklusive, Zahlung) VALUES (?, ?, ?, ?, '', '', ?, '', ?, '', ?, ?, ?)",
                    error);
    Statement positions(h,
                        "INSERT INTO Rechnung_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, Rabatt, "
                        "Rabatt2, Mwst, ME, Gesamt, EK, Brutto, Mwst_Betrag, EAN, Unterlager, SN) "
                        "VALUES (?, '1', ?, ?, ?, ?, '0.00', '0.00', '20', 'Stk', ?, ?, ?, ?, ?, '', '')",
                        error);
    // Each failed prepare wrote into *error, so the message of the last failing one remains.
    if (!groups.ok() || !articles.ok() || !customers.ok() || !heads.ok() || !positions.ok())
        return false;

    char a[64], b[64], c[64], d[64];
    for (int g = 1; g <= 20; ++g) {
        std::snprintf(a, sizeof a, "WG%02d", g);
        // Every fourth group (WG04, WG08, … WG20) carries 10 % VAT, the others 20 %.
        if (!groups.Run({a, g % 4 == 0 ? "10" : "20", "4000", "5000"}, error))
            return false;
    }
    // Prices of the article i in cents: VK and EK.
    const auto vkOf = [](int i) { return static_cast<std::int64_t>(100 + (i * 37) % 9900); };
    const auto ekOf = [&](int i) { return vkOf(i) * 6 / 10; };
    static const char* const kWords[] = {"Schraube", "Mutter", "Duebel", "Winkel", "Holzleim", "Scharnier", "Kabel"};
    for (int i = 1; i <= size.articles; ++i) {
        std::snprintf(a, sizeof a, "A%06d", i);
        // Article 1 becomes "Mutter 1 verzinkt" in group WG02; article 20 falls in WG01 and
        // article 19 in WG20.
        std::snprintf(b, sizeof b, "%s %d verzinkt", kWords[i % 7], i % 100);
        std::snprintf(c, sizeof c, "WG%02d", 1 + i % 20);
        std::snprintf(d, sizeof d, "90012340%06d", i);
        const std::string vk = Cents(vkOf(i)), ek = Cents(ekOf(i)), stock = std::to_string(i % 200) + ".00";
        if (!articles.Run({a, b, c, vk.c_str(), ek.c_str(), stock.c_str(), d}, error))
            return false;
    }
    static const char* const kTowns[][2] = {{"1010", "Wien"}, {"8010", "Graz"}, {"4020", "Linz"}, {"5020", "Salzburg"}};
    std::vector<std::string> addresses;
    addresses.reserve(static_cast<std::size_t>(size.customers));
    for (int i = 1; i <= size.customers; ++i) {
        std::snprintf(a, sizeof a, "%d", 10000 + i);
        std::snprintf(b, sizeof b, "Kunde %d", i);
        std::snprintf(c, sizeof c, "Gasse %d", i % 90 + 1);
        // Customer 1 lives in Graz, customer 4 in Wien.
        const auto& town = kTowns[i % 4];
        if (!customers.Run({a, b, c, town[0], town[1]}, error))
            return false;
        // Kept in customer order, so addresses[k] belongs to customer number 10001 + k, the number
        // the invoices use.
        addresses.push_back(std::string(b) + "\r\n" + c + "\r\n" + town[0] + " " + town[1]);
    }

    static const char* const kUsers[] = {"admin", "Verkauf", "Kasse"};
    // With the default sizes invoices 998000 onwards are open; more open invoices than invoices
    // makes the value negative and every invoice open.
    const int firstOpen = size.invoices - size.openInvoices;
    for (int i = 0; i < size.invoices; ++i) {
        const int customer = size.customers > 0 ? i % size.customers : 0;
        // The product is computed in 64 bits because i * 7919 passes the int range for large
        // counts; invoice 1 with 100000 articles names article 7920.
        const int article =
            size.articles > 0 ? 1 + static_cast<int>((static_cast<std::int64_t>(i) * 7919) % size.articles) : 1;
        const int quantity = 1 + i % 5;
        // Invoice 1 names article 7920 at 6040 cents in quantity 2: net 12080, VAT
        // PercentOf(12080, 20) = 2416, gross 14496, stored as "144.96".
        const std::int64_t net = vkOf(article) * quantity;
        const std::int64_t vat = PercentOf(net, 20);
        const std::string number = std::to_string(i + 1);
        const std::string day = Text(ShopInvoiceDay(size, i));
        const std::string customerNo = std::to_string(10001 + customer);
        const std::string netText = Cents(net), grossText = Cents(net + vat), vatText = Cents(vat);
        const std::string priceText = Cents(vkOf(article)), ekText = Cents(ekOf(article));
        const std::string quantityText = std::to_string(quantity) + ".00";
        const bool open = i >= firstOpen;
        std::snprintf(a, sizeof a, "A%06d", article);
        std::snprintf(b, sizeof b, "%s %d verzinkt", kWords[article % 7], article % 100);
        std::snprintf(d, sizeof d, "90012340%06d", article);
        // Without customers the invoices carry an empty address.
        const char* address = addresses.empty() ? "" : addresses[static_cast<std::size_t>(customer)].c_str();
        // Open invoices store NULL as payment; settled ones record the full gross.
        if (!heads.Run({number.c_str(), day.c_str(), customerNo.c_str(), address, open ? "offen" : "erledigt",
                        kUsers[i % 3], netText.c_str(), grossText.c_str(), open ? nullptr : grossText.c_str()},
                       error)
            || !positions.Run({number.c_str(), a, b, quantityText.c_str(), priceText.c_str(), netText.c_str(),
                               ekText.c_str(), grossText.c_str(), vatText.c_str(), d},
                              error))
            return false;
    }
    // The invoice counter is set to the highest invoice number inserted.
    const std::string counter = "UPDATE Einstellungen SET RE_BelegNr = '" + std::to_string(size.invoices) + "'";
    return Exec(h, counter.c_str(), error);
}

} // namespace

// Splits the invoices into equal shares per year and spreads each share evenly over that year's
// days. With 1000000 invoices over 7 years each year gets 142857 and the last 142858; invoice
// 142857 is 1 Jan 2020, and invoice 214285 (k 71428) lands on 71428 * 366 / 142857 = 182 days
// later, 1 Jul 2020.
QString ShopInvoiceDay(const ShopSize& size, int i)
{
    const int years = std::max(1, size.years);
    const int perYear = std::max(1, size.invoices / years);
    // The last year also takes the invoices beyond perYear * years.
    const int yearIndex = std::min(i / perYear, years - 1);
    const int inYear = yearIndex == years - 1 ? size.invoices - perYear * (years - 1) : perYear;
    const int k = i - yearIndex * perYear;
    const QDate first(size.firstYear + yearIndex, 1, 1);
    const qint64 day = static_cast<qint64>(k) * first.daysInYear() / std::max(1, inYear);
    return first.addDays(day).toString(QStringLiteral("dd.MM.yyyy"));
}

int ShopInvoicesInYear(const ShopSize& size, int year)
{
    const int years = std::max(1, size.years);
    const int perYear = size.invoices / years;
    const int index = year - size.firstYear;
    if (index < 0 || index >= years)
        return 0;
    return index == years - 1 ? size.invoices - perYear * (years - 1) : perYear;
}

bool CreateShopDatabase(const QString& file, const ShopSize& size, int connection, QString* error)
{
    const auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    // An existing file is refused rather than changed.
    if (QFile::exists(file))
        return fail(QStringLiteral("the file exists already: ") + file);
    if (!db::CreateDatabase(connection, file))
        return fail(db::LastDatabaseError(connection));
    schema::SetupReport report;
    QString message;
    // Every Setup message is answered OK and only the text of the last one is kept for the error.
    report.message = [&](const QString& text, const QString&, schema::MessageKind) {
        message = text;
        return schema::kReplyOk;
    };
    const schema::FirstUser user{kShopUser, kShopPassword, QStringLiteral("AD")};
    const bool made = schema::SetUpDatabase(connection, schema::RunKind::FreshInstallation, user, report)
                          == schema::StepOutcome::Continue
                      && schema::WriteCompanyRow(connection, platform::MakeDate(2025, 1, 2), report)
                             == schema::StepOutcome::Continue;
    // Closed on both outcomes, before the raw handle opens the same file.
    db::CloseDatabase(connection);
    if (!made)
        return fail(message.isEmpty() ? QStringLiteral("Setup's database step failed") : message);

    sqlite3* h = nullptr;
    // Without SQLITE_OPEN_CREATE the file made by Setup must be there.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The message is read before closing, since the handle can be returned even when opening
        // fails.
        const QString reason = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_close(h);
        return fail(reason);
    }
    std::string reason;
    // All seed rows go into one transaction; on any failure it is rolled back and the file keeps
    // only Setup's rows.
    bool ok = Exec(h, "BEGIN", &reason) && SeedShop(h, size, &reason) && Exec(h, "COMMIT", &reason);
    if (!ok)
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    // On success true; otherwise fail stores the reason and returns false.
    return ok || fail(QString::fromStdString(reason));
}

namespace {

// A day of 2020 to 2024 chosen by the series number i ("dd.mm.yyyy", days 1
// to 28), as SQL over i for InsertSeries.
QString SeriesDaySql()
{
    // Series number 10 gives day 11, month 1 + (10 / 7) % 12 = 2, year 2020: "11.02.2020".
    return QStringLiteral("printf('%02d.%02d.%04d', 1 + i % 28, 1 + (i / 7) % 12, 2020 + i % 5)");
}

// The invoices and cash sales; positions name the articles 'A' and a number
// of `digits` digits below `articles`.
bool InsertSalesDocuments(int connection, int articles, int digits)
{
    // Invoices ("R", four positions each) and cash sales ("B", two each):
    // 500,000 positions of each.
    struct Kind {
        const char* table;
        const char* prefix;
        // Positions per head; a kind inserts kPositions / perHead heads.
        int perHead;
        // Multiplier spreading a kind's positions over the articles.
        int articleStep;
        const char* headValues;
        const char* positionValues;
    };
    const Kind kinds[] = {
        {"Rechnung", "R", 4, 7,
         "'K' || (i % 500), 'Kunde ' || (i % 500) || char(13) || char(10) || 'Wien', '120.50', 'Chef', 'P' || (i % 30)",
         "'Artikel Edelstahl', '2', '15.00', '0', '30.00', '4,20'"},
        {"Barverkauf", "B", 2, 13, "'BAR', NULL, '19.90', 'Kasse', NULL",
         "'Artikel Edelstahl', '1,5', '9.95', '0', '14.93', '4.2'"},
    };
    // Gives 125000 invoices of four positions and 250000 cash sales of two.
    constexpr int kPositions = 500000;
    // Zero-padded printf format, such as "%04d" for four digits.
    const QString articleFormat = QStringLiteral("%0") + QString::number(digits) + QStringLiteral("d");
    for (const Kind& k : kinds) {
        const QString table = QString::fromLatin1(k.table);
        const QString prefix = QString::fromLatin1(k.prefix);
        // Position i belongs to the head i / perHead, is numbered 1 + i % perHead, and names
        // article (i * articleStep) % articles: invoice position 5 has PosNr 2 and article A0035
        // when there are 2000 articles.
        const bool ok =
            InsertSeries(connection, kPositions / k.perHead,
                         QStringLiteral("INSERT INTO %1_Head (BelegNr, Datum, Kundennummer, Adresse, Betrag, Benutzer, "
                                        "Projekt) SELECT '%2' || i, %3, %4 FROM n")
                             .arg(table, prefix, SeriesDaySql(), QString::fromLatin1(k.headValues)))
            && InsertSeries(connection, kPositions,
                            QStringLiteral("INSERT INTO %1_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, "
                                           "Rabatt, Gesamt, EK) SELECT '%2' || (i / %3), 1 + i % %3, 'A' || "
                                           "printf('%4', (i * %5) % %6), %7 FROM n")
                                .arg(table, prefix, QString::number(k.perHead), articleFormat,
                                     QString::number(k.articleStep), QString::number(articles),
                                     QString::fromLatin1(k.positionValues)));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool CreateSalesDatabase(int connection, const QString& file, const SalesShop& shop)
{
    // Digits of the highest article index: 2000 articles give 1999 and so four digits.
    const int digits = static_cast<int>(QString::number(std::max(1, shop.articles - 1)).size());
    // The article number of the series number i, and of i modulo the articles.
    const auto articleNo = [&](const QString& number) {
        return QStringLiteral("'A' || printf('%0") + QString::number(digits) + QStringLiteral("d', ") + number
               + QStringLiteral(")");
    };
    // Schema tables first, then every seed row in one transaction, so a failure leaves the tables
    // without seed rows.
    return CreateSchemaTables(connection, file,
                              {"Artikel", "Rechnung_Head", "Rechnung_Pos", "Barverkauf_Head", "Barverkauf_Pos",
                               "ER_Head", "Wareneingang", "Lager", "Warengruppen", "Einstellungen", "Firmenstamm"})
           && db::RunInTransaction(connection, [&] {
                  return InsertSeries(connection, shop.articles,
                                      QStringLiteral("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, ArtWG, "
                                                     "EK) SELECT %1, 'Artikel ' || i || ' Edelstahl', 'WG' || (i % "
                                                     "20), '4,20' FROM n")
                                          .arg(articleNo(QStringLiteral("i"))))
                         && InsertSeries(connection, 20,
                                         QStringLiteral("INSERT INTO Warengruppen (WG) SELECT 'WG' || i FROM n"))
                         && db::ExecuteUpdate(connection,
                                              QStringLiteral("INSERT INTO Einstellungen (Waehrung) VALUES ('EUR')"))
                         && db::ExecuteUpdate(connection, QStringLiteral("INSERT INTO Firmenstamm (Name1, PLZ, Ort) "
                                                                         "VALUES ('Muster Handel GmbH', '10115', "
                                                                         "'Berlin')"))
                         && InsertSeries(connection, 3 * shop.articles,
                                         QStringLiteral("INSERT INTO Lager (ArtNr, Datum, Zugang, Abgang, "
                                                        "Lagerstand_A) SELECT %1, %2, '10', '2,5', '7,5' FROM n")
                                             .arg(articleNo(QStringLiteral("i % ") + QString::number(shop.articles)),
                                                  SeriesDaySql()))
                         && InsertSalesDocuments(connection, shop.articles, digits);
              });
}

} // namespace benchsupport
