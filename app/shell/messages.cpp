#include "app/shell/messages.h"
#include "app/shell/default_no_question.h"

#include "app/base/windows/shell.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_store.h"
#include "app/base/changed_elsewhere.h"
#include "platform/db/database.h"
#include "platform/kv/keyvalue.h"
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui_dialogs.h"
#include "platform/ui/ui_windows.h"

#include <QFileInfo>
#include <QHash>
#include <memory>

namespace vendrana {

struct LanguageTable {
    // Case-folded key -> value; the first occurrence of a key wins.
    QHash<QString, QString> entries;
};

namespace {

struct LanguageCache {
    bool loaded = false;
    QString path;
    std::unique_ptr<LanguageTable> table;
};

LanguageCache& Cache()
{
    static LanguageCache cache;
    return cache;
}

// A language file is named by `Benutzer.Sprachdatei`; only a plain file name
// in the data folder is accepted, never a path that leads elsewhere.
bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char('\0'));
}

// Whether a text shows nothing as a caption: blanks and the marks of a
// mnemonic ("&"; "&&" shows one "&").
bool RendersEmpty(QString value)
{
    value.replace(QStringLiteral("&&"), QStringLiteral("x"));
    value.remove(QLatin1Char('&'));
    return value.trimmed().isEmpty();
}

std::unique_ptr<LanguageTable> ReadLanguageTable(const QString& path)
{
    auto table = std::make_unique<LanguageTable>();
    const auto file = platform::kv::ReadKeyValueFile(path);
    if (!file)
        return table;
    for (const auto& entry : file->entries) {
        const QString key = entry.first.toCaseFolded();
        if (key.isEmpty() || table->entries.contains(key))
            continue;
        // Values are held in the Windows code page: a character of a UTF-8
        // file that the code page lacks becomes "?".
        QString value = platform::FromWindows1252(platform::ToWindows1252(entry.second));
        while (value.endsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char('\t')))
            value.chop(1);
        // An empty value is a key not yet translated: the German text stays
        // (a menu title, a button or a message never goes blank). A value of
        // mnemonic marks alone ("&") renders empty all the same.
        if (RendersEmpty(value))
            continue;
        table->entries.insert(key, value);
    }
    return table;
}

bool IsSurrounding(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// A fixed piece split into the blanks and line breaks around it and the
// words between them; only the words are a key of the language file.
struct PieceParts {
    QString lead, core, trail;
};

PieceParts SplitPiece(const QString& piece)
{
    qsizetype begin = 0;
    qsizetype end = piece.size();
    while (begin < end && IsSurrounding(piece[begin]))
        ++begin;
    while (end > begin && IsSurrounding(piece[end - 1]))
        --end;
    return {piece.left(begin), piece.mid(begin, end - begin), piece.mid(end)};
}

QString RawPlaceText(int place, const QString& error)
{
    return platform::IntegerToText(place) + QLatin1Char('_') + error;
}

QString PlaceText(int place, const QString& error)
{
    return RawPlaceText(place, DatabaseErrorDetail(error));
}

// SQLite's messages begin with a small letter ("no such table: ...") or,
// for failed constraints, with the constraint's name in capitals.
bool IsDatabaseEnginesText(const QString& error)
{
    const QChar first = error.front();
    if (first.isLower())
        return true;
    for (const char* opening : {"UNIQUE constraint", "NOT NULL constraint", "CHECK constraint", "FOREIGN KEY constraint"})
        if (error.startsWith(QLatin1String(opening)))
            return true;
    return false;
}

// The place shown with a language file: the site's own second number, or
// the first plus 5 (none when the first is none).
int SecondPlace(int place, int placeWithLanguage)
{
    if (placeWithLanguage != 0)
        return placeWithLanguage;
    return place == NoPlace ? NoPlace : place + 5;
}

// A server share that went away: the database file is gone from its place,
// or can no longer be written although the connection could write. Every
// statement fails then, each with SQLite's own text; the user is told once
// what happened instead.
bool DatabaseConnectionLost()
{
    if (!platform::db::IsDatabaseOpen(0))
        return false;
    const QFileInfo file(DataPath(DatabaseFileName));
    return !file.exists() || (!platform::db::IsDatabaseReadOnly(0) && !file.isWritable());
}

const QString ConnectionLostText = QStringLiteral(
    "Die Verbindung zur Datenbank wurde unterbrochen: das Netzlaufwerk ist nicht erreichbar oder "
    "schreibgeschützt. Es wurde nichts gespeichert. Bitte prüfen Sie die Verbindung und starten Sie "
    "Vendrana neu.");

bool connectionLossTold = false;

// True when the failure pending in Messages.LastError is the lost
// connection: it is told (once while the connection stays lost) and cleared.
bool TellConnectionLoss()
{
    if (!DatabaseConnectionLost()) {
        connectionLossTold = false;
        return false;
    }
    if (!connectionLossTold) {
        connectionLossTold = true;
        ShowAppMessage(TranslateText(ConnectionLostText), platform::ui::MessageIconError);
    }
    Messages.LastSql.clear();
    Messages.LastError.clear();
    return true;
}

// Whether the database's error text `error` says that another workstation
// held the database: its detail says so (platform/db words it).
bool IsBusyFailure(const QString& error)
{
    return DatabaseErrorDetail(error) == TranslateText(DatabaseBusyText);
}

// Shows a failure (its text in Messages.LastError, `error` the database's
// error text) and logs it; a failure because the database was busy says so
// in its detail, is shown as a warning and not logged.
void ShowAndLogFailure(const QString& error)
{
    if (TellConnectionLoss())
        return;
    if (IsBusyFailure(error)) {
        ShowAppMessage(Messages.LastError, platform::ui::MessageIconWarning);
        Messages.LastSql.clear();
        Messages.LastError.clear();
        return;
    }
    ShowAppMessage(Messages.LastError, platform::ui::MessageIconError);
    WriteLogEntry();
}

} // namespace

MessageText NoProductGroupText(const QString& articleNo, const QString& consequence)
{
    return MessageText()
        .Fixed(QStringLiteral("Artikel"))
        .Blank()
        .Value(articleNo)
        .Blank()
        .Fixed(QStringLiteral("hat keine Warengruppe:"))
        .Blank()
        .Fixed(consequence);
}

// ---------------------------------------------------------------------------
// Rights

QString MissingRightText(UserRight right)
{
    const char* what = "";
    switch (right) {
    case UserRight::None:
        return QString();
    case UserRight::RightVoid:
        return QStringLiteral("Sie haben keine Berechtigung zum Stornieren");
    case UserRight::RightPurchasing:
        what = "den Einkauf";
        break;
    case UserRight::RightPurchasePrices:
        what = "die Kalkulation (EK-Preise)";
        break;
    case UserRight::RightOpenItems:
        what = "die Offene Posten Verwaltung";
        break;
    case UserRight::RightMasterData:
        what = "die Stammdaten";
        break;
    case UserRight::RightSettings:
        what = "die Grundeinstellungen";
        break;
    case UserRight::RightUserAdmin:
        what = "die Benutzerverwaltung";
        break;
    case UserRight::RightTouchTill:
        what = "die Touch-Kassa";
        break;
    }
    return QStringLiteral("Sie haben keine Berechtigung für ") + QString::fromUtf8(what);
}

void ShowMissingRightInStatus(UserRight right)
{
    if (right == UserRight::None)
        return;
    platform::ui::SetStatusText(MainStatusBar, 2, TranslateText(MissingRightText(right)));
}

bool MayUseRight(UserRight right, MessageText said, const QString& whatNow)
{
    QString error;
    if (HasRight(right) && users::ActingUserHoldsStoredRight(right, &error))
        return true;
    if (!said.IsEmpty())
        said.Break();
    if (!error.isEmpty()) {
        ReportMessage(said.Value(DatabaseErrorDetail(error)));
        return false;
    }
    SayRightWithdrawn(right, std::move(said), whatNow);
    return false;
}

bool MayUseRightByKey(UserRight right)
{
    if (!HasRight(right)) {
        ShowMissingRightInStatus(right);
        return false;
    }
    return MayUseRight(right);
}

void SayRightWithdrawn(UserRight right, MessageText said, const QString& whatNow)
{
    (void)users::FollowStoredRights();
    said.Fixed(MissingRightText(right));
    if (!whatNow.isEmpty())
        said.Text(QStringLiteral(".")).Break().Fixed(whatNow);
    ReportMessage(said);
}

bool MayVoidSale(MessageText said, const QString& whatNow)
{
    return MayUseRight(UserRight::RightVoid, std::move(said), whatNow);
}

// ---------------------------------------------------------------------------
// Log

void WriteLogEntry()
{
    // A write-protected database cannot take the row; the user was told so
    // once at start-up, and a failure per message would add nothing.
    if (!Messages.LastError.isEmpty() && platform::db::IsDatabaseOpen(0) && !platform::db::IsDatabaseReadOnly(0)) {
        const QString date = platform::FormatDateTime(QStringLiteral("%dd.%mm.%yyyy %hh.%ii"),
                                                      platform::CurrentDate());
        QString sql = Messages.LastSql;
        sql.remove(QLatin1Char('\''));
        const bool ok = platform::db::ExecuteUpdate(
            0, QStringLiteral("insert into LogList (Date, User, SQL, Error) values (?, ?, ?, ?)"),
            {date, Session.UserName, sql, Messages.LastError});
        // A row written: the connection is back, and losing it again is
        // told again.
        if (ok)
            connectionLossTold = false;
        if (!ok && !TellConnectionLoss())
            ShowAppMessage(QStringLiteral("LogEintrag nicht möglich") + LineBreak +
                           platform::db::LastDatabaseError(0));
    }
    Messages.LastSql.clear();
    Messages.LastError.clear();
}

void LogSuccessfulUpdate(const QString& sql)
{
    Messages.LastSql = sql;
    WriteLogEntry();
}

// ---------------------------------------------------------------------------
// Translation

bool HasLanguageFile()
{
    return !Session.LanguageFile.isEmpty();
}

void ResetLanguageCache()
{
    Cache() = LanguageCache{};
}

const LanguageTable* CurrentLanguageTable()
{
    if (!HasLanguageFile())
        return nullptr;
    LanguageCache& cache = Cache();
    const QString name = Session.LanguageFile;
    const QString path = IsPlainFileName(name) ? DataPath(name) : QString();
    if (!cache.loaded || cache.path != path) {
        cache.loaded = true;
        cache.path = path;
        cache.table = path.isEmpty() ? std::make_unique<LanguageTable>() : ReadLanguageTable(path);
    }
    return cache.table.get();
}

QString TranslateWith(const LanguageTable* table, const QString& german)
{
    if (!table || german.isEmpty() || german.contains(QLatin1Char('=')))
        return german;
    const auto it = table->entries.constFind(german.toCaseFolded());
    return it == table->entries.constEnd() ? german : it.value();
}

QString TranslateText(const QString& german)
{
    return TranslateWith(CurrentLanguageTable(), german);
}

void TranslateMessageTexts()
{
    const LanguageTable* table = CurrentLanguageTable();
    if (!table)
        return;
    for (int i = 1; i <= 9; ++i) {
        QString& slot = Messages.MsgText[static_cast<std::size_t>(i)];
        slot = TranslateWith(table, slot);
    }
}

// ---------------------------------------------------------------------------
// Composing

MessageText& MessageText::Fixed(const QString& piece)
{
    parts_.push_back({Kind::Fixed, piece});
    return *this;
}

MessageText& MessageText::Value(const QString& value)
{
    parts_.push_back({Kind::Value, value});
    return *this;
}

MessageText& MessageText::Blank()
{
    parts_.push_back({Kind::Separator, QStringLiteral(" ")});
    return *this;
}

MessageText& MessageText::Break()
{
    parts_.push_back({Kind::Separator, LineBreak});
    return *this;
}

MessageText& MessageText::Text(const QString& separator)
{
    parts_.push_back({Kind::Separator, separator});
    return *this;
}

MessageText& SayFigureMoved(MessageText& text, const QString& subject, const QString& name, const QString& now)
{
    text.Fixed(subject);
    if (!name.isEmpty())
        text.Blank().Value(name);
    return text.Blank()
        .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" geändert und beträgt jetzt"))
        .Blank()
        .Value(now)
        .Text(QStringLiteral("."))
        .Break();
}

QString MessageText::German() const
{
    QString text;
    for (const Part& part : parts_)
        text += part.text;
    return text;
}

QString MessageText::Compose() const
{
    if (!HasLanguageFile())
        return German();
    // The fixed pieces go through the translation slots 1..9; a message with
    // more pieces keeps the further ones German.
    // A piece goes into its slot without its surrounding blanks and line
    // breaks, which are put back around the translation.
    std::vector<int> slotOfPart(parts_.size(), 0);
    std::vector<PieceParts> pieces(parts_.size());
    int slot = 0;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].kind != Kind::Fixed || slot >= 9)
            continue;
        pieces[i] = SplitPiece(parts_[i].text);
        if (pieces[i].core.isEmpty())
            continue;
        ++slot;
        slotOfPart[i] = slot;
        Messages.MsgText[static_cast<std::size_t>(slot)] = pieces[i].core;
    }
    TranslateMessageTexts();
    QString text;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (slotOfPart[i])
            text += pieces[i].lead + Messages.MsgText[static_cast<std::size_t>(slotOfPart[i])] + pieces[i].trail;
        else
            text += parts_[i].text;
    }
    return text;
}

// ---------------------------------------------------------------------------
// Showing

int ShowAppMessage(const QString& text, int buttons)
{
    namespace ui = platform::ui;
    // Every box shows an icon, as Setup's do.
    if ((buttons & 0xF0) == 0) {
        const int kind = buttons & 0x0F;
        buttons |= (kind == ui::MessageYesNo || kind == ui::MessageYesNoCancel) ? ui::MessageIconQuestion
                                                                                 : ui::MessageIconInfo;
    }
    return ui::ShowMessage(ProductName, text, buttons);
}

int ReportMessage(const MessageText& message)
{
    Messages.LastError = message.Compose();
    const int reply = ShowAppMessage(Messages.LastError);
    WriteLogEntry();
    return reply;
}

int ReportMessage(const QString& germanText)
{
    return ReportMessage(MessageText().Fixed(germanText));
}

int AskYesNo(const MessageText& question)
{
    Messages.LastError = question.Compose();
    return ShowAppMessage(Messages.LastError, platform::ui::MessageYesNo);
}

int AskYesNo(const QString& germanQuestion)
{
    return AskYesNo(MessageText().Fixed(germanQuestion));
}

namespace {
// The message box's flag for "Nein" as the default button.
constexpr int kDefaultNo = 256;
} // namespace

int AskYesNoDefaultNo(const MessageText& question)
{
    Messages.LastError = question.Compose();
    return ShowAppMessage(Messages.LastError, platform::ui::MessageYesNo | kDefaultNo);
}

int AskYesNoOrCancel(const MessageText& question, bool defaultNo)
{
    Messages.LastError = question.Compose();
    return ShowAppMessage(Messages.LastError, platform::ui::MessageYesNoCancel | (defaultNo ? kDefaultNo : 0));
}

// ---------------------------------------------------------------------------
// Database failures

QString LastDbError()
{
    return platform::db::LastDatabaseError(0);
}

QString QueryFailureText(int place, const QString& error, int placeWithLanguage)
{
    const QString piece = QStringLiteral("DatenbankFehler:");
    if (!HasLanguageFile())
        return place == NoPlace ? piece : piece + QLatin1Char(' ') + PlaceText(place, error);
    const int second = SecondPlace(place, placeWithLanguage);
    Messages.MsgText[1] = piece;
    TranslateMessageTexts();
    const QString translated = Messages.MsgText[1];
    return second == NoPlace ? translated : translated + QLatin1Char(' ') + PlaceText(second, error);
}

void ReportQueryFailure(int place, const QString& error, int placeWithLanguage)
{
    const QString shownError = error.isEmpty() ? LastDbError() : error;
    Messages.LastError = QueryFailureText(place, shownError, placeWithLanguage);
    ShowAndLogFailure(shownError);
}

QString DatabaseErrorDetail(const QString& error)
{
    if (error.isEmpty())
        return error;
    // The database layer's own texts.
    if (error == QLatin1String(platform::db::kNoRowChanged))
        return TranslateText(QStringLiteral("Der Datensatz ist nicht mehr vorhanden; es wurde nichts geändert."));
    if (error == QLatin1String("database closed"))
        return TranslateText(QStringLiteral("Die Verbindung zur Datenbank wurde geschlossen."));
    if (error == QLatin1String("no database file given"))
        return TranslateText(QStringLiteral("Es wurde keine Datenbankdatei angegeben."));
    if (error.startsWith(QLatin1String("database ")) && error.endsWith(QLatin1String(" is not open")))
        return TranslateText(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    if (error == DatabaseBusyText)
        return TranslateText(error);
    if (!IsDatabaseEnginesText(error))
        return error;
    // SQLite's own text, read from a handle of the backup or restore.
    const QString plain = platform::db::PlainFailureReason(error, platform::db::DatabaseFile(0));
    if (!plain.isEmpty())
        return plain == DatabaseBusyText ? TranslateText(plain) : plain;
    return TranslateText(QStringLiteral("Die Datenbank meldet:")) + QLatin1Char(' ') + error;
}

QString UpdateFailureText(const QString& actionText, int place, int placeWithLanguage, const QString& error)
{
    // The action text is followed by exactly one LF CR, also when a caller
    // passes it with its line break; the key is the text without it.
    QString action = actionText;
    while (!action.isEmpty() && IsSurrounding(action.back()))
        action.chop(1);
    int shown = place;
    if (HasLanguageFile()) {
        Messages.MsgText[1] = SplitPiece(action).core;
        TranslateMessageTexts();
        action = Messages.MsgText[1];
        shown = SecondPlace(place, placeWithLanguage);
    }
    if (shown == NoPlace)
        return action;
    return action + LineBreak + PlaceText(shown, error);
}

void ReportUpdateFailure(const QString& actionText, int place, int placeWithLanguage, const QString& error)
{
    const QString shownError = error.isEmpty() ? LastDbError() : error;
    Messages.LastError = UpdateFailureText(actionText, place, placeWithLanguage, shownError);
    ShowAndLogFailure(shownError);
}

void ReportSaveFailure(const MessageText& message, bool log)
{
    if (TellConnectionLoss())
        return;
    const QString text = message.Compose();
    if (text.contains(TranslateText(DatabaseBusyText))) {
        Messages.LastSql.clear();
        Messages.LastError.clear();
        ShowAppMessage(text, platform::ui::MessageIconWarning);
        return;
    }
    if (log) {
        ReportMessage(message);
        return;
    }
    ShowAppMessage(text);
}

void ReportStartupFailure(int place, const QString& error)
{
    Messages.LastError = QStringLiteral("Error: ") + RawPlaceText(place, error);
    ShowAndLogFailure(error);
}

} // namespace vendrana
