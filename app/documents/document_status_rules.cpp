/*
 * Turns the facts of a hand-set status into a plan without touching the database. PlanStatusChange
 * checks refusals in a fixed order, then asks a missing question, and only then lets
 * PlanFigureMoves compute the stock figure moves. The two text builders render the resulting
 * refusal or question for the user. The store reads the facts, calls the rule and writes the plan.
 */
#include "app/documents/document_status_rules.h"

#include "app/documents/stock_rules.h"

#include <algorithm>

namespace vendrana::documents {

using platform::Money;

namespace {

// The figures an order's or purchase order's positions hold under the old
// status and under the new one; a change between them moves the difference.
void PlanFigureMoves(const StatusChangeFacts& facts, StatusChangePlan& plan)
{
    // Only orders and purchase orders carry figures that depend on their status.
    if (facts.kind != DocumentKind::Order && facts.kind != DocumentKind::PurchaseOrder)
        return;
    const StockEffect effect = KindInfo(facts.kind).stockEffect;
    for (const DocumentPosition& row : facts.positions) {
        // The order row is copied with its backorder emptied, so the new status is judged as if no
        // backorder remained. Every order row is listed for clearing, even those skipped below.
        DocumentPosition after = row;
        if (facts.kind == DocumentKind::Order) {
            after.Rueckstand.clear();
            plan.clearedBackorders << row.PosNr;
        }
        // The move is new holding minus old holding. An order of 5 set from "offen" to "erledigt"
        // holds 5 before and nothing after, so it moves -5.
        const Money move = OpenBookedQuantity(facts.kind, facts.newStatus, after)
                           - OpenBookedQuantity(facts.kind, facts.oldStatus, row);
        if (row.ArtNr.trimmed().isEmpty() || move.IsZero())
            continue;
        // Rows of the same article are merged into one move.
        auto same = std::find_if(plan.moves.begin(), plan.moves.end(),
                                 [&](const FigureMove& m) { return m.article == row.ArtNr; });
        if (same == plan.moves.end())
            plan.moves.push_back({row.ArtNr, effect, move});
        else
            same->quantity += move;
    }
    // A merged total that cancels out, such as +3 and -3, drops out so that nothing is booked for
    // it.
    std::erase_if(plan.moves, [](const FigureMove& m) { return m.quantity.IsZero(); });
}

} // namespace

StatusChangePlan PlanStatusChange(const StatusChangeFacts& facts)
{
    StatusChangePlan plan;
    // The same status gives an empty plan; Applies() is true and only the status is written.
    if (facts.newStatus == facts.oldStatus)
        return plan;
    const QString open = DocumentStatusText(DocumentStatus::Open);
    const QString done = DocumentStatusText(DocumentStatus::Done);
    const QString partly = DocumentStatusText(DocumentStatus::PartlyDelivered);
    if (facts.newStatus != open && facts.newStatus != done) {
        plan.refusal = StatusRefusal::NotAManualStatus;
        return plan;
    }
    const bool reopening = facts.newStatus == open;
    // Reopening a delivery note or order that later documents still name is refused. The reason
    // depends on whether the order was part-delivered.
    if (reopening && !facts.followUps.empty()
        && (facts.kind == DocumentKind::DeliveryNote || facts.kind == DocumentKind::Order)) {
        plan.refusal = facts.oldStatus == partly ? StatusRefusal::PartlyDelivered : StatusRefusal::CarriedOn;
        return plan;
    }
    // A part-delivered order stays refused even when no follow-up names it any more.
    if (reopening && facts.kind == DocumentKind::Order && facts.oldStatus == partly) {
        plan.refusal = StatusRefusal::PartlyDelivered;
        return plan;
    }
    // An invoice has two cases. Setting "erledigt" while money is still owed writes the rest off.
    // Setting an "erledigt" invoice "offen" takes its write-offs back. The right is checked before
    // the question, so a user without it is never asked.
    if (facts.kind == DocumentKind::Invoice) {
        const bool writeOff = !reopening && !facts.settled;
        const bool reopenSettled = reopening && facts.oldStatus == done;
        // When payments alone settle the invoice, reopening would leave nothing open.
        if (reopenSettled && facts.settledByPayments) {
            plan.refusal = StatusRefusal::PaidInFull;
            return plan;
        }
        if (writeOff || reopenSettled) {
            if (!facts.holdsOpenItemsRight) {
                plan.refusal = StatusRefusal::NoOpenItemsRight;
                return plan;
            }
            if (!facts.agreed) {
                plan.question = writeOff ? StatusQuestion::WriteOffOpenAmount : StatusQuestion::ReopenSettledInvoice;
                return plan;
            }
            if (writeOff)
                plan.writeOff = facts.openAmount;
            // Write-offs are taken back only when there are some. Setting an already settled
            // invoice "erledigt" needs neither write-off nor take-back.
            plan.takeBackWriteOffs = reopenSettled && !facts.writtenOff.IsZero();
        }
    }
    PlanFigureMoves(facts, plan);
    // Only articles that actually move block reopening; a missing article whose move nets to zero
    // does not. A refusal clears the moves and backorders so that nothing partial is applied.
    if (reopening)
        for (const FigureMove& m : plan.moves)
            if (facts.missingArticles.contains(m.article)) {
                plan.refusal = StatusRefusal::ArticleGone;
                plan.moves.clear();
                plan.clearedBackorders.clear();
                return plan;
            }
    // The quote question comes last, so a quote that would be refused is never asked about. Quotes
    // have no figures, so moves stay empty.
    if (reopening && facts.kind == DocumentKind::Quote && facts.oldStatus == done && !facts.agreed) {
        plan.question = StatusQuestion::ReopenQuote;
        return plan;
    }
    return plan;
}

MessageText StatusRefusalText(StatusRefusal refusal, const QString& number, const QString& followUps,
                              const QStringList& missingArticles)
{
    MessageText text;
    // The "Beleg <number>" prefix is built once for every refusal; None discards it and returns an
    // empty message.
    text.Fixed(QStringLiteral("Beleg")).Blank().Value(number);
    switch (refusal) {
    case StatusRefusal::None:
        return {};
    case StatusRefusal::NotAManualStatus:
        return text.Fixed(QStringLiteral(": als Status sind nur \"offen\" und \"erledigt\" zulässig"));
    case StatusRefusal::CarriedOn:
        return text.Blank()
            .Fixed(QStringLiteral("bleibt erledigt: er wurde bereits weiterverarbeitet"))
            .Break()
            .Value(followUps);
    case StatusRefusal::PartlyDelivered:
        text.Blank().Fixed(
            QStringLiteral("ist teilgeliefert und wird nicht wieder offen: sein Rückstand bleibt, wie er ist"));
        // Follow-ups are named only when there are any, since an order can be refused as
        // part-delivered without them.
        if (!followUps.isEmpty())
            text.Break().Value(followUps);
        return text;
    case StatusRefusal::ArticleGone:
        return text.Blank()
            .Fixed(QStringLiteral("wird nicht wieder offen: Artikel"))
            .Blank()
            .Value(missingArticles.join(QStringLiteral(", ")))
            .Blank()
            .Fixed(QStringLiteral("ist nicht mehr angelegt"));
    case StatusRefusal::PaidInFull:
        return text.Blank().Fixed(QStringLiteral("ist bezahlt: es ist nichts offen"));
    case StatusRefusal::NoOpenItemsRight:
        // This refusal joins with ": " where the others use a blank.
        return text.Text(QStringLiteral(": "))
            .Fixed(QStringLiteral("Sie haben keine Berechtigung für die Offene Posten Verwaltung"));
    }
    // Reached only for a value outside the enumerators.
    return {};
}

MessageText StatusQuestionText(StatusQuestion question, const QString& number, const Money& openAmount,
                               int amountDecimals)
{
    MessageText text;
    // This prefix already ends with a blank, so each question continues directly with its text.
    text.Fixed(QStringLiteral("Beleg")).Blank().Value(number).Blank();
    switch (question) {
    case StatusQuestion::None:
        return {};
    case StatusQuestion::ReopenQuote:
        return text.Fixed(QStringLiteral("ist erledigt und wurde vielleicht bereits weiterverarbeitet."))
            .Break()
            .Fixed(QStringLiteral("Wollen Sie ihn wirklich wieder auf offen setzen?"));
    case StatusQuestion::WriteOffOpenAmount:
        return text.Fixed(QStringLiteral("ist mit"))
            .Blank()
            .Value(openAmount.ToText(amountDecimals))
            .Blank()
            .Fixed(QStringLiteral("noch offen."))
            .Break()
            .Fixed(QStringLiteral("Wollen Sie den offenen Betrag ausbuchen und den Beleg auf erledigt setzen?"));
    case StatusQuestion::ReopenSettledInvoice:
        return text.Fixed(QStringLiteral("ist erledigt."))
            .Break()
            .Fixed(QStringLiteral("Wollen Sie ihn wirklich wieder auf offen setzen?"));
    }
    return {};
}

} // namespace vendrana::documents
