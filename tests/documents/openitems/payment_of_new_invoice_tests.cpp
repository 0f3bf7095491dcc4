// A payment booked on an invoice the desk itself made: the head the program
// inserts leaves its paid sum empty, and the booking must still take it.
#include "app/base/commands/openitems.h"
#include "app/base/windows/openitems.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_window.h"
#include "platform/time/datetime.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/qstring_printing.h"

namespace {

using namespace vendrana;
using namespace vendrana::documents::openitems;
namespace ui = platform::ui;

// Fixture over the document window test base, adding a helper that reads invoice 1's head.
class PaymentOfNewInvoice : public documenttest::DocumentWindowTest {
protected:
    // Returns one column of invoice 1's head as text; the column name is spliced into the SQL, so
    // callers pass only fixed column names.
    QString Head(const char* column)
    {
        return db->Value(QStringLiteral("SELECT %1 FROM Rechnung_Head WHERE BelegNr = '1'").arg(QString::fromUtf8(column)));
    }
};

TEST_F(PaymentOfNewInvoice, AllTickedAndBookedSettlesTheInvoice)
{
    OpenWithHead(DocumentKind::Invoice);
    EnterPosition(DocumentKind::Invoice, "A1", "2");
    // The entered position brings invoice 1's gross total to 238.00.
    ASSERT_EQ(Head("Inklusive"), QStringLiteral("238.00"));
    // The paid sum must be SQL NULL, not zero, so the booking below meets the empty value the
    // inserted head starts with.
    ASSERT_TRUE(db->Value(QStringLiteral("SELECT typeof(Zahlung) FROM Rechnung_Head WHERE BelegNr = '1'"))
                == QStringLiteral("null"));

    Open(CmdOpenItems, OpenItemsWindowNo);
    Enter(OpenItemsCustomerNo, S("K0099"), OpenItemsVoucherNo);
    ASSERT_EQ(scenario::Rows(OpenItemsList), 1);
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColOpen), QStringLiteral("238.00"));
    // Ticking every row books the full open 238.00 under voucher Z1.
    Press(OpenItemsTickAll);
    scenario::Type(OpenItemsVoucherNo, S("Z1"));
    Press(OpenItemsBook);

    // No dialog may appear; on failure the last message's text is printed to show why.
    EXPECT_EQ(scenario::Dialogs().size(), 0u) << scenario::LastMessage().text.toStdString();
    // Paid sum, status and the one incoming payment row must all reflect the full 238.00.
    EXPECT_EQ(Head("Zahlung"), QStringLiteral("238.00"));
    EXPECT_EQ(Head("Status"), QStringLiteral("erledigt"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Zahlungsbetrag FROM Zahlungseingang WHERE RechnungNr = '1'")),
              QStringLiteral("238.00"));
}

} // namespace
