#include "platform/db/amount_sums.h"

#include "platform/db/db_internal.h"

#include <new>
#include <sqlite3.h>

namespace platform::db {

namespace {

constexpr char kSumFunction[] = "vendrana_amount_sum";

struct SumState {
    bool started;
    Money* sum;
};

Money& SumOf(sqlite3_context* context)
{
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, sizeof(SumState)));
    static Money lost; // only when SQLite has no memory left
    if (!state)
        return lost;
    if (!state->started) {
        state->sum = new (std::nothrow) Money();
        state->started = true;
    }
    return state->sum ? *state->sum : lost;
}

void SumStep(sqlite3_context* context, int, sqlite3_value** values)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    Money& sum = SumOf(context);
    if (text)
        sum += Money::ReadStored(QString::fromLatin1(text, sqlite3_value_bytes(values[0])));
}

void SumFinal(sqlite3_context* context)
{
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, 0));
    const Money sum = state && state->sum ? *state->sum : Money();
    if (state)
        delete state->sum;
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
