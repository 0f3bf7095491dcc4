#pragma once
// The bands command numbers take. A click route also runs for a command of
// its control's number, and a menu command acts on the window in front (an
// OK numbered like a menu command would run with it): no block of a
// window's controls (app/base/control_ranges.h) lies in a band, and every
// command lies in one. The tests in tests/loop check both and print the
// next free number of each band.
#include <array>
#include <string_view>

namespace vendrana {

// The band of menu and popup-menu commands: their captions are translated
// with a language file (TranslateMenu).
inline constexpr int FirstTranslatedCommand = 4500;
inline constexpr int LastTranslatedCommand = 4599;

struct CommandBand {
    std::string_view name;
    int first;
    int last;
};
inline constexpr std::array<CommandBand, 4> CommandBands{{
    // 150 is the purchase orders' list in the InfoCenter (its kind's code
    // plus 150).
    {"keys", 100, 149},
    {"keys above the order list", 151, 299},
    {"menu", FirstTranslatedCommand, LastTranslatedCommand},
    {"till keys", 40000, 40999},
}};

} // namespace vendrana
