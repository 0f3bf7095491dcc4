// The six evaluation windows driven as the user works with them: a fresh
// window, key entry with year table and document list, a year double click,
// the kind options, the filters, the breakdown tabs and the double click that
// opens a document; and their look at both working sizes.
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/documents/document_conversion_store.h"
#include "app/loop/seams.h"
#include "app/masterdata/search_dialogs.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_rights.h"
#include "platform/db/database.h"
#include "platform/time/datetime.h"
#include "tests/reports/evaluations/evaluation_fixture.h"
#include "tests/support/app/document_deleted_elsewhere.h"
#include "tests/support/os/lock_holder.h"
#include "tests/support/process_settings.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/db/shop_invariants.h"

#include <QApplication>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

namespace {

using namespace vendrana;
using namespace vendrana::reports;
using namespace evaltest;
namespace ui = platform::ui;

// A day before today as stored ("dd.mm.yyyy").
QString DaysAgo(int days)
{
    return platform::FormatDateTime(QStringLiteral("%dd.%mm.%yyyy"),
                                    platform::AddToDate(platform::CurrentDate(), platform::DateUnit::UnitDay, -days));
}

// With VENDRANA_PICTURE_DIR set, the window as the test left it, to be looked at.
void SavePicture(int window, const char* name)
{
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(window, folder + QLatin1Char('/') + QString::fromUtf8(name)));
    }
}

int DayOfPicker(int control)
{
    return DayOfDate(ui::ControlState(control));
}

int DayOf(platform::DateValue value)
{
    return DayOfDate(value);
}

class EvaluationWindowFresh : public EvaluationTest, public ::testing::WithParamInterface<EvaluationMember> {};

TEST_P(EvaluationWindowFresh, OpensWithDefaultsAndEmptyLists)
{
    const EvaluationMemberInfo& m = MemberInfo(GetParam());
    Open(m.command, m.window);
    EXPECT_EQ(UiState.CurrentChildWindow, m.window);
    EXPECT_EQ(scenario::Status(90, 1), S(m.statusText));
    EXPECT_EQ(scenario::State(m.DefaultKindOption()), 1);
    EXPECT_EQ(scenario::State(m.Control(EvalTabPanel)), 0);
    EXPECT_EQ(ui::TabPageCount(m.Control(EvalTabPanel)), static_cast<int>(m.tabs.size()) + 1);
    EXPECT_EQ(scenario::Focused(), m.Control(EvalKey));
    const int yearAgo = DayOf(platform::AddToDate(platform::CurrentDate(), platform::DateUnit::UnitYear, -1));
    const int today = DayOf(platform::CurrentDate());
    EXPECT_EQ(DayOfPicker(m.Control(EvalFrom)), yearAgo);
    EXPECT_EQ(DayOfPicker(m.Control(EvalTo)), today);
    for (const EvaluationTab& tab : m.tabs) {
        EXPECT_EQ(DayOfPicker(m.Control(tab.fromOffset)), yearAgo) << tab.caption;
        EXPECT_EQ(DayOfPicker(m.Control(tab.toOffset)), today) << tab.caption;
        EXPECT_EQ(scenario::Rows(m.Control(tab.listOffset)), 0);
    }
    EXPECT_EQ(scenario::Rows(m.Control(EvalYearList)), 0);
    EXPECT_EQ(scenario::Rows(m.Control(EvalDocumentList)), 0);
    // The kind options carry the user's names of the kinds.
    for (size_t i = 0; i < m.kinds.size(); ++i)
        EXPECT_EQ(scenario::Text(m.KindOption(static_cast<int>(i))),
                  DocLabels.DocLabel[static_cast<size_t>(KindInfo(m.kinds[i]).labelIndex)]);
    if (m.comboOffset) {
        // The user combo holds names only.
        const QStringList expected = m.member == EvaluationMember::User ? QStringList({"", "Chef"})
                                                                         : QStringList({"", "WG1"});
        EXPECT_EQ(scenario::Column(m.Control(m.comboOffset), 0), expected);
    }
    Press(m.Control(EvalCancelButton));
    EXPECT_FALSE(ui::WindowExists(m.window));
    EXPECT_NE(UiState.CurrentChildWindow, m.window);
}

INSTANTIATE_TEST_SUITE_P(Members, EvaluationWindowFresh,
                         ::testing::Values(EvaluationMember::Customer, EvaluationMember::Supplier,
                                           EvaluationMember::Article, EvaluationMember::ProductGroup,
                                           EvaluationMember::User, EvaluationMember::Project),
                         [](const ::testing::TestParamInfo<EvaluationMember>& info) {
                             return std::to_string(static_cast<int>(info.param));
                         });

// ---------------------------------------------------------------------------

class EvaluationWindowTest : public EvaluationTest {
protected:
    void SeedCustomer()
    {
        db->Insert(S("Kunden"), {{S("Kundennummer"), S("K1")}, {S("Name1"), S("Meier")}, {S("Ort"), S("Wien")},
                                 {S("PLZ"), S("1010")}, {S("Land"), S("AT")}});
        db->Insert(S("Kunden"), {{S("Kundennummer"), S("K2")}, {S("Name1"), S("Huber")}, {S("PLZ"), S("8010")}});
        Article("A1", "Bohrmaschine", "WG1", "30");
    }
};

TEST_F(EvaluationWindowTest, CustomerKeySumsTheAmountsExactlyAndListsTheInvoicePositions)
{
    SeedCustomer();
    Head("Rechnung_Head", "R1", "05.03.2023", {{S("Kundennummer"), S("K1")}, {S("Betrag"), S("10.50")}});
    Head("Rechnung_Head", "R2", "20.03.2023", {{S("Kundennummer"), S("K1")}, {S("Betrag"), S("0,40")}});
    Head("Barverkauf_Head", "B1", "01.05.2023", {{S("Kundennummer"), S("K1")}, {S("Betrag"), S("12,50")}});
    Head("Rechnung_Head", "R3", "01.05.2023", {{S("Kundennummer"), S("K2")}, {S("Betrag"), S("1000")}});
    Head("Rechnung_Head", "R4", DaysAgo(3).toUtf8().constData(), {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R4", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Artikelbezeichnung"), S("alt")},
                                   {S("Menge"), S("2")}, {S("Preis"), S("50.00")}, {S("Rabatt"), S("0")},
                                   {S("Gesamt"), S("100.00")}, {S("EK"), S("99")}});
    // Dated a year and a day ago: outside the preset period.
    Head("Rechnung_Head", "R5", DaysAgo(367).toUtf8().constData(), {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R5", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")}});

    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Customer);
    Open(m.command, m.window);
    Enter(m.Control(EvalKey), S("k1"), m.Control(EvalFilter3));
    EXPECT_EQ(scenario::Text(m.Control(EvalDescription)), S("Meier |  |  | AT-1010 Wien"));
    const int years = m.Control(EvalYearList);
    ASSERT_GE(scenario::Rows(years), 1);
    const int last = scenario::Rows(years) - 1;
    EXPECT_EQ(scenario::Cell(years, last, 0), S("2023"));
    EXPECT_EQ(scenario::Cell(years, last, 1), S("23"));     // 10.50 + 0.40 + 12.50 = 23.40
    EXPECT_EQ(scenario::Cell(years, last, 4), S("11"));     // March: 10.50 + 0.40 = 10.90
    EXPECT_EQ(scenario::Cell(years, last, 6), S("12"));     // May: the cash sale "12,50", to even
    const int list = m.Control(EvalDocumentList);
    ASSERT_EQ(scenario::Rows(list), 1);
    // The customer window shows the article master's description and purchase price.
    EXPECT_EQ(scenario::Row(list, 0),
              QStringList({"R4", DaysAgo(3), "A1", "Bohrmaschine", "2", "50.00", "0", "100.00", "30", "40.00 %"}));
}

TEST_F(EvaluationWindowTest, ArticleWindowKindsFiltersYearAndOpeningADocument)
{
    SeedCustomer();
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Werkzeug AG")}, {S("PLZ"), S("1010")}});
    const QString recent = DaysAgo(10);
    const QByteArray day = recent.toUtf8();
    Head("Rechnung_Head", "R1", day.constData(), {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier\r\nWien")}});
    Head("Rechnung_Head", "R2", day.constData(), {{S("Kundennummer"), S("K2")}});
    Head("Rechnung_Head", "R3", "15.06.2021", {{S("Kundennummer"), S("K2")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("2,5")},
                                   {S("Preis"), S("10")}, {S("Gesamt"), S("25")}, {S("EK"), S("5")}});
    Position("Rechnung_Pos", "R2", {{S("PosNr"), S("1")}, {S("ArtNr"), S("*A1*rot")}, {S("Menge"), S("1")}});
    Position("Rechnung_Pos", "R3", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("7")}});
    Head("Auftrag_Head", "AB1", day.constData(), {{S("Kundennummer"), S("K1")}});
    Position("Auftrag_Pos", "AB1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("4")}});
    Head("ER_Head", "E1", day.constData(), {{S("LiefNr"), S("L1")}});
    Position("ER_Pos", "E1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("9")},
                              {S("Preis"), S("3")}, {S("Gesamt"), S("27")}});

    std::vector<std::pair<DocumentKind, QString>> opened;
    loop::LoopSeams.OpenDocumentForChange = [&](DocumentKind kind, const QString& number) {
        opened.emplace_back(kind, number);
        return loop::DocumentOpening::Opened;
    };

    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Article);
    Open(m.command, m.window);
    Enter(m.Control(EvalKey), S("a1"), m.Control(EvalFilter3));
    EXPECT_EQ(scenario::Text(m.Control(EvalKey)), S("A1"));
    EXPECT_EQ(scenario::Text(m.Control(EvalDescription)), S("Bohrmaschine"));
    const int years = m.Control(EvalYearList);
    ASSERT_EQ(scenario::Rows(years), 2);
    EXPECT_EQ(scenario::Cell(years, 1, 0), S("2021"));
    EXPECT_EQ(scenario::Cell(years, 1, 1), S("7"));
    // This year's quantities: 2.5 and 1 of the variant "*A1*rot", 3.5 shown as 4.
    EXPECT_EQ(scenario::Cell(years, 0, 1), S("4"));
    const int list = m.Control(EvalDocumentList);
    EXPECT_EQ(scenario::Column(list, 0), QStringList({"R1", "R2"}));
    EXPECT_EQ(scenario::Cell(list, 0, 3), S("Meier  |  Wien"));

    // A postcode narrows to the partners living there.
    scenario::Type(m.Control(EvalFilter2), S("1010"));
    Press(m.Control(EvalFilterButton));
    EXPECT_EQ(scenario::Column(list, 0), QStringList({"R1"}));
    ui::SetControlText(m.Control(EvalFilter2), QString());

    // Kind options: orders, then incoming invoices with purchase titles.
    Press(m.KindOption(1));
    EXPECT_EQ(scenario::Column(list, 0), QStringList({"AB1"}));
    Press(m.KindOption(7));
    EXPECT_EQ(scenario::Column(list, 0), QStringList({"E1"}));
    EXPECT_EQ(scenario::Text(m.Control(EvalFilterLabel1)), S("Lief.-Nr."));
    EXPECT_EQ(ui::ListCellText(list, -1, 5), S("EK-Preis"));
    EXPECT_EQ(ui::ListCellText(list, -1, 8), QString());
    EXPECT_EQ(scenario::Row(list, 0).mid(2, 6), QStringList({"L1", "", "9", "3", "", "27"}));

    scenario::DoubleClickListRow(list, 0);
    Run();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, DocumentKind::IncomingInvoice);
    EXPECT_EQ(opened[0].second, S("E1"));

    // A double click on a year sets every pair of the window to that year.
    scenario::DoubleClickListRow(years, 1);
    Run();
    EXPECT_EQ(DayOfPicker(m.Control(EvalFrom)), 20210101);
    EXPECT_EQ(DayOfPicker(m.Control(EvalTo)), 20211231);
    for (const EvaluationTab& tab : m.tabs) {
        EXPECT_EQ(DayOfPicker(m.Control(tab.fromOffset)), 20210101);
        EXPECT_EQ(DayOfPicker(m.Control(tab.toOffset)), 20211231);
    }
    Press(m.KindOption(3));
    EXPECT_EQ(scenario::Column(list, 0), QStringList({"R3"}));
    EXPECT_EQ(scenario::Text(m.Control(EvalFilterLabel1)), S("Kunden-Nr."));
}

// The article window finds the article's own positions and its variants
// "*<key>*…" and nothing else: not a longer key, another case, a key without
// its closing star, or texts that sort next to the variants.
TEST_F(EvaluationWindowTest, ArticleWindowFindsExactlyTheArticleAndItsVariants)
{
    SeedCustomer();
    const QString recent = DaysAgo(10);
    const QByteArray day = recent.toUtf8();
    const struct {
        const char* article;
        bool found;
    } cases[] = {{"A1", true},      {"*A1*", true},    {"*A1*rot", true},  {"*A1**", true},  {"A1 ", false},
                 {"*A10*x", false}, {"*A1+x", false},  {"*A1)x", false},   {"*a1*x", false}, {"*A1", false},
                 {"**A1*x", false}, {"A1*", false},    {"*A1x*", false},   {"a1", false}};
    QStringList expected;
    int n = 0;
    for (const auto& c : cases) {
        const QByteArray number = "R" + QByteArray::number(++n);
        Head("Rechnung_Head", number.constData(), day.constData(), {{S("Kundennummer"), S("K1")}});
        Position("Rechnung_Pos", number.constData(),
                 {{S("PosNr"), S("1")}, {S("ArtNr"), QString::fromUtf8(c.article)}, {S("Menge"), S("1")}});
        if (c.found)
            expected << QString::fromLatin1(number);
    }

    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Article);
    Open(m.command, m.window);
    Enter(m.Control(EvalKey), S("A1"), m.Control(EvalFilter3));
    QStringList listed = scenario::Column(m.Control(EvalDocumentList), 0);
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    const int years = m.Control(EvalYearList);
    ASSERT_EQ(scenario::Rows(years), 1);
    EXPECT_EQ(scenario::Cell(years, 0, 1), QString::number(expected.size()));
}

TEST_F(EvaluationWindowTest, BreakdownTabsCountGoodsReceiptsOnlyWhereTheyBelong)
{
    SeedCustomer();
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Werkzeug AG")}});
    const QByteArray day = DaysAgo(5).toUtf8();
    Head("Rechnung_Head", "R1", day.constData(),
         {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier")}, {S("Benutzer"), S("Chef")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("2")},
                                   {S("Gesamt"), S("100.00")}, {S("EK"), S("40,5")}});
    Head("ER_Head", "E1", day.constData(), {{S("LiefNr"), S("L1")}, {S("Adresse"), S("Werkzeug AG")},
                                            {S("Benutzer"), S("Chef")}});
    Position("ER_Pos", "E1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("3")},
                              {S("Gesamt"), S("60")}});
    db->Insert(S("Wareneingang"), {{S("LiefNr"), S("L2")}, {S("Datum"), QString::fromUtf8(day)}, {S("ArtNr"), S("A1")},
                                   {S("Menge"), S("1")}, {S("Gesamt"), S("20,5")}});

    // Article window: customers (sales) and suppliers (with goods receipts).
    const EvaluationMemberInfo& a = MemberInfo(EvaluationMember::Article);
    Open(a.command, a.window);
    Enter(a.Control(EvalKey), S("A1"), a.Control(EvalFilter3));
    scenario::ChooseTab(a.Control(EvalTabPanel), 1);
    Run();
    Press(a.Control(EvalFilterButton));
    EXPECT_EQ(scenario::Row(TabList(a, 1), 0), QStringList({"K1", "Meier", "2", "100.00", "81.00", "19.00 %"}));
    scenario::ChooseTab(a.Control(EvalTabPanel), 2);
    Run();
    Press(a.Control(EvalFilterButton));
    EXPECT_EQ(scenario::Rows(TabList(a, 2)), 2);
    EXPECT_EQ(scenario::Row(TabList(a, 2), 0), QStringList({"L1", "Werkzeug AG", "3", "60.00"}));
    EXPECT_EQ(scenario::Row(TabList(a, 2), 1), QStringList({"L2", "", "1", "20.50"}));
    Press(a.Control(EvalCancelButton));

    // User window: its supplier tab reads incoming invoices only; every
    // "Filter" leaves only the tab in front filled.
    const EvaluationMemberInfo& u = MemberInfo(EvaluationMember::User);
    Open(u.command, u.window);
    scenario::ChooseEntry(u.Control(EvalKey), 1);
    Run();
    EXPECT_EQ(scenario::Text(u.Control(EvalDescription)), S("Chef"));
    // The box keeps showing the user it evaluates.
    EXPECT_EQ(scenario::State(u.Control(EvalKey)), 1);
    EXPECT_EQ(scenario::Rows(u.Control(EvalDocumentList)), 1);
    scenario::ChooseTab(u.Control(EvalTabPanel), 4);
    Run();
    Press(u.Control(EvalFilterButton));
    EXPECT_EQ(scenario::Column(TabList(u, 4), 0), QStringList({"L1"}));
    EXPECT_EQ(scenario::Rows(u.Control(EvalDocumentList)), 0);
}

// The customer window's product-group tab counts articles whose groups
// differ only in case ("G12", "g12") in one row, by the one key rule.
TEST_F(EvaluationWindowTest, TheCustomersGroupTabCountsGroupsDifferingInCaseInOneRow)
{
    SeedCustomer();
    Article("A2", "Zange", "G12", "0");
    Article("A3", "Feile", "g12", "0");
    const QByteArray day = DaysAgo(5).toUtf8();
    Head("Rechnung_Head", "R1", day.constData(), {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier")}});
    Position("Rechnung_Pos", "R1", {{S("ArtNr"), S("A2")}, {S("Menge"), S("1")}, {S("Gesamt"), S("10.00")}, {S("EK"), S("0")}});
    Position("Rechnung_Pos", "R1", {{S("ArtNr"), S("A3")}, {S("Menge"), S("2")}, {S("Gesamt"), S("30.00")}, {S("EK"), S("0")}});

    const EvaluationMemberInfo& c = MemberInfo(EvaluationMember::Customer);
    Open(c.command, c.window);
    Enter(c.Control(EvalKey), S("K1"), c.Control(EvalFilter2));
    scenario::ChooseTab(c.Control(EvalTabPanel), 2);
    Run();
    Press(c.Control(EvalFilterButton));
    ASSERT_EQ(scenario::Rows(TabList(c, 2)), 1);
    EXPECT_EQ(scenario::Row(TabList(c, 2), 0).mid(0, 3), QStringList({"G12", "3", "40.00"}));
}

// The document list sorts its numbers as numbers when the user clicks the
// number's header: 9 before 10.
TEST_F(EvaluationWindowTest, TheDocumentListSortsNumbersAsNumbers)
{
    SeedCustomer();
    const QByteArray day = DaysAgo(5).toUtf8();
    for (const char* number : {"10", "9", "100"}) {
        Head("Rechnung_Head", number, day.constData(), {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier")}});
        Position("Rechnung_Pos", number, {{S("ArtNr"), S("A1")}, {S("Menge"), S("1")}, {S("Gesamt"), S("10.00")}});
    }
    const EvaluationMemberInfo& c = MemberInfo(EvaluationMember::Customer);
    Open(c.command, c.window);
    Enter(c.Control(EvalKey), S("K1"), c.Control(EvalFilter2));
    ASSERT_EQ(scenario::Rows(c.Control(EvalDocumentList)), 3);
    scenario::ClickListHeader(c.Control(EvalDocumentList), 0);
    EXPECT_EQ(scenario::Column(c.Control(EvalDocumentList), 0), QStringList({"9", "10", "100"}));
}

// A read that fails leaves no half list behind: the year table of the
// supplier window is made of goods receipts and incoming invoices, and with
// the first read failing it stays empty rather than showing the second one's
// figures as if they were all; the key entry reads nothing more.
TEST_F(EvaluationWindowTest, AFailedReadLeavesTheYearTableEmpty)
{
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Werkzeug AG")}});
    Head("ER_Head", "E1", "10.03.2023", {{S("LiefNr"), S("L1")}, {S("Betrag"), S("70,40")}});
    db->Execute(S("DROP TABLE Wareneingang"));
    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Supplier);
    Open(m.command, m.window);
    scenario::Answer(ui::ReplyOK);
    Enter(m.Control(EvalKey), S("l1"), m.Control(EvalFilter3));
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 35443_"))) << scenario::LastMessage().text.toStdString();
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    EXPECT_EQ(scenario::Rows(m.Control(EvalYearList)), 0);
    EXPECT_EQ(scenario::Rows(m.Control(EvalDocumentList)), 0);
}

// A breakdown reads invoice positions, then cash-sale positions: when the
// first read fails the tab shows nothing, not the cash sales alone.
TEST_F(EvaluationWindowTest, AFailedBreakdownReadLeavesTheTabEmpty)
{
    testsupport::AllowInvariantBreak(QStringLiteral("triggers"), QStringLiteral("the test renames a table to make a read fail"));
    SeedCustomer();
    const QByteArray day = DaysAgo(5).toUtf8();
    Head("Barverkauf_Head", "B1", day.constData(), {{S("Kundennummer"), S("K1")}});
    Position("Barverkauf_Pos", "B1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")},
                                     {S("Gesamt"), S("10")}, {S("EK"), S("5")}});
    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Customer);
    Open(m.command, m.window);
    Enter(m.Control(EvalKey), S("K1"), m.Control(EvalFilter3));
    scenario::ChooseTab(m.Control(EvalTabPanel), 1);
    Run();
    Press(m.Control(EvalFilterButton));
    ASSERT_EQ(scenario::Rows(TabList(m, 1)), 1);

    db->Execute(S("ALTER TABLE Rechnung_Pos RENAME TO Rechnung_Pos_weg"));
    scenario::Answer(ui::ReplyOK);
    Press(m.Control(EvalFilterButton));
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 29900_")));
    EXPECT_EQ(scenario::Rows(TabList(m, 1)), 0);
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    db->Execute(S("ALTER TABLE Rechnung_Pos_weg RENAME TO Rechnung_Pos"));
}

// Another workstation holds the database beyond the busy time-out: the key
// entry says so once and shows no figures.
TEST_F(EvaluationWindowTest, ALockedDatabaseIsSaidOnceAndShowsNoFigures)
{
    SeedCustomer();
    Head("Rechnung_Head", "R1", DaysAgo(3).toUtf8().constData(), {{S("Projekt"), S("P1")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")},
                                   {S("Gesamt"), S("10")}});
    // The project is taken as typed: no record is looked up before the reads.
    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Project);
    Open(m.command, m.window);
    // The other workstation: a connection of its own holding the lock.
    constexpr int kOther = 7;
    ASSERT_TRUE(platform::db::OpenDatabase(kOther, db->file()));
    const testsupport::BusyTimeoutFor busy(0, 100);
    ASSERT_TRUE(platform::db::ExecuteUpdate(kOther, S("BEGIN EXCLUSIVE")));
    scenario::Answer(ui::ReplyOK);
    Enter(m.Control(EvalKey), S("P1"), m.Control(EvalFilter3));
    ASSERT_TRUE(platform::db::ExecuteUpdate(kOther, S("COMMIT")));
    platform::db::CloseDatabase(kOther);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.contains(S("DatenbankFehler: 33905_")));
    EXPECT_EQ(scenario::Rows(m.Control(EvalYearList)), 0);
    EXPECT_EQ(scenario::Rows(m.Control(EvalDocumentList)), 0);
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));

    // Once the other workstation is done, the same key shows its figures.
    Enter(m.Control(EvalKey), S("P1"), m.Control(EvalFilter3));
    EXPECT_EQ(scenario::Rows(m.Control(EvalYearList)), 1);
    EXPECT_EQ(scenario::Column(m.Control(EvalDocumentList), 0), QStringList({"R1"}));
}

// The other workstation of the busy database tests of this program.
TEST(LockHolder, Worker)
{
    testsupport::HoldLockAsWorker();
}

// Another workstation holds the database while a customer, supplier or
// article key is typed: the read that fails is said once and is no unknown
// key, so no search opens and the typed key stays; leaving the field again
// once the lock is gone loads the record.
TEST_F(EvaluationWindowTest, ABusyDatabaseAtKeyEntryIsNoUnknownKey)
{
    SeedCustomer();
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Werkzeug AG")}});
    Head("Rechnung_Head", "R1", DaysAgo(3).toUtf8().constData(), {{S("Kundennummer"), S("K1")}, {S("Betrag"), S("5")}});
    int searches = 0;
    loop::LoopSeams.RunCustomerSearchDialog = [&](int) { ++searches; };
    loop::LoopSeams.RunArticleSearchDialog = [&](int) { ++searches; };
    struct Case {
        EvaluationMember member;
        const char* key;
        const char* label; // how the label begins once the record is read
    };
    const Case cases[] = {{EvaluationMember::Customer, "K1", "Meier |"},
                          {EvaluationMember::Supplier, "L1", "Werkzeug AG |"},
                          {EvaluationMember::Article, "A1", "Bohrmaschine"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const EvaluationMemberInfo& m = MemberInfo(c.member);
        Open(m.command, m.window);
        testsupport::LockElsewhere lock;
        ASSERT_TRUE(lock.Hold(db->file(), testsupport::LockMode::Exclusive));
        const testsupport::BusyTimeoutFor busy(0, 300);
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Enter(m.Control(EvalKey), S(c.key), m.Control(EvalFilter3));
        lock.Release();
        ASSERT_EQ(scenario::MessageTexts().size(), 1);
        EXPECT_TRUE(scenario::LastMessage().text.contains(DatabaseBusyText))
            << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(searches, 0);
        EXPECT_FALSE(ui::WindowExists(SupplierSearchWindowNo));
        EXPECT_EQ(scenario::Text(m.Control(EvalKey)), S(c.key));
        EXPECT_EQ(scenario::Text(m.Control(EvalDescription)), QString());
        EXPECT_EQ(scenario::Rows(m.Control(EvalYearList)), 0);

        ui::FocusControl(m.Control(EvalKey));
        ui::FocusControl(m.Control(EvalFilter3));
        Run();
        EXPECT_TRUE(scenario::Text(m.Control(EvalDescription)).startsWith(S(c.label)))
            << scenario::Text(m.Control(EvalDescription)).toStdString();
        EXPECT_EQ(scenario::MessageTexts().size(), 1);
        Press(m.Control(EvalCancelButton));
    }
    EXPECT_EQ(searches, 0);
}

// An unknown key empties the label along with the lists: after the search
// was cancelled, no earlier customer's name stands above the empty lists.
TEST_F(EvaluationWindowTest, AnUnknownKeyLeavesNoEarlierRecordInTheLabel)
{
    SeedCustomer();
    Head("Rechnung_Head", "R1", DaysAgo(3).toUtf8().constData(), {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")}, {S("Gesamt"), S("5")}});
    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Customer);
    Open(m.command, m.window);
    Enter(m.Control(EvalKey), S("K1"), m.Control(EvalFilter3));
    ASSERT_EQ(scenario::Text(m.Control(EvalDescription)), S("Meier |  |  | AT-1010 Wien"));
    ASSERT_EQ(scenario::Rows(m.Control(EvalDocumentList)), 1);

    bool searched = false;
    scenario::WhenWaiting([&] {
        searched = ui::WindowExists(CustomerSearchWindowNo);
        scenario::Click(masterdata::CustomerSearchCancel);
    });
    Enter(m.Control(EvalKey), S("K9"), m.Control(EvalFilter3));
    Run();
    EXPECT_TRUE(searched);
    EXPECT_FALSE(ui::WindowExists(CustomerSearchWindowNo));
    EXPECT_EQ(scenario::Text(m.Control(EvalDescription)), QString());
    EXPECT_EQ(scenario::Rows(m.Control(EvalYearList)), 0);
    EXPECT_EQ(scenario::Rows(m.Control(EvalDocumentList)), 0);
    SavePicture(m.window, "evaluation-unknown-key.png");
}

// An unknown key left with Tab opens the window's search from the key
// field's focus-lost handler: the search is the active window with the focus
// in its search text, so the user's keys go there, also after a click on the
// main window behind it (which the window manager activates), and Esc closes
// it as its close box does (the key field keeps what was typed).
TEST_F(EvaluationWindowTest, TheSearchOpenedByAnUnknownKeyTakesTheKeysAndEscClosesIt)
{
    struct Case {
        EvaluationMember member;
        int searchWindow;
        int searchText;
    };
    const Case cases[] = {
        {EvaluationMember::Customer, CustomerSearchWindowNo, masterdata::CustomerSearchText},
        {EvaluationMember::Supplier, SupplierSearchWindowNo, masterdata::SupplierSearchText},
        {EvaluationMember::Article, ArticleSearchWindowNo, masterdata::ArticleSearchText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.member));
        const EvaluationMemberInfo& m = MemberInfo(c.member);
        Open(m.command, m.window);
        bool active = false;
        bool activeAgain = false;
        int focused = -1;
        QString typed;
        scenario::WhenWaiting([&] {
            const QWidget* search = ui::NativeWindow(c.searchWindow);
            active = search && QApplication::activeWindow() == search->window();
            focused = scenario::Focused();
            ui::NativeWindow(MainWindowNo)->window()->activateWindow();
            scenario::Pump();
            activeAgain = search && scenario::WaitFor([search] {
                return QApplication::activeWindow() == search->window();
            });
            scenario::TypeKeys(S("x"));
            typed = scenario::Text(c.searchText, c.searchWindow);
            scenario::Key(ui::KeyEscape);
        });
        scenario::Type(m.Control(EvalKey), S("ZZ9"));
        scenario::Key(ui::KeyTab);
        Run();
        EXPECT_TRUE(active);
        EXPECT_TRUE(activeAgain);
        EXPECT_EQ(focused, c.searchText);
        EXPECT_EQ(typed, S("ZZ9x"));
        EXPECT_FALSE(ui::WindowExists(c.searchWindow));
        EXPECT_EQ(scenario::PendingSteps(), 0);
        EXPECT_EQ(scenario::Text(m.Control(EvalKey)), S("ZZ9"));
    }
}

// A tab clicked after typing a key stays in front: the key's entry runs
// when the key field loses the focus (here to "Filter", which then computes
// the tab in front), and it does not bring the first tab back over the
// user's choice, as it does not undo a kind option clicked.
TEST_F(EvaluationWindowTest, ATabClickedAfterTypingTheKeyStaysInFront)
{
    SeedCustomer();
    const QByteArray day = DaysAgo(3).toUtf8();
    Head("Rechnung_Head", "R1", day.constData(), {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")},
                                   {S("Gesamt"), S("10")}, {S("EK"), S("5")}});
    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Customer);
    Open(m.command, m.window);
    scenario::Type(m.Control(EvalKey), S("K1"));
    scenario::ChooseTab(m.Control(EvalTabPanel), 1);
    Run();
    // The tab takes no focus: the key is taken at the click, not at the next one.
    EXPECT_TRUE(scenario::Text(m.Control(EvalDescription)).startsWith(S("Meier |")));
    EXPECT_EQ(scenario::Rows(m.Control(EvalYearList)), 1);
    EXPECT_EQ(scenario::State(m.Control(EvalTabPanel)), 1);
    Press(m.Control(EvalFilterButton));
    EXPECT_EQ(scenario::State(m.Control(EvalTabPanel)), 1);
    EXPECT_TRUE(scenario::Text(m.Control(EvalDescription)).startsWith(S("Meier |")));
    EXPECT_EQ(scenario::Rows(m.Control(EvalYearList)), 1);
    EXPECT_EQ(scenario::Rows(TabList(m, 1)), 1);
    SavePicture(m.window, "evaluation-tab-after-key.png");

    // A key typed after the tab was chosen brings the first tab back.
    scenario::Type(m.Control(EvalKey), S("K2"));
    ui::FocusControl(m.Control(EvalFilter3));
    Run();
    EXPECT_EQ(scenario::State(m.Control(EvalTabPanel)), 0);
    EXPECT_TRUE(scenario::Text(m.Control(EvalDescription)).startsWith(S("Huber |")));
}

// Another workstation deletes invoice R1.
TEST(InvoiceDeletedElsewhere, Worker)
{
    testsupport::DeleteDocumentAsWorker(DocumentKind::Invoice, S("R1"), DaysAgo(0));
}

// A document listed in an evaluation may be gone by the time it is double
// clicked (deleted at another workstation), or be one the user may not open:
// either is said, and no document window opens. The rows of a gone document
// (each of its positions) leave the list; the other documents stay.
TEST_F(EvaluationWindowTest, ADoubleClickedDocumentThatIsGoneOrRefusedIsSaid)
{
    SeedCustomer();
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Werkzeug AG")}});
    const QByteArray day = DaysAgo(3).toUtf8();
    Head("Rechnung_Head", "R1", day.constData(), {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("2")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("3")}});
    Head("Rechnung_Head", "R2", day.constData(), {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R2", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("2")}});
    Head("ER_Head", "E1", day.constData(), {{S("LiefNr"), S("L1")}});
    Position("ER_Pos", "E1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("2")}});
    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Article);
    Open(m.command, m.window);
    Enter(m.Control(EvalKey), S("A1"), m.Control(EvalFilter3));
    const int list = m.Control(EvalDocumentList);
    QStringList listed = scenario::Column(list, 0);
    listed.sort();
    ASSERT_EQ(listed, QStringList({"R1", "R1", "R2"}));

    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("InvoiceDeletedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::DoubleClickListRow(list, static_cast<int>(scenario::Column(list, 0).indexOf(S("R1"))));
    Run();
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_EQ(scenario::LastMessage().text,
              DocLabels.DocLabel[static_cast<size_t>(KindInfo(DocumentKind::Invoice).labelIndex)]
                  + S(" R1 ist nicht mehr vorhanden!"));
    EXPECT_EQ(UiState.CurrentChildWindow, m.window);
    EXPECT_EQ(scenario::Column(list, 0), QStringList({"R2"}));

    // Incoming invoices for a user without the purchasing right.
    Press(m.KindOption(7));
    ASSERT_EQ(scenario::Column(list, 0), QStringList({"E1"}));
    Session.Rights[static_cast<size_t>(UserRight::RightPurchasing)] = 0;
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::DoubleClickListRow(list, 0);
    Run();
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_EQ(scenario::LastMessage().text, S("Sie haben keine Berechtigung für den Einkauf"));
    EXPECT_EQ(UiState.CurrentChildWindow, m.window);
}

// The group and user windows keep the chosen key in their combo box, which
// goes with the window: a reopened window evaluates nothing until a key is
// chosen, and arrow keys step from the chosen key to the next one.
class ComboKeyTest : public EvaluationWindowTest, public ::testing::WithParamInterface<EvaluationMember> {
protected:
    void Prepare() override
    {
        EvaluationWindowTest::Prepare();
        db->Insert(S("Warengruppen"), {{S("WG"), S("WG2")}});
        db->Insert(S("Benutzer"), {{S("Name"), S("Anna")}});
        Article("A1", "Bohrmaschine", "WG1");
        Article("A2", "Schraube", "WG2");
        const QByteArray day = DaysAgo(4).toUtf8();
        Head("Rechnung_Head", "R1", day.constData(), {{S("Kundennummer"), S("K1")}, {S("Benutzer"), S("Chef")}});
        Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")},
                                       {S("Gesamt"), S("10")}});
        Head("Rechnung_Head", "R2", day.constData(), {{S("Kundennummer"), S("K1")}, {S("Benutzer"), S("Anna")}});
        Position("Rechnung_Pos", "R2", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A2")}, {S("Menge"), S("1")},
                                       {S("Gesamt"), S("20")}});
    }
    // The combo's entries: "", then the first and second key in stored order.
    QStringList Keys() const
    {
        return GetParam() == EvaluationMember::User ? QStringList({"", "Chef", "Anna"})
                                                    : QStringList({"", "WG1", "WG2"});
    }
};

TEST_P(ComboKeyTest, TheChosenKeyDoesNotSurviveClosingTheWindow)
{
    const EvaluationMemberInfo& m = MemberInfo(GetParam());
    Open(m.command, m.window);
    ASSERT_EQ(scenario::Column(m.Control(EvalKey), 0), Keys());
    scenario::ChooseEntry(m.Control(EvalKey), 1);
    Run();
    EXPECT_EQ(scenario::Column(m.Control(EvalDocumentList), 0), QStringList({"R1"}));
    Press(m.Control(EvalCancelButton));

    Open(m.command, m.window);
    EXPECT_NE(scenario::Text(m.Control(EvalDescription)), Keys()[1]);
    Press(m.Control(EvalFilterButton));
    EXPECT_EQ(scenario::Rows(m.Control(EvalDocumentList)), 0);
    scenario::ChooseTab(m.Control(EvalTabPanel), 1);
    Run();
    Press(m.Control(EvalFilterButton));
    EXPECT_EQ(scenario::Rows(TabList(m, 1)), 0);
}

TEST_P(ComboKeyTest, ArrowKeysStepFromTheChosenKey)
{
    const EvaluationMemberInfo& m = MemberInfo(GetParam());
    const int combo = m.Control(EvalKey);
    Open(m.command, m.window);
    scenario::ChooseEntry(combo, 1);
    Run();
    EXPECT_EQ(scenario::State(combo), 1);
    EXPECT_EQ(scenario::Text(m.Control(EvalDescription)), Keys()[1]);

    ui::FocusControl(combo);
    scenario::Key(ui::KeyDown);
    Run();
    EXPECT_EQ(scenario::State(combo), 2);
    EXPECT_EQ(scenario::Text(m.Control(EvalDescription)), Keys()[2]);
    EXPECT_EQ(scenario::Column(m.Control(EvalDocumentList), 0), QStringList({"R2"}));
    // "Filter" evaluates what the box shows.
    Press(m.Control(EvalFilterButton));
    EXPECT_EQ(scenario::Column(m.Control(EvalDocumentList), 0), QStringList({"R2"}));

    ui::FocusControl(combo);
    scenario::Key(ui::KeyUp);
    Run();
    EXPECT_EQ(scenario::State(combo), 1);
    EXPECT_EQ(scenario::Column(m.Control(EvalDocumentList), 0), QStringList({"R1"}));
}

INSTANTIATE_TEST_SUITE_P(Members, ComboKeyTest,
                         ::testing::Values(EvaluationMember::ProductGroup, EvaluationMember::User),
                         [](const ::testing::TestParamInfo<EvaluationMember>& info) {
                             return std::to_string(static_cast<int>(info.param));
                         });

// The key field loses the focus to the click on a kind option: the key
// entry runs first and checks the default kind, then the click; the kind the
// user clicked is the one shown.
TEST_F(EvaluationWindowTest, AKindOptionClickedStraightAfterTypingAKeyWins)
{
    SeedCustomer();
    const QByteArray day = DaysAgo(2).toUtf8();
    Head("Rechnung_Head", "R1", day.constData(), {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")}, {S("Gesamt"), S("10")}});
    Head("Barverkauf_Head", "B1", day.constData(), {{S("Kundennummer"), S("K1")}});
    Position("Barverkauf_Pos", "B1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("3")}, {S("Gesamt"), S("5")}});
    for (EvaluationMember member : {EvaluationMember::Customer, EvaluationMember::Article}) {
        const EvaluationMemberInfo& m = MemberInfo(member);
        Open(m.command, m.window);
        const int cashSale = 4; // option order: quote, order, delivery note, invoice, cash sale
        ASSERT_EQ(m.kinds[cashSale], DocumentKind::CashSale);
        scenario::Type(m.Control(EvalKey), member == EvaluationMember::Customer ? S("K1") : S("A1"));
        scenario::Click(m.KindOption(cashSale));
        Run();
        EXPECT_EQ(scenario::State(m.KindOption(cashSale)), 1) << m.title;
        EXPECT_EQ(scenario::State(m.DefaultKindOption()), 0) << m.title;
        EXPECT_EQ(scenario::Column(m.Control(EvalDocumentList), 0), QStringList({"B1"})) << m.title;
        // The year table of the key entry is there all the same.
        EXPECT_EQ(scenario::Rows(m.Control(EvalYearList)), 1) << m.title;
        Press(m.Control(EvalCancelButton));
    }
}

// A year chosen for one key does not narrow the next key: a new key starts
// from the periods of a freshly opened window.
TEST_F(EvaluationWindowTest, ANewKeyAfterAYearDoubleClickResetsTheWholePeriod)
{
    SeedCustomer();
    Article("A2", "Schraube");
    const QString recent = DaysAgo(6);
    Head("Rechnung_Head", "R1", "15.06.2021", {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("7")}});
    Head("Rechnung_Head", "R2", recent.toUtf8().constData(), {{S("Kundennummer"), S("K2")}});
    Position("Rechnung_Pos", "R2", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A2")}, {S("Menge"), S("2")}});
    const EvaluationMemberInfo& m = MemberInfo(EvaluationMember::Article);
    Open(m.command, m.window);
    Enter(m.Control(EvalKey), S("A1"), m.Control(EvalFilter3));
    scenario::DoubleClickListRow(m.Control(EvalYearList), 0);
    Run();
    ASSERT_EQ(DayOfPicker(m.Control(EvalTo)), 20211231);

    Enter(m.Control(EvalKey), S("A2"), m.Control(EvalFilter3));
    const int yearAgo = DayOf(platform::AddToDate(platform::CurrentDate(), platform::DateUnit::UnitYear, -1));
    const int today = DayOf(platform::CurrentDate());
    EXPECT_EQ(DayOfPicker(m.Control(EvalFrom)), yearAgo);
    EXPECT_EQ(DayOfPicker(m.Control(EvalTo)), today);
    for (const EvaluationTab& tab : m.tabs) {
        EXPECT_EQ(DayOfPicker(m.Control(tab.fromOffset)), yearAgo) << tab.caption;
        EXPECT_EQ(DayOfPicker(m.Control(tab.toOffset)), today) << tab.caption;
    }
    EXPECT_EQ(scenario::Column(m.Control(EvalDocumentList), 0), QStringList({"R2"}));
    scenario::ChooseTab(m.Control(EvalTabPanel), 1);
    Run();
    Press(m.Control(EvalFilterButton));
    EXPECT_EQ(scenario::Column(TabList(m, 1), 0), QStringList({"K2"}));
}

TEST_F(EvaluationWindowTest, ThirdButtonsReachTheirSeams)
{
    std::vector<SalesListMember> salesLists;
    int journals = 0;
    loop::LoopSeams.RunSalesListDialog = [&](SalesListMember member) { salesLists.push_back(member); };
    loop::LoopSeams.PrintProjectJournal = [&] { ++journals; };
    const EvaluationMemberInfo& g = MemberInfo(EvaluationMember::ProductGroup);
    Open(g.command, g.window);
    Press(g.Control(EvalThirdButton));
    EXPECT_EQ(salesLists, std::vector<SalesListMember>{SalesListMember::ProductGroup});
    const EvaluationMemberInfo& p = MemberInfo(EvaluationMember::Project);
    Open(p.command, p.window);
    Press(p.Control(EvalThirdButton));
    EXPECT_EQ(journals, 1);
    // A seam that no module set is a program fault: the press reports it
    // (under test: a failure naming the seam) and the window stays as it was.
    loop::LoopSeams.RunSalesListDialog = nullptr;
    const EvaluationMemberInfo& c = MemberInfo(EvaluationMember::Customer);
    Open(c.command, c.window);
    testing::TestPartResultArray faults;
    {
        testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &faults);
        Press(c.Control(EvalThirdButton));
    }
    ASSERT_EQ(faults.size(), 1);
    EXPECT_THAT(faults.GetTestPartResult(0).message(), testing::HasSubstr("unset seam RunSalesListDialog called"));
    EXPECT_TRUE(ui::WindowExists(c.window));
}

// ---------------------------------------------------------------------------
// Look

// Every page of a tab panel once in front (a page takes its size when it is
// first shown), then the first page again.
void ShowEveryTab(int panel)
{
    for (int page = ui::TabPageCount(panel) - 1; page >= 0; --page) {
        scenario::ChooseTab(panel, page);
        scenario::Pump();
    }
    vendrana::loop::RunPendingEvents();
}

struct LookCase {
    EvaluationMember member;
    int width;
    int height;
};

class EvaluationWindowLook : public EvaluationWindowTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(EvaluationWindowLook, FilledWindowFitsWithoutOverlap)
{
    const LookCase& c = GetParam();
    const EvaluationMemberInfo& m = MemberInfo(c.member);
    SeedCustomer();
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Werkzeug AG")}});
    const char* dates[] = {"03.01.2023", "17.04.2023", "28.11.2023", "09.02.2024", "21.08.2024"};
    int n = 0;
    for (const char* date : dates) {
        const QByteArray number = QByteArray("R") + QByteArray::number(++n);
        Head("Rechnung_Head", number.constData(), date,
             {{S("Kundennummer"), S("K1")}, {S("Benutzer"), S("Chef")},
              {S("Projekt"), S("P1")}, {S("Adresse"), S("Meier\r\nWien")}});
        Position("Rechnung_Pos", number.constData(), {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")},
                                                      {S("Menge"), S("12")}, {S("Preis"), S("102.87")},
                                                      {S("Gesamt"), S("1234.50")}, {S("EK"), S("60")}});
        const QByteArray receipt = QByteArray("E") + QByteArray::number(n);
        Head("ER_Head", receipt.constData(), date,
             {{S("LiefNr"), S("L1")}, {S("Projekt"), S("P1")}, {S("Adresse"), S("Werkzeug AG")}});
        Position("ER_Pos", receipt.constData(), {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("12")},
                                                 {S("Preis"), S("58.33")}, {S("Gesamt"), S("700")}});
    }
    testsupport::ReopenMainWindowAtSize(c.width, c.height);
    Open(m.command, m.window);
    const char* keys[] = {"K1", "L1", "A1", "", "", "P1"};
    if (m.keyIsCombo) {
        scenario::ChooseEntry(m.Control(EvalKey), 1);
        Run();
    } else {
        Enter(m.Control(EvalKey), S(keys[static_cast<int>(c.member)]), m.Control(EvalFilter3));
    }
    scenario::DoubleClickListRow(m.Control(EvalYearList), 0);
    Run();
    Press(m.Control(EvalFilterButton));
    ShowEveryTab(m.Control(EvalTabPanel));
    EXPECT_GE(scenario::Rows(m.Control(EvalYearList)), 1);
    EXPECT_EQ(scenario::LayoutFaults(m.window), QStringList());
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    const QString name = QStringLiteral("evaluation_%1_%2x%3").arg(m.window).arg(c.width).arg(c.height);
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(m.window, folder + QLatin1Char('/') + name + QStringLiteral("_belege.png")));
    }
    scenario::ChooseTab(m.Control(EvalTabPanel), 1);
    Run();
    Press(m.Control(EvalFilterButton));
    EXPECT_GE(scenario::Rows(TabList(m, 1)), 1);
    EXPECT_EQ(scenario::LayoutFaults(m.window), QStringList());
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(m.window, folder + QLatin1Char('/') + name + QStringLiteral("_tab1.png")));
    }
}

std::vector<LookCase> LookCases()
{
    std::vector<LookCase> cases;
    for (EvaluationMember member : {EvaluationMember::Customer, EvaluationMember::Supplier, EvaluationMember::Article,
                                    EvaluationMember::ProductGroup, EvaluationMember::User, EvaluationMember::Project})
        for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{800, 600}})
            cases.push_back({member, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, EvaluationWindowLook, ::testing::ValuesIn(LookCases()),
                         [](const ::testing::TestParamInfo<LookCase>& info) {
                             return std::to_string(static_cast<int>(info.param.member)) + "_"
                                    + std::to_string(info.param.width);
                         });

} // namespace
