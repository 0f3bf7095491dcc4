// The one rule of a status set by hand, as plain data: which changes are
// refused, which ask first, and which figures the others move.
#include "app/documents/document_status_rules.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
using platform::Money;

// Builds a position numbered "1" with the given article and the quantity, stock, Rueckstand and
// Liefermenge texts. The last two default to empty, which the order cases use.
DocumentPosition StatusRow(const char* article, const char* menge, const char* lager, const char* rueckstand = "",
                     const char* liefermenge = "")
{
    DocumentPosition p;
    p.PosNr = S("1");
    p.ArtNr = S(article);
    p.Menge = S(menge);
    p.Lager = S(lager);
    p.Rueckstand = S(rueckstand);
    p.Liefermenge = S(liefermenge);
    return p;
}

// One row of the table: the facts PlanStatusChange receives, the refusal and question it should
// return, and the quantity moved for the first article.
struct Case {
    const char* name;
    StatusChangeFacts facts;
    StatusRefusal refusal;
    StatusQuestion question;
    const char* moved; // the first article's move, "" none
};

// Moves follow the kind and the old status. For example, a part-delivered order closes with
// -Rueckstand (-2), and a part-received purchase order with -(Menge − Liefermenge) = -(10 − 4) =
// -6. A negative purchase order of -3 closes with +3.
TEST(DocumentStatusRule, RefusesAsksOrMovesAsTheDocumentHolds)
{
    // "teilgeliefert" appears as an old status, and as a new status only in the last row, where a
    // manual change to it is refused.
    const QString open = S("offen"), done = S("erledigt"), partly = S("teilgeliefert");
    // A single delivery note "4" that follows the order; with it present, reopening the order is
    // refused instead of moving stock back.
    const std::vector<LinkedSale> noteOfOrder{{DocumentKind::DeliveryNote, S("4")}};
    // The missing-article rows show that a missing article blocks only reopening; closing the same
    // order still moves -3.
    const Case cases[] = {
        {"order done", {.kind = DocumentKind::Order, .oldStatus = open, .newStatus = done,
                        .positions = {StatusRow("A", "3", "3")}},
         StatusRefusal::None, StatusQuestion::None, "-3"},
        {"order reopened", {.kind = DocumentKind::Order, .oldStatus = done, .newStatus = open,
                            .positions = {StatusRow("A", "3", "3")}},
         StatusRefusal::None, StatusQuestion::None, "3"},
        {"part delivered done", {.kind = DocumentKind::Order, .oldStatus = partly, .newStatus = done,
                                 .positions = {StatusRow("A", "5", "5", "2")}},
         StatusRefusal::None, StatusQuestion::None, "-2"},
        {"part delivered reopened", {.kind = DocumentKind::Order, .oldStatus = partly, .newStatus = open,
                                     .positions = {StatusRow("A", "5", "5", "2")}, .followUps = noteOfOrder},
         StatusRefusal::PartlyDelivered, StatusQuestion::None, ""},
        {"delivered order reopened", {.kind = DocumentKind::Order, .oldStatus = done, .newStatus = open,
                                      .positions = {StatusRow("A", "3", "3")}, .followUps = noteOfOrder},
         StatusRefusal::CarriedOn, StatusQuestion::None, ""},
        {"article gone", {.kind = DocumentKind::Order, .oldStatus = done, .newStatus = open,
                          .positions = {StatusRow("A", "3", "3")}, .missingArticles = {S("A")}},
         StatusRefusal::ArticleGone, StatusQuestion::None, ""},
        {"article gone, done", {.kind = DocumentKind::Order, .oldStatus = open, .newStatus = done,
                                .positions = {StatusRow("A", "3", "3")}, .missingArticles = {S("A")}},
         StatusRefusal::None, StatusQuestion::None, "-3"},
        {"negative purchase order done", {.kind = DocumentKind::PurchaseOrder, .oldStatus = open, .newStatus = done,
                                          .positions = {StatusRow("A", "-3", "-3", "", "")}},
         StatusRefusal::None, StatusQuestion::None, "3"},
        {"purchase order part received done", {.kind = DocumentKind::PurchaseOrder, .oldStatus = partly,
                                               .newStatus = done, .positions = {StatusRow("A", "10", "10", "", "4")}},
         StatusRefusal::None, StatusQuestion::None, "-6"},
        {"quote reopened", {.kind = DocumentKind::Quote, .oldStatus = done, .newStatus = open},
         StatusRefusal::None, StatusQuestion::ReopenQuote, ""},
        {"quote reopened on a yes", {.kind = DocumentKind::Quote, .oldStatus = done, .newStatus = open, .agreed = true},
         StatusRefusal::None, StatusQuestion::None, ""},
        {"invoice written off without the right", {.kind = DocumentKind::Invoice, .oldStatus = open, .newStatus = done,
                                                   .openAmount = Money::ReadStored(S("600")), .settled = false},
         StatusRefusal::NoOpenItemsRight, StatusQuestion::None, ""},
        {"invoice written off", {.kind = DocumentKind::Invoice, .oldStatus = open, .newStatus = done,
                                 .openAmount = Money::ReadStored(S("600")), .settled = false,
                                 .holdsOpenItemsRight = true},
         StatusRefusal::None, StatusQuestion::WriteOffOpenAmount, ""},
        {"paid invoice done", {.kind = DocumentKind::Invoice, .oldStatus = open, .newStatus = done},
         StatusRefusal::None, StatusQuestion::None, ""},
        {"paid invoice reopened", {.kind = DocumentKind::Invoice, .oldStatus = done, .newStatus = open,
                                   .holdsOpenItemsRight = true},
         StatusRefusal::PaidInFull, StatusQuestion::None, ""},
        {"written-off invoice reopened", {.kind = DocumentKind::Invoice, .oldStatus = done, .newStatus = open,
                                          .writtenOff = Money::ReadStored(S("600")), .settledByPayments = false,
                                          .holdsOpenItemsRight = true},
         StatusRefusal::None, StatusQuestion::ReopenSettledInvoice, ""},
        {"a status no hand sets", {.kind = DocumentKind::Order, .oldStatus = open, .newStatus = partly},
         StatusRefusal::NotAManualStatus, StatusQuestion::None, ""},
    };
    // SCOPED_TRACE puts the row's name into every failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StatusChangePlan plan = PlanStatusChange(c.facts);
        EXPECT_EQ(plan.refusal, c.refusal);
        EXPECT_EQ(plan.question, c.question);
        // An empty moved text means no move at all. Otherwise exactly one move is required before
        // front() is read, and ASSERT_EQ ends the row first, so front() is never read on an empty
        // vector.
        if (*c.moved) {
            ASSERT_EQ(plan.moves.size(), 1u);
            EXPECT_EQ(plan.moves.front().quantity, Money::ReadStored(S(c.moved)));
        } else {
            EXPECT_TRUE(plan.moves.empty());
        }
    }
}

} // namespace
