#pragma once
// Pieces that the master-data windows build alike; the content window itself
// and its keys are the shell's (app/shell/content_window.h).

namespace vendrana::masterdata {

// The master-data colour (Settings.AreaColours entry 7, `Stammdaten_Color`).
int MasterDataColour();

} // namespace vendrana::masterdata
