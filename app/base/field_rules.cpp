/*
 * Keeps the one list of rules for numeric columns that users type into (table, column, label,
 * kind, sign, meaning of an empty entry, whether 0 is allowed, and which entry roads write it) and
 * reads input against them. FieldRuleOf finds a rule by exact table name first and then by the
 * `*_Pos` or `*_Head` wildcard. ReadTypedField takes keyboard text and ReadPadDigits takes
 * number-pad digits; both end in ReadField, which returns a FieldReading. ReadField refuses
 * control characters, ambiguous thousands points, unparsable text, forbidden signs, values out of
 * range and forbidden zeros, then rounds to the rule's decimals. Every refusal message quotes what
 * the user typed.
 */
#include "app/base/field_rules.h"

#include "app/base/payment_days.h"

#include <algorithm>
#include <cstdlib>

namespace vendrana {

using platform::Money;

namespace {

// Position columns are the same in every document kind's `*_Pos` table, the
// head totals in every `*_Head` table.
constexpr char AnyPositions[] = "*_Pos";
constexpr char AnyHead[] = "*_Head";

// Maps any `..._Pos` or `..._Head` table to its wildcard key, so "Rechnung_Pos" finds the "*_Pos"
// rules; other tables keep their name.
QString TableKey(const QString& table)
{
    if (table.endsWith(QLatin1String("_Pos")))
        return QString::fromLatin1(AnyPositions);
    if (table.endsWith(QLatin1String("_Head")))
        return QString::fromLatin1(AnyHead);
    return table;
}

// Each row holds table, column, label, kind, sign rule, meaning of empty, whether 0 is allowed,
// and the roads that write the column. FieldRuleOf returns the first row that matches, so a
// table-and-column pair must appear only once.
std::vector<FieldRule> BuildRules()
{
    using K = FieldKind;
    using E = EmptyMeans;
    using S = SignRule;
    using R = ColumnRoad;
    return {
        // Positions of every document kind.
        {AnyPositions, "Menge", "Menge", K::Quantity, S::Any, E::Refused, true,
         {R::Desk, R::Till, R::TouchEntry, R::TouchPanel, R::GoodsReceipt, R::Import}},
        {AnyPositions, "Preis", "Einzelpreis", K::Money, S::Any, E::Zero, true,
         {R::Desk, R::Till, R::TouchEntry, R::TouchPanel, R::GoodsReceipt, R::Calculation, R::Import}},
        {AnyPositions, "Rabatt", "Rabatt", K::Percentage, S::NotNegative, E::Zero, true,
         {R::Desk, R::Till, R::TouchEntry, R::TouchPanel, R::GoodsReceipt, R::Calculation, R::Import}},
        {AnyPositions, "Rabatt2", "Rabatt 2", K::Percentage, S::NotNegative, E::Zero, true,
         {R::Desk, R::TouchEntry, R::TouchPanel, R::GoodsReceipt, R::Import}},
        // The VAT rate a position is computed with (the article's group
        // proposes it; an empty one counts as 0).
        {AnyPositions, "Mwst", "Mwst-Satz", K::VatRate, S::NotNegative, E::Zero, true,
         {R::Desk, R::TouchEntry, R::TouchPanel, R::Import}},
        {AnyPositions, "Gesamt", "Gesamt", K::Money, S::Any, E::Zero, true, {R::Import}},
        {AnyPositions, "Brutto", "Brutto", K::Money, S::Any, E::Zero, true, {R::Import}},
        {AnyPositions, "Mwst_Betrag", "Mwst-Betrag", K::Money, S::Any, E::Zero, true, {R::Import}},
        // The position's cost: the calculation's purchase price and
        // procurement costs are read as it is.
        {AnyPositions, "EK", "EK", K::Money, S::NotNegative, E::Kept, true, {R::Calculation, R::Import}},
        // Head totals of every document kind.
        {AnyHead, "Betrag", "Betrag", K::Money, S::Any, E::Zero, true, {R::Import}},
        {AnyHead, "Inklusive", "Inklusive", K::Money, S::Any, E::Zero, true, {R::Import}},
        {"Rechnung_Head", "Zahlung", "Zahlung", K::Money, S::Any, E::Zero, true, {R::Import}},
        // Articles.
        {"Artikel", "VK", "Verkaufspreis", K::Money, S::Any, E::Kept, true, {R::ArticleWindow, R::Import}},
        {"Artikel", "EK", "Einkaufspreis", K::Money, S::NotNegative, E::Kept, true,
         {R::ArticleWindow, R::GoodsReceipt, R::Import}},
        // The minimum stock ("kein Bestand", kept by no statement, is an
        // article that keeps no stock; the import carries that text too).
        {"Artikel", "Mindestbestand", "Mindestbestand", K::Quantity, S::NotNegative, E::Kept, true,
         {R::ArticleWindow, R::Import}},
        // Special prices.
        {"Sonderpreislisten", "Preis", "Sonderpreis", K::Money, S::NotNegative, E::Refused, true,
         {R::SpecialPrices, R::Import}},
        {"Sonderpreislisten", "Rabatt", "Rabatt", K::Percentage, S::NotNegative, E::Zero, true,
         {R::SpecialPrices, R::Import}},
        {"Sonderpreislisten", "Mindestmenge", "Mindestmenge", K::Quantity, S::NotNegative, E::Zero, true,
         {R::SpecialPrices, R::Import}},
        // Product groups: the VAT rate the group's articles take.
        {"Warengruppen", "WGMwst", "Mwst in %", K::VatRate, S::NotNegative, E::Refused, true,
         {R::ProductGroups, R::Import}},
        // Payment and delivery terms.
        {"Zahlungskonditionen", "Skontotage", "Tage Skonto", K::Days, S::NotNegative, E::Zero, true,
         {R::PaymentTerms, R::Import}},
        {"Zahlungskonditionen", "Skonto", "Skonto in %", K::Percentage, S::NotNegative, E::Zero, true,
         {R::PaymentTerms, R::Import}},
        {"Zahlungskonditionen", "Nettotage", "Tage Netto", K::Days, S::NotNegative, E::Zero, true,
         {R::PaymentTerms, R::Import}},
        {"Lieferkonditionen", "Lieferpauschale", "Lieferpauschale", K::Money, S::NotNegative, E::Zero, true,
         {R::DeliveryTerms, R::Import}},
        {"Lieferkonditionen", "Mwst", "Mwst. in %", K::VatRate, S::NotNegative, E::Refused, true,
         {R::DeliveryTerms, R::Import}},
        // Bill of materials.
        {"Stueckliste", "Menge", "Menge", K::Quantity, S::NotNegative, E::Refused, false,
         {R::BillOfMaterials, R::Import}},
        // Stock. A booking by hand: its journal row takes the typed quantity
        // (below 0 as an issue, Abgang); a booking of 0 moves nothing and is
        // refused. A transfer: the quantity both places move by, above 0.
        // A count, the delivered quantity of a goods receipt, and the
        // corrected reserved and ordered figures of an article.
        {"Lager", "Zugang", "Menge", K::Quantity, S::Any, E::Refused, false, {R::StockBooking}},
        {"Lagerplatz", "Lagerstand_U", "Menge", K::Quantity, S::NotNegative, E::Refused, false,
         {R::StockTransfer}},
        {"Zaehlliste", "Inventurbestand", "Menge", K::Quantity, S::NotNegative, E::Kept, true,
         {R::Stocktaking, R::Import}},
        {"Bestellung_Pos", "Liefermenge", "Liefermenge", K::Quantity, S::NotNegative, E::Refused, true, {R::GoodsReceipt}},
        {"Artikel", "Reserviert", "Reservierte Menge", K::Quantity, S::NotNegative, E::Refused, true, {R::StockBooking}},
        {"Artikel", "Bestellt", "Bestellte Menge", K::Quantity, S::NotNegative, E::Refused, true, {R::StockBooking}},
        // The reminders' fee and interest and the days a cash discount is
        // still granted after its term.
        {"Einstellungen", "Mahnspesen", "Mahnspesen", K::Money, S::NotNegative, E::Kept, true,
         {R::Options}},
        {"Einstellungen", "Verzugszinsen", "Verzugszinsen", K::Percentage, S::NotNegative, E::Kept, true,
         {R::Options}},
        {"Einstellungen", "Toleranztage", "Toleranztage Skonto", K::Days, S::NotNegative, E::Kept, true,
         {R::Options}},
        // The rate of the second currency (empty: none is shown).
        {"Einstellungen", "Kurs", "Kurs", K::ExchangeRate, S::NotNegative, E::Kept, false,
         {R::Options}},
        // Cash book: a payment in or out, and the counted level.
        {"Barzahlung", "Zahlungsbetrag", "Betrag", K::Money, S::Any, E::Refused, false,
         {R::CashBook, R::Import}},
        {"Barzahlung", "Kassastand", "Kassastand", K::Money, S::NotNegative, E::Refused, true,
         {R::CashBook}},
        // Payments on open invoices: an empty amount pays in full, a typed
        // 0 is nothing received; its sign is checked against the open amount.
        {"Zahlungseingang", "Zahlungsbetrag", "Zahlungsbetrag", K::Money, S::Any, E::Kept, true,
         {R::OpenItems}},
        {"Zahlungseingang", "Skonto", "Skonto", K::Money, S::Any, E::Zero, true, {R::OpenItems}},
    };
}

} // namespace

// German display name of an entry road; the switch covers every enumerator.
QString ColumnRoadName(ColumnRoad road)
{
    switch (road) {
    case ColumnRoad::Desk:
        return QStringLiteral("Belegposition");
    case ColumnRoad::Till:
        return QStringLiteral("Kasse");
    case ColumnRoad::TouchEntry:
        return QStringLiteral("Touch-Erfassung");
    case ColumnRoad::TouchPanel:
        return QStringLiteral("Touch-Position");
    case ColumnRoad::GoodsReceipt:
        return QStringLiteral("Wareneingang");
    case ColumnRoad::Calculation:
        return QStringLiteral("Kalkulation");
    case ColumnRoad::Import:
        return QStringLiteral("Import");
    case ColumnRoad::StockBooking:
        return QStringLiteral("Lagerbuchung");
    case ColumnRoad::StockTransfer:
        return QStringLiteral("Lagerumbuchung");
    case ColumnRoad::Stocktaking:
        return QStringLiteral("Inventur");
    case ColumnRoad::ArticleWindow:
        return QStringLiteral("Artikel");
    case ColumnRoad::SpecialPrices:
        return QStringLiteral("Sonderpreisliste");
    case ColumnRoad::ProductGroups:
        return QStringLiteral("Warengruppen");
    case ColumnRoad::PaymentTerms:
        return QStringLiteral("Zahlungskonditionen");
    case ColumnRoad::DeliveryTerms:
        return QStringLiteral("Lieferkonditionen");
    case ColumnRoad::BillOfMaterials:
        return QStringLiteral("Stückliste");
    case ColumnRoad::Options:
        return QStringLiteral("Optionen");
    case ColumnRoad::CashBook:
        return QStringLiteral("Kassenbuch");
    case ColumnRoad::OpenItems:
        return QStringLiteral("Offene Posten");
    }
    return {};
}

// Linear search of the rule's road list; a road that is not listed gives false.
bool FieldRule::WrittenBy(ColumnRoad road) const
{
    return std::find(roads.begin(), roads.end(), road) != roads.end();
}

namespace {

QString Quoted(const QString& text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// What the user typed, as the message shows it: control characters are
// shown by their symbol (a NUL as "␀"), nothing is left out.
QString Shown(const QString& typed)
{
    // Control characters map to the Unicode Control Pictures block by adding 0x2400, so a tab
    // shows as "␉". Those symbols are not whitespace, so trimmed() removes only real spaces at the
    // ends.
    QString shown;
    for (const QChar c : typed)
        shown += c.unicode() < 0x20 ? QChar(0x2400 + c.unicode()) : c;
    return shown.trimmed();
}

// How the number was typed: on a keyboard, or as digits on a number pad
// (which has no decimal separator) with the column's decimals implied or
// as a whole number.
enum class NumberEntry { Keyboard, PadDecimals, PadWhole };

// What the user may type, for the refusal of something that is no number.
QString EntryHint(NumberEntry entry, int places)
{
    // Keyboard entry breaks out to the general hint after the switch.
    switch (entry) {
    case NumberEntry::Keyboard:
        break;
    case NumberEntry::PadDecimals:
        // With places 2 the hint reads: the last 2 digits are the decimals, "1200" is 12,00.
        if (places > 0) {
            const QString zeros(places, QLatin1Char('0'));
            return QStringLiteral("Auf dem Ziffernblock sind die letzten ") + QString::number(places)
                + QStringLiteral(" Ziffern die Nachkommastellen (") + Quoted(QStringLiteral("12") + zeros)
                + QStringLiteral(" ist 12,") + zeros + QStringLiteral("); davor sind höchstens zwölf Ziffern möglich.");
        }
        // A column with no decimals gets the whole-number hint.
        [[fallthrough]];
    case NumberEntry::PadWhole:
        return QStringLiteral("Auf dem Ziffernblock sind höchstens zwölf Ziffern möglich.");
    }
    return QStringLiteral("Erlaubt sind Ziffern mit Komma oder Punkt, höchstens zwölf Stellen vor dem Komma.");
}

QString NotANumber(const QString& label, const QString& typed, NumberEntry entry = NumberEntry::Keyboard, int places = 0)
{
    return QStringLiteral("Im Feld ") + Quoted(label) + QStringLiteral(" steht keine gültige Zahl: ") + Quoted(Shown(typed))
        + QStringLiteral(". ") + EntryHint(entry, places);
}

QString NotAllowed(const QString& label, const QString& typed, const QString& why)
{
    return QStringLiteral("Im Feld ") + Quoted(label) + QStringLiteral(" ist ") + Quoted(Shown(typed))
        + QStringLiteral(" nicht zulässig: ") + why;
}

// A tab is allowed through; Money::Parse then decides whether it is acceptable.
bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return true;
    return false;
}

// "1.234": one point, no comma, exactly three digits after it.
bool AmbiguousGrouping(const QString& trimmed)
{
    // "1.234" gives true. "1.23", "1.234,5", "1.2.34" and ".234" give false; the last fails
    // because no digit stands before the point.
    if (trimmed.count(QLatin1Char('.')) != 1 || trimmed.contains(QLatin1Char(',')))
        return false;
    const qsizetype at = trimmed.indexOf(QLatin1Char('.'));
    const QString after = trimmed.mid(at + 1);
    if (after.size() != 3)
        return false;
    for (const QChar c : after)
        if (!c.isDigit())
            return false;
    return at > 0 && trimmed.at(at - 1).isDigit();
}

QString LabelOr(const QString& label, const FieldRule& rule)
{
    return label.isEmpty() ? QString::fromUtf8(rule.label) : label;
}

QString RangeText(const FieldRule& rule)
{
    // Money needs no case of its own and falls through to the amount text below; ExchangeRate's
    // text covers both a negative rate and 0.
    switch (rule.kind) {
    case FieldKind::Percentage:
        return QStringLiteral("erlaubt sind 0 bis 100 %.");
    case FieldKind::Days:
        return QStringLiteral("erlaubt sind ganze Tage von 0 bis ") + QString::number(MaxPaymentDays) + QStringLiteral(".");
    case FieldKind::Quantity:
        return QStringLiteral("die Menge darf nicht negativ sein.");
    case FieldKind::VatRate:
        return QStringLiteral("erlaubt sind 0 bis ") + QString::number(MaxVatRate) + QStringLiteral(" %.");
    case FieldKind::ExchangeRate:
        return QStringLiteral("der Kurs muss größer als 0 sein.");
    case FieldKind::Money:
        break;
    }
    return QStringLiteral("der Betrag darf nicht negativ sein.");
}

} // namespace

const std::vector<FieldRule>& FieldRules()
{
    // Built once, on the first call; pointers that FieldRuleOf returns stay valid for the rest of
    // the run.
    static const std::vector<FieldRule> rules = BuildRules();
    return rules;
}

// Case-insensitive on both names. ("Bestellung_Pos", "Liefermenge") finds its own rule, while
// ("Bestellung_Pos", "Menge") has none and finds the "*_Pos" rule. For a table that is neither
// kind, both passes search the same key. Gives nullptr when nothing matches.
const FieldRule* FieldRuleOf(const QString& table, const QString& column)
{
    // A table's own statement first, then the one of every kind's table.
    for (const QString& key : {table, TableKey(table)})
        for (const FieldRule& rule : FieldRules())
            if (key.compare(QLatin1String(rule.table), Qt::CaseInsensitive) == 0
                && column.compare(QLatin1String(rule.column), Qt::CaseInsensitive) == 0)
                return &rule;
    return nullptr;
}

const FieldRule& RuleOf(const char* table, const char* column)
{
    const FieldRule* rule = FieldRuleOf(QString::fromLatin1(table), QString::fromLatin1(column));
    // Terminates the process when no rule matches, so callers pass only pairs that the rule list
    // holds.
    if (!rule)
        std::abort();
    return *rule;
}

// Money columns take the amount decimals and quantities the quantity decimals; percentages and VAT
// rates always use 2, days 0.
int DecimalsOf(const FieldRule& rule, const FieldDecimals& decimals)
{
    switch (rule.kind) {
    case FieldKind::Money:
        return decimals.amount;
    case FieldKind::Percentage:
    case FieldKind::VatRate:
        return 2;
    case FieldKind::ExchangeRate:
        return ExchangeRateDecimals;
    case FieldKind::Days:
        return 0;
    case FieldKind::Quantity:
        break;
    }
    return decimals.quantity;
}

QString FieldReading::StoredText(int decimals) const
{
    // An empty reading stores a null text. A VAT rate ignores `decimals` and is written through
    // VatRateText.
    if (outcome == Outcome::Empty)
        return QString();
    return kind == FieldKind::VatRate ? VatRateText(value) : value.ToText(decimals);
}

QString VatRateText(const Money& rate)
{
    return rate.ToPlainText();
}

QString StoredVatRate(const QString& text)
{
    // Read with default decimals; VAT rates use 2 places whatever the decimals say.
    const FieldReading reading = ReadTypedField(text, RuleOf("*_Pos", "Mwst"), FieldDecimals{});
    if (reading.outcome == FieldReading::Outcome::Value || reading.outcome == FieldReading::Outcome::Rounded)
        return reading.StoredText(DecimalsOf(RuleOf("*_Pos", "Mwst"), FieldDecimals{}));
    // A text that is refused or left empty is kept as typed, trimmed, with a comma turned into a
    // point.
    QString refused = text.trimmed();
    refused.replace(QLatin1Char(','), QLatin1Char('.'));
    return refused;
}

bool TypedTextDiffers(const QString& text, const FieldReading& reading)
{
    // Only readings that carry a value can differ; refused and empty readings give false.
    if (reading.outcome != FieldReading::Outcome::Value && reading.outcome != FieldReading::Outcome::Rounded)
        return false;
    // Also true for a typed "-0": it reads back as zero, yet its text shows a sign that the stored
    // value lacks.
    return Money::ReadStored(text) != reading.value
        || (reading.value.IsZero() && text.contains(QLatin1Char('-')));
}

QString OutOfRangeText(const QString& label, const QString& typed)
{
    return NotAllowed(label, typed,
                      QStringLiteral("der Wert ergibt einen Betrag außerhalb des zulässigen Bereichs "
                                     "(höchstens 999999999999.99)."));
}

namespace {

// Reads `text`; every message names `typed`, what the user typed.
FieldReading ReadField(const QString& text, const QString& typed, NumberEntry entry, const FieldRule& rule,
                       const FieldDecimals& decimals, const QString& givenLabel)
{
    // `places` comes from the rule and `decimals`; it drives the ambiguity test, the rounding and
    // the hints.
    const QString label = givenLabel.isEmpty() ? QString::fromUtf8(rule.label) : givenLabel;
    const int places = DecimalsOf(rule, decimals);
    FieldReading r;
    r.kind = rule.kind;
    // Tested on `text`, the string actually parsed; the message still names `typed`.
    if (HasControlCharacter(text)) {
        r.message = NotANumber(label, typed, entry, places);
        return r;
    }
    // For pad entry, messages quote the typed digits rather than the built text with its inserted
    // point.
    const QString trimmed = entry == NumberEntry::Keyboard ? text.trimmed() : typed.trimmed();
    Money value;
    // An empty text that is neither Kept nor Refused goes on with the default-constructed `value`
    // through the sign, range and zero checks.
    if (text.trimmed().isEmpty()) {
        if (rule.empty == EmptyMeans::Kept) {
            r.outcome = FieldReading::Outcome::Empty;
            return r;
        }
        if (rule.empty == EmptyMeans::Refused) {
            r.message = QStringLiteral("Bitte im Feld ") + Quoted(label) + QStringLiteral(" einen Wert eingeben!");
            return r;
        }
    } else {
        // Only keyboard entry with fewer than 3 places is tested. With 3 places "1.234" is a plain
        // decimal. With 2 places it is refused, and the message offers "1234" or "1,234".
        if (entry == NumberEntry::Keyboard && places < 3 && AmbiguousGrouping(trimmed)) {
            const QString digits = QString(trimmed).remove(QLatin1Char('.'));
            r.message = QStringLiteral("Die Eingabe ") + Quoted(trimmed) + QStringLiteral(" im Feld ") + Quoted(label)
                + QStringLiteral(" ist nicht eindeutig. Bitte ohne Tausenderpunkt (") + Quoted(digits)
                + QStringLiteral(") oder mit Dezimalkomma (") + Quoted(QString(trimmed).replace(QLatin1Char('.'), QLatin1Char(',')))
                + QStringLiteral(") eingeben.");
            return r;
        }
        const std::optional<Money> parsed = Money::Parse(text.trimmed(), true);
        if (!parsed) {
            r.message = NotANumber(label, trimmed, entry, places);
            return r;
        }
        value = *parsed;
    }
    // Percentages, days, VAT rates and exchange rates refuse a negative value whatever the sign
    // rule says. A price (Money, SignRule::Any) accepts -5, while Rabatt refuses it.
    const bool negativeRefused = rule.sign == SignRule::NotNegative || rule.kind == FieldKind::Percentage
        || rule.kind == FieldKind::Days || rule.kind == FieldKind::VatRate || rule.kind == FieldKind::ExchangeRate;
    if (negativeRefused && value.Sign() < 0) {
        r.message = NotAllowed(label, trimmed, RangeText(rule));
        return r;
    }
    // Upper bounds are tested before rounding, so 100.004 as a percentage is refused even though
    // it would round to 100.00.
    if ((rule.kind == FieldKind::Percentage && value > Money::FromInteger(100))
        || (rule.kind == FieldKind::Days && value > Money::FromInteger(MaxPaymentDays))
        || (rule.kind == FieldKind::VatRate && value > Money::FromInteger(MaxVatRate))) {
        r.message = NotAllowed(label, trimmed, RangeText(rule));
        return r;
    }
    // Half away from zero: with 2 places, 2.345 gives 2.35 and -2.345 gives -2.35.
    const Money rounded = value.Round(places, platform::Rounding::HalfAwayFromZero);
    // Tells a typed 0 from a value that only rounds to 0. With 2 places, "0.004" in the
    // bill-of-materials quantity is refused with a message naming the places.
    if (!rule.zeroAllowed && rounded.IsZero()) {
        r.message = value.IsZero()
            ? NotAllowed(label, trimmed,
                         rule.kind == FieldKind::ExchangeRate ? RangeText(rule) : QStringLiteral("der Wert darf nicht 0 sein."))
            : NotAllowed(label, trimmed,
                         QStringLiteral("mit ") + QString::number(places)
                             + QStringLiteral(" Nachkommastellen ergibt das 0, und 0 ist nicht zulässig."));
        return r;
    }
    // The range holds for what is stored: a value within it may round
    // beyond it ("999999999999,995" to 1000000000000.00).
    if (rounded.Abs() > Money::MaxInput()) {
        r.message = OutOfRangeText(label, trimmed);
        return r;
    }
    // The rounded value is what the caller stores, also when the outcome is Rounded.
    r.value = rounded;
    if (rounded != value) {
        // Days allow no decimals, so a fraction is refused instead of rounded: "10.5" gives a
        // message and no value.
        if (rule.kind == FieldKind::Days) {
            r.message = NotAllowed(label, trimmed, RangeText(rule));
            return r;
        }
        // The value is accepted, but the message tells the user what will be stored. With 2
        // places, quantity "1.005" is stored as "1.01".
        r.outcome = FieldReading::Outcome::Rounded;
        r.message = (rule.kind == FieldKind::Quantity
                         ? QStringLiteral("Die Menge ") + trimmed
                         : QStringLiteral("Der Wert ") + trimmed + QStringLiteral(" im Feld ") + Quoted(label))
            + QStringLiteral(" hat mehr Nachkommastellen als eingestellt (") + QString::number(places)
            + QStringLiteral(") und wird gerundet als ") + r.StoredText(places) + QStringLiteral(" gebucht.");
        return r;
    }
    r.outcome = FieldReading::Outcome::Value;
    return r;
}

} // namespace

FieldReading ReadTypedField(const QString& text, const FieldRule& rule, const FieldDecimals& decimals,
                            const QString& label)
{
    // Keyboard entry: the parsed text and the quoted text are the same.
    return ReadField(text, text, NumberEntry::Keyboard, rule, decimals, label);
}

FieldReading ReadPadDigits(const QString& digits, const FieldRule& rule, const FieldDecimals& decimals,
                           const QString& label, bool whole)
{
    // A `whole` entry, or a column without decimals, takes every digit before the point.
    const int places = whole ? 0 : DecimalsOf(rule, decimals);
    const NumberEntry entry = whole || places == 0 ? NumberEntry::PadWhole : NumberEntry::PadDecimals;
    // Only ASCII digits pass; the number pad offers no sign, point or separator.
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() > 0x7F) {
            FieldReading refused;
            refused.kind = rule.kind;
            refused.message = NotANumber(LabelOr(label, rule), digits, entry, places);
            return refused;
        }
    // The digits with the decimal point put where the implied decimals begin.
    QString text = digits;
    if (!text.isEmpty() && places > 0) {
        // Pads with zeros to one more digit than the decimals. With 2 places, "5" becomes "005"
        // and then "0.05", and "1234" becomes "12.34".
        while (text.size() < places + 1)
            text.prepend(QLatin1Char('0'));
        text.insert(text.size() - places, QLatin1Char('.'));
    }
    // An empty digit string stays empty and is handled by the rule's EmptyMeans in ReadField.
    return ReadField(text, digits, entry, rule, decimals, label);
}

}  // namespace vendrana
