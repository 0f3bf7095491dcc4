#pragma once
// Key-value text files ("key = value" lines) such as language files and the
// installation's local settings.
#include <QByteArray>
#include <QString>
#include <QList>
#include <QPair>
#include <optional>

namespace platform::kv {

struct KeyValueFile {
    // In file order. Keys as written (trimmed); look-ups compare without case.
    QList<QPair<QString, QString>> entries;

    // The value of `key` (case-insensitive); `fallback` when absent. With a key
    // that occurs twice the first occurrence wins.
    QString Value(const QString& key, const QString& fallback = {}) const;
    bool Has(const QString& key) const;
    // Replaces the first occurrence or appends.
    void Set(const QString& key, const QString& value);
};

// Reads "key = value" lines. Lines starting with ";" are comments; reading
// stops at the first group line ("[...]"): only lines before it count. The
// file is Windows-1252 unless it starts with a UTF-8 byte-order mark.
// std::nullopt when the file cannot be read.
// Details: lines end in LF or CR LF; a line is split at its first "="; blanks
// and tabs around key and value are removed; blank lines, lines without "="
// and lines with an empty key are skipped; ";" and "[" count after leading
// blanks too. Duplicate keys stay in `entries`, the first one wins in Value().
std::optional<KeyValueFile> ReadKeyValueFile(const QString& path);
// The same rules on the bytes of a file.
KeyValueFile ParseKeyValueText(const QByteArray& bytes);

// Writes "key = value" lines (UTF-8 with BOM when `utf8`, else Windows-1252),
// LF line ends, through a temporary file renamed into place. False on failure;
// also false (and nothing written) for an entry that would not read back as
// itself: an empty or untrimmed key, a key with "=" or starting with ";" or
// "[", a value with blanks at its ends, a line break in either, or, in
// Windows-1252, a character the code page lacks.
bool WriteKeyValueFile(const QString& path, const KeyValueFile& file, bool utf8 = true, int mode = 0660);

} // namespace platform::kv
