// The export/import file format and the table rules, without a database.
#include "tests/support/app/field_road_drivers.h"
#include "app/shell/data_transfer_rules.h"
#include "app/base/reference_rules.h"
#include "app/shell/form_texts_rules.h"
#include "platform/text/text.h"
#include "setup/schema/schema_definition.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::transfer;
using vendrana::DataRights;
using vendrana::UserRight;
using vendrana::ColumnRight;
using vendrana::TableRight;

TEST(DataTransferFormat, ValuesAreFlattenedAndQuotedOnlyWhenNeeded)
{
    struct Case {
        const char* value;
        const char* written;
    };
    const Case cases[] = {
        {"Schraube", "Schraube"},
        {"", ""},
        {"Zeile 1\r\nZeile 2", "Zeile 1  |  Zeile 2"},
        {"a\nb", "ab"},
        {"M8;verzinkt", "\"M8;verzinkt\""},
        {"Zoll \"3/4\"", "\"Zoll \"\"3/4\"\"\""},
        {"\"", "\"\"\"\""},
        {"x;\r\ny", "\"x;  |  y\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeField(QString::fromUtf8(c.value)), QString::fromUtf8(c.written)) << c.value;
}

TEST(DataTransferFormat, EncodedLinesReadBackAsTheSameFields)
{
    const QList<QStringList> rows = {
        {QStringLiteral("A1"), QStringLiteral("M8;verzinkt"), QStringLiteral("2,50")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("\"quoted\""), QStringLiteral(";;"), QStringLiteral("a \"b\" ; c")},
        {QStringLiteral("ä ö ü ß"), QStringLiteral("x"), QStringLiteral(";")},
    };
    for (const QStringList& row : rows) {
        const ParsedLine parsed = ParseLine(EncodeLine(row), 3);
        ASSERT_TRUE(parsed.ok) << EncodeLine(row).toStdString() << " " << parsed.problem.toStdString();
        EXPECT_EQ(parsed.fields, row);
    }
}

TEST(DataTransferFormat, LinesEnclosedWholeInQuotesReadAsWithout)
{
    // Older files enclose every line in double quotes.
    EXPECT_EQ(ParseLine(QStringLiteral("\"A1;Schraube;2,50\""), 3).fields,
              (QStringList{QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("2,50")}));
    EXPECT_EQ(ParseHeader(QStringLiteral("\"Artikelnummer;VK\"")),
              (QStringList{QStringLiteral("Artikelnummer"), QStringLiteral("VK")}));
    EXPECT_EQ(ParseHeader(QStringLiteral("Artikelnummer;VK")),
              (QStringList{QStringLiteral("Artikelnummer"), QStringLiteral("VK")}));
    // Each field in its own quotes is the quoted form.
    EXPECT_EQ(ParseLine(QStringLiteral("\"A1\";\"x;y\""), 2).fields,
              (QStringList{QStringLiteral("A1"), QStringLiteral("x;y")}));
}

TEST(DataTransferFormat, MalformedLinesAreRefusedWithTheReason)
{
    struct Case {
        const char* line;
        int fields;
    };
    const Case cases[] = {
        {"A1;\"offen", 2},        // unclosed quote
        {"A1;\"x\"y", 2},         // text after the closing quote
        {"A1;b;c", 2},            // one field too many: a ";" that would shift columns
        {"A1", 2},                // one field too few
    };
    for (const Case& c : cases) {
        const ParsedLine parsed = ParseLine(QString::fromUtf8(c.line), c.fields);
        EXPECT_FALSE(parsed.ok) << c.line;
        EXPECT_FALSE(parsed.problem.isEmpty()) << c.line;
    }
}

// The records of a file are kept as its lines; every line must give the
// fields the list reader gives, and a refused line must leave the records
// before it as they were.
TEST(DataTransferFormat, RecordsKeptAsLinesGiveEachLinesFields)
{
    struct Case {
        const char* line; // UTF-8 here, Windows-1252 in the file
        int fields;
    };
    const Case cases[] = {
        {"A1;Schraube M8;2,50", 3},
        {";;", 3},
        {"\"\";\"a\"\"b\";\"\"\"\"", 3},       // "", a"b and "
        {"\"M8;verzinkt\";x;\"\"\"3/4\"\"\"", 3},
        {"\"A1;Schraube;2,50\"", 3},     // a whole line in quotes
        {"Größe €;ä;", 3},
        {"A1;\"offen", 3},                // refused: unclosed quote
        {"A1;\"x\"y;z", 3},              // refused: text after the closing quote
        {"A1;b;c;d", 3},                 // refused: one field too many
        {"A1;b", 3},                     // refused: one field too few
        {"", 1},
    };
    ImportRows rows;
    std::vector<QStringList> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        const ParsedLine parsed = ParseLine(line, c.fields);
        QString problem;
        EXPECT_EQ(AppendParsedLine(platform::ToWindows1252(line), c.fields, rows, &problem), parsed.ok);
        EXPECT_EQ(problem, parsed.problem);
        if (parsed.ok)
            expected.push_back(parsed.fields);
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], expected[i]) << i;
    }

    // The fields as bytes: unquoted values are views into the rows, a value
    // with doubled quotes is joined in the scratch buffer.
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    rows.SplitRecord(2, fields, scratch);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1], "a\"b");
    EXPECT_EQ(fields[2], "\"");
    EXPECT_FALSE(rows.Holds(fields[1]));
    rows.SplitRecord(0, fields, scratch);
    EXPECT_EQ(fields[1], "Schraube M8");
    EXPECT_TRUE(rows.Holds(fields[1]));

    // Lists make the records a file would hold.
    const std::vector<QStringList> lists = {{"a;b", "", "c\"d"}, {"zwei\r\nZeilen"}, {"Ω"}};
    const ImportRows fromLists(lists);
    ASSERT_EQ(fromLists.size(), 3u);
    EXPECT_EQ(fromLists[0], lists[0]);
    EXPECT_EQ(fromLists[1], QStringList{"zwei  |  Zeilen"});
    // A character the code page lacks is kept: the records are then UTF-8.
    EXPECT_EQ(fromLists[2], QStringList{"Ω"});
    EXPECT_TRUE(fromLists.Utf8());
    EXPECT_FALSE(ImportRows({{"Größe €"}}).Utf8());
    rows.clear();
    EXPECT_TRUE(rows.empty());
}

TEST(DataTransferTables, SettingsTemplatesAndUsersAreWithheld)
{
    const QStringList catalogue = {QStringLiteral("Artikel"),     QStringLiteral("Benutzer"),
                                   QStringLiteral("Datenexport"), QStringLiteral("Datenimport"),
                                   QStringLiteral("Einstellungen"), QStringLiteral("Firmenstamm"),
                                   QStringLiteral("Kunden"),      QStringLiteral("sqlite_sequence")};
    EXPECT_EQ(OfferedTables(catalogue, DataRights::Every().Without(UserRight::RightUserAdmin)), (QStringList{QStringLiteral("Artikel"), QStringLiteral("Kunden")}));
    EXPECT_EQ(OfferedTables(catalogue, DataRights::Every()),
              (QStringList{QStringLiteral("Artikel"), QStringLiteral("Benutzer"), QStringLiteral("Kunden")}));
    EXPECT_TRUE(IsWithheldColumn(QStringLiteral("Benutzer"), QStringLiteral("Passwort")));
    EXPECT_FALSE(IsWithheldColumn(QStringLiteral("Benutzer"), QStringLiteral("Name")));
    EXPECT_FALSE(IsWithheldColumn(QStringLiteral("Kunden"), QStringLiteral("Passwort")));
    // The list keys of the heads are the program's own, made from the names.
    EXPECT_TRUE(IsWithheldColumn(QStringLiteral("Rechnung_Head"), QStringLiteral("Adresse_Sortierung")));
    EXPECT_TRUE(IsWithheldColumn(QStringLiteral("ER_Head"), QStringLiteral("liefnr_sortierung")));
    EXPECT_FALSE(IsWithheldColumn(QStringLiteral("Rechnung_Head"), QStringLiteral("Adresse")));
    EXPECT_FALSE(IsWithheldColumn(QStringLiteral("Kunden"), QStringLiteral("Adresse_Sortierung")));
    // A document's change mark is the database's own.
    EXPECT_TRUE(IsWithheldColumn(QStringLiteral("Rechnung_Head"), QStringLiteral("Aenderung")));
    EXPECT_TRUE(IsWithheldColumn(QStringLiteral("Lieferschein_Pos"), QStringLiteral("aenderung")));
    EXPECT_EQ(QuoteName(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_TRUE(ImportLooksUpKey(QStringLiteral("Kunden")));
    EXPECT_FALSE(ImportLooksUpKey(QStringLiteral("Rechnung_Pos")));
}

// Which right guards which table and column: each guarded one is moved only
// with its right, and everything else of the same table stays with the
// user who lacks it.
TEST(DataTransferTables, GuardedTablesAndColumnsNeedTheirRight)
{
    struct Case {
        const char* table;
        const char* column; // "" the whole table
        UserRight right;
    };
    const Case guarded[] = {
        {"Bestellung_Head", "", UserRight::RightPurchasing},
        {"Bestellung_Pos", "", UserRight::RightPurchasing},
        {"ER_Head", "", UserRight::RightPurchasing},
        {"ER_Pos", "", UserRight::RightPurchasing},
        {"Anfrage_Head", "", UserRight::RightPurchasing},
        {"Anfrage_Pos", "", UserRight::RightPurchasing},
        {"Wareneingang", "", UserRight::RightPurchasing},
        {"Zahlungseingang", "", UserRight::RightOpenItems},
        {"Benutzer", "", UserRight::RightUserAdmin},
        {"LogList", "", UserRight::RightSettings},
        {"Artikel", "EK", UserRight::RightPurchasePrices},
        {"Rechnung_Pos", "EK", UserRight::RightPurchasePrices},
        {"Barverkauf_Pos", "EK", UserRight::RightPurchasePrices},
        {"Saldo", "EK", UserRight::RightPurchasePrices},
        {"Bestellung_Pos", "EK", UserRight::RightPurchasePrices},
        {"Zaehlliste", "Wert", UserRight::RightPurchasePrices},
    };
    for (const Case& c : guarded) {
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE(c.table + std::string(".") + c.column);
        const DataRights lacking = DataRights::Every().Without(c.right);
        if (column.isEmpty()) {
            EXPECT_EQ(TableRight(table), c.right);
            EXPECT_TRUE(OfferedTables({table}, lacking).isEmpty());
            EXPECT_EQ(OfferedTables({table}, DataRights::Every()), QStringList{table});
        } else {
            EXPECT_EQ(ColumnRight(table, column), c.right);
            EXPECT_FALSE(IsTransferColumn(table, column, lacking));
            EXPECT_TRUE(IsTransferColumn(table, column, DataRights::Every()));
        }
        EXPECT_EQ(lacking.MissingFor(table, column), c.right);
    }
    // What the price right does not guard: the sales price, a purchase
    // order's own prices (with its table's right), the count list's counts.
    const DataRights noPrices = DataRights::Every().Without(UserRight::RightPurchasePrices);
    for (const auto& [table, column] : {std::pair{"Artikel", "VK"}, std::pair{"Bestellung_Pos", "Preis"},
                                        std::pair{"Zaehlliste", "Inventurbestand"}})
        EXPECT_TRUE(IsTransferColumn(QString::fromLatin1(table), QString::fromLatin1(column), noPrices)) << table;
    // The password hashes go nowhere, whatever the rights.
    EXPECT_FALSE(IsTransferColumn(QStringLiteral("Benutzer"), QStringLiteral("Passwort"), DataRights::Every()));
}

// Tables whose rows the windows find by their key are changed by an import,
// never doubled; tables of plain bookings only receive rows.
TEST(DataTransferTables, ImportChangesRowsOfTablesReadByTheirKey)
{
    for (const char* table : {"Artikel", "Kunden", "Rechnung_Head", "Anfrage_Head", "Texte", "Bezeichnungen",
                              "Bezeichnungen2", "Benutzer", "Warengruppen"})
        EXPECT_TRUE(ImportLooksUpKey(QString::fromLatin1(table))) << table;
    for (const char* table : {"Rechnung_Pos", "Lager", "Barzahlung", "Notizen", "LogList"})
        EXPECT_FALSE(ImportLooksUpKey(QString::fromLatin1(table))) << table;
}

// What the windows would refuse, field by field: the number columns take
// only numbers as stored, keys must be given, no NUL and no endless text.
TEST(DataTransferTables, ImportedFieldsAreCheckedAsTheWindowsCheckThem)
{
    struct Case {
        const char* table;
        const char* column;
        bool key;
        QByteArray value;
        const char* problem; // start of the problem, empty: accepted
    };
    const QByteArray nul("A\0B", 3);
    const std::vector<Case> cases{
        {"Artikel", "VK", false, "2.50", ""},
        {"Artikel", "VK", false, "2,50", ""},
        {"Artikel", "VK", false, "-12", ""},
        {"Artikel", "VK", false, "", ""},
        {"Artikel", "VK", false, "999999999999.99", ""},
        {"Artikel", "VK", false, "123456789012345", "Im Feld \"VK\" steht keine gültige Zahl"}, // beyond twelve digits
        // Every number column is read by the one reader of typed numbers:
        // grouped amounts are read, an ambiguous grouping is refused.
        {"Rechnung_Head", "Inklusive", false, "1.234,56", ""},
        {"ER_Head", "Inklusive", false, "1.234,56", ""},
        {"Rechnung_Head", "Inklusive", false, "1.234", "Die Eingabe \"1.234\" im Feld \"Inklusive\" ist nicht eindeutig"},
        {"Artikel", "Lagerstand", false, "1.234", "Die Eingabe \"1.234\" im Feld \"Lagerstand\" ist nicht eindeutig"},
        {"Artikel", "Mindestbestand", false, "kein Bestand", ""},
        {"Artikel", "Lagerstand", false, "kein Bestand", "Im Feld \"Lagerstand\" steht keine gültige Zahl"},
        {"Rechnung_Head", "Inklusive", false, "1234.56", ""},
        {"ER_Pos", "Rabatt", false, "150", "Im Feld \"Rabatt\" ist \"150\" nicht zulässig"},
        {"Sonderpreislisten", "Rabatt", false, "-10", "Im Feld \"Rabatt\" ist \"-10\" nicht zulässig"},
        {"Zahlungskonditionen", "Skonto", false, "150", "Im Feld \"Skonto\" ist \"150\" nicht zulässig"},
        {"Zahlungskonditionen", "Nettotage", false, "-5", "Im Feld \"Nettotage\" ist \"-5\" nicht zulässig"},
        {"Stueckliste", "Menge", false, "-1", "Im Feld \"Menge\" ist \"-1\" nicht zulässig"},
        {"Rechnung_Pos", "Menge", false, "-2.5", ""},
        // VAT rates: 0 to 50 % on every road.
        {"Warengruppen", "WGMwst", false, "60", "Im Feld \"WGMwst\" ist \"60\" nicht zulässig"},
        {"Warengruppen", "WGMwst", false, "20", ""},
        {"Lieferkonditionen", "Mwst", false, "-1", "Im Feld \"Mwst\" ist \"-1\" nicht zulässig"},
        {"Rechnung_Pos", "Mwst", false, "150", "Im Feld \"Mwst\" ist \"150\" nicht zulässig"},
        {"Rechnung_Pos", "Mwst", false, "19.5", ""},
        {"Barzahlung", "Zahlungsbetrag", false, "0.00", ""}, // a counted level without difference
        {"Artikel", "EK", false, "-0.80", "Im Feld \"EK\" ist \"-0.80\" nicht zulässig"},
        {"Artikel", "VK", false, "1234567890123456", "Im Feld \"VK\" steht keine gültige Zahl"},
        {"Artikel", "VK", false, "1e308", "Im Feld \"VK\" steht keine gültige Zahl"},
        {"Artikel", "VK", false, "NaN", "Im Feld \"VK\" steht keine gültige Zahl"},
        {"Artikel", "VK", false, "inf", "Im Feld \"VK\" steht keine gültige Zahl"},
        {"Artikel", "VK", false, "0x10", "Im Feld \"VK\" steht keine gültige Zahl"},
        {"Artikel", "VK", false, "1.234,56", ""},
        {"Artikel", "VK", false, " 5", ""},
        {"Artikel", "VK", false, "5.", ""},
        {"Artikel", "VK", false, "-", "Im Feld \"VK\" steht keine gültige Zahl"},
        {"Rechnung_Head", "Zahlung", false, "abc", "Im Feld \"Zahlung\" steht keine gültige Zahl"},
        {"Barzahlung", "Kassastand", false, "1e5", "Im Feld \"Kassastand\" steht keine gültige Zahl"},
        {"Zaehlliste", "Wert", false, "x", "Im Feld \"Wert\" steht keine gültige Zahl"},
        {"Artikelattribute", "Wert", false, "rot", ""},
        {"Artikel", "Artikelbezeichnung", false, "1e308", ""},
        // A document's or a note's day as the date fields store it.
        {"Rechnung_Head", "Datum", false, "16.12.2026", ""},
        {"Rechnung_Head", "Datum", false, "", ""},
        {"Angebote_Head", "Datum", false, "2026-12-16", "Im Feld \"Datum\" ist \"2026-12-16\" nicht zulässig"},
        {"ER_Head", "Datum", false, "31.02.2026", "Im Feld \"Datum\" ist \"31.02.2026\" nicht zulässig"},
        {"Notizen", "Datum", false, "morgen", "Im Feld \"Datum\" ist \"morgen\" nicht zulässig"},
        // A head's status, a user's salesperson box and rights as the
        // programs write them.
        {"Rechnung_Head", "Status", false, "offen", ""},
        {"Auftrag_Head", "Status", false, "teilgeliefert", ""},
        {"Rechnung_Head", "Status", false, "bezahlt", "Im Feld \"Status\" ist \"bezahlt\" nicht zulässig"},
        {"Rechnung_Head", "Mahnstufe", false, "2", ""},
        {"Rechnung_Head", "Mahnstufe", false, "-5", "Im Feld \"Mahnstufe\" ist \"-5\" nicht zulässig"},
        {"Rechnung_Head", "Mahnstufe", false, "1,5", "Im Feld \"Mahnstufe\" ist \"1,5\" nicht zulässig"},
        {"Tastenbelegung", "Nummer", true, "12", ""},
        {"Tastenbelegung", "Nummer", true, "abc", "Im Feld \"Nummer\" ist \"abc\" nicht zulässig"},
        {"Tastenbelegung", "Nummer", true, "-5", "Im Feld \"Nummer\" ist \"-5\" nicht zulässig"},
        {"Tastenbelegung", "Nummer", true, "0", "Im Feld \"Nummer\" ist \"0\" nicht zulässig"},
        {"Benutzer", "VK", false, "1", ""},
        {"Benutzer", "VK", false, "-5", "Im Feld \"VK\" ist \"-5\" nicht zulässig"},
        {"Benutzer", "VK", false, "0,5", "Im Feld \"VK\" ist \"0,5\" nicht zulässig"},
        {"Benutzer", "Berechtigungen", false, "11110111", ""},
        {"Benutzer", "Berechtigungen", false, "alle", "Im Feld \"Berechtigungen\" ist \"alle\" nicht zulässig"},
        {"Benutzer", "Berechtigungen", false, "111111111", "Im Feld \"Berechtigungen\" ist \"111111111\" nicht"},
        {"Artikel", "Artikelnummer", true, "", "Datenfeld Artikelnummer ist leer"},
        {"Artikel", "Artikelnummer", true, "   ", "Datenfeld Artikelnummer ist leer"},
        {"Artikel", "Artikelnummer", true, nul, "Datenfeld Artikelnummer enthält ein Nullzeichen"},
        {"Artikel", "Artikelbezeichnung", false, nul, "Datenfeld Artikelbezeichnung enthält ein Nullzeichen"},
        {"Artikel", "Artikelbezeichnung", false, QByteArray(kMaxImportFieldBytes, 'x'), ""},
        {"Artikel", "Artikelbezeichnung", false, QByteArray(kMaxImportFieldBytes + 1, 'x'),
         "Datenfeld Artikelbezeichnung ist länger als"},
    };
    for (const Case& c : cases) {
        const QString problem =
            ImportFieldProblem(QString::fromLatin1(c.table), QString::fromLatin1(c.column), c.key, c.value);
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + c.value.left(20).toStdString());
        if (*c.problem == 0)
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.startsWith(QString::fromUtf8(c.problem))) << problem.toStdString();
    }
}

// The import is a road of every column naming a row of a table it writes,
// and of none of a table it never writes (the settings row's till customer).
TEST(DataTransferTables, TheImportIsARoadOfEveryReferenceItWrites)
{
    for (const vendrana::ReferenceRule& rule : vendrana::ReferenceRules()) {
        SCOPED_TRACE(std::string(rule.table) + "." + rule.column);
        const QString table = QString::fromLatin1(rule.table) == QLatin1String("*_Head")
                                  ? QStringLiteral("Rechnung_Head")
                                  : QString::fromLatin1(rule.table);
        const bool imported = ImportRefusal(table).isEmpty() && !OfferedTables({table}, vendrana::DataRights::Every()).isEmpty();
        EXPECT_EQ(rule.roads.contains(QStringLiteral("Import")), imported);
    }
    const vendrana::ReferenceRule* tillCustomer =
        vendrana::ReferenceRuleOf(QStringLiteral("Einstellungen"), QStringLiteral("Touchkunde"));
    ASSERT_NE(tillCustomer, nullptr);
    EXPECT_EQ(tillCustomer->roads, (QStringList{QStringLiteral("Optionen"), QStringLiteral("Kasse")}));
}

// Every column an import writes whose figures a window reads by a statement
// of its own: the import reads it by that same statement, so that the same
// bad inputs meet the same verdict. What the window refuses, or asks to
// round, the import refuses naming the column and the text; what it takes,
// the import stores as the window stores it. An empty field the window
// counts as 0 stays empty (the readers take it as 0 alike).
TEST(DataTransferTables, EveryImportedFigureMeetsTheVerdictOfItsWindow)
{
    testsupport::ExpectDrivenHere(vendrana::ColumnRoad::Import);
    const vendrana::FieldDecimals decimals{2, 2};
    const QByteArray inputs[] = {"150", "-5", "1.234", "0,001", "-0", "", "abc", "999999999999", "1234567890123",
                                 QByteArray("5\0", 2), "2,5", "1.234,56"};
    int columns = 0;
    for (const ::setup::schema::TableDefinition& table : ::setup::schema::SchemaTables()) {
        if (!ImportRefusal(table.name).isEmpty() || OfferedTables({table.name}, DataRights::Every()).isEmpty())
            continue;
        for (const QString& column : table.columns) {
            const vendrana::FieldRule* rule = vendrana::FieldRuleOf(table.name, column);
            if (!rule || !ImportColumnRefusal(table.name, column).isEmpty())
                continue;
            ++columns;
            SCOPED_TRACE((table.name + QLatin1Char('.') + column).toStdString());
            EXPECT_TRUE(rule->WrittenBy(vendrana::ColumnRoad::Import)) << "the import is a road of the column";
            for (const QByteArray& input : inputs) {
                SCOPED_TRACE(input.toStdString());
                const QString typed = QString::fromLatin1(input);
                const vendrana::FieldReading window = vendrana::ReadTypedField(typed, *rule, decimals, column);
                const ImportFieldReading imported = ReadImportField(table.name, column, false, input, decimals);
                const bool keptEmpty = input.isEmpty() && rule->empty != vendrana::EmptyMeans::Refused;
                if (window.Taken() || keptEmpty) {
                    EXPECT_EQ(imported.problem, QString());
                    const QByteArray stored = imported.stored.value_or(input);
                    EXPECT_EQ(stored, keptEmpty ? QByteArray()
                                                : window.StoredText(vendrana::DecimalsOf(*rule, decimals)).toLatin1());
                } else {
                    EXPECT_FALSE(imported.problem.isEmpty()) << window.message.toStdString();
                    EXPECT_TRUE(imported.problem.contains(column)) << imported.problem.toStdString();
                    if (!input.contains('\0') && !input.isEmpty()) {
                        EXPECT_TRUE(imported.problem.contains(QLatin1Char('"') + typed + QLatin1Char('"')))
                            << imported.problem.toStdString();
                    }
                }
            }
        }
    }
    EXPECT_GE(columns, 12);
}

TEST(FormTextWrapping, LongParagraphsWrapAtBlanksAndBreaksStay)
{
    using namespace vendrana::formtexts;
    QString paragraph;
    while (paragraph.size() < 300)
        paragraph += QStringLiteral("Wort ");
    paragraph = paragraph.trimmed();
    const QString text = QStringLiteral("Sehr geehrte Damen und Herren,\r\n") + paragraph;
    ASSERT_TRUE(NeedsWrapping(text));
    const QStringList lines = WrapText(text).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Sehr geehrte Damen und Herren,"));
    for (const QString& line : lines)
        EXPECT_LT(line.size(), kLineLimit);
    EXPECT_EQ(lines.mid(1).join(QLatin1Char(' ')), paragraph);
    EXPECT_FALSE(NeedsWrapping(WrapText(text)));

    const QString word(130, QLatin1Char('x'));
    EXPECT_EQ(WrapText(QStringLiteral("kurz ") + word + QStringLiteral(" ende")),
              QStringLiteral("kurz\r\n") + word + QStringLiteral("\r\nende"));
    EXPECT_EQ(WrapText(word), word);
    EXPECT_EQ(FormTypes().size(), 11);
}

} // namespace
