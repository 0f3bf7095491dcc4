#pragma once
// A key in the form it is stored and compared in: trimmed (TrimmedKey),
// then upper-cased by the code page's rule (platform::UpperCase): "  maß-1 "
// is "MAß-1", "µf" is "µF". The one key rule (app/base/keys.h) and the
// database's key function (platform/db/sql_keys.h: KeyRuleSql) both are this.
#include <QString>

namespace platform {

// The key without what platform::Trimmed removes and without the no-break
// spaces around it, a no-break space inside it a plain blank (a character
// of the code page, but in a key one that only makes a second key look like
// the first). A key of parts after a leading "*" (a variant's number
// "*base*v1*v2*v3") has each part trimmed so.
QString TrimmedKey(const QString& text);
QString UpperCaseKey(const QString& text);

} // namespace platform
