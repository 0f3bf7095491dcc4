/*
 * Builds the company data window, moves the company row between its fields and CompanyDataRecord,
 * and shows the logo. CompanyFields() ties each saved column to its field control and message
 * caption; reading the window, filling it and setting the tab order all walk that one table, with
 * CompanyMember from the store finding the record member. OpenCompanyDataWindow creates the
 * controls, reads Firmenstamm into CompanyData, records what is shown in CompanyWindowShown for
 * the later save, shows the logo and binds the keys.
 */
#include "app/masterdata/company_window.h"

#include "app/base/message_places.h"
#include "app/masterdata/company_store.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/settings.h"
#include "app/shell/messages.h"
#include "app/base/windows/settings.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

namespace vendrana::masterdata {

namespace ui = platform::ui;

namespace {
// The message places passed to ReportQueryFailure when the read fails, the second one for the
// message with language.
constexpr int kReadPlace = PlaceCompanyWindowRead;
constexpr int kReadPlaceWithLanguage = PlaceCompanyWindowReadWithLanguage;

// A caption at y with its field 15 pixels below it, both w wide.
void Pair(int label, int field, int x, int y, int w, const char* caption)
{
    ui::CreateLabel(label, x, y, w, 15, QString::fromUtf8(caption));
    ui::CreateTextField(field, x, y + 15, w, 20, QString());
}

// One bank block: heading, then Bank, Konto-Nummer, Bankleitzahl and
// BIC/SWIFT, IBAN.
void BankBlock(int x, int heading, const char* headingText, int bankLabel, int bank, int accountLabel, int account,
               int codeLabel, int code, int bicLabel, int bic, int ibanLabel, int iban)
{
    // Both bank blocks use rows 295, 315 and 355; they differ only in x, 10 or 340.
    ui::CreateLabel(heading, x, 295, 300, 15, QString::fromUtf8(headingText));
    Pair(bankLabel, bank, x, 315, 110, "Bank");
    Pair(accountLabel, account, x + 115, 315, 90, "Konto-Nummer");
    Pair(codeLabel, code, x + 210, 315, 90, "Bankleitzahl");
    Pair(bicLabel, bic, x, 355, 110, "BIC/SWIFT");
    Pair(ibanLabel, iban, x + 115, 355, 185, "IBAN");
}

void CreateCompanyControls()
{
    Pair(CompanyName1Label, CompanyName1, 10, 10, 300, "Name1");
    Pair(CompanyName2Label, CompanyName2, 10, 50, 300, "Name2");
    Pair(CompanyStreetLabel, CompanyStreet, 10, 90, 300, "Straße");
    Pair(CompanyCountryLabel, CompanyCountry, 10, 130, 45, "Land");
    Pair(CompanyZipLabel, CompanyZip, 60, 130, 70, "PLZ");
    Pair(CompanyCityLabel, CompanyCity, 135, 130, 175, "Ort");
    Pair(CompanyPhoneLabel, CompanyPhone, 10, 170, 145, "Telefon");
    Pair(CompanyFaxLabel, CompanyFax, 165, 170, 145, "Telefax");
    Pair(CompanyMailLabel, CompanyMail, 10, 210, 145, "E-Mail Adresse");
    Pair(CompanyHomeLabel, CompanyHome, 165, 210, 145, "Homepage");
    Pair(CompanyVatIdLabel, CompanyVatId, 10, 250, 145, "UID-Nummer");
    Pair(CompanyTaxNoLabel, CompanyTaxNo, 165, 250, 145, "SteuerNr.");
    BankBlock(10, CompanyBankHeading, "BANKVERBINDUNG", CompanyBankLabel, CompanyBank, CompanyAccountLabel,
              CompanyAccount, CompanyBankCodeLabel, CompanyBankCode, CompanyBicLabel, CompanyBic, CompanyIbanLabel,
              CompanyIban);
    BankBlock(340, CompanyBank2Heading, "BANKVERBINDUNG 2", CompanyBank2Label, CompanyBank2, CompanyAccount2Label,
              CompanyAccount2, CompanyBankCode2Label, CompanyBankCode2, CompanyBic2Label, CompanyBic2,
              CompanyIban2Label, CompanyIban2);

    const int sh = UiState.ScreenHeight;
    // OK and cancel sit 190 above the screen height, 130 apart.
    CreateOkPictureButton(CompanyOk, 10, sh - 190, CompanyOkCaption);
    CreateCancelPictureButton(CompanyCancel, 140, sh - 190, CompanyCancelCaption);

    ui::CreateLabel(CompanyLogoLabel, 340, 10, 400, 15, QStringLiteral("Firmenlogo (empfohlene Bildgröße ca. 600x300)"));
    // The box has exactly the size FitIntoLogoBox fits into, so a fitted picture never overflows
    // it.
    ui::CreateImageBox(CompanyLogoBox, 340, 25, LogoBoxWidth, LogoBoxHeight, -1, ui::ImageSunkenBorder);
    ui::CreateTextField(CompanyLogoName, 340, 200, 340, 20, QString());
    ui::CreateButton(CompanyLogoButton, 685, 200, 55, 20, QStringLiteral("..."));

    std::vector<int> labels;
    // Colours the label range 1000..1019, which also holds the headings and the logo caption, then
    // 1040..1044; the field numbers 1020..1039 lie between and stay uncoloured.
    for (int c = CompanyName1Label; c <= CompanyBank2Label; ++c)
        labels.push_back(c);
    for (int c = CompanyBicLabel; c <= CompanyTaxNoLabel; ++c)
        labels.push_back(c);
    ColourControls(labels, MasterDataColour());
}
} // namespace

const std::vector<CompanyField>& CompanyFields()
{
    // This order is the tab order and the order in which the fields are read and filled; it
    // differs from CompanyColumns(), and the two lists are matched by column name, not position.
    static const std::vector<CompanyField> fields = {
        {"Name1", CompanyName1, "Name1"},
        {"Name2", CompanyName2, "Name2"},
        {"Strasse", CompanyStreet, "Straße"},
        {"Land", CompanyCountry, "Land"},
        {"PLZ", CompanyZip, "PLZ"},
        {"Ort", CompanyCity, "Ort"},
        {"Tel", CompanyPhone, "Telefon"},
        {"Fax", CompanyFax, "Telefax"},
        {"Mail", CompanyMail, "E-Mail Adresse"},
        {"Home", CompanyHome, "Homepage"},
        {"UID", CompanyVatId, "UID-Nummer"},
        {"Steuernummer", CompanyTaxNo, "SteuerNr."},
        {"Bank", CompanyBank, "Bank"},
        {"Kontonummer", CompanyAccount, "Konto-Nummer"},
        {"BLZ", CompanyBankCode, "Bankleitzahl"},
        {"BIC", CompanyBic, "BIC/SWIFT"},
        {"IBAN", CompanyIban, "IBAN"},
        {"Bank2", CompanyBank2, "Bank (Bankverbindung 2)"},
        {"Kontonummer2", CompanyAccount2, "Konto-Nummer (Bankverbindung 2)"},
        {"BLZ2", CompanyBankCode2, "Bankleitzahl (Bankverbindung 2)"},
        {"BIC2", CompanyBic2, "BIC/SWIFT (Bankverbindung 2)"},
        {"IBAN2", CompanyIban2, "IBAN (Bankverbindung 2)"},
        {"Logo", CompanyLogoName, "Firmenlogo"},
    };
    return fields;
}

QString CompanyFieldCaption(const QString& column)
{
    for (const CompanyField& field : CompanyFields())
        if (column == QLatin1String(field.column))
            return QString::fromUtf8(field.caption);
    // A column without a field gives back its own name.
    return column;
}

CompanyDataRecord CompanyRowFromWindow()
{
    CompanyDataRecord row;
    // Every column listed in CompanyFields() is known to CompanyMember, so this write never goes
    // through a null pointer.
    for (const CompanyField& field : CompanyFields())
        *CompanyMember(row, QString::fromLatin1(field.column)) = ui::ControlText(field.control);
    return row;
}

void ShowCompanyRow(const CompanyDataRecord& row)
{
    for (const CompanyField& field : CompanyFields())
        ui::SetControlText(field.control, *CompanyMember(row, QString::fromLatin1(field.column)));
}

bool ShowCompanyLogo(const QString& name)
{
    const QString path = LogoFilePath(name);
    // No path, a failed load or a picture without width all empty the box and return false.
    if (path.isEmpty() || !ui::LoadPicture(CompanyLogoPicture, path) || ui::PictureWidth(CompanyLogoPicture) <= 0) {
        ui::SetControlPicture(CompanyLogoBox, -1);
        return false;
    }
    const PictureSize fitted =
        FitIntoLogoBox(ui::PictureWidth(CompanyLogoPicture), ui::PictureHeight(CompanyLogoPicture));
    // Scaled only when the fit changed a side, so a picture that already fits is shown as loaded.
    if (fitted.width != ui::PictureWidth(CompanyLogoPicture) || fitted.height != ui::PictureHeight(CompanyLogoPicture))
        ui::ScalePicture(CompanyLogoPicture, fitted.width, fitted.height);
    ui::SetControlPicture(CompanyLogoBox, CompanyLogoPicture);
    return true;
}

void ShowStoredCompanyRow(const CompanyDataRecord& row)
{
    ShowCompanyRow(row);
    // The second record is taken by reading the fields back after filling them, so it holds what
    // the controls give back, not only what was put in.
    CompanyWindowShown = {CompanyRecord(row), CompanyRecord(CompanyRowFromWindow())};
}

void OpenCompanyDataWindow()
{
    // Cleared first, so a failed create or read leaves no earlier shown record behind.
    CompanyWindowShown = {};
    ResetTabOrder();
    // When the window is not created, nothing else is set up and no status is shown.
    if (!CreateContentWindow(CompanyDataWindowNo, QStringLiteral("Firmen-Stammdaten"), MasterDataColour(), CreateCompanyControls))
        return;

    const CompanyRead read = ReadCompanyRow();
    if (!read.ok) {
        // On a failed read, CompanyData keeps its values, the new fields stay empty and
        // CompanyWindowShown stays cleared.
        ReportQueryFailure(kReadPlace, read.error, kReadPlaceWithLanguage);
    } else {
        // No row at all reads as empty fields (the row a fresh installation
        // leaves holds only its date).
        CompanyData = read.row;
        ShowStoredCompanyRow(CompanyData);
    }
    // Shown from CompanyData in both cases, so after a failed read the logo comes from the values
    // CompanyData already held.
    ShowCompanyLogo(CompanyData.Logo);

    ui::FocusControl(CompanyName1);
    ui::AddKeyboardShortcut(CompanyDataWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(CompanyDataWindowNo, ui::KeyEnd, CmdQuitKey);
    FinishWindow(CompanyDataWindowNo);
    BindNextFieldKey();
    // The tab order follows CompanyFields(), ending at the logo name field.
    std::vector<int> order;
    for (const CompanyField& field : CompanyFields())
        order.push_back(field.control);
    SetTabOrder(order);
    ShowWindowStatus(QStringLiteral("Firmen-Stammdaten"));
}

} // namespace vendrana::masterdata
