#pragma once
// The about box (dialog 86, "Info"): program name and version. Its OK goes
// to the event loop (export and import handlers).

namespace vendrana {

enum InfoDialogControl { InfoText = 1750, InfoOk = 1759 };

void OpenInfoDialog();

} // namespace vendrana
