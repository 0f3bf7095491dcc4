/*
 * Implements the opening, deleting and converting rules as plain functions of the values the
 * caller passes, with no state of their own. A follow-up run first takes its target kind from
 * FollowUpTarget and screens the selected rows with DecideSources. It then describes each carried
 * row with CarriesRow, TakesBacklog, CarriedPositionNumber, CarriedBookedQuantity and
 * CarriedStockEffects. Only the `running` counter, which the caller holds across every row of the
 * run, ties one call to the next. After a deletion, CounterAfterDelete gives the counter's new
 * text, and FollowUpNumber gives the number of a new follow-up document.
 */
#include "app/documents/document_opening_rules.h"

#include "app/base/document_numbering.h"
#include "app/documents/document_rules.h"

#include <algorithm>
#include <cmath>

namespace vendrana::documents {

std::optional<DocumentKind> FollowUpTarget(DocumentKind source, FollowUpMode mode)
{
    // A copy keeps its source's kind whatever the source is.
    if (mode == FollowUpMode::Copy)
        return source;
    const bool first = mode == FollowUpMode::First;
    switch (source) {
    case DocumentKind::Quote:
        // The explicit std::optional gives both arms of the conditional one type, since
        // DocumentKind and nullopt share none; a quote has no second follow-up.
        return first ? std::optional(DocumentKind::Order) : std::nullopt;
    case DocumentKind::Order:
        return first ? DocumentKind::DeliveryNote : DocumentKind::CashSale;
    case DocumentKind::DeliveryNote:
        return first ? DocumentKind::Invoice : DocumentKind::CashSale;
    default:
        return std::nullopt;
    }
}

bool RefusesChange(const QString& status)
{
    return status == DocumentStatusText(DocumentStatus::PartlyDelivered);
}

bool IsPurchaseDocument(DocumentKind kind)
{
    return kind == DocumentKind::PurchaseOrder || kind == DocumentKind::IncomingInvoice
           || kind == DocumentKind::Inquiry;
}

std::vector<SourceDecision> DecideSources(const std::vector<SourceRow>& selected, FollowUpMode mode)
{
    std::vector<SourceDecision> decisions;
    std::optional<QString> partner;
    for (const SourceRow& row : selected) {
        SourceDecision d{row, SourceRefusal::None};
        // A done row is refused before the partner test and never fixes the partner. For partners
        // A, B, A the rows are accepted, refused as OtherPartner and accepted.
        if (row.status == DocumentStatusText(DocumentStatus::Done) && mode != FollowUpMode::Copy)
            d.refusal = SourceRefusal::AlreadyDone;
        else if (partner && *partner != row.partnerNo)
            d.refusal = SourceRefusal::OtherPartner;
        else if (!partner)
            partner = row.partnerNo;
        // Refused rows stay in the result with their reason, so there is one decision per selected
        // row, in selection order.
        decisions.push_back(d);
    }
    return decisions;
}

QString SourceRefusalText(const SourceDecision& decision)
{
    switch (decision.refusal) {
    case SourceRefusal::AlreadyDone:
        return QStringLiteral("BelegNr ") + decision.row.number + QStringLiteral(" ist bereits erledigt!");
    case SourceRefusal::OtherPartner:
        return QStringLiteral("BelegNr ") + decision.row.number
               + QStringLiteral(": Sammelbelege müssen alle der gleichen Kundennummer zugeordnet sein");
    case SourceRefusal::None:
        break;
    }
    return {};
}

QString DeliveryNoteLinkText(DocumentKind source, DocumentKind target, FollowUpMode mode,
                             const QStringList& sourceNumbers)
{
    if (mode == FollowUpMode::Copy || source != DocumentKind::DeliveryNote
        || (target != DocumentKind::Invoice && target != DocumentKind::CashSale))
        return {};
    return QStringLiteral("Lieferschein Nr. ") + sourceNumbers.join(QStringLiteral(", "));
}

bool CarriesRow(FollowUpMode mode, const QString& sourceStatus, const QString& rueckstand)
{
    // Only a part-delivered source filters its rows, and a backlog of blanks counts as none, so
    // such a row is dropped.
    return mode == FollowUpMode::Copy || !RefusesChange(sourceStatus) || !rueckstand.trimmed().isEmpty();
}

bool TakesBacklog(FollowUpMode mode, const QString& sourceStatus, const QString& rueckstand)
{
    // This is exactly the case where CarriesRow carried the row only because of its backlog.
    return mode != FollowUpMode::Copy && RefusesChange(sourceStatus) && !rueckstand.trimmed().isEmpty();
}

QString CarriedPositionNumber(const QString& sourcePosNr, int& running)
{
    const QString posNr = sourcePosNr.trimmed();
    // The delivery charge keeps its number and leaves `running` unchanged.
    if (posNr == QString::number(DeliveryChargePosNo))
        return posNr;
    const qsizetype dot = posNr.indexOf(QLatin1Char('.'));
    // With `running` at 2, "5" becomes "3", and a following "5.1" becomes "3.1", because
    // everything from the dot on is kept.
    if (dot < 0)
        return QString::number(++running);
    // A component follows its main position, which took `running` last.
    return QString::number(running) + posNr.mid(dot);
}

QString CarriedBookedQuantity(DocumentKind source, FollowUpMode mode, const DocumentPosition& row)
{
    // A follow-up of a delivery note carries the quantity actually booked (`Lager`), not the
    // ordered `Menge`.
    if (mode != FollowUpMode::Copy && source == DocumentKind::DeliveryNote)
        return row.Lager;
    if (source == DocumentKind::Quote || source == DocumentKind::Inquiry)
        return mode == FollowUpMode::Copy ? QString() : row.Menge;
    return row.Menge;
}

std::vector<CarriedStockEffect> CarriedStockEffects(DocumentKind source, FollowUpMode mode)
{
    if (mode != FollowUpMode::Copy) {
        // From an order the new document issues the quantity and releases the order's reservation
        // by the same amount.
        if (source == DocumentKind::Order)
            return {{StockEffect::Issue, 1}, {StockEffect::Reserve, -1}};
        if (source == DocumentKind::Quote)
            return {{StockEffect::Reserve, 1}};
        return {};
    }
    switch (source) {
    case DocumentKind::DeliveryNote:
    case DocumentKind::Invoice:
    case DocumentKind::CashSale:
        return {{StockEffect::Issue, 1}};
    case DocumentKind::IncomingInvoice:
        return {{StockEffect::Receive, 1}};
    case DocumentKind::Order:
        return {{StockEffect::Reserve, 1}};
    case DocumentKind::PurchaseOrder:
        return {{StockEffect::OnOrder, 1}};
    default:
        return {};
    }
}

std::optional<QString> JournalDocumentNumber(const QString& bookingText, const QString& codeAndBlank)
{
    QStringView text(bookingText);
    // The prefix "Storno " is seven characters long.
    if (text.startsWith(u"Storno "))
        text = text.mid(7);
    if (!text.startsWith(codeAndBlank))
        return std::nullopt;
    text = text.mid(codeAndBlank.size());
    qsizetype end = 0;
    // The number ends at a blank or '(', so "BV 12(2)" names 12, while "BV (2)" names nothing.
    while (end < text.size() && text.at(end) != QLatin1Char(' ') && text.at(end) != QLatin1Char('('))
        ++end;
    if (end == 0)
        return std::nullopt;
    return text.left(end).toString();
}

std::optional<QString> CounterAfterDelete(DocumentKind kind, const QString& counter, qint64 highestStored,
                                          const QStringList& referencedNumbers, qint64 highestIssued)
{
    if (IsManualNumbering(counter))
        return std::nullopt;
    // The floor of 0 keeps negative inputs from lowering the result.
    qint64 highest = std::max<qint64>({highestStored, highestIssued, 0});
    for (const QString& number : referencedNumbers)
        highest = std::max(highest, LeadingInteger(number));
    // These kinds may only move up; any lowering is left out.
    if (DeletedNumberNeverGivenAgain(kind))
        return CounterRaisedTo(counter, highest);
    // With 40 stored, 38 issued and no references the counter becomes "40"; with everything at 0
    // it becomes empty text.
    return highest > 0 ? QString::number(highest) : QString();
}

QString FollowUpNumber(const QString& counter, const QString& currentNumber, qint64 highestIssued)
{
    if (IsManualNumbering(counter))
        return currentNumber;
    // Manual numbering hands back the head's own number unchanged.
    return QString::number(NextCounterNumber(counter, highestIssued));
}


} // namespace vendrana::documents
