// The statements of the columns that name rows of other tables.
#include "app/base/reference_rules.h"

#include "setup/schema/schema_definition.h"

#include <gtest/gtest.h>

namespace vendrana {
namespace {

bool ReferenceSchemaHasColumn(const char* table, const char* column)
{
    const ::setup::schema::TableDefinition* t = ::setup::schema::FindTable(QString::fromLatin1(table));
    return t && (t->keyColumn == QLatin1String(column) || t->columns.contains(QLatin1String(column)));
}

// Every statement names a stored column, the key of the table it names
// rows of, its reason and its roads (the import among them wherever it
// writes the table: DataTransferTables.TheImportIsARoadOfEveryReferenceItWrites);
// one statement per column.
TEST(ReferenceRules, EveryStatementNamesStoredColumnsAndItsRoads)
{
    for (const ReferenceRule& rule : ReferenceRules()) {
        SCOPED_TRACE(std::string(rule.table) + "." + rule.column);
        const QString table = QString::fromLatin1(rule.table);
        if (table == QLatin1String("*_Head")) {
            int heads = 0;
            for (const ::setup::schema::TableDefinition& t : ::setup::schema::SchemaTables())
                if (t.name.endsWith(QLatin1String("_Head"))) {
                    ++heads;
                    EXPECT_TRUE(t.columns.contains(QLatin1String(rule.column))) << t.name.toStdString();
                    EXPECT_EQ(ReferenceRuleOf(t.name, QString::fromLatin1(rule.column)), &rule) << t.name.toStdString();
                }
            EXPECT_EQ(heads, 8);
        } else {
            EXPECT_TRUE(ReferenceSchemaHasColumn(rule.table, rule.column));
            // A statement that only guards deletes (a column naming a row of
            // either of two tables) is given to no write.
            const ReferenceRule* written = *rule.missing ? &rule : nullptr;
            EXPECT_EQ(ReferenceRuleOf(table, QString::fromLatin1(rule.column)), written);
        }
        EXPECT_TRUE(ReferenceSchemaHasColumn(rule.target, rule.targetColumn));
        EXPECT_EQ(::setup::schema::FindTable(QString::fromLatin1(rule.target))->keyColumn,
                  QLatin1String(rule.targetColumn));
        EXPECT_FALSE(rule.roads.isEmpty());
        EXPECT_TRUE(!*rule.missing || QString::fromUtf8(rule.missing).endsWith(QLatin1Char('.')));
        EXPECT_TRUE(*rule.missing || rule.whenDeleted == WhenTargetDeleted::Refuse);
    }
    EXPECT_EQ(ReferenceRuleOf(QStringLiteral("Rechnung_Head"), QStringLiteral("Benutzer")), nullptr);
    // An inquiry's partner is a supplier or a customer (a print option):
    // not checked where it is written, but neither is deleted while named.
    EXPECT_EQ(ReferenceRuleOf(QStringLiteral("Anfrage_Head"), QStringLiteral("LiefNr")), nullptr);
}

TEST(ReferenceRules, TheVatTreatmentIsOneOfThreeAsWritten)
{
    EXPECT_EQ(StoredVatTreatment(QStringLiteral("ig ohne mwst")), QStringLiteral("IG ohne Mwst"));
    EXPECT_EQ(StoredVatTreatment(QStringLiteral(" Drittland o.Mwst ")), QStringLiteral("Drittland o.Mwst"));
    EXPECT_EQ(StoredVatTreatment(QStringLiteral("Inland")), QString());
    EXPECT_EQ(VatTreatmentRefusal(QStringLiteral("MwstBerechnung"), QStringLiteral("Inland")),
              QStringLiteral("Im Feld \"MwstBerechnung\" ist \"Inland\" nicht zulässig: erlaubt sind "
                             "\"Inland mit Mwst\", \"IG ohne Mwst\" und \"Drittland o.Mwst\"."));
}

} // namespace
} // namespace vendrana
