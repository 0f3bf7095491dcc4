#pragma once
// A Yes/No question whose "Ja" moves money (the till's cash level, an amount
// written off, a counted difference), destroys data or stores what sells
// wrong (an article without a product group): "Nein" is the default
// button, so that Return never books or loses anything. Otherwise as
// AskYesNo (app/shell/messages.h).
#include "app/shell/messages.h"

namespace vendrana {

int AskYesNoDefaultNo(const MessageText& question);

} // namespace vendrana
