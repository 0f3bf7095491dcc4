/*
 * Keeps, for each choice box, at most one entry added for a value that no offered entry names, so
 * that the form can show that value. ShowHeldChoice first drops any entry held before, then
 * selects an offered entry or adds one and notes it as held. ReleaseHeldChoice only drops the held
 * entry. FillStoredChoices forgets it before it refills the box, so the map of held entries and
 * the entries in the boxes stay in step.
 */
#include "app/masterdata/held_choices.h"

#include "app/base/keys.h"
#include "platform/ui/ui_controls.h"

#include <map>

namespace vendrana::masterdata {

namespace ui = platform::ui;

namespace {

// The entry each box holds for the record it shows (no stored entry has
// its text: it was held because none did).
std::map<int, QString>& HeldEntries()
{
    // One map for all boxes, keyed by control id and built on first use; it keeps at most one held
    // value per box.
    static std::map<int, QString> held;
    return held;
}

void DropHeldEntry(int combo)
{
    const auto it = HeldEntries().find(combo);
    if (it == HeldEntries().end())
        return;
    for (int i = ui::ComboEntryCount(combo) - 1; i >= 0; --i)
        if (ui::ComboEntryText(combo, i) == it->second) {
            // If the entry being removed is the one shown, the box is set to show nothing rather
            // than whatever entry moves into that index.
            const bool shown = ui::ControlState(combo) == i;
            ui::RemoveComboEntry(combo, i);
            if (shown)
                ui::SetControlState(combo, -1);
            break;
        }
    HeldEntries().erase(it);
}

int EntryNaming(int combo, const QString& value)
{
    const int count = ui::ComboEntryCount(combo);
    for (int i = 0; i < count; ++i)
        if (ui::ComboEntryText(combo, i) == value)
            return i;
    // An exact text match wins; only when none exists does a match by SameKey count, so two
    // entries differing only in what SameKey ignores pick the exact one.
    for (int i = 0; i < count; ++i)
        if (SameKey(ui::ComboEntryText(combo, i), value))
            return i;
    return -1;
}

} // namespace

void ShowHeldChoice(int combo, const QString& value)
{
    DropHeldEntry(combo);
    if (value.isEmpty()) {
        ui::SetControlState(combo, -1);
        return;
    }
    int index = EntryNaming(combo, value);
    if (index < 0) {
        index = ui::AddComboEntry(combo, value);
        HeldEntries()[combo] = value;
    }
    ui::SetControlState(combo, index);
}

void ReleaseHeldChoice(int combo)
{
    DropHeldEntry(combo);
}

void FillStoredChoices(int combo, const QStringList& stored)
{
    // ClearComboEntries removes the held entry too, so only the map entry has to go here.
    HeldEntries().erase(combo);
    ui::ClearComboEntries(combo);
    for (const QString& entry : stored)
        ui::AddComboEntry(combo, entry);
}

} // namespace vendrana::masterdata
