#pragma once
// Money read from the bytes of a stored text, for reads of many rows that
// sum figures without making a QString of each.
#include "platform/text/money.h"

#include <QtGlobal>

namespace platform {

// Reads `size` bytes at `text` (UTF-8 or Latin-1) as Money::ReadStored reads
// the same text: digits, signs, blanks, point and comma are ASCII there, and
// any other character ends the number in both.
Money ReadStoredBytes(const char* text, qsizetype size);

} // namespace platform
