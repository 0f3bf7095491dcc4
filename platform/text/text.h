#pragma once
// Number, text and colour helpers with the exact, locale-independent
// semantics the system relies on. Positions are counted from 1.
#include <QString>
#include <cstdint>

namespace platform {

// S("…"): a QString from a UTF-8 literal, for tables of names and German
// texts (umlauts, ß, €) that read better without QStringLiteral around each.
inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}

QString IntegerToText(std::int64_t value);

// Leading blanks are skipped, a sign and the longest leading run of digits
// is read; reading stops at the first other character; an empty or
// non-numeric text reads 0, one beyond 64 bits the nearest 64-bit limit.
// (Amounts and other decimal numbers are read with platform::Money.)
std::int64_t TextToInteger(const QString& text);

// A count below 1 gives an empty text, one beyond the length the whole text.
QString LeftPart(const QString& text, int count);
// From position `start` (1-based; below 1 counts as 1), `count` characters;
// count < 0 means to the end.
QString MiddlePart(const QString& text, int start, int count = -1);
// Right-aligns to `width` with `fill`; a longer text is cut to its left `width` characters.
QString PadLeft(const QString& text, int width, QChar fill = QLatin1Char(' '));
// Field `index` (1-based) of `text` split at `separator`; empty when absent.
// An empty separator leaves the whole text as field 1.
QString FieldOfText(const QString& text, int index, const QString& separator);
// Number of fields (separators + 1; an empty text has 1 field).
int CountFields(const QString& text, const QString& separator);
// Position (1-based) of `what` in `text` from `start`, 0 when absent; case-sensitive.
// An empty `what` is never found (0); a start below 1 counts as 1.
int FindText(const QString& text, const QString& what, int start = 1);
// Case-sensitive; an empty `what` leaves the text unchanged.
QString ReplaceAll(const QString& text, const QString& what, const QString& with);
// Every occurrence of `what` removed (case-sensitive); an empty `what` removes nothing.
QString RemoveAll(const QString& text, const QString& what);
// Number of characters (one per code-page character; a line break "\r\n" counts 2).
int TextLength(const QString& text);
// Upper case by Windows-1252 rules: keeps the length, "ß" stays, "ÿ" -> "Ÿ".
QString UpperCase(const QString& text);
QString LowerCase(const QString& text);
// The same mapping for one character.
QChar UpperCaseChar(QChar c);
// UpperCase of text in the Windows code page, byte by byte: the same bytes as
// ToWindows1252(UpperCase(FromWindows1252(bytes))).
QByteArray UpperCaseWindows1252(QByteArrayView bytes);
// Removes blanks, tabs, CR, LF, VT and FF at both ends (not the no-break
// space, which is a character of the code page).
QString Trimmed(const QString& text);
// Removes only blanks (U+0020) at both ends; tabs and line breaks stay.
QString TrimBlanks(const QString& text);

// Line breaking of plain texts: a line feed is put in place of the last blank
// that keeps a line within `width` characters; a word longer than `width` is
// broken hard after `width` characters (BreakHard) or runs on past the width
// and ends its line at the next blank (KeepWhole). Existing line breaks (LF,
// CR, CR LF) stay and start a new line; a break is never put into an earlier
// line. A width below 1 leaves the text as it is.
enum class LongWords { BreakHard, KeepWhole };
QString WrapText(const QString& text, int width, LongWords longWords = LongWords::BreakHard);

// red + 256 * green + 65536 * blue
int MakeColour(int red, int green, int blue);
int ColourRed(int colour);
int ColourGreen(int colour);
int ColourBlue(int colour);

// Windows-1252 <-> Unicode. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the
// code page leaves undefined, map to the control characters of the same number
// so that every byte survives a round trip. A character outside the code page
// becomes '?'.
QByteArray ToWindows1252(const QString& text);
// Appends what ToWindows1252(text) gives to `out`, without a byte array of
// its own (a writer of many lines fills one block).
void AppendWindows1252(QByteArray& out, QStringView text);
QString FromWindows1252(const QByteArray& bytes);
// The same mapping for one character: -1 when it has no byte.
int Windows1252Byte(QChar c);

// How a text file the programs write (the list export, the table export)
// holds its text: in the Windows code page, as every release wrote it, while
// every character has a byte there; otherwise as UTF-8 after a byte-order
// mark (which spreadsheets and the import read), so that no character
// becomes "?".
enum class TextFileEncoding { Windows1252, Utf8 };
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
// Appends `text` to `out` in `encoding`. In the code page false, appending
// nothing, when a character of `text` has no byte there: the writer then
// writes its file again in UTF-8.
[[nodiscard]] bool AppendInFileEncoding(QByteArray& out, QStringView text, TextFileEncoding encoding);

} // namespace platform
