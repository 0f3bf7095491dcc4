// The article, customer and supplier searches: what they list (limits,
// variants, wildcards typed by the user, line breaks), how a pick reaches
// the target field, the different cancel rules, the article filter, the
// search keys of the loop, and the look of the article search.
#include "tests/masterdata/lookup_fixture.h"

#include "app/base/commands/keys.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/loop/event_loop.h"
#include "app/masterdata/search_dialogs.h"
#include "app/shell/shared_state.h"
#include "platform/ui/ui.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/ui/scenario.h"

#include <QDir>
#include <QRect>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
using mdtest::LookupTest;
namespace ui = platform::ui;

// Window number for the host window that OpenHost creates unless a test passes another one.
constexpr int kHostWindow = 120;
// Field that each search writes its pick into in the plain host window; request builders take this
// number to find the field.
constexpr int kTarget = 700;
// Field after the target. OpenHost creates it disabled, so a test can see that a pick enables it
// and moves the focus there.
constexpr int kNext = 701;

// Builds a key from a prefix and a number padded to three digits: Number("N", 34) gives "N034" and
// Number("", 1) gives "001". rightJustified does not cut longer numbers, so 1234 stays "1234".
QString Number(const char* prefix, int i)
{
    return QString::fromLatin1(prefix) + QString::number(i).rightJustified(3, QLatin1Char('0'));
}

// Fixture for the search dialog tests. It builds on LookupTest, whose database and record helpers
// the tests use, and adds one scenario that queues the steps run while a dialog waits.
class SearchDialogs : public LookupTest {
protected:
    // The base goes first so that the database exists before the scenario is created; each test
    // gets its own scenario.
    void SetUp() override
    {
        LookupTest::SetUp();
        scene = std::make_unique<scenario::Scenario>();
    }
    // Teardown runs in reverse order: the scenario is destroyed before the base releases what it
    // set up.
    void TearDown() override
    {
        scene.reset();
        LookupTest::TearDown();
    }
    // A window with a target field and the (disabled) field after it.
    void OpenHost(const QString& text, int target = kTarget, int next = kNext, int window = kHostWindow)
    {
        // Host window for the plain searches. The target starts with the given text, which the
        // article search opens with unless the field is one whose search starts empty.
        ui::CreateNumberedWindow(window, 0, 0, 400, 200, QStringLiteral("Host"), ui::WindowTitleBar);
        ui::CreateTextField(target, 10, 10, 100, 20, text);
        // A next of 0 or less means there is no following field. The touch-window and search-key
        // cases use this.
        if (next > 0) {
            ui::CreateTextField(next, 10, 40, 100, 20, QString());
            ui::SetControlDisabled(next, true);
        }
        // The target has the focus, as it does when the user starts a search from that field.
        ui::FocusControl(target);
    }
    // An invoice (or other) document window with partner, article,
    // quantity and address fields.
    void OpenDocumentHost(DocumentKind kind, const QString& partnerNo)
    {
        // Each field number is the kind's value plus a field offset. The invoice tests reach the
        // invoice's fields as 3000 plus these offsets.
        const int base = static_cast<int>(kind);
        ui::CreateNumberedWindow(KindInfo(kind).deskWindow, 0, 0, 500, 200, QStringLiteral("Beleg"), ui::WindowTitleBar);
        ui::CreateTextField(base + DocFieldPartnerNo, 10, 10, 100, 20, partnerNo);
        ui::CreateTextField(base + DocFieldArticleNo, 10, 40, 100, 20, QString());
        ui::CreateTextField(base + DocFieldQuantity, 10, 70, 100, 20, QString());
        ui::CreateTextField(base + DocFieldAddress, 10, 100, 100, 20, QString());
        // The address field is disabled so that the customer pick can be seen to enable it and
        // focus it.
        ui::SetControlDisabled(base + DocFieldAddress, true);
    }
    // Inserts count articles in one call, numbered prefix+001 upward, each named after the
    // description and its index. Articles("N", 350, "Schraube") gives N001 "Schraube 1" up to N350
    // "Schraube 350". A failed ASSERT returns only from this helper.
    void Articles(const char* prefix, int count, const char* description)
    {
        std::vector<testsupport::Row> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({{QStringLiteral("Artikelnummer"), Number(prefix, i)},
                            {QStringLiteral("Artikelbezeichnung"), QString::fromLatin1(description) + QLatin1Char(' ') + QString::number(i)}});
        ASSERT_TRUE(db->InsertRows(QStringLiteral("Artikel"), rows));
    }
    // Inserts count partners into table, with the number in column key, Name1 "Firma 001" and so
    // on, and the same town for every row. A search for the town therefore matches every row,
    // which the limit tests need.
    void Partners(const QString& table, const QString& key, const char* prefix, int count, const char* town)
    {
        std::vector<testsupport::Row> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({{key, Number(prefix, i)},
                            {QStringLiteral("Name1"), QStringLiteral("Firma ") + Number("", i)},
                            {QStringLiteral("Ort"), QString::fromLatin1(town)}});
        ASSERT_TRUE(db->InsertRows(table, rows));
    }

    std::unique_ptr<scenario::Scenario> scene;
};

// ---------------------------------------------------------------------------
// What the lists hold

TEST_F(SearchDialogs, TypedWildcardsArePlainCharacters)
{
    // P1 and P2 both start with "10". If a typed % acted as a wildcard, "10%" would match both
    // articles, not just P1.
    Article(QStringLiteral("P1"), QStringLiteral("10% Rabatt"));
    Article(QStringLiteral("P2"), QStringLiteral("100 Stück"));
    // The same pairing again: P3/P4 test the underscore, and P5/P6 the backslash.
    Article(QStringLiteral("P3"), QStringLiteral("A_B"));
    Article(QStringLiteral("P4"), QStringLiteral("AXB"));
    Article(QStringLiteral("P5"), QStringLiteral("Pfad C:\\temp"));
    Article(QStringLiteral("P6"), QStringLiteral("Pfad C:xtemp"));
    Customer(QStringLiteral("K1"), QStringLiteral("Meier"));
    Customer(QStringLiteral("K2"), QStringLiteral("Gemeinde"), {{QStringLiteral("Ort"), QStringLiteral("Linz")}});
    Customer(QStringLiteral("K3"), QStringLiteral("MÜLLER"));
    Customer(QStringLiteral("K4"), QStringLiteral("50%_Handel"));
    Supplier(QStringLiteral("L1"), QStringLiteral("Großhandel"), {{QStringLiteral("Ort"), QStringLiteral("Linz")}});
    // Reduces a result to its first column, the number, so that results compare as plain lists.
    auto numbers = [](const SearchRows& rows) {
        QStringList list;
        for (const QStringList& row : rows.rows)
            list << row.value(0);
        return list;
    };
    EXPECT_EQ(numbers(FindArticles(QStringLiteral("10%"), 0)), QStringList{QStringLiteral("P1")});
    EXPECT_EQ(numbers(FindArticles(QStringLiteral("A_B"), 0)), QStringList{QStringLiteral("P3")});
    EXPECT_EQ(numbers(FindArticles(QStringLiteral("C:\\t"), 0)), QStringList{QStringLiteral("P5")});
    EXPECT_EQ(numbers(FindArticles(QStringLiteral("p2"), 0)), QStringList{QStringLiteral("P2")}); // by number too
    // "mei" matches case-insensitively inside names: "Meier" and "Gemeinde" both contain it.
    EXPECT_EQ(numbers(FindCustomers(QStringLiteral("mei"), 0)), (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
    // The uppercase umlaut in "MÜLLER" is not matched by "müller", so case folding here does not
    // cover Ü.
    EXPECT_EQ(numbers(FindCustomers(QStringLiteral("müller"), 0)), QStringList());
    // Only K4's name contains the literal pair "%_".
    EXPECT_EQ(numbers(FindCustomers(QStringLiteral("%_"), 0)), QStringList{QStringLiteral("K4")});
    // Towns are searched as well, in either case.
    EXPECT_EQ(numbers(FindCustomers(QStringLiteral("linz"), 0)), QStringList{QStringLiteral("K2")});
    EXPECT_EQ(numbers(FindSuppliers(QStringLiteral("LINZ"), 0)), QStringList{QStringLiteral("L1")});
    // Numbers of customers are not searched.
    EXPECT_EQ(numbers(FindCustomers(QStringLiteral("K1"), 0)), QStringList());
    // ContainsPattern puts a backslash before each %, _ and backslash, then wraps the text in %.
    // Traced, "a%b_c\" becomes "%a\%b\_c\\%".
    EXPECT_EQ(ContainsPattern(QStringLiteral("a%b_c\\")), QStringLiteral("%a\\%b\\_c\\\\%"));
}

TEST_F(SearchDialogs, VariantsAreNeverListedAndLineBreaksStayInTheirCell)
{
    Article(QStringLiteral("A1"), QStringLiteral("Hemd\r\nblau"));
    // A number in this asterisk form is a variant. Its description matches "Hemd", yet it never
    // appears in a result.
    Article(QStringLiteral("*A1*ROT**"), QStringLiteral("Hemd rot"));
    Article(QStringLiteral("A2"), QStringLiteral("Hemd\nweiß\rkurz"));
    const SearchRows found = FindArticles(QStringLiteral("Hemd"), 0);
    ASSERT_EQ(found.rows.size(), 2u);
    // A "\r\n" pair becomes one space, so the description stays on one line in its cell.
    EXPECT_EQ(found.rows[0], (QStringList{QStringLiteral("A1"), QStringLiteral("Hemd blau")}));
    // A lone "\n" and a lone "\r" each become one space.
    EXPECT_EQ(found.rows[1], (QStringList{QStringLiteral("A2"), QStringLiteral("Hemd weiß kurz")}));
    // The unfiltered read leaves out the variant too.
    EXPECT_EQ(AllArticles().rows.size(), 2u);

    OpenHost(QStringLiteral("Hemd"));
    // WhenWaiting queues a step that runs while the dialog waits for input. The step checks the
    // list and clicks Abbrechen, so RunArticleSearchDialog returns.
    scenario::WhenWaiting([] {
        ASSERT_EQ(scenario::Rows(ArticleSearchList), 2);
        EXPECT_EQ(scenario::Row(ArticleSearchList, 0), (QStringList{QStringLiteral("A1"), QStringLiteral("Hemd blau")}));
        scenario::Click(ArticleSearchCancel);
    });
    RunArticleSearchDialog(ArticleSearchRequestFor(kTarget));
}

// ---------------------------------------------------------------------------
// Article search

TEST_F(SearchDialogs, ArticleOpeningStopsAt300AndTypingListsEveryMatch)
{
    // 350 articles, more than the opening fill may show.
    Articles("N", 350, "Schraube");
    OpenHost(QStringLiteral("Schraube"));
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(ArticleSearchText), QStringLiteral("Schraube"));
        EXPECT_EQ(scenario::Focused(), static_cast<int>(ArticleSearchText));
        // The first fill is capped at ArticleSearchOpeningLimit, even though all 350 descriptions
        // match.
        EXPECT_EQ(scenario::Rows(ArticleSearchList), ArticleSearchOpeningLimit);
        EXPECT_EQ(scenario::Status(ArticleSearchStatusBar, 0), QStringLiteral("Vendrana Version 4.2.0"));
        EXPECT_EQ(scenario::Status(ArticleSearchStatusBar, 1), QStringLiteral("Artikelsuche"));
        EXPECT_FALSE(ui::ControlExists(ArticleSearchFilter)); // not a document's article field
        // Changing the text refills the list without that cap, so all 350 matches appear.
        scenario::Type(ArticleSearchText, QStringLiteral("Schraub"));
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Rows(ArticleSearchList), 350);
        // "Schraube 34" matches "Schraube 34" and "Schraube 340" to "Schraube 349": 11 rows,
        // listed in number order.
        scenario::Type(ArticleSearchText, QStringLiteral("Schraube 34"));
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Column(ArticleSearchList, 0),
                  (QStringList{QStringLiteral("N034"), QStringLiteral("N340"), QStringLiteral("N341"), QStringLiteral("N342"),
                               QStringLiteral("N343"), QStringLiteral("N344"), QStringLiteral("N345"), QStringLiteral("N346"),
                               QStringLiteral("N347"), QStringLiteral("N348"), QStringLiteral("N349")}));
        scenario::CloseBox(ArticleSearchWindowNo);
    });
    // Closing with the close box returns no pick and destroys the window.
    EXPECT_EQ(RunArticleSearchDialog(ArticleSearchRequestFor(kTarget)), std::nullopt);
    EXPECT_FALSE(ui::WindowExists(ArticleSearchWindowNo));
    // Closing the window leaves the target as it was.
    EXPECT_EQ(ui::ControlText(kTarget), QStringLiteral("Schraube"));
}

// Typing refills the list into the cells of the rows shown before last:
// each refill shows exactly the rows a fresh read gives, whether its texts
// are longer, shorter, other characters or line breaks than the ones they
// replace, and a row kept elsewhere keeps what it said.
TEST_F(SearchDialogs, EveryRefillWhileTypingShowsExactlyItsRows)
{
    // The descriptions differ in length, characters and line breaks, so each refill overwrites
    // cells with texts unlike the ones before.
    Article(QStringLiteral("A1"), QStringLiteral("kurz"));
    Article(QStringLiteral("A2"), QStringLiteral("ein sehr langer Name\r\nmit Umbruch"));
    Article(QStringLiteral("A3"), QStringLiteral("Größe ä €"));
    Article(QStringLiteral("LANG-ARTIKEL-4"), QStringLiteral("x"));
    Article(QStringLiteral("A5"), QStringLiteral("Zange lang"));
    OpenHost(QString());
    // Typing order. An empty text lists every article again, and each entry gives a different set
    // of rows than the entry before it.
    static const QStringList kTyped{QStringLiteral("e"), QStringLiteral("z"),    QStringLiteral("ä"),
                                    QString(),           QStringLiteral("lang"), QStringLiteral("x"),
                                    QStringLiteral("A"), QStringLiteral("q"),    QStringLiteral("m")};
    // Static, and cleared by hand, because it must outlive the queued steps; a value left from an
    // earlier run would otherwise remain.
    static QStringList kept;
    kept.clear();
    // The expected rows for a text, read afresh from the database with the same search the dialog
    // uses.
    const auto rowsOf = [](const QString& typed) {
        std::vector<QStringList> rows;
        for (const QStringList& row : FindArticles(typed, 0).rows)
            rows.push_back(row);
        return rows;
    };
    const auto shown = [] {
        std::vector<QStringList> rows;
        for (int row = 0; row < scenario::Rows(ArticleSearchList); ++row)
            rows.push_back(scenario::Row(ArticleSearchList, row));
        return rows;
    };
    // The first step checks the opening fill against an empty search. It copies row 1 (A2, whose
    // line break is joined) before any refill reuses that row's cells.
    scenario::WhenWaiting([&] {
        EXPECT_EQ(shown(), rowsOf(QString()));
        kept = scenario::Row(ArticleSearchList, 1);
        scenario::Type(ArticleSearchText, kTyped[0]);
    });
    // One step is queued for each typed text. Each checks the list against a fresh read and types
    // the next text; the last step takes an optional picture and cancels.
    for (qsizetype i = 0; i < kTyped.size(); ++i) {
        // i is captured by value because the loop has finished before any step runs.
        scenario::WhenWaiting([&, i] {
            SCOPED_TRACE(kTyped[i].toStdString());
            EXPECT_EQ(shown(), rowsOf(kTyped[i]));
            if (i + 1 < kTyped.size()) {
                scenario::Type(ArticleSearchText, kTyped[i + 1]);
                return;
            }
            const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                EXPECT_TRUE(scenario::Screenshot(ArticleSearchWindowNo, folder + QStringLiteral("/article_search_refilled.png")));
            }
            scenario::Click(ArticleSearchCancel);
        });
    }
    RunArticleSearchDialog(ArticleSearchRequestFor(kTarget));
    // The copy taken before nine refills still holds A2's row as it was then.
    EXPECT_EQ(kept, (QStringList{QStringLiteral("A2"), QStringLiteral("ein sehr langer Name mit Umbruch")}));
}

TEST_F(SearchDialogs, APickReachesTheTargetAndMovesTheFocusOn)
{
    Articles("N", 3, "Mutter");
    OpenHost(QStringLiteral("Mutter"));
    scenario::WhenWaiting([] {
        // Row 1 is the second row, N002. It must be selected before OK, because OK without a
        // selection picks nothing.
        scenario::ClickListRow(ArticleSearchList, 1);
        scenario::Click(ArticleSearchOk);
    });
    // Drains the events so far, so that the check below sees only events raised by the pick.
    scenario::TakeEvents();
    EXPECT_EQ(RunArticleSearchDialog(ArticleSearchRequestFor(kTarget)), std::optional<QString>(QStringLiteral("N002")));
    EXPECT_EQ(ui::ControlText(kTarget), QStringLiteral("N002"));
    // The pick is put on the clipboard as well as into the target.
    EXPECT_EQ(ui::ClipboardText(), QStringLiteral("N002"));
    EXPECT_TRUE(ui::ControlDisabled(kNext) == false);
    EXPECT_EQ(scenario::Focused(), kNext);
    // The target has lost the focus, so its handler loads the article.
    bool focusLost = false;
    for (const ui::Event& event : scenario::TakeEvents())
        focusLost = focusLost || (event.kind == ui::EventControl && event.number == kTarget && event.action == 14001);
    EXPECT_TRUE(focusLost);

    // A double click picks as well.
    ui::SetControlText(kTarget, QStringLiteral("Mutter"));
    // A double click on row 2 returns N003 without pressing OK.
    scenario::WhenWaiting([] { scenario::DoubleClickListRow(ArticleSearchList, 2); });
    EXPECT_EQ(RunArticleSearchDialog(ArticleSearchRequestFor(kTarget)), std::optional<QString>(QStringLiteral("N003")));
    EXPECT_EQ(ui::ControlText(kTarget), QStringLiteral("N003"));
}

TEST_F(SearchDialogs, ArticleOkWithoutSelectionCancelAndTouchFields)
{
    Articles("N", 3, "Mutter");
    OpenHost(QStringLiteral("Mutter"));
    // OK with no row selected returns nothing and leaves the target's text as it was.
    scenario::WhenWaiting([] { scenario::Click(ArticleSearchOk); });
    EXPECT_EQ(RunArticleSearchDialog(ArticleSearchRequestFor(kTarget)), std::nullopt);
    EXPECT_EQ(ui::ControlText(kTarget), QStringLiteral("Mutter"));

    // Abbrechen empties the target and gives it the focus.
    ui::FocusControl(kTarget);
    scenario::WhenWaiting([] { scenario::Click(ArticleSearchCancel); });
    EXPECT_EQ(RunArticleSearchDialog(ArticleSearchRequestFor(kTarget)), std::nullopt);
    // Abbrechen in the article search empties the target. Closing with the close box keeps the
    // text instead.
    EXPECT_EQ(ui::ControlText(kTarget), QString());
    EXPECT_EQ(scenario::Focused(), kTarget);

    // A touch window's field starts with an empty text: every article.
    OpenHost(QStringLiteral("gar nichts"), 8221, 0, 121);
    scenario::WhenWaiting([] {
        // The dialog ignores the field's "gar nichts" and starts empty, so all three articles are
        // listed.
        EXPECT_EQ(scenario::Text(ArticleSearchText), QString());
        EXPECT_EQ(scenario::Rows(ArticleSearchList), 3);
        scenario::Click(ArticleSearchCancel);
    });
    RunArticleSearchDialog(ArticleSearchRequestFor(8221));

    // The article evaluation's key field hands over to its filter button.
    EXPECT_EQ(ArticleSearchRequestFor(1320).focusAfterPick, 1390);
    EXPECT_EQ(ArticleSearchRequestFor(4911).focusAfterPick, 4912);
}

TEST_F(SearchDialogs, FilterKeepsWhatTheCustomerBoughtAndAllArticlesListsEveryOne)
{
    // A001 to A005, named "Teil 1" to "Teil 5".
    for (int i = 1; i <= 5; ++i)
        Article(Number("A", i), QStringLiteral("Teil ") + QString::number(i));
    // A variant of A001. The filter and All Articles must both leave it out.
    Article(QStringLiteral("*A001*X**"), QStringLiteral("Variante"));
    Customer(QStringLiteral("K1"), QStringLiteral("Meier"));
    // K1 bought A002 on an invoice and A004 on a cash sale, and K2 bought A005. The filter must
    // read both document tables and only K1's rows.
    Bought(QStringLiteral("Rechnung_Head"), QStringLiteral("Rechnung_Pos"), QStringLiteral("Kundennummer"),
           QStringLiteral("K1"), QStringLiteral("R1"), QStringLiteral("A002"));
    Bought(QStringLiteral("Barverkauf_Head"), QStringLiteral("Barverkauf_Pos"), QStringLiteral("Kundennummer"),
           QStringLiteral("K1"), QStringLiteral("B1"), QStringLiteral("A004"));
    Bought(QStringLiteral("Rechnung_Head"), QStringLiteral("Rechnung_Pos"), QStringLiteral("Kundennummer"),
           QStringLiteral("K2"), QStringLiteral("R2"), QStringLiteral("A005"));
    // The partner number is typed in lowercase; the request below carries it in uppercase.
    OpenDocumentHost(DocumentKind::Invoice, QStringLiteral("k1"));
    ui::FocusControl(3000 + DocFieldArticleNo);
    const ArticleSearchRequest request = ArticleSearchRequestFor(3000 + DocFieldArticleNo);
    // The partner buttons are offered only because the field is a document's article field.
    EXPECT_TRUE(request.offerPartnerButtons);
    EXPECT_EQ(request.partnerNo, QStringLiteral("K1"));
    EXPECT_EQ(request.focusAfterPick, 3000 + DocFieldQuantity);
    scenario::WhenWaiting([] {
        // The article field is empty, so every non-variant article is listed: 5 rows.
        EXPECT_EQ(scenario::Rows(ArticleSearchList), 5);
        EXPECT_EQ(scenario::Text(ArticleSearchFilter), QStringLiteral("FILTER K1"));
        EXPECT_EQ(ui::ControlToolTip(ArticleSearchFilter),
                  QStringLiteral("Suchergebnis filtern: Nur Artikel, die von Kunde K1 gekauft wurden"));
        scenario::Click(ArticleSearchFilter);
    });
    scenario::WhenWaiting([] {
        // After filtering, only K1's purchases remain, from the invoice and the cash sale alike.
        EXPECT_EQ(scenario::Column(ArticleSearchList, 0), (QStringList{QStringLiteral("A002"), QStringLiteral("A004")}));
        EXPECT_EQ(scenario::Status(ArticleSearchStatusBar, 1), QStringLiteral("2 Artikel gefunden"));
        // All Articles drops the filter and lists all 5 again.
        scenario::Click(ArticleSearchAllArticles);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Rows(ArticleSearchList), 5);
        EXPECT_EQ(scenario::Status(ArticleSearchStatusBar, 1), QStringLiteral("5 Artikel gefunden (A005)"));
        scenario::Click(ArticleSearchCancel);
    });
    RunArticleSearchDialog(request);
}

TEST_F(SearchDialogs, FilterOfAPurchaseOrderLooksAtTheSuppliersIncomingInvoices)
{
    for (int i = 1; i <= 3; ++i)
        Article(Number("A", i), QStringLiteral("Teil ") + QString::number(i));
    // The supplier's incoming invoice holds A003.
    Bought(QStringLiteral("ER_Head"), QStringLiteral("ER_Pos"), QStringLiteral("LiefNr"), QStringLiteral("L1"),
           QStringLiteral("E1"), QStringLiteral("A003"));
    // A customer invoice of the same number does not count for a supplier.
    Bought(QStringLiteral("Rechnung_Head"), QStringLiteral("Rechnung_Pos"), QStringLiteral("Kundennummer"),
           QStringLiteral("L1"), QStringLiteral("R1"), QStringLiteral("A001"));
    OpenDocumentHost(DocumentKind::PurchaseOrder, QStringLiteral("L1"));
    // A purchase order's article field asks for a supplier filter.
    const ArticleSearchRequest request = ArticleSearchRequestFor(DocFieldArticleNo);
    EXPECT_EQ(request.partnerKind, PartnerKind::Supplier);
    scenario::WhenWaiting([] {
        EXPECT_EQ(ui::ControlToolTip(ArticleSearchFilter),
                  QStringLiteral("Suchergebnis filtern: Nur Artikel, die bei Lieferant L1 gekauft wurden"));
        scenario::Click(ArticleSearchFilter);
    });
    scenario::WhenWaiting([] {
        // Only A003. The customer invoice under the number L1 is not read.
        EXPECT_EQ(scenario::Column(ArticleSearchList, 0), QStringList{QStringLiteral("A003")});
        scenario::Click(ArticleSearchCancel);
    });
    RunArticleSearchDialog(request);
}

// ---------------------------------------------------------------------------
// Customer and supplier search

TEST_F(SearchDialogs, CustomerSearchListsAtMost100AndCancelEmptiesTheTarget)
{
    // 150 customers, all in Wien, so both the name search and the town search match every row.
    Partners(QStringLiteral("Kunden"), QStringLiteral("Kundennummer"), "K", 150, "Wien");
    OpenHost(QStringLiteral("Firma"));
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::LayoutFaults(CustomerSearchWindowNo), QStringList());
        // The opening fill stops at PartnerSearchLimit.
        EXPECT_EQ(scenario::Rows(CustomerSearchList), PartnerSearchLimit);
        EXPECT_EQ(scenario::Row(CustomerSearchList, 0),
                  (QStringList{QStringLiteral("K001"), QStringLiteral("Firma 001"), QString(), QStringLiteral("Wien"), QString()}));
        scenario::Type(CustomerSearchText, QStringLiteral("wien"));
    });
    scenario::WhenWaiting([] {
        // Typing "wien" matches all 150 by town, and the limit holds again.
        EXPECT_EQ(scenario::Rows(CustomerSearchList), PartnerSearchLimit); // on every fill
        scenario::Type(CustomerSearchText, QStringLiteral("Firma 14"));
    });
    scenario::WhenWaiting([] {
        // "Firma 14" matches Firma 140 to 149 but not "Firma 014", so there are 10 rows. All of
        // them lie past the first 100, which shows that the search reads the whole table before it
        // caps.
        EXPECT_EQ(scenario::Rows(CustomerSearchList), 10); // 140 .. 149, beyond the first 100
        EXPECT_EQ(scenario::Cell(CustomerSearchList, 0, 0), QStringLiteral("K140"));
        scenario::Click(CustomerSearchCancel);
    });
    // Abbrechen in the customer search returns nothing and empties the target.
    EXPECT_EQ(RunCustomerSearchDialog(CustomerSearchRequestFor(kTarget)), std::nullopt);
    EXPECT_EQ(ui::ControlText(kTarget), QString());

    // Closing keeps the text; a touch field starts empty.
    ui::SetControlText(kTarget, QStringLiteral("Firma 001"));
    // The close box, by contrast, leaves the refilled text in place.
    scenario::WhenWaiting([] { scenario::CloseBox(CustomerSearchWindowNo); });
    RunCustomerSearchDialog(CustomerSearchRequestFor(kTarget));
    EXPECT_EQ(ui::ControlText(kTarget), QStringLiteral("Firma 001"));
    OpenHost(QStringLiteral("Firma 001"), 8100, 0, 121);
    // For the customer search, a touch field's request starts with an empty text whatever the
    // field holds.
    EXPECT_EQ(CustomerSearchRequestFor(8100).initialText, QString());
    EXPECT_EQ(CustomerSearchRequestFor(1220).focusAfterPick, 1290);
}

TEST_F(SearchDialogs, CustomerPickedIntoADocumentMovesOnToTheAddress)
{
    Customer(QStringLiteral("K7"), QStringLiteral("Huber"));
    // "Hub" in the partner field is the initial search text and matches Huber.
    OpenDocumentHost(DocumentKind::Invoice, QStringLiteral("Hub"));
    ui::FocusControl(3000 + DocFieldPartnerNo);
    scenario::WhenWaiting([] {
        scenario::ClickListRow(CustomerSearchList, 0);
        scenario::Click(CustomerSearchOk);
    });
    EXPECT_EQ(RunCustomerSearchDialog(CustomerSearchRequestFor(3000 + DocFieldPartnerNo)),
              std::optional<QString>(QStringLiteral("K7")));
    // The pick lands in the partner field. The address field after it is enabled and focused.
    EXPECT_EQ(ui::ControlText(3000 + DocFieldPartnerNo), QStringLiteral("K7"));
    EXPECT_FALSE(ui::ControlDisabled(3000 + DocFieldAddress));
    EXPECT_EQ(scenario::Focused(), 3000 + DocFieldAddress);
}

TEST_F(SearchDialogs, SupplierSearchCancelKeepsTheTextAndFocusesTheTarget)
{
    Partners(QStringLiteral("Lieferanten"), QStringLiteral("LiefNr"), "L", 120, "Graz");
    OpenHost(QStringLiteral("Graz"));
    // The focus is moved to the next field, so giving it back to the target after cancel is the
    // dialog's own doing.
    ui::SetControlDisabled(kNext, false);
    ui::FocusControl(kNext);
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::LayoutFaults(SupplierSearchWindowNo), QStringList());
        EXPECT_EQ(scenario::Rows(SupplierSearchList), PartnerSearchLimit);
        // A supplier row has four cells, one fewer than a customer row.
        EXPECT_EQ(scenario::Row(SupplierSearchList, 99).size(), 4);
        scenario::Type(SupplierSearchText, QStringLiteral("Firma 11"));
    });
    scenario::WhenWaiting([] {
        // "Firma 11" gives Firma 110 to 119: 10 rows, all past the first 100.
        EXPECT_EQ(scenario::Rows(SupplierSearchList), 10); // 110 .. 119, beyond the first 100
        scenario::Click(SupplierSearchCancel);
    });
    EXPECT_EQ(RunSupplierSearchDialog(SupplierSearchRequestFor(kTarget)), std::nullopt);
    // Unlike the customer search, Abbrechen here keeps the target's text and focuses the target.
    EXPECT_EQ(ui::ControlText(kTarget), QStringLiteral("Graz"));
    EXPECT_EQ(scenario::Focused(), kTarget);

    // The second run opens again with "Graz" and lists suppliers. Row 4 is L005.
    scenario::WhenWaiting([] {
        scenario::ClickListRow(SupplierSearchList, 4);
        scenario::Click(SupplierSearchOk);
    });
    EXPECT_EQ(RunSupplierSearchDialog(SupplierSearchRequestFor(kTarget)), std::optional<QString>(QStringLiteral("L005")));
    EXPECT_EQ(ui::ControlText(kTarget), QStringLiteral("L005"));
    // kNext was enabled above, so after the pick the focus moves on to it.
    EXPECT_EQ(scenario::Focused(), kNext);
    // A touch field keeps its text for the supplier search.
    OpenHost(QStringLiteral("Graz"), 8100, 0, 121);
    // Unlike the customer search, the supplier search starts from the touch field's text.
    EXPECT_EQ(SupplierSearchRequestFor(8100).initialText, QStringLiteral("Graz"));
    EXPECT_EQ(SupplierSearchRequestFor(1820).focusAfterPick, 1890);
}

// ---------------------------------------------------------------------------
// The loop's search keys

TEST_F(SearchDialogs, SearchKeysOpenTheSearchOfTheFocusedField)
{
    // Installs the loop's handlers so that RunCommand dispatches the search keys.
    loop::InstallLoopHandlers();
    Article(QStringLiteral("A1"), QStringLiteral("Hammer"));
    Customer(QStringLiteral("K1"), QStringLiteral("Meier"));
    Supplier(QStringLiteral("L1"), QStringLiteral("Lager AG"));
    // For each case: the field focused, the key command given, the dialog window expected, and its
    // cancel button.
    struct Case {
        int field;
        int command;
        int window;
        int cancel;
    } cases[] = {
        {5120, CmdArticleSearchKey, ArticleSearchWindowNo, ArticleSearchCancel},
        {1220, CmdPartnerSearchKey, CustomerSearchWindowNo, CustomerSearchCancel},
        {920, CmdPartnerSearchKey, SupplierSearchWindowNo, SupplierSearchCancel},
    };
    // Each case opens a host whose target is the case's field, with no next field, and presses the
    // key.
    for (const Case& c : cases) {
        OpenHost(QStringLiteral("x"), c.field, 0);
        bool opened = false;
        // opened is captured by reference so the step can report back; c is captured by value.
        scenario::WhenWaiting([&opened, c] {
            opened = ui::WindowExists(c.window);
            scenario::Click(c.cancel);
        });
        // The dialog is chosen from the focused field. The same partner key opens the customer
        // search on 1220 and the supplier search on 920.
        loop::RunCommand(c.command);
        EXPECT_TRUE(opened) << c.field;
        EXPECT_FALSE(ui::WindowExists(c.window)) << c.field;
    }
    // F12 on a field that takes no article number opens nothing.
    OpenHost(QStringLiteral("x"), 777, 0);
    loop::RunCommand(CmdArticleSearchKey);
    EXPECT_FALSE(ui::WindowExists(ArticleSearchWindowNo));
    // Every step queued above has been used up, and none waits for a dialog that never opened.
    EXPECT_EQ(scenario::PendingSteps(), 0);
}

// ---------------------------------------------------------------------------
// Look

struct SearchLookCase {
    // Size of the main window for one run of the look test.
    int width;
    int height;
};

class ArticleSearchLook : public SearchDialogs, public ::testing::WithParamInterface<SearchLookCase> {};

TEST_P(ArticleSearchLook, EveryControlInsideNothingOverlapping)
{
    const SearchLookCase size = GetParam();
    // 40 articles with descriptions long enough to fill the list's columns.
    for (int i = 1; i <= 40; ++i)
        Article(Number("A", i), QStringLiteral("Schraube M") + QString::number(i) + QStringLiteral(" verzinkt"));
    // The main window at the working size, with a document window in front.
    ui::CreateNumberedWindow(MainWindowNo, 0, 0, size.width, size.height, QStringLiteral("Vendrana"), ui::WindowTitleBar);
    OpenDocumentHost(DocumentKind::Invoice, QStringLiteral("K10001"));
    ui::FocusControl(3000 + DocFieldArticleNo);
    // The article field holds "Schraube", so the dialog opens with matches listed.
    ui::SetControlText(3000 + DocFieldArticleNo, QStringLiteral("Schraube"));
    scenario::WhenWaiting([size] {
        // The layout is checked only after it has settled.
        EXPECT_EQ(scenario::SettledLayoutFaults(ArticleSearchWindowNo), QStringList());
        const QRect dialog(ui::WindowLeftEdge(ArticleSearchWindowNo), ui::WindowTopEdge(ArticleSearchWindowNo),
                           ui::WindowWidth(ArticleSearchWindowNo), ui::WindowHeight(ArticleSearchWindowNo));
        EXPECT_LE(dialog.width(), size.width);
        EXPECT_LE(dialog.height() + 20, size.height); // with the status bar
        const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            EXPECT_TRUE(scenario::Screenshot(ArticleSearchWindowNo, folder + QStringLiteral("/article_search_")
                                                                        + QString::number(size.width) + QLatin1Char('x')
                                                                        + QString::number(size.height) + QStringLiteral(".png")));
        }
        scenario::Click(ArticleSearchCancel);
    });
    RunArticleSearchDialog(ArticleSearchRequestFor(3000 + DocFieldArticleNo));
}

// Runs the look test at 1024x768 and 800x600. The name generator turns each size into a test name
// such as "1024x768".
INSTANTIATE_TEST_SUITE_P(Sizes, ArticleSearchLook, ::testing::Values(SearchLookCase{1024, 768}, SearchLookCase{800, 600}),
                         [](const ::testing::TestParamInfo<SearchLookCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
