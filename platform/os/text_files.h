#pragma once
// Numbered text files: exports, imports and the installation's small text
// files (Info.txt, DB_Path.txt) are read and written line by line under a
// number that the program chooses, as text in the Windows code page
// (Windows-1252; characters outside it are written as "?").
//
// Paths: "\" is read as "/". When a file to be read does not exist under its
// exact name, a file of that name in any letter case in the same folder (and
// folders along the path) is taken, as for pictures.
//
// Opening a number that is open closes the old file first. Operations on a
// number that is not open do nothing and return false / an empty text.
#include <QString>
#include <QByteArrayView>
#include <functional>

namespace platform::os {

// Opens an existing file for reading. False when it is missing, a folder or
// unreadable: so this is also the test whether a file exists.
bool OpenFileForReading(int number, const QString& path);
// Starts writing a file: the lines go into a new file beside `path`, which
// replaces `path` only when CloseFileNumber finds everything written. So a
// link planted at `path` is replaced, never followed, and a failed or
// abandoned file leaves an existing one as it was. False when it cannot be
// started (a folder of that name, a name too long, no such folder, no right).
bool CreateFileForWriting(int number, const QString& path);
// Ends a file being written without replacing its target.
bool DiscardFileNumber(int number);
// Why the last file write failed (its errno; 0 when it did not), and the
// reason in German for the user ("" for 0).
int LastFileWriteFailure();
QString FileWriteFailureText(int failure);
bool FileIsOpen(int number);
// Closes the file (a written file is synced and put in place). False when the
// number was not open or writing failed: a written file is then dropped.
bool CloseFileNumber(int number);
// Closes every open file (program end).
void CloseAllFiles();

// The next line without its line end; a line ends with CR LF, LF or a lone CR.
// The last line need not end with a line break. Empty at the end of the file.
QString ReadTextLine(int number);
// True when nothing is left to read (also for a number that is not open).
bool AtEndOfFile(int number);
// Reads the rest of the file from where it stands, for long files: in large
// blocks. Hands every line, with the same line ends as ReadTextLine, to
// `line` as its bytes in the Windows code page (not decoded); the view holds
// only during that call. Stops after a line for which `line` returns false.
// False when the number is not open for reading or reading failed.
// Each byte is looked at a bounded number of times, also in one very long
// line. With `maxLineBytes` > 0 a line longer than that is not handed out:
// reading stops (returning true) with `*tooLong` set, as soon as the line
// has grown beyond the limit; that line is the one after the last handed out.
bool ReadLineBytes(int number, const std::function<bool(QByteArrayView line)>& line, qsizetype maxLineBytes = 0,
                   bool* tooLong = nullptr);
// The size of the blocks ReadLineBytes reads: small enough to be reused
// from the heap, large enough for few reads.
inline constexpr qsizetype kLineBlockBytes = 64 * 1024;

// Writes the text followed by CR LF. False when the number is not open for
// writing or the write failed.
bool WriteTextLine(int number, const QString& text);
// Writes the text without a line end.
bool WriteText(int number, const QString& text);
// Writes bytes that are already in the Windows code page, as they are.
bool WriteBytes(int number, QByteArrayView bytes);

// The path the file was opened under, after "\" became "/" and the letter
// case was resolved; empty when the number is not open.
QString OpenFilePath(int number);

// The existing file for `path` with the rules above; empty when none.
QString ExistingFileIgnoringCase(const QString& path);
// The same for any existing file or folder.
QString ExistingPathIgnoringCase(const QString& path);

} // namespace platform::os
