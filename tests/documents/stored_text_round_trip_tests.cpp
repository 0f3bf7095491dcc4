// Every text field a window writes, through the store the window uses, with
// characters outside the Windows code page ("Ł", "ş", an emoji), one of it
// ("€"), a tab and a line break: each is read back as written.
#include "app/documents/document_head_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/masterdata/article_store.h"
#include "app/masterdata/partner_rules.h"
#include "app/masterdata/partner_store.h"
#include "app/pos/till_store.h"
#include "platform/db/database.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/qstring_printing.h"

namespace {

using namespace vendrana;
using namespace vendrana::documents;

class StoredTextRoundTrip : public documenttest::DocumentWindowTest {
protected:
    // The text of column `column`, one per field so that a mix-up shows.
    static QString TextOf(const QString& column)
    {
        return column + S(": Łódź ş € ") + QString::fromUtf8("\xF0\x9F\x98\x80") + S("\tZeile 1\r\nZeile 2");
    }
    QString Stored(const QString& table, const QString& column, const QString& where)
    {
        return db->Value(S("SELECT %1 FROM %2 WHERE %3").arg(column, table, where));
    }
};

TEST_F(StoredTextRoundTrip, EveryHeadPositionPartnerAndArticleFieldKeepsItsText)
{
    // Every text column gets the same unusual text; the billing customer's
    // number is a key that names a stored customer (here the customer itself).
    // The incoming invoice is written for the fixture's partner number, which
    // names no supplier.
    testsupport::AllowInvariantBreak(QStringLiteral("reference"), QStringLiteral("an incoming invoice of no stored supplier"));
    struct Column {
        QString table, column, where;
    };
    std::vector<Column> written;

    // Document heads: an invoice and an incoming invoice, as the head save writes them.
    for (const DocumentKind kind : {DocumentKind::Invoice, DocumentKind::IncomingInvoice}) {
        HeadValues head;
        head.partnerNo = S("K0099");
        head.Datum = S("14.12.2026");
        head.Adresse = TextOf(S("Adresse"));
        head.LK = TextOf(S("LK"));
        head.ZK = TextOf(S("ZK"));
        head.Benutzer = TextOf(S("Benutzer"));
        head.Projekt = TextOf(S("Projekt"));
        QStringList columns{S("Adresse"), S("LK"), S("ZK"), S("Benutzer"), S("Projekt")};
        if (kind == DocumentKind::IncomingInvoice) {
            head.Lieferschein = TextOf(S("Lieferschein"));
            head.Rechnung = TextOf(S("Rechnung"));
            columns << S("Lieferschein") << S("Rechnung");
        }
        const TextRead counter = ReadNumberCounter(kind);
        const HeadSave save = SaveNewHead(kind, QString(), counter.value, head);
        ASSERT_EQ(save.outcome, HeadSaveOutcome::Saved) << save.error.toStdString();
        const QString where = S("BelegNr = '%1'").arg(save.number);
        for (const QString& c : columns)
            written.push_back({KindInfo(kind).HeadTable(), c, where});
        // The fingerprint the window keeps is the head as stored.
        std::optional<HeadFingerprint> stored;
        QString error;
        EXPECT_EQ(CheckShownHead(kind, save.number, save.fingerprint, &error, 0, &stored), ShownHeadCheck::Same);
    }

    // A position, as the position save writes it.
    PositionSaveRequest r;
    r.kind = DocumentKind::Invoice;
    r.number = S("1");
    r.entry.PosNr = S("1");
    r.entry.ArtNr = S("A1");
    r.entry.Artikelbezeichnung = TextOf(S("Artikelbezeichnung"));
    r.entry.Menge = S("1");
    r.entry.Preis = S("100");
    r.entry.Mwst = S("19");
    r.entry.ME = TextOf(S("ME"));
    r.journalDate = S("14.12.2026");
    r.journalText = PositionJournalText(r.kind, r.number, TextOf(S("Adresse")), false);
    r.qtyDecimals = 2;
    r.amountDecimals = 2;
    const PositionSaveResult saved = SavePosition(r);
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
    for (const char* c : {"Artikelbezeichnung", "ME"})
        written.push_back({S("Rechnung_Pos"), S(c), S("BelegNr = '1' AND PosNr = '1'")});

    // A customer and a supplier with every column, as the partner windows save
    // them, naming stored terms, a stored price list and a stored salesperson
    // of those names (a partner names no code that is not there).
    ASSERT_TRUE(db->Insert(S("Lieferkonditionen"), {{S("LK"), TextOf(S("LKond"))}, {S("Lieferpauschale"), S("0.00")},
                                                     {S("Mwst"), S("20.00")}}));
    ASSERT_TRUE(db->Insert(S("Zahlungskonditionen"), {{S("ZK"), TextOf(S("ZKond"))}, {S("Skontotage"), S("0")},
                                                       {S("Skonto"), S("0.00")}, {S("Nettotage"), S("30")}}));
    ASSERT_TRUE(db->Insert(S("Sonderpreislisten"), {{S("Preisliste"), TextOf(S("SonderPL"))}, {S("ArtNr"), S("A1")},
                                                     {S("Preis"), S("1.00")}, {S("Rabatt"), S("0")},
                                                     {S("Mindestmenge"), S("1")}}));
    ASSERT_TRUE(db->Insert(S("Benutzer"), {{S("Name"), TextOf(S("Vertreter"))}, {S("Kurz"), S("VT")}, {S("VK"), S("1")},
                                            {S("Berechtigungen"), S("00000000")}}));
    for (const PartnerKind kind : {PartnerKind::Customer, PartnerKind::Supplier}) {
        const bool customer = kind == PartnerKind::Customer;
        const QString table = customer ? S("Kunden") : S("Lieferanten");
        const QStringList& columns = masterdata::PartnerColumns(kind);
        masterdata::PartnerValues values;
        for (const QString& c : columns)
            values[c] = TextOf(c);
        values[columns.front()] = customer ? S("K7") : S("L7");
        if (customer)
            values[S("Rechnungsadresse")] = S("K7");
        const masterdata::PartnerWrite write = masterdata::InsertPartner(kind, values);
        ASSERT_EQ(write.outcome, masterdata::PartnerWriteOutcome::Done) << write.error.toStdString();
        for (const QString& c : columns.mid(1))
            if (c != S("Rechnungsadresse"))
                written.push_back({table, c, S("%1 = '%2'").arg(columns.front(), values[columns.front()])});
        const masterdata::PartnerRead read = masterdata::ReadPartner(kind, values[columns.front()]);
        ASSERT_TRUE(read.found);
        for (const QString& c : columns)
            EXPECT_EQ(read.values.at(c), values[c]) << c.toStdString();
    }

    // An article, as the article window saves it, into a stored group and
    // from a stored supplier of those names (an article is given no group
    // and no supplier that is not there).
    ASSERT_TRUE(db->Insert(S("Warengruppen"), {{S("WG"), TextOf(S("ArtWG"))}, {S("WGMwst"), S("20")}}));
    ASSERT_TRUE(db->Insert(S("Lieferanten"), {{S("LiefNr"), TextOf(S("Lieferant"))}}));
    masterdata::ArticleSavePlan plan;
    masterdata::ArticleRow& a = plan.row;
    a.Artikelnummer = S("A7");
    a.Artikelbezeichnung = TextOf(S("Artikelbezeichnung"));
    a.ArtWG = TextOf(S("ArtWG"));
    a.ME = TextOf(S("ME"));
    a.Artikelbild = TextOf(S("Artikelbild"));
    a.EAN = TextOf(S("EAN"));
    a.Attribute = TextOf(S("Attribute"));
    a.Lieferant = TextOf(S("Lieferant"));
    a.VK = S("1");
    a.EK = S("1");
    const masterdata::ArticleSaveResult article = masterdata::SaveArticle(plan);
    ASSERT_TRUE(article.articleWritten);
    for (const char* c : {"Artikelbezeichnung", "ArtWG", "ME", "Artikelbild", "EAN", "Attribute", "Lieferant"})
        written.push_back({S("Artikel"), S(c), S("Artikelnummer = 'A7'")});

    for (const Column& c : written) {
        SCOPED_TRACE((c.table + S(".") + c.column).toStdString());
        EXPECT_EQ(Stored(c.table, c.column, c.where), TextOf(c.column));
    }
}

// The head the window keeps of what it wrote is what the database gives
// back, also where that is not what was typed (a control character without
// a code-page byte, half of a surrogate pair, both stored as "?"): the next
// write by the desk or the till finds its head instead of taking it for gone.
TEST_F(StoredTextRoundTrip, AWrittenHeadIsFoundAgainWhateverTheDatabaseKeeps)
{
    const DocumentKind kind = DocumentKind::Invoice;
    const QString addresses[] = {S("ul. Długa 1, Łódź"), S("Zimmer ") + QChar(0x80),
                                 S("Tür ") + QChar(0xD83D) + S(" 2")};
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        HeadValues head;
        head.partnerNo = S("K0099");
        head.Datum = S("14.12.2026");
        head.Adresse = address;
        const TextRead counter = ReadNumberCounter(kind);
        const HeadSave save = SaveNewHead(kind, QString(), counter.value, head);
        ASSERT_EQ(save.outcome, HeadSaveOutcome::Saved) << save.error.toStdString();
        QString error;
        EXPECT_EQ(CheckShownHead(kind, save.number, save.fingerprint, &error), ShownHeadCheck::Same);
        std::optional<HeadFingerprint> written;
        EXPECT_TRUE(pos::UpdateReceiptPartner(KindInfo(kind).code, save.number, S("K0099"), address + S("\r\nPolska"),
                                              &error, save.fingerprint, &written))
            << error.toStdString();
        EXPECT_EQ(CheckShownHead(kind, save.number, written, &error), ShownHeadCheck::Same);
    }
}

} // namespace
