#include "app/reports/saleslists/sales_list_store.h"

#include "app/base/database_number.h"
#include "app/reports/head_position_join.h"
#include "platform/db/stored_rows.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vendrana::reports {

namespace db = platform::db;

namespace {

QString PositionTable(int source)
{
    return source == 0 ? QStringLiteral("Rechnung_Pos") : QStringLiteral("Barverkauf_Pos");
}

QString HeadTable(int source)
{
    return source == 0 ? QStringLiteral("Rechnung_Head") : QStringLiteral("Barverkauf_Head");
}

// The address lines of a supplier row: name lines, street, postcode and
// town; empty lines are left out.
QString SupplierAddress(const QString& name1, const QString& name2, const QString& street, const QString& postcode,
                        const QString& town)
{
    QStringList lines;
    for (const QString& line : {name1, name2, street, (postcode + QLatin1Char(' ') + town).trimmed()})
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines.join(QStringLiteral("\r\n"));
}

// The day of a stored date, remembered by its bytes in a fixed table: a
// few thousand dates serve a million rows, and dates of rows read one after
// the other seldom repeat, so a table indexed by the date's bytes beats
// numbering every distinct one.
class StoredDays {
public:
    int Of(const db::StoredRow& row, int column)
    {
        const std::string_view bytes = row.Bytes(column);
        if (bytes.size() > 2 * sizeof(std::uint64_t))
            return StoredDay(row.Text(column));
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        if (!bytes.empty()) {
            const std::size_t inHead = std::min(bytes.size(), sizeof head);
            std::memcpy(&head, bytes.data(), inHead);
            std::memcpy(&tail, bytes.data() + inHead, bytes.size() - inHead);
        }
        const auto size = static_cast<std::uint32_t>(bytes.size());
        const std::uint64_t hash = (head * 0x9E3779B97F4A7C15ULL) ^ ((tail + size) * 0xC2B2AE3D27D4EB4FULL);
        Remembered& slot = slots_[(hash >> 40) % slots_.size()];
        if (!slot.used || slot.head != head || slot.tail != tail || slot.size != size)
            slot = {head, tail, size, StoredDay(row.Text(column)), true};
        return slot.day;
    }

private:
    struct Remembered {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::uint32_t size = 0;
        int day = 0;
        bool used = false;
    };
    std::vector<Remembered> slots_ = std::vector<Remembered>(4096);
};

// Whether the stored position number is the delivery charge's. A number of
// ASCII digits alone (nearly every one) is read from its bytes; anything
// else is read as its text.
bool IsDeliveryCharge(const db::StoredRow& row, int column)
{
    const std::string_view bytes = row.Bytes(column);
    constexpr std::size_t kShortNumber = 9; // far from overflowing an int
    if (!bytes.empty() && bytes.size() <= kShortNumber
        && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int number = 0;
        for (const char c : bytes)
            number = number * 10 + (c - '0');
        return number == kDeliveryChargePosition;
    }
    return IsDeliveryChargePosition(row.Text(column));
}

ReadOutcome ReadRows(const QString& sql, const std::function<void(const db::StoredRow&)>& row)
{
    const db::StoredRowsRead read = db::ReadStoredRows(kDb, sql, {}, row);
    return {read.ok, read.error, sql};
}
} // namespace

QStringList SalesListCountTables(SalesListMember member)
{
    if (member == SalesListMember::Supplier)
        return {QStringLiteral("ER_Head"), QStringLiteral("Wareneingang"), QStringLiteral("ER_Pos")};
    return {QStringLiteral("Rechnung_Head"), QStringLiteral("Barverkauf_Head"), QStringLiteral("Rechnung_Pos"),
            QStringLiteral("Barverkauf_Pos")};
}

struct SalesListReader::Texts {
    db::DistinctValues keys;
    db::DistinctValues descriptions;
    StoredDays days;
};

SalesListReader::SalesListReader(SalesListMember member) : member_(member), texts_(std::make_unique<Texts>()) {}

SalesListReader::~SalesListReader() = default;

ReadOutcome SalesListReader::Read(int source, const SalesRowSink& sink)
{
    Texts& t = *texts_;
    // Columns 0..5: key, date, quantity, total, purchase price, description.
    const auto deliver = [&](const db::StoredRow& row) {
        const int key = t.keys.Number(row, 0);
        const int description = t.descriptions.Number(row, 5);
        sink({t.keys.Text(key), key, t.days.Of(row, 1), row.Amount(2), row.Amount(3), row.Amount(4),
              t.descriptions.Text(description), description},
             true);
    };
    const QString positions = PositionsWithHeadsSql(PositionTable(source), HeadTable(source));
    const auto select = [](const QString& columns, const QString& rest) {
        return QStringLiteral("SELECT ") + columns + rest;
    };
    switch (member_) {
    case SalesListMember::Article:
        // The key of the delivery-charge position is made empty by the rule,
        // so the position number comes along in column 6.
        return ReadRows(
            select(QStringLiteral("p.ArtNr, h.Datum, p.Menge, p.Gesamt, p.EK, p.Artikelbezeichnung, p.PosNr"),
                   positions + QStringLiteral(" ORDER BY p.ArtNr, p.rowid")),
            [&](const db::StoredRow& row) {
                if (!IsDeliveryCharge(row, 6))
                    return deliver(row);
                static const QString noKey;
                const int description = t.descriptions.Number(row, 5);
                sink({noKey, -1, t.days.Of(row, 1), row.Amount(2), row.Amount(3), row.Amount(4),
                      t.descriptions.Text(description), description},
                     true);
            });
    case SalesListMember::ProductGroup:
        return ReadRows(
            select(QStringLiteral("a.ArtWG, h.Datum, p.Menge, p.Gesamt, p.EK, ''"),
                   positions + QStringLiteral(" JOIN Artikel a ON a.Artikelnummer = p.ArtNr")),
            deliver);
    case SalesListMember::User:
        return ReadRows(select(QStringLiteral("h.Benutzer, h.Datum, p.Menge, p.Gesamt, p.EK, ''"), positions), deliver);
    case SalesListMember::Customer:
        return ReadRows(
            select(QStringLiteral("h.Kundennummer, h.Datum, p.Menge, p.Gesamt, p.EK, h.Adresse"), positions), deliver);
    case SalesListMember::Supplier:
        if (source == 0)
            return ReadRows(
                select(QStringLiteral("h.LiefNr, h.Datum, '', p.Gesamt, '', h.Adresse"),
                       PositionsWithHeadsSql(QStringLiteral("ER_Pos"), QStringLiteral("ER_Head"))),
                deliver);
        // A goods receipt names its supplier by the supplier row it joins.
        return ReadRows(
            select(QStringLiteral("w.LiefNr, w.Datum, '', w.Gesamt, '', l.Name1, l.Name2, l.Strasse, l.PLZ, l.Ort"),
                   QStringLiteral(" FROM Wareneingang w JOIN Lieferanten l ON l.LiefNr = w.LiefNr")),
            [&](const db::StoredRow& row) {
                const int key = t.keys.Number(row, 0);
                const QString address =
                    SupplierAddress(row.Text(5), row.Text(6), row.Text(7), row.Text(8), row.Text(9));
                sink({t.keys.Text(key), key, t.days.Of(row, 1), row.Amount(2), row.Amount(3), row.Amount(4), address,
                      -1},
                     false);
            });
    }
    return {};
}

StockJournals ReadStockJournals(const std::vector<QString>& articleNos)
{
    StockJournals journals;
    journals.articles.resize(articleNos.size());
    journals.outcome.ok = true; // no article asks for its journal: nothing to read
    if (articleNos.empty())
        return journals;
    QHash<QString, int> asked;
    asked.reserve(static_cast<qsizetype>(articleNos.size()));
    for (std::size_t i = 0; i < articleNos.size(); ++i)
        asked.insert(articleNos[i], static_cast<int>(i));
    // The journal's article numbers and prices numbered by their stored
    // bytes; per number the article's place in the list (-1: not asked
    // for, -2: not looked at yet). Numbers stored as other bytes but read
    // as the same text are the same article.
    db::DistinctValues numbers;
    db::DistinctValues prices;
    StoredDays days;
    std::vector<int> placeOfNumber;
    std::vector<int> priceOf(articleNos.size(), -1);
    journals.outcome = ReadRows(
        QStringLiteral("SELECT l.ArtNr, l.rowid, l.Datum, l.Zugang, l.Abgang, l.Lagerstand_A, a.EK FROM Lager l "
                       "JOIN Artikel a ON a.Artikelnummer = l.ArtNr ORDER BY l.rowid"),
        [&](const db::StoredRow& row) {
            const auto number = static_cast<std::size_t>(numbers.Number(row, 0));
            if (number >= placeOfNumber.size())
                placeOfNumber.resize(number + 1, -2);
            int& place = placeOfNumber[number];
            if (place == -2)
                place = asked.value(numbers.Text(static_cast<int>(number)), -1);
            if (place < 0)
                return;
            const std::string_view rowId = row.Bytes(1);
            std::int64_t id = 0;
            std::from_chars(rowId.data(), rowId.data() + rowId.size(), id);
            journals.articles[static_cast<std::size_t>(place)].rows.push_back(
                {id, days.Of(row, 2), row.Amount(3), row.Amount(4), row.Amount(5)});
            priceOf[static_cast<std::size_t>(place)] = prices.Number(row, 6);
        });
    if (!journals.outcome.ok)
        return journals;
    for (std::size_t i = 0; i < articleNos.size(); ++i)
        if (priceOf[i] >= 0)
            journals.articles[i].purchasePrice = prices.Text(priceOf[i]);
    return journals;
}

} // namespace vendrana::reports
