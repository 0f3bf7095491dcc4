#pragma once
// Rules of the customer and supplier master windows, as plain functions over
// plain data: the next-number proposal, the links (web, mail, documents
// folder) and the columns a partner row is saved in.
#include "app/base/document_kinds.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace vendrana::masterdata {

// A partner row: column name -> value, every value text.
using PartnerValues = std::map<QString, QString>;

// The columns a row of `Kunden` (20) or `Lieferanten` (17) is saved in, in
// the order of the insert; the key column first.
const QStringList& PartnerColumns(PartnerKind kind);
// The key column is PartnerKeyColumn(kind), the table PartnerTable(kind)
// (document_kinds.h).

// ---------------------------------------------------------------------------
// Number proposal

// True when number `a` is below number `b` by the integer value of their
// digits (every digit character in its order; no digits counts as 0), and
// for equal values by text order. Any number of digits is compared exactly.
bool NumberSortsBefore(const QString& a, const QString& b);

// The highest of `numbers` by NumberSortsBefore; empty when there are none.
QString HighestNumber(const QStringList& numbers);

// The number after `highest`: its digits, read as one integer, plus 1,
// written back into the digit places so that the number keeps its width
// ("K0099" -> "K0100", "A-12-07" -> "A-12-08"); when the value needs one
// digit more the new digit is put in front of the first digit ("99" -> "100",
// "K99" -> "K100"). A number without digits is proposed as it is (the
// existence question then follows); with no number yet (an empty table) the proposal is "1".
QString NextNumberAfter(const QString& highest);

// ---------------------------------------------------------------------------
// Links

// The web address to open for the text of a web field: an http or https
// address as it is, any other text without a scheme with "http://" in front.
// Nothing (nullopt) for an empty text, a text with any other scheme
// ("file:", "javascript:", "ftp://" ...), a text with blanks inside, or one
// without a host name beyond "www." (the field's initial text).
std::optional<QString> WebLinkTarget(const QString& fieldText);

// "mailto:" + the address, without a blank after the colon; nothing for an
// empty address or one that is not a plain address (blanks, line breaks,
// "?" or "&" that would add headers, no "@").
std::optional<QString> MailLinkTarget(const QString& fieldText);

enum class FolderLinkState {
    Empty,    // nothing to open
    Missing,  // no such folder on this computer (also a stored Windows path)
    Existing, // an existing folder
};
// Whether the documents folder `folderText` can be opened; "\" is read as
// "/". `folderExists` tests a path (the file system in the program).
FolderLinkState DocumentsFolderState(const QString& folderText, bool (*folderExists)(const QString&));
// The folder path to open (with "/" separators).
QString DocumentsFolderPath(const QString& folderText);

} // namespace vendrana::masterdata
