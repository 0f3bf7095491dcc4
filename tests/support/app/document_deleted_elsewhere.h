#pragma once
// Another workstation deleting a stored document, as a worker process of the
// running test program (a list on this workstation still shows it):
//
//   TEST(InvoiceDeletedElsewhere, Worker)
//   {
//       testsupport::DeleteDocumentAsWorker(DocumentKind::Invoice, S("R1"), S("14.12.2026"));
//   }
//
// started by the test with WorkerProcesses::StartOn and waited for with
// WaitForDone() == 1.
#include "app/documents/document_conversion_store.h"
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

} // namespace testsupport
