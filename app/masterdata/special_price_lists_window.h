#pragma once
// The special price lists window (window 9, controls 5700..5799; the control
// names are in special_price_list_store.h). The procedure builds the window,
// lists the names of the existing lists and returns; the event loop's
// handlers do the rest.
#include "app/masterdata/special_price_list_store.h"

namespace vendrana::masterdata {

void OpenSpecialPriceListsWindow();

// Editing state of the article row: OK enabled with the idle OK hidden, or back.
void SetSpecialPriceEditing(bool editing);
// Enables or disables the price, discount and minimum-quantity fields.
void EnableSpecialPriceValues(bool enabled);

} // namespace vendrana::masterdata
