#pragma once
// A desk invoice window whose document another workstation writes after the
// window showed it: the other workstation is a worker test of the running
// test program (…Worker), told the document's number; helpers for the
// invoice the window shows and its keys.
#include "app/base/commands/keys.h"
#include "app/loop/event_loop.h"
#include "app/loop/seams.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/os/worker_processes.h"

namespace documenttest {

inline constexpr char kElsewhereNumberVariable[] = "VENDRANA_ELSEWHERE_DOCUMENT_NUMBER";

// In the worker test: the number of the document it works on.
inline QString ElsewhereNumber() { return qEnvironmentVariable(kElsewhereNumberVariable); }

class DeskElsewhereTest : public DocumentWindowTest {
protected:
    // Runs worker test `worker` as the other workstation on this test's
    // database, on document `number` (ElsewhereNumber() there), and waits
    // until it says it is done.
    void OtherWorkstationRuns(const char* worker, const QString& number)
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S(worker), db->file(), 0, {{QString::fromLatin1(kElsewhereNumberVariable), number}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    // A new invoice in a new window: its head stored and position 1 (one
    // of A1) saved; its number.
    QString NewInvoiceWithPosition()
    {
        using namespace vendrana;
        loop::CloseWindowAndShowInfoCenter(KindInfo(kInvoice).deskWindow);
        OpenWithHead(kInvoice);
        EnterPosition(kInvoice, "A1", "1");
        return T(kInvoice, DocFieldNumber);
    }
    // The stored invoice `number` opened anew for a change, as the
    // InfoCenter opens it.
    static void OpenStoredInvoice(const QString& number)
    {
        using namespace vendrana;
        loop::CloseWindowAndShowInfoCenter(KindInfo(kInvoice).deskWindow);
        (void)loop::LoopSeams.OpenDocumentForChange(kInvoice, number);
        Run();
    }
    // The Delete key on the invoice's position list.
    static void DeleteKey()
    {
        using namespace vendrana;
        platform::ui::FocusControl(C(kInvoice, DocListPositions));
        loop::RunLoopTurn(platform::ui::Event{platform::ui::EventCommand, CmdDeleteRow, 0, KindInfo(kInvoice).deskWindow});
        Run();
    }
    // "<the invoice's label> <number> " – how the window's words name the
    // invoice.
    static QString InvoiceNamed(const QString& number)
    {
        using namespace vendrana;
        return DocLabels.DocLabel[static_cast<size_t>(KindInfo(kInvoice).labelIndex)] + S(" ") + number + S(" ");
    }
};

} // namespace documenttest
