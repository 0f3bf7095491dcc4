// How the stored head stands to the one a window shows, told by the head's
// change mark: the same document written since (Changed), another document
// that took the number (Other), none at all (Missing); heads of an older
// release (no mark yet) fall back on partner, address and date for the
// identity.
#include "app/documents/document_conversion_store.h"
#include "tests/documents/document_window_fixture.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace vendrana;
using namespace vendrana::documents;

using documenttest::kInvoice;

class ChangeMarkTest : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        db.Insert(S("Kunden"), {{S("Kundennummer"), S("K1")}, {S("Name1"), S("Meier")}});
        db.Insert(S("Kunden"), {{S("Kundennummer"), S("K2")}, {S("Name1"), S("Huber")}});
        db.Insert(S("Artikel"), {{S("Artikelnummer"), S("A1")}, {S("Artikelbezeichnung"), S("Schraube")}, {S("VK"), S("10")}});
    }
    static HeadValues Head(const char* partner)
    {
        HeadValues values;
        values.partnerNo = S(partner);
        values.Datum = S("14.12.2026");
        values.Adresse = S("Meier");
        values.Benutzer = S("Chef");
        return values;
    }
    // A new invoice under the counter's next number, or under `typed` (a
    // deleted document whose bookings stay in the stock journal keeps its
    // number from the counter: making it again means typing it).
    static QString NewInvoice(const QString& typed = {})
    {
        const HeadSave save = SaveNewHead(kInvoice, typed, ReadNumberCounter(kInvoice).value, Head("K1"));
        EXPECT_EQ(save.outcome, HeadSaveOutcome::Saved) << save.error.toStdString();
        return save.number;
    }
    // A new invoice under the number `n` of a deleted one: this program
    // never gives such a number again (it left the shop), an import or an
    // older program on the same file may.
    static void GiveAgain(const QString& n)
    {
        testsupport::StoreAsAnOlderProgram(0, [&n] { EXPECT_EQ(NewInvoice(n), n); });
    }
    // Position 1 saved with `quantity`: a new one, or the one there changed.
    static void SavePositionOne(const QString& number, const char* quantity, std::optional<LoadedPosition> loaded)
    {
        PositionSaveRequest r;
        r.kind = kInvoice;
        r.number = number;
        r.entry = {S("1"), S("A1"), S("Schraube"), S(quantity), S("10"), QString(), QString(), S("20"), S("Stk"), QString()};
        r.loaded = std::move(loaded);
        r.journalDate = S("14.12.2026");
        r.journalText = PositionJournalText(kInvoice, number, S("Meier"), false);
        r.qtyDecimals = 2;
        r.amountDecimals = 2;
        const PositionSaveResult saved = SavePosition(r);
        EXPECT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
    }
    static void AddPosition(const QString& number) { SavePositionOne(number, "1", std::nullopt); }
    static void ChangePosition(const QString& number)
    {
        SavePositionOne(number, "2", LoadedPosition{S("1"), S("1.00"), {}, {}});
    }
    static void DeletePositionOne(const QString& number)
    {
        PositionDeleteRequest request;
        request.kind = kInvoice;
        request.number = number;
        request.posNr = S("1");
        request.journalDate = S("14.12.2026");
        request.qtyDecimals = 2;
        const PositionDeleteResult deleted = DeletePosition(request);
        EXPECT_EQ(deleted.outcome, PositionDeleteOutcome::Deleted) << deleted.error.toStdString();
    }
    static void Delete(const QString& number)
    {
        DocumentDeleteRequest request;
        request.kind = kInvoice;
        request.number = number;
        request.journalDate = S("14.12.2026");
        request.qtyDecimals = 2;
        EXPECT_EQ(DeleteStoredDocument(request).outcome, DocumentDeleteOutcome::Deleted);
    }
    static ShownHeadCheck Check(const QString& number, const HeadFingerprint& shown)
    {
        QString error;
        return CheckShownHead(kInvoice, number, shown, &error);
    }

    testsupport::FreshDatabase db;
};

TEST_F(ChangeMarkTest, TheStoredHeadIsToldApartFromTheShownOne)
{
    const auto none = [](const QString&) {};
    const struct {
        const char* what;
        bool olderRelease; // the head was made before marks were kept
        std::function<void(const QString&)> meanwhile;
        ShownHeadCheck expected;
        // What the document held when the window read it.
        std::function<void(const QString&)> before = [](const QString&) {};
    } cases[] = {
        {"nothing", false, none, ShownHeadCheck::Same},
        {"a position added", false, AddPosition, ShownHeadCheck::Changed},
        {"a position changed", false, ChangePosition, ShownHeadCheck::Changed, AddPosition},
        {"a position deleted", false, DeletePositionOne, ShownHeadCheck::Changed, AddPosition},
        {"another customer", false,
         [](const QString& n) {
             EXPECT_EQ(SaveChangedHead(kInvoice, n, Head("K2"), 2).outcome, HeadChangeOutcome::Saved);
         },
         ShownHeadCheck::Changed},
        {"deleted", false, Delete, ShownHeadCheck::Missing},
        {"deleted and made again alike", false,
         [](const QString& n) {
             Delete(n);
             GiveAgain(n);
         },
         ShownHeadCheck::Other},
        {"older: a position added", true, AddPosition, ShownHeadCheck::Changed},
        {"older: another customer", true,
         [](const QString& n) {
             EXPECT_EQ(SaveChangedHead(kInvoice, n, Head("K2"), 2).outcome, HeadChangeOutcome::Saved);
         },
         ShownHeadCheck::Other},
        {"older: deleted and made again alike", true,
         [](const QString& n) {
             Delete(n);
             GiveAgain(n);
         },
         ShownHeadCheck::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the file as the fixture made it: no invoice, no
        // booking of A1.
        db.Execute(S("DELETE FROM Rechnung_Head"));
        db.Execute(S("DELETE FROM Rechnung_Pos"));
        db.Execute(S("DELETE FROM Lager"));
        db.Execute(S("UPDATE Artikel SET Lagerstand = NULL"));
        db.Execute(S("UPDATE Einstellungen SET RE_BelegNr = '0', RE_Ausgegeben = 0"));
        const QString number = NewInvoice();
        c.before(number);
        if (c.olderRelease) {
            ASSERT_TRUE(db.Execute(S("UPDATE Rechnung_Head SET Aenderung = NULL")));
        }
        const FingerprintRead shown = ReadHeadFingerprint(kInvoice, number);
        ASSERT_TRUE(shown.ok && shown.fingerprint);
        EXPECT_EQ(shown.fingerprint->Identity() == 0, c.olderRelease);
        c.meanwhile(number);
        EXPECT_EQ(Check(number, *shown.fingerprint), c.expected);
    }
}

// A window's own write hands back the head as it left it: the window's next
// write finds it the same.
TEST_F(ChangeMarkTest, AWindowsOwnWriteIsTheHeadItShowsFromThenOn)
{
    const HeadSave made = SaveNewHead(kInvoice, QString(), ReadNumberCounter(kInvoice).value, Head("K1"));
    ASSERT_TRUE(made.fingerprint);
    EXPECT_EQ(Check(made.number, *made.fingerprint), ShownHeadCheck::Same);
    PositionSaveRequest r;
    r.kind = kInvoice;
    r.number = made.number;
    r.entry = {S("1"), S("A1"), S("Schraube"), S("1"), S("10"), QString(), QString(), S("20"), S("Stk"), QString()};
    r.journalDate = S("14.12.2026");
    r.journalText = PositionJournalText(kInvoice, made.number, S("Meier"), false);
    r.qtyDecimals = 2;
    r.amountDecimals = 2;
    r.shownHead = made.fingerprint;
    const PositionSaveResult saved = SavePosition(r);
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved);
    ASSERT_TRUE(saved.totals.head);
    EXPECT_NE(saved.totals.head->mark, made.fingerprint->mark);
    EXPECT_EQ(Check(made.number, *saved.totals.head), ShownHeadCheck::Same);
    const HeadChange changed = SaveChangedHead(kInvoice, made.number, Head("K2"), 2, saved.totals.head);
    ASSERT_EQ(changed.outcome, HeadChangeOutcome::Saved);
    ASSERT_TRUE(changed.fingerprint);
    EXPECT_EQ(Check(made.number, *changed.fingerprint), ShownHeadCheck::Same);
}

} // namespace
