#pragma once
// Another workstation deleting or changing a stored document, as a worker
// process of the running test program (a window on this workstation still
// shows it):
//
//   TEST(InvoiceDeletedElsewhere, Worker)
//   {
//       testsupport::DeleteDocumentAsWorker(DocumentKind::Invoice, S("R1"), S("14.12.2026"));
//   }
//
// started by the test with WorkerProcesses::StartOn and waited for with
// WaitForDone() == 1.
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "platform/db/database.h"
#include "tests/support/os/worker_processes.h"

#include <gtest/gtest.h>
#include <iostream>

namespace testsupport {

// Skips unless started as the worker, else deletes document `number` of
// `kind` as the InfoCenter's delete does and says "done" (or "failed …").
inline void DeleteDocumentAsWorker(vendrana::DocumentKind kind, const QString& number, const QString& journalDate)
{
    if (!IsWorker())
        GTEST_SKIP() << "runs as the other workstation of a gone-document test";
    ASSERT_TRUE(OpenWorkerDatabaseAndWait());
    vendrana::documents::DocumentDeleteRequest request;
    request.kind = kind;
    request.number = number;
    request.journalDate = journalDate;
    const vendrana::documents::DocumentDeleteResult result = vendrana::documents::DeleteStoredDocument(request);
    if (result.outcome == vendrana::documents::DocumentDeleteOutcome::Deleted)
        std::cout << "done" << std::endl;
    else
        std::cout << "failed " << result.failedStep.toStdString() << " " << result.error.toStdString() << std::endl;
    platform::db::CloseDatabase(0);
}

// Skips unless started as the worker, else adds 3 of A1 at 100.00 as
// position 2 to document `number` of `kind` (customer "Meier"), as its desk
// window saves a position on the head it read, and says "done" (or "failed
// position").
inline void AddPositionAsWorker(vendrana::DocumentKind kind, const QString& number)
{
    using namespace vendrana::documents;
    if (!IsWorker())
        GTEST_SKIP() << "runs as the other workstation of a changed-document test";
    ASSERT_TRUE(OpenWorkerDatabaseAndWait());
    const FingerprintRead shown = ReadHeadFingerprint(kind, number);
    ASSERT_TRUE(shown.ok && shown.fingerprint);
    PositionSaveRequest r;
    r.kind = kind;
    r.number = number;
    r.entry = {QStringLiteral("2"), QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("3"),
               QStringLiteral("100.00"), QString(), QString(), QStringLiteral("19"), QStringLiteral("Stk"), QString()};
    r.journalDate = QStringLiteral("14.12.2026");
    r.journalText = PositionJournalText(kind, number, QStringLiteral("Meier"), false);
    r.qtyDecimals = 2;
    r.amountDecimals = 2;
    r.shownHead = shown.fingerprint;
    const PositionSaveResult saved = SavePosition(r);
    std::cout << (saved.outcome == PositionSaveOutcome::Saved ? "done" : "failed position") << std::endl;
    platform::db::CloseDatabase(0);
}

} // namespace testsupport
