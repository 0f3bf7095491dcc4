// Plain rules behind the loop, the menu, the InfoCenter and the notes.
#include "app/base/commands/pos.h"
#include "app/loop/command_table.h"
#include "app/loop/focus_rules.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/menu_model.h"
#include "app/shell/workspace/note_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <set>

using namespace vendrana;
using namespace vendrana::workspace;

namespace {

// ---- notes of a day -------------------------------------------------------

struct DayCase {
    // Readable label of the case; the name generator below turns it into the gtest parameter name,
    // and the expectations print it on failure.
    const char* name;
    // The note's stored date as day.month.year text; the last case passes a word that is no date
    // at all, and a daily note still shows.
    const char* noteDate;
    // One of Einmalig, Täglich, Wöchentlich, Monatlich or Jährlich; every repetition but Einmalig
    // puts its word in parentheses before the text, unless the note is closed.
    const char* repetition;
    // Either "offen" or "erledigt"; a closed note shows only on its own date and then without the
    // repetition prefix, as the two closed cases show.
    const char* status;
    // Owner of the note; the rule runs as Anna, so "Anna" and "Alle Benutzer" count as her own,
    // while "Bert" is another user whose one-time notes stay hidden but whose repeating notes
    // show.
    const char* noteUser;
    // The day being asked about, in the same text form as noteDate.
    const char* day;
    bool shown;
    // Expected label even when the note is not shown, so the label is checked apart from the
    // decision.
    const char* shownText;
};

// Parameterized fixture without state; each DayCase below runs DecidesAndLabels once.
class NotesOfDayRule : public ::testing::TestWithParam<DayCase> {};

TEST_P(NotesOfDayRule, DecidesAndLabels)
{
    const DayCase& c = GetParam();
    // Only date, user, repetition and status vary; number and text are the same for every case, so
    // every expected label ends in "Text".
    NoteRow note;
    note.number = QStringLiteral("1");
    note.date = QString::fromUtf8(c.noteDate);
    note.text = QStringLiteral("Text");
    note.user = QString::fromUtf8(c.noteUser);
    note.repetition = QString::fromUtf8(c.repetition);
    note.status = QString::fromUtf8(c.status);
    // The third argument is the current user that noteUser is compared with.
    const NoteOfDay result = ApplyNotesOfDayRule(note, QString::fromUtf8(c.day), QStringLiteral("Anna"));
    EXPECT_EQ(result.shown, c.shown) << c.name;
    EXPECT_EQ(result.shownText, QString::fromUtf8(c.shownText)) << c.name;
}

// 14.12.2026 is a Monday.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotesOfDayRule,
    ::testing::Values(
        DayCase{"once today own", "14.12.2026", "Einmalig", "offen", "Anna", "14.12.2026", true, "Text"},
        DayCase{"once today all users", "14.12.2026", "Einmalig", "offen", "Alle Benutzer", "14.12.2026", true, "Text"},
        DayCase{"once today other user", "14.12.2026", "Einmalig", "offen", "Bert", "14.12.2026", false, "Text"},
        DayCase{"once other day", "13.12.2026", "Einmalig", "offen", "Anna", "14.12.2026", false, "Text"},
        DayCase{"done today still shown", "14.12.2026", "Einmalig", "erledigt", "Anna", "14.12.2026", true, "Text"},
        DayCase{"daily", "01.01.2020", "Täglich", "offen", "Bert", "14.12.2026", true, "(Täglich) Text"},
        DayCase{"weekly other user on Monday", "07.12.2026", "Wöchentlich", "offen", "Bert", "14.12.2026", true,
                "(Wöchentlich) Text"},
        DayCase{"weekly not on Tuesday", "07.12.2026", "Wöchentlich", "offen", "Anna", "15.12.2026", false,
                "(Wöchentlich) Text"},
        DayCase{"monthly same day", "14.03.2025", "Monatlich", "offen", "Anna", "14.12.2026", true,
                "(Monatlich) Text"},
        DayCase{"monthly other day", "15.03.2025", "Monatlich", "offen", "Anna", "14.12.2026", false,
                "(Monatlich) Text"},
        DayCase{"yearly same day and month", "14.12.2020", "Jährlich", "offen", "Bert", "14.12.2026", true,
                "(Jährlich) Text"},
        // Same day of the year (348) but another date in a leap year.
        DayCase{"yearly is not day of year", "13.12.2024", "Jährlich", "offen", "Anna", "14.12.2026", false,
                "(Jährlich) Text"},
        DayCase{"yearly after leap day", "01.03.2024", "Jährlich", "offen", "Anna", "01.03.2026", true,
                "(Jährlich) Text"},
        DayCase{"leap day on 28 Feb", "29.02.2024", "Jährlich", "offen", "Anna", "28.02.2026", true,
                "(Jährlich) Text"},
        DayCase{"leap day not on 28 Feb of leap year", "29.02.2024", "Jährlich", "offen", "Anna", "28.02.2028",
                false, "(Jährlich) Text"},
        DayCase{"leap day on 29 Feb", "29.02.2024", "Jährlich", "offen", "Anna", "29.02.2028", true,
                "(Jährlich) Text"},
        DayCase{"closed repeating note does not repeat", "07.12.2026", "Wöchentlich", "erledigt", "Anna",
                "14.12.2026", false, "Text"},
        DayCase{"closed repeating note on its day", "14.12.2026", "Täglich", "erledigt", "Anna", "14.12.2026", true,
                "Text"},
        DayCase{"repeating other user not matching", "08.12.2026", "Wöchentlich", "offen", "Bert", "14.12.2026",
                false, "(Wöchentlich) Text"},
        // Monthly notes of the 29th to 31st show on the last day of a shorter month.
        DayCase{"monthly 31st on 30 Nov", "31.10.2026", "Monatlich", "offen", "Anna", "30.11.2026", true,
                "(Monatlich) Text"},
        DayCase{"monthly 31st not on 29 Nov", "31.10.2026", "Monatlich", "offen", "Anna", "29.11.2026", false,
                "(Monatlich) Text"},
        DayCase{"monthly 31st on 31 Dec", "31.10.2026", "Monatlich", "offen", "Anna", "31.12.2026", true,
                "(Monatlich) Text"},
        DayCase{"monthly 31st not on 30 Dec", "31.10.2026", "Monatlich", "offen", "Anna", "30.12.2026", false,
                "(Monatlich) Text"},
        DayCase{"monthly 30th on 28 Feb", "30.01.2026", "Monatlich", "offen", "Anna", "28.02.2026", true,
                "(Monatlich) Text"},
        DayCase{"monthly 29th on 29 Feb of leap year", "29.01.2028", "Monatlich", "offen", "Anna", "29.02.2028", true,
                "(Monatlich) Text"},
        DayCase{"monthly 30th not on 28 Feb of leap year", "30.01.2028", "Monatlich", "offen", "Anna", "28.02.2028",
                false, "(Monatlich) Text"},
        // Repeating notes start on their own day.
        DayCase{"daily not before its day", "15.12.2026", "Täglich", "offen", "Anna", "14.12.2026", false,
                "(Täglich) Text"},
        DayCase{"daily on its day", "14.12.2026", "Täglich", "offen", "Bert", "14.12.2026", true, "(Täglich) Text"},
        DayCase{"weekly not a week before", "21.12.2026", "Wöchentlich", "offen", "Anna", "14.12.2026", false,
                "(Wöchentlich) Text"},
        DayCase{"monthly not a month before", "14.01.2027", "Monatlich", "offen", "Anna", "14.12.2026", false,
                "(Monatlich) Text"},
        DayCase{"yearly not a year before", "14.12.2027", "Jährlich", "offen", "Anna", "14.12.2026", false,
                "(Jährlich) Text"},
        DayCase{"daily with unreadable date", "irgendwann", "Täglich", "offen", "Bert", "14.12.2026", true,
                "(Täglich) Text"}),
    [](const ::testing::TestParamInfo<DayCase>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character becomes '_', e.g. "once today own" gives "once_today_own"; the cast to
        // unsigned char keeps std::isalnum defined for bytes above 127.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// DueDay adds a count of whole calendar days to a date.
TEST(DueDates, CountCalendarDays)
{
    using namespace platform;
    // Across the change to summer time a day count stays a day count.
    EXPECT_EQ(DueDay(MakeDate(2026, 3, 20), 14), MakeDate(2026, 4, 3));
    // The 15:30 time does not carry into the result: 20 October plus 10 days equals the plain 30
    // October.
    EXPECT_EQ(DueDay(MakeDate(2026, 10, 20, 15, 30), 10), MakeDate(2026, 10, 30));
    // Days roll over the year end: 30 December 2026 plus 3 is 2 January 2027.
    EXPECT_EQ(DueDay(MakeDate(2026, 12, 30), 3), MakeDate(2027, 1, 2));
    // An invalid start date stays invalid rather than turning into some date.
    EXPECT_EQ(DueDay(InvalidDate, 3), InvalidDate);
}

TEST(DueDates, DueTodayIsOverdue)
{
    using namespace platform;
    // Now is 9:00 on 14 December, after the start of that day.
    const DateValue now = MakeDate(2026, 12, 14, 9, 0);
    // A due day equal to today already counts as overdue, not only earlier days.
    EXPECT_TRUE(IsOverdue(MakeDate(2026, 12, 14), now));
    EXPECT_TRUE(IsOverdue(MakeDate(2026, 12, 1), now));
    EXPECT_FALSE(IsOverdue(MakeDate(2026, 12, 15), now));
    // An invalid due date is never overdue.
    EXPECT_FALSE(IsOverdue(InvalidDate, now));
}

// ---- InfoCenter -----------------------------------------------------------

TEST(InfoCenterModel, TabsMapToKindsListsAndTables)
{
    // Indexed by tab; tab 0 has no document kind (-1), so the reverse lookups below start at tab
    // 1, and tab 7 maps to kind 0.
    const int kinds[9] = {-1, 6000, 7000, 2000, 3000, 4000, 9500, 0, 9000};
    for (int tab = 0; tab < 9; ++tab) {
        EXPECT_EQ(KindOfTab(tab), kinds[tab]);
        if (tab > 0) {
            EXPECT_EQ(TabOfKind(kinds[tab]), tab);
            // The list control of a kind is the kind plus 150, e.g. 6000 gives 6150 and kind 0
            // gives 150.
            EXPECT_EQ(ListOfKind(kinds[tab]), kinds[tab] + 150);
        }
    }
    // Kind 0 reads its heads from Bestellung_Head and kind 9500 from Anfrage_Head; the partner
    // column is the supplier number for 9500 and the customer number for 3000.
    EXPECT_EQ(HeadTableOfKind(0), QStringLiteral("Bestellung_Head"));
    EXPECT_EQ(HeadTableOfKind(9500), QStringLiteral("Anfrage_Head"));
    EXPECT_EQ(PartnerColumnOfKind(9500), QStringLiteral("LiefNr"));
    EXPECT_EQ(PartnerColumnOfKind(3000), QStringLiteral("Kundennummer"));
    // One past the last tab falls back to -1, like tab 0.
    EXPECT_EQ(KindOfTab(9), -1);
    // Purchase tabs are the ones that need the purchasing right.
    std::set<int> purchaseTabs;
    // Collects the tabs flagged as purchase; they must be exactly tabs 6 to 8, that is kinds 9500,
    // 0 and 9000.
    for (const InfoCenterTab& t : InfoCenterTabs())
        if (t.purchase)
            purchaseTabs.insert(t.tab);
    EXPECT_EQ(purchaseTabs, (std::set<int>{6, 7, 8}));
}

TEST(InfoCenterModel, OptionalColumnsFollowTheDigits)
{
    // Arguments are the kind, the label, five optional-column digits, a flag, then 1024 and 160 as
    // width figures; with the first and last digit set, only Projekt follows the five fixed
    // columns.
    const auto columns = DocumentListColumns(3000, QStringLiteral("Rechnung"), {1, 0, 0, 0, 1}, false, 1024, 160);
    QStringList titles;
    for (const ListColumn& c : columns)
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Status"), QStringLiteral("RechnungNr"),
                                   QStringLiteral("Kunden-Nr."), QStringLiteral("Kunde"), QStringLiteral("Datum"),
                                   QStringLiteral("Projekt")}));
    // The number column sorts as integers, so 10 follows 9 rather than 1.
    EXPECT_EQ(columns[1].sort, ColumnSort::Integer);
    // The partner column takes the remaining width: 1024 − 160 − 590 = 274.
    EXPECT_EQ(columns[3].width, 1024 - 160 - 590);
    // A long label widens the number column whole, at the partner column's cost.
    const auto incoming = DocumentListColumns(9000, QStringLiteral("Eingangsrechnung"), {0, 0, 0, 0, 0}, false, 1024, 160);
    EXPECT_GT(incoming[1].width, 100);
    EXPECT_EQ(incoming[1].width + incoming[3].width, 100 + 1024 - 160 - 590);
    // Every shorter label plus "Nr" fits the usual width of 100.
    for (const char* label : {"Angebot", "Auftrag", "Lieferschein", "Rechnung", "Barverkauf", "Anfrage", "Bestellung"})
        EXPECT_EQ(NumberColumnWidth(QString::fromUtf8(label) + QStringLiteral("Nr")), 100) << label;
    // Dates sort day first, matching their day.month.year text.
    EXPECT_EQ(columns[4].sort, ColumnSort::DayFirstDate);

    // All five digits give nine columns; for kind 0 the partner is the supplier, so the columns
    // read Lief.-Nr. and Lieferant.
    const auto all = DocumentListColumns(0, QStringLiteral("Bestellung"), {1, 1, 1, 1, 1}, false, 1024, 160);
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(all[2].title, QStringLiteral("Lief.-Nr."));
    EXPECT_EQ(all[3].title, QStringLiteral("Lieferant"));
    EXPECT_EQ(all[5].title, QStringLiteral("Einkäufer"));
    EXPECT_EQ(all[7].title, QStringLiteral("Nettobetrag"));
    // Column 7, the net amount, is right-aligned, and column 8 sorts as a decimal.
    EXPECT_TRUE(all[7].rightAligned);
    EXPECT_EQ(all[8].sort, ColumnSort::Decimal);

    // For kind 9500 the flag switches the partner column from the supplier to Kunde.
    EXPECT_EQ(DocumentListColumns(9500, QStringLiteral("Anfrage"), {0, 0, 0, 0, 0}, true, 1024, 160)[3].title,
              QStringLiteral("Kunde"));
    // The fourth digit alone adds Einkäufer right after the partner, at index 4; with all digits
    // set it sits at index 5.
    EXPECT_EQ(DocumentListColumns(9500, QStringLiteral("Anfrage"), {0, 0, 0, 1, 0}, false, 1024, 160)[4].title,
              QStringLiteral("Einkäufer"));
}

TEST(InfoCenterModel, NetAmountIsPaddedNeverCut)
{
    // Amounts are left-padded with spaces to ten characters: "12.50" has five, so five spaces
    // lead.
    EXPECT_EQ(NetAmountCell(QStringLiteral("12.50")), QStringLiteral("     12.50"));
    // Exactly ten characters stay as they are, and twelve (next line) are kept whole instead of
    // being cut to ten.
    EXPECT_EQ(NetAmountCell(QStringLiteral("1234567.89")), QStringLiteral("1234567.89"));
    EXPECT_EQ(NetAmountCell(QStringLiteral("123456789.00")), QStringLiteral("123456789.00"));
    // An empty amount becomes ten spaces, so the column keeps its width.
    EXPECT_EQ(NetAmountCell(QString()), QString(10, QLatin1Char(' ')));
    // Each CR LF turns into "  |  ", which puts a multi-line text on one row.
    EXPECT_EQ(OneLineText(QStringLiteral("A\r\nB\r\nC")), QStringLiteral("A  |  B  |  C"));
    EXPECT_EQ(PanelX(1.0), 160);
    EXPECT_EQ(PanelX(0.78125), 134);
}

// ---- menu -----------------------------------------------------------------

QStringList Titles(const QVector<MenuTitle>& menu)
{
    // Captions in menu order, so whole menus compare in one expectation.
    QStringList out;
    for (const MenuTitle& t : menu)
        out << t.caption;
    return out;
}

QStringList Labels()
{
    // The eight document labels FullMenu builds its entries from; the fourth, Rechnung, becomes
    // submenu entry 3, checked below.
    return {QStringLiteral("Angebot"), QStringLiteral("Auftrag"), QStringLiteral("Lieferschein"),
            QStringLiteral("Rechnung"), QStringLiteral("Barverkauf"), QStringLiteral("Bestellung"),
            QStringLiteral("Eingangsrechnung"), QStringLiteral("Anfrage")};
}

TEST(MenuModel, TitlesFollowRights)
{
    const auto menu = FullMenu(Labels());
    // One digit per right; "11110000" grants the first four only, which leaves nine of the eleven
    // titles.
    const auto partial = MenuForRights(menu, RightsFromDigits(QStringLiteral("11110000")));
    EXPECT_EQ(Titles(partial),
              (QStringList{QStringLiteral("Belegverwaltung"), QStringLiteral("Offene Posten"),
                           QStringLiteral("Auswertungen"), QStringLiteral("Einkauf"), QStringLiteral("Lager"),
                           QStringLiteral("Einstellungen"), QStringLiteral("Datenbank"), QStringLiteral("Exit"),
                           QStringLiteral("?")}));
    // A title whose items are all hidden stays in the menu with no items rather than vanishing.
    for (const MenuTitle& t : partial) {
        if (t.caption == QStringLiteral("Einstellungen")) {
            EXPECT_TRUE(t.items.isEmpty());
        }
    }
    // With every right all eleven titles remain.
    EXPECT_EQ(MenuForRights(menu, RightsFromDigits(QStringLiteral("11111111"))).size(), 11);
}

TEST(MenuModel, PurchaseKindsUnderNewNeedPurchasingRight)
{
    const auto menu = FullMenu(Labels());
    // Command numbers in the submenu of the first title's first item, the list of new documents.
    auto newItems = [](const QVector<MenuTitle>& m) {
        QList<int> commands;
        for (const MenuItem& item : m.first().items.first().submenu)
            commands << item.command;
        return commands;
    };
    // With only the second right all eight kinds are listed; the last three, 4514 to 4516, are the
    // purchase kinds, and the order follows the menu, so 4518 comes before 4514.
    EXPECT_EQ(newItems(MenuForRights(menu, RightsFromDigits(QStringLiteral("01000000")))),
              (QList<int>{4501, 4505, 4509, 4513, 4518, 4514, 4515, 4516}));
    // Lacking only the second right drops exactly those three purchase commands.
    EXPECT_EQ(newItems(MenuForRights(menu, RightsFromDigits(QStringLiteral("10111111")))),
              (QList<int>{4501, 4505, 4509, 4513, 4518}));
    // Submenu entry 3 carries the fourth label and its function-key shortcut.
    const MenuItem& invoice = menu.first().items.first().submenu[3];
    EXPECT_EQ(invoice.caption, QStringLiteral("Rechnung"));
    EXPECT_EQ(invoice.shortcut, QStringLiteral("F4"));
}

// The menu and the command table must guard every command by the same
// right, or a key would open what the menu hides.
TEST(CommandTable, RightsAgreeWithTheMenu)
{
    const auto menu = FullMenu(Labels());
    // Each command may appear in the table only once; insert reports false on a duplicate.
    std::set<int> seen;
    for (const loop::CommandEntry& entry : loop::CommandTable()) {
        EXPECT_TRUE(seen.insert(entry.command).second) << entry.command;
        // The menu must report exactly the table's right for each command; an empty optional never
        // equals it, so a table command the menu cannot place also fails.
        EXPECT_EQ(MenuRightOfCommand(menu, entry.command), std::optional<UserRight>(entry.right)) << entry.name;
    }
}

TEST(CommandTable, FunctionKeysAreAliasesOfMenuCommands)
{
    // Key codes paired with the commands they stand for; 101 to 105 give the five sales commands
    // of the new-document submenu above.
    const std::pair<int, int> keys[] = {{101, 4501}, {102, 4505}, {103, 4509}, {104, 4513}, {105, 4518},
                                        {106, 4526}, {107, 4527}, {108, 4528}, {109, 4550}, {110, 4582},
                                        {111, 4586}, {120, 4599}};
    for (const auto& [key, command] : keys) {
        const loop::CommandEntry* entry = loop::FindCommandByKey(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(entry->command, command);
    }
    // Key 0 finds no entry.
    EXPECT_EQ(loop::FindCommandByKey(0), nullptr);
    const loop::CommandEntry* touch = loop::FindCommand(CmdTouchDocumentEntry);
    // Checked before *touch->kind is read, since reading an empty optional is undefined.
    ASSERT_TRUE(touch->kind.has_value());
    EXPECT_TRUE(touch->touchBase);
    // The kind of the touch entry has a touch document base of 8200.
    EXPECT_EQ(KindInfo(*touch->kind).touchDocBase, 8200);
    EXPECT_FALSE(loop::FindCommand(4572)->closesFirst);
    EXPECT_TRUE(loop::FindCommand(4514)->closesFirst);
}

// ---- focus ----------------------------------------------------------------

TEST(FocusRules, NextFieldWalksTheTabOrder)
{
    // Slots hold control numbers in tab order and 0 marks an empty slot; slot 0 is not used here,
    // so the order starts at slot 1.
    std::array<int, 101> order{};
    order[1] = 3020;
    order[2] = 3022;
    order[3] = 3024;
    order[4] = 3028;
    std::set<int> existing = {3020, 3022, 3024, 3028, 3029};
    auto exists = [&](int c) { return existing.count(c) != 0; };
    // The successor is the control in the next slot, provided it exists.
    EXPECT_EQ(loop::NextFieldTarget(order, 3020, exists), 3022);
    EXPECT_EQ(loop::NextFieldTarget(order, 3024, exists), 3028);
    // Slot 5 is still 0, so 3028 has nowhere to go and the result is 0.
    EXPECT_EQ(loop::NextFieldTarget(order, 3028, exists), 0); // last filled slot
    // A control that is in no slot gives 0.
    EXPECT_EQ(loop::NextFieldTarget(order, 9999, exists), 0);
    existing.erase(3022);
    // A successor that does not exist gives 0; the walk does not skip on to 3024.
    EXPECT_EQ(loop::NextFieldTarget(order, 3020, exists), 0); // successor gone
    // The walk goes on after a match: the last successor wins.
    existing.insert(3022);
    order[5] = 3020;
    order[6] = 3029;
    // 3020 now stands in slots 1 and 5, and the successor of the later match, 3029, replaces 3022.
    EXPECT_EQ(loop::NextFieldTarget(order, 3020, exists), 3029);
    // Slot 100 has no successor.
    std::array<int, 101> full{};
    full[100] = 5;
    full[99] = 4;
    EXPECT_EQ(loop::NextFieldTarget(full, 5, [](int) { return true; }), 0);
    EXPECT_EQ(loop::NextFieldTarget(full, 4, [](int) { return true; }), 5);
}

TEST(FocusRules, NextControlByNumber)
{
    // Only 1221 exists; NextControlTarget tries the number plus one, so 1220 gives 1221, 1221
    // would need 1222 and gives 0, and -1 would need 0 and gives 0.
    auto exists = [](int c) { return c == 1221; };
    EXPECT_EQ(loop::NextControlTarget(1220, exists), 1221);
    EXPECT_EQ(loop::NextControlTarget(1221, exists), 0);
    EXPECT_EQ(loop::NextControlTarget(-1, exists), 0);
}

} // namespace
