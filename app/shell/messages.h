#pragma once
// The one channel through which the main program reports to the user:
// a message text in Messages.LastError, shown in a message box titled
// "Vendrana", then written to table `LogList` by WriteLogEntry.
//
// Conventions every window and handler follows:
// - Line breaks inside message texts are the two characters LF CR, in that
//   order (LineBreak below). They are kept so in Messages.LastError and in the
//   log; the message box shows each LF CR as one line break.
// - With a language file (Session.LanguageFile not empty) the fixed German
//   pieces of a message are translated piece by piece; variable parts
//   (numbers, names, dates, database error texts) never are.
// - Each failure site has two place numbers: the one shown without a language
//   file and the one shown with it. The second is the first plus 5 unless a
//   site has its own (failed inserts, updates and deletes: plus 5 to 8 by
//   site); passing 0 as the second number means "first plus 5". NoPlace marks
//   a variant that shows no number and no error text.
// - Messages.LastSql holds the statement with "?" placeholders; values are
//   always bound, so no value (and never a password) reaches the log.
//
// Typical use:
//   if (!q.ok()) { ReportQueryFailure(4481, q.error()); }
//   if (!ExecuteUpdate(0, sql, params)) {
//       ReportUpdateFailure(QStringLiteral("Bezeichnungen konnten nicht angelegt werden"), 4844, 4849);
//   } else { LogSuccessfulUpdate(sql); }
//   ReportMessage(MessageText().Value(nr).Fixed(QStringLiteral("wurde angelegt")));
#include "app/shell/user_rights.h"
#include "platform/db/failure_reasons.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana {

// LF CR.
inline const QString LineBreak = QStringLiteral("\n\r");
// A place number that a variant of a failure message does not show.
inline constexpr int NoPlace = -1;
// Said instead of the database's own text when another workstation held the
// database beyond the busy time-out (platform::db::DatabaseBusyReason).
inline const QString DatabaseBusyText = platform::db::DatabaseBusyReason();

// ---------------------------------------------------------------------------
// Log

// Writes the pending message to `LogList` and clears the channel:
// if Messages.LastError is not empty, inserts one row (Date "%dd.%mm.%yyyy
// %hh.%ii", User = Session.UserName, SQL = Messages.LastSql without single
// quotes, Error = Messages.LastError); a failed insert shows "LogEintrag nicht
// möglich" + LF CR + the database's error text (not translated, not logged).
// In every case Messages.LastSql and Messages.LastError become empty.
// Called after every message shown and after every successful update.
void WriteLogEntry();

// After a successful insert, update or delete: Messages.LastSql := sql, then
// WriteLogEntry (which writes a row only while a message, such as a
// confirmed question, is pending).
void LogSuccessfulUpdate(const QString& sql);

// ---------------------------------------------------------------------------
// Translation

// Replaces each of the slots 1..9 of Messages.MsgText by its translation from
// the user's language file (the slot's own text when the file has no such
// key). Does nothing without a language file.
void TranslateMessageTexts();

// The translation of one German text by the user's language file; the text
// itself when there is no language file, no such key, or the text contains
// "=" (which a key cannot hold). Keys are compared without regard to case.
QString TranslateText(const QString& german);

// True when the session has a language file (Session.LanguageFile not empty).
bool HasLanguageFile();

// The language file is read once and cached per path; the login calls this so
// that a new login (or a changed file) reads it afresh.
void ResetLanguageCache();

// The translation table of a language file: read once, cached. A missing or
// unreadable file translates nothing. Exposed for the window translation.
struct LanguageTable;
const LanguageTable* CurrentLanguageTable();
// Translation through a given table; `german` itself when absent.
QString TranslateWith(const LanguageTable* table, const QString& german);

// Translates window `window` once, right after it was built (windows call
// FinishWindow, which calls this only when HasLanguageFile()): the text of its buttons, check boxes, option buttons,
// frames and labels (controls 8000..8199 of the touch windows excepted; the
// key is the text without surrounding blanks), the column titles of its
// report lists and the titles of its tab panels. Text fields, editors,
// combo boxes, lists, pictures, the window title and the status bar are not
// touched. Window 0 also translates its menu bar (TranslateMenu(0)).
// Only the given window is walked, so no text is ever translated twice.
void TranslateWindow(int window);
// The same for controls of window `window` built after it was translated
// (a tab page built when first shown), when a language file is set.
void TranslateLaterControls(int window, const QList<int>& controls);
// Menu `menu`: every title, and every item 4500..4599 whose caption before
// the first tab is not empty becomes the translation of that part (the key
// label after the tab is dropped).
void TranslateMenu(int menu);
// Without a language file: hides the labels 9700..9899 under the picture
// buttons of window `window` (-1: of every open window). With one: nothing.
void HideButtonCaptions(int window = -1);

// ---------------------------------------------------------------------------
// Composing messages

// A message of fixed German pieces and variable parts joined by separators.
// German() is the full German text; Compose() is what is shown: German()
// without a language file, else the pieces translated through
// Messages.MsgText (TranslateMessageTexts) and rebuilt with the same variable
// parts and separators. Pieces are meant without surrounding blanks and line
// breaks, separators are added explicitly (Blank, Break, Text); blanks or
// line breaks left around a piece are not part of its key and stay around
// its translation.
class MessageText {
public:
    MessageText() = default;
    // A fixed German piece (translated).
    MessageText& Fixed(const QString& piece);
    // A variable part (never translated).
    MessageText& Value(const QString& value);
    // Separators.
    MessageText& Blank();           // " "
    MessageText& Break();           // LF CR
    MessageText& Text(const QString& separator); // any literal, never translated

    QString German() const;
    QString Compose() const;
    bool IsEmpty() const { return parts_.empty(); }

private:
    enum class Kind { Fixed, Value, Separator };
    struct Part {
        Kind kind;
        QString text;
    };
    std::vector<Part> parts_;
};

// The words that open a message about a figure another window or
// workstation moved since this one showed it: "<subject> <name> wurde
// inzwischen … geändert und beträgt jetzt <now>." and a line break (no name
// when `name` is empty). The stock corrections, the transfer and the cash
// level's questions say it alike.
MessageText& SayFigureMoved(MessageText& text, const QString& subject, const QString& name, const QString& now);

// ---------------------------------------------------------------------------
// Showing messages

// Shows `text` in a modal message box titled "Vendrana" (LF CR shown as one
// line break). `buttons`: platform::ui::MessageOK (0) or MessageYesNo (4),
// or MessageYesNoCancel (3), optionally with an icon flag; without one a
// question shows the question icon and an OK box the information icon.
// Returns the reply: 1 OK, 6 Yes, 7 No, 2 Cancel.
int ShowAppMessage(const QString& text, int buttons = 0);

// The full reporting sequence: Messages.LastError := message (composed and
// translated), message box with OK, WriteLogEntry. Returns the reply.
int ReportMessage(const MessageText& message);
// Same for a message that is a single fixed German text.
int ReportMessage(const QString& germanText);

// A Yes/No question: Messages.LastError := the question, shown with Yes/No.
// The question stays pending (no WriteLogEntry): the WriteLogEntry after the
// confirmed action logs it with the action's statement; a later message
// replaces it. Returns 6 (Yes) or 7 (No).
int AskYesNo(const MessageText& question);
int AskYesNo(const QString& germanQuestion);

// A question both of whose answers go on with the action the user started
// (a save, a booking, a new document), "Nein" only in another way: the box
// offers "Abbrechen" as well, and Esc and the box's close button answer it,
// so that leaving the box never does either. `defaultNo` makes "Nein" the
// button Return presses. Pending like AskYesNo. Returns 6 (Yes), 7 (No) or
// 2 (Cancel: the caller leaves everything as it was).
int AskYesNoOrCancel(const MessageText& question, bool defaultNo = false);

// An article without a product group, which a sale prices at 0 % VAT:
// "Artikel <Nr> hat keine Warengruppe: <consequence>" (the article window,
// and the desk's and the touch entry's position taking it up).
MessageText NoProductGroupText(const QString& articleNo, const QString& consequence);
// The consequence at a position.
inline constexpr const char* kPositionWithoutGroup = "die Position wird mit 0 % MwSt. berechnet.";
// The consequence at the article window's save, which asks before it stores.
inline constexpr const char* kArticleWithoutGroup = "er wird mit 0 % MwSt. verkauft.";

// ---------------------------------------------------------------------------
// Rights

// What a refusal for a missing right says, in the words every refusal uses
// ("Sie haben keine Berechtigung zum Stornieren", "... für die Touch-Kassa").
QString MissingRightText(UserRight right);
// A key or button that opens nothing without its right (the function keys,
// the InfoCenter's "Kassa"): nothing opens and no box asks to be closed, but
// the main status line says why.
void ShowMissingRightInStatus(UserRight right);
// The one check of a right where it is used (a guarded action: a void, a
// delete, the backup, the options' save, the export and import, a command
// carrying a right): the session holds it and the acting user holds it as
// `Benutzer` stores it now (users::ActingUserHoldsStoredRight), so that a
// right another workstation took away since the login ends at the next
// guarded action. Refused: the session follows the stored rights, and
// "Sie haben keine Berechtigung ..." is said, opened by `said` and ended by
// `whatNow` when given; a failed read says the database's failure.
bool MayUseRight(UserRight right, MessageText said = {}, const QString& whatNow = {});
// A key or button of a right: without it since the login (the menus do not
// offer its command) nothing opens and the status line says why
// (ShowMissingRightInStatus); held at the login, it is read as stored
// (MayUseRight, which says the refusal).
bool MayUseRightByKey(UserRight right);
// The refusal of MayUseRight, for a store that found the right gone inside
// its transaction and wrote nothing: the session follows the stored rights.
// `said`, when not empty, ends with a line break.
void SayRightWithdrawn(UserRight right, MessageText said = {}, const QString& whatNow = {});
// The one check of the right "Storno" that every road voiding a sale or
// paying cash out of a paid one passes: the till's instant void and minus
// key, leaving the till with an unpaid receipt, the InfoCenter's delete of a
// document, a change at the desk that lowers the cash a paid cash sale put
// into the drawer. True when the user holds it; else says "Sie haben keine
// Berechtigung zum Stornieren" and the road books nothing. `said`, when
// given, opens the refusal (what would have been voided) and
// `whatNow` ends it (what the user may do instead). Read as stored
// (MayUseRight).
bool MayVoidSale(MessageText said = {}, const QString& whatNow = {});

// ---------------------------------------------------------------------------
// Database failures

// The current error text of connection 0.
QString LastDbError();

// The detail line of a database failure as the user reads it: the texts the
// database layer writes itself become German sentences ("no row changed":
// the record is gone); a failure the user can act on is said plainly
// (platform/db/failure_reasons.h: the database file or its folder that
// cannot be written, named; another workstation writing, try again), also
// where SQLite's own text of it comes from a handle of its own (backup,
// restore); any other English text of SQLite follows a German sentence
// ("Die Datenbank meldet: no such table: Notizen"); a German text stays.
// With a language file the German sentence is translated.
QString DatabaseErrorDetail(const QString& error);

// The text of a failed query: "DatenbankFehler: " + place + "_" + error
// (the error as DatabaseErrorDetail words it, also below);
// with a language file the translation of "DatenbankFehler:", a blank,
// placeWithLanguage + "_" + error. placeWithLanguage defaults to place + 5.
QString QueryFailureText(int place, const QString& error, int placeWithLanguage = 0);
// Reports a failed query (composes, shows, logs). `error` defaults to the
// last error of connection 0 when empty. A failure because the database was
// busy (its detail is DatabaseBusyText) is shown as a warning and writes no
// log row: that insert would only wait for the same lock again. The same
// holds for the two reports below.
void ReportQueryFailure(int place, const QString& error = {}, int placeWithLanguage = 0);

// The text of a failed insert, update or delete: the German action text,
// LF CR, place + "_" + error (an action text passed with its own trailing
// LF CR gets no second one); with a language file the translated action
// text, LF CR, placeWithLanguage + "_" + error (0: place + 5; pass the
// site's own number where it differs). A place of NoPlace shows the action
// text alone in that variant.
QString UpdateFailureText(const QString& actionText, int place, int placeWithLanguage,
                          const QString& error);
// Reports a failed insert, update or delete (composes, shows, logs). `error`
// defaults to the last error of connection 0. Messages.LastSql should hold
// the failed statement (with "?" placeholders).
void ReportUpdateFailure(const QString& actionText, int place, int placeWithLanguage = 0,
                         const QString& error = {});

// A save that failed and words its own failure (a name inside the text, a
// failure shown but not logged): when the connection to the database is
// lost, the user reads the lost-connection message (once while it stays
// lost) and nothing else, as with the two reports above; a message that
// says the database is busy (DatabaseBusyText in it) is shown as a warning
// and not logged, as above; otherwise `message` is reported as
// ReportMessage does (with `log` false only shown). Every failed save
// reports through this or the two above.
void ReportSaveFailure(const MessageText& message, bool log = true);

// Start-up's untranslated form (attribute fix): "Error: " + place + "_" + error.
void ReportStartupFailure(int place, const QString& error);

} // namespace vendrana
