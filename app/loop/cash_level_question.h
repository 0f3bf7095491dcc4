#pragma once
// Questions that name the till's cash level before a booking: the counted
// level's difference in the cash book and a paid cash sale's
// "before -> after" at the desk. Another till or workstation may book into
// the drawer while such a question is open; what the user confirmed holds
// only against the level the question named. Every such question and its
// booking go through BookOnShownCashLevel: the booking compares the level
// shown with the level in its own transaction
// (documents::CheckShownCashLevel) and books nothing when it moved; the
// question is then asked again with the figures as they are now, said to
// be new.
#include "app/base/changed_elsewhere.h"
#include "app/documents/shown_cash_level.h"
#include "app/shell/messages.h"
#include "platform/text/money.h"

#include <optional>
#include <type_traits>

namespace vendrana::loop {

// The answer to a question that names the level.
struct [[nodiscard]] CashQuestionAnswer {
    bool agreed = false;                       // "Ja", or nothing needed asking
    std::optional<platform::Money> shownLevel; // the level the question named; nullopt: none named
};

// Every figure of the level such a question names (the level, the level
// before and after, a difference, the cash moved) is shown as stored,
// documents::ShownLevelText, never rounded to the amount decimals set now.
//
// The words that open a question asked again: "Der Kassastand wurde
// inzwischen … geändert und beträgt jetzt <level>." and a line break.
inline MessageText& SayCashLevelMoved(MessageText& text, const platform::Money& level, int decimals)
{
    return text.Fixed(QStringLiteral("Der Kassastand wurde inzwischen ") + ChangedElsewhere
                      + QStringLiteral(" geändert und beträgt jetzt"))
        .Blank()
        .Value(documents::ShownLevelText(level, decimals))
        .Text(QStringLiteral("."))
        .Break();
}

// `ask(moved)` reads the figures now and asks (`moved`: the level moved
// since the last question, to be said first with SayCashLevelMoved);
// `book(shownLevel)` books only on that level; `levelMoved(result)` says
// whether the booking found the level moved and booked nothing. Asked again
// until the booking goes through or the answer is "Nein". The booking's
// result, or nothing when the user said "Nein" (or the figures could not be
// read: reported by `ask`).
template <typename Ask, typename Book, typename LevelMoved>
auto BookOnShownCashLevel(Ask ask, Book book, LevelMoved levelMoved)
    -> std::optional<std::invoke_result_t<Book, const std::optional<platform::Money>&>>
{
    bool moved = false;
    for (;;) {
        const CashQuestionAnswer answer = ask(moved);
        if (!answer.agreed)
            return std::nullopt;
        auto result = book(answer.shownLevel);
        // Without a level shown the booking checks none, and cannot find it moved.
        if (!answer.shownLevel || !levelMoved(result))
            return result;
        moved = true;
    }
}

}  // namespace vendrana::loop
