#pragma once
// Settings and labels in memory: the single `Einstellungen` row in Settings,
// the user-editable names of the document kinds (`Bezeichnungen`) in
// DocLabels, and the installation's local settings file.
//
// Loaded right after a successful login (LoadSessionSettings) and read again
// at the next action once another workstation changed them
// (TakeUpSettingsChangedElsewhere); the options window writes them back and
// refreshes these records.
#include "app/base/message_places.h"
#include "app/base/document_kinds.h"
#include "app/shell/shared_state.h"
#include "setup/schema/service_login.h"

#include <QString>
#include <functional>

namespace vendrana {

// ---------------------------------------------------------------------------
// Loading

// After a successful login: reads `Einstellungen` into Settings (a failed
// query reports place 4719 and keeps the previous values; no row leaves every
// member at its fallback), then the fourteen document labels (defaults first;
// reads `Bezeichnungen`, place 4876 on a failed query; inserts the default
// row when the table has none, "Bezeichnungen konnten nicht angelegt werden"
// with place 4844 on failure; every label still empty gets its default).
void LoadSessionSettings();

// At the start of every action: when the settings row changed since the
// session read it (the options saved at another workstation, or here), it is
// read into Settings again, so that a till logged in long ago prints and
// reads typed figures as the shop set them now; the labels' row likewise
// into DocLabels (saved at another workstation, or imported here or there),
// so that menus, windows, messages and printouts name the kinds as the shop
// named them now. Nothing is read while the database is unchanged (one
// `PRAGMA data_version` look); a failed read keeps the values and tries
// again at the next action. Says what was taken up: the labels then are to
// be shown anew where they stand already (the menu, the InfoCenter's tabs).
struct [[nodiscard]] SettingsTakenUp {
    bool settings = false;
    bool labels = false;
};
SettingsTakenUp TakeUpSettingsChangedElsewhere();

// Settings from one row; `column` returns the text of a column by name
// (empty when absent). Used by LoadSessionSettings and by the options window.
void ApplySettingsRow(const std::function<QString(const QString&)>& column);
// Settings back to the fallbacks of an empty row.
void ResetSettingsToFallback();

// Reads the labels into DocLabels (steps 3 to 5 above).
void LoadDocLabels();

// ---------------------------------------------------------------------------
// Conversions (exposed for tests and the options window)

// The integer read from the start of the text; 0 for empty or non-numeric.
int NumberValue(const QString& text);
// Number value of character `position` (from 1) of `text`: its digit, 0 when
// the character is missing or not a digit.
int DigitValue(const QString& text, int position);

// `Kommastellen`: two or more characters: quantity decimals = the first
// character, amount decimals = the last; fewer: quantity decimals = the whole
// text, amount decimals 2. ("3" -> 3/2, "04" -> 0/4, "" -> 0/2.)
struct DecimalCounts {
    int quantity = 0;
    int amount = 2;
};
DecimalCounts ParseDecimalCounts(const QString& kommastellen);

// The font of printed documents: `name` when a font of that name is
// installed, else "Arial".
QString ResolveDocFont(const QString& name);

// ---------------------------------------------------------------------------
// Document labels

// Column of `Bezeichnungen` for label index 1..14 ("Angebot" .. "Letzte_Mahnung").
QString DocLabelColumn(int index);
// Default text of label index 1..14 ("Angebot" .. "2. Mahnung", "Letzte Mahnung").
QString DefaultDocLabel(int index);
// DocLabels.DocLabel[1..14] := their defaults.
void SetDefaultDocLabels();

// The user-editable name of a kind: DocLabels.DocLabel at its label index.
QString KindLabel(DocumentKind kind);
// The partner kind of a document kind under the loaded print options.
PartnerKind CurrentPartnerKind(DocumentKind kind);
// The colour of a kind's windows: Settings.AreaColours at its colour entry.
int KindAreaColour(DocumentKind kind);
// The entry of Settings.AreaColours that the master-data windows take, and
// with them the shell's settings windows (form texts, options, users,
// export, import).
inline constexpr std::size_t MasterDataColourEntry = 7;
// That colour.
int MasterDataColour();

// ---------------------------------------------------------------------------
// Installation settings: a key-value file "Vendrana.conf" in the program
// (installation) folder, not in the shared database.

inline const QString& InstallationSettingsFile = setup::schema::kInstallationSettingsFile;
inline const QString& ServiceLoginPasswordKey = setup::schema::kServiceLoginPasswordKey;

// The stored form (a password hash) of the service login's password; empty
// when the file or the key is missing: then there is no service login.
QString ServiceLoginPasswordHash();
// Stores the hash of `password` under ServiceLoginPassword in the program
// folder's settings file (an empty password removes the service login).
// Returns false when the file cannot be written.
bool SetServiceLoginPassword(const QString& password);

// The key of the installation settings that names this workstation's till.
inline const QString TillNameKey = QStringLiteral("Kasse");
// The name of this workstation's till, which its receipts carry (`Kasse` of
// the cash-sale head): the value of TillNameKey in the installation
// settings, else the machine's network name.
QString TillName();

} // namespace vendrana
