// The InfoCenter's document lists, filter, notes of a day and the note dialog.
#include "app/base/windows/documents.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "tests/loop/loop_fixture.h"
#include "app/documents/print/document_print.h"

#include "app/loop/infocenter_handlers.h"
#include "app/loop/infocenter_lists.h"
#include "app/loop/seams.h"
#include "app/shell/settings.h"
#include "app/shell/data_import_window.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "app/shell/workspace/notes_store.h"
#include "app/base/commands/documents.h"
#include "app/base/commands/settings.h"
#include "platform/db/database.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/os/worker_processes.h"
#include "platform/print/print.h"
#include "platform/print/print_testing.h"
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_list_source.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <iostream>
#include <utility>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;
using platform::DateValue;

// The mask for every day the tests store or compare, in the day.month.year form the Datum columns
// hold, for example 14.12.2026.
const QString kMask = QStringLiteral("%dd.%mm.%yyyy");

QString Day(DateValue value)
{
    return platform::FormatDateTime(kMask, value);
}

// Today is rebuilt from its year, month and day, so any time of day in CurrentDate is dropped. Day
// arithmetic and comparisons with stored days then match whole days.
DateValue Today()
{
    const DateValue now = platform::CurrentDate();
    return platform::MakeDate(platform::YearOf(now), platform::MonthOf(now), platform::DayOf(now));
}

// Today minus `days` calendar days, as text: DaysAgo(0) is today and DaysAgo(1) is yesterday.
QString DaysAgo(int days)
{
    return Day(platform::AddToDate(Today(), platform::DateUnit::UnitDay, -days));
}

// Each seeded head without positions gets the one position behind its
// totals (a text line of quantity 1 at its net amount, its gross amount as
// the position's gross), so that a head's totals are its positions' sums as
// every save writes them.
void PositionsBehindHeads(testsupport::TempDatabase& db, const char* head = "Rechnung_Head",
                          const char* positions = "Rechnung_Pos")
{
    // The heads' totals are seeded without a rate, so the line has no VAT
    // of its own to split its gross.
    testsupport::AllowInvariantBreak(QStringLiteral("position amounts"),
                                     QStringLiteral("seeded net and gross totals without their rate"));
    // %1 is the head table and %2 the position table. The NOT EXISTS adds positions only to heads
    // that still lack them, so the helper can be called again after every single insert, as the
    // filter test does, without doubling any position.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %2 (BelegNr, PosNr, Artikelbezeichnung, Menge, Preis, Gesamt, Brutto) "
                                          "SELECT BelegNr, '1', 'Ware', '1', Betrag, Betrag, Inklusive FROM %1 h "
                                          "WHERE NOT EXISTS (SELECT 1 FROM %2 p WHERE p.BelegNr = h.BelegNr)")
                               .arg(QLatin1String(head), QLatin1String(positions))));
}

// The invoices marked "erledigt" paid in full, as the open items window
// books a payment of the whole amount: its row with the amount and no
// discount, the amount as what was paid.
void PaySettledInvoices(testsupport::TempDatabase& db)
{
    // One payment row per settled invoice, all under payment number ZB-1. Each is dated as its
    // invoice and pays the invoice's gross amount with a discount of 0.00.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Zahlungseingang (BelegNr, Datum, RechnungNr, Zahlungsbetrag, Skonto) "
                                          "SELECT 'ZB-1', Datum, BelegNr, Inklusive, '0.00' FROM Rechnung_Head "
                                          "WHERE Status = 'erledigt'")));
    // The head's paid amount is set to its gross as well, so the head and its payment row agree.
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE Rechnung_Head SET Zahlung = Inklusive WHERE Status = 'erledigt'")));
}

// Seeds `count` open invoices numbered 1 to count, all dated yesterday for customer K1. Invoice i
// has net i.00 and gross i*12/10 by integer division, without decimals: i = 5 gives 6, and i = 1
// gives 1.
void SeedInvoices(testsupport::TempDatabase& db, int count)
{
    std::vector<testsupport::Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({{QStringLiteral("BelegNr"), platform::IntegerToText(i)},
                        {QStringLiteral("Datum"), DaysAgo(1)},
                        {QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                        {QStringLiteral("Adresse"), QStringLiteral("Kunde ") + platform::IntegerToText(i)},
                        {QStringLiteral("Status"), QStringLiteral("offen")},
                        {QStringLiteral("Betrag"), platform::IntegerToText(i) + QStringLiteral(".00")},
                        {QStringLiteral("Inklusive"), platform::IntegerToText(i * 12 / 10)}});
    // All heads go in at once. Their positions are added afterwards, so each head's totals equal
    // its positions' sums.
    ASSERT_TRUE(db.InsertRows(QStringLiteral("Rechnung_Head"), rows));
    PositionsBehindHeads(db);
}

// Adds nothing to LoopTest. The tests use its database, Run and Restart as they are.
class InfoCenterTest : public LoopTest {};

TEST_F(InfoCenterTest, InvoiceTabShowsTheNewest500AndSumsAll)
{
    // 620 invoices, more than the 500 the invoice tab shows at first.
    SeedInvoices(*db, 620);
    // Both fields are set to "keep" so the end of the test can show that filling the lists left
    // the open document unchanged.
    OpenDocument.CurrentDocumentNumber = QStringLiteral("keep");
    OpenDocument.CurrentPartnerNo = QStringLiteral("keep");
    scenario::ChooseTab(820, 4);
    Run();
    // Choosing the invoice tab sets the document base to 3000, the same base the print tests later
    // see for invoices.
    EXPECT_EQ(OpenDocument.CurrentDocBase, 3000);
    ASSERT_EQ(scenario::Rows(3150), 500);
    // Newest first: row 0 is invoice 620, and row 499 is 620 - 499 = 121.
    EXPECT_EQ(scenario::Cell(3150, 0, 1), QStringLiteral("620"));
    EXPECT_EQ(scenario::Cell(3150, 499, 1), QStringLiteral("121"));
    EXPECT_EQ(scenario::Cell(3150, 0, 3), QStringLiteral("Kunde 620"));
    // Netto is padded to 10 characters, never cut.
    EXPECT_EQ(scenario::Cell(3150, 0, 5), QStringLiteral("    620.00"));
    EXPECT_EQ(scenario::Status(MainStatusBar, 1), QStringLiteral("Anzahl Belege: 500"));
    // The net sum covers all 620 invoices, not only the 500 shown: 1 + 2 + ... + 620 = 620 × 621 /
    // 2 = 192510.
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), QStringLiteral("Nettosumme: 192510.00 EUR"));

    // After this click the list holds all 620 rows in table order, starting at invoice 1, and the
    // net sum stays the same.
    scenario::Click(846);
    Run();
    ASSERT_EQ(scenario::Rows(3150), 620);
    EXPECT_EQ(scenario::Cell(3150, 0, 1), QStringLiteral("1"));
    // In this list the net amount 1.00 appears without the padding that "    620.00" had in the
    // tab's first list.
    EXPECT_EQ(scenario::Cell(3150, 0, 5), QStringLiteral("1.00"));
    EXPECT_EQ(scenario::Status(MainStatusBar, 1), QStringLiteral("Anzahl Belege: 620"));
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), QStringLiteral("Nettosumme: 192510.00 EUR"));
    // Filling lists leaves the open document alone.
    EXPECT_EQ(OpenDocument.CurrentDocumentNumber, QStringLiteral("keep"));
    EXPECT_EQ(OpenDocument.CurrentPartnerNo, QStringLiteral("keep"));
}

// The InfoCenter opens on its notes: a document list is made when its tab is
// first shown, or when the list is first asked for by its number (as the
// document windows do), with the columns of its kind.
TEST_F(InfoCenterTest, DocumentListsAreMadeWhenFirstShownOrAskedFor)
{
    // Tells whether a control with the given number has been created in the InfoCenter window yet.
    const auto built = [](int list) {
        for (const ui::ControlInfo& control : ui::ControlsOfWindow(InfoCenterWindowNo))
            if (control.number == list)
                return true;
        return false;
    };
    EXPECT_TRUE(built(workspace::NotesList));
    // Before any tab is chosen, only the notes list exists; neither document list has been
    // created.
    EXPECT_FALSE(built(3150));
    EXPECT_FALSE(built(150));

    SeedInvoices(*db, 3);
    scenario::ChooseTab(820, 4);
    Run();
    EXPECT_TRUE(built(3150));
    EXPECT_EQ(scenario::Rows(3150), 3);
    EXPECT_EQ(ui::ListCellText(3150, -1, 1), QStringLiteral("RechnungNr"));
    EXPECT_FALSE(built(150));

    // Asking list 150 for its header text is enough to create it, with the same number of columns
    // as the invoice list.
    EXPECT_EQ(ui::ListCellText(150, -1, 1), QStringLiteral("BestellungNr"));
    EXPECT_TRUE(built(150));
    EXPECT_EQ(ui::ListColumnCount(150), ui::ListColumnCount(3150));
}

TEST_F(InfoCenterTest, LongNetAmountIsKeptWhole)
{
    // Only number and net amount are set. The amount has 11 characters, more than the 10 the
    // column pads to, and must appear uncut both in the cell and in the sum.
    db->Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                 {QStringLiteral("Betrag"), QStringLiteral("12345678.90")}});
    PositionsBehindHeads(*db);
    scenario::ChooseTab(820, 4);
    Run();
    EXPECT_EQ(scenario::Cell(3150, 0, 5), QStringLiteral("12345678.90"));
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), QStringLiteral("Nettosumme: 12345678.90 EUR"));
}

TEST_F(InfoCenterTest, FilterByStatusDateRangeAndText)
{
    // Inserts one invoice head and, straight after, its position. The address is read as UTF-8 so
    // that umlauts and the CR LF of invoice 1 stay as typed.
    auto invoice = [&](const char* nr, const QString& date, const char* status, const char* address,
                       const char* customer) {
        db->Insert(QStringLiteral("Rechnung_Head"),
                   {{QStringLiteral("BelegNr"), QString::fromLatin1(nr)},
                    {QStringLiteral("Datum"), date},
                    {QStringLiteral("Kundennummer"), QString::fromLatin1(customer)},
                    {QStringLiteral("Adresse"), QString::fromUtf8(address)},
                    {QStringLiteral("Status"), QString::fromLatin1(status)},
                    {QStringLiteral("Betrag"), QStringLiteral("10.00")}});
        PositionsBehindHeads(*db);
    };
    // The first filter keeps invoice 2 from a year ago but not open invoice 3 from 400 days ago.
    // The date range in effect therefore reaches back at least one year but not 400 days.
    const QString yearAgo = Day(platform::AddToDate(Today(), platform::DateUnit::UnitYear, -1));
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K2")},
                                          {QStringLiteral("Name1"), QStringLiteral("Maier KG")}});
    // Invoice 1's address holds a CR LF line break, which the list shows as "  |  " between the
    // two parts.
    invoice("1", Day(Today()), "offen", "Müller GmbH\r\nWien", "K1");
    invoice("2", yearAgo, "offen", "Maier KG", "K2");
    invoice("3", Day(platform::AddToDate(Today(), platform::DateUnit::UnitDay, -400)), "offen", "Müller alt", "K1");
    invoice("4", DaysAgo(3), "erledigt", "Müller GmbH", "K1");
    invoice("5", DaysAgo(3), "teilgeliefert", "Huber", "K3");

    scenario::ChooseTab(820, 4);
    Run();
    // Only open invoices: 1, 2 and 3 are open, but 3 lies outside the date range. Two rows remain,
    // with a sum of 2 × 10.00.
    scenario::ChooseEntry(840, 1); // nur offen
    scenario::Click(845);
    Run();
    EXPECT_EQ(scenario::Column(3150, 1), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(scenario::Cell(3150, 0, 3), QStringLiteral("Müller GmbH  |  Wien"));
    EXPECT_EQ(scenario::Status(MainStatusBar, 1), QStringLiteral("Anzahl Belege: 2"));
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), QStringLiteral("Nettosumme: 20.00 EUR"));

    scenario::ChooseEntry(840, 0); // alle
    // Back to all statuses: "Müller" matches invoices 1 and 4 within the range. Invoice 3 matches
    // too but is too old.
    scenario::Type(844, QStringLiteral("Müller"));
    scenario::Click(845);
    Run();
    EXPECT_EQ(scenario::Column(3150, 1), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));

    // With the search option on document number, label 834 reads "Belegnummer", and Return filters
    // just as the button does.
    scenario::ChooseEntry(841, 1); // Belegnummer
    scenario::Type(844, QStringLiteral("5"));
    scenario::Key(ui::KeyReturn); // Return filters too
    Run();
    EXPECT_EQ(scenario::Column(3150, 1), (QStringList{QStringLiteral("5")}));
    EXPECT_EQ(scenario::Text(834), QStringLiteral("Belegnummer"));

    // A number is a key: the blanks around it are no part of it.
    scenario::Type(844, QStringLiteral(" 5 "));
    scenario::Click(845);
    Run();
    EXPECT_EQ(scenario::Column(3150, 1), (QStringList{QStringLiteral("5")}));

    // A customer number is found by the one key rule, as it is stored.
    scenario::ChooseEntry(841, 2); // KundenNr
    // Upper case, lower case, and surrounding blanks or a tab all find customer K1's invoices
    // within the range, 1 and 4.
    for (const char* typed : {"K1", "k1", " K1\t"}) {
        SCOPED_TRACE(typed);
        scenario::Type(844, QString::fromLatin1(typed));
        scenario::Click(845);
        Run();
        EXPECT_EQ(scenario::Column(3150, 1), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    }

    // Text that looks like SQL is just text.
    scenario::Type(844, QStringLiteral("' OR '1'='1"));
    scenario::Click(845);
    Run();
    // The quotes are searched as literal address text and match nothing, so the list is empty
    // rather than full.
    EXPECT_EQ(scenario::Rows(3150), 0);
}

// A whole date typed over the selected "von Datum" is the filter's date when
// Return filters at once, without leaving the field first.
TEST_F(InfoCenterTest, ADateTypedOverTheFromDateFiltersWithReturn)
{
    // Invoice 1 is 400 days old, outside the default range. The from-date typed 500 days back must
    // widen the range to include it.
    for (const auto& [nr, day] : {std::pair{"1", DaysAgo(400)}, std::pair{"2", DaysAgo(0)}}) {
        db->Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QString::fromLatin1(nr)},
                                                     {QStringLiteral("Datum"), day},
                                                     {QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                                     {QStringLiteral("Adresse"), QStringLiteral("Meier")},
                                                     {QStringLiteral("Status"), QStringLiteral("offen")},
                                                     {QStringLiteral("Betrag"), QStringLiteral("10.00")}});
    }
    PositionsBehindHeads(*db);
    scenario::ChooseTab(820, 4);
    Run();
    // The date is typed and Return is pressed without leaving the field first. The field keeps the
    // typed day, and both invoices are listed.
    scenario::Type(842, DaysAgo(500));
    scenario::Key(ui::KeyReturn);
    Run();
    EXPECT_EQ(scenario::Text(842), DaysAgo(500));
    EXPECT_EQ(scenario::Column(3150, 1), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(InfoCenterTest, SearchOptionNamesThePartnerOfTheKind)
{
    // Before a document tab is chosen, the search option list is disabled. It becomes enabled on a
    // document tab and disabled again on tab 0.
    EXPECT_FALSE(scenario::Enabled(841));
    scenario::ChooseTab(820, 7); // purchase orders
    Run();
    EXPECT_TRUE(scenario::Enabled(841));
    // The third entry names the partner number of the tab's kind: LiefNr on tab 7, KundenNr on tab
    // 1.
    EXPECT_EQ(ui::ComboEntryText(841, 2), QStringLiteral("LiefNr"));
    EXPECT_EQ(OpenDocument.CurrentDocBase, 0);
    scenario::ChooseTab(820, 1);
    Run();
    EXPECT_EQ(ui::ComboEntryText(841, 2), QStringLiteral("KundenNr"));
    scenario::ChooseTab(820, 0);
    Run();
    EXPECT_FALSE(scenario::Enabled(841));
    // On tab 0, the notes, the status bar's second field reads "Notizen" instead of a net sum.
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), QStringLiteral("Notizen"));
}

TEST_F(InfoCenterTest, NewOnADocumentTabOpensTheKindWithoutClosing)
{
    // Counts runs of action 4501, which New on tab 1 must trigger exactly once.
    ActionCounter quote(4501);
    scenario::ChooseTab(820, 1);
    Run();
    // An edit flag set beforehand must be cleared by New, and the document base becomes 6000.
    // Window 2 must still exist afterwards, since nothing was closed.
    OpenDocument.EditExistingDoc = 1;
    scenario::Click(800);
    Run();
    EXPECT_EQ(quote.count, 1);
    EXPECT_EQ(OpenDocument.EditExistingDoc, 0);
    EXPECT_EQ(OpenDocument.CurrentDocBase, 6000);
    EXPECT_TRUE(ui::WindowExists(2));
}

TEST_F(InfoCenterTest, TillButtonNeedsTheTillRight)
{
    ActionCounter till(4582);
    // The rights string differs from the full one only in its last place. With it, the till button
    // runs no action; with all eight places set, it runs once.
    Restart(QStringLiteral("11111110"));
    scenario::Click(810);
    Run();
    EXPECT_EQ(till.count, 0);
    Restart(QStringLiteral("11111111"));
    scenario::Click(810);
    Run();
    EXPECT_EQ(till.count, 1);
    EXPECT_TRUE(ui::WindowExists(2));
}

// ---- notes ----------------------------------------------------------------

void Note(testsupport::TempDatabase& db, const char* nr, const QString& date, const char* text, const char* user,
          const char* repetition, const char* status = "offen")
{
    // Inserts one note row. Text, user and repetition are read as UTF-8 for their umlauts; number
    // and status are read as Latin-1.
    db.Insert(QStringLiteral("Notizen"), {{QStringLiteral("Nummer"), QString::fromLatin1(nr)},
                                          {QStringLiteral("Datum"), date},
                                          {QStringLiteral("NoteText"), QString::fromUtf8(text)},
                                          {QStringLiteral("Benutzer"), QString::fromUtf8(user)},
                                          {QStringLiteral("Wiederholung"), QString::fromUtf8(repetition)},
                                          {QStringLiteral("Status"), QString::fromLatin1(status)}});
}

// Chooses a day in the calendar (through another day, so that the calendar
// reports a change even when the day is already shown).
void ChooseDay(DateValue day)
{
    // Going through 1 January 2000 first makes the second choice a change even when the day is
    // already shown. The pending events are then run, so the notes list is refilled.
    scenario::ChooseValue(2840, platform::MakeDate(2000, 1, 1));
    scenario::ChooseValue(2840, day);
    vendrana::loop::RunPendingEvents();
}

QStringList NoteTexts()
{
    // Each note takes two rows, its own and an empty separator, so only every second row is read.
    // Column 2 holds the note's text.
    QStringList texts;
    for (int row = 0; row < scenario::Rows(2850); row += 2)
        texts << scenario::Cell(2850, row, 2);
    return texts;
}

TEST_F(InfoCenterTest, NotesOfAChosenDayWithRepetitions)
{
    // 14.12.2026 is a Monday.
    Note(*db, "1", QStringLiteral("14.12.2026"), "heute", "Chef", "Einmalig");
    // Weekly from Monday 7 December, one week before. Monthly from the 14th of January. Yearly
    // from 14 December two years back.
    Note(*db, "2", QStringLiteral("07.12.2026"), "wöchentlich", "Anna", "Wöchentlich");
    Note(*db, "3", QStringLiteral("14.01.2026"), "monatlich", "Alle Benutzer", "Monatlich");
    Note(*db, "4", QStringLiteral("14.12.2024"), "jährlich", "Chef", "Jährlich");
    // A yearly note on 13 December, which is not the chosen day's date; the expected list leaves
    // it out.
    Note(*db, "5", QStringLiteral("13.12.2025"), "Tag im Jahr", "Chef", "Jährlich");
    Note(*db, "6", QStringLiteral("01.01.2020"), "täglich", "Anna", "Täglich");
    // A one-time note of Anna on the chosen day; the expected list leaves it out as well.
    Note(*db, "7", QStringLiteral("14.12.2026"), "fremd", "Anna", "Einmalig");
    Note(*db, "8", QStringLiteral("14.12.2026"), "(INFO) Überfällige Rechnungen per 14.12.2026: EUR 5.00",
         "Alle Benutzer", "Einmalig");
    ChooseDay(platform::MakeDate(2026, 12, 14));
    // Repeating notes carry their repetition in brackets, while one-time notes and the INFO note
    // are shown as stored. The order follows the note numbers 1, 2, 3, 4, 6 and 8.
    EXPECT_EQ(NoteTexts(), (QStringList{QStringLiteral("heute"), QStringLiteral("(Wöchentlich) wöchentlich"),
                                        QStringLiteral("(Monatlich) monatlich"), QStringLiteral("(Jährlich) jährlich"),
                                        QStringLiteral("(Täglich) täglich"),
                                        QStringLiteral("(INFO) Überfällige Rechnungen per 14.12.2026: EUR 5.00")}));
    // Every note is followed by a shaded, empty separator row.
    EXPECT_EQ(scenario::Rows(2850), 12);
    // Row 1 is the separator after the first note, with every cell empty. Column 3 of row 0 holds
    // note number 1.
    EXPECT_TRUE(scenario::Row(2850, 1).join(QString()).isEmpty());
    EXPECT_EQ(scenario::Cell(2850, 0, 3), QStringLiteral("1"));
}

TEST_F(InfoCenterTest, OverdueNoteFollowsTheOpenItemsRightInTheCalendarToo)
{
    // The rights string has a 0 in its fourth place. With it, the overdue INFO note stays hidden
    // in the calendar, under "Alle anzeigen" and under a text filter.
    Restart(QStringLiteral("11101111"));
    Note(*db, "8", QStringLiteral("14.12.2026"), "(INFO) Überfällige Rechnungen per 14.12.2026: EUR 5.00",
         "Alle Benutzer", "Einmalig");
    Note(*db, "9", QStringLiteral("14.12.2026"), "anderes", "Alle Benutzer", "Einmalig");
    ChooseDay(platform::MakeDate(2026, 12, 14));
    EXPECT_EQ(NoteTexts(), (QStringList{QStringLiteral("anderes")}));
    scenario::Click(846); // "Alle anzeigen" hides it too
    Run();
    EXPECT_EQ(NoteTexts(), (QStringList{QStringLiteral("anderes")}));
    // Even a filter for its own word "INFO" finds nothing, and "anderes" drops out because it does
    // not contain the word.
    scenario::Type(844, QStringLiteral("INFO"));
    scenario::Click(845);
    Run();
    EXPECT_TRUE(NoteTexts().isEmpty());
}

TEST_F(InfoCenterTest, NewNoteIsNumberedAndStored)
{
    // The counter is 41, so the dialog proposes 42, and storing the note moves the counter to 42.
    db->Execute(QStringLiteral("UPDATE Einstellungen SET Note_BelegNr = '41'"));
    ChooseDay(platform::MakeDate(2026, 12, 24));
    scenario::Click(800);
    Run();
    ASSERT_TRUE(ui::WindowExists(102));
    EXPECT_EQ(scenario::Text(2811), QStringLiteral("42"));
    EXPECT_EQ(scenario::Text(2810), QStringLiteral("24.12.2026"));
    // A new note is for "Alle Benutzer" and dated on the day chosen in the calendar.
    EXPECT_EQ(scenario::Text(2814), QStringLiteral("Alle Benutzer"));
    scenario::Type(2812, QStringLiteral("Geschenke kaufen"));
    scenario::Click(2823); // Monatlich
    scenario::Click(2898);
    Run();
    EXPECT_FALSE(ui::WindowExists(102));
    EXPECT_TRUE(ui::WindowExists(2));
    // The columns are looked up by name, so the checks do not depend on the column order of
    // Notizen.
    const auto rows = db->Rows(QStringLiteral("SELECT * FROM Notizen"));
    ASSERT_EQ(rows.size(), 1u);
    auto value = [&](const char* column) {
        for (const auto& [name, text] : rows.front())
            if (name == QLatin1String(column))
                return text;
        return QString();
    };
    EXPECT_EQ(value("Nummer"), QStringLiteral("42"));
    EXPECT_EQ(value("Datum"), QStringLiteral("24.12.2026"));
    EXPECT_EQ(value("NoteText"), QStringLiteral("Geschenke kaufen"));
    EXPECT_EQ(value("Benutzer"), QStringLiteral("Alle Benutzer"));
    EXPECT_EQ(value("Wiederholung"), QStringLiteral("Monatlich"));
    EXPECT_EQ(value("Status"), QStringLiteral("offen"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Note_BelegNr FROM Einstellungen")), QStringLiteral("42"));
}

// Esc leaves each dialog of the InfoCenter ("Info", "Notiz", "Journaldruck")
// as its cancel button (or close box) does: back to the InfoCenter, nothing stored. In "Notiz" an Esc
// that closes the open list of "Notiz für" closes only that list, so the
// typed text stays.
TEST_F(InfoCenterTest, InfoNoteAndJournalDialogsTakeEscAsTheirCancel)
{
    // Each of the three dialogs is opened and closed with Esc, and the InfoCenter must be the
    // window left afterwards.
    scenario::Command(CmdAbout);
    Run();
    ASSERT_TRUE(ui::WindowExists(InfoWindowNo));
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(InfoWindowNo));
    EXPECT_TRUE(ui::WindowExists(InfoCenterWindowNo));

    scenario::Click(800);
    Run();
    ASSERT_TRUE(ui::WindowExists(NoteDialogWindowNo));
    scenario::Type(2812, QStringLiteral("Rückruf"));
    // Field 2814 is a combo box. Its popup is opened directly and waited for, then Esc is sent to
    // the popup's view itself.
    auto* users = qobject_cast<QComboBox*>(scenario::Widget(2814));
    ASSERT_NE(users, nullptr);
    users->showPopup();
    ASSERT_TRUE(scenario::WaitFor([users] { return users->view()->isVisible(); }));
    QTest::keyClick(users->view(), Qt::Key_Escape);
    Run();
    EXPECT_FALSE(users->view()->isVisible());
    ASSERT_TRUE(ui::WindowExists(NoteDialogWindowNo));
    // That Esc closed only the popup: the dialog and the typed "Rückruf" remain.
    EXPECT_EQ(scenario::Text(2812), QStringLiteral("Rückruf"));
    // Focus returns to the text field, so the next Esc reaches the dialog and cancels it.
    ui::FocusControl(2812);
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(NoteDialogWindowNo));
    EXPECT_TRUE(ui::WindowExists(InfoCenterWindowNo));
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 0);

    // The journal print is opened from the invoice tab, chosen through workspace::TabPanel.
    scenario::ChooseTab(workspace::TabPanel, 4);
    Run();
    scenario::Command(CmdDocumentJournal);
    Run();
    ASSERT_TRUE(ui::WindowExists(DocumentJournalPrintWindowNo));
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(DocumentJournalPrintWindowNo));
    EXPECT_TRUE(ui::WindowExists(InfoCenterWindowNo));
    // None of the three closings left a message box behind.
    EXPECT_TRUE(scenario::Dialogs().empty());
}

TEST_F(InfoCenterTest, NoteNumberIsDrawnWhenStored)
{
    // From counter 5 the dialog shows 6, but the number is drawn only on OK. With the counter
    // moved to 6 meanwhile, the note is stored as 7, not as a second 6.
    db->Execute(QStringLiteral("UPDATE Einstellungen SET Note_BelegNr = '5'"));
    scenario::Click(800);
    Run();
    EXPECT_EQ(scenario::Text(2811), QStringLiteral("6"));
    // Another workstation stores note 6 meanwhile.
    db->Execute(QStringLiteral("UPDATE Einstellungen SET Note_BelegNr = '6'"));
    scenario::Type(2812, QStringLiteral("zweite"));
    scenario::Click(2898);
    Run();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Nummer FROM Notizen")), QStringLiteral("7"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Note_BelegNr FROM Einstellungen")), QStringLiteral("7"));
}

TEST_F(InfoCenterTest, OpenNoteForChangeThenCancelThenNew)
{
    const QString today = Day(Today());
    // Note 3 repeats weekly, and the counter stands at 3, so a later new note gets 4.
    Note(*db, "3", today, "alt", "Chef", "Wöchentlich");
    db->Execute(QStringLiteral("UPDATE Einstellungen SET Note_BelegNr = '3'"));
    ChooseDay(Today());
    // Two rows: the note and its separator.
    ASSERT_EQ(scenario::Rows(2850), 2);
    scenario::DoubleClickListRow(2850, 0);
    Run();
    ASSERT_TRUE(ui::WindowExists(102));
    EXPECT_EQ(scenario::Text(2811), QStringLiteral("3"));
    EXPECT_EQ(scenario::Text(2812), QStringLiteral("alt"));
    // The weekly option 2822 is checked to match the note's repetition.
    EXPECT_EQ(scenario::State(2822), 1);
    scenario::Type(2812, QStringLiteral("geändert"));
    scenario::Click(2898);
    Run();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT NoteText FROM Notizen WHERE Nummer = '3'")),
              QStringLiteral("geändert"));
    // The change updated note 3 in place and added no second row.
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 1);

    // Button 802 opens the selected note again, and 2899 closes it unchanged. New then numbers
    // from counter 3, giving 4.
    scenario::ClickListRow(2850, 0);
    scenario::Click(802);
    Run();
    ASSERT_TRUE(ui::WindowExists(102));
    scenario::Click(2899);
    Run();
    scenario::Click(800);
    Run();
    scenario::Type(2812, QStringLiteral("neu"));
    scenario::Click(2898);
    Run();
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 2);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT NoteText FROM Notizen WHERE Nummer = '4'")), QStringLiteral("neu"));
}

// The other workstation: changes the text of note 3 to the text in the
// variable, as its note dialog stores it.
TEST(NoteChangedElsewhere, Worker)
{
    // Runs only as the helper process and is skipped in the normal test run.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the changed-note test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // Reads note 3 as the note dialog does and changes only its text, to the value handed in
    // VENDRANA_NOTE_TEXT. It stores the note through UpdateNote, and "done" on stdout tells the
    // waiting test it succeeded.
    const workspace::NotesRead read = workspace::ReadNoteByNumber(QStringLiteral("3"));
    ASSERT_TRUE(read.ok && read.rows.size() == 1);
    workspace::NoteRow note = read.rows.front();
    note.text = qEnvironmentVariable("VENDRANA_NOTE_TEXT");
    std::cout << (workspace::UpdateNote(note, true).ok ? "done" : "failed note") << std::endl;
    platform::db::CloseDatabase(0);
}

// A note open for change while another workstation changes it: a field
// only the other changed keeps its change beside the user's; the same
// field changed there and here is said in the one wording, nothing is
// written, the dialog shows the user's text, and a second OK stores it.
TEST_F(InfoCenterTest, ANoteChangedElsewhereWhileOpenLosesNoChange)
{
    // Starts the worker on this test's database file and waits until it reports one "done".
    const auto otherWorkstationWrites = [&](const char* text) {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("NoteChangedElsewhere.Worker"), db->file(), 0,
                                  {{QStringLiteral("VENDRANA_NOTE_TEXT"), QString::fromUtf8(text)}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    };
    const QString today = Day(Today());
    // The other workstation changes the text while this dialog changes only the details. Both
    // changes are kept: "Rückruf erledigt|Details von A".
    Note(*db, "3", today, "Rückruf Łódź", "Chef", "Einmalig");
    ChooseDay(Today());
    scenario::DoubleClickListRow(2850, 0);
    Run();
    ASSERT_TRUE(ui::WindowExists(102));
    otherWorkstationWrites("Rückruf erledigt");
    scenario::Type(2813, QStringLiteral("Details von A"));
    scenario::Click(2898);
    Run();
    EXPECT_EQ(scenario::MessageTexts(), QStringList());
    EXPECT_FALSE(ui::WindowExists(102));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT NoteText || '|' || NoteDetail FROM Notizen")),
              QStringLiteral("Rückruf erledigt|Details von A"));

    ChooseDay(Today());
    scenario::DoubleClickListRow(2850, 0);
    Run();
    ASSERT_TRUE(ui::WindowExists(102));
    // Now both sides change the text. The store shows the conflict, writes nothing and keeps "von
    // A" in the dialog; a second OK then writes it over "von B" with the details kept.
    otherWorkstationWrites("von B");
    scenario::Type(2812, QStringLiteral("von A"));
    // OK is queued before the click, for the message the conflict raises.
    scenario::Answer(ui::ReplyOK);
    scenario::Click(2898);
    Run();
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::MessageTexts().first().startsWith(
        QStringLiteral("Die Notiz 3 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz geändert.")))
        << scenario::MessageTexts().first().toStdString();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT NoteText FROM Notizen")), QStringLiteral("von B"));
    ASSERT_TRUE(ui::WindowExists(102));
    EXPECT_EQ(scenario::Text(2812), QStringLiteral("von A"));
    scenario::Click(2898);
    Run();
    EXPECT_FALSE(ui::WindowExists(102));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT NoteText || '|' || NoteDetail FROM Notizen")),
              QStringLiteral("von A|Details von A"));
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 1);
}

TEST_F(InfoCenterTest, ChangeOfANoteDeletedMeanwhileIsReportedNotStored)
{
    const QString today = Day(Today());
    Note(*db, "3", today, "alt", "Chef", "Einmalig");
    ChooseDay(Today());
    scenario::DoubleClickListRow(2850, 0);
    Run();
    ASSERT_TRUE(ui::WindowExists(102));
    // Another workstation deletes the note meanwhile.
    db->Execute(QStringLiteral("DELETE FROM Notizen"));
    scenario::Type(2812, QStringLiteral("geändert"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(2898);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Die Notiz 3 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.")))
        << scenario::LastMessage().text.toStdString();
    // The change is not stored as a new note: the table stays empty, and the typed text waits in
    // the dialog.
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 0);
    // What was typed stays in the open dialog; "Abbrechen" leaves it.
    ASSERT_TRUE(ui::WindowExists(102));
    EXPECT_EQ(scenario::Text(2812), QStringLiteral("geändert"));
    scenario::Click(2899);
    Run();
    EXPECT_FALSE(ui::WindowExists(102));
}

TEST_F(InfoCenterTest, DeleteNoteRemovesItsRowAndSeparator)
{
    const QString today = Day(Today());
    Note(*db, "1", today, "eins", "Chef", "Einmalig");
    Note(*db, "2", today, "zwei", "Chef", "Einmalig");
    ChooseDay(Today());
    // Two notes make four rows with their separators.
    ASSERT_EQ(scenario::Rows(2850), 4);
    scenario::ClickListRow(2850, 0);
    // Yes is queued for the delete question that the click raises.
    scenario::Answer(ui::ReplyYes);
    scenario::Click(804);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Wollen Sie die Notiz 1 wirklich löschen?"));
    // Deleting note 1 removes its separator too, so two rows remain and "zwei" moves up to row 0.
    EXPECT_EQ(scenario::Rows(2850), 2);
    EXPECT_EQ(scenario::Cell(2850, 0, 2), QStringLiteral("zwei"));
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 1);
    // The confirmed deletion is logged with its question.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Error FROM LogList")),
              QStringLiteral("Wollen Sie die Notiz 1 wirklich löschen?"));
}

TEST_F(InfoCenterTest, DeletionOfANoteDeletedMeanwhileIsReportedAsAFailure)
{
    const QString today = Day(Today());
    Note(*db, "1", today, "eins", "Chef", "Einmalig");
    Note(*db, "2", today, "zwei", "Chef", "Einmalig");
    ChooseDay(Today());
    ASSERT_EQ(scenario::Rows(2850), 4);
    // Another workstation deletes note 1 after the list was shown.
    db->Execute(QStringLiteral("DELETE FROM Notizen WHERE Nummer = '1'"));
    // The list still shows note 1, already gone from the table. Yes answers the delete question
    // and OK answers the failure message.
    scenario::ClickListRow(2850, 0);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    scenario::Click(804);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Notiz konnte nicht gelöscht werden")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("48863_")))
        << scenario::LastMessage().text.toStdString();
    // Nothing is taken out of the list as if it had been deleted here.
    EXPECT_EQ(scenario::Rows(2850), 4);
    // Note 2 remains, and the list keeps all four rows.
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 1);
}

TEST_F(InfoCenterTest, DeleteNoteNeedsTheVoidRight)
{
    // A 0 in the first place of the rights string. Delete then stops with the message about the
    // missing right and leaves the note stored.
    Restart(QStringLiteral("01111111"));
    Note(*db, "1", Day(Today()), "eins", "Chef", "Einmalig");
    ChooseDay(Today());
    scenario::ClickListRow(2850, 0);
    scenario::Answer(ui::ReplyOK);
    scenario::Click(804);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sie haben keine Berechtigung zum Stornieren"));
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 1);
}

TEST_F(InfoCenterTest, ShowAllAndFilterNotes)
{
    // Note 2 is 500 days old and note 3 is settled; "Alle anzeigen" shows all three regardless.
    Note(*db, "1", DaysAgo(2), "Anruf Müller", "Anna", "Einmalig");
    Note(*db, "2", DaysAgo(500), "Anruf alt", "Anna", "Einmalig");
    Note(*db, "3", DaysAgo(1), "Lieferung", "Chef", "Einmalig", "erledigt");
    scenario::Click(846);
    Run();
    EXPECT_EQ(NoteTexts(), (QStringList{QStringLiteral("Anruf Müller"), QStringLiteral("Anruf alt"),
                                        QStringLiteral("Lieferung")}));
    // The text filter applies the date range again, so "Anruf alt", 500 days old, drops out, and
    // only the recent match remains.
    scenario::Type(844, QStringLiteral("Anruf"));
    scenario::Click(845);
    Run();
    EXPECT_EQ(NoteTexts(), (QStringList{QStringLiteral("Anruf Müller")}));
    // With the text cleared, the status "nur erledigt" leaves only note 3.
    scenario::Type(844, QString());
    scenario::ChooseEntry(840, 2); // nur erledigt
    scenario::Click(845);
    Run();
    EXPECT_EQ(NoteTexts(), (QStringList{QStringLiteral("Lieferung")}));
}

TEST_F(InfoCenterTest, PrintAsksForThePrinterOnceAndPrintsEverySelectedRow)
{
    SeedInvoices(*db, 5);
    int asked = 0;
    QStringList printed;
    // Both print seams are replaced. AskPrinter counts the questions, and PrintDocuments records
    // each number with the document base in effect while it prints.
    loop::LoopSeams.AskPrinter = [&] { ++asked; return true; };
    loop::LoopSeams.PrintDocuments = [&](const QStringList& numbers) {
        for (const QString& number : numbers)
            printed << number + QLatin1Char('/') + platform::IntegerToText(OpenDocument.CurrentDocBase);
    };
    // The handlers are installed and the menu is refreshed, so command 4507 reaches the loop's
    // print.
    loop::InstallLoopHandlers();
    RefreshMenuAvailability();
    scenario::ChooseTab(820, 4);
    Run();
    // Rows 0, 2 and 4 are invoices 5, 3 and 1, since the tab lists the newest first.
    for (int row : {0, 2, 4})
        ui::SetListRowState(3150, row, ui::RowSelected);
    scenario::Command(4507);
    Run();
    EXPECT_EQ(asked, 1);
    // One printer question for three rows, each printed under base 3000, and afterwards no row is
    // left selected.
    EXPECT_EQ(printed, (QStringList{QStringLiteral("5/3000"), QStringLiteral("3/3000"), QStringLiteral("1/3000")}));
    EXPECT_TRUE(ui::SelectedListRows(3150).isEmpty());
    // The seams are reset, so later tests get the default ones.
    loop::LoopSeams = {};
}

// Through the real print seams: the printer chosen in the one print dialog
// prints every selected row (a print releases the chosen printer, so the
// rows must not go to it one by one).
TEST_F(InfoCenterTest, PrintOfSeveralRowsPrintsEveryRowOnTheOneChosenPrinter)
{
    SeedInvoices(*db, 4);
    Settings.DocCopies.clear();
    // The hook records print dialogs and jobs and confirms the one dialog.
    platform::print::testing::PrintTestHook hook;
    hook.SetDialogAnswer(platform::print::testing::DialogAnswer::Confirm);
    scenario::ChooseTab(820, 4);
    Run();
    // Rows 0, 1 and 3 are invoices 4, 3 and 1. Invoice 2 is not selected and must not appear in
    // the job.
    for (int row : {0, 1, 3})
        ui::SetListRowState(3150, row, ui::RowSelected);
    scenario::Command(4507);
    Run();
    EXPECT_EQ(hook.DialogCount(), 1);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
    // One job holding all three documents, not three jobs.
    ASSERT_EQ(hook.Jobs().size(), 1u);
    const platform::print::testing::RecordedJob& job = hook.Jobs().front();
    EXPECT_TRUE(job.succeeded);
    EXPECT_EQ(job.pageCount, 3) << "each document starts on a sheet of its own";
    for (const char* number : {"4", "3", "1"})
        EXPECT_NE(job.FindText(QStringLiteral("Nummer: ") + QString::fromLatin1(number)), nullptr)
            << number << ": " << job.AllText().toStdString();
    EXPECT_EQ(job.FindText(QStringLiteral("Nummer: 2")), nullptr);
    EXPECT_EQ(platform::print::testing::PdfPageCount(job.outputPath), 3);
    EXPECT_FALSE(platform::print::PrinterChosen()) << "the chosen printer is released after the print";
}

// "Drucken" proposes the file name of the row printed, not of the document
// a window had open before.
TEST_F(InfoCenterTest, PrintProposesTheFileNameOfTheRowPrinted)
{
    SeedInvoices(*db, 4);
    Settings.DocCopies.clear();
    // The open-document state points at invoice 4, as a window had left it. The print must take
    // its name from the selected row instead.
    OpenDocument.CurrentDocBase = 3000;
    OpenDocument.CurrentDocumentNumber = QStringLiteral("4");  // the last document open in a window
    platform::print::testing::PrintTestHook hook;
    hook.SetDialogAnswer(platform::print::testing::DialogAnswer::Confirm);
    scenario::ChooseTab(820, 4);
    Run();
    ui::SetListRowState(3150, 2, ui::RowSelected);
    const QString printed = ui::ListCellText(3150, 2, 1);
    // The selected row must not be invoice 4, otherwise the name check below could not tell the
    // two sources apart.
    ASSERT_NE(printed, QStringLiteral("4"));
    scenario::Command(4507);
    Run();
    EXPECT_EQ(hook.DialogCount(), 1);
    EXPECT_EQ(hook.ProposedName(), documents::print::ProposedPrintName(3000, printed));
    EXPECT_TRUE(hook.ProposedName().endsWith(QLatin1Char('_') + printed)) << hook.ProposedName().toStdString();
}

TEST_F(InfoCenterTest, StatusHandsTheSelectionToTheStatusDialog)
{
    Note(*db, "9", Day(Today()), "Termin", "Chef", "Einmalig");
    // Counts how often the status dialog is opened through its seam.
    int shown = 0;
    loop::LoopSeams.OpenDocumentStatusDialog = [&] { ++shown; };
    ChooseDay(Today());
    scenario::ClickListRow(2850, 0);
    scenario::Click(808);
    Run();
    EXPECT_EQ(shown, 1);
    // For a note, the selection carries its row, status, text and date, and the note's number 9
    // becomes the current document number.
    EXPECT_EQ(InfoCenterSelection.SelectedRow, 0);
    EXPECT_EQ(InfoCenterSelection.SelectedStatus, QStringLiteral("offen"));
    EXPECT_EQ(InfoCenterSelection.SelectedText, QStringLiteral("Termin"));
    EXPECT_EQ(InfoCenterSelection.SelectedDate, Day(Today()));
    EXPECT_EQ(OpenDocument.CurrentDocumentNumber, QStringLiteral("9"));

    SeedInvoices(*db, 3);
    // With these list columns, the status button on row 1 of the invoice list must hand over
    // invoice 2: its address, its date (yesterday) and its number.
    Settings.DocListColumns = {0, 1, 0, 0, 0, 0};
    scenario::ChooseTab(820, 4);
    Run();
    scenario::ClickListRow(3150, 1);
    scenario::Click(808);
    Run();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(InfoCenterSelection.SelectedText, QStringLiteral("Kunde 2"));
    EXPECT_EQ(InfoCenterSelection.SelectedDate, DaysAgo(1));
    EXPECT_EQ(OpenDocument.CurrentDocumentNumber, QStringLiteral("2"));
    // The seams are reset for the following tests.
    loop::LoopSeams = {};
}

TEST_F(InfoCenterTest, EditMenuItemActsAsTheEditButton)
{
    Note(*db, "4", Day(Today()), "Anruf", "Chef", "Einmalig");
    ChooseDay(Today());
    scenario::ClickListRow(2850, 0);
    // Command 4502 opens the selected note in the dialog just as the edit button does.
    scenario::Command(4502);
    Run();
    ASSERT_TRUE(ui::WindowExists(102));
    EXPECT_EQ(scenario::Text(2812), QStringLiteral("Anruf"));
}

TEST_F(InfoCenterTest, PurchaseOrderListShowsSuppliers)
{
    db->Insert(QStringLiteral("Bestellung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("7")},
                                                   {QStringLiteral("LiefNr"), QStringLiteral("L1")},
                                                   {QStringLiteral("Adresse"), QStringLiteral("Lieferant AG")},
                                                   {QStringLiteral("Betrag"), QStringLiteral("3.00")}});
    // The positions go into the purchase order tables, not the invoice ones.
    PositionsBehindHeads(*db, "Bestellung_Head", "Bestellung_Pos");
    scenario::ChooseTab(820, 7);
    Run();
    ASSERT_EQ(scenario::Rows(150), 1);
    // The first four columns: an empty first cell, number 7, supplier number L1 and the address.
    // Column 2's header names the supplier number.
    EXPECT_EQ(scenario::Row(150, 0).mid(0, 4),
              (QStringList{QString(), QStringLiteral("7"), QStringLiteral("L1"), QStringLiteral("Lieferant AG")}));
    EXPECT_EQ(ui::ListCellText(150, -1, 2), QStringLiteral("Lief.-Nr."));
    EXPECT_EQ(ui::ListCellText(150, -1, 1), QStringLiteral("BestellungNr"));
}

TEST_F(InfoCenterTest, TheLoopRunsUntilProgramEnd)
{
    // No is queued for any question command 4599 asks. RunEventLoop must return 0 and leave
    // QuitFlag at 1.
    scenario::Answer(ui::ReplyNo);
    ui::PostEvent(ui::EventCommand, 4599, 0, 0);
    EXPECT_EQ(loop::RunEventLoop(), 0);
    EXPECT_EQ(UiState.QuitFlag, 1);
}

TEST_F(InfoCenterTest, FailedNoteInsertLeavesTheCounterAndKeepsTheDialogForAnotherTry)
{
    db->Execute(QStringLiteral("UPDATE Einstellungen SET Note_BelegNr = '5'"));
    // A trigger makes every insert into Notizen fail with 'voll', so the store fails after the
    // number has been drawn.
    db->Execute(QStringLiteral("CREATE TRIGGER Test_Voll BEFORE INSERT ON Notizen BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    scenario::Click(800);
    Run();
    scenario::Type(2812, QStringLiteral("neu"));
    scenario::Type(2813, QStringLiteral("Details, die nicht verloren gehen"));
    scenario::Click(2822); // Wöchentlich
    scenario::Answer(ui::ReplyOK);
    scenario::Click(2898);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Notiz konnte nicht gespeichert werden\n\r47540_")))
        << scenario::LastMessage().text.toStdString();
    // The counter stays at 5 and no note exists. The dialog keeps the text, the details and the
    // weekly choice.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Note_BelegNr FROM Einstellungen")), QStringLiteral("5"));
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 0);
    // The note is still in the dialog, as typed.
    ASSERT_TRUE(ui::WindowExists(102));
    EXPECT_EQ(scenario::Text(2812), QStringLiteral("neu"));
    EXPECT_EQ(scenario::Text(2813), QStringLiteral("Details, die nicht verloren gehen"));
    EXPECT_EQ(scenario::State(2822), 1);

    // Once the database takes it again, the next OK stores it.
    db->Execute(QStringLiteral("DROP TRIGGER Test_Voll"));
    // With the trigger dropped, the same OK stores note 6 with everything typed and moves the
    // counter to 6.
    scenario::Click(2898);
    Run();
    EXPECT_FALSE(ui::WindowExists(102));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT NoteText || '/' || Nummer || '/' || Wiederholung FROM Notizen")),
              QStringLiteral("neu/6/Wöchentlich"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Note_BelegNr FROM Einstellungen")), QStringLiteral("6"));
}

// The counter behind the stored notes, or unreadable, never hands out a
// number that exists.
TEST_F(InfoCenterTest, NewNoteNumberIsAboveCounterAndEveryStoredNumber)
{
    // One case: the counter text, the numbers already stored, and the number the next note must
    // get.
    struct Case {
        const char* counter;
        std::vector<const char*> stored;
        const char* expected;
    };
    // Each expected number is one above the greater of the counter and the highest stored number
    // read as a number. For example, counter 2 with 100 and 99 gives 101. The stored "abc" adds
    // nothing, and counter -4 with no notes gives 1.
    const Case cases[] = {
        {"5", {}, "6"},
        {"5", {"6", "9", "7"}, "10"},     // counter behind: numeric maximum, not text order
        {"5x", {"6"}, "7"},               // unreadable counter
        {"", {"3"}, "4"},                 // empty counter
        {"12", {"abc", "10"}, "13"},      // text numbers never collide
        {"2", {"100", "99"}, "101"},      // "99" > "100" as text, not as number
        {"-4", {}, "1"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty table. The counter is set through a bound parameter, so
        // empty or odd text is stored exactly as given.
        db->Execute(QStringLiteral("DELETE FROM Notizen"));
        db->Execute(QStringLiteral("UPDATE Einstellungen SET Note_BelegNr = ?"), {QString::fromLatin1(c.counter)});
        for (const char* number : c.stored)
            Note(*db, number, Day(Today()), "alt", "Chef", "Einmalig");
        scenario::Click(800);
        Run();
        ASSERT_TRUE(ui::WindowExists(102)) << c.counter;
        EXPECT_EQ(scenario::Text(2811), QString::fromLatin1(c.expected)) << c.counter;
        scenario::Type(2812, QStringLiteral("neu"));
        scenario::Click(2898);
        Run();
        // The new note has the expected number, it is the only row with that number, and the
        // counter has moved to it.
        EXPECT_EQ(db->Value(QStringLiteral("SELECT Nummer FROM Notizen WHERE NoteText = 'neu'")),
                  QString::fromLatin1(c.expected))
            << c.counter;
        EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Notizen WHERE Nummer = ?"),
                            {QString::fromLatin1(c.expected)}),
                  QStringLiteral("1"))
            << c.counter;
        EXPECT_EQ(db->Value(QStringLiteral("SELECT Note_BelegNr FROM Einstellungen")), QString::fromLatin1(c.expected))
            << c.counter;
    }
}

TEST_F(InfoCenterTest, NoNumberLeftIsAFailureNotAnOverflow)
{
    // The counter is the largest signed 64-bit integer, so one more cannot be represented. The
    // store must fail with a message, keep both the table and the counter, and leave the dialog
    // open.
    db->Execute(QStringLiteral("UPDATE Einstellungen SET Note_BelegNr = '9223372036854775807'"));
    scenario::Click(800);
    Run();
    scenario::Type(2812, QStringLiteral("neu"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(2898);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Notiznummer konnte nicht aktualisiert werden!")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 0);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Note_BelegNr FROM Einstellungen")),
              QStringLiteral("9223372036854775807"));
    EXPECT_TRUE(ui::WindowExists(102));
}

// Older data may hold two notes under one number: changing or deleting the
// one in a list row leaves the other alone.
TEST_F(InfoCenterTest, NotesSharingANumberAreChangedAndDeletedAlone)
{
    const QString today = Day(Today());
    // Two rows with number 3, as older data may hold.
    Note(*db, "3", today, "erste", "Chef", "Einmalig");
    Note(*db, "3", today, "zweite", "Chef", "Täglich");
    ChooseDay(Today());
    ASSERT_EQ(NoteTexts(), (QStringList{QStringLiteral("erste"), QStringLiteral("(Täglich) zweite")}));

    // Row 2 is the second note, since row 1 is the first note's separator. Only that note's text
    // changes, as the rowid order shows.
    scenario::DoubleClickListRow(2850, 2);
    Run();
    ASSERT_TRUE(ui::WindowExists(102));
    EXPECT_EQ(scenario::Text(2812), QStringLiteral("zweite"));
    scenario::Type(2812, QStringLiteral("zweite geändert"));
    scenario::Click(2898);
    Run();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(NoteText, '|') FROM (SELECT NoteText FROM Notizen "
                                       "ORDER BY rowid)")),
              QStringLiteral("erste|zweite geändert"));

    ChooseDay(Today());
    // Deleting row 0 removes only the first note; the other note with the same number remains.
    scenario::ClickListRow(2850, 0);
    scenario::Answer(ui::ReplyYes);
    scenario::Click(804);
    Run();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(NoteText, '|') FROM Notizen")),
              QStringLiteral("zweite geändert"));
    EXPECT_EQ(NoteTexts(), (QStringList{QStringLiteral("(Täglich) zweite geändert")}));
}

TEST_F(InfoCenterTest, TabChangeShowAllAndFilterSumAmountsAlike)
{
    // Amounts as other programs or older releases may have stored them.
    const char* amounts[] = {"1,50", "2e3", " 3", "abc", "4.25x", "", "-1.25"};
    // Heads numbered 1 to 7, one for each stored amount.
    int nr = 0;
    for (const char* amount : amounts)
        db->Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), platform::IntegerToText(++nr)},
                                                     {QStringLiteral("Datum"), DaysAgo(1)},
                                                     {QStringLiteral("Betrag"), QString::fromLatin1(amount)}});
    PositionsBehindHeads(*db);
    // The expected total sums the amounts through loop::NetAmount into Money and comes to 9.50.
    // The list's status bar must show that same total.
    platform::Money expected;
    for (const char* amount : amounts)
        expected += loop::NetAmount(QString::fromLatin1(amount));
    const QString total = QStringLiteral("Nettosumme: ") + expected.ToText(2) + QStringLiteral(" EUR");
    EXPECT_EQ(total, QStringLiteral("Nettosumme: 9.50 EUR"));

    // The tab change, "Alle anzeigen" and the filter must each show the same total.
    scenario::ChooseTab(820, 4);
    Run();
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), total);
    scenario::Click(846);
    Run();
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), total);
    scenario::Click(845);
    Run();
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), total);
}

TEST_F(InfoCenterTest, NetTotalIsTheExactSumRoundedOnce)
{
    // Sums whose binary value lies just below the half cent: summed as
    // doubles they showed 0.80, 1.20 and 0.32.
    const struct {
        std::vector<const char*> amounts;
        const char* total;
    } cases[] = {
        {{"0.105", "0.7"}, "0.81"},
        {{"1.005", "0.2"}, "1.21"},
        {{"0.3", "0.035", "-0.01"}, "0.33"},
    };
    // Each case starts with empty heads and positions.
    for (const auto& c : cases) {
        ASSERT_TRUE(db->Execute(QStringLiteral("DELETE FROM Rechnung_Head")));
        ASSERT_TRUE(db->Execute(QStringLiteral("DELETE FROM Rechnung_Pos")));
        int nr = 0;
        for (const char* amount : c.amounts)
            db->Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), platform::IntegerToText(++nr)},
                                                         {QStringLiteral("Datum"), DaysAgo(1)},
                                                         {QStringLiteral("Betrag"), QString::fromLatin1(amount)}});
        PositionsBehindHeads(*db);
        // Going to tab 0 and back to tab 4 makes the invoice list be read again with the new rows.
        scenario::ChooseTab(820, 0);
        Run();
        scenario::ChooseTab(820, 4);
        Run();
        // The exact sum is rounded once: 0.105 + 0.7 = 0.805 gives 0.81, 1.005 + 0.2 = 1.205 gives
        // 1.21, and 0.3 + 0.035 - 0.01 = 0.325 gives 0.33.
        EXPECT_EQ(scenario::Status(MainStatusBar, 2),
                  QStringLiteral("Nettosumme: ") + QString::fromLatin1(c.total) + QStringLiteral(" EUR"))
            << c.total;
    }
}

TEST_F(InfoCenterTest, ShowAllSetsTheSearchOptionBackToAddress)
{
    // Invoice 1's address contains "K9", and invoice 2's customer number is "Huber". Once the
    // option is back on Adresse, "Huber" must find only invoice 1.
    db->Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                 {QStringLiteral("Datum"), DaysAgo(1)},
                                                 {QStringLiteral("Kundennummer"), QStringLiteral("K9")},
                                                 {QStringLiteral("Adresse"), QStringLiteral("Huber K9 Straße")}});
    db->Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("2")},
                                                 {QStringLiteral("Datum"), DaysAgo(1)},
                                                 {QStringLiteral("Kundennummer"), QStringLiteral("Huber")},
                                                 {QStringLiteral("Adresse"), QStringLiteral("Anderer")}});
    scenario::ChooseTab(820, 4);
    Run();
    scenario::ChooseEntry(841, 2); // KundenNr
    Run();
    scenario::Click(846);
    Run();
    // "Alle anzeigen" sets option 841 back to entry 0, Adresse, and label 834 back to "Textsuche".
    EXPECT_EQ(scenario::State(841), 0);
    EXPECT_EQ(scenario::Text(841), QStringLiteral("Adresse"));
    EXPECT_EQ(scenario::Text(834), QStringLiteral("Textsuche"));
    // A typed address searches the addresses, not the partner numbers.
    scenario::Type(844, QStringLiteral("Huber"));
    scenario::Click(845);
    Run();
    EXPECT_EQ(scenario::Column(3150, 1), (QStringList{QStringLiteral("1")}));
}

// A long list is read as it is shown: "Alle anzeigen" and the filter list
// from a source, in table order, sorted by a column title in SQL with the
// list's own keys (numbers as numbers, days by date), and scrolling reads
// the rows shown.
TEST_F(InfoCenterTest, LongListsShowTheirFirstRowsSortedAndFilteredAndReadMoreOnScrolling)
{
    // 1200 invoices, more than the first list's 500, so "Alle anzeigen" reads them from a row
    // source.
    constexpr int kCount = 1200;
    struct Invoice {
        int number;
        DateValue day;
        QString status;
    };
    std::vector<Invoice> invoices;
    std::vector<testsupport::Row> rows;
    // Customers K0 and K2 to K6 are stored; K1 is not.
    for (int k = 0; k < 7; ++k)
        if (k != 1)
            db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K") + platform::IntegerToText(k)}});
    for (int i = 1; i <= kCount; ++i) {
        // Invoice i falls on day (i × 7) mod 365 after 1 January 2023, so invoice 1 is dated 8
        // January. Days repeat, and the equal days test the order among ties. Every third invoice
        // is settled and gets paid below.
        const Invoice invoice{i, platform::AddToDate(platform::MakeDate(2023, 1, 1), platform::DateUnit::UnitDay, (i * 7) % 365),
                              i % 3 == 0 ? QStringLiteral("erledigt") : QStringLiteral("offen")};
        invoices.push_back(invoice);
        rows.push_back({{QStringLiteral("BelegNr"), platform::IntegerToText(i)},
                        {QStringLiteral("Datum"), Day(invoice.day)},
                        {QStringLiteral("Kundennummer"), QStringLiteral("K") + platform::IntegerToText(i % 7)},
                        {QStringLiteral("Adresse"), QStringLiteral("Kunde ") + platform::IntegerToText(i)},
                        {QStringLiteral("LK"), QString()},
                        {QStringLiteral("ZK"), QString()},
                        {QStringLiteral("Status"), invoice.status},
                        {QStringLiteral("Lieferadresse"), QString()},
                        {QStringLiteral("Benutzer"), QStringLiteral("Chef")},
                        {QStringLiteral("Projekt"), QString()},
                        {QStringLiteral("Betrag"), platform::IntegerToText(i) + QStringLiteral(".00")},
                        {QStringLiteral("Inklusive"), platform::IntegerToText(i) + QStringLiteral(".20")}});
    }
    ASSERT_TRUE(db->InsertRows(QStringLiteral("Rechnung_Head"), rows));
    PositionsBehindHeads(*db);
    PaySettledInvoices(*db);
    // The first `count` invoice numbers of a list, in that list's order.
    const auto numbers = [](const std::vector<Invoice>& list, std::size_t count) {
        QStringList out;
        for (std::size_t i = 0; i < std::min(count, list.size()); ++i)
            out << platform::IntegerToText(list[i].number);
        return out;
    };
    // The number column of the first `count` rows as the list shows them.
    const auto firstRows = [](int count) {
        QStringList out;
        for (int row = 0; row < count; ++row)
            out << scenario::Cell(3150, row, 1);
        return out;
    };

    scenario::ChooseTab(820, 4);
    Run();
    scenario::Click(846);
    Run();
    EXPECT_TRUE(ui::ListHasRowSource(3150));
    ASSERT_EQ(scenario::Rows(3150), kCount);
    EXPECT_EQ(firstRows(3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Row 0 shows status, number, customer, address, day, net and gross. Invoice 1 is open because
    // 1 is not divisible by 3.
    EXPECT_EQ(scenario::Row(3150, 0),
              (QStringList{QStringLiteral("offen"), QStringLiteral("1"), QStringLiteral("K1"), QStringLiteral("Kunde 1"),
                           Day(invoices[0].day), QStringLiteral("1.00"), QStringLiteral("1.20")}));
    EXPECT_EQ(scenario::Status(MainStatusBar, 1), QStringLiteral("Anzahl Belege: 1200"));
    // 1 + 2 + ... + 1200 = 1200 × 1201 / 2 = 720600.
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), QStringLiteral("Nettosumme: 720600.00 EUR"));

    // Scrolling down reads the rows shown there.
    ui::ShowListRow(3150, 1150);
    scenario::Pump();
    EXPECT_EQ(scenario::Cell(3150, 1150, 1), QStringLiteral("1151"));
    EXPECT_EQ(scenario::Cell(3150, 1199, 3), QStringLiteral("Kunde 1200"));

    // The number column sorts as numbers, the date column by day, then by
    // table order among equal days.
    scenario::ClickListHeader(3150, 1);
    // Two clicks sort the number column descending as numbers: 1200, 1199 and 1198 lead and 1
    // comes last.
    scenario::ClickListHeader(3150, 1);
    EXPECT_EQ(firstRows(3), (QStringList{QStringLiteral("1200"), QStringLiteral("1199"), QStringLiteral("1198")}));
    EXPECT_EQ(scenario::Cell(3150, 1199, 1), QStringLiteral("1"));
    std::vector<Invoice> byDay = invoices;
    // stable_sort keeps table order among equal days, which is the tie order the list must show.
    std::stable_sort(byDay.begin(), byDay.end(), [](const Invoice& a, const Invoice& b) { return a.day < b.day; });
    scenario::ClickListHeader(3150, 4);
    EXPECT_EQ(firstRows(6), numbers(byDay, 6));
    EXPECT_EQ(scenario::Cell(3150, 1000, 1), numbers(byDay, 1001).back());

    // The filter: open invoices of March, in table order, then by day.
    scenario::ChooseEntry(840, 1); // nur offen
    // The date range, March 2023, is set directly on controls 842 and 843.
    ui::SetControlState(842, platform::MakeDate(2023, 3, 1));
    ui::SetControlState(843, platform::MakeDate(2023, 3, 31));
    scenario::Click(845);
    Run();
    std::vector<Invoice> march;
    for (const Invoice& invoice : invoices)
        if (invoice.status == QLatin1String("offen") && invoice.day >= platform::MakeDate(2023, 3, 1)
            && invoice.day <= platform::MakeDate(2023, 3, 31))
            march.push_back(invoice);
    // More than 50 matches, so the filtered list is also read from its source.
    ASSERT_GT(march.size(), 50u);
    EXPECT_TRUE(ui::ListHasRowSource(3150));
    EXPECT_EQ(scenario::Column(3150, 1), numbers(march, march.size()));
    EXPECT_EQ(scenario::Status(MainStatusBar, 1),
              QStringLiteral("Anzahl Belege: ") + platform::IntegerToText(static_cast<int>(march.size())));
    std::stable_sort(march.begin(), march.end(), [](const Invoice& a, const Invoice& b) { return a.day < b.day; });
    scenario::ClickListHeader(3150, 4);
    EXPECT_EQ(scenario::Column(3150, 1), numbers(march, march.size()));

    // Printing reads the selected rows of such a list like any other.
    std::vector<QStringList> printed;
    loop::LoopSeams.AskPrinter = [] { return true; };
    loop::LoopSeams.PrintDocuments = [&](const QStringList& documents) { printed.push_back(documents); };
    // Row 2 of the filtered list, now sorted by day, must be the one printed: the third of March's
    // open invoices in day order.
    scenario::ClickListRow(3150, 2);
    scenario::Click(806);
    Run();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed.front(), QStringList{numbers(march, 3).back()});
}

// The other workstation: names the invoices "Faktura" in its options, as
// their save writes the label.
TEST(LabelSavedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the label test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // Updates the one label row inside a transaction. The change counts as done only when the
    // update reports RowUpdate::Changed.
    const bool done = platform::db::RunInTransaction(0, [] {
        return platform::db::ExecuteUpdateOfOneRow(0, QStringLiteral("UPDATE Bezeichnungen SET Rechnung = ?"),
                                                   {QStringLiteral("Faktura")})
               == platform::db::RowUpdate::Changed;
    });
    std::cout << (done ? "done" : "failed label") << std::endl;
    platform::db::CloseDatabase(0);
}

// A label saved at another workstation, or imported here, counts from the
// next action on, as the options do: the menu, the InfoCenter's tab and a
// window opened afterwards name the kind as the shop named it now, without
// a new login.
TEST_F(InfoCenterTest, ALabelSavedElsewhereOrImportedIsShownFromTheNextAction)
{
    // Before either change, the menu shows "Rechnung" with its F4 shortcut.
    ASSERT_EQ(ui::MenuItemText(MainMenuNo, 4513), QStringLiteral("Rechnung\tF4"));
    QTemporaryDir dir;
    const auto importHere = [&dir] {
        const QString path = dir.path() + QStringLiteral("/bezeichnungen.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A header line and one record whose Rechnung value is "Abrechnung".
        file.write("Angebot;Rechnung\r\nAngebot;Abrechnung\r\n");
        file.close();
        transfer::OpenDataImportWindow();
        // The import window's table choice is set to Bezeichnungen. Then only the Rechnung field's
        // row gets 2 added to its row state.
        for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
            if (ui::ComboEntryText(transfer::ImportTable, i) == QStringLiteral("Bezeichnungen"))
                ui::SetControlState(transfer::ImportTable, i);
        transfer::ShowImportTableFields();
        for (int row = 0; row < ui::ListRowCount(transfer::ImportFields); ++row)
            if (ui::ListCellText(transfer::ImportFields, row, 0) == QStringLiteral("Rechnung"))
                ui::SetListRowState(transfer::ImportFields, row, ui::ListRowState(transfer::ImportFields, row) | 2);
        // The answers are queued in order: the file to read, Yes, then OK, for the dialogs the
        // import raises.
        scenario::AnswerFile(path);
        scenario::Answer(ui::ReplyYes);
        scenario::Answer(ui::ReplyOK);
        ASSERT_TRUE(transfer::RunImport()) << scenario::LastMessage().text.toStdString();
        ui::DestroyNumberedWindow(DataImportWindowNo);
    };
    const auto savedElsewhere = [this] {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("LabelSavedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    };
    const struct {
        const char* road;
        std::function<void()> change;
        const char* label;
    } roads[] = {{"saved at another workstation", savedElsewhere, "Faktura"}, {"imported here", importHere, "Abrechnung"}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        const QString before = KindLabel(DocumentKind::Invoice);
        road.change();
        // Right after the change, the tab still carries the label read before it; only the tab
        // choice that follows picks up the new label.
        EXPECT_EQ(ui::TabTitle(820, 4), before) << "nothing moves before an action";
        scenario::ChooseTab(820, 4);
        Run();
        const QString label = QString::fromUtf8(road.label);
        EXPECT_EQ(KindLabel(DocumentKind::Invoice), label);
        EXPECT_EQ(ui::MenuItemText(MainMenuNo, 4513), label + QStringLiteral("\tF4"));
        EXPECT_EQ(ui::TabTitle(820, 4), label);
        // The invoice list's number column is headed by the new label followed by "Nr".
        EXPECT_EQ(ui::ListCellText(KindInfo(DocumentKind::Invoice).infoCenterList, -1, 1), label + QStringLiteral("Nr"));
        if (const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR"); !folder.isEmpty())
            ui::SaveWindowPicture(0, folder + QStringLiteral("/infocenter_label_") + label + QStringLiteral(".png"));
        // Command 4513 opens an invoice window whose caption control shows the label with "-Nr".
        // Esc closes it before the next road.
        scenario::Command(4513);
        Run();
        EXPECT_EQ(scenario::Text(3000 + DocCaptionNumber), label + QStringLiteral("-Nr"));
        scenario::Key(ui::KeyEscape);
        Run();
    }
}

} // namespace

