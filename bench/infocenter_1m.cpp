// The InfoCenter's invoice list on a shop of 1,000,000 invoices (seven years,
// one position each, 100,000 articles): "Alle anzeigen" and the filter of one
// year, each until the list shows its first rows, as the program does it
// (handlers, store, list), against the statement of the same rows alone
// through raw SQLite (prepared, stepped, every column of every row read).
//   all_s, all_raw_s        "Alle anzeigen" / SELECT * of every invoice
//   year_s, year_raw_s      the year 2023 filtered / the same rows read
//   rss_before_mb, rss_after_mb, hwm_after_mb   memory around the listing
//   keys_fill_s             the list keys of every invoice computed once, as
//                           Setup's update does for a file without them
//   name_first_s, name_deep_s   every invoice ordered by a click on "Kunde":
//                           until the first rows show, then until the rows
//                           half way down (row 500,000) show
//   key_first_raw_s, key_deep_raw_s, nocase_first_raw_s, nocase_deep_raw_s
//                           the first 100 rows and the 100 from row 500,000
//                           through raw SQLite, by the stored keys and by the
//                           address without regard to case (the index the
//                           lists used before, which older releases use)
// Last line "ratio X" (program / raw, both listings together). Goal: the first
// rows within 0.3 s, memory not growing with the rows listed.
//
// The database is made once per run in a temporary folder; `--db FILE`
// keeps it in FILE (made when missing, reused when present). `--shot FILE`
// saves a picture of the InfoCenter with the year's list, sorted by day
// (newest first).
#include "app/base/list_sort_keys.h"
#include "app/base/windows/shell.h"
#include "app/loop/event_loop.h"
#include "app/loop/infocenter_handlers.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "bench/support/bench_support.h"
#include "bench/support/shop_database.h"
#include "platform/db/database.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace vendrana;
namespace db = platform::db;
namespace ui = platform::ui;
using benchsupport::Clock;

constexpr int kDb = 0;
constexpr int kInvoiceTab = 4;
constexpr int kInvoiceList = 3150;
constexpr int kYear = 2023;

void WritePictures(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/Image"));
    for (const char* name : {"10_Neu.bmp", "10_Aen.bmp", "10_Loe.bmp", "10_Print.bmp", "10_Status.bmp",
                             "10_Touch.bmp"}) {
        QImage image(120, 70, QImage::Format_RGB32);
        image.fill(QColor(200, 200, 190));
        image.save(folder + QStringLiteral("/Image/") + QString::fromLatin1(name), "BMP");
    }
}

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double StatusMb(const char* key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Seconds until the list shows its first rows after `work`.
double UntilFirstRows(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    ui::ProcessPendingUiEvents();
    if (ui::ListRowCount(kInvoiceList) == 0 || ui::ListCellText(kInvoiceList, 0, 1).isEmpty())
        benchsupport::Fail("listing", QStringLiteral("the list shows no rows"));
    return benchsupport::SecondsSince(start);
}

double RawSeconds(sqlite3* raw, const char* sql, const std::vector<QByteArray>& params, int* rows)
{
    return static_cast<double>(benchsupport::TimedRawRead(raw, sql, params, rows)) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QString file;
    QString shot;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--db") == 0)
            file = QString::fromLocal8Bit(argv[i + 1]);
        if (std::strcmp(argv[i], "--shot") == 0)
            shot = QString::fromLocal8Bit(argv[i + 1]);
    }
    const benchsupport::WindowApp app(argc, argv);
    QTemporaryDir temporary;
    if (file.isEmpty())
        file = temporary.path() + QStringLiteral("/vendbase1.db");
    const benchsupport::ShopSize shop;
    if (!QFile::exists(file)) {
        const auto start = Clock::now();
        QString error;
        if (!benchsupport::CreateShopDatabase(file, shop, kDb, &error))
            benchsupport::Fail("seeding", error);
        std::printf("seeded %d invoices in %.1f s\n", shop.invoices, benchsupport::SecondsSince(start));
    }
    const QString folder = QFileInfo(file).absolutePath();
    WritePictures(temporary.path());
    if (!db::OpenDatabase(kDb, file))
        benchsupport::Fail("opening", db::LastDatabaseError(kDb));
    sqlite3* raw = benchsupport::OpenRawReadOnly(file);
    if (!raw)
        benchsupport::Fail("opening", QStringLiteral("raw side"));

    ResetSharedState();
    AppEnvironment.DataFolder = temporary.path() + QLatin1Char('/');
    AppEnvironment.VersionText = QStringLiteral("Version 4.2.0");
    Session.UserName = benchsupport::kShopUser;
    for (int i = 1; i <= 8; ++i)
        Session.Rights[static_cast<size_t>(i)] = 1;
    LoadSessionSettings();
    Settings.WindowMode = QStringLiteral("1024 x 768");
    Settings.DocListColumns = {0, 1, 1, 1, 1, 1};
    loop::InstallLoopHandlers();
    OpenMainWindow();
    OpenInfoCenterWindow();
    ui::SetControlState(workspace::TabPanel, kInvoiceTab);
    const double tab = UntilFirstRows([] { loop::InfoCenterTabChanged(); });
    const double rssBefore = StatusMb("VmRSS");
    const double hwmBefore = StatusMb("VmHWM");
    std::printf("tab_s %.3f\n", tab);
    std::printf("rss_before_mb %.0f hwm_before_mb %.0f\n", rssBefore, hwmBefore);

    // "Alle anzeigen": every invoice, in table order.
    const double all = UntilFirstRows([] { loop::ShowAllEntries(); });
    const QString shownAll = ui::ListCellText(kInvoiceList, 0, 1);
    int rawRows = 0;
    const double allRaw = RawSeconds(raw, "SELECT * FROM Rechnung_Head ORDER BY rowid", {}, &rawRows);
    std::printf("all_s %.3f all_raw_s %.3f (first row %s, %d rows)\n", all, allRaw, qPrintable(shownAll), rawRows);

    // The filter of one year, every status, no text.
    ui::SetControlState(workspace::CboStatusFilter, 0);
    ui::SetControlText(workspace::TxtSearch, QString());
    ui::SetControlState(workspace::DateFrom, platform::MakeDate(kYear, 1, 1));
    ui::SetControlState(workspace::DateTo, platform::MakeDate(kYear, 12, 31));
    const double year = UntilFirstRows([] { loop::ApplyInfoCenterFilter(); });
    const int yearRows = ui::ListRowCount(kInvoiceList);
    int rawYearRows = 0;
    const double yearRaw =
        RawSeconds(raw,
                   "SELECT * FROM Rechnung_Head WHERE substr(Datum, 7, 4) || substr(Datum, 4, 2) || substr(Datum, 1, 2) "
                   "BETWEEN ? AND ? ORDER BY rowid",
                   {QByteArray::number(kYear) + "0101", QByteArray::number(kYear) + "1231"}, &rawYearRows);
    std::printf("year_s %.3f year_raw_s %.3f (%d rows listed, %d read, %d expected)\n", year, yearRaw, yearRows,
                rawYearRows, benchsupport::ShopInvoicesInYear(shop, kYear));

    // The names in the German alphabet, a page at a time, over every invoice.
    const auto keysStart = Clock::now();
    QString keysError;
    if (!db::RunInTransaction(kDb, [&] { return FillListSortKeys(kDb, QStringLiteral("Rechnung_Head"), &keysError); }))
        benchsupport::Fail("keys", keysError);
    std::printf("keys_fill_s %.3f\n", benchsupport::SecondsSince(keysStart));
    constexpr int kCustomerColumn = 3;
    constexpr int kDeepRow = 500000;
    (void)UntilFirstRows([] { loop::ShowAllEntries(); });
    const double nameFirst = UntilFirstRows([] { ui::SortListByColumn(kInvoiceList, kCustomerColumn, true); });
    const auto deepStart = Clock::now();
    ui::ShowListRow(kInvoiceList, kDeepRow);
    ui::ProcessPendingUiEvents();
    const QString deepName = ui::ListCellText(kInvoiceList, kDeepRow, kCustomerColumn);
    const double nameDeep = benchsupport::SecondsSince(deepStart);
    if (deepName.isEmpty())
        benchsupport::Fail("deep page", QStringLiteral("no row shown"));
    const auto rawPage = [&](const char* order, int offset) {
        const QByteArray sql = QByteArray("SELECT * FROM Rechnung_Head ORDER BY ") + order + " LIMIT 100 OFFSET "
                               + QByteArray::number(offset);
        int rows = 0;
        return RawSeconds(raw, sql.constData(), {}, &rows);
    };
    std::printf("name_first_s %.3f name_deep_s %.3f (row %d: %s)\n", nameFirst, nameDeep, kDeepRow,
                qPrintable(deepName.left(20)));
    std::printf("key_first_raw_s %.3f key_deep_raw_s %.3f nocase_first_raw_s %.3f nocase_deep_raw_s %.3f\n",
                rawPage("Adresse_Sortierung, rowid", 0), rawPage("Adresse_Sortierung, rowid", kDeepRow),
                rawPage("Adresse COLLATE NOCASE, rowid", 0), rawPage("Adresse COLLATE NOCASE, rowid", kDeepRow));

    if (!shot.isEmpty()) {
        ui::SortListByColumn(kInvoiceList, 4, false);
        ui::ProcessPendingUiEvents();
        if (!ui::SaveWindowPicture(InfoCenterWindowNo, shot))
            std::fprintf(stderr, "cannot save %s\n", qPrintable(shot));
    }
    const double rssAfter = StatusMb("VmRSS");
    const double hwmAfter = StatusMb("VmHWM");
    std::printf("rss_after_mb %.0f hwm_after_mb %.0f (growth %.0f MB)\n", rssAfter, hwmAfter, rssAfter - rssBefore);
    sqlite3_close(raw);
    std::printf("ratio %.2f\n", (all + year) / (allRaw + yearRaw));
    ui::ShutDownUi();
    return 0;
}
