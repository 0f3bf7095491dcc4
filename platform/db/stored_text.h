#pragma once
// The stored form of a text: what reading a column returns after the text
// was written into it (platform/db/boundary.cpp). Characters the Windows
// code page holds are stored as the Unicode character of their code-page
// byte ("€" as U+0080), as every release of the programs stored them; any
// other character ("Ł", "ş", an emoji) is stored as itself, which every
// reader of this release keeps. Only the control characters U+0080-U+009F
// that stand for no code-page byte and a lone half of a surrogate pair
// cannot be stored: they are read back as "?". Tabs, line breaks (CR, LF)
// and NUL are stored as they are.
//
// Whatever the program keeps or compares of a row it wrote (the head a
// document window shows, the partner the till wrote) is kept in this form,
// never as typed, so that its next check compares like with like.
#include <QString>

namespace platform::db {

[[nodiscard]] QString StoredText(const QString& text);

} // namespace platform::db
