// The overall evaluation (window 79) and the serial-number inquiry (window
// 117) driven as the user works with them, the calculation progress window,
// and their look at both working sizes.
#include "app/base/commands/reports.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/reports.h"
#include "app/loop/seams.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/evaluation_rules.h"
#include "app/reports/evaluations/overall_evaluation_window.h"
#include "app/reports/evaluations/serial_number_window.h"
#include "app/reports/head_position_join.h"
#include "app/shell/messages.h"
#include "platform/db/database.h"
#include "platform/db/rows_in_parts.h"
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "tests/reports/evaluations/evaluation_fixture.h"
#include "tests/support/os/lock_holder.h"
#include "tests/support/process_settings.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/db/shop_invariants.h"

namespace {

using namespace vendrana;
using namespace vendrana::reports;
using namespace evaltest;
namespace ui = platform::ui;

class OverallEvaluationTest : public EvaluationTest {};

TEST_F(OverallEvaluationTest, YearTableSumsAllHeadsWithProgress)
{
    for (int i = 1; i <= 10; ++i) {
        const QByteArray number = QByteArray("R") + QByteArray::number(i);
        // Five March invoices of 2.5 and five of 0.4 in June 2023.
        Head("Rechnung_Head", number.constData(), i <= 5 ? "10.03.2023" : "10.06.2023",
             {{S("Betrag"), i <= 5 ? S("0,5") : S("0.4")}, {S("Status"), i % 2 ? S("offen") : S("erledigt")}});
    }
    for (int i = 1; i <= 5; ++i) {
        const QByteArray number = QByteArray("B") + QByteArray::number(i);
        Head("Barverkauf_Head", number.constData(), i == 5 ? "kein Datum" : "01.02.2022", {{S("Betrag"), S("-1")}});
    }
    Head("Barverkauf_Head", "B9", "15.07.2150", {{S("Betrag"), S("100")}});
    testsupport::AllowInvariantBreak(S("settled status"),
                                     S("half of the invoices were set \"erledigt\" by hand in the status window, unpaid"));
    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    EXPECT_EQ(scenario::Status(90, 1), S("Auswertungen Gesamt"));
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    // 10 invoices and 6 cash sales: the bar ran to its end.
    EXPECT_EQ(LastCalculationProgress().maximum, 16);
    EXPECT_EQ(LastCalculationProgress().position, 16);
    // 2023: March 2.5 -> "2", June 2.0; the year from the exact sum 4.5 -> "4".
    // 2022 holds only credits and is not listed; 2150 and the unreadable date are skipped.
    ASSERT_EQ(scenario::Rows(OverallYearList), 1);
    EXPECT_EQ(scenario::Row(OverallYearList, 0),
              QStringList({"2023", "4", "0", "0", "2", "0", "0", "2", "0", "0", "0", "0", "0", "0"}));

    // A double click on the year sets the six pairs.
    scenario::DoubleClickListRow(OverallYearList, 0);
    Run();
    for (const OverallTab& tab : OverallTabs()) {
        EXPECT_EQ(DayOfDate(ui::ControlState(tab.from)), 20230101);
        EXPECT_EQ(DayOfDate(ui::ControlState(tab.to)), 20231231);
    }
}

TEST_F(OverallEvaluationTest, TabsComputeTheirListsForTheirPeriod)
{
    db->Insert(S("Warengruppen"), {{S("WG"), S("WG2")}});
    db->Insert(S("Warengruppen"), {{S("WG"), S("WG3")}});
    // The article's own purchase price must not stand in for the position's.
    Article("A1", "Hammer", "WG1", "99");
    Article("A2", "Gutschrift", "WG2", "0");
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}});
    Head("Rechnung_Head", "R1", "15.03.2023",
         {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier\r\nWien")}, {S("Benutzer"), S("")}, {S("Projekt"), S("")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Artikelbezeichnung"), S("Hammer")},
                                   {S("Menge"), S("2.5")}, {S("Gesamt"), S("40")}, {S("EK"), S("10")}});
    Head("Barverkauf_Head", "B1", "16.03.2023", {{S("Kundennummer"), S("K2")}, {S("Projekt"), S("P1")}});
    Position("Barverkauf_Pos", "B1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A2")}, {S("Menge"), S("1")},
                                     {S("Gesamt"), S("-30")}, {S("EK"), S("0")}});
    // Previous year, on the clamped day.
    Head("Rechnung_Head", "R0", "28.02.2022", {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R0", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")},
                                   {S("Gesamt"), S("20")}, {S("EK"), S("10")}});
    Head("ER_Head", "E1", "01.04.2023", {{S("LiefNr"), S("L1")}, {S("Adresse"), S("Werkzeug\nAG")}, {S("Betrag"), S("12,50")}});
    db->Insert(S("Wareneingang"), {{S("LiefNr"), S("L2")}, {S("Datum"), S("02.04.2023")}, {S("Gesamt"), S("7,5")}});

    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    const auto setPeriod = [](const OverallTab& tab) {
        ui::SetControlState(tab.from, platform::MakeDate(2023, 3, 1));
        ui::SetControlState(tab.to, platform::MakeDate(2023, 12, 31));
    };

    // Tab 0: groups with the previous year; the total row is yellow.
    setPeriod(OverallTabs()[0]);
    ui::SetControlState(OverallTabs()[0].from, platform::MakeDate(2023, 2, 28));
    Press(OverallOk);
    const int groups = OverallTabs()[0].list;
    ASSERT_EQ(scenario::Rows(groups), 4);
    EXPECT_EQ(scenario::Row(groups, 0).at(0), S("GESAMT"));
    EXPECT_EQ(scenario::Row(groups, 1), QStringList({"WG1", "40.00", "15.00", "37.50%", "20.00", "10.00", "50.00%",
                                                     "+100.00%", "+50.00%"}));
    // A credit-only group shows its real figures after the groups that sold.
    EXPECT_EQ(scenario::Row(groups, 2).mid(0, 4), QStringList({"WG2", "-30.00", "-30.00", "0.00%"}));
    // A group that sold nothing shows its shares as any zero share.
    EXPECT_EQ(scenario::Row(groups, 3),
              QStringList({"WG3", "0.00", "0.00", "0.00%", "0.00", "0.00", "0.00%", "0", "0"}));
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    // The total row is yellow; in every row the previous year's turnover,
    // margin and margin percentage stand back in grey, the rest in the list's colour.
    const int grey = platform::MakeColour(105, 105, 105);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(ui::ListCellColour(groups, row, column, ui::ColourFront), column >= 4 && column <= 6 ? grey : -1)
                << row << "/" << column;
        EXPECT_EQ(ui::ListCellColour(groups, row, 1, ui::ColourBack), row == 0 ? platform::MakeColour(255, 255, 0) : -1);
    }

    // Tab 1: articles, quantity with its decimals.
    Settings.QtyDecimals = 1;
    scenario::ChooseTab(OverallTabPanel, 1);
    Run();
    setPeriod(OverallTabs()[1]);
    Press(OverallOk);
    EXPECT_EQ(scenario::Row(OverallTabs()[1].list, 0), QStringList({"A1", "Hammer", "2.5", "40.00", "25.00", "37.50 %"}));
    EXPECT_EQ(scenario::Row(OverallTabs()[1].list, 1).mid(0, 6), QStringList({"A2", "", "1.0", "-30.00", "0.00", "100.00 %"}));

    // Tab 3: purchase volume, a supplier of goods receipts only has no address.
    scenario::ChooseTab(OverallTabPanel, 3);
    Run();
    setPeriod(OverallTabs()[3]);
    Press(OverallOk);
    EXPECT_EQ(scenario::Row(OverallTabs()[3].list, 0), QStringList({"L1", "Werkzeug  |  AG", "12.50"}));
    EXPECT_EQ(scenario::Row(OverallTabs()[3].list, 1), QStringList({"L2", "", "7.50"}));

    // Tab 4 lists the empty user; tab 5 leaves out the empty project.
    scenario::ChooseTab(OverallTabPanel, 4);
    Run();
    setPeriod(OverallTabs()[4]);
    Press(OverallOk);
    EXPECT_EQ(scenario::Column(OverallTabs()[4].list, 0), QStringList({""}));
    scenario::ChooseTab(OverallTabPanel, 5);
    Run();
    setPeriod(OverallTabs()[5]);
    Press(OverallOk);
    EXPECT_EQ(scenario::Column(OverallTabs()[5].list, 0), QStringList({"P1"}));
    EXPECT_EQ(scenario::Row(OverallTabs()[5].list, 0), QStringList({"P1", "-30.00", "0.00", "-30.00", "100.00 %"}));
}

// Each position counts with its own document's head, found by its number
// wherever the head and the position stand: a document's positions need not
// follow one another, an invoice and a cash sale may share a number, a
// position without a head counts nowhere, and one without an article counts
// everywhere but in the product groups. A group shows the name of its last
// position read.
TEST_F(OverallEvaluationTest, PositionsCountWithTheirOwnHeadAndArticle)
{
    Settings.QtyDecimals = 2;
    Article("A1", "Hammer", "WG1", "99");
    Head("Rechnung_Head", "R1", "15.03.2023", {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier")}});
    Head("Rechnung_Head", "R2", "10.01.2022", {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier alt")}});
    Head("Barverkauf_Head", "R1", "16.03.2023", {{S("Kundennummer"), S("K2")}, {S("Adresse"), S("Bar")}});
    const auto position = [&](const char* table, const char* number, const char* article, const char* description,
                              const char* quantity, const char* total) {
        Position(table, number, {{S("ArtNr"), S(article)}, {S("Artikelbezeichnung"), S(description)},
                                 {S("Menge"), S(quantity)}, {S("Gesamt"), S(total)}, {S("EK"), S("2,00")}});
    };
    position("Rechnung_Pos", "R1", "A1", "Hammer alt", "1", "10");
    position("Rechnung_Pos", "R1", "A9", "Ohne Stamm", "2", "6");
    // Left behind by another program: the head R7 was deleted without it.
    position("Rechnung_Pos", "R7", "A1", "Ohne Kopf", "100", "1000");
    testsupport::AllowInvariantBreak(S("position without head"), S("another program left R7's position behind"));
    position("Rechnung_Pos", "R2", "A1", "Hammer 2022", "1", "99");
    position("Rechnung_Pos", "R1", "A1", "Hammer mitte", "1", "5");
    position("Barverkauf_Pos", "R1", "A1", "Hammer neu", "3", "30");

    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    const auto show = [&](int tab) {
        scenario::ChooseTab(OverallTabPanel, tab);
        Run();
        ui::SetControlState(OverallTabs()[static_cast<size_t>(tab)].from, platform::MakeDate(2023, 3, 1));
        ui::SetControlState(OverallTabs()[static_cast<size_t>(tab)].to, platform::MakeDate(2023, 12, 31));
        Press(OverallOk);
        return OverallTabs()[static_cast<size_t>(tab)].list;
    };
    const int groups = show(0);
    EXPECT_EQ(scenario::Row(groups, 0), QStringList({"GESAMT", "45.00", "35.00", "77.78%", "0.00", "0.00", "0.00%", "0", "0"}));
    EXPECT_EQ(scenario::Row(groups, 1), QStringList({"WG1", "45.00", "35.00", "77.78%", "0.00", "0.00", "0.00%", "0", "0"}));
    const int articles = show(1);
    ASSERT_EQ(scenario::Rows(articles), 2);
    EXPECT_EQ(scenario::Row(articles, 0), QStringList({"A1", "Hammer neu", "5.00", "45.00", "10.00", "77.78 %"}));
    EXPECT_EQ(scenario::Row(articles, 1), QStringList({"A9", "Ohne Stamm", "2.00", "6.00", "4.00", "33.33 %"}));
    const int customers = show(2);
    ASSERT_EQ(scenario::Rows(customers), 2);
    EXPECT_EQ(scenario::Row(customers, 0), QStringList({"K1", "Meier", "21.00", "8.00", "13.00", "61.90 %"}));
    EXPECT_EQ(scenario::Row(customers, 1), QStringList({"K2", "Bar", "30.00", "6.00", "24.00", "80.00 %"}));
}

// A head whose number a restore stored as an integer: the overall evaluation
// joins positions to heads as every SQL evaluation and list does (one rule,
// PositionsWithHeadsSql and StoredRow::KeyBytes): the integer head takes
// its integer position, never the one holding its number as text, and the
// tab's total is the total of the SQL join.
TEST_F(OverallEvaluationTest, HeadsAndPositionsJoinByStoredValueAsInSql)
{
    Settings.QtyDecimals = 2;
    Article("A1", "Hammer", "WG1", "0");
    Head("Rechnung_Head", "R1", "15.03.2023", {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R1", {{S("ArtNr"), S("A1")}, {S("Menge"), S("1")}, {S("Gesamt"), S("10")}});
    // Stored by another program: 500 and 600 as integers.
    db->Execute(S("INSERT INTO Rechnung_Head (BelegNr, Datum, Kundennummer) VALUES (500, '16.03.2023', 'K2')"));
    db->Execute(S("INSERT INTO Rechnung_Head (BelegNr, Datum, Kundennummer) VALUES (600.0, '17.03.2023', 'K3')"));
    Position("Rechnung_Pos", "500", {{S("ArtNr"), S("A1")}, {S("Menge"), S("1")}, {S("Gesamt"), S("100")}});
    db->Execute(S("INSERT INTO Rechnung_Pos (BelegNr, ArtNr, Menge, Gesamt) VALUES (600, 'A1', '1', '1000')"));
    // The other program's rows join by stored value only: to the shop's
    // checks, which compare as the program does, "500" has no head and
    // the integer head 600 none of its positions' totals.
    testsupport::AllowInvariantBreak(S("position without head"), S("a head another program stored as an integer"));
    testsupport::AllowInvariantBreak(S("head totals"), S("a head another program stored as an integer"));
    testsupport::AllowInvariantBreak(S("number counter"), S("heads another program stored without the counter"));
    const QString sqlTotal = db->Value(QStringLiteral("SELECT SUM(p.Gesamt)")
                                       + PositionsWithHeadsSql(S("Rechnung_Pos"), S("Rechnung_Head")));
    ASSERT_EQ(sqlTotal, S("1010"));

    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    scenario::ChooseTab(OverallTabPanel, 2);
    Run();
    ui::SetControlState(OverallTabs()[2].from, platform::MakeDate(2023, 3, 1));
    ui::SetControlState(OverallTabs()[2].to, platform::MakeDate(2023, 12, 31));
    Press(OverallOk);
    const int customers = OverallTabs()[2].list;
    ASSERT_EQ(scenario::Rows(customers), 2);
    EXPECT_EQ(scenario::Cell(customers, 0, 0), S("K1"));
    EXPECT_EQ(scenario::Cell(customers, 0, 2), S("10.00"));
    EXPECT_EQ(scenario::Cell(customers, 1, 0), S("K3"));
    EXPECT_EQ(scenario::Cell(customers, 1, 2), S("1000.00"));
}

// An article whose number another program stored as an integer: the
// product groups join positions to articles as SQL does (by stored value),
// so a position holding that number as text takes no group, as in every
// SQL evaluation.
TEST_F(OverallEvaluationTest, PositionsJoinArticlesByStoredValueAsInSql)
{
    Settings.QtyDecimals = 2;
    Article("A1", "Hammer", "WG1", "0");
    db->Execute(S("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, ArtWG) VALUES (100, 'Zange', 'WG2')"));
    Head("Rechnung_Head", "R1", "15.03.2023", {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R1", {{S("ArtNr"), S("A1")}, {S("Menge"), S("1")}, {S("Gesamt"), S("10")}});
    Position("Rechnung_Pos", "R1", {{S("ArtNr"), S("100")}, {S("Menge"), S("1")}, {S("Gesamt"), S("100")}});
    const QString sqlTotal = db->Value(QStringLiteral("SELECT SUM(p.Gesamt)")
                                       + PositionsWithHeadsSql(S("Rechnung_Pos"), S("Rechnung_Head"))
                                       + S(" JOIN Artikel a ON a.Artikelnummer = p.ArtNr"));
    ASSERT_EQ(sqlTotal, S("10"));

    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    scenario::ChooseTab(OverallTabPanel, 0);
    Run();
    ui::SetControlState(OverallTabs()[0].from, platform::MakeDate(2023, 3, 1));
    ui::SetControlState(OverallTabs()[0].to, platform::MakeDate(2023, 12, 31));
    Press(OverallOk);
    const int groups = OverallTabs()[0].list;
    EXPECT_EQ(scenario::Column(groups, 0), QStringList({"GESAMT", "WG1"}));
    EXPECT_EQ(scenario::Cell(groups, 0, 1), S("10.00"));
}

// Product groups are keys kept as typed: articles of older data in "g12"
// belong to the group "G12" (and a table holding both spellings has one
// group), so that the group rows add up to the total.
TEST_F(OverallEvaluationTest, ProductGroupsDifferingInCaseAreOneRowAndTheRowsAddUpToTheTotal)
{
    db->Insert(S("Warengruppen"), {{S("WG"), S("G12")}});
    db->Insert(S("Warengruppen"), {{S("WG"), S("g12")}});
    Article("A1", "Hammer", "G12", "0");
    Article("A2", "Zange", "g12", "0");
    Article("A3", "Feile", "WG1", "0");
    Head("Rechnung_Head", "R1", "15.03.2023", {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R1", {{S("ArtNr"), S("A1")}, {S("Menge"), S("1")}, {S("Gesamt"), S("10")}});
    Position("Rechnung_Pos", "R1", {{S("ArtNr"), S("A2")}, {S("Menge"), S("1")}, {S("Gesamt"), S("20")}});
    Head("Barverkauf_Head", "B1", "16.03.2023");
    Position("Barverkauf_Pos", "B1", {{S("ArtNr"), S("A2")}, {S("Menge"), S("1")}, {S("Gesamt"), S("5")}});
    Position("Barverkauf_Pos", "B1", {{S("ArtNr"), S("A3")}, {S("Menge"), S("1")}, {S("Gesamt"), S("1")}});

    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    scenario::ChooseTab(OverallTabPanel, 0);
    Run();
    ui::SetControlState(OverallTabs()[0].from, platform::MakeDate(2023, 3, 1));
    ui::SetControlState(OverallTabs()[0].to, platform::MakeDate(2023, 12, 31));
    Press(OverallOk);
    const int groups = OverallTabs()[0].list;
    EXPECT_EQ(scenario::Column(groups, 0), QStringList({"GESAMT", "G12", "WG1"}));
    EXPECT_EQ(scenario::Cell(groups, 0, 1), S("36.00"));
    EXPECT_EQ(scenario::Cell(groups, 1, 1), S("35.00"));
    EXPECT_EQ(scenario::Cell(groups, 2, 1), S("1.00"));
}

// Sums that land on an exact half and margins on a half hundredth follow
// the exact decimals (the old results, from binary doubles, in the comments).
TEST_F(OverallEvaluationTest, HalfCentsFollowTheExactDecimals)
{
    const struct {
        const char* table;
        const char* number;
        const char* date;
        const char* amount;
    } heads[] = {
        // March 2024: 9.37 + 8.04 + 0.09 = 18.50, an exact half: "18" (was 17).
        {"Rechnung_Head", "R1", "01.03.2024", nullptr}, // 9.37: its two positions below
        {"Rechnung_Head", "R2", "02.03.2024", "8.04"},
        {"Barverkauf_Head", "B1", "03.03.2024", "0.09"},
        // March 2023: 8.14 + 1.48 + 0.88 = 10.50: "10" (was 11).
        {"Rechnung_Head", "R3", "01.03.2023", "8.14"},
        {"Rechnung_Head", "R4", "02.03.2023", "1.48"},
        {"Barverkauf_Head", "B2", "03.03.2023", "0.88"},
    };
    for (const auto& h : heads)
        Head(h.table, h.number, h.date, h.amount ? testsupport::Row{{S("Betrag"), S(h.amount)}} : testsupport::Row{});
    Article("A1", "Schraube", "WG1", "0.23");
    Article("A2", "Mutter", "WG2", "0");
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Artikelbezeichnung"), S("Schraube")},
                                   {S("Menge"), S("1")}, {S("Gesamt"), S("8.00")}, {S("EK"), S("0.23")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("2")}, {S("ArtNr"), S("A2")}, {S("Artikelbezeichnung"), S("Mutter")},
                                   {S("Menge"), S("1")}, {S("Gesamt"), S("1.37")}, {S("EK"), S("0")}});

    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    ASSERT_EQ(scenario::Rows(OverallYearList), 2);
    EXPECT_EQ(scenario::Row(OverallYearList, 0).mid(0, 5), QStringList({"2024", "18", "0", "0", "18"}));
    EXPECT_EQ(scenario::Row(OverallYearList, 1).mid(0, 5), QStringList({"2023", "10", "0", "0", "10"}));

    // Margin 7.77 of 8.00 is 97.125 %: "97.13" (was 97.12).
    const auto setPeriod = [](const OverallTab& tab) {
        ui::SetControlState(tab.from, platform::MakeDate(2024, 1, 1));
        ui::SetControlState(tab.to, platform::MakeDate(2024, 12, 31));
    };
    setPeriod(OverallTabs()[0]);
    Press(OverallOk);
    EXPECT_EQ(scenario::Row(OverallTabs()[0].list, 1).mid(0, 4), QStringList({"WG1", "8.00", "7.77", "97.13%"}));
    scenario::ChooseTab(OverallTabPanel, 1);
    Run();
    setPeriod(OverallTabs()[1]);
    Press(OverallOk);
    // The other heads' service lines (no article) stand in the list beside it.
    const int a1 = static_cast<int>(scenario::Column(OverallTabs()[1].list, 0).indexOf(S("A1")));
    EXPECT_EQ(scenario::Row(OverallTabs()[1].list, a1), QStringList({"A1", "Schraube", "1", "8.00", "0.23", "97.13 %"}));
}

// Figures of any size and any number of decimals add up exactly, however
// they are kept between the tabs: a total of nine digits, a quantity of five
// decimals, a purchase price with a comma.
TEST_F(OverallEvaluationTest, FiguresOfEverySizeAddUpExactly)
{
    Settings.QtyDecimals = 5;
    Article("A1", "Hammer", "WG1", "1");
    Head("Rechnung_Head", "R1", "15.03.2023", {{S("Kundennummer"), S("K1")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Artikelbezeichnung"), S("Hammer")},
                                   {S("Menge"), S("1")}, {S("Gesamt"), S("123456789.12")}, {S("EK"), S("0,10")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("2")}, {S("ArtNr"), S("A1")}, {S("Artikelbezeichnung"), S("Hammer")},
                                   {S("Menge"), S("0.00005")}, {S("Gesamt"), S("-0.01")}, {S("EK"), S("2000")}});
    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    for (int tab : {1, 0, 1}) {
        SCOPED_TRACE(tab);
        const OverallTab& t = OverallTabs()[static_cast<size_t>(tab)];
        scenario::ChooseTab(OverallTabPanel, tab);
        Run();
        ui::SetControlState(t.from, platform::MakeDate(2023, 1, 1));
        ui::SetControlState(t.to, platform::MakeDate(2023, 12, 31));
        Press(OverallOk);
        // The articles round each position's cost; the groups do not.
        if (tab == 1)
            EXPECT_EQ(scenario::Row(t.list, 0),
                      QStringList({"A1", "Hammer", "1.00005", "123456789.11", "0.20", "100.00 %"}));
        else
            EXPECT_EQ(scenario::Row(t.list, 1).mid(0, 3), QStringList({"WG1", "123456789.11", "123456788.91"}));
    }
}

// A large shop's tab after a change reads the sales in parts once and
// counts its rows from that read: no count of its own over every row goes
// before it, and the progress window runs over exactly the rows read.
TEST_F(OverallEvaluationTest, ATabAfterAChangeCountsTheRowsItRead)
{
    Article("A1", "Hammer", "WG1", "1");
    Head("Rechnung_Head", "R1", "15.03.2023",
         {{S("Kundennummer"), S("K1")}, {S("Benutzer"), S("Chef")}, {S("Projekt"), S("P1")}});
    Head("Barverkauf_Head", "B1", "16.03.2023",
         {{S("Kundennummer"), S("K2")}, {S("Benutzer"), S("Kasse")}, {S("Projekt"), S("P1")}});
    Position("Barverkauf_Pos", "B1",
             {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Artikelbezeichnung"), S("Hammer")}, {S("Menge"), S("1")},
              {S("Gesamt"), S("30")}, {S("EK"), S("1")}});
    // Parts of one rowid each, even for these few rows.
    platform::db::PartsTuning tuning;
    tuning.workers = 2;
    tuning.rowsPerPart = 1;
    tuning.leastRows = 0;
    const testsupport::PartsTuningFor parts(tuning);
    QStringList prepared;
    const testsupport::PrepareObserverFor observer([&](int connection, const QString& sql) {
        if (connection == 0)
            prepared << sql;
    });
    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    int positions = 1;
    // The product groups count the positions alone, the other tabs the
    // heads too.
    for (int tab : {1, 0, 2, 4, 5, 1}) {
        SCOPED_TRACE(tab);
        // Booked just before: everything is read again.
        ++positions;
        Position("Rechnung_Pos", "R1",
                 {{S("PosNr"), QString::number(positions)},
                  {S("ArtNr"), S("A1")},
                  {S("Artikelbezeichnung"), S("Hammer")},
                  {S("Menge"), S("1")},
                  {S("Gesamt"), S("10")},
                  {S("EK"), S("1")}});
        const OverallTab& t = OverallTabs()[static_cast<size_t>(tab)];
        scenario::ChooseTab(OverallTabPanel, tab);
        Run();
        ui::SetControlState(t.from, platform::MakeDate(2023, 1, 1));
        ui::SetControlState(t.to, platform::MakeDate(2023, 12, 31));
        prepared.clear();
        const platform::db::PartsReadCounts before = platform::db::CountedPartsReads();
        Press(OverallOk);
        EXPECT_EQ(platform::db::CountedPartsReads().done, before.done + 1);
        EXPECT_EQ(prepared.filter(S("COUNT(")), QStringList());
        EXPECT_EQ(LastCalculationProgress().maximum, tab == 0 ? positions : positions + 2);
        EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    }
    // The articles' tab shows every position.
    const QString turnover = QString::number(30 + 10 * (positions - 1)) + S(".00");
    EXPECT_EQ(scenario::Row(OverallTabs()[1].list, 0).mid(0, 4),
              QStringList({"A1", "Hammer", QString::number(positions), turnover}));
}

// Every list of the window is made of two reads (invoices, then cash
// sales): when the first fails, the list stays empty instead of showing the
// cash sales as if they were all, and the failure is told once.
TEST_F(OverallEvaluationTest, AFailedReadLeavesNoHalfList)
{
    testsupport::AllowInvariantBreak(QStringLiteral("triggers"), QStringLiteral("the test renames a table to make a read fail"));
    Article("A1", "Hammer", "WG1", "1");
    Head("Barverkauf_Head", "B1", "16.03.2023", {{S("Kundennummer"), S("K2")}});
    Position("Barverkauf_Pos", "B1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")},
                                     {S("Gesamt"), S("30")}, {S("EK"), S("1")}});
    db->Execute(S("ALTER TABLE Rechnung_Head RENAME TO Rechnung_Head_weg"));
    scenario::Answer(ui::ReplyOK);
    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 12209_")));
    EXPECT_EQ(scenario::Rows(OverallYearList), 0);
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    db->Execute(S("ALTER TABLE Rechnung_Head_weg RENAME TO Rechnung_Head"));

    db->Execute(S("ALTER TABLE Rechnung_Pos RENAME TO Rechnung_Pos_weg"));
    struct Case {
        int tab;
        const char* place;
    };
    for (const Case& c : {Case{0, "28516"}, Case{1, "28739"}, Case{2, "28881"}, Case{4, "29130"}, Case{5, "29255"}}) {
        const OverallTab& tab = OverallTabs()[static_cast<size_t>(c.tab)];
        scenario::ChooseTab(OverallTabPanel, c.tab);
        Run();
        ui::SetControlState(tab.from, platform::MakeDate(2023, 1, 1));
        ui::SetControlState(tab.to, platform::MakeDate(2023, 12, 31));
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(OverallOk);
        ASSERT_EQ(scenario::MessageTexts().size(), 1) << c.tab;
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: ") + S(c.place) + S("_"))) << c.tab;
        EXPECT_EQ(scenario::Rows(tab.list), 0) << c.tab;
        EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    }
    db->Execute(S("ALTER TABLE Rechnung_Pos_weg RENAME TO Rechnung_Pos"));
    scenario::ChooseTab(OverallTabPanel, 1);
    Run();
    Press(OverallOk);
    EXPECT_EQ(scenario::Column(OverallTabs()[1].list, 0), QStringList({"A1"}));
}

// Another workstation holds the database: opening the window and each OK
// say so once, and no read follows the first busy one (each would wait the
// busy time-out again): every action waits for the lock exactly once.
TEST_F(OverallEvaluationTest, ABusyDatabaseIsSaidOnceAndReadNoFurther)
{
    Article("A1", "Hammer", "WG1", "1");
    Head("Rechnung_Head", "R1", "16.03.2023", {{S("Kundennummer"), S("K2")}});
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")},
                                   {S("Gesamt"), S("30")}, {S("EK"), S("1")}});
    testsupport::LockElsewhere lock;
    ASSERT_TRUE(lock.Hold(db->file(), testsupport::LockMode::Exclusive));
    // Long enough for every wait to be told to the observer.
    const testsupport::BusyTimeoutFor busy(0, 600);
    int waits = 0;
    const testsupport::BusyWaitObserverFor observer([&](bool waiting) { waits += waiting ? 1 : 0; });
    scenario::Answer(ui::ReplyOK);
    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    EXPECT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(scenario::Rows(OverallYearList), 0);
    for (int tab : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(tab);
        scenario::ChooseTab(OverallTabPanel, tab);
        Run();
        waits = 0;
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(OverallOk);
        ASSERT_EQ(scenario::MessageTexts().size(), 1);
        EXPECT_TRUE(scenario::LastMessage().text.contains(DatabaseBusyText));
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(scenario::Rows(OverallTabs()[static_cast<size_t>(tab)].list), 0);
        EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    }
    lock.Release();
    scenario::ChooseTab(OverallTabPanel, 1);
    Run();
    ui::SetControlState(OverallTabs()[1].from, platform::MakeDate(2023, 1, 1));
    Press(OverallOk);
    EXPECT_EQ(scenario::Column(OverallTabs()[1].list, 0), QStringList({"A1"}));
    // The year table left empty while the database was held is read again.
    EXPECT_EQ(scenario::Column(OverallYearList, 0), QStringList({"2023"}));
}

// ---------------------------------------------------------------------------

class SerialNumberTest : public EvaluationTest {
protected:
    void SeedDeliveredAndInvoiced()
    {
        Article("A1", "Bohrmaschine");
        Head("Lieferschein_Head", "LS1", "01.02.2024", {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier\r\nWien")}});
        Position("Lieferschein_Pos", "LS1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")},
                                             {S("Artikelbezeichnung"), S("Bohrmaschine")}, {S("Menge"), S("1")},
                                             {S("Preis"), S("100")}, {S("Rabatt"), S("0")}, {S("Gesamt"), S("100")},
                                             {S("EK"), S("60")}, {S("SN"), S("SN-1")}});
        Head("Rechnung_Head", "RE1", "03.02.2024", {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier\r\nWien")}});
        Position("Rechnung_Pos", "RE1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")},
                                         {S("Artikelbezeichnung"), S("Bohrmaschine")}, {S("Menge"), S("1")},
                                         {S("Preis"), S("100")}, {S("Rabatt"), S("0")}, {S("Gesamt"), S("100")},
                                         {S("EK"), S("60")}, {S("SN"), S("SN-1")}});
        // Positions without a serial number, or with an empty article, are not listed.
        Position("Rechnung_Pos", "RE1", {{S("PosNr"), S("2")}, {S("ArtNr"), S("A1")}, {S("SN"), S("")}});
        Head("Angebote_Head", "AN9", "01.02.2024", {{S("Kundennummer"), S("K1")}});
        Position("Angebote_Pos", "AN9", {{S("PosNr"), S("1")}, {S("ArtNr"), S("")}, {S("SN"), S("X")}});
    }
};

TEST_F(SerialNumberTest, OneSerialNumberOnDeliveryNoteAndInvoice)
{
    SeedDeliveredAndInvoiced();
    // Two kinds renamed to the same label: the double click still opens the invoice.
    DocLabels.DocLabel[static_cast<size_t>(KindInfo(DocumentKind::DeliveryNote).labelIndex)] = S("Beleg");
    DocLabels.DocLabel[static_cast<size_t>(KindInfo(DocumentKind::Invoice).labelIndex)] = S("Beleg");
    std::vector<std::pair<DocumentKind, QString>> opened;
    loop::LoopSeams.OpenDocumentForChange = [&](DocumentKind kind, const QString& number) {
        opened.emplace_back(kind, number);
        return loop::DocumentOpening::Opened;
    };

    Open(CmdSerialNumberInquiry, SerialNumberEvaluationWindowNo);
    EXPECT_EQ(scenario::Status(90, 1), S("Seriennummernverwaltung"));
    EXPECT_EQ(scenario::State(SerialBySerialNumber), 1);
    EXPECT_FALSE(scenario::Enabled(SerialArticleField));
    EXPECT_FALSE(scenario::Enabled(SerialArticleSearch));
    EXPECT_EQ(scenario::Focused(), SerialNumberField);

    Enter(SerialNumberField, S("sn-1"), SerialFilterButton);
    ASSERT_EQ(scenario::Rows(SerialNumberList), 1);
    EXPECT_EQ(scenario::Row(SerialNumberList, 0), QStringList({"SN-1", "A1", "Bohrmaschine"}));
    scenario::DoubleClickListRow(SerialNumberList, 0);
    Run();
    ASSERT_EQ(scenario::Rows(SerialDocumentList), 2);
    EXPECT_EQ(scenario::Row(SerialDocumentList, 0),
              QStringList({"Beleg", "LS1", "01.02.2024", "K1", "Meier  |  Wien", "1", "100", "0", "100", "60", "40.00 %"}));
    EXPECT_EQ(scenario::Cell(SerialDocumentList, 1, 1), S("RE1"));

    // Sorted by number descending, the invoice is the first row now.
    ui::SortListByColumn(SerialDocumentList, 1, false);
    scenario::DoubleClickListRow(SerialDocumentList, 0);
    Run();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, DocumentKind::Invoice);
    EXPECT_EQ(opened[0].second, S("RE1"));

    // By article: every serial number of the article; switching empties the lists.
    scenario::ClickListRow(SerialNumberList, 0);
    Press(SerialByArticle);
    EXPECT_EQ(scenario::Rows(SerialNumberList), 0);
    EXPECT_EQ(scenario::Rows(SerialDocumentList), 0);
    EXPECT_EQ(scenario::Text(SerialNumberField), QString());
    EXPECT_TRUE(scenario::Enabled(SerialArticleField));
    Enter(SerialArticleField, S("a1"), SerialFilterButton);
    EXPECT_EQ(scenario::Column(SerialNumberList, 0), QStringList({"SN-1"}));
    // "Filter" without a chosen row only empties the document list.
    ui::SetControlState(SerialNumberList, -1);
    Press(SerialFilterButton);
    EXPECT_EQ(scenario::Rows(SerialDocumentList), 0);
}

// The search reads the eight kinds in turn: when the order positions cannot
// be read, the lists stay empty rather than showing the other kinds' part.
TEST_F(SerialNumberTest, AFailedReadLeavesTheListsEmpty)
{
    testsupport::AllowInvariantBreak(QStringLiteral("triggers"), QStringLiteral("the test renames a table to make a read fail"));
    SeedDeliveredAndInvoiced();
    db->Execute(S("ALTER TABLE Auftrag_Pos RENAME TO Auftrag_Pos_weg"));
    Open(CmdSerialNumberInquiry, SerialNumberEvaluationWindowNo);
    scenario::Answer(ui::ReplyOK);
    Enter(SerialNumberField, S("SN-1"), SerialFilterButton);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 35159_")));
    EXPECT_EQ(scenario::Rows(SerialNumberList), 0);
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    db->Execute(S("ALTER TABLE Auftrag_Pos_weg RENAME TO Auftrag_Pos"));

    Enter(SerialNumberField, S("SN-1"), SerialFilterButton);
    ASSERT_EQ(scenario::Rows(SerialNumberList), 1);
    db->Execute(S("ALTER TABLE Rechnung_Head RENAME TO Rechnung_Head_weg"));
    scenario::Answer(ui::ReplyOK);
    scenario::DoubleClickListRow(SerialNumberList, 0);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 35303_")));
    EXPECT_EQ(scenario::Rows(SerialDocumentList), 0);
    db->Execute(S("ALTER TABLE Rechnung_Head_weg RENAME TO Rechnung_Head"));
}

// ---------------------------------------------------------------------------
// Look

struct SerialLookCase {
    int width;
    int height;
};

class OverallAndSerialLook : public EvaluationTest, public ::testing::WithParamInterface<SerialLookCase> {};

TEST_P(OverallAndSerialLook, WindowsFitWithoutOverlap)
{
    const SerialLookCase& c = GetParam();
    Article("A1", "Bohrmaschine");
    db->Insert(S("Warengruppen"), {{S("WG"), S("WG2")}});
    const char* dates[] = {"03.01.2023", "17.04.2023", "28.11.2023", "09.02.2024", "21.08.2024", "02.03.2025"};
    int n = 0;
    for (const char* date : dates) {
        const QByteArray number = QByteArray("R") + QByteArray::number(++n);
        Head("Rechnung_Head", number.constData(), date, {{S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier\r\nWien")}});
        Position("Rechnung_Pos", number.constData(), {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")},
                                                      {S("Menge"), S("3")}, {S("Preis"), S("4115.20")},
                                                      {S("Gesamt"), S("12345.60")}, {S("EK"), S("2500")},
                                                      {S("SN"), S("SN-%1").arg(n)}});
    }
    testsupport::ReopenMainWindowAtSize(c.width, c.height);
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    const QString size = QStringLiteral("%1x%2").arg(c.width).arg(c.height);

    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    scenario::DoubleClickListRow(OverallYearList, 1);
    Run();
    Press(OverallOk);
    for (int page = 5; page >= 0; --page) {
        scenario::ChooseTab(OverallTabPanel, page);
        scenario::Pump();
    }
    Run();
    EXPECT_GE(scenario::Rows(OverallTabs()[0].list), 2);
    EXPECT_EQ(scenario::SettledLayoutFaults(OverallEvaluationWindowNo), QStringList());
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(OverallEvaluationWindowNo,
                                         folder + QStringLiteral("/evaluation_overall_%1.png").arg(size)));
    }

    Open(CmdSerialNumberInquiry, SerialNumberEvaluationWindowNo);
    Press(SerialByArticle);
    Enter(SerialArticleField, S("A1"), SerialFilterButton);
    scenario::ClickListRow(SerialNumberList, 2);
    Press(SerialFilterButton);
    EXPECT_EQ(scenario::Rows(SerialDocumentList), 1);
    EXPECT_EQ(scenario::SettledLayoutFaults(SerialNumberEvaluationWindowNo), QStringList());
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(SerialNumberEvaluationWindowNo,
                                         folder + QStringLiteral("/evaluation_serial_%1.png").arg(size)));
    }

    // The progress window as the computations show it.
    {
        CalculationProgress progress(200, QStringLiteral("Berechne Umsatzliste ("));
        for (int i = 0; i < 120; ++i)
            progress.Step(QStringLiteral("R%1").arg(i));
        EXPECT_EQ(scenario::SettledLayoutFaults(CalculationProgressWindowNo), QStringList());
        if (!folder.isEmpty()) {
            EXPECT_TRUE(scenario::Screenshot(CalculationProgressWindowNo,
                                             folder + QStringLiteral("/calculation_progress_%1.png").arg(size)));
        }
    }
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    EXPECT_EQ(LastCalculationProgress().text, S("Berechne Umsatzliste (R119)"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OverallAndSerialLook, ::testing::Values(SerialLookCase{1024, 768}, SerialLookCase{800, 600}),
                         [](const ::testing::TestParamInfo<SerialLookCase>& info) {
                             return std::to_string(info.param.width);
                         });

} // namespace
