/*
 * Gives the master-data area colour, read from the settings' area colour table.
 */
#include "app/masterdata/partner_window_parts.h"

#include "app/shell/settings.h"
#include "app/shell/shared_state.h"

namespace vendrana::masterdata {

int MasterDataColour()
{
    return Settings.AreaColours[MasterDataColourEntry];
}

} // namespace vendrana::masterdata
