#pragma once
// Reads and writes of the options window: the settings row of
// `Einstellungen`, the document labels of `Bezeichnungen` and the printed
// labels of `Bezeichnungen2`. Every value is bound; a save runs in one
// BEGIN IMMEDIATE transaction, so it is stored whole or not at all.
#include "app/shell/shown_record.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace vendrana::options {

// Column name -> value of the settings row.
using SettingsRow = std::map<QString, QString>;

struct [[nodiscard]] SettingsRead {
    bool ok = false;
    QString error;
    SettingsRow row; // empty when the table has no row
};
// The first row of `Einstellungen`, every column.
SettingsRead ReadSettingsRow();

struct LabelRow {
    QString Bez1;
    QString Bez2;
    // A changed row (ChangedOptions): the text the window showed, which the
    // save finds stored unless another workstation changed it meanwhile.
    std::optional<QString> shownBez2 = std::nullopt;
};
struct [[nodiscard]] LabelRowsRead {
    bool ok = false;
    QString error;
    std::vector<LabelRow> rows;
};
// Every row of `Bezeichnungen2`, ordered by `Bez1`.
LabelRowsRead ReadLabelRows();

struct OptionsToSave {
    // Columns of SavedSettingColumns() to write (others are ignored); a
    // column left out keeps its stored value.
    SettingsRow settings;
    // DocLabels entries 1..14 (entry 0 unused); written only with labelsChanged.
    std::array<QString, 15> labels;
    bool labelsChanged = true;
    // The labels the user changed (ChangedOptions): only these are written,
    // so that another workstation's change of another label stays. None
    // set: every label is written.
    std::array<bool, 15> labelChanged{};
    // The `Bezeichnungen` row as stored when the window showed its labels
    // (ReadStoredLabels); a label changed here is written only while nobody
    // else changed it since to another value.
    RecordValues storedLabels;
    std::vector<LabelRow> labelRows;
};

// The document labels' row of `Bezeichnungen` as stored now, by column
// (DocLabelColumn 1..14); no values when it has no row.
struct [[nodiscard]] StoredLabelsRead {
    bool ok = false;
    QString error;
    RecordValues values;
};
StoredLabelsRead ReadStoredLabels();

// What the user changed: the settings columns, labels and printed-label rows
// of `now` that differ from `shown` (what the window showed when it opened).
// Writing only these leaves whatever another workstation stored meanwhile,
// above all the number counters, as it is.
OptionsToSave ChangedOptions(const OptionsToSave& shown, const OptionsToSave& now);

// Which statement of the save failed. LabelChangedElsewhere: a label the
// user changed was changed to another value meanwhile in another window or
// at another workstation; nothing is stored. RowNotStored: a setting that
// names a row of another table (the till customer, ReferenceRules) names
// none at the moment of the save; nothing is stored.
enum class SaveStep {
    None,
    Labels,
    LabelRow,
    Settings,
    Receipt,
    ForeignCurrency,
    CounterBelowDocuments,
    // A counter of no digits, or above the highest counter the numbering
    // takes (`kHighestCounter`): nothing stored (`failedCounter` names it).
    CounterOutOfRange,
    LabelChangedElsewhere,
    PrintedLabelChangedElsewhere, // a printed label changed here and, to another text, elsewhere: nothing stored
    RowNotStored,
    // The acting user no longer holds "Grundeinstellungen" as stored (taken
    // away on another workstation since the login): nothing stored.
    RightWithdrawn
};

struct [[nodiscard]] OptionsSaveResult {
    bool ok = false;
    SaveStep failedStep = SaveStep::None;
    QString failedLabel; // SaveStep::LabelRow / PrintedLabelChangedElsewhere: the `Bez1` of the row
    QString storedLabelText; // SaveStep::PrintedLabelChangedElsewhere: its `Bez2` as stored now
    // SaveStep::CounterBelowDocuments: the counter column and the highest
    // document number of its kind that is stored.
    QString failedCounter;
    QString highestNumber;
    // SaveStep::RowNotStored: the settings column and its value as saved.
    QString missingColumn;
    QString missingValue;
    // SaveStep::LabelChangedElsewhere: the indexes (1..14) of the labels
    // changed here and there, and the labels' row as stored now (the
    // columns of the labels the user changed).
    std::vector<int> clashingLabels;
    RecordValues storedLabels;
    QString error;
    QString failedSql;
    // The statements run, with "?" placeholders, in order (for the log).
    QStringList statements;
};
// Writes the labels, the printed labels and the settings in one
// transaction. The labels pass WriteShownRecord against `storedLabels`: a
// label changed here and elsewhere to another value refuses the whole save. A missing `Bezeichnungen` row is inserted; a missing
// `Einstellungen` row or printed label is a failure (nothing is stored).
// A counter that is switched on is never set below the highest number of a
// document of its kind stored at that moment (read inside the
// transaction): the next document would get a number that exists.
// A changed setting that names a row of another table (ReferenceRules,
// road "Optionen") is looked up inside the transaction and stored as the
// row spells its key; one that names no row refuses the whole save (a row
// deleted meanwhile elsewhere too).
OptionsSaveResult SaveOptions(const OptionsToSave& values);

struct [[nodiscard]] CustomerLookup {
    bool ok = false;
    QString error;
    bool found = false;
};
// Whether `Kunden` holds the customer number exactly.
CustomerLookup FindCustomer(const QString& number);

} // namespace vendrana::options
