/*
 * Pure note rules with no state of their own. Repetition captions are mapped to and from the
 * Repetition enum, and RepetitionMatches decides whether a note repeats onto a given day.
 * ApplyNotesOfDayRule combines that decision with the user and date tests and builds the text as
 * shown. NextNoteNumber picks a number above both the counter and the stored maximum. DueDay and
 * IsOverdue derive invoice due days. All calendar work goes through the platform date functions.
 */
#include "app/shell/workspace/note_rules.h"

#include "platform/text/text.h"
#include "platform/time/datetime.h"

#include <algorithm>
#include <limits>

namespace vendrana::workspace {

using platform::DateValue;

namespace {

// Judged by the length of February in that year, so the platform's calendar decides.
bool IsLeapYear(int year)
{
    return platform::DaysInMonth(year, 2) == 29;
}

// Rebuilds the date from year, month and day, dropping any time of day, so two dates then compare
// by day only.
DateValue StartOfDay(DateValue value)
{
    return platform::MakeDate(platform::YearOf(value), platform::MonthOf(value), platform::DayOf(value));
}
} // namespace

// Exact, case-sensitive comparison: "Einmalig", empty text and any other spelling fall through to
// Once.
Repetition RepetitionFromText(const QString& text)
{
    if (text == QStringLiteral("Täglich"))
        return Repetition::Daily;
    if (text == QStringLiteral("Wöchentlich"))
        return Repetition::Weekly;
    if (text == QStringLiteral("Monatlich"))
        return Repetition::Monthly;
    if (text == QStringLiteral("Jährlich"))
        return Repetition::Yearly;
    return Repetition::Once;
}

QString RepetitionText(Repetition repetition)
{
    switch (repetition) {
    case Repetition::Daily: return QStringLiteral("Täglich");
    case Repetition::Weekly: return QStringLiteral("Wöchentlich");
    case Repetition::Monthly: return QStringLiteral("Monatlich");
    case Repetition::Yearly: return QStringLiteral("Jährlich");
    case Repetition::Once: break;
    }
    // Once and any value outside the enum end here.
    return QStringLiteral("Einmalig");
}

bool RepetitionMatches(Repetition repetition, DateValue noteDay, DateValue day)
{
    if (repetition == Repetition::Once)
        return false;
    // known is false when either date failed to parse; the before-start test below needs both
    // dates.
    const bool known = noteDay != platform::InvalidDate && day != platform::InvalidDate;
    // A repeating note starts on its own day: it is never shown before it.
    if (known && StartOfDay(day) < StartOfDay(noteDay))
        return false;
    // Daily is decided before the known check, so a daily note with an unreadable date still
    // matches every day.
    if (repetition == Repetition::Daily)
        return true;
    if (!known)
        return false;
    switch (repetition) {
    case Repetition::Weekly:
        return platform::DayOfWeek(noteDay) == platform::DayOfWeek(day);
    case Repetition::Monthly: {
        // A note of the 29th to 31st shows on the last day of a shorter month.
        const int dom = platform::DayOf(noteDay);
        const int lastDay = platform::DaysInMonth(platform::YearOf(day), platform::MonthOf(day));
        // Example: a note of the 31st on a day in a 30-day month gives min(31, 30) = 30, so it
        // shows on the 30th only; in a 31-day month it shows on the 31st.
        return platform::DayOf(day) == std::min(dom, lastDay);
    }
    case Repetition::Yearly: {
        const int month = platform::MonthOf(noteDay);
        const int dom = platform::DayOf(noteDay);
        if (month != platform::MonthOf(day))
            return false;
        if (dom == platform::DayOf(day))
            return true;
        // A leap-day note is remembered on 28 February when there is no 29th.
        return month == 2 && dom == 29 && platform::DayOf(day) == 28 && !IsLeapYear(platform::YearOf(day));
    }
    case Repetition::Daily:
    case Repetition::Once:
        break;
    }
    return false;
}

NoteOfDay ApplyNotesOfDayRule(const NoteRow& note, const QString& day, const QString& userName)
{
    NoteOfDay result;
    result.shownText = note.text;
    bool repeats = false;
    const Repetition repetition = RepetitionFromText(note.repetition);
    // Only open notes with a repetition are tested and prefixed; a repeating note with any other
    // status is treated like a one-time note.
    if (note.status == kNoteOpen && repetition != Repetition::Once) {
        repeats = RepetitionMatches(repetition,
                                    platform::ParseDateTime(platform::DayMask, note.date),
                                    platform::ParseDateTime(platform::DayMask, day));
        result.shownText = QStringLiteral("(") + RepetitionText(repetition) + QStringLiteral(") ") + note.text;
    }
    // A repeating match overrides both the user test and the date test, so a repeating note of
    // another user also shows.
    const bool forUser = note.user == userName || note.user == kAllUsers || repeats;
    const bool onDay = note.date == day || repeats;
    result.shown = forUser && onDay;
    return result;
}

std::optional<std::int64_t> NextNoteNumber(const QString& counter, std::int64_t highestStored)
{
    // Example: counter "5x" reads 5 and highestStored is 7, so max(5, 7, 0) = 7 and the result is
    // 8. The 0 floor keeps negative values from yielding a number below 1.
    const std::int64_t highest = std::max<std::int64_t>({platform::TextToInteger(counter), highestStored, 0});
    // Stops before highest + 1 would overflow.
    if (highest == std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return highest + 1;
}

bool IsOverdueInvoiceNote(const QString& noteText)
{
    return noteText.startsWith(kOverdueNotePrefix);
}

DateValue DueDay(DateValue invoiceDay, std::int64_t days)
{
    if (invoiceDay == platform::InvalidDate)
        return platform::InvalidDate;
    // Truncates to the start of the invoice day before adding, so the due day carries no time of
    // day.
    const DateValue start = platform::MakeDate(platform::YearOf(invoiceDay), platform::MonthOf(invoiceDay),
                                               platform::DayOf(invoiceDay));
    return platform::AddToDate(start, platform::DateUnit::UnitDay, days);
}

bool IsOverdue(DateValue dueDay, DateValue now)
{
    return dueDay != platform::InvalidDate && dueDay < now;
}

} // namespace vendrana::workspace
