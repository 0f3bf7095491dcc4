// A shop with many workstations on one database file: N workstations as
// processes on the database of a shop of a few years (200,000 invoices with
// their positions, 100,000 cash sales with their cash rows), each doing the
// shop's work through the till's loop and the stores as the windows call
// them: till sales (article keys, cash tendered, change, receipt), invoice
// heads and positions, purchase orders with their goods receipts, payments
// of open invoices, cash bookings, and one workstation running the overall
// evaluation's turnover read.
//
// Scenarios: one till alone, then 8 workstations paced (one action every
// 1-3 s) and flat out; with --all also 16 workstations and the 2 ms round
// trip of a network share on every sync and lock call (a file layer between
// SQLite and the file system, bench/support/share_vfs.h). Prints per
// scenario and action kind the count, p50, p95, p99, the syncs and lock
// calls per action, the longest lock wait and the waits over 250 ms, the
// failed actions and the busy messages; after each run the shop's
// invariants are checked (every article's stock moved by its journal rows,
// the first cash row carries the level, and that level is the sum of the cash
// rows). Last line: "ratio X.XX", a till sale's p99 with 8 paced
// workstations over its p99 alone.
//
//   workstations                     # alone, 8 paced, 8 flat out (about 2 minutes)
//   workstations --all               # and 16 paced, 16 flat out, 8 paced on a 2 ms share
//   workstations --seconds 120 --scenarios paced8,delay8 --delay-ms 5
//
// The database is generated once and kept in build/bench-data/ (its name
// carries a digest of the schema, so that a changed schema makes a new one);
// every run works on a copy.
#include "app/base/commands/pos.h"
#include "app/base/document_kinds.h"
#include "app/base/windows/pos.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/position_store.h"
#include "app/loop/event_loop.h"
#include "app/loop/stock/goods_receipt_booking.h"
#include "app/pos/cash_store.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/till_window.h"
#include "app/reports/evaluations/evaluation_store.h"
#include "app/shell/login.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/main_window.h"
#include "app/base/list_sort_keys.h"
#include "bench/support/bench_support.h"
#include "bench/support/login_steps.h"
#include "bench/support/share_vfs.h"
#include "bench/support/shop_database.h"
#include "platform/db/database.h"
#include "platform/print/print_testing.h"
#include "platform/text/money.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "setup/schema/schema_definition.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vendrana;
namespace db = platform::db;
namespace ui = platform::ui;
using platform::Money;
using benchsupport::Clock;

namespace {

// Invoice count of the generated shop. Payment takes its invoice numbers from the last
// kOpenInvoices of them, 180001 to 200000 with these values.
constexpr int kInvoices = 200000;
// Cash sales SeedTill writes, numbered 1 to 100000. MeasureChangeMarks draws its head numbers from
// the same range.
constexpr int kCashSales = 100000;
// Article numbers in the seeded cash positions wrap at this count, so they run from A000001 to
// A020000.
constexpr int kArticles = 20000;
// Customer() picks partner numbers 10001 to 15000 from this count.
constexpr int kCustomers = 5000;
constexpr int kOpenInvoices = 20000;
// SeedTill maps till keys 1 to 25 onto articles A000001 to A000025, and TillSale presses one of
// these keys at random.
constexpr int kTillKeys = 25;

// Wall-clock milliseconds, so the start moment the parent passes with --start names the same
// instant in every workstation process.
qint64 NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---------------------------------------------------------------------------
// The shop's database

// A digest of the schema the tree's Setup lays down: a changed table,
// column, index or trigger makes a new database.
QString SchemaDigest()
{
    // SHA-1 over each table's create statement, its column names and its index statement, then the
    // list indexes and the program's triggers. Any change to one of them gives another file name.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& table : setup::schema::SchemaTables()) {
        hash.addData(setup::schema::CreateTableStatement(table).toUtf8());
        for (const QString& column : table.columns)
            hash.addData(column.toUtf8());
        hash.addData(setup::schema::CreateIndexStatement(table).toUtf8());
    }
    for (const auto& index : setup::schema::ListIndexes())
        hash.addData(setup::schema::CreateListIndexStatement(index).toUtf8());
    for (const QString& trigger : setup::schema::ProgramTriggerStatements())
        hash.addData(trigger.toUtf8());
    // Stands for the seeding in SeedTill and ShopFile. If that seeding changes, this tag must
    // change too, or a cached database seeded the old way keeps being reused.
    hash.addData("v1"); // the seeding below
    // The first 12 hex characters of the digest go into the cached file's name.
    return QString::fromLatin1(hash.result().toHex().left(12));
}

// Runs statements that return no rows. On failure it prints the SQL and SQLite's message to
// stderr, frees the message and returns false. The message may be null, which is printed as empty.
bool Exec(sqlite3* h, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, message ? message : "");
    sqlite3_free(message);
    return false;
}

// The cash sales (heads, one position each, their cash rows with the level)
// the till keys and its customer, purchase counters. Rows as the stores write
// them: the head through SaveNewHead and the totals, the position through
// SavePosition, the cash row through the head store and the settlement.
bool SeedTill(sqlite3* h)
{
    // Settings for the till: customer 10001, receipt printer, currency and two decimals. The cash
    // sale counter is set to 100000, the number of sales seeded below, and the two other counters
    // to 0. Supplier L1 is the partner that GoodsReceipt orders from.
    if (!Exec(h, "UPDATE Einstellungen SET Touchkunde = '10001', Bonkopf1 = 'Muster Handel', Waehrung = 'EUR', "
                 "Bondrucker = 'Bondrucker', Kommastellen = '2', BV_BelegNr = '100000', BE_BelegNr = '0', "
                 "ER_BelegNr = '0'")
        || !Exec(h, "INSERT INTO Lieferanten (LiefNr, Name1, Name2, Strasse, Land, PLZ, Ort, LKond, ZKond, "
                    "Ansprechpartner, Mail, Tel, Fax, UID, MwstBerechnung, Web, Dokumente) VALUES ('L1', "
                    "'Grosshandel', '', 'Lagerweg 1', 'AT', '1100', 'Wien', '', '', '', '', '', '', '', '1', '', '')"))
        return false;
    sqlite3_stmt* head = nullptr;
    sqlite3_stmt* position = nullptr;
    sqlite3_stmt* cash = nullptr;
    sqlite3_stmt* key = nullptr;
    // Each prepare runs only if the ones before it succeeded, so a failure leaves the later
    // handles null. Finalizing a null statement at the end is a no-op in SQLite.
    const bool prepared =
        sqlite3_prepare_v2(h,
                           "INSERT INTO Barverkauf_Head (BelegNr, Datum, Kundennummer, Adresse, LK, ZK, Status, "
                           "Lieferadresse, Benutzer, Projekt, Betrag, Inklusive) VALUES (?1, ?2, '10001', "
                           "'Barverkauf', '', 'BAR', 'offen', '', 'Kasse', '', ?3, ?4)",
                           -1, &head, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(h,
                              "INSERT INTO Barverkauf_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, "
                              "Rabatt, Rabatt2, Mwst, ME, Gesamt, EK, Brutto, Mwst_Betrag, EAN, Unterlager, SN, Lager) "
                              "VALUES (?1, '1', ?2, 'Artikel', '1.00', ?3, '0.00', '0.00', '20', 'Stk', ?3, '0.60', "
                              "?4, ?5, '', '', '', '1.00')",
                              -1, &position, nullptr)
               == SQLITE_OK
        && sqlite3_prepare_v2(h,
                              "INSERT INTO Barzahlung (BelegNr, Datum, Zahlungsbetrag, Zahlungsart, Benutzer, "
                              "Kassastand, Buchungsart) VALUES (?1, ?2, ?3, 'BAR', 'Kasse', ?4, 'Beleg')",
                              -1, &cash, nullptr)
               == SQLITE_OK
        && sqlite3_prepare_v2(h,
                              "INSERT INTO Tastenbelegung (Nummer, Artikelnummer, Kurzbezeichnung, Farbe, "
                              "Schriftfarbe) VALUES (?1, ?2, ?2, '', '')",
                              -1, &key, nullptr)
               == SQLITE_OK;
    // The level is worked out before any row is written, because every seeded cash row stores this
    // same final level in Kassastand.
    bool ok = prepared;
    // The cash level is the sum of the cash rows.
    long long levelCents = 0;
    // Must use the same integer arithmetic as the insert loop so the level equals the sum of the
    // rows, which CheckInvariants checks. For i = 0 the net is 100 cents and the gross 120; for i
    // = 899 the net is 999 and the gross 1198, since the division truncates 1198.8.
    for (int i = 0; i < kCashSales; ++i)
        levelCents += 120 * (100 + i % 900) / 100;
    char level[32];
    std::snprintf(level, sizeof level, "%lld.%02lld", levelCents / 100, levelCents % 100);
    // SQLITE_TRANSIENT makes SQLite copy the text. That is needed because the strings from cents()
    // are temporaries that die before sqlite3_step runs.
    const auto text = [](sqlite3_stmt* st, int index, const std::string& value) {
        sqlite3_bind_text(st, index, value.c_str(), -1, SQLITE_TRANSIENT);
    };
    // Formats cents as units and two decimals: 1198 gives "11.98" and 120 gives "1.20". Only
    // non-negative amounts are passed here.
    const auto cents = [](long long c) {
        char b[32];
        std::snprintf(b, sizeof b, "%lld.%02lld", c / 100, c % 100);
        return std::string(b);
    };
    // Each sale gets a head with net and gross, one position of quantity 1 at the net price with
    // VAT as gross minus net, and a cash row paying the gross. The article is 1 + (i*13) %
    // kArticles, so i = 0 gives A000001 and i = 1 gives A000014.
    for (int i = 0; i < kCashSales && ok; ++i) {
        const long long net = 100 + i % 900;
        const long long gross = 120 * net / 100;
        const std::string number = std::to_string(i + 1);
        const std::string day = benchsupport::ShopInvoiceDay({.invoices = kCashSales}, i).toStdString();
        char article[16];
        std::snprintf(article, sizeof article, "A%06d", 1 + (i * 13) % kArticles);
        text(head, 1, number), text(head, 2, day), text(head, 3, cents(net)), text(head, 4, cents(gross));
        text(position, 1, number), text(position, 2, article), text(position, 3, cents(net)),
            text(position, 4, cents(gross)), text(position, 5, cents(gross - net));
        text(cash, 1, number), text(cash, 2, day), text(cash, 3, cents(gross)), text(cash, 4, level);
        // After the first failed step, `ok && ...` skips the remaining steps. Each statement is
        // still reset so it can be finalized.
        for (sqlite3_stmt* st : {head, position, cash}) {
            ok = ok && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
    }
    // The loop condition already requires ok, so the step result can be assigned directly.
    for (int k = 1; k <= kTillKeys && ok; ++k) {
        char article[16];
        std::snprintf(article, sizeof article, "A%06d", k);
        text(key, 1, std::to_string(k)), text(key, 2, article);
        ok = sqlite3_step(key) == SQLITE_DONE;
        sqlite3_reset(key);
    }
    // sqlite3_errmsg reports the connection's most recent error, which is the failed prepare or
    // step.
    if (!ok)
        std::fprintf(stderr, "seeding the till: %s\n", sqlite3_errmsg(h));
    for (sqlite3_stmt* st : {head, position, cash, key})
        sqlite3_finalize(st);
    // Enough stock for every run.
    return ok && Exec(h, "UPDATE Artikel SET Lagerstand = '100000.00' WHERE rowid <= 200");
}

// The cached database, made when missing.
QString ShopFile()
{
    // The path is relative to the current working directory, so running from another directory
    // generates and caches a separate database.
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("build/bench-data"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/workstations-") + SchemaDigest() + QStringLiteral(".db");
    if (QFileInfo::exists(file))
        return file;
    std::printf("generating the shop's database (once): %s\n", qPrintable(file));
    std::fflush(stdout);
    const auto start = Clock::now();
    // The database is built under a ".making" name and renamed only when complete. An interrupted
    // generation therefore never leaves a file that the exists check above would take as finished.
    const QString making = file + QStringLiteral(".making");
    // Removes the leftover of an earlier interrupted or failed attempt, which the failure paths
    // below leave behind.
    QFile::remove(making);
    QString error;
    benchsupport::ShopSize size;
    size.invoices = kInvoices;
    size.articles = kArticles;
    size.customers = kCustomers;
    size.openInvoices = kOpenInvoices;
    if (!benchsupport::CreateShopDatabase(making, size, 0, &error)) {
        std::fprintf(stderr, "cannot create the shop's database: %s\n", qPrintable(error));
        return {};
    }
    sqlite3* h = nullptr;
    // All of the seeding runs in one transaction. Without BEGIN, each of the roughly 300,000
    // inserts would commit, and sync, on its own.
    bool ok = sqlite3_open_v2(QFile::encodeName(making).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && Exec(h, "BEGIN") && SeedTill(h) && Exec(h, "COMMIT");
    // Closes even when the open failed, because sqlite3_open_v2 can hand back a handle that still
    // needs closing; closing null is a no-op.
    sqlite3_close(h);
    // The heads' name keys as Setup's update gives a shop: written by SQL
    // above without them, the first head save of every run would fill them
    // all inside its transaction and hold the file for seconds.
    if (ok && platform::db::OpenDatabase(0, making)) {
        // Stops at the first document kind whose keys cannot be filled, with the reason left in
        // error.
        ok = platform::db::RunInTransaction(0, [&] {
            for (const vendrana::DocumentKindInfo& kind : vendrana::DocumentKindTable())
                if (!vendrana::FillListSortKeys(0, kind.HeadTable(), &error))
                    return false;
            return true;
        });
        platform::db::CloseDatabase(0);
    }
    // On any failure the caller gets an empty path and main exits with 1.
    if (!ok || !QFile::rename(making, file))
        return {};
    std::printf("generated in %.1f s\n", benchsupport::SecondsSince(start));
    return file;
}

// ---------------------------------------------------------------------------
// A workstation

struct Sample {
    QString kind;
    double ms = 0;
    // Share-layer counters for this action alone, since Time empties them just before the action
    // starts.
    benchsupport::ShareCounters io;
    bool failed = false;
    // Set when a dialog or store error mentioned a lock or busy database.
    bool busy = false;
};

// State of one worker process. Run repeats its role's action until the time is up, and each action
// goes through Time, which appends one Sample.
struct Workstation {
    int id = 0;
    QString role; // "till", "desk", "evaluation"
    // When false, Pause returns at once and the workstation runs flat out.
    bool paced = true;
    // Shared start moment in wall-clock milliseconds. TimeLeft measures `seconds` from here, so
    // the paced initial stagger counts inside the run.
    qint64 startMs = 0;
    int seconds = 0;
    // Seeded with 1000 plus id in RunWorkstation, so a workstation repeats the same choices from
    // run to run.
    std::mt19937 random;
    std::vector<Sample> samples;
    // Points to the print hook on RunWorkstation's stack, which lives for the whole run. TillSale
    // counts its jobs.
    platform::print::testing::PrintTestHook* printer = nullptr;
    // Payments made so far; it steps Payment's choice of invoice.
    int counter = 0;

    // Both bounds are inclusive: Pick(1, 10) yields 1 to 10.
    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }
    bool TimeLeft() const { return NowMs() < startMs + seconds * 1000LL; }
    void Pause()
    {
        if (paced)
            std::this_thread::sleep_for(std::chrono::milliseconds(Pick(1000, 3000)));
    }
    // Only A000001 to A000200, the articles whose stock SeedTill raised to 100000. Pick 7 gives
    // "A000007".
    QString Article() { return QStringLiteral("A%1").arg(Pick(1, 200), 6, 10, QLatin1Char('0')); }
    QString Customer() { return QString::number(10001 + Pick(0, kCustomers - 1)); }

    // The share counters and dialog records are emptied first, so what is read afterwards belongs
    // to this action alone. The measured time includes any dialog the action showed.
    template <typename Action>
    void Time(const QString& kind, Action action)
    {
        (void)benchsupport::TakeShareCounters();
        ui::test::ClearDialogRecords();
        const auto start = Clock::now();
        Sample s;
        s.kind = kind;
        s.failed = !action();
        s.ms = benchsupport::MsSince(start);
        s.io = benchsupport::TakeShareCounters();
        // A dialog counts as a failure even when the action returned true, because with scripted
        // dialogs a normal action shows none.
        for (const auto& record : ui::test::DialogRecords()) {
            s.failed = true;
            if (record.text.contains(QStringLiteral("locked")) || record.text.contains(QStringLiteral("busy"))
                || record.text.contains(QStringLiteral("gesperrt")))
                s.busy = true;
        }
        if (s.failed && std::getenv("VENDRANA_BENCH_VERBOSE"))
            for (const auto& record : ui::test::DialogRecords())
                std::fprintf(stderr, "ws %d %s: %s\n", id, qPrintable(kind), qPrintable(record.text));
        samples.push_back(s);
    }
    // Called only right after a Time call, so samples.back() is that action's sample, already
    // marked failed. This adds the busy mark from the store's error text.
    void Failed(const QString& kind, const QString& error)
    {
        if (std::getenv("VENDRANA_BENCH_VERBOSE"))
            std::fprintf(stderr, "ws %d %s: %s\n", id, qPrintable(kind), qPrintable(error));
        if (error.contains(QStringLiteral("locked")) || error.contains(QStringLiteral("busy")))
            samples.back().busy = true;
    }

    // Presses 2 to 6 random till keys, handling each before the next, then tenders cash and pays.
    // The sale counts as done only if exactly one new print job appeared and it succeeded.
    void TillSale()
    {
        const int positions = Pick(2, 6);
        Time(QStringLiteral("till sale"), [&] {
            // Jobs printed before this sale, so the check after payment can demand exactly one
            // more.
            const size_t jobs = printer->Jobs().size();
            for (int i = 0; i < positions; ++i) {
                ui::PostEvent(ui::EventControl, pos::TouchFirstKey + Pick(0, kTillKeys - 1), ui::ActionLeftClick,
                              TouchTillWindowNo);
                loop::RunPendingEvents();
            }
            // The digits and the pay key are queued together and handled by the single
            // RunPendingEvents after them. The key offset is the digit's value, so '1' posts
            // TouchDigit0 + 1.
            for (QChar digit : QStringLiteral("100000")) // 1,000.00 tendered: change is due
                ui::PostEvent(ui::EventControl, pos::TouchDigit0 + (digit.unicode() - '0'), ui::ActionLeftClick,
                              TouchTillWindowNo);
            ui::PostEvent(ui::EventControl, pos::TouchPayCash, ui::ActionLeftClick, TouchTillWindowNo);
            loop::RunPendingEvents();
            return printer->Jobs().size() == jobs + 1 && printer->LastJob()->succeeded;
        });
    }

    // Fixed head values for every desk document; only the partner varies.
    documents::HeadValues Head(const QString& partner)
    {
        documents::HeadValues v;
        v.partnerNo = partner;
        v.Datum = QStringLiteral("15.12.2026");
        v.Adresse = QStringLiteral("Kunde\r\nGasse 1\r\n1010 Wien");
        v.Benutzer = QStringLiteral("admin");
        return v;
    }

    // A head and a few positions, each its own action as at the desk.
    void DeskDocument(DocumentKind kind, const QString& partner, QString* number)
    {
        // Read before the timing starts, as the window holds it once open. Only the save itself is
        // timed.
        const QString counter = documents::ReadNumberCounter(kind).value;
        documents::HeadSave head{};
        Time(QStringLiteral("desk head"), [&] {
            head = documents::SaveNewHead(kind, QString(), counter, Head(partner));
            return head.outcome == documents::HeadSaveOutcome::Saved;
        });
        // On a failed head the reason goes to the sample and `number` stays empty, which makes
        // GoodsReceipt stop.
        if (head.outcome != documents::HeadSaveOutcome::Saved) {
            Failed(QStringLiteral("desk head"), head.error);
            return;
        }
        *number = head.number;
        // A purchase order gets exactly one position, because GoodsReceipt books only the first
        // position row it reads.
        const int positions = kind == DocumentKind::PurchaseOrder ? 1 : Pick(1, 4);
        // Positions stop early when the run's time is up, leaving the document with fewer
        // positions.
        for (int p = 1; p <= positions && TimeLeft(); ++p) {
            Pause();
            documents::PositionSaveRequest r;
            r.kind = kind;
            r.number = head.number;
            r.entry.PosNr = QString::number(p);
            r.entry.ArtNr = Article();
            r.entry.Artikelbezeichnung = QStringLiteral("Artikel");
            r.entry.Menge = QString::number(Pick(1, 5));
            r.entry.Preis = QStringLiteral("12.50");
            r.entry.Mwst = QStringLiteral("20");
            r.entry.ME = QStringLiteral("Stk");
            r.journalDate = QStringLiteral("15.12.2026");
            r.journalText = QStringLiteral("RE ") + head.number;
            r.qtyDecimals = 2;
            r.amountDecimals = 2;
            documents::PositionSaveResult saved{};
            Time(QStringLiteral("desk position"), [&] {
                saved = documents::SavePosition(r);
                return saved.outcome == documents::PositionSaveOutcome::Saved;
            });
            if (saved.outcome != documents::PositionSaveOutcome::Saved)
                Failed(QStringLiteral("desk position"), saved.error);
        }
    }

    // Orders from supplier L1, then books the receipt of that order's position in full:
    // outstanding and delivered both take the ordered quantity, with no backorder.
    void GoodsReceipt()
    {
        QString order;
        DeskDocument(DocumentKind::PurchaseOrder, QStringLiteral("L1"), &order);
        if (order.isEmpty() || !TimeLeft())
            return;
        Pause();
        // The window lists the open order positions.
        loop::receipt::ReceiptLine l;
        {
            // The block ends the query's life before the booking starts. If the order has no
            // position row, the receipt is skipped untimed.
            db::Query q = db::QueryDatabase(
                0, QStringLiteral("SELECT PosNr, ArtNr, Menge FROM Bestellung_Pos WHERE BelegNr = ?"), {order});
            if (!q.NextRow())
                return;
            l.posNr = q.ColumnText(0);
            l.article = q.ColumnText(1);
            l.outstanding = q.ColumnText(2);
            l.delivered = q.ColumnText(2);
        }
        l.order = order;
        l.description = QStringLiteral("Artikel");
        l.price = QStringLiteral("12.50");
        l.discount1 = QStringLiteral("0");
        l.discount2 = QStringLiteral("0");
        // Fixed line amounts: a net of 12.50 plus 20 percent VAT of 2.50 gives the gross of 15.00.
        l.amount = QStringLiteral("12.50");
        l.backorder = QStringLiteral("0");
        l.vatRate = QStringLiteral("20");
        l.gross = QStringLiteral("15.00");
        l.vatAmount = QStringLiteral("2.50");
        l.unit = QStringLiteral("Stk");
        loop::receipt::ReceiptRequest request;
        request.supplier = QStringLiteral("L1");
        request.deliveryNote = QStringLiteral("LS");
        request.invoiceNo = QStringLiteral("ER");
        request.date = QStringLiteral("15.12.2026");
        // Read before the timing starts, as the receipt window would hold it.
        request.windowCounter = documents::ReadNumberCounter(DocumentKind::IncomingInvoice).value;
        request.lines.push_back(l);
        request.userName = QStringLiteral("admin");
        request.qtyDecimals = 2;
        loop::receipt::ReceiptResult booked{};
        Time(QStringLiteral("goods receipt"), [&] {
            booked = loop::receipt::BookGoodsReceipt(request);
            return booked.outcome == loop::receipt::ReceiptOutcome::Booked;
        });
        if (booked.outcome != loop::receipt::ReceiptOutcome::Booked)
            Failed(QStringLiteral("goods receipt"), booked.error + QLatin1Char(' ') + booked.failedText);
    }

    // Pays the full open amount of one invoice, with no discount and no rest. An invoice already
    // settled counts as a success without any write, though the read is still timed.
    void Payment()
    {
        // Each workstation pays its own open invoices.
        const int invoice = kInvoices - kOpenInvoices + 1 + (id * 997 + counter++ * 31) % kOpenInvoices;
        documents::openitems::BookingOutcome booked{};
        bool settledBefore = false;
        Time(QStringLiteral("payment"), [&] {
            const auto read = documents::openitems::ReadInvoice(0, QString::number(invoice));
            if (!read.ok || read.rows.empty())
                return false;
            const auto& row = read.rows.front();
            if (row.Status != documents::openitems::StatusOpen) {
                settledBefore = true;
                return true;
            }
            documents::openitems::PaymentBooking b;
            b.invoice = row.BelegNr;
            b.shownOpen = documents::openitems::OpenAmount(row, 2);
            b.payment = b.shownOpen;
            b.discount = Money::FromInteger(0);
            b.rest = Money::FromInteger(0);
            b.status = documents::openitems::StatusSettled;
            booked = documents::openitems::StorePayments(0, {b}, QStringLiteral("Bank"), QStringLiteral("15.12.2026"), 2);
            return booked.ok;
        });
        // A settled invoice is not a failure. A failed read or store passes booked.error on to the
        // sample.
        if (!settledBefore && !booked.ok)
            Failed(QStringLiteral("payment"), booked.error);
    }

    void CashBooking()
    {
        // A random amount between -50.00 and 50.00 in cents, possibly zero; Pick giving -1234
        // books -12.34.
        const Money amount = Money::FromMinorUnits(Pick(-5000, 5000), 2);
        pos::CashBookingResult booked{};
        Time(QStringLiteral("cash booking"), [&] {
            booked = pos::BookCashMovement(QStringLiteral("Wechselgeld"), QStringLiteral("15.12.2026"), amount,
                                           QStringLiteral("admin"), 2);
            return booked.ok();
        });
        if (!booked.ok())
            Failed(QStringLiteral("cash booking"), booked.error);
    }

    void Evaluation()
    {
        // The read is what is measured; the sum is never used. The cash sales are read only if the
        // invoice read succeeded.
        Time(QStringLiteral("evaluation"), [&] {
            Money sum = Money::FromInteger(0);
            const auto sink = [&](const reports::TurnoverHead& head) { sum += head.amount; };
            return reports::ReadTurnoverHeads(DocumentKind::Invoice, sink).ok
                   && reports::ReadTurnoverHeads(DocumentKind::CashSale, sink).ok;
        });
    }

    void DeskAction()
    {
        // Weights: 1 to 4 is an invoice (40 percent), 5 to 6 a goods receipt, 7 to 8 a payment,
        // and 9 to 10 a cash booking (20 percent each).
        const int choice = Pick(1, 10);
        QString number;
        if (choice <= 4)
            DeskDocument(DocumentKind::Invoice, Customer(), &number);
        else if (choice <= 6)
            GoodsReceipt();
        else if (choice <= 8)
            Payment();
        else
            CashBooking();
    }

    // Any role other than till or desk runs the evaluation. The pause follows every action, the
    // last one too, so a paced run can end up to 3 s past its time.
    void Run()
    {
        while (TimeLeft()) {
            if (role == QLatin1String("till"))
                TillSale();
            else if (role == QLatin1String("desk"))
                DeskAction();
            else
                Evaluation();
            Pause();
        }
    }
};

// Returns the value after the first occurrence of name. If the name is missing or is the last
// argument, it returns the fallback: {"--seconds", "120"} gives "120".
QString Arg(const QStringList& args, const QString& name, const QString& fallback = {})
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

// Child process. It installs the share layer, opens the database, session and windows, waits for
// the shared start, runs, and writes its samples. Each exit code from 3 to 6 marks a different
// failed step, which the parent prints.
int RunWorkstation(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Installed before the database is opened, so the connection's file calls go through the
    // layer. A missing --delay-us reads as 0, meaning no added delay.
    if (!benchsupport::InstallShareVfs(Arg(args, QStringLiteral("--delay-us")).toInt()))
        return 3;
    // The offscreen platform's notes (no raise()) would bury the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Only critical and fatal messages still reach stderr.
        if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const benchsupport::WindowApp app(argc, argv);
    Workstation w;
    w.id = Arg(args, QStringLiteral("--worker")).toInt();
    w.role = Arg(args, QStringLiteral("--role"));
    w.paced = Arg(args, QStringLiteral("--paced")) == QLatin1String("1");
    w.startMs = Arg(args, QStringLiteral("--start")).toLongLong();
    w.seconds = Arg(args, QStringLiteral("--seconds")).toInt();
    // Each id gets its own fixed seed, so the workstations make different choices from one
    // another.
    w.random.seed(static_cast<unsigned>(1000 + w.id));
    // Dialogs are answered by script instead of waiting for input, and are recorded for Time to
    // inspect.
    ui::test::SetScriptedDialogs(true);
    platform::print::testing::PrintTestHook hook;
    w.printer = &hook;
    if (!db::OpenDatabase(0, Arg(args, QStringLiteral("--file"))))
        return 4;
    // The session gets the database's folder with a trailing slash.
    benchsupport::StartTillSession(QFileInfo(Arg(args, QStringLiteral("--file"))).absolutePath() + QLatin1Char('/'), QStringLiteral("admin"));
    benchsupport::OpenMainWindow();
    // The till window is opened before the start moment, so the cost of opening it stays out of
    // the figures.
    if (w.role == QLatin1String("till")) {
        loop::RunCommand(CmdTouchTill);
        loop::RunPendingEvents();
        if (!ui::WindowExists(TouchTillWindowNo)) {
            std::fprintf(stderr, "workstation %d: the till did not open\n", w.id);
            return 5;
        }
    }
    // Everybody begins at the same moment, then the first action comes after
    // a pause of its own.
    while (NowMs() < w.startMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Paced workstations start after a random delay of 0 to 2 s, so they do not all act at once.
    if (w.paced)
        std::this_thread::sleep_for(std::chrono::milliseconds(w.Pick(0, 2000)));
    w.Run();
    QFile out(Arg(args, QStringLiteral("--out")));
    if (!out.open(QIODevice::WriteOnly))
        return 6;
    QTextStream s(&out);
    // Eight tab-separated fields per sample. RunScenario skips lines with fewer, and the kind
    // names contain spaces but no tabs.
    for (const Sample& x : w.samples)
        s << x.kind << '\t' << x.ms << '\t' << x.io.syncs << '\t' << x.io.lockCalls << '\t' << x.io.longestWaitMs
          << '\t' << x.io.waitsOver250Ms << '\t' << int(x.failed) << '\t' << int(x.busy) << '\n';
    out.close();
    ui::ShutDownUi();
    return 0;
}

// ---------------------------------------------------------------------------
// The runs

struct Scenario {
    QString name;
    int tills = 1;
    int desks = 0;
    bool evaluation = false;
    bool paced = true;
    int delayUs = 0;
    double seconds = 30;
};

// Totals over all samples of one action kind. Syncs and locks are divided by the count when
// printed, and longestWait is the maximum.
struct KindFigures {
    std::vector<double> ms;
    double syncs = 0, locks = 0, longestWait = 0;
    long long waitsOver250 = 0, failed = 0, busy = 0;
};

// Nearest rank. The vector comes by value, so the caller's order is untouched. For 200 samples at
// 0.99, ceil(198) - 1 = 197 picks the 198th smallest; a single sample is returned for any p above
// zero.
double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(at, v.size() - 1)];
}

// The shop's invariants after a run on `file`, started from `seed`: every
// article's stock moved by exactly its journal rows, and the cash level the
// first cash row keeps is the sum of the cash rows.
bool CheckInvariants(const QString& file, const QString& seed)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    const QString attach = QStringLiteral("ATTACH DATABASE '%1' AS seed").arg(seed);
    bool ok = Exec(h, attach.toUtf8().constData());
    std::map<std::string, Money> moved;
    const auto money = [](sqlite3_stmt* st, int c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return Money::ReadStored(QString::fromUtf8(t ? t : ""));
    };
    sqlite3_stmt* st = nullptr;
    // The journal rows the run added, by article.
    if (ok && sqlite3_prepare_v2(h,
                                 "SELECT ArtNr, Zugang, Abgang FROM main.Lager WHERE rowid > "
                                 "(SELECT coalesce(max(rowid), 0) FROM seed.Lager)",
                                 -1, &st, nullptr)
                  == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string article = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            auto [it, added] = moved.try_emplace(article, Money::FromInteger(0));
            it->second += money(st, 1) - money(st, 2);
        }
    }
    sqlite3_finalize(st);
    int stockWrong = 0;
    // IS NOT also treats NULL as a value. Stock texts that differ but are equal as money pass
    // through Money comparison with a zero journal.
    if (ok && sqlite3_prepare_v2(h,
                                 "SELECT a.Artikelnummer, a.Lagerstand, s.Lagerstand FROM main.Artikel a JOIN "
                                 "seed.Artikel s ON s.Artikelnummer = a.Artikelnummer WHERE a.Lagerstand IS NOT "
                                 "s.Lagerstand",
                                 -1, &st, nullptr)
                  == SQLITE_OK) {
        std::map<std::string, bool> seen;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string article = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto it = moved.find(article);
            const Money journal = it == moved.end() ? Money::FromInteger(0) : it->second;
            seen[article] = true;
            if (money(st, 1) - money(st, 2) != journal) {
                // Every mismatch is counted, but only the first three are printed.
                if (++stockWrong <= 3)
                    std::printf("  stock of %s: %s -> %s, journal %s\n", article.c_str(),
                                qPrintable(money(st, 2).ToText(2)), qPrintable(money(st, 1).ToText(2)),
                                qPrintable(journal.ToText(2)));
            }
        }
        for (const auto& [article, journal] : moved)
            if (!seen.count(article) && !journal.IsZero())
                ++stockWrong;
    }
    sqlite3_finalize(st);
    // The cash level.
    Money sum = Money::FromInteger(0);
    QString level;
    int rows = 0;
    // Only BAR rows are summed. The level is read from the first row by rowid, where both the
    // seeding and MeasureLevelWrite's first variant keep it.
    if (ok && sqlite3_prepare_v2(h, "SELECT Zahlungsbetrag, Zahlungsart, Kassastand FROM main.Barzahlung ORDER BY rowid",
                                 -1, &st, nullptr)
                  == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            if (kind && std::string(kind) == "BAR")
                sum += money(st, 0);
            if (rows++ == 0)
                level = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    const bool cashRight = Money::ReadStored(level) == sum;
    std::printf("  invariants: stock %s (%zu articles moved), cash level %s (%d rows, level %s, sum %s)\n",
                stockWrong == 0 ? "right" : "WRONG", moved.size(), cashRight ? "right" : "WRONG", rows,
                qPrintable(level), qPrintable(sum.ToText(2)));
    // The attach must also have succeeded, so a missing seed fails the check.
    return ok && stockWrong == 0 && cashRight;
}

// A copy of `seed` in a folder of its own, open through raw SQLite for a
// measurement on its own; `h` is null when the copy or the opening failed.
struct SeedCopy {
    explicit SeedCopy(const QString& seed)
    {
        const QString file = folder.path() + QStringLiteral("/vendbase1.db");
        if (!QFile::copy(seed, file)
            || sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // A failed open can still return a handle, which is closed here. A failed copy leaves
            // h null, and closing null is a no-op.
            sqlite3_close(h);
            h = nullptr;
        }
    }
    ~SeedCopy() { sqlite3_close(h); }
    SeedCopy(const SeedCopy&) = delete;
    SeedCopy& operator=(const SeedCopy&) = delete;

    QTemporaryDir folder;
    sqlite3* h = nullptr;
};

// What writing the cash level costs on its own, on a copy of `seed`: the
// write lock of every settlement and cash booking, as the program writes it
// (into the first cash row) and as older releases wrote it (into every row).
void MeasureLevelWrite(const QString& seed)
{
    const SeedCopy copy(seed);
    sqlite3* const h = copy.h;
    if (!h)
        return;
    const auto median = [h](const char* where) {
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            const std::string sql = "BEGIN IMMEDIATE; UPDATE Barzahlung SET Kassastand = '" + std::to_string(100000 + i)
                                    + ".00'" + where + "; COMMIT";
            if (!Exec(h, sql.c_str()))
                return std::pair<double, int>{-1, 0};
            ms.push_back(benchsupport::MsSince(start));
        }
        std::sort(ms.begin(), ms.end());
        // The changed-row count of the last update shows the size of the write: 1 for the first
        // row, every row for the other variant.
        return std::pair<double, int>{ms[ms.size() / 2], sqlite3_changes(h)};
    };
    const auto first = median(" WHERE rowid = (SELECT min(rowid) FROM Barzahlung)");
    const auto every = median("");
    std::printf("the cash level written, with its commit: into the first cash row %.1f ms; "
                "into every cash row (%d rows, as older releases did) %.1f ms\n",
                first.first, every.second, every.first);
}

// What the change marks of the document heads cost on their own, on a copy
// of `seed`: a position inserted and changed and a head's totals written,
// each statement with the triggers that raise the head's mark and again
// with them dropped (in one transaction each, rolled back).
void MeasureChangeMarks(const QString& seed)
{
    const SeedCopy copy(seed);
    sqlite3* const h = copy.h;
    if (!h)
        return;
    // Room for every page the rounds change: what is measured is the
    // statements, not the spilling of a full cache into the file.
    Exec(h, "PRAGMA cache_size = -262144");
    constexpr int kRounds = 3000;
    const char* const statements[] = {
        "INSERT INTO Barverkauf_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, Rabatt, Rabatt2, Mwst, "
        "ME, Gesamt, EK, Brutto, Mwst_Betrag, EAN, Unterlager, SN, Lager) VALUES (?1, '9', 'A000001', 'Artikel', "
        "'1.00', '1.00', '0.00', '0.00', '20', 'Stk', '1.00', '0.60', '1.20', '0.20', '', '', '', '1.00')",
        "UPDATE Barverkauf_Pos SET Menge = '2.00', Gesamt = '2.00' WHERE BelegNr = ?1 AND PosNr = '9'",
        "UPDATE Barverkauf_Head SET Betrag = '2.00', Inklusive = '2.40' WHERE BelegNr = ?1",
    };
    const char* const names[] = {"position insert", "position update", "head totals"};
    // Microseconds per statement of each kind, with the triggers and without.
    double us[2][3] = {};
    for (int pass = 0; pass < 2; ++pass) {
        if (!Exec(h, "BEGIN IMMEDIATE"))
            break;
        if (pass == 1) {
            std::vector<std::string> drops;
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'trigger'", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                drops.push_back("DROP TRIGGER " + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
            sqlite3_finalize(st);
            for (const std::string& drop : drops)
                Exec(h, drop.c_str());
        }
        // The insert runs first, so the update that follows finds the PosNr '9' rows on the same
        // heads. Step results are not checked.
        for (int k = 0; k < 3; ++k) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, statements[k], -1, &st, nullptr) != SQLITE_OK)
                break;
            const auto start = Clock::now();
            for (int i = 0; i < kRounds; ++i) {
                // Since 37 and 100000 share no factor, the 3000 rounds hit 3000 distinct heads: 1,
                // 38, 75 and so on.
                const std::string number = std::to_string(1 + (i * 37) % kCashSales);
                sqlite3_bind_text(st, 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            // Milliseconds over all rounds become microseconds per statement: 600 ms over 3000
            // rounds is 200 us.
            us[pass][k] = benchsupport::MsSince(start) * 1000.0 / kRounds;
            sqlite3_finalize(st);
        }
        Exec(h, "ROLLBACK");
    }
    std::printf("the change marks of the heads, per statement (with the triggers / without):");
    for (int k = 0; k < 3; ++k)
        std::printf("%s %s %.1f / %.1f us", k ? "," : "", names[k], us[0][k], us[1][k]);
    std::printf("\n");
}

// Runs `scenario` on a copy of `seed`; the figures per action kind.
std::map<QString, KindFigures> RunScenario(const Scenario& scenario, const QString& seed, const char* self, bool* invariants)
{
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/vendbase1.db");
    if (!QFile::copy(seed, file)) {
        std::fprintf(stderr, "cannot copy the shop's database\n");
        return {};
    }
    // The copy is made readable and writable for its owner before the workstations open it.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // The copy on the disk before the workstations begin: its pages written
    // back during the run would make the first commit's sync write the whole
    // file, a wait of the copy's and not of the shop's.
    if (QFile copy(file); copy.open(QIODevice::ReadWrite))
        ::fsync(copy.handle());
    const int count = scenario.tills + scenario.desks + (scenario.evaluation ? 1 : 0);
    // The start lies 2 s plus 250 ms per workstation ahead (4 s for 8), giving each process time
    // to start and open its windows first.
    const qint64 start = NowMs() + 2000 + 250LL * count;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < count; ++i) {
        // Tills take the first ids, then desks, then the evaluation: paced8 gives ids 0 to 3
        // tills, 4 to 6 desks and 7 the evaluation.
        const QString role = i < scenario.tills ? QStringLiteral("till")
                             : i < scenario.tills + scenario.desks ? QStringLiteral("desk")
                                                                    : QStringLiteral("evaluation");
        auto p = std::make_unique<QProcess>();
        // The children's stderr reaches the console and their stdout is discarded.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(QString::fromLocal8Bit(self),
                 {QStringLiteral("--worker"), QString::number(i), QStringLiteral("--role"), role, QStringLiteral("--paced"),
                  scenario.paced ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("--start"),
                  QString::number(start), QStringLiteral("--seconds"), QString::number(scenario.seconds),
                  QStringLiteral("--delay-us"), QString::number(scenario.delayUs), QStringLiteral("--file"), file,
                  QStringLiteral("--out"), folder.path() + QStringLiteral("/ws%1.txt").arg(i)});
        processes.push_back(std::move(p));
    }
    std::map<QString, KindFigures> kinds;
    for (int i = 0; i < count; ++i) {
        // Waits for each child in turn, allowing the run's length plus 120 s. A child that exits
        // non-zero is reported, and its results are still read if its file exists.
        processes[static_cast<size_t>(i)]->waitForFinished(static_cast<int>(scenario.seconds * 1000) + 120000);
        if (processes[static_cast<size_t>(i)]->exitCode() != 0)
            std::fprintf(stderr, "workstation %d ended with %d\n", i, processes[static_cast<size_t>(i)]->exitCode());
        QFile in(folder.path() + QStringLiteral("/ws%1.txt").arg(i));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        while (!in.atEnd()) {
            const QStringList f = QString::fromUtf8(in.readLine()).trimmed().split(QLatin1Char('\t'));
            if (f.size() < 8)
                continue;
            KindFigures& k = kinds[f[0]];
            k.ms.push_back(f[1].toDouble());
            k.syncs += f[2].toDouble();
            k.locks += f[3].toDouble();
            k.longestWait = std::max(k.longestWait, f[4].toDouble());
            k.waitsOver250 += f[5].toLongLong();
            k.failed += f[6].toLongLong();
            k.busy += f[7].toLongLong();
        }
    }
    std::printf("== %s: %d till%s, %d desk, %s, %s%s, %.0f s\n", qPrintable(scenario.name), scenario.tills,
                scenario.tills == 1 ? "" : "s", scenario.desks, scenario.evaluation ? "1 evaluation" : "no evaluation",
                scenario.paced ? "paced 1-3 s" : "flat out",
                scenario.delayUs ? qPrintable(QStringLiteral(", %1 ms per sync and lock call").arg(scenario.delayUs / 1000.0))
                                 : "",
                scenario.seconds);
    std::printf("  %-14s %6s %8s %8s %8s %7s %7s %9s %6s %6s %5s\n", "action", "count", "p50 ms", "p95 ms", "p99 ms",
                "syncs", "locks", "wait max", ">250", "failed", "busy");
    for (const auto& [kind, k] : kinds) {
        // Each kind exists only because a line for it was read, so n is at least 1.
        const double n = static_cast<double>(k.ms.size());
        std::printf("  %-14s %6zu %8.1f %8.1f %8.1f %7.1f %7.1f %9.1f %6lld %6lld %5lld\n", qPrintable(kind), k.ms.size(),
                    Percentile(k.ms, 0.50), Percentile(k.ms, 0.95), Percentile(k.ms, 0.99), k.syncs / n, k.locks / n,
                    k.longestWait, k.waitsOver250, k.failed, k.busy);
    }
    *invariants = CheckInvariants(file, seed) && *invariants;
    std::fflush(stdout);
    return kinds;
}

} // namespace

// With --worker anywhere, this process is a workstation started by the parent, which runs its own
// binary through argv[0].
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--worker")
            return RunWorkstation(argc, argv);

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const double seconds = Arg(args, QStringLiteral("--seconds"), QStringLiteral("40")).toDouble();
    // The default 2 ms becomes 2000 us, the unit Scenario and the workstations use.
    const int delayUs = static_cast<int>(Arg(args, QStringLiteral("--delay-ms"), QStringLiteral("2")).toDouble() * 1000);
    QStringList names = args.contains(QStringLiteral("--all"))
                            ? QStringList{QStringLiteral("alone"), QStringLiteral("paced8"), QStringLiteral("flat8"),
                                          QStringLiteral("paced16"), QStringLiteral("flat16"), QStringLiteral("delay8")}
                            : QStringList{QStringLiteral("alone"), QStringLiteral("paced8"), QStringLiteral("flat8")};
    // --scenarios replaces the default list, and the chosen scenarios run in the given order.
    if (const QString chosen = Arg(args, QStringLiteral("--scenarios")); !chosen.isEmpty())
        names = chosen.split(QLatin1Char(','));

    const QString seed = ShopFile();
    if (seed.isEmpty())
        return 1;
    // A shop's eight workstations: four tills, three desks, one evaluation.
    const std::map<QString, Scenario> known{
        {QStringLiteral("alone"), {QStringLiteral("alone"), 1, 0, false, false, 0, std::max(10.0, seconds / 4)}},
        {QStringLiteral("paced8"), {QStringLiteral("paced8"), 4, 3, true, true, 0, seconds}},
        {QStringLiteral("flat8"), {QStringLiteral("flat8"), 4, 3, true, false, 0, std::max(10.0, seconds / 4)}},
        {QStringLiteral("paced16"), {QStringLiteral("paced16"), 8, 7, true, true, 0, seconds}},
        {QStringLiteral("flat16"), {QStringLiteral("flat16"), 8, 7, true, false, 0, std::max(10.0, seconds / 4)}},
        {QStringLiteral("delay8"), {QStringLiteral("delay8"), 4, 3, true, true, delayUs, seconds}},
        // The evaluation reader on its own, for what its read costs without waits.
        {QStringLiteral("evaluation"), {QStringLiteral("evaluation"), 0, 0, true, false, 0, std::max(10.0, seconds / 4)}},
    };
    MeasureLevelWrite(seed);
    MeasureChangeMarks(seed);
    bool invariants = true;
    double alone = 0, paced8 = 0;
    // An unknown name ends the program with 2, after any scenarios before it have already run and
    // printed.
    for (const QString& name : names) {
        const auto it = known.find(name);
        if (it == known.end()) {
            std::fprintf(stderr, "unknown scenario %s\n", qPrintable(name));
            return 2;
        }
        const auto kinds = RunScenario(it->second, seed, argv[0], &invariants);
        const auto sale = kinds.find(QStringLiteral("till sale"));
        const double p99 = sale == kinds.end() ? 0 : Percentile(sale->second.ms, 0.99);
        if (name == QLatin1String("alone"))
            alone = p99;
        if (name == QLatin1String("paced8"))
            paced8 = p99;
    }
    if (!invariants)
        std::printf("THE SHOP'S INVARIANTS FAILED\n");
    // Printed only when both alone and paced8 ran and had till sales: a p99 of 12 ms alone and 30
    // ms paced gives "ratio 2.50".
    if (alone > 0 && paced8 > 0)
        std::printf("ratio %.2f\n", paced8 / alone);
    return invariants ? 0 : 1;
}
