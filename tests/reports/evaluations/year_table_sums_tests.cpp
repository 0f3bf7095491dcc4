// The year tables of the six evaluation windows and of the overall
// evaluation over documents the document stores wrote: amounts and
// quantities add up exactly and each shown cell is rounded once, so that a
// member's year table and the overall one agree on the same documents.
#include "app/documents/document_head_store.h"
#include "app/documents/position_store.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_window.h"
#include "app/reports/evaluations/overall_evaluation_window.h"
#include "app/shell/commands.h"
#include "app/base/window_numbers.h"
#include "tests/reports/evaluations/evaluation_fixture.h"

namespace {

using namespace vendrana;
using namespace vendrana::reports;
using namespace evaltest;

class YearTableSumsTest : public EvaluationTest {
protected:
    void Prepare() override
    {
        EvaluationTest::Prepare();
        Article("A1", "Schraube", "WG1", "0.10");
        db->Insert(S("Kunden"), {{S("Kundennummer"), S("K1")}, {S("Name1"), S("Meier")}});
        db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Werkzeug AG")}});
    }

    // A document of `kind` dated `date` with one position of the article per
    // (quantity, price), through the stores as the document window saves it.
    void Document(DocumentKind kind, const char* date, std::initializer_list<std::pair<const char*, const char*>> positions)
    {
        documents::HeadValues values;
        values.partnerNo = kind == DocumentKind::IncomingInvoice ? S("L1") : S("K1");
        values.Datum = S(date);
        values.Adresse = S("Meier");
        values.ZK = S("Bar");
        values.Benutzer = S("Chef");
        values.Projekt = S("P1");
        const documents::TextRead counter = documents::ReadNumberCounter(kind);
        ASSERT_TRUE(counter.ok) << qPrintable(counter.error);
        const documents::HeadSave head = documents::SaveNewHead(kind, QString(), counter.value, values);
        ASSERT_EQ(head.outcome, documents::HeadSaveOutcome::Saved) << qPrintable(head.error);
        int posNr = 0;
        for (const auto& [quantity, price] : positions) {
            documents::PositionSaveRequest r;
            r.kind = kind;
            r.number = head.number;
            r.entry.PosNr = QString::number(++posNr);
            r.entry.ArtNr = S("A1");
            r.entry.Artikelbezeichnung = S("Schraube");
            r.entry.Menge = S(quantity);
            r.entry.Preis = S(price);
            r.entry.Mwst = S("19");
            r.partnerNo = values.partnerNo;
            r.journalDate = values.Datum;
            r.journalText = S("Beleg ") + head.number;
            r.qtyDecimals = 2;
            r.amountDecimals = 2;
            const documents::PositionSaveResult saved = documents::SavePosition(r);
            ASSERT_EQ(saved.outcome, documents::PositionSaveOutcome::Saved) << qPrintable(saved.error);
        }
    }

    // The year table of a member window for `key`, as the user gets it.
    QStringList MemberYearRow(EvaluationMember member, const QString& key)
    {
        const EvaluationMemberInfo& m = MemberInfo(member);
        Open(m.command, m.window);
        if (m.keyIsCombo) {
            const QStringList entries = scenario::Column(m.Control(EvalKey), 0);
            scenario::ChooseEntry(m.Control(EvalKey), static_cast<int>(entries.indexOf(key)));
            Run();
        } else {
            Enter(m.Control(EvalKey), key, m.Control(EvalFilter3));
        }
        const int years = m.Control(EvalYearList);
        const QStringList row = scenario::Rows(years) == 1 ? scenario::Row(years, 0) : QStringList();
        Press(m.Control(EvalCancelButton));
        return row;
    }
};

TEST_F(YearTableSumsTest, MemberYearTablesAddUpExactlyLikeTheOverallOne)
{
    // March: 10.50 and 0.40 (10.90); May: quantities 2.5 and 1.5 at 1.00;
    // June: a hundred sales of 0.40, invoices and cash sales.
    Document(DocumentKind::Invoice, "10.03.2024", {{"1", "10.50"}});
    Document(DocumentKind::Invoice, "20.03.2024", {{"1", "0.40"}});
    Document(DocumentKind::Invoice, "02.05.2024", {{"2.5", "1.00"}, {"1.5", "1.00"}});
    for (int i = 0; i < 100; ++i)
        Document(i % 2 ? DocumentKind::CashSale : DocumentKind::Invoice, "15.06.2024", {{"1", "0.40"}});
    if (HasFailure())
        return;

    //                                 Jahr    Gesamt Jan  Feb  Mar   Apr  Mai  Jun   Jul ... Dez
    const QStringList amounts{"2024", "55", "0", "0", "11", "0", "4", "40", "0", "0", "0", "0", "0", "0"};
    const QStringList quantities{"2024", "106", "0", "0", "2", "0", "4", "100", "0", "0", "0", "0", "0", "0"};

    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    ASSERT_EQ(scenario::Rows(OverallYearList), 1);
    EXPECT_EQ(scenario::Row(OverallYearList, 0), amounts);
    Press(OverallCancel);

    const struct {
        EvaluationMember member;
        const char* key;
    } members[] = {{EvaluationMember::Customer, "K1"},
                   {EvaluationMember::ProductGroup, "WG1"},
                   {EvaluationMember::User, "Chef"},
                   {EvaluationMember::Project, "P1"}};
    for (const auto& c : members)
        EXPECT_EQ(MemberYearRow(c.member, S(c.key)), amounts) << MemberInfo(c.member).title;
    EXPECT_EQ(MemberYearRow(EvaluationMember::Article, S("A1")), quantities);
}

TEST_F(YearTableSumsTest, SupplierYearTableAddsTheIncomingInvoicesExactly)
{
    Document(DocumentKind::IncomingInvoice, "10.03.2024", {{"1", "10.50"}});
    Document(DocumentKind::IncomingInvoice, "20.03.2024", {{"1", "0.40"}});
    for (int i = 0; i < 10; ++i)
        Document(DocumentKind::IncomingInvoice, "15.06.2024", {{"1", "0.40"}});
    if (HasFailure())
        return;
    EXPECT_EQ(MemberYearRow(EvaluationMember::Supplier, S("L1")),
              QStringList({"2024", "15", "0", "0", "11", "0", "0", "4", "0", "0", "0", "0", "0", "0"}));
}

} // namespace
