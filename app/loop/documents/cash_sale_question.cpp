// The question before a change of a paid cash sale at the desk moves the
// till's cash level, and the stored cash sale the desk opened for change.
#include "app/loop/documents/cash_sale_question.h"

#include "app/base/message_places.h"
#include "app/documents/cash_sale_change_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/shown_cash_level.h"
#include "app/loop/documents/document_handlers.h"
#include "app/shell/default_no_question.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace documents;

namespace {

// The number of the stored cash sale the desk opened for change.
QString& StoredCashSaleAtDesk()
{
    static QString number;
    return number;
}

} // namespace

void RememberStoredCashSaleAtDesk(const QString& number)
{
    StoredCashSaleAtDesk() = number;
}

bool IsStoredCashSaleAtDesk(const QString& number)
{
    return StoredCashSaleAtDesk() == number;
}

CashQuestionAnswer CashLevelChangeAgreed(DocumentKind kind, const QString& number,
                                         const std::optional<HeadFingerprint>& shown, const QString& removedPosNr,
                                         const platform::Money& addedBrutto,
                                         const std::optional<QString>& newPaymentKind, bool moved)
{
    if (kind != DocumentKind::CashSale || number.isEmpty() || StoredCashSaleAtDesk() != number)
        return {true, std::nullopt};
    const int d = Settings.AmountDecimals;
    const CashLevelChangeRead read = ReadCashLevelChange(number, shown, removedPosNr, addedBrutto, newPaymentKind);
    if (!read.ok) {
        ReportQueryFailure(PlaceCashSaleChangeRead, read.error);
        return {};
    }
    // Changed or deleted elsewhere: the write says so and books nothing.
    if (read.head != ShownHeadCheck::Same || read.change.IsZero())
        return {true, std::nullopt};
    const bool more = read.change.Sign() > 0;
    const QString amount = documents::ShownLevelText(read.change.Abs(), d) + QLatin1Char(' ') + Settings.Currency;
    const QString label = DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)];
    // Cash paid back out of a paid sale is a void of that part of it: only
    // with the right to void, as at the till and in the InfoCenter.
    // "<label> <number> ist bereits bezahlt." and how the level moves, in
    // the refusal and in the question alike.
    const auto sayChange = [&](MessageText& text) -> MessageText& {
        return text.Value(label)
            .Blank()
            .Value(number)
            .Blank()
            .Fixed(QStringLiteral("ist bereits bezahlt."))
            .Break()
            .Fixed(more ? QStringLiteral("Mit dieser Änderung steigt der Kassastand um")
                        : QStringLiteral("Mit dieser Änderung sinkt der Kassastand um"))
            .Blank()
            .Value(amount);
    };
    MessageText refusal;
    if (!more && !MayVoidSale(sayChange(refusal).Text(QStringLiteral(".")), QStringLiteral("Die Änderung wurde nicht gebucht.")))
        return {};
    MessageText question;
    if (moved)
        SayCashLevelMoved(question, read.level, d);
    const bool agreed = AskYesNoDefaultNo(sayChange(question)
                        .Blank()
                        .Text(QStringLiteral("(") + documents::ShownLevelText(read.level, d) + QStringLiteral(" -> ")
                              + documents::ShownLevelText(read.level + read.change, d) + QStringLiteral(")."))
                        .Break()
                        .Fixed(more ? QStringLiteral("Bitte kassieren Sie den Betrag vom Kunden.")
                                    : QStringLiteral("Bitte zahlen Sie den Betrag dem Kunden aus der Kasse aus."))
                        .Break()
                        .Fixed(QStringLiteral("Wollen Sie die Änderung buchen?")))
        == ui::ReplyYes;
    // The right as stored when the user agreed: another workstation may
    // have taken it away while the question was open.
    if (agreed && !more && !MayVoidSale({}, QStringLiteral("Die Änderung wurde nicht gebucht.")))
        return {};
    return {agreed, read.level};
}

} // namespace vendrana::loop
