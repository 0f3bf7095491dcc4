#pragma once
// Key-value text files ("key = value" lines) such as language files and the
// installation's local settings.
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
std::optional<KeyValueFile> ReadKeyValueFile(const QString& path);

// Writes "key = value" lines (UTF-8 with BOM when `utf8`, else Windows-1252),
// LF line ends, through a temporary file renamed into place. False on failure.
bool WriteKeyValueFile(const QString& path, const KeyValueFile& file, bool utf8 = true);

} // namespace platform::kv
