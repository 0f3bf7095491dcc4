#pragma once
// The handlers of the open-items group are installed together by
// InstallOpenItemsHandlers (handler_installers.h); the dunning list's part
// lives in its own file.
namespace vendrana::loop {

void InstallDunningHandlers();

} // namespace vendrana::loop
