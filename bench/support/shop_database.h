#pragma once
// The large databases of the benchmarks, each seeded in one place.
//
// A shop's database of many years for the benchmarks that need a large one
// (the InfoCenter's lists, login and start-up): the schema as Setup creates
// it on a fresh installation, and invoices with their positions, articles
// and customers seeded through raw SQLite in one transaction with prepared
// statements. Every row carries what the program's stores write: the same
// columns, amounts as "1234.50", days as "dd.mm.yyyy", '' where the program
// binds an empty field and NULL where it writes nothing.
#include <QString>

namespace benchsupport {

struct ShopSize {
    // Invoices (Rechnung_Head), numbered "1" upwards in the order of their
    // days; each has one position (Rechnung_Pos).
    int invoices = 1000000;
    int articles = 100000;
    int customers = 5000;
    // The invoices are spread evenly over `years` years starting on
    // 1 January of `firstYear`: invoices / years of them in each year (the
    // last year takes the rest).
    int firstYear = 2019;
    int years = 7;
    // The last `openInvoices` invoices are "offen", the others "erledigt"
    // and paid in full.
    int openInvoices = 2000;
};

// The first user the database is created with (all rights).
inline const QString kShopUser = QStringLiteral("admin");
inline const QString kShopPassword = QStringLiteral("admin");

// Creates `file` (which must not exist) as Setup creates a fresh
// installation on connection `connection` (schema, labels, settings row,
// first user kShopUser / kShopPassword, company row with a name), closes that
// connection and seeds the shop of `size` through raw SQLite. False with
// `*error` (when given) set on a failure.
bool CreateShopDatabase(const QString& file, const ShopSize& size = {}, int connection = 0, QString* error = nullptr);

// The day of invoice `i` (0-based) as stored, "dd.mm.yyyy".
QString ShopInvoiceDay(const ShopSize& size, int i);
// How many invoices fall into the year `year`.
int ShopInvoicesInYear(const ShopSize& size, int year);

// The sales of five years for the evaluation and sales-list benchmarks, on
// the schema tables of the documents, articles, stock journal, product
// groups, settings and company (every column and each table's index), seeded
// through SQL series in one transaction:
// - articles "A" and a number of as many digits as `articles - 1` has
//   ("A0000" .. "A1999" for 2,000), described "Artikel <i> Edelstahl", in
//   the product groups "WG0" .. "WG19", EK "4,20";
// - the product groups "WG0" .. "WG19", the settings row with currency "EUR",
//   the company row;
// - three stock bookings per article (receipt 10, issue 2,5, stock 7,5);
// - one million positions: 125,000 invoices ("R<n>") of four positions and
//   250,000 cash sales ("B<n>") of two, on days of 2020 to 2024 (days 1 to 28
//   of each month), each position naming one of the articles.
struct SalesShop {
    int articles = 2000;
};
bool CreateSalesDatabase(int connection, const QString& file, const SalesShop& shop = {});

} // namespace benchsupport
