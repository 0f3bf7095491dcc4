#pragma once
// A document made through the stores as the document window makes it: its
// head under the next number (or a typed one), then each line as a new
// position, so that totals, stock, reserved and ordered figures, journal
// rows and order backlog are what the program writes. For tests that need a
// document behind a figure they start from:
//
//   const QString order = testsupport::StoreDocument(
//       {.kind = DocumentKind::Order, .partner = S("K1"), .date = S("01.03.2026")},
//       {{.article = S("A1"), .text = S("Schraube"), .quantity = S("3"), .price = S("2")}});
//
// A failed step is a test failure; the number is then empty.
#include "app/documents/document_head_store.h"
#include "app/documents/position_store.h"
#include "tests/support/app/position_request.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

struct StoredHead {
    vendrana::DocumentKind kind = vendrana::DocumentKind::Invoice;
    QString partner;
    QString date;
    QString number;  // empty: the kind's counter gives it
    QString address = QString();
    QString paymentTerm = QString(); // ZK
    QString user = QString();        // Benutzer
    int qtyDecimals = 2;
    int amountDecimals = 2;
};

struct StoredLine {
    QString article;
    QString text;
    QString quantity = QStringLiteral("1");
    QString price;
    QString vat = QStringLiteral("20");
    QString place = QString();
    QString unit = QString();
};

inline QString StoreDocument(const StoredHead& head, const std::vector<StoredLine>& lines)
{
    namespace documents = vendrana::documents;
    documents::HeadValues values;
    values.partnerNo = head.partner;
    values.Datum = head.date;
    values.Adresse = head.address;
    values.ZK = head.paymentTerm;
    values.Benutzer = head.user;
    // As the till stores a receipt: its cashier took the money.
    values.cashOperator = head.user;
    const documents::TextRead counter = documents::ReadNumberCounter(head.kind);
    if (!counter.ok) {
        ADD_FAILURE() << "counter: " << counter.error.toStdString();
        return {};
    }
    const documents::HeadSave saved = documents::SaveNewHead(head.kind, head.number, counter.value, values);
    if (saved.outcome != documents::HeadSaveOutcome::Saved) {
        ADD_FAILURE() << "head: " << saved.error.toStdString();
        return {};
    }
    int posNr = 0;
    for (const StoredLine& line : lines) {
        documents::PositionSaveRequest r = PositionRequest(
            {.kind = head.kind, .number = saved.number, .posNr = QString::number(++posNr), .article = line.article,
             .text = line.text, .quantity = line.quantity, .price = line.price, .vat = line.vat, .unit = line.unit,
             .place = line.place, .journalDate = head.date,
             .journalText = documents::PositionJournalText(head.kind, saved.number, head.address, false),
             .qtyDecimals = head.qtyDecimals,
             .amountDecimals = head.amountDecimals});
        r.partnerNo = head.partner;
        const documents::PositionSaveResult position = documents::SavePosition(r);
        if (position.outcome != documents::PositionSaveOutcome::Saved) {
            ADD_FAILURE() << "position " << posNr << ": " << position.error.toStdString();
            return {};
        }
    }
    return saved.number;
}

} // namespace testsupport
