#include "app/base/keys.h"
#include "tests/sim/shop_sim_fixture.h"
#include "tests/sim/shop_sim_draw_fixture.h"
#include "tests/sim/shop_sim_hands_fixture.h"

#include "app/base/document_kinds.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/stock.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_window.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/stock/stocktaking_window.h"
#include "app/pos/cash_windows.h"
#include "app/pos/till_window.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_window.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/pos.h"
#include "platform/db/database.h"
#include "platform/print/print_testing.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/process_settings.h"
#include "tests/support/ui/button_pictures.h"
#include "tests/support/ui/scenario.h"
#include "tests/support/ui/scenario_fallback.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <utility>
#include <cstdio>

#include <map>
#include <memory>
#include <optional>

namespace shopsim {

namespace {

using namespace vendrana;
namespace ui = platform::ui;
namespace db = platform::db;
using namespace hands;

const QChar kSep = QLatin1Char('|');

QString U(const char* text) { return QString::fromUtf8(text); }

// The failures the running test has recorded so far.
int FailedParts()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return 0;
    int failed = 0;
    for (int i = 0; i < test->result()->total_part_count(); ++i)
        failed += test->result()->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

// What a user typed into a key and a text field, to be found again as typed.
struct Typed {
    QString table, keyColumn, key, column, text;
    QString Line() const { return QStringList{U("typed"), table, keyColumn, key, column, text}.join(QLatin1Char('\t')); }
    static Typed FromLine(const QString& line)
    {
        const QStringList p = line.split(QLatin1Char('\t'));
        return p.size() == 6 ? Typed{p[1], p[2], p[3], p[4], p[5]} : Typed{};
    }
};


// One workstation's desk: the desktop of a logged-in user on connection 0.
class Desk {
public:
    std::vector<Typed> typed;
    // A fault seen by a step itself: what a held window showed against what
    // the program then booked.
    QString seenFault;

    // The settings both workstations use, after the login read them.
    static void Configure()
    {
        Settings.QtyDecimals = 2;
        Settings.AmountDecimals = 2;
        Settings.NextFieldKey = U("TAB");
        Settings.ToleranceDays = U("2");
        Settings.ReceiptPrinter = U("Bondrucker");
    }

    // The windows the last step closed because it did not expect them.
    QStringList closedUnexpected;

    // A till left with its receipt open ("offen") is switched off: its
    // process ends with the step (workstation B's does; A's runs the test
    // and goes on).
    static bool EndsTheProcess(const QStringList& step)
    {
        return (step.value(0) == U("till") && step.value(2) == U("offen"))
               || (step.value(0) == U("restore") && step.value(1) == U("ja"));
    }

    // Runs one step (without its side); unknown verbs are a test failure.
    void Act(const QStringList& step)
    {
        const QString verb = step.value(0);
        // A window that waits for the user where the step has nothing more
        // to give (a search list for a key that names nothing, a question
        // no step foresaw) is closed at once, as a user closes a window he
        // did not expect: the step never waits for a time to pass. One
        // that does not close stays a failure of the step.
        closedUnexpected.clear();
        scenario::WhenNothingLeft([this] {
            const int front = ui::ForegroundWindowNumber();
            if (front < 0 || closedUnexpected.size() >= 10)
                return false;
            closedUnexpected << QString::number(front);
            ui::PostEvent(ui::EventCloseWindow, -1, 0, front);
            return true;
        });
        // "last" names the newest cash sale: the receipt a till holds open,
        // whose number is not known when the step is drawn.
        const auto arg = [&](int i) {
            const QString value = step.value(i + 1);
            return value == U("last") ? db::QueryValue(0, U("SELECT BelegNr FROM Barverkauf_Head ORDER BY rowid DESC LIMIT 1"))
                                      : value;
        };
        // A window is held open only while the other workstation acts: any
        // other step of this one first puts it away.
        if (held_ && verb != U("release")) {
            held_ = nullptr;
            CloseToInfoCenter();
        }
        if (verb == U("holdpay")) {
            HoldPay(arg(0), arg(1), arg(2) == U("ja"));
            return;
        }
        if (verb == U("holdadd")) {
            HoldAdd(KindByCode(arg(0)), arg(1), arg(2), arg(3));
            return;
        }
        if (verb == U("holdtill")) {
            HoldTill(arg(0));
            return;
        }
        if (verb == U("holdcount")) {
            HoldCount(arg(0));
            return;
        }
        if (verb == U("holdstocktake")) {
            // Counted; booked when released, after the other workstation acted.
            if (CountList(arg(0))) {
                const std::vector<CountShown> counted = CountedRows();
                held_ = [this, counted] {
                    if (ui::WindowExists(StocktakingWindowNo))
                        BookShownCounts(counted);
                };
            }
            return;
        }
        if (verb == U("holdlist")) {
            // A count list made (and printed) before the other workstation
            // sells or books; counted and booked when released.
            if (NewCountList()) {
                const QString counts = arg(0);
                held_ = [this, counts] {
                    if (!ui::WindowExists(StocktakingWindowNo))
                        return;
                    CountRows(counts);
                    BookShownCounts(CountedRows());
                };
            }
            return;
        }
        if (verb == U("holddun")) {
            HoldDunning();
            return;
        }
        if (verb == U("holduser")) {
            HoldUser(arg(0), arg(1), arg(2));
            return;
        }
        if (verb == U("holdprice")) {
            HoldPrice(arg(0), arg(1), arg(2), arg(3) == U("ja"));
            return;
        }
        if (EndsTheProcess(step) && verb == U("till")) {
            // A receipt left open: the till's process ends with it unpaid
            // (a till switched off), nothing closes the window first.
            Till(arg(0), arg(1));
            (void)scenario::DropLeftovers();
            return;
        }
        if (verb == U("release")) {
            if (held_)
                held_();
            held_ = nullptr;
        } else if (verb == U("article"))
            NewArticle(arg(0), arg(1), arg(2));
        else if (verb == U("order"))
            NewDocumentWithPosition(DocumentKind::Order, U("K1"), arg(0), arg(1));
        else if (verb == U("invoice"))
            NewDocumentWithPosition(DocumentKind::Invoice, U("K1"), arg(0), arg(1), arg(2).toInt());
        else if (verb == U("po"))
            NewDocumentWithPosition(DocumentKind::PurchaseOrder, U("L1"), arg(0), arg(1));
        else if (verb == U("add"))
            AddPosition(KindByCode(arg(0)), arg(1), arg(2), arg(3));
        else if (verb == U("done"))
            SetDone(KindByCode(arg(0)), arg(1));
        else if (verb == U("status"))
            SetStatus(KindByCode(arg(0)), arg(1), arg(2));
        else if (verb == U("delete"))
            DeleteDocument(KindByCode(arg(0)), arg(1));
        else if (verb == U("delpos"))
            DeletePositionAt(KindByCode(arg(0)), arg(1), arg(2).toInt());
        else if (verb == U("chgpos"))
            ChangePositionAt(KindByCode(arg(0)), arg(1), arg(2).toInt(), arg(3), arg(4));
        else if (verb == U("place"))
            GivePlace(arg(0), arg(1));
        else if (verb == U("artdel"))
            DeleteArticle(arg(0));
        else if (verb == U("import"))
            Import(arg(0), step.mid(3), arg(1) == U("ja"));
        else if (verb == U("clock"))
            platform::SetWallClockForTests(
                QDateTime(QDate::fromString(arg(0), U("dd.MM.yyyy")), QTime(12, 0)));
        else if (verb == U("right"))
            SetRight(arg(0), arg(1).toInt(), arg(2) == U("an"));
        else if (verb == U("backup"))
            BackUp();
        else if (verb == U("restore"))
            Restore(arg(0) == U("ja"));
        else if (verb == U("convert"))
            ConvertChecked(KindByCode(arg(0)), arg(1), arg(2) == U("2"));
        else if (verb == U("collect"))
            Collect(KindByCode(arg(0)), arg(1).split(QLatin1Char(';')));
        else if (verb == U("pay"))
            Pay(arg(0), arg(1), arg(2) == U("ja"));
        else if (verb == U("receive"))
            ReceiveGoods(arg(0) != U("nein"));
        else if (verb == U("till"))
            Till(arg(0), arg(1));
        else if (verb == U("cash"))
            CashEntry(arg(0));
        else if (verb == U("count"))
            CountDrawer(arg(0), arg(1) == U("ja"));
        else if (verb == U("book"))
            BookStock(arg(0), arg(1), arg(2));
        else if (verb == U("transfer"))
            Transfer(arg(0), arg(1).toInt(), arg(2), arg(3));
        else if (verb == U("stocktake")) {
            if (CountList(arg(0)))
                BookCountList(arg(1) != U("nein"));
        } else if (verb == U("price")) {
            if (ShowPriceRow(arg(0), arg(1)))
                SavePrice(arg(2), arg(3) == U("ja"));
        } else if (verb == U("user")) {
            if (ShowUserRow(arg(0)))
                SaveUserRow(arg(1), arg(2));
        } else if (verb == U("newlist"))
            (void)NewCountList();
        else if (verb == U("options"))
            SaveQuantityDecimals(arg(0).toInt());
        else if (verb == U("amounts"))
            SaveAmountDecimals(arg(0).toInt());
        else if (verb == U("dun"))
            Dun();
        else
            ADD_FAILURE() << "unknown step " << verb.toStdString();
        // Whatever the step did not use must not answer the next one.
        (void)scenario::DropLeftovers();
        CloseToInfoCenter();
    }

    static DocumentKind KindByCode(const QString& code)
    {
        for (DocumentKind kind : CanonicalKindOrder())
            if (KindInfo(kind).ShortCode() == code)
                return kind;
        return DocumentKind::Order;
    }

private:
    std::function<void()> held_;

    // What order `number` ordered of each article, and what its delivery
    // notes and the cash sales made from it directly delivered of it.
    struct OrderFigures {
        platform::Money ordered, delivered;
    };
    static std::map<QString, OrderFigures> OrderDeliveries(const QString& number)
    {
        std::map<QString, OrderFigures> figures;
        db::Query ordered = db::QueryDatabase(0, U("SELECT ArtNr, Menge FROM Auftrag_Pos WHERE BelegNr = ?"), {number});
        while (ordered.NextRow())
            figures[ordered.ColumnText(0)].ordered += platform::Money::ReadStored(ordered.ColumnText(1));
        // A cash sale made from a delivery note delivers nothing more: the
        // note delivered its goods already and the sale only carries the
        // order's number on.
        for (const QString& sql :
             {U("SELECT ArtNr, Menge FROM Lieferschein_Pos WHERE AuftragsNr = ?"),
              U("SELECT p.ArtNr, p.Menge FROM Barverkauf_Pos p WHERE p.AuftragsNr = ? AND NOT EXISTS (SELECT 1 FROM "
                "Barverkauf_Head h WHERE h.BelegNr = p.BelegNr AND TRIM(IFNULL(h.Lieferschein, '')) <> '')")}) {
            db::Query delivered = db::QueryDatabase(0, sql, {number});
            while (delivered.NextRow())
                figures[delivered.ColumnText(0)].delivered += platform::Money::ReadStored(delivered.ColumnText(1));
        }
        return figures;
    }

    // The follow-up of a document; one of an order delivers at most what
    // the order still owes of each article after what its delivery notes
    // and cash sales delivered, whatever status the order was given by
    // hand or by an import.
    void ConvertChecked(DocumentKind kind, const QString& number, bool second)
    {
        const std::map<QString, OrderFigures> before =
            kind == DocumentKind::Order ? OrderDeliveries(number) : std::map<QString, OrderFigures>{};
        Convert(kind, number, second);
        if (kind != DocumentKind::Order)
            return;
        for (const auto& [article, after] : OrderDeliveries(number)) {
            const auto was = before.find(article);
            if (was == before.end() || was->second.ordered.Sign() <= 0)
                continue;
            const platform::Money rest = std::max(platform::Money(), was->second.ordered - was->second.delivered);
            const platform::Money now = after.delivered - was->second.delivered;
            if (now > rest)
                seenFault = U("order delivered: order %1 ordered %2 of %3, %4 were delivered, its conversion delivered %5 more")
                                .arg(number, was->second.ordered.ToText(2), article, was->second.delivered.ToText(2),
                                     now.ToText(2));
        }
    }




    // The open-items window shows an invoice's open amount in its frame; the
    // payment is typed and booked when the step is released.
    void HoldPay(const QString& invoice, const QString& amount, bool asDiscount)
    {
        using namespace documents::openitems;
        if (!ShowInvoiceFrame(invoice))
            return;
        const QString shown = scenario::Cell(OpenItemsList, 0, ColOpen);
        // The stored figures behind what the window showed (read alike at
        // both ends, so that a discount the list leaves out, a fault of its
        // own, is no difference here).
        const QString stored = OpenOf(invoice);
        held_ = [this, invoice, amount, asDiscount, shown, stored] {
            if (!ui::WindowExists(OpenItemsWindowNo))
                return;
            const QString now = OpenOf(invoice);
            const QString before = PaymentRows(invoice);
            BookFrame(amount, asDiscount);
            // The user saw `shown` open; a booking against another open
            // amount pays what nobody saw.
            if (PaymentRows(invoice) != before && now != stored)
                seenFault = U("held window: invoice %1 was shown with %2 open, the payment was booked when %3 was open")
                                .arg(invoice, shown, now);
        };
    }

    // A document opened for change at the desk; the position is entered when
    // the step is released.
    void HoldAdd(DocumentKind kind, const QString& number, const QString& article, const QString& quantity)
    {
        if (!OpenForChange(kind, number))
            return;
        held_ = [kind, article, quantity] {
            if (ui::WindowExists(KindInfo(kind).deskWindow))
                Position(kind, article, quantity);
        };
    }

    // ---- The till and the drawer


    // The till rings up a receipt and holds it open; on release it is paid
    // in cash. What it showed (number, total) is what the user pays: a
    // receipt changed meanwhile is shown anew before it is paid, and one
    // that is still there is never called deleted.
    void HoldTill(const QString& keys)
    {
        if (!Open(CmdTouchTill, TouchTillWindowNo))
            return;
        scenario::AnswerAny(ui::ReplyOK);
        Ring(keys);
        (void)scenario::DropLeftovers();
        const QString number = TillText(DocFieldNumber);
        if (number.isEmpty())
            return;
        const QString identity = ReceiptIdentity(number);
        const QString shown = TillText(DocFieldGrossTotal);
        held_ = [this, number, identity, shown] {
            if (!ui::WindowExists(TouchTillWindowNo))
                return;
            scenario::ClearDialogs();
            scenario::AnswerAny(ui::ReplyOK);
            Press(pos::TouchPayCash);
            if (Said(U("inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht")) && ReceiptIdentity(number) == identity) {
                seenFault = U("held till receipt: receipt %1 (shown with %2) is still stored, the till called it deleted")
                                .arg(number, shown);
                return;
            }
            QString paidAgainst = shown;
            if (Said(U("inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz geändert")) && TillText(DocFieldNumber) == number) {
                // Shown anew: the user pays what he sees now.
                paidAgainst = TillText(DocFieldGrossTotal);
                scenario::AnswerAny(ui::ReplyOK);
                Press(pos::TouchPayCash);
            }
            const QString zk = db::QueryValue(0, U("SELECT ifnull(ZK, '') FROM Barverkauf_Head WHERE BelegNr = ?"), {number});
            if (!zk.isEmpty() && ReceiptIdentity(number) == identity
                && ReceiptPaid(number) != platform::Money::ReadStored(paidAgainst))
                seenFault = U("held till receipt: receipt %1 was shown with %2, %3 was booked")
                                .arg(number, paidAgainst, ReceiptPaid(number).ToText(2));
        };
    }

    // The drawer counted and typed; booked on release, after the other
    // workstation acted. A confirmed count makes the level what was counted.
    void HoldCount(const QString& counted)
    {
        using namespace pos;
        if (!OpenCashBook())
            return;
        TypeInto(CashCounted, counted);
        held_ = [this, counted] {
            if (!ui::WindowExists(CashManagementWindowNo))
                return;
            const QString rows = db::QueryValue(0, U("SELECT COUNT(*) FROM Barzahlung"));
            scenario::AnswerAny(ui::ReplyYes);
            scenario::AnswerAny(ui::ReplyYes);
            Press(CashBookCounted);
            const platform::Money level = platform::Money::ReadStored(CashLevel());
            // A count with more decimals than an amount takes is rounded
            // to them once the user agreed (the reader's question, answered
            // yes): the level is the count as rounded.
            const platform::Money typed =
                platform::Money::ReadStored(counted.trimmed().replace(QLatin1Char(','), QLatin1Char('.')))
                    .Round(Settings.AmountDecimals, platform::Rounding::HalfAwayFromZero);
            if (db::QueryValue(0, U("SELECT COUNT(*) FROM Barzahlung")) != rows && level != typed)
                seenFault = U("held cash count: %1 was counted and confirmed, the level is %2").arg(counted, level.ToText(2));
        };
    }

    // ---- The stock window


    // ---- Stocktaking

    // Books the list the window shows; when this press booked it (the
    // stored list it found is gone after it), every row the user saw
    // counted has the counted stock: at its place, or the article's whole
    // stock for a row without one. A list replaced or booked elsewhere
    // meanwhile books nothing here.
    void BookShownCounts(const std::vector<CountShown>& counted)
    {
        const auto listed = [] { return db::QueryValue(0, U("SELECT COUNT(*) FROM Zaehlliste")).toInt(); };
        const int before = listed();
        BookCountList();
        if (before == 0 || listed() != 0)
            return;
        for (const CountShown& c : counted) {
            const QString stock =
                c.place.isEmpty()
                    ? db::QueryValue(0, U("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = ?"), {c.article})
                    : db::QueryValue(0, U("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ? AND Lagerbezeichnung = ?"),
                                     {c.article, c.place});
            if (platform::Money::ReadStored(stock) != platform::Money::ReadStored(c.counted)) {
                seenFault = U("held count list: %1 %2 was shown counted %3, its stock after the booking is %4")
                                .arg(c.article, c.place, c.counted, stock);
                return;
            }
        }
    }

    // ---- Special prices

    // The price row held with the article taken up; the price is saved when
    // the step is released, after the other workstation may have saved one
    // for the same list and article. One list holds one price per article,
    // and a price the user saved over the other is his.
    void HoldPrice(const QString& list, const QString& article, const QString& price, bool replace)
    {
        if (!ShowPriceRow(list, article))
            return;
        held_ = [this, list, article, price, replace] {
            if (!ui::WindowExists(SpecialPriceListsWindowNo))
                return;
            const QString before = StoredPrices(list, article);
            SavePrice(price, replace);
            const QString after = StoredPrices(list, article);
            if (after.contains(QLatin1Char(';')))
                seenFault = U("held special price: list %1 holds %2 prices for %3").arg(list, after, article);
            // A price with more decimals than an amount takes is rounded
            // to them once the user agreed (the question answered as the
            // replacement is).
            else if (after != before && (before.isEmpty() || replace)
                     && platform::Money::ReadStored(after)
                            != platform::Money::ReadStored(QString(price).replace(QLatin1Char(','), QLatin1Char('.')))
                                   .Round(Settings.AmountDecimals, platform::Rounding::HalfAwayFromZero))
                seenFault = U("held special price: %1 was typed for %2, %3 is stored").arg(price, article, after);
        };
    }

    // ---- Users

    // A user taken up in the window while the other workstation changes
    // him; the typed changes are saved when the step is released. What the
    // user did not change here keeps what was stored there meanwhile.
    void HoldUser(const QString& name, const QString& kurz, const QString& phone)
    {
        if (!ShowUserRow(name) || !users::EditingExistingUser())
            return;
        const QString shown = UserRow(ui::ControlText(users::UserNameField));
        held_ = [this, kurz, phone, shown] {
            if (!ui::WindowExists(UserManagementWindowNo) || !users::EditingExistingUser())
                return;
            const QString stored = ui::ControlText(users::UserNameField);
            const QString before = UserRow(stored);
            SaveUserRow(kurz, phone);
            const QString after = UserRow(stored);
            const QStringList b = before.split(QLatin1Char('|')), a = after.split(QLatin1Char('|')),
                              s = shown.split(QLatin1Char('|'));
            const QStringList typed{kurz.isEmpty() ? s.value(0) : kurz.trimmed(), phone.isEmpty() ? s.value(1) : phone,
                                    s.value(2)};
            for (int i = 0; i < 3; ++i)
                if (typed.value(i) == s.value(i) && a.value(i) != b.value(i))
                    seenFault = U("held user window: user %1 was shown as %2, changed elsewhere to %3; "
                                  "saving what was typed here left %4")
                                    .arg(stored, shown, before, after);
        };
    }

    // ---- Dunning

    // The dunning list shows the overdue invoices (all ticked) with the
    // level of their next letter and what is open; the letters are printed
    // when the step is released. A letter goes only to an invoice as it was
    // listed: one paid, changed, dunned or deleted elsewhere meanwhile keeps
    // its level, and a dunned one has the level it was listed with.
    void HoldDunning()
    {
        using namespace documents::openitems;
        if (!OpenDunning())
            return;
        struct Shown {
            QString invoice, level, open, stored, openStored;
        };
        std::vector<Shown> shown;
        for (int r = 0; r < scenario::Rows(documents::openitems::DunningList); ++r) {
            const QString invoice = scenario::Cell(documents::openitems::DunningList, r, DunInvoiceNo);
            shown.push_back({invoice, scenario::Cell(documents::openitems::DunningList, r, DunLevel),
                             scenario::Cell(documents::openitems::DunningList, r, DunOpen), Level(invoice), OpenOf(invoice)});
        }
        held_ = [this, shown] {
            if (!ui::WindowExists(DunningListWindowNo))
                return;
            std::vector<QString> now;
            for (const Shown& s : shown)
                now.push_back(Level(s.invoice) + U(" ") + OpenOf(s.invoice));
            scenario::AnswerAny(ui::ReplyOK);
            Press(documents::openitems::DunningPrintLetters);
            for (size_t i = 0; i < shown.size(); ++i) {
                const Shown& s = shown[i];
                const QString level = Level(s.invoice);
                if (level == now[i].section(QLatin1Char(' '), 0, 0))
                    continue; // not dunned now
                const bool changed = now[i] != s.stored + U(" ") + s.openStored;
                if (changed || level != s.level + U("/1"))
                    seenFault = U("held dunning list: invoice %1 was listed at level %2 with %3 open; "
                                  "dunned at %4 though it was %5 when printed")
                                    .arg(s.invoice, s.level, s.open, level, now[i]);
            }
        };
    }


    void NewArticle(const QString& key, const QString& text, const QString& price)
    {
        if (!Open(CmdArticleMaster, ArticleMasterWindowNo))
            return;
        Enter(masterdata::ArticleNumberField, key, masterdata::ArticleDescriptionEditor);
        TypeInto(masterdata::ArticleDescriptionEditor, text);
        TypeInto(masterdata::ArticleSalesPriceField, price);
        Choose(masterdata::ArticleGroupCombo, U("WG1"));
        Run();
        scenario::ClearDialogs();
        scenario::AnswerAny(ui::ReplyYes);
        scenario::AnswerAny(ui::ReplyOK);
        Press(masterdata::ArticleOk);
        for (const auto& d : scenario::Dialogs())
            if (d.text.endsWith(U(" wurde angelegt")) || d.text.endsWith(U(" wurde geändert"))
                || (d.text.contains(U("gespeichert")) && !d.text.contains(U("nichts gespeichert"))))
                typed.push_back({U("Artikel"), U("Artikelnummer"), key, U("Artikelbezeichnung"), text});
    }









};

// The rows a fresh shop starts from, as the master-data windows write them.
void SeedShop(testsupport::TempDatabase& d)
{
    d.Execute(U("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"));
    d.Insert(U("Warengruppen"), {{U("WG"), U("WG1")}, {U("WGMwst"), U("20")}});
    d.Insert(U("Zahlungskonditionen"),
             {{U("ZK"), U("8/3/30")}, {U("Skontotage"), U("8")}, {U("Skonto"), U("3")}, {U("Nettotage"), U("30")}});
    d.Insert(U("Kunden"), {{U("Kundennummer"), U("K1")}, {U("Name1"), U("Meier")}, {U("Ort"), U("Wien")},
                           {U("ZKond"), U("8/3/30")}});
    d.Insert(U("Lieferanten"), {{U("LiefNr"), U("L1")}, {U("Name1"), U("Huber")}, {U("Ort"), U("Linz")}});
    for (const char* a : {"A1", "A2"})
        d.Insert(U("Artikel"), {{U("Artikelnummer"), U(a)}, {U("Artikelbezeichnung"), U("Schraube")},
                                {U("ArtWG"), U("WG1")}, {U("VK"), U("10.00")}, {U("EK"), U("6.00")},
                                {U("ME"), U("Stk")}});
    // A set of one A1 and two A2, and a service kept without stock.
    d.Insert(U("Artikel"), {{U("Artikelnummer"), U("S1")}, {U("Artikelbezeichnung"), U("Set")}, {U("ArtWG"), U("WG1")},
                            {U("VK"), U("30.00")}, {U("EK"), U("0.00")}, {U("ME"), U("Stk")}});
    d.Insert(U("Stueckliste"), {{U("Setartikel"), U("S1")}, {U("ArtNr"), U("A1")}, {U("Menge"), U("1")}});
    d.Insert(U("Stueckliste"), {{U("Setartikel"), U("S1")}, {U("ArtNr"), U("A2")}, {U("Menge"), U("2")}});
    d.Insert(U("Artikel"), {{U("Artikelnummer"), U("D1")}, {U("Artikelbezeichnung"), U("Montage")}, {U("ArtWG"), U("WG1")},
                            {U("VK"), U("50.00")}, {U("EK"), U("0.00")}, {U("ME"), U("Std")},
                            {U("Mindestbestand"), U("kein Bestand")}});
    // The till: K1 its customer, keys 1 and 2 on A1 and A2.
    // The settings both workstations log in with (Desk::Configure): an
    // options step changes them for every workstation.
    d.Execute(U("UPDATE Einstellungen SET Touchkunde = 'K1', Bonkopf1 = 'Muster GmbH', Waehrung = 'EUR', "
                "Kommastellen = '22', Bearbeiten = 'TAB', Toleranztage = '2', Bondrucker = 'Bondrucker'"));
    for (const char* a : {"A1", "A2"})
        d.Insert(U("Tastenbelegung"), {{U("Nummer"), QString(QLatin1Char(a[1]))}, {U("Artikelnummer"), U(a)},
                                        {U("Kurzbezeichnung"), U("Schraube")}});
}

// What the steps typed, found again as typed: a key or text stored otherwise
// (a letter the code page turned into "?") is a fault.
QString CheckTyped(const std::vector<Typed>& typed)
{
    for (const Typed& t : typed) {
        // A key is stored by the one key rule (upper case, "ß" kept).
        const QString key = vendrana::UpperKey(t.key);
        db::Query q = db::QueryDatabase(
            0, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?").arg(t.keyColumn, t.column, t.table), {key});
        bool found = false;
        while (q.NextRow()) {
            found = true;
            if (q.ColumnText(0) != key || q.ColumnText(1) != t.text)
                return U("typed text: %1 \"%2\" / \"%3\" was typed, \"%4\" / \"%5\" is stored")
                    .arg(t.table, t.key, t.text, q.ColumnText(0), q.ColumnText(1));
        }
        if (!found)
            return U("typed text: %1 \"%2\" was saved and is not found").arg(t.table, t.key);
    }
    return {};
}


// One run on a fresh shop: workstation A in this process, B in a second
// process on the same file, started at B's first step and kept for the
// others (a new one after a step that ended it).
class ShopRun {
public:
    ShopRun()
    {
        loop::ResetProcessState();
        db_ = std::make_unique<testsupport::FreshDatabase>();
        scene_ = std::make_unique<scenario::Scenario>();
        scene_->Forgive();
        hook_ = std::make_unique<platform::print::testing::PrintTestHook>();
        hook_->SetDialogAnswer(platform::print::testing::DialogAnswer::Confirm);
        testsupport::LogInAsChef(db_->folder());
        // The buttons of the InfoCenter and the windows are pictures: without
        // their files they are not there to be pressed.
        testsupport::WriteButtonPictures(
            db_->folder(), {"1_Suche.bmp", "3_OK.bmp", "3_Abbrechen.bmp", "3_Print.bmp", "3_Setartikel.bmp",
                            "3_Kassastand.bmp", "3_Print_Journal.bmp", "3_Buchen_WE.bmp", "3_Buchen_Inventur.bmp",
                            "10_Neu.bmp", "10_Aen.bmp", "10_Loe.bmp", "10_Print.bmp", "10_Status.bmp", "10_Touch.bmp",
                            "2_Bar.bmp", "2_Maestro.bmp", "2_Kreditkarte.bmp", "2_Menge.bmp", "2_Artikel.bmp",
                            "2_Rabatt.bmp", "2_Sofortstorno.bmp", "2_Clear.bmp", "2_Preis.bmp", "2_Kassierer.bmp",
                            "2_End.bmp", "2_Storno.bmp", "2_Retour.bmp"});
        SeedShop(*db_);
        // The login's reading of the settings as seeded.
        LoadSessionSettings();
        Desk::Configure();
        testsupport::OpenDesktop();
    }
    ~ShopRun()
    {
        others_.clear();
        (void)scenario::DropLeftovers();
        loop::ResetProcessState();
        hook_.reset();
        scene_.reset();
        db_.reset();
    }

    // Invariants whose breaks the run notes but goes on past.
    QStringList ignored;

    // Runs one step line; returns the failure after it ("" when none).
    QString Step(const QString& line)
    {
        const int failedBefore = FailedParts();
        const QStringList parts = line.split(kSep);
        // "B", "C", "D": another workstation's step; "B~": its step runs
        // while the next step (of any workstation) runs, and what both did
        // is checked after the second.
        const QString side = parts.value(0);
        const bool overlapping = side.endsWith(QLatin1Char('~'));
        if (side != U("A")) {
            testsupport::StepWorker& other = others_[side.left(1)];
            if (other.Busy())
                Collect(other);
            if (!other.Started() && !other.StartOn(U("ShopSim.Worker"), db_->file()))
                return U("worker: cannot start");
            other.Send(parts.mid(1).join(kSep));
            if (overlapping)
                overlapped_ << parts;
            if (overlapping)
                return FailedParts() > failedBefore ? U("harness: the step failed in the test support (see the failure above)")
                                                    : QString();
            Collect(other);
        } else {
            scenario::ClearDialogs();
            desk_.Act(parts.mid(1));
        }
        for (auto& [name, other] : others_)
            if (other.Busy())
                Collect(other);
        for (const QStringList& earlier : std::exchange(overlapped_, {}))
            KeepTypedAfter(earlier);
        KeepTypedAfter(parts);
        if (qEnvironmentVariableIsSet("VENDRANA_SIM_TRACE"))
            Trace(line);
        if (::testing::Test::HasFatalFailure())
            return U("step: fatal failure");
        // A window of the step that waited for input the step never gave
        // (WaitForEvent gave up and closed it): the step's own failure, named
        // here and shrunk like any other, not a failure of the whole run when
        // its scenario ends.
        if (ui::test::WaitTimedOut()) {
            ui::test::ResetWaitTimedOut();
            return U("harness: a window of the step waited for input the step did not give");
        }
        // A step the test support could not run as a user would (a dialog
        // waited for in vain, a worker that failed): shrunk like any fault.
        if (FailedParts() > failedBefore)
            return U("harness: the step failed in the test support (see the failure above)");
        const QString seen = std::exchange(desk_.seenFault, QString());
        if (!seen.isEmpty() && !ignored.contains(seen.section(QLatin1Char(':'), 0, 0)))
            return seen;
        for (const auto& v : testsupport::ShopInvariantViolations(0))
            if (!ignored.contains(v.invariant))
                return v.invariant + U(": ") + v.explanation;
        // One price per list and article: the window replaces or keeps a
        // price saved elsewhere, it never adds a second.
        const QString doubled = db::QueryValue(
            0, U("SELECT group_concat(Preisliste || ' ' || ArtNr || ' ' || n, ', ') FROM (SELECT Preisliste, ArtNr, "
                 "COUNT(*) AS n FROM Sonderpreislisten GROUP BY Preisliste, ArtNr HAVING COUNT(*) > 1)"));
        if (!doubled.isEmpty() && !ignored.contains(U("special price")))
            return U("special price: more than one price per list and article: ") + doubled;
        if (!ignored.contains(U("typed text")))
            return CheckTyped(desk_.typed);
        return {};
    }

    // Ends workstation B's process after the last step; a failure when it
    // did not end well ("" when it did, or never ran).
    QString Finish()
    {
        const int failedBefore = FailedParts();
        for (auto& [name, other] : others_) {
            if (other.Busy())
                Collect(other);
            other.Finish();
        }
        return FailedParts() > failedBefore ? U("harness: workstation B's process did not end well (see the failure above)")
                                            : QString();
    }

private:
    // What the steps typed after a step that changed it otherwise than by
    // typing: a backup keeps what was typed until then, a restore puts back
    // what the backup kept (as far as the restored rows hold it), and an
    // article deleted on any workstation is no longer to be found.
    void KeepTypedAfter(const QStringList& parts)
    {
        if (parts.value(1) == U("backup"))
            typedAtBackup_ = desk_.typed;
        if (parts.value(1) == U("restore") && parts.value(2) == U("ja")) {
            desk_.typed = typedAtBackup_;
            std::erase_if(desk_.typed, [](const Typed& t) {
                return db::QueryValue(0, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.table, t.keyColumn),
                                      {vendrana::UpperKey(t.key)}) == U("0");
            });
        }
        if (parts.value(1) == U("artdel"))
            std::erase_if(desk_.typed, [&](const Typed& t) {
                return t.table == U("Artikel") && vendrana::UpperKey(t.key) == vendrana::UpperKey(parts.value(2));
            });
    }

    // The answer of the step a workstation was given: the texts it typed.
    void Collect(testsupport::StepWorker& other)
    {
        for (const QString& out : other.Await().value_or(QStringList()))
            if (out.startsWith(U("typed\t")))
                desk_.typed.push_back(Typed::FromLine(out));
    }

    // What a step asked and left, for finding out why a script does what it does.
    void Trace(const QString& line)
    {
        std::printf("step %s\n", line.toUtf8().constData());
        if (!desk_.closedUnexpected.isEmpty())
            std::printf("  closed windows it did not expect: %s\n", desk_.closedUnexpected.join(U(", ")).toUtf8().constData());
        for (const auto& d : scenario::Dialogs())
            std::printf("  asked: %s -> %d\n", d.text.simplified().toUtf8().constData(), d.reply);
        for (const char* sql :
             {"SELECT group_concat(Artikelnummer || ' L' || IFNULL(Lagerstand, '-') || ' R' || IFNULL(Reserviert, '-') "
              "|| ' B' || IFNULL(Bestellt, '-'), '; ') FROM Artikel",
              "SELECT group_concat(BelegNr || ' ' || IFNULL(Status, '-'), '; ') FROM Auftrag_Head",
              "SELECT group_concat(BelegNr || ':' || IFNULL(PosNr, '-') || ' ' || IFNULL(ArtNr, '-') || ' M' || IFNULL(Menge, '-') || ' R' || "
              "IFNULL(Rueckstand, '-') || ' L' || IFNULL(Lager, '-'), '; ') FROM Auftrag_Pos",
              "SELECT group_concat(BelegNr || ':' || IFNULL(PosNr, '-') || ' ' || IFNULL(ArtNr, '-') || ' M' || "
              "IFNULL(Menge, '-') || ' AB' || IFNULL(AuftragsNr, '-'), '; ') FROM Lieferschein_Pos",
              "SELECT group_concat(BelegNr || ' ' || IFNULL(Status, '-'), '; ') FROM Bestellung_Head",
              "SELECT group_concat(BelegNr || ' ' || IFNULL(Status, '-') || ' ' || IFNULL(Inklusive, '-') || ' ' || "
              "IFNULL(Zahlung, '-') || ' M' || IFNULL(Mahnstufe, '-'), '; ') FROM Rechnung_Head",
              "SELECT group_concat(Name || ' ' || IFNULL(Kurz, '-') || ' ' || IFNULL(Telefon, '-') || ' ' || IFNULL(Berechtigungen, '-'), '; ') FROM Benutzer"})
            std::printf("  %s\n", db::QueryValue(0, U(sql)).toUtf8().constData());
        std::fflush(stdout);
    }

    // The clock the run's steps move (over the turn of the year) is put
    // back after it.
    testsupport::WallClockAt clock_{platform::FixedWallClockForTests()};
    std::unique_ptr<testsupport::FreshDatabase> db_;
    std::unique_ptr<scenario::Scenario> scene_;
    std::unique_ptr<platform::print::testing::PrintTestHook> hook_;
    Desk desk_;
    std::vector<Typed> typedAtBackup_;
    // The steps given to run while the next one runs, not yet answered.
    QList<QStringList> overlapped_;
    // The other workstations (B, C, D), each in a process of its own.
    std::map<QString, testsupport::StepWorker> others_;
};

} // namespace

QString ScriptText(const QStringList& steps)
{
    return steps.join(QLatin1Char('\n'));
}

RunResult RunScript(const QStringList& steps, const QStringList& ignored)
{
    RunResult result;
    ShopRun run;
    run.ignored = ignored;
    for (const QString& line : steps) {
        result.steps << line;
        result.failure = run.Step(line);
        if (!result.failure.isEmpty())
            return result;
    }
    result.failure = run.Finish();
    return result;
}

RunResult RunSeed(std::uint32_t seed, int count, const QStringList& ignored, const SeedShape& shape)
{
    RunResult result;
    std::mt19937 rng(seed);
    ShopRun run;
    run.ignored = ignored;
    const int others = std::clamp(shape.workstations, 1, 4) - 1;
    for (int i = 0; i < count;) {
        const bool other = others > 0 && shape.otherEvery > 0
                           && std::uniform_int_distribution<int>(0, shape.otherEvery - 1)(rng) == 0;
        const QChar side = other ? QChar(QLatin1Char('B').unicode() + char16_t(rng() % unsigned(others))) : QLatin1Char('A');
        QStringList lines = DrawSteps(rng, side);
        // A single step of another workstation now and then runs while the
        // next one does.
        if (other && lines.size() == 1 && shape.overlapEvery > 0 && rng() % unsigned(shape.overlapEvery) == 0)
            lines[0].insert(1, QLatin1Char('~'));
        for (const QString& line : lines) {
            ++i;
            result.steps << line;
            result.failure = run.Step(line);
            if (!result.failure.isEmpty())
                return result;
        }
    }
    result.failure = run.Finish();
    return result;
}

void RunWorkerSteps()
{
    loop::ResetProcessState();
    scenario::Scenario scene;
    scene.Forgive();
    platform::print::testing::PrintTestHook hook;
    hook.SetDialogAnswer(platform::print::testing::DialogAnswer::Confirm);
    testsupport::LogInAsChef(QFileInfo(db::DatabaseFile(0)).absolutePath() + QLatin1Char('/'));
    Desk::Configure();
    testsupport::OpenDesktop();
    Desk desk;
    while (const std::optional<QString> step = testsupport::ReadWorkerStep()) {
        const int failedBefore = FailedParts();
        const QStringList parts = step->split(kSep);
        desk.Act(parts);
        if (ui::test::WaitTimedOut()) {
            ui::test::ResetWaitTimedOut();
            std::printf("failed: a window of the step %s waited for input the step did not give\n",
                        step->toUtf8().constData());
        }
        if (FailedParts() > failedBefore)
            std::printf("failed: the step %s failed in workstation B's process (see the failure above)\n",
                        step->toUtf8().constData());
        for (const Typed& t : desk.typed)
            std::printf("%s\n", t.Line().toUtf8().constData());
        desk.typed.clear();
        const bool ending = Desk::EndsTheProcess(parts);
        testsupport::AnswerWorkerStep(ending);
        if (ending)
            break;
    }
    loop::ResetProcessState();
}

} // namespace shopsim
