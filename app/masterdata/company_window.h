#pragma once
// The company data window (window 54, controls 1000..1099): the company's
// address, contact and tax numbers, two bank accounts and the logo that the
// printed documents carry. The procedure builds and fills the window and
// returns; the event loop's company handlers choose the logo, save and close.
#include "app/shell/shared_state.h"
#include "app/shell/shown_record.h"

#include <QString>
#include <vector>

namespace vendrana::masterdata {

enum CompanyDataControl {
    CompanyName1Label = 1000, CompanyName2Label = 1001, CompanyStreetLabel = 1002, CompanyCountryLabel = 1003,
    CompanyZipLabel = 1004, CompanyCityLabel = 1005, CompanyPhoneLabel = 1006, CompanyFaxLabel = 1007,
    CompanyMailLabel = 1008, CompanyHomeLabel = 1009, CompanyVatIdLabel = 1010, CompanyBankHeading = 1011,
    CompanyAccountLabel = 1012, CompanyBankCodeLabel = 1013, CompanyBankLabel = 1014, CompanyLogoLabel = 1015,
    CompanyBank2Heading = 1016, CompanyAccount2Label = 1017, CompanyBankCode2Label = 1018, CompanyBank2Label = 1019,
    CompanyName1 = 1020, CompanyName2 = 1021, CompanyStreet = 1022, CompanyCountry = 1023, CompanyZip = 1024,
    CompanyCity = 1025, CompanyPhone = 1026, CompanyFax = 1027, CompanyMail = 1028, CompanyHome = 1029,
    CompanyVatId = 1030, CompanyAccount = 1032, CompanyBankCode = 1033, CompanyBank = 1034, CompanyLogoName = 1035,
    CompanyAccount2 = 1037, CompanyBankCode2 = 1038, CompanyBank2 = 1039,
    CompanyBicLabel = 1040, CompanyIbanLabel = 1041, CompanyBic2Label = 1042, CompanyIban2Label = 1043,
    CompanyTaxNoLabel = 1044, CompanyLogoBox = 1050,
    CompanyBic = 1060, CompanyIban = 1061, CompanyBic2 = 1062, CompanyIban2 = 1063, CompanyTaxNo = 1064,
    CompanyLogoButton = 1090, CompanyOk = 1098, CompanyCancel = 1099,
    CompanyOkCaption = 9741, CompanyCancelCaption = 9742,
};

// The picture number of the shown logo.
inline constexpr int CompanyLogoPicture = 1;

// The field of each saved column.
struct CompanyField {
    const char* column;
    int control;
    const char* caption; // the field's name in messages
};
const std::vector<CompanyField>& CompanyFields();
// The caption of the field saving `column` (the column when no field saves it).
QString CompanyFieldCaption(const QString& column);

// Builds and fills window 54 and returns. Reads `Firmenstamm` into
// CompanyData (a failed read is reported, CompanyData keeps its values) and
// shows the logo.
void OpenCompanyDataWindow();

// The fields of the window as a row (the 23 columns).
CompanyDataRecord CompanyRowFromWindow();
// Puts `row` into the fields.
void ShowCompanyRow(const CompanyDataRecord& row);

// What the window showed when it opened (or after a save was refused): the
// row as stored and the form's rendering of it. The save writes only what
// the user changed since.
inline ShownRecord CompanyWindowShown;
// Shows `row` as stored and keeps it as what the window shows.
void ShowStoredCompanyRow(const CompanyDataRecord& row);
// Shows the logo file `name` from Anwenderdaten fitted into box 1050; an
// empty name or a file that cannot be loaded empties the box. Returns
// whether a picture is shown.
bool ShowCompanyLogo(const QString& name);

} // namespace vendrana::masterdata
