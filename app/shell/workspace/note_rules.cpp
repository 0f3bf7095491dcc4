#include "app/shell/workspace/note_rules.h"

namespace vendrana::workspace {

using platform::DateValue;

namespace {
const QString kDayMask = QStringLiteral("%dd.%mm.%yyyy");

bool IsLeapYear(int year)
{
    return platform::DaysInMonth(year, 2) == 29;
}
} // namespace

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
    return QStringLiteral("Einmalig");
}

bool RepetitionMatches(Repetition repetition, DateValue noteDay, DateValue day)
{
    if (repetition == Repetition::Daily)
        return true;
    if (repetition == Repetition::Once || noteDay == platform::InvalidDate || day == platform::InvalidDate)
        return false;
    switch (repetition) {
    case Repetition::Weekly:
        return platform::DayOfWeek(noteDay) == platform::DayOfWeek(day);
    case Repetition::Monthly:
        return platform::DayOf(noteDay) == platform::DayOf(day);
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
    if (note.status == kNoteOpen && repetition != Repetition::Once) {
        repeats = RepetitionMatches(repetition,
                                    platform::ParseDateTime(kDayMask, note.date),
                                    platform::ParseDateTime(kDayMask, day));
        result.shownText = QStringLiteral("(") + RepetitionText(repetition) + QStringLiteral(") ") + note.text;
    }
    const bool forUser = note.user == userName || note.user == kAllUsers || repeats;
    const bool onDay = note.date == day || repeats;
    result.shown = forUser && onDay;
    return result;
}

bool IsOverdueInvoiceNote(const QString& noteText)
{
    return noteText.startsWith(kOverdueNotePrefix);
}

DateValue DueDay(DateValue invoiceDay, std::int64_t days)
{
    if (invoiceDay == platform::InvalidDate)
        return platform::InvalidDate;
    const DateValue start = platform::MakeDate(platform::YearOf(invoiceDay), platform::MonthOf(invoiceDay),
                                               platform::DayOf(invoiceDay));
    return platform::AddToDate(start, platform::DateUnit::UnitDay, days);
}

bool IsOverdue(DateValue dueDay, DateValue now)
{
    return dueDay != platform::InvalidDate && dueDay < now;
}

} // namespace vendrana::workspace
