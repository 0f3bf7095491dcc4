#pragma once
// A key in the form it is stored and compared in: trimmed (platform::Trimmed),
// then upper-cased by the code page's rule (platform::UpperCase): "  maß-1 "
// is "MAß-1", "µf" is "µF". The one key rule (app/base/keys.h) and the
// database's key function (platform/db/sql_keys.h: KeyRuleSql) both are this.
#include <QString>

namespace platform {

QString UpperCaseKey(const QString& text);

} // namespace platform
