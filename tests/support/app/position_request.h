#pragma once
// A position as a document window's OK hands it to the position store, for
// tests and benchmarks that book positions without the window:
//
//   documents::SavePosition(testsupport::PositionRequest(
//       {.number = S("950"), .article = S("A9"), .text = S("Ware"), .price = S("50"), .journalDate = S("01.03.2024")}));
//
// What a caller leaves out keeps the store's own default (an invoice, no
// unit, no storage place, a new position), and the journal text is the one
// the touch entry gives ("RE 950"), as every window names the document in
// the journal; what the line
// does not name (a loaded position, the shown head, a backlog answer) the
// caller sets on the request it gets back.
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"

#include <QString>

namespace testsupport {

struct PositionLine {
    vendrana::DocumentKind kind = vendrana::DocumentKind::Invoice;
    QString number;
    QString posNr = QStringLiteral("1");
    QString article;
    QString text;
    QString quantity = QStringLiteral("1");
    QString price;
    QString vat = QStringLiteral("20");
    QString unit;
    QString place;
    QString journalDate;
    QString journalText;
    int qtyDecimals = 0;
    int amountDecimals = 2;
};

inline vendrana::documents::PositionSaveRequest PositionRequest(const PositionLine& line)
{
    vendrana::documents::PositionSaveRequest r;
    r.kind = line.kind;
    r.number = line.number;
    r.entry.PosNr = line.posNr;
    r.entry.ArtNr = line.article;
    r.entry.Artikelbezeichnung = line.text;
    r.entry.Menge = line.quantity;
    r.entry.Preis = line.price;
    r.entry.Mwst = line.vat;
    r.entry.ME = line.unit;
    r.entry.Unterlager = line.place;
    r.journalDate = line.journalDate;
    r.journalText = line.journalText.isEmpty()
                        ? vendrana::documents::PositionJournalText(line.kind, line.number, QString(), true)
                        : line.journalText;
    r.qtyDecimals = line.qtyDecimals;
    r.amountDecimals = line.amountDecimals;
    return r;
}

} // namespace testsupport
