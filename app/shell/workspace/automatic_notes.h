#pragma once
// The automatic notes written once at start-up after the login: the
// turnover of the last business day, the overdue invoices and the articles
// below their minimum stock, each when its digit of the InfoCenter option is 1.
#include "platform/time/datetime.h"

#include <QString>

namespace vendrana {

// Writes the notes selected by Settings.InfoCenterOptions for today.
void CreateAutomaticNotes();
// The same for a given moment (tests).
void CreateAutomaticNotesAt(platform::DateValue now);

} // namespace vendrana
