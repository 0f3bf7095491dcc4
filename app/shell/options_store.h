#pragma once
// Reads and writes of the options window: the settings row of
// `Einstellungen`, the document labels of `Bezeichnungen` and the printed
// labels of `Bezeichnungen2`. Every value is bound; a save runs in one
// BEGIN IMMEDIATE transaction, so it is stored whole or not at all.
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <vector>

namespace vendrana::options {

// Column name -> value of the settings row.
using SettingsRow = std::map<QString, QString>;

struct SettingsRead {
    bool ok = true;
    QString error;
    SettingsRow row; // empty when the table has no row
};
// The first row of `Einstellungen`, every column.
SettingsRead ReadSettingsRow();

struct LabelRow {
    QString Bez1;
    QString Bez2;
};
struct LabelRowsRead {
    bool ok = true;
    QString error;
    std::vector<LabelRow> rows;
};
// Every row of `Bezeichnungen2`, ordered by `Bez1`.
LabelRowsRead ReadLabelRows();

struct OptionsToSave {
    // The columns of SavedSettingColumns() (others are ignored).
    SettingsRow settings;
    // DocLabels entries 1..14 (entry 0 unused).
    std::array<QString, 15> labels;
    std::vector<LabelRow> labelRows;
};

// Which statement of the save failed.
enum class SaveStep { None, Labels, LabelRow, Settings, Receipt, ForeignCurrency };

struct OptionsSaveResult {
    bool ok = false;
    SaveStep failedStep = SaveStep::None;
    QString failedLabel; // SaveStep::LabelRow: the `Bez1` of the row
    QString error;
    QString failedSql;
    // The statements run, with "?" placeholders, in order (for the log).
    QStringList statements;
};
// Writes the labels, the printed labels and the settings in one
// transaction. A missing `Bezeichnungen` row is inserted; a missing
// `Einstellungen` row or printed label is a failure (nothing is stored).
OptionsSaveResult SaveOptions(const OptionsToSave& values);

struct CustomerLookup {
    bool ok = true;
    QString error;
    bool found = false;
};
// Whether `Kunden` holds the customer number exactly.
CustomerLookup FindCustomer(const QString& number);

} // namespace vendrana::options
