// The till's money through the loop: positions are sold at gross prices
// (quantity x the gross price is the position's gross), half cents round away
// from zero, the receipt's net and VAT lines add up to its printed total, the
// stored head total and the payment rows, also for generated sales; typed
// amounts beyond what an amount holds, discounts outside 0 to 100 % and a
// card paying more than the total are refused.
#include "app/base/windows/pos.h"
#include "tests/support/app/field_road_drivers.h"
#include "tests/loop/pos/till_fixture.h"

#include "app/pos/payment_dialogs.h"
#include "app/pos/till_rules.h"
#include "app/base/field_rules.h"
#include "app/shell/typed_fields.h"
#include "platform/text/money.h"
#include "platform/ui/ui_testing.h"

#include <functional>
#include <random>

namespace {

using namespace tilltest;
using platform::Money;

Money M(const QString& text)
{
    return Money::ReadStored(text);
}

// What a printed receipt says about money.
struct PrintedReceipt {
    QString total;
    std::vector<QStringList> vatLines; // rate, net, VAT
    QStringList unitPrices;            // the text after each "<quantity> x"
    QStringList payments;              // the texts between the total and "Mwst-Satz"
};

PrintedReceipt ReadPrinted(const printtest::RecordedJob* job)
{
    PrintedReceipt printed;
    if (!job)
        return printed;
    QStringList texts;
    for (const auto& item : job->Texts())
        texts << item.text;
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].endsWith(S(" x")))
            printed.unitPrices << texts[i + 1];
    const qsizetype total = texts.indexOf(S("GESAMTBETRAG EUR"));
    const qsizetype vatHead = texts.indexOf(S("Mwst-Satz"));
    if (total < 0 || vatHead < 0 || vatHead + 3 > texts.size())
        return printed;
    printed.total = texts.value(total + 1);
    printed.payments = texts.mid(total + 2, vatHead - total - 2);
    // "Mwst-Satz", "Netto", the currency, then three texts per rate.
    for (qsizetype i = vatHead + 3; i + 2 < texts.size() && texts[i].endsWith(S(" %")); i += 3)
        printed.vatLines.push_back({texts[i], texts[i + 1], texts[i + 2]});
    return printed;
}

class TillMoney : public TillTest {
public:
    void SetUp() override
    {
        TillTest::SetUp();
        db->Execute(S("DELETE FROM Warengruppen"));
        for (const char* rate : {"0", "7", "10", "13", "19", "20"})
            db->Insert(S("Warengruppen"), {{S("WG"), S("WG") + S(rate)}, {S("WGMwst"), S(rate)}});
        db->Execute(S("DELETE FROM Barzahlung"));
    }
    // Article `number` at net price `vk` and VAT `rate`, on article key `key`.
    void Article(int key, const QString& vk, const char* rate)
    {
        const QString number = S("T%1").arg(key);
        // An article sold before keeps its stock and its journal, as the
        // article window changes only its price and group.
        if (db->Value(S("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = ?"), {number}) != S("0")) {
            db->Execute(S("UPDATE Artikel SET VK = ?, ArtWG = ? WHERE Artikelnummer = ?"), {vk, S("WG") + S(rate), number});
        } else {
            db->Insert(S("Artikel"), {{S("Artikelnummer"), number}, {S("Artikelbezeichnung"), S("Ware %1").arg(key)},
                                      {S("VK"), vk}, {S("ArtWG"), S("WG") + S(rate)}, {S("Lagerstand"), S("1000")}});
            testsupport::SeedCountedStock(*db, number, S("1000"));
        }
        db->Execute(S("UPDATE Tastenbelegung SET Artikelnummer = ? WHERE Nummer = ?"), {number, QString::number(key)});
    }
    static void Press(int control)
    {
        scenario::Click(control);
        Run();
    }
    static void Typed(const QString& digits, int key)
    {
        Digits(digits);
        Press(key);
    }
    QString Number() { return scenario::Text(TillBase + DocFieldNumber); }
    // The first column of every row.
    QStringList Column(const QString& sql, const QStringList& params)
    {
        QStringList values;
        for (const Row& row : db->Rows(sql, params))
            values << row[0].second;
        return values;
    }
    QStringList Grosses(const QString& number)
    {
        return Column(S("SELECT Brutto FROM Barverkauf_Pos WHERE BelegNr = ? ORDER BY rowid"), {number});
    }
    Money PaymentSum(const QString& number)
    {
        Money sum;
        for (const QString& amount : Column(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {number}))
            sum += M(amount);
        return sum;
    }
    QString PaidRows() { return db->Value(S("SELECT COUNT(*) FROM Barzahlung WHERE Zahlungsart <> ''")); }
};

struct HalfCentCase {
    const char* name;
    std::function<void(TillMoney&)> ring;
    QStringList grosses;              // stored per position
    const char* total;                // head, print and payment
    std::vector<QStringList> vatLines;
    QStringList unitPrices;
};

TEST_F(TillMoney, HalfCentSalesAddUpOnTheReceipt)
{
    const HalfCentCase cases[] = {
        // 2.50 net at 10 % sells at 2.75; less 10 % that is 2.475 -> 2.48 with
        // the VAT 0.23 (0.2254...), not 0.22: the lines add up to 4.96.
        {"two at 2.50 net, 10 %, less 10 %",
         [](TillMoney& t) {
             t.Article(1, S("2.50"), "10");
             for (int i = 0; i < 2; ++i) {
                 Typed(S("10"), TouchDiscount);
                 Press(TouchFirstKey);
             }
         },
         {S("2.48"), S("2.48")}, "4.96", {{S("10.00 %"), S("4.50"), S("0.46")}}, {S("2.75"), S("2.75")}},
        // Three at a typed gross price of 1.99: 5.97, not 5.96.
        {"3 x typed gross 1.99 at 19 %",
         [](TillMoney& t) {
             t.Article(1, S("1.00"), "19");
             Typed(S("300"), TouchQuantity);
             Typed(S("199"), TouchGrossPrice);
             Press(TouchFirstKey);
         },
         {S("5.97")}, "5.97", {{S("19.00 %"), S("5.02"), S("0.95")}}, {S("1.99")}},
        // A net price of 0.8333 at 20 % sells at 1.00: three are 3.00, not 2.99.
        {"3 x 1.00 from a net 0.8333",
         [](TillMoney& t) {
             t.Article(1, S("0.8333"), "20");
             Typed(S("300"), TouchQuantity);
             Press(TouchFirstKey);
         },
         {S("3.00")}, "3.00", {{S("20.00 %"), S("2.50"), S("0.50")}}, {S("1.00")}},
        // 1.50 at 19 % is 1.785 -> 1.79; 10.50 at 7 % is 11.235 -> 11.24.
        {"half cents at 19 % and 7 %",
         [](TillMoney& t) {
             t.Article(1, S("1.50"), "19");
             t.Article(2, S("10.50"), "7");
             Press(TouchFirstKey);
             Press(TouchFirstKey + 1);
         },
         {S("1.79"), S("11.24")}, "13.03",
         {{S("7.00 %"), S("10.50"), S("0.74")}, {S("19.00 %"), S("1.50"), S("0.29")}}, {S("1.79"), S("11.24")}},
        // The instant void and the Storno key take back exactly what was sold.
        {"instant void of 3 x 1.99",
         [](TillMoney& t) {
             t.Article(1, S("1.00"), "19");
             Typed(S("300"), TouchQuantity);
             Typed(S("199"), TouchGrossPrice);
             Press(TouchFirstKey);
             Press(TouchInstantVoid);
         },
         {S("5.97"), S("-5.97")}, "0.00", {}, {S("1.99"), S("1.99")}},
        {"Storno of 1.50 at 19 %",
         [](TillMoney& t) {
             t.Article(1, S("1.50"), "19");
             Press(TouchFirstKey);
             Press(TouchVoid);
             Press(TouchFirstKey);
         },
         {S("1.79"), S("-1.79")}, "0.00", {}, {S("1.79"), S("1.79")}},
    };
    for (const HalfCentCase& c : cases) {
        SCOPED_TRACE(c.name);
        hook->ClearJobs();
        loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
        OpenTill();
        c.ring(*this);
        const QString number = Number();
        ASSERT_FALSE(number.isEmpty());
        EXPECT_EQ(Grosses(number), c.grosses);
        EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S(c.total));
        Press(TouchPayCash);
        EXPECT_EQ(db->Value(S("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S(c.total));
        EXPECT_EQ(PaymentSum(number), M(S(c.total)));
        const PrintedReceipt printed = ReadPrinted(hook->LastJob());
        EXPECT_EQ(printed.total, S(c.total));
        EXPECT_EQ(printed.vatLines, c.vatLines);
        EXPECT_EQ(printed.unitPrices, c.unitPrices);
    }
}

// Generated sales: random articles at the six rates, quantities with
// decimals, typed gross prices, discounts, voids and every way of paying.
// On every receipt the printed net and VAT lines add up to the printed
// total, which is the stored head total, the sum of the positions' grosses
// and the sum of the receipt's payment rows; the drawer holds the cash part.
TEST_F(TillMoney, GeneratedSalesAddUpOnEveryReceipt)
{
    std::mt19937 random(20261214);
    auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    const char* rates[] = {"0", "7", "10", "13", "19", "20"};
    for (int key = 1; key <= 12; ++key) {
        // Net prices with up to four decimals, as the article window stores them.
        const QString vk = Money::FromMinorUnits(1 + pick(250000), 4).ToPlainText();
        Article(key, vk, rates[pick(6)]);
    }
    db->Execute(S("UPDATE Barzahlung SET Kassastand = '0.00'"));
    OpenTill();
    Money drawer;
    for (int sale = 0; sale < 25; ++sale) {
        SCOPED_TRACE(sale);
        hook->ClearJobs();
        const int positions = 1 + pick(5);
        for (int p = 0; p < positions; ++p) {
            if (pick(4) == 0)
                Typed(QString::number(1 + pick(500)), TouchQuantity); // 0.01 .. 5.00
            if (pick(4) == 0)
                Typed(QString::number(pick(51)), TouchDiscount);
            if (pick(5) == 0)
                Typed(QString::number(1 + pick(5000)), TouchGrossPrice);
            Press(TouchFirstKey + pick(12));
            if (pick(8) == 0)
                Press(TouchInstantVoid);
        }
        const QString number = Number();
        ASSERT_FALSE(number.isEmpty());
        const Money total = M(scenario::Text(TillBase + DocFieldGrossTotal));
        // Every way of paying a non-negative total: exact, cash with change,
        // part in cash and the rest by card, part by card and the rest in cash.
        const int way = total.Sign() > 0 ? pick(4) : 0;
        const QString part = (total.Round(2, platform::Rounding::HalfAwayFromZero) - Money::FromMinorUnits(1, 2))
                                 .ToText(2)
                                 .remove(QLatin1Char('.'));
        switch (way) {
        case 0:
            Press(pick(2) == 0 ? TouchPayCash : TouchPayMaestro);
            break;
        case 1:
            Digits((total + Money::FromInteger(5)).ToText(2).remove(QLatin1Char('.')));
            scenario::WhenWaiting([] { scenario::Click(ChangeOk); });
            Press(TouchPayCash);
            break;
        case 2:
            Digits(part);
            scenario::WhenWaiting([] { scenario::Click(RestMaestro); });
            Press(TouchPayCash);
            break;
        default:
            Digits(part);
            scenario::WhenWaiting([] { scenario::Click(RestCash); });
            Press(TouchPayCreditCard);
            break;
        }
        ASSERT_EQ(scenario::PendingSteps(), 0);
        ASSERT_TRUE(Number().isEmpty()) << "the receipt was settled";

        Money grosses;
        for (const QString& gross : Grosses(number))
            grosses += M(gross);
        const QString head = db->Value(S("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr = ?"), {number});
        const PrintedReceipt printed = ReadPrinted(hook->LastJob());
        Money lines;
        for (const QStringList& line : printed.vatLines)
            lines += M(line[1]) + M(line[2]);
        EXPECT_EQ(printed.total, head);
        EXPECT_EQ(M(head), total);
        EXPECT_EQ(grosses, total);
        EXPECT_EQ(lines, total) << printed.total.toStdString();
        EXPECT_EQ(PaymentSum(number), total);
        for (const QString& cash :
             Column(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ? AND Zahlungsart = 'BAR'"), {number}))
            drawer += M(cash);
        EXPECT_EQ(M(Level()), drawer);
    }
}

TEST_F(TillMoney, TypedAmountsBeyondTheRangeAreRefused)
{
    Article(1, S("10.00"), "20");
    OpenTill();
    const QString tooMany = S("1000000000000000"); // 10^13 with two decimals
    const struct {
        int key;
        int field;
        const char* message;
    } cases[] = {
        {TouchQuantity, TillBase + DocFieldQuantity, "Menge"},
        {TouchGrossPrice, TillBase + DocFieldGrossPrice, "Bruttopreis"},
    };
    // The refusal names the field and the digits as the cashier typed them,
    // and says how the pad, which has no comma, takes them.
    const auto refusal = [&tooMany](const char* field) {
        return S("Im Feld \"") + S(field) + S("\" steht keine gültige Zahl: \"") + tooMany
            + S("\". Auf dem Ziffernblock sind die letzten 2 Ziffern die Nachkommastellen (\"1200\" ist 12,00); "
                "davor sind höchstens zwölf Ziffern möglich.");
    };
    for (const auto& c : cases) {
        scenario::Answer(ui::ReplyOK);
        Typed(tooMany, c.key);
        EXPECT_EQ(scenario::LastMessage().text, refusal(c.message));
        EXPECT_EQ(scenario::Text(c.field), QString()) << "the field keeps what it had";
        EXPECT_EQ(scenario::Text(TouchEntryLine), QString());
    }
    // Twelve integer digits are still an amount.
    Typed(S("99999999999999"), TouchGrossPrice);
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossPrice), S("999999999999.99"));

    Press(TouchFirstKey);
    scenario::Answer(ui::ReplyOK);
    Digits(tooMany);
    Press(TouchPayCash);
    EXPECT_EQ(scenario::LastMessage().text, refusal("Betrag"));
    EXPECT_FALSE(Number().isEmpty()) << "the receipt stays open";
    EXPECT_EQ(PaidRows(), S("0"));
}

// The bad inputs every road is tried with, on the till's pad: the pad has
// digits only, so each input reaches it as its digits, with the column's
// decimals implied (a discount is whole percent). What the statement of the
// column refuses is said and leaves the field as it was; what it takes is
// shown. Nothing typed is no quantity; a tendered 0 is nothing received.
TEST_F(TillMoney, ThePadHoldsToTheStatementsOfItsColumns)
{
    testsupport::ExpectDrivenHere(vendrana::ColumnRoad::Till);
    Article(1, S("10.00"), "20");
    OpenTill();
    const QStringList inputs = {S("150"), S("-5"), S("1.234"), S("0,001"), S("-0"), QString(), S("abc"),
                                S("999999999999"), S("5") + QChar(0), S("999999999999999")};
    const struct {
        const char* column;
        const char* label;
        int key;
        int field;
        bool whole;
    } roads[] = {
        {"Menge", "Menge", TouchQuantity, TillBase + DocFieldQuantity, false},
        {"Preis", "Bruttopreis", TouchGrossPrice, TillBase + DocFieldGrossPrice, false},
        {"Rabatt", "Rabatt", TouchDiscount, TillBase + DocFieldDiscount1, true},
    };
    for (const auto& road : roads) {
        const FieldRule& rule = RuleOf("*_Pos", road.column);
        for (const QString& input : inputs) {
            QString digits;
            for (const QChar c : input)
                if (c.isDigit())
                    digits += c;
            SCOPED_TRACE(std::string(road.column) + " " + digits.toStdString());
            const FieldReading expected = ReadPadDigits(digits, rule, SettingsDecimals(), S(road.label), road.whole);
            ui::SetControlText(road.field, S("vorher"));
            scenario::ClearDialogs();
            scenario::AnswerAny(ui::ReplyOK);
            Typed(digits, road.key);
            if (expected.outcome == FieldReading::Outcome::Refused) {
                EXPECT_EQ(scenario::Text(road.field), S("vorher"));
                EXPECT_EQ(scenario::MessageTexts(), QStringList{expected.message});
            } else {
                EXPECT_EQ(M(scenario::Text(road.field)), expected.value) << scenario::Text(road.field).toStdString();
                EXPECT_TRUE(scenario::MessageTexts().isEmpty());
            }
            EXPECT_EQ(scenario::Text(TouchEntryLine), QString());
            ui::test::ClearAnswers();
        }
        ui::SetControlText(road.field, QString());
    }

    // The tendered amount: 0 is refused, the receipt stays open.
    Press(TouchFirstKey);
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Digits(S("0"));
    Press(TouchPayCash);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Im Feld \"Betrag\" ist \"0\" nicht zulässig: der Wert darf nicht 0 sein.")});
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Digits(S("000"));
    Press(TouchPayCash);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Im Feld \"Betrag\" ist \"000\" nicht zulässig: der Wert darf nicht 0 sein.")});
    EXPECT_FALSE(Number().isEmpty());
    EXPECT_EQ(PaidRows(), S("0"));
}

TEST_F(TillMoney, ACardPaysAtMostTheTotal)
{
    Article(1, S("5.50"), "0");
    OpenTill();
    Press(TouchFirstKey);
    const QString number = Number();
    // 20.00 typed, Maestro: the card would pay 20.00 and 14.50 would leave
    // the drawer as change while the level did not move.
    scenario::Answer(ui::ReplyOK);
    Digits(S("2000"));
    Press(TouchPayMaestro);
    EXPECT_EQ(scenario::LastMessage().text, CardOverpaymentText);
    EXPECT_EQ(Number(), number) << "the receipt stays open";
    EXPECT_EQ(hook->LastJob(), nullptr);
    EXPECT_EQ(PaidRows(), S("0"));
    // The same amount in cash gives change; the drawer keeps the total.
    Digits(S("2000"));
    scenario::WhenWaiting([] { scenario::Click(ChangeOk); });
    Press(TouchPayCash);
    EXPECT_EQ(db->Value(S("SELECT Zahlungsart || ' ' || Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {number}),
              S("BAR 5.50"));
    EXPECT_EQ(Level(), S("5.50"));
    EXPECT_EQ(ReadPrinted(hook->LastJob()).payments, (QStringList{S("BAR"), S("20.00"), S("Rückgeld"), S("14.50")}));
}

class TillMoneyWithoutVoidRight : public TillMoney {
protected:
    TillMoneyWithoutVoidRight() { rights_ = S("01111111"); }
};

// 160 % would sell the article at a negative price and pay out cash, also to
// a user who may not void.
TEST_F(TillMoneyWithoutVoidRight, DiscountsLieBetweenZeroAndHundredPercent)
{
    Article(1, S("10.00"), "20");
    OpenTill();
    for (const char* refused : {"160", "101"}) {
        scenario::Answer(ui::ReplyOK);
        Typed(S(refused), TouchDiscount);
        EXPECT_EQ(scenario::LastMessage().text,
                  S("Im Feld \"Rabatt\" ist \"") + S(refused) + S("\" nicht zulässig: erlaubt sind 0 bis 100 %."))
            << refused;
        EXPECT_EQ(scenario::Text(TillBase + DocFieldDiscount1), QString()) << refused;
        Press(TouchFirstKey);
    }
    EXPECT_EQ(Grosses(Number()), (QStringList{S("12.00"), S("12.00")}));
    Typed(S("100"), TouchDiscount);
    Press(TouchFirstKey);
    EXPECT_EQ(Grosses(Number()).last(), S("0.00"));
}

} // namespace
