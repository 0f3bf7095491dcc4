/*
 * Holds the Setup state that the pages share, plus the helpers that turn folders and texts into
 * what Setup writes: the encoded bytes of its text files and the uninstall entry in the registry.
 * It also decides whether a folder already holds an installation and splits a chosen folder into
 * the install folder and its parent. The text files are encoded by one rule, Windows-1252 where
 * the text allows it and UTF-8 with a byte-order mark otherwise.
 */
#include "setup/install_files.h"

#include "platform/os/files.h"
#include "platform/os/launchers.h"
#include "platform/os/registry.h"
#include "platform/text/text.h"

namespace setup {

// The one state that Setup's pages read and write; the client page, for example, leaves its mode
// and folders here.
SetupStateData SetupState;

void ResetSetupState()
{
    // Assigning a default-constructed value brings every field back to its member initialiser, so
    // nothing from an earlier run stays.
    SetupState = SetupStateData{};
}

const QStringList& ButtonPictureNames()
{
    // Built once, on the first call; every caller gets a reference to the same list.
    static const QStringList names = {
        QStringLiteral("10_Neu.bmp"), QStringLiteral("10_Aen.bmp"), QStringLiteral("10_Print.bmp"),
        QStringLiteral("10_Status.bmp"), QStringLiteral("10_Loe.bmp"), QStringLiteral("10_Touch.bmp"),
        QStringLiteral("2_Bar.bmp"), QStringLiteral("2_Clear.bmp"), QStringLiteral("2_Kassierer.bmp"),
        QStringLiteral("2_End.bmp"), QStringLiteral("2a_End.bmp"), QStringLiteral("2_Maestro.bmp"),
        QStringLiteral("2_Kreditkarte.bmp"), QStringLiteral("2_Menge.bmp"), QStringLiteral("2_Rabatt.bmp"),
        QStringLiteral("2_Saldo.bmp"), QStringLiteral("2_Storno.bmp"), QStringLiteral("2_Sofortstorno.bmp"),
        QStringLiteral("2_Retour.bmp"), QStringLiteral("2_Preis.bmp"), QStringLiteral("2_Artikel.bmp"),
        QStringLiteral("2_Drucken.bmp"), QStringLiteral("2_Bruttopreis.bmp"), QStringLiteral("2_Nettopreis.bmp"),
        QStringLiteral("2_Kunde.bmp"), QStringLiteral("2_Lieferant.bmp"), QStringLiteral("3_Abbrechen.bmp"),
        QStringLiteral("3_Auswahl.bmp"), QStringLiteral("3_Buchen_Inventur.bmp"), QStringLiteral("3_Buchen_WE.bmp"),
        QStringLiteral("3_Buchen_Zahlung.bmp"), QStringLiteral("3_Color.bmp"), QStringLiteral("3_Export.bmp"),
        QStringLiteral("3_Filter.bmp"), QStringLiteral("3_Import.bmp"), QStringLiteral("3_Kalkulation.bmp"),
        QStringLiteral("3_Kassastand.bmp"), QStringLiteral("3_Mahnliste.bmp"), QStringLiteral("3_Mahnungen.bmp"),
        QStringLiteral("3_OK.bmp"), QStringLiteral("3_Vorlage.bmp"), QStringLiteral("3_Print.bmp"),
        QStringLiteral("3_Print_Journal.bmp"), QStringLiteral("3_Print_Kundenliste.bmp"),
        QStringLiteral("3_Print_Artikelliste.bmp"), QStringLiteral("3_Print_Umsatzliste.bmp"),
        QStringLiteral("3_Print_Lieferantenliste.bmp"), QStringLiteral("3_Print_OPL.bmp"),
        QStringLiteral("3_Text.bmp"), QStringLiteral("3_Setartikel.bmp"), QStringLiteral("3_Back.bmp"),
        QStringLiteral("3_Kopieren.bmp"), QStringLiteral("4_Mail.bmp"), QStringLiteral("4_Home.bmp"),
        QStringLiteral("4_Docs.bmp"), QStringLiteral("1_Suche.bmp"), QStringLiteral("1_Info.png"),
    };
    return names;
}

ExistingInstallation FindExistingInstallation(const QString& folder)
{
    // Only files count: a folder of that name is no installation.
    const QStringList entries = platform::os::FolderEntries(folder);
    // Both checks must hold: the name must appear in the listing with exactly that case, and it
    // must be a file.
    auto holdsFile = [&](const QString& name) {
        return entries.contains(name, Qt::CaseSensitive) && platform::os::FileExists(folder + name);
    };
    // The database is checked first, so a folder holding both files counts as a database
    // installation.
    if (holdsFile(kDatabaseFileName))
        return ExistingInstallation::DatabaseInstallation;
    if (holdsFile(kMainProgramName))
        return ExistingInstallation::ClientInstallation;
    return ExistingInstallation::NoInstallation;
}

FolderChoice ChooseInstallFolder(const QString& chosen)
{
    const QString folder = platform::os::WithTrailingSlash(chosen);
    // A folder that already ends in the product folder name is taken as the install folder itself,
    // with its parent as the second value; this keeps a repeated choice from nesting the product
    // folder twice.
    if (folder.right(kProductFolderName.size()) == kProductFolderName)
        return {folder, platform::os::ParentFolder(folder)};
    // Otherwise the product folder is added below the chosen folder, which becomes the parent.
    return {folder + kProductFolderName, folder};
}

namespace {

// Windows-1252 as the readers expect; a folder name with a character outside
// that code page is written as UTF-8 behind a byte-order mark instead.
QByteArray TextFileBytes(const QString& text)
{
    // A single character with no Windows-1252 byte (negative result) switches the whole text to
    // UTF-8.
    for (const QChar c : text) {
        if (platform::Windows1252Byte(c) < 0)
            return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    return platform::ToWindows1252(text);
}

} // namespace

QByteArray DbPathFileBytes(const QString& dataFolder)
{
    return TextFileBytes(dataFolder);
}

QByteArray InfoFileBytes(const QString& installFolder, const QString& desktopFolder,
                         const QString& productMenuFolder)
{
    const QString crlf = QStringLiteral("\r\n");
    // Every one of the four lines ends in CR LF, the last one included.
    return TextFileBytes(QStringLiteral("Vendrana ") + kVersionText + crlf + installFolder + crlf + desktopFolder
                         + crlf + productMenuFolder + crlf);
}

QString MainLauncherName()
{
    return platform::os::kMainLauncherName;
}

QString ManualLauncherName()
{
    return platform::os::kManualLauncherName;
}

QString UninstallLauncherName()
{
    return platform::os::kUninstallLauncherName;
}

bool WriteUninstallRegistryEntry(const QString& installFolder)
{
    using platform::os::RegistryRoot;
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("DisplayName"), QStringLiteral("Vendrana")},
        {QStringLiteral("DisplayIcon"), QString()},
        {QStringLiteral("Publisher"), kPublisher},
        {QStringLiteral("URLInfoAbout"), kProductUrl},
        {QStringLiteral("HelpLink"), kProductUrl},
        {QStringLiteral("Contact"), QString()},
        {platform::os::kUninstallStringValue, installFolder + kUninstallProgramName},
    };
    // Values of an older entry do not survive: the key holds exactly these.
    platform::os::DeleteRegistryKey(RegistryRoot::LocalMachine, kUninstallKey);
    // The first write that fails returns false at once; the key then holds only the values written
    // before it.
    for (const auto& [name, value] : values) {
        if (!platform::os::WriteRegistryText(RegistryRoot::LocalMachine, kUninstallKey, name, value))
            return false;
    }
    return true;
}

} // namespace setup
