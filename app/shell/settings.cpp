#include "app/shell/settings.h"

#include "app/shell/messages.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "platform/db/stored_rows.h"
#include "platform/kv/keyvalue.h"
#include "platform/os/network.h"
#include "setup/schema/service_login.h"
#include "platform/text/text.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <limits>
#include <optional>

namespace vendrana {

namespace {

struct LabelDefinition {
    const char* column;
    const char* defaultText;
};

// Index 1..14 of DocLabels.DocLabel.
constexpr std::array<LabelDefinition, 15> kLabels{{
    {"", ""},
    {"Angebot", "Angebot"},
    {"Auftrag", "Auftrag"},
    {"Lieferschein", "Lieferschein"},
    {"Rechnung", "Rechnung"},
    {"Barverkauf", "Barverkauf"},
    {"Bestellung", "Bestellung"},
    {"Eingangsrechnung", "Eingangsrechnung"},
    {"Anfrage", "Anfrage"},
    {"Retourschein", "Retourschein"},
    {"Gutschrift", "Gutschrift"},
    {"Barauszahlung", "Barauszahlung"},
    {"Mahnung", "Mahnung"},
    {"Zweite_Mahnung", "2. Mahnung"},
    {"Letzte_Mahnung", "Letzte Mahnung"},
}};

// The colour columns in the order of Settings.AreaColours[1..10].
constexpr std::array<const char*, 10> kColourColumns{
    "AN_Color", "AB_Color", "LS_Color", "RE_Color", "BV_Color",
    "BE_Color", "Stammdaten_Color", "Auswertungen_Color", "Lager_Color", "Touch_Color"};

template <std::size_t N>
void FillDigits(std::array<int, N>& target, const QString& text)
{
    for (std::size_t i = 1; i < N; ++i)
        target[i] = DigitValue(text, static_cast<int>(i));
}

QString InstallationSettingsPath()
{
    return ProgramPath(InstallationSettingsFile);
}

} // namespace

int NumberValue(const QString& text)
{
    const std::int64_t value = platform::TextToInteger(text);
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int DigitValue(const QString& text, int position)
{
    if (position < 1 || position > text.size())
        return 0;
    const QChar c = text.at(position - 1);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return 0;
    return c.unicode() - u'0';
}

DecimalCounts ParseDecimalCounts(const QString& kommastellen)
{
    DecimalCounts counts;
    if (kommastellen.size() >= 2) {
        counts.quantity = NumberValue(kommastellen.left(1));
        counts.amount = NumberValue(kommastellen.right(1));
    } else {
        counts.quantity = NumberValue(kommastellen);
        counts.amount = 2;
    }
    return counts;
}

QString ResolveDocFont(const QString& name)
{
    const QString arial = QStringLiteral("Arial");
    const QString trimmed = platform::Trimmed(name);
    if (trimmed.isEmpty())
        return arial;
    // Without a GUI application there is no font database to ask.
    if (!QGuiApplication::instance())
        return name;
    return QFontDatabase::hasFamily(trimmed) ? name : arial;
}

void ApplySettingsRow(const std::function<QString(const QString&)>& column)
{
    auto col = [&](const char* name) { return column(QString::fromLatin1(name)); };

    Settings.WindowMode = col("Fenster");
    const QString docList = col("Belegliste");
    if (docList.isEmpty())
        Settings.DocListColumns = {0, 1, 1, 1, 0, 0};
    else
        FillDigits(Settings.DocListColumns, docList);
    Settings.DocFont = ResolveDocFont(col("Beleg_Font"));
    FillDigits(Settings.PrintOptions, col("Belegdruck_Einstellungen"));
    FillDigits(Settings.PrintPictureByType, col("ArtBild_Prt"));
    FillDigits(Settings.InfoCenterOptions, col("InfoCenter"));
    Settings.ToleranceDays = col("Toleranztage");
    Settings.AreaColours[0] = 0;
    for (std::size_t i = 0; i < kColourColumns.size(); ++i)
        Settings.AreaColours[i + 1] = NumberValue(col(kColourColumns[i]));
    Settings.NextFieldKey = col("Bearbeiten");
    Settings.DocCopies = col("Belegkopien");
    Settings.ReceiptPrinter = col("Bondrucker");
    const DecimalCounts decimals = ParseDecimalCounts(col("Kommastellen"));
    Settings.QtyDecimals = decimals.quantity;
    Settings.AmountDecimals = decimals.amount;
    Settings.Currency = col("Waehrung");
    Settings.ForeignCurrency = col("Fremdwaehrung");
    Settings.ExchangeRate = col("Kurs").replace(QLatin1Char(','), QLatin1Char('.'));
    Settings.MarginLeft = NumberValue(col("Seitenrand"));
    Settings.MarginTop = NumberValue(col("Seitenrand2"));
    Settings.LogoZoom = NumberValue(col("Logo_Zoom"));
}

void ResetSettingsToFallback()
{
    const QString bank2 = Settings.Bank2Text; // not part of the login's loading
    ApplySettingsRow([](const QString&) { return QString(); });
    Settings.Bank2Text = bank2;
}

QString DocLabelColumn(int index)
{
    if (index < 1 || index > 14)
        return {};
    return QString::fromLatin1(kLabels[static_cast<std::size_t>(index)].column);
}

QString DefaultDocLabel(int index)
{
    if (index < 1 || index > 14)
        return {};
    return QString::fromUtf8(kLabels[static_cast<std::size_t>(index)].defaultText);
}

void SetDefaultDocLabels()
{
    DocLabels.DocLabel[0].clear();
    for (int i = 1; i <= 14; ++i)
        DocLabels.DocLabel[static_cast<std::size_t>(i)] = DefaultDocLabel(i);
}

namespace {

// The labels' row as the session last took it over (the fourteen columns'
// texts; empty for no row), so that the next action takes up a row changed
// since: by the options saved at another workstation, or an import here or
// there.
std::optional<QStringList>& TakenLabels()
{
    static std::optional<QStringList> labels;
    return labels;
}

QStringList LabelValues(const platform::db::Query& q)
{
    QStringList values;
    for (int i = 1; i <= 14; ++i)
        values << q.ColumnText(DocLabelColumn(i));
    return values;
}

// DocLabels from the row's texts; a label left empty shows its default.
void ApplyLabelValues(const QStringList& values)
{
    SetDefaultDocLabels();
    for (int i = 1; i <= 14 && i <= values.size(); ++i) {
        const QString& value = values.at(i - 1);
        if (!value.isEmpty())
            DocLabels.DocLabel[static_cast<std::size_t>(i)] = value;
    }
}

} // namespace

void LoadDocLabels()
{
    using namespace platform::db;
    SetDefaultDocLabels();
    TakenLabels().reset();

    Query q = QueryDatabase(0, QStringLiteral("select * from Bezeichnungen"));
    if (!q.ok()) {
        ReportQueryFailure(PlaceLabelsQuery, q.error());
    } else if (q.NextRow()) {
        const QStringList values = LabelValues(q);
        for (int i = 1; i <= 14; ++i)
            DocLabels.DocLabel[static_cast<std::size_t>(i)] = values.at(i - 1);
        TakenLabels() = values;
    } else if (!q.ok()) {
        ReportQueryFailure(PlaceLabelsQuery, q.error());
    } else {
        // A fresh database has no row yet: store the defaults of the eleven
        // kind and title labels; the three dunning titles stay empty there.
        QStringList columns;
        QStringList marks;
        Params values;
        for (int i = 1; i <= 11; ++i) {
            columns << DocLabelColumn(i);
            marks << QStringLiteral("?");
            values << DefaultDocLabel(i);
        }
        const QString sql = QStringLiteral("insert into Bezeichnungen (%1) values (%2)")
                                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        Messages.LastSql = sql;
        if (ExecuteUpdate(0, sql, values)) {
            LogSuccessfulUpdate(sql);
            QStringList stored;
            for (int i = 1; i <= 14; ++i)
                stored << (i <= 11 ? DefaultDocLabel(i) : QString());
            TakenLabels() = stored;
        } else
            ReportUpdateFailure(QStringLiteral("Bezeichnungen konnten nicht angelegt werden"),
                                PlaceLabelsInsert, PlaceLabelsInsert + 5);
    }

    for (int i = 1; i <= 14; ++i) {
        QString& label = DocLabels.DocLabel[static_cast<std::size_t>(i)];
        if (label.isEmpty())
            label = DefaultDocLabel(i);
    }
}

namespace {

// The settings row as the session last took it over (every column's text in
// its order; empty for no row), and the contents of the database it was read
// from: another workstation's save shows as a changed row.
struct TakenSettingsRow {
    QStringList names; // the columns Settings are read from (no counters)
    std::optional<QStringList> values;
    std::optional<platform::db::ContentsMark> mark;
};

TakenSettingsRow& TakenRow()
{
    static TakenSettingsRow row;
    return row;
}

QStringList RowValues(const platform::db::Query& q, const QStringList& names)
{
    QStringList values;
    for (const QString& name : names)
        values << q.ColumnText(name);
    return values;
}

// Settings from the row, keeping the names of the columns they come from:
// a number counter of the row moved by a document is no changed option.
void ApplyRowOfQuery(const platform::db::Query& q)
{
    QStringList names;
    ApplySettingsRow([&q, &names](const QString& name) {
        names << name;
        return q.ColumnText(name);
    });
    TakenRow().names = names;
}

} // namespace

void LoadSessionSettings()
{
    using namespace platform::db;
    const ContentsMarkRead mark = ReadContentsMark(0);
    Query q = QueryDatabase(0, QStringLiteral("select * from Einstellungen"));
    if (!q.ok()) {
        ReportQueryFailure(PlaceSettingsQuery, q.error());
    } else if (q.NextRow()) {
        ApplyRowOfQuery(q);
        TakenRow().values = RowValues(q, TakenRow().names);
        TakenRow().mark = mark.mark;
    } else if (!q.ok()) {
        ReportQueryFailure(PlaceSettingsQuery, q.error());
    } else {
        ResetSettingsToFallback();
        TakenRow().values = QStringList();
        TakenRow().mark = mark.mark;
    }
    LoadDocLabels();
}

SettingsTakenUp TakeUpSettingsChangedElsewhere()
{
    using namespace platform::db;
    SettingsTakenUp takenUp;
    TakenSettingsRow& taken = TakenRow();
    if (!taken.values)
        return takenUp; // no login read them: the session's settings are its own
    // Another workstation holding the database keeps this look for the next
    // action: the action itself waits for the lock, and says so, only once.
    const WithoutBusyWait noWait(0);
    const ContentsMarkRead mark = ReadContentsMark(0);
    if (!mark.ok || !mark.mark || mark.mark == taken.mark)
        return takenUp; // nothing committed since, or a transaction is open
    Query q = QueryDatabase(0, QStringLiteral("select * from Einstellungen"));
    const bool row = q.NextRow();
    if (!q.ok())
        return takenUp; // busy or gone: the next action asks again
    Query labels = QueryDatabase(0, QStringLiteral("select * from Bezeichnungen"));
    const bool labelsRow = labels.NextRow();
    if (!labels.ok())
        return takenUp;
    const QStringList values = row ? RowValues(q, taken.names) : QStringList();
    const bool sameOpening = taken.mark && taken.mark->opening == mark.mark->opening;
    const bool committedElsewhere = sameOpening && taken.mark->otherCommits != mark.mark->otherCommits;
    taken.mark = mark.mark;
    // The labels as stored, whoever wrote them (the options here set
    // DocLabels and what they took themselves; an import here or at another
    // workstation, the options saved there): a row without a label keeps
    // the defaults, as at the login.
    const QStringList labelValues = labelsRow ? LabelValues(labels) : QStringList();
    if (labelsRow && labelValues != TakenLabels()) {
        ApplyLabelValues(labelValues);
        TakenLabels() = labelValues;
        takenUp.labels = true;
    }
    if (values == *taken.values)
        return takenUp; // the row is as the session took it: what it set stays
    if (!committedElsewhere) {
        // Written by this workstation, whose options save set Settings
        // itself, or a database opened anew, whose opening read them.
        taken.values = values;
        return takenUp;
    }
    if (row)
        ApplyRowOfQuery(q);
    else
        ResetSettingsToFallback();
    taken.values = row ? RowValues(q, taken.names) : QStringList();
    takenUp.settings = true;
    return takenUp;
}

QString KindLabel(DocumentKind kind)
{
    return DocLabels.DocLabel[static_cast<std::size_t>(KindInfo(kind).labelIndex)];
}

PartnerKind CurrentPartnerKind(DocumentKind kind)
{
    return PartnerKindOf(kind, PrintOptionSet(PrintOption::PrintOptInquiryToCustomers));
}

int MasterDataColour()
{
    return Settings.AreaColours[MasterDataColourEntry];
}

int KindAreaColour(DocumentKind kind)
{
    return Settings.AreaColours[static_cast<std::size_t>(KindInfo(kind).colourEntry)];
}

QString ServiceLoginPasswordHash()
{
    const auto file = platform::kv::ReadKeyValueFile(InstallationSettingsPath());
    if (!file)
        return {};
    const QString stored = file->Value(ServiceLoginPasswordKey);
    // Only the hash form is accepted: a clear-text value in this file would
    // be a built-in password readable by anyone with the installation folder.
    return platform::crypto::IsPasswordHash(stored) ? stored : QString();
}

bool SetServiceLoginPassword(const QString& password)
{
    return setup::schema::StoreServiceLoginPassword(InstallationSettingsPath(), password);
}

QString TillName()
{
    const auto file = platform::kv::ReadKeyValueFile(InstallationSettingsPath());
    const QString named = file ? file->Value(TillNameKey).trimmed() : QString();
    return named.isEmpty() ? platform::os::MachineName() : named;
}

namespace {
const QString kLastBackupFolderKey = QStringLiteral("LastBackupFolder");
}

QString LastBackupFolder()
{
    const auto file = platform::kv::ReadKeyValueFile(InstallationSettingsPath());
    return file ? file->Value(kLastBackupFolderKey) : QString();
}

bool RememberBackupFolder(const QString& folder)
{
    const QString path = InstallationSettingsPath();
    platform::kv::KeyValueFile file = platform::kv::ReadKeyValueFile(path).value_or(platform::kv::KeyValueFile{});
    if (file.Value(kLastBackupFolderKey) == folder)
        return true;
    file.Set(kLastBackupFolderKey, folder);
    // The file holds the service login's protected password too: it stays
    // for owner and group, as that password's own writing leaves it.
    return platform::kv::WriteKeyValueFile(path, file, true, setup::schema::kSettingsFileMode);
}

} // namespace vendrana
