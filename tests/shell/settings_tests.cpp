/*
 * Checks how shell settings are parsed from text, applied from a settings row to the shared
 * Settings record, and loaded for each session from the program database. The conversion tests
 * call the parsers directly. SettingsRowTest feeds name-to-value lookups into ApplySettingsRow.
 * SessionSettingsTest lets the program use the database on connection 0, reads it back through the
 * fixture's connection 1, and answers message boxes through the scenario queue.
 */
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/ui/scenario.h"

#include <QHash>
#include <gtest/gtest.h>

namespace vendrana {
namespace {

using shelltest::Installation;

TEST(SettingsConversion, DecimalCounts)
{
    struct Case {
        const char* text;
        int quantity, amount;
    };
    // The first character gives the quantity decimals, and a non-digit there gives 0. The amount
    // comes from a later character: "2x3" gives 2 and 3, and "x5" gives 0 and 5. An empty or
    // one-character text keeps the amount at 2.
    for (const Case& c : {Case{"3", 3, 2}, Case{"04", 0, 4}, Case{"", 0, 2}, Case{"23", 2, 3},
                          Case{"2x3", 2, 3}, Case{"x", 0, 2}, Case{"x5", 0, 5}}) {
        const DecimalCounts counts = ParseDecimalCounts(QString::fromLatin1(c.text));
        EXPECT_EQ(counts.quantity, c.quantity) << c.text;
        EXPECT_EQ(counts.amount, c.amount) << c.text;
    }
}

TEST(SettingsConversion, NumberAndDigitValues)
{
    // NumberValue reads the leading digits, so "12mm" gives 12. It gives 0 when there are none,
    // and keeps values as large as the colour numbers used below.
    EXPECT_EQ(NumberValue(QStringLiteral("12mm")), 12);
    EXPECT_EQ(NumberValue(QString()), 0);
    EXPECT_EQ(NumberValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(NumberValue(QStringLiteral("16777215")), 16777215);
    // DigitValue takes a 1-based position: in "1031", position 2 is '0' and position 3 is '3'. A
    // non-digit or a position past the end gives 0.
    EXPECT_EQ(DigitValue(QStringLiteral("1031"), 2), 0);
    EXPECT_EQ(DigitValue(QStringLiteral("1031"), 3), 3);
    EXPECT_EQ(DigitValue(QStringLiteral("1x"), 2), 0);
    EXPECT_EQ(DigitValue(QStringLiteral("1"), 5), 0);
}

class SettingsRowTest : public ::testing::Test {
protected:
    // Settings is shared process-wide, so it is reset before and after each test to keep values
    // from leaking between tests.
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    static void Apply(const QHash<QString, QString>& row)
    {
        // QHash::value returns an empty QString for a name not in the row, which is how a missing
        // column is simulated.
        ApplySettingsRow([&row](const QString& name) { return row.value(name); });
    }
};

TEST_F(SettingsRowTest, EmptyRowGivesTheFallbacks)
{
    // An empty row applies the fallbacks: amount decimals 2, list columns 1 to 3 on, font Arial,
    // and every other field zero or empty.
    Apply({});
    EXPECT_EQ(Settings.QtyDecimals, 0);
    EXPECT_EQ(Settings.AmountDecimals, 2);
    EXPECT_EQ(Settings.DocListColumns, (std::array<int, 6>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(Settings.DocFont, QStringLiteral("Arial"));
    EXPECT_EQ(Settings.PrintOptions, (std::array<int, 16>{}));
    EXPECT_EQ(Settings.AreaColours, (std::array<int, 11>{}));
    EXPECT_TRUE(Settings.Currency.isEmpty());
    EXPECT_EQ(Settings.LogoZoom, 0);
}

TEST_F(SettingsRowTest, ConvertsEveryColumn)
{
    // Option strings are read one character per option with 1-based indices, so index 0 stays 0.
    // "3100000101" puts 3 at PrintOptions[1] and 1 at [2], [8] and [10].
    Apply({{QStringLiteral("Belegdruck_Einstellungen"), QStringLiteral("3100000101")},
           {QStringLiteral("Belegliste"), QStringLiteral("01010")},
           {QStringLiteral("ArtBild_Prt"), QStringLiteral("00010000")},
           {QStringLiteral("InfoCenter"), QStringLiteral("101")},
           {QStringLiteral("Kurs"), QStringLiteral("1,2345")},
           {QStringLiteral("Kommastellen"), QStringLiteral("04")},
           {QStringLiteral("RE_Color"), QStringLiteral("16777215")},
           {QStringLiteral("Touch_Color"), QStringLiteral("255")},
           {QStringLiteral("Seitenrand"), QStringLiteral("12")},
           {QStringLiteral("Seitenrand2"), QStringLiteral("7")},
           {QStringLiteral("Logo_Zoom"), QStringLiteral("80")},
           {QStringLiteral("Bearbeiten"), QStringLiteral("ENTER")},
           {QStringLiteral("Bondrucker"), QStringLiteral("kein Bondruck")},
           {QStringLiteral("Waehrung"), QStringLiteral("EUR")},
           {QStringLiteral("Fenster"), QStringLiteral("1024 x 768")},
           {QStringLiteral("Toleranztage"), QStringLiteral("5")}});
    EXPECT_EQ(Settings.PrintOptions[1], 3);
    EXPECT_EQ(Settings.PrintOptions[2], 1);
    EXPECT_EQ(Settings.PrintOptions[8], 1);
    EXPECT_EQ(Settings.PrintOptions[10], 1);
    for (int i = 11; i <= 15; ++i)
        EXPECT_EQ(Settings.PrintOptions[static_cast<std::size_t>(i)], 0) << i; // ten characters only
    // One of the set print options turns inquiries towards customers, and the partner kind of an
    // inquiry follows that option.
    EXPECT_TRUE(PrintOptionSet(PrintOption::PrintOptInquiryToCustomers));
    EXPECT_EQ(CurrentPartnerKind(DocumentKind::Inquiry), PartnerKind::Customer);
    // "01010" maps character i to index i, so only [2] and [4] are on.
    EXPECT_EQ(Settings.DocListColumns, (std::array<int, 6>{0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(Settings.PrintPictureByType[4], 1);
    EXPECT_EQ(Settings.InfoCenterOptions, (std::array<int, 4>{0, 1, 0, 1}));
    // The decimal comma of Kurs is stored as a dot.
    EXPECT_EQ(Settings.ExchangeRate, QStringLiteral("1.2345"));
    // "04" gives quantity 0 and amount 4, as ParseDecimalCounts does.
    EXPECT_EQ(Settings.QtyDecimals, 0);
    EXPECT_EQ(Settings.AmountDecimals, 4);
    // RE_Color fills AreaColours[4], which KindAreaColour returns for invoices, and Touch_Color
    // fills [10].
    EXPECT_EQ(Settings.AreaColours[4], 16777215);
    EXPECT_EQ(Settings.AreaColours[10], 255);
    EXPECT_EQ(KindAreaColour(DocumentKind::Invoice), 16777215);
    EXPECT_EQ(Settings.MarginLeft, 12);
    EXPECT_EQ(Settings.MarginTop, 7);
    EXPECT_EQ(Settings.LogoZoom, 80);
    EXPECT_EQ(Settings.NextFieldKey, QStringLiteral("ENTER"));
    EXPECT_EQ(Settings.ReceiptPrinter, QStringLiteral("kein Bondruck"));
    EXPECT_EQ(Settings.WindowMode, QStringLiteral("1024 x 768"));
    EXPECT_EQ(Settings.ToleranceDays, QStringLiteral("5"));
}

TEST_F(SettingsRowTest, UnknownFontFallsBackToArial)
{
    // Only an installed family name is kept, and unknown or empty names become Arial. The last
    // check needs DejaVu Sans on the test machine.
    EXPECT_EQ(ResolveDocFont(QStringLiteral("Keine Solche Schrift 4711")), QStringLiteral("Arial"));
    EXPECT_EQ(ResolveDocFont(QString()), QStringLiteral("Arial"));
    EXPECT_EQ(ResolveDocFont(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}

class SessionSettingsTest : public shelltest::ProgramDatabaseTest {
protected:
};

TEST_F(SessionSettingsTest, FirstLoginStoresTheLabelRowAndTheSecondReadsIt)
{
    // A fresh database has no label row, so the first load must insert one.
    ASSERT_EQ(inst_.db().Count(QStringLiteral("Bezeichnungen")), 0);
    LoadSessionSettings();
    ASSERT_EQ(inst_.db().Count(QStringLiteral("Bezeichnungen")), 1);
    const auto row = inst_.db().Rows(QStringLiteral("select * from Bezeichnungen")).front();
    QHash<QString, QString> stored;
    for (const auto& cell : row)
        stored.insert(cell.first, cell.second);
    // Columns 1 to 11 are stored with their default labels.
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(stored.value(DocLabelColumn(i)), DefaultDocLabel(i)) << i;
    // The Mahnung column stays empty, yet labels 13 and 14 are still filled in memory.
    EXPECT_TRUE(stored.value(QStringLiteral("Mahnung")).isEmpty());
    EXPECT_EQ(DocLabels.DocLabel[13], QStringLiteral("2. Mahnung"));
    EXPECT_EQ(DocLabels.DocLabel[14], QStringLiteral("Letzte Mahnung"));
    // A clean first load logs nothing and shows no message.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());

    // The user renames the invoice and empties the cash sale.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("update Bezeichnungen set Rechnung = ?, Barverkauf = ?"),
                                   {QStringLiteral("Faktura"), QString()}));
    // The second load reads the existing row without inserting another. A non-empty stored label
    // replaces the default, while an emptied one falls back to its default.
    LoadSessionSettings();
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Bezeichnungen")), 1);
    EXPECT_EQ(KindLabel(DocumentKind::Invoice), QStringLiteral("Faktura"));
    EXPECT_EQ(KindLabel(DocumentKind::CashSale), QStringLiteral("Barverkauf"));
    EXPECT_EQ(KindLabel(DocumentKind::Inquiry), QStringLiteral("Anfrage"));
    EXPECT_EQ(KindLabel(DocumentKind::PurchaseOrder), QStringLiteral("Bestellung"));
}

TEST_F(SessionSettingsTest, ReadsTheSettingsRowOfAFreshInstallation)
{
    // "3" has only one character, so only the quantity decimals change and the amount keeps 2.
    // "0,5" becomes "0.5".
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("update Einstellungen set Kommastellen = ?, Kurs = ?"),
                                   {QStringLiteral("3"), QStringLiteral("0,5")}));
    LoadSessionSettings();
    EXPECT_EQ(Settings.QtyDecimals, 3);
    EXPECT_EQ(Settings.AmountDecimals, 2);
    EXPECT_EQ(Settings.ExchangeRate, QStringLiteral("0.5"));
    EXPECT_FALSE(Settings.Currency.isEmpty()); // Setup's default
}

TEST_F(SessionSettingsTest, NoSettingsRowLeavesTheFallbacks)
{
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("delete from Einstellungen")));
    // These earlier values are overwritten by the fallbacks when the table has no row.
    Settings.QtyDecimals = 5;
    Settings.Currency = QStringLiteral("CHF");
    LoadSessionSettings();
    EXPECT_EQ(Settings.QtyDecimals, 0);
    EXPECT_EQ(Settings.AmountDecimals, 2);
    EXPECT_TRUE(Settings.Currency.isEmpty());
    EXPECT_EQ(Settings.DocFont, QStringLiteral("Arial"));
}

TEST_F(SessionSettingsTest, FailedQueriesReportTheirPlaces)
{
    // Dropping both tables makes both reads fail. Each failure shows one message box and adds one
    // LogList error.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("drop table Einstellungen")));
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("drop table Bezeichnungen")));
    Settings.QtyDecimals = 3;
    // One queued OK answer for each of the two message boxes.
    scenario::Answer(platform::ui::ReplyOK);
    scenario::Answer(platform::ui::ReplyOK);
    LoadSessionSettings();
    const QStringList texts = scenario::MessageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("DatenbankFehler: 4719_"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("DatenbankFehler: 4876_"))) << texts[1].toStdString();
    EXPECT_EQ(Settings.QtyDecimals, 3); // previous values kept
    // Labels also keep their defaults when their query fails.
    EXPECT_EQ(KindLabel(DocumentKind::Invoice), QStringLiteral("Rechnung"));
    EXPECT_EQ(inst_.LoggedErrors().size(), 2);
}

TEST_F(SessionSettingsTest, FailedLabelInsertIsReported)
{
    // A table that refuses the insert: its columns are missing.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("drop table Bezeichnungen")));
    // With only an Angebot column the table is empty, so the load tries the insert, which fails on
    // the missing columns.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("create table Bezeichnungen(Angebot)")));
    // One OK answer for the single error message.
    scenario::Answer(platform::ui::ReplyOK);
    LoadSessionSettings();
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Bezeichnungen konnten nicht angelegt werden\n\r4844_")));
    EXPECT_EQ(KindLabel(DocumentKind::Invoice), QStringLiteral("Rechnung"));
    // The logged statement is the insert text with its ? placeholders, not the label values.
    const auto rows = inst_.db().Rows(QStringLiteral("select SQL from LogList"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0][0].second.startsWith(QStringLiteral("insert into Bezeichnungen")));
    EXPECT_TRUE(rows[0][0].second.contains(QStringLiteral("?")));
}

TEST_F(SessionSettingsTest, ServiceLoginPasswordIsStoredAsHash)
{
    // A fresh installation has no service password stored.
    EXPECT_TRUE(ServiceLoginPasswordHash().isEmpty());
    ASSERT_TRUE(SetServiceLoginPassword(QStringLiteral("Wartung!")));
    const QString stored = ServiceLoginPasswordHash();
    EXPECT_FALSE(stored.isEmpty());
    // Neither the returned hash nor Vendrana.conf holds the clear text.
    EXPECT_FALSE(stored.contains(QStringLiteral("Wartung!")));
    QFile file(inst_.programFolder() + QStringLiteral("Vendrana.conf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Wartung!"));
    // A clear-text value put into the file by hand is no password.
    inst_.WriteFile(QStringLiteral("Vendrana.conf"), "ServiceLoginPassword = Wartung!\n");
    EXPECT_TRUE(ServiceLoginPasswordHash().isEmpty());
    // Setting an empty password succeeds and clears the stored hash.
    ASSERT_TRUE(SetServiceLoginPassword(QString()));
    EXPECT_TRUE(ServiceLoginPasswordHash().isEmpty());
}

} // namespace
} // namespace vendrana
