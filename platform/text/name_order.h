#pragma once
// The order in which every list a user sorts by name or text lists its rows:
// the German alphabet (letters without regard to case and accents, an
// umlaut with its base letter, "ß" as "ss"): "adler" before "Zebra",
// "Ärzte" among the A, "Łukasz" among the L, "Zubehör" beside "zubehör".
// Texts alike so far are ordered unaccented before accented, then lower
// case before upper case, then by their characters, so that two different
// texts never count as equal and a list prints the same way on every run.
// The database's connections compare by the same rule as the collation
// platform::db::NameOrderSql names (platform/db/sql_keys.h).
#include <QString>

namespace platform {

// Negative, zero or positive as `a` comes before, equals or comes after `b`.
int CompareNames(const QString& a, const QString& b);
// A key of `text` whose plain comparison (QString's operator<) is
// CompareNames: made once per row, for sorting many rows.
QString NameOrderKey(const QString& text);
// The key of `text` as a database column keeps it for a list that orders
// many thousand rows in SQL (ORDER BY the key column, BINARY): its UTF-8
// bytes compare as CompareNames compares the texts. It consists of ASCII
// characters and characters above U+FFFF only, so that the stored form of
// text (platform::db::StoredText) keeps it as it is and byte order equals
// the order of NameOrderKey's UTF-16 units, also for letters of other
// alphabets, symbols and emoji. Little longer than the name, so that an
// index on it is read about as fast as one on the name: the accent and case
// marks packed six to a character and ended at the last marked letter, and
// of the text itself only its characters beyond ASCII, which alone tell
// texts of the same letters, accents and cases apart.
QString StoredNameOrderKey(const QString& text);
// The same for numbers that may carry letters (document numbers "9", "10",
// "LS1", "RE10"): each run of digits by its value (9 before 10), the rest in
// the name order.
QString NumberOrderKey(const QString& text);

} // namespace platform
