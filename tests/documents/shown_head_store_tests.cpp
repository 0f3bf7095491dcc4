// Every write a document window makes to its stored document by number,
// against a real database: with the head the window shows it writes; with
// the head of another document under that number (its own was deleted and
// the number given again) it writes nothing and fails as for a head that is
// gone; with its own document as it was before another workstation wrote it
// it writes nothing.
#include "app/documents/dialogs/dialog_store.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_store.h"
#include "app/documents/stock_store.h"
#include "app/pos/till_store.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace db = platform::db;

const DocumentKind kKind = DocumentKind::Invoice;
const QString kNumber = QStringLiteral("1");
const QString kGone = QString::fromLatin1(db::kNoRowChanged);

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

// One write of the window: true when it wrote, `error` its reason when not.
using Write = std::function<bool(const std::optional<HeadFingerprint>& shown, QString* error)>;

struct WriteCase {
    const char* name;
    Write write;
};

PositionSaveRequest NewPosition(const char* posNr)
{
    PositionSaveRequest r;
    r.kind = kKind;
    r.number = kNumber;
    r.entry.PosNr = Text(posNr);
    r.entry.ArtNr = Text("A1");
    r.entry.Menge = Text("2");
    r.entry.Preis = Text("10");
    r.entry.Mwst = Text("20");
    r.journalDate = Text("14.12.2026");
    r.journalText = Text("RE 1 (Meier)");
    r.qtyDecimals = 2;
    r.amountDecimals = 2;
    return r;
}

const WriteCase kWrites[] = {
    {"position save",
     [](const std::optional<HeadFingerprint>& shown, QString* error) {
         PositionSaveRequest r = NewPosition("2");
         r.shownHead = shown;
         const PositionSaveResult result = SavePosition(r);
         *error = result.outcome == PositionSaveOutcome::HeadGone ? result.error : QString();
         return result.outcome == PositionSaveOutcome::Saved;
     }},
    {"position delete",
     [](const std::optional<HeadFingerprint>& shown, QString* error) {
         const PositionDeleteResult result =
             DeletePosition({kKind, kNumber, Text("1"), Text("14.12.2026"), 2, 2, shown});
         *error = result.outcome == PositionDeleteOutcome::DocumentGone ? result.error : QString();
         return result.outcome == PositionDeleteOutcome::Deleted;
     }},
    {"delivery charge",
     [](const std::optional<HeadFingerprint>& shown, QString* error) {
         DeliveryChargeValues v;
         v.Artikelbezeichnung = Text("Lieferpauschale");
         v.Menge = Text("1");
         v.Preis = v.Gesamt = Text("5.00");
         v.Mwst = Text("20");
         v.Mwst_Betrag = Text("1.00");
         v.Brutto = Text("6.00");
         const DeliveryChargeSave result = SaveDeliveryChargePosition(kKind, kNumber, v, 2, shown);
         *error = result.outcome == DeliveryChargeOutcome::HeadGone ? result.error : QString();
         return result.outcome == DeliveryChargeOutcome::Saved;
     }},
    {"head change",
     [](const std::optional<HeadFingerprint>& shown, QString* error) {
         HeadValues v;
         v.partnerNo = Text("K1");
         v.Datum = Text("14.12.2026");
         v.Adresse = Text("Meier\r\nWien");
         v.LK = Text("frei Haus");
         const HeadChange result = SaveChangedHead(kKind, kNumber, v, 2, shown);
         *error = result.outcome == HeadChangeOutcome::HeadMissing ? result.error : QString();
         return result.outcome == HeadChangeOutcome::Saved;
     }},
    {"calculation",
     [](const std::optional<HeadFingerprint>& shown, QString* error) {
         const CalculationWrite result =
             ApplyCalculation(kKind, kNumber, {{Text("1"), Text("12"), Text("0"), Text("6")}}, 2, 2, shown);
         *error = result.failedStep == CalcStep::HeadGone && result.headGone ? result.error : QString();
         return result.ok;
     }},
    {"delivery address",
     [](const std::optional<HeadFingerprint>& shown, QString* error) {
         const DialogWrite result = SaveDeliveryAddress(kKind, kNumber, Text("Lager\r\nGraz"), shown);
         // Said gone, not only failed: the dialog closes and its window
         // ends its work on the document.
         *error = result.headGone ? result.error : QString();
         return result.ok;
     }},
    {"texts",
     [](const std::optional<HeadFingerprint>& shown, QString* error) {
         const DialogWrite result = SaveDocumentTexts(kKind, kNumber, Text("Hallo"), Text("Danke"), shown);
         // Said gone, not only failed: the dialog closes and its window
         // ends its work on the document.
         *error = result.headGone ? result.error : QString();
         return result.ok;
     }},
    {"touch partner",
     [](const std::optional<HeadFingerprint>& shown, QString* error) {
         return pos::UpdateReceiptPartner(static_cast<int>(kKind), kNumber, Text("K7"), Text("Huber\r\nGraz"), error,
                                          shown);
     }},
};

class ShownHeadWrite : public testsupport::ShopCheckedTest, public ::testing::WithParamInterface<WriteCase> {
protected:
    void SetUp() override
    {
        // The customers the writes name, and A1 holding 10, received as the
        // stock window books a receipt.
        for (const char* customer : {"K1", "K7"})
            fresh.Insert(Text("Kunden"), {{Text("Kundennummer"), Text(customer)}, {Text("Name1"), Text("Meier")}});
        fresh.Insert(Text("Artikel"), {{Text("Artikelnummer"), Text("A1")}});
        StockMovement receipt;
        receipt.articleNo = Text("A1");
        receipt.effect = StockEffect::Receive;
        receipt.quantity = platform::Money::FromInteger(10);
        receipt.journalDate = Text("13.12.2026");
        receipt.journalText = Text("Lagerbuchung");
        const StockMovementResult received = BookStockMovement(receipt);
        ASSERT_TRUE(received.ok) << received.error.toStdString();
        HeadValues v;
        v.partnerNo = Text("K1");
        v.Datum = Text("14.12.2026");
        v.Adresse = Text("Meier\r\nWien");
        const HeadSave head = SaveNewHead(kKind, QString(), Text("0"), v);
        ASSERT_EQ(head.outcome, HeadSaveOutcome::Saved) << head.error.toStdString();
        ASSERT_EQ(head.number, kNumber);
        ASSERT_TRUE(head.fingerprint.has_value());
        stored = *head.fingerprint;
        const PositionSaveResult position = SavePosition(NewPosition("1"));
        ASSERT_EQ(position.outcome, PositionSaveOutcome::Saved) << position.error.toStdString();
        // The window's own write: the head as it left it is the one it shows.
        ASSERT_TRUE(position.totals.head.has_value());
        stored = *position.totals.head;
    }
    // Every row the writes may touch.
    QStringList Rows()
    {
        QStringList rows;
        for (const char* table : {"Rechnung_Head", "Rechnung_Pos", "Artikel", "Lager"})
            for (const testsupport::Row& row : fresh.Rows(Text("SELECT * FROM %1 ORDER BY rowid").arg(Text(table)))) {
                QStringList values;
                for (const auto& column : row)
                    values << column.second;
                rows << Text(table) + Text(": ") + values.join(Text("|"));
            }
        return rows;
    }

    testsupport::FreshDatabase fresh;
    HeadFingerprint stored;
};

TEST_P(ShownHeadWrite, AnotherDocumentUnderTheNumberIsRefusedTheShownOneWritten)
{
    const WriteCase& c = GetParam();
    EXPECT_EQ(ReadHeadFingerprint(kKind, kNumber).fingerprint, std::optional<HeadFingerprint>(stored));

    // The window showed Swiss AG's invoice under this number.
    const QStringList before = Rows();
    QString error;
    EXPECT_FALSE(c.write(HeadFingerprint{Text("K2"), Text("Swiss AG\r\nZürich"), Text("13.12.2026")}, &error)) << c.name;
    EXPECT_EQ(error, kGone) << c.name;
    EXPECT_EQ(Rows(), before) << c.name << ": nothing written";

    // The window's own head as it was before the last write of another
    // workstation (its change mark one step behind): nothing written.
    HeadFingerprint behind = stored;
    --behind.mark;
    EXPECT_FALSE(c.write(behind, &error)) << c.name;
    EXPECT_EQ(Rows(), before) << c.name << ": nothing written over a change made elsewhere";

    // The window's own head: written.
    EXPECT_TRUE(c.write(stored, &error)) << c.name << " " << error.toStdString();
    EXPECT_NE(Rows(), before) << c.name;
}

// The document the window shows was deleted (its head and positions are
// gone): no write books anything on it, not a position numbered 1 again
// nor totals on a head that is no more.
TEST_P(ShownHeadWrite, ADeletedDocumentIsRefused)
{
    const WriteCase& c = GetParam();
    const DocumentDeleteResult deleted = DeleteStoredDocument({kKind, kNumber, Text("14.12.2026"), 2, 2});
    ASSERT_EQ(deleted.outcome, DocumentDeleteOutcome::Deleted) << deleted.error.toStdString();
    const QStringList before = Rows();
    QString error;
    EXPECT_FALSE(c.write(stored, &error)) << c.name;
    EXPECT_EQ(error, kGone) << c.name;
    EXPECT_EQ(Rows(), before) << c.name << ": nothing written";
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, ShownHeadWrite, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                             QString name = Text(info.param.name);
                             name.remove(QLatin1Char(' '));
                             return name.toStdString();
                         });

} // namespace
