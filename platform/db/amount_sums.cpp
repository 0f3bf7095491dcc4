#include "platform/db/amount_sums.h"

#include "platform/db/db_internal.h"

#include <cstring>
#include <new>
#include <sqlite3.h>

namespace platform::db {

namespace {

constexpr char kSumFunction[] = "vendrana_amount_sum";

// SQLite hands out the aggregate's room aligned for 8 bytes only, while the
// 128-bit sum wants 16: the sum is kept as bytes and copied in and out.
struct SumState {
    // Amounts in the program's own form ("1234.50", "-0.40"), as units of
    // 10^-12: read here without making a text of each.
    unsigned char plain[sizeof(Money::Units)];
    // Any other form, read as Money::ReadStored reads it (made on first use).
    Money* other;
};

Money::Units PlainSum(const SumState& state)
{
    Money::Units units;
    std::memcpy(&units, state.plain, sizeof units);
    return units;
}

// "-1234.50": an optional minus, 1 to 12 digits, optionally a point and 1 to
// 12 digits, nothing else. ReadStored reads such a text to the same value.
bool ReadPlain(const char* text, int size, Money::Units* units)
{
    int i = 0;
    const bool negative = size > 0 && text[0] == '-';
    if (negative)
        ++i;
    Money::Units value = 0;
    int digits = 0;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (++digits > 12)
            return false;
        value = value * 10 + (text[i] - '0');
    }
    if (digits == 0)
        return false;
    int decimals = 0;
    if (i < size && text[i] == '.') {
        for (++i; i < size && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (++decimals > Money::kDecimals)
                return false;
            value = value * 10 + (text[i] - '0');
        }
        if (decimals == 0)
            return false;
    }
    if (i != size)
        return false;
    for (; decimals < Money::kDecimals; ++decimals)
        value *= 10;
    *units = negative ? -value : value;
    return true;
}

void SumStep(sqlite3_context* context, int, sqlite3_value** values)
{
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, sizeof(SumState)));
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    if (!text)
        return;
    const int size = sqlite3_value_bytes(values[0]);
    Money::Units units = 0;
    if (ReadPlain(text, size, &units)) {
        const Money::Units sum = PlainSum(*state) + units;
        std::memcpy(state->plain, &sum, sizeof sum);
        return;
    }
    if (!state->other)
        state->other = new (std::nothrow) Money();
    if (!state->other) {
        sqlite3_result_error_nomem(context);
        return;
    }
    *state->other += Money::ReadStored(QString::fromLatin1(text, size));
}

void SumFinal(sqlite3_context* context)
{
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, 0));
    Money sum;
    if (state) {
        sum = Money::FromUnits(PlainSum(*state));
        if (state->other)
            sum += *state->other;
        delete state->other;
    }
    const QByteArray text = sum.ToText(Money::kDecimals).toLatin1();
    sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

AmountSum SumStoredAmounts(int db, const QString& column, const QString& fromWhere, const Params& params)
{
    AmountSum result;
    sqlite3* handle = ConnectionHandle(db);
    if (!handle) {
        result.error = QStringLiteral("no open database");
        return result;
    }
    // Registered on the connection, never in the file: other programs
    // opening the database see nothing of it.
    if (sqlite3_create_function_v2(handle, kSumFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                   SumStep, SumFinal, nullptr)
        != SQLITE_OK) {
        result.error = SqliteText(sqlite3_errmsg(handle));
        return result;
    }
    Query q = QueryDatabase(db,
                            QStringLiteral("SELECT count(*), %1(%2) FROM ").arg(QLatin1String(kSumFunction), column)
                                + fromWhere,
                            params);
    if (q.NextRow()) {
        result.rows = q.ColumnText(0).toLongLong();
        result.sum = Money::ReadStored(q.ColumnText(1));
    }
    result.ok = q.ok();
    if (!result.ok)
        result.error = q.error();
    return result;
}

} // namespace platform::db
