#pragma once
// The records that the main program keeps process-wide: one instance each,
// shared by the shell, the event loop and the window procedures of every
// subsystem. They are plain data; the procedures that fill them live in the
// module that owns each record (see the comment above each one).
//
// Arrays that the program indexes from 1 (rights, print options, labels, ...)
// keep an unused element 0 so that `Session.Rights[3]` is right 3.
//
// Work arrays that the original design sized by fixed slot counts (document
// positions for printing, VAT slots, collected rows) are growable containers
// here: there is no upper limit on positions or rates.
#include "platform/os/installation.h"
#include "app/base/document_kinds.h"
#include "app/shell/user_rights.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace vendrana {

// ---------------------------------------------------------------------------
// Application environment (filled once at start-up).

struct AppEnvironmentRecord {
    // The process's current folder at start, with a trailing "/" (the
    // launchers start the program in the installation folder). DB_Path.txt,
    // the splash logo "Vendlogo.jpg", the first-steps picture, the manual and
    // the installation's local settings file "Vendrana.conf" are found there.
    QString ProgramFolder;
    // The first line of DB_Path.txt with "\" turned into "/" and a trailing
    // "/" ensured; empty when the file is missing (the data files are then
    // looked for in the program folder). Use DataPath() to build file names.
    QString DataFolder;
    // "Version 4.2.0".
    QString VersionText;
};
inline AppEnvironmentRecord AppEnvironment;

// The data folder prefix joined with a relative name such as "vendbase1.db",
// "Image\\3_OK.bmp" or a language file name; every "\" becomes "/". With an
// empty (or relative) data folder the name is resolved in the program folder.
QString DataPath(const QString& relative);
// The program folder joined with a relative name ("Vendlogo.jpg", ...).
QString ProgramPath(const QString& relative);

inline const QString ProductName = QStringLiteral("Vendrana");
inline const QString& DatabaseFileName = platform::os::kDatabaseFileName;

// ---------------------------------------------------------------------------
// Window, layout and loop state.

struct UiStateRecord {
    // Working area: monitor 0 at start-up, then the main window's size setting.
    int ScreenWidth = 1024;
    int ScreenHeight = 768;
    // ScreenWidth / 1024 and ScreenHeight / 768, each at most 1.0 (main window).
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    // The content window in front; 0 when none (the close handlers reset it).
    int CurrentChildWindow = 0;
    // The next-field key (command 150) walks slots 1..n; slot 0 is unused.
    // Entry window procedures call ResetTabOrder() and fill slots from 1 on.
    std::vector<int> TabOrder = std::vector<int>(101, 0);
    // The loop ends when it is set.
    bool QuitFlag = false;
    // EventCode of the current loop turn.
    int CurrentEvent = 0;
    // ForegroundWindowNumber of the current turn (-1: another process in front).
    int ActiveWindowNo = -1;
};
inline UiStateRecord UiState;

// Clears the tab order (101 slots, all 0).
void ResetTabOrder();
// Puts `control` into slot `slot` (from 1), growing the table as needed.
void SetTabOrderSlot(int slot, int control);

// ---------------------------------------------------------------------------
// Message channel (see app/shell/messages.h for the procedures).

struct MessagesRecord {
    // Translation slots 1..9 (0 and 10 unused). A caller puts the German pieces
    // of one message here, calls TranslateMessageTexts and rebuilds the message.
    // Slots are not cleared between messages.
    std::array<QString, 11> MsgText;
    // The message being reported; empty when none is pending.
    QString LastError;
    // The last insert, update or delete statement issued, for the log. Always
    // the statement text with "?" placeholders, never bound values.
    QString LastSql;
};
inline MessagesRecord Messages;

// ---------------------------------------------------------------------------
// Logged-in user.

struct SessionRecord {
    // The logged-in user; set only when name and password matched.
    QString UserName;
    // Rights[1..8] in the order of UserRight; Rights[0] unused.
    std::array<int, 9> Rights{};
    // Name of the user's language file in the data folder; empty: German.
    QString LanguageFile;
    QString UserPhone;
    QString UserMail;
};
inline SessionRecord Session;

// True when right `right` of Session.Rights is 1.
bool HasRight(UserRight right);

// ---------------------------------------------------------------------------
// Settings of the single `Einstellungen` row (see app/shell/settings.h).

// The characters of `Belegdruck_Einstellungen`.
enum class PrintOption : int {
    PrintOptLogoPosition = 1,        // 0 ohne Logo, 1 zentriert, 2 linksbündig, 3 rechtsbündig
    PrintOptFooterLayout = 2,        // 0 ohne Fußzeilen, 1 zentriert, 2 linksbündig, 3 rechtsbündig
    PrintOptClerk = 3,               // "Sachbearbeiter drucken"
    PrintOptDeliveryNotePrices = 4,  // "Einzelpreis auf Lieferschein drucken"
    PrintOptInquiryPrices = 5,       // "Anfrage mit Preisen drucken"
    PrintOptArticleNo = 6,           // "Artikelnummer drucken"
    PrintOptEan = 7,                 // "EAN-Nummer drucken"
    PrintOptInquiryToCustomers = 8,  // "Belegart 'Anfrage' mit Kunden-Adressen"
    PrintOptBank2Text = 9,           // "Text statt Bankverbindung2 drucken"
    PrintOptOwnUid = 10,             // "Eigene UID drucken"
    PrintOptCustomerUid = 11,        // "Kunden-UID drucken"
    PrintOptSalesperson = 12,        // "Verkäufer drucken"
    PrintOptPaymentDate = 13,        // "Zahlungstermin drucken"
    PrintOptVatPerPosition = 14,     // "Mwst-Satz pro Position drucken"
    PrintOptProject = 15,            // "Projekt-Bezeichnung drucken"
};

struct SettingsRecord {
    QString WindowMode;                             // Fenster
    std::array<int, 6> DocListColumns{0, 1, 1, 1, 0, 0}; // Belegliste [1..5]
    QString DocFont = QStringLiteral("Arial");      // Beleg_Font
    std::array<int, 16> PrintOptions{};             // Belegdruck_Einstellungen [1..15]
    QString Bank2Text;                              // FText (loaded by the options window)
    std::array<int, 9> PrintPictureByType{};        // ArtBild_Prt [1..8], by label index
    std::array<int, 4> InfoCenterOptions{};         // InfoCenter [1..3]
    QString ToleranceDays;                          // Toleranztage
    std::array<int, 11> AreaColours{};              // AN_Color .. Touch_Color [1..10]
    QString NextFieldKey;                           // Bearbeiten: "TAB", "ENTER" or "BILD"
    QString DocCopies;                              // Belegkopien
    QString ReceiptPrinter;                         // Bondrucker ("kein Bondruck": none)
    int QtyDecimals = 0;                            // Kommastellen
    int AmountDecimals = 2;                         // Kommastellen
    QString Currency;                               // Waehrung
    QString ForeignCurrency;                        // Fremdwaehrung
    QString ExchangeRate;                           // Kurs, "," turned into "."
    int MarginLeft = 0;                             // Seitenrand, mm
    int MarginTop = 0;                              // Seitenrand2, mm
    int LogoZoom = 0;                               // Logo_Zoom, percent
};
inline SettingsRecord Settings;

// True when print option `option` is set (non-zero).
bool PrintOptionSet(PrintOption option);

// Names of the document kinds and print titles, DocLabel[1..14]:
// 1 Angebot, 2 Auftrag, 3 Lieferschein, 4 Rechnung, 5 Barverkauf,
// 6 Bestellung, 7 Eingangsrechnung, 8 Anfrage, 9 Retourschein, 10 Gutschrift,
// 11 Barauszahlung, 12 Mahnung, 13 "2. Mahnung", 14 "Letzte Mahnung".
struct DocLabelsRecord {
    std::array<QString, 15> DocLabel;
};
inline DocLabelsRecord DocLabels;

// The row of `Firmenstamm` (every column but `Datum`). The login fills the
// address part; the company window and document printing fill the rest.
struct CompanyDataRecord {
    QString Name1, Name2, Strasse, Land, PLZ, Ort, Home, Mail, Tel, Fax, UID, Kontonummer, BLZ,
        Bank, Kontonummer2, BLZ2, Bank2, Logo, BIC, IBAN, BIC2, IBAN2, Steuernummer;
};
inline CompanyDataRecord CompanyData;

// The current article, customer and supplier records belong to the master
// data (app/masterdata/current_records.h).

// ---------------------------------------------------------------------------
// State of the open document (owned by the event loop).

struct OpenDocumentRecord {
    // Kind code of the document worked on (also the control base of its
    // window), or a touch base 8200..8900 in the touch entry window.
    int CurrentDocBase = 0;
    QString CurrentDocumentNumber;
    // false: new (the next head save inserts); true: existing (the next save updates).
    bool EditExistingDoc = false;
    // Position being entered or changed; 0 while the head has not been stored
    // from this window yet.
    int CurrentPositionNumber = 0;
    QString CurrentPartnerNo;
    // The kind's counter as read when the window opened, or "Inaktiv".
    QString DocNumberCounter;
    // Serial number of the position being entered (upper case).
    QString PositionSerialNo;
    // `Lieferpauschale` and VAT rate (decimal point) of the chosen delivery condition.
    QString DeliveryChargeAmount;
    QString DeliveryChargeVatRate;
    // Whether the last head step changed the document's delivery terms: only
    // then may the stored delivery charge become the new terms' standard
    // (a merged charge of a collective invoice, a charge typed by hand stay).
    bool DeliveryTermsChanged = false;
    // The stored head each window of a kind shows (the desk may have the
    // windows of several kinds open), under its number, as the window read
    // it or last wrote it itself. Every write the window makes to the
    // document by its number checks it first: another workstation may have
    // deleted the document, and a new one may have taken its number.
    struct ShownHeadEntry {
        QString number;
        HeadFingerprint head;
    };
    std::map<DocumentKind, ShownHeadEntry> ShownHeads;

    // The head the window of `kind` showed under `number`; nullopt when it
    // shows no stored head under that number (nothing to compare).
    std::optional<HeadFingerprint> ShownHead(DocumentKind kind, const QString& number) const
    {
        const auto it = ShownHeads.find(kind);
        if (it == ShownHeads.end() || number.isEmpty() || it->second.number != number)
            return std::nullopt;
        return it->second.head;
    }
    // Remembers (or, with nullopt, forgets) the head the window of `kind` shows.
    void KeepShownHead(DocumentKind kind, const QString& number, const std::optional<HeadFingerprint>& head)
    {
        if (head && !number.isEmpty())
            ShownHeads[kind] = {number, *head};
        else
            ShownHeads.erase(kind);
    }
};
inline OpenDocumentRecord OpenDocument;

// Head values of the document open in a document or touch window.
struct OpenDocumentHeadRecord {
    QString Datum, Adresse, Lieferadresse, LK, ZK, Benutzer, Projekt, Lieferschein, Rechnung;
};
inline OpenDocumentHeadRecord OpenDocumentHead;

// The entry selected on the InfoCenter.
struct InfoCenterSelectionRecord {
    int SelectedRow = -1;
    QString SelectedStatus;
    QString SelectedText;
    QString SelectedDate;
    // The head of the selected document as the status window read it when it
    // opened: its OK changes the status of that document only.
    std::optional<HeadFingerprint> SelectedHead;
};
inline InfoCenterSelectionRecord InfoCenterSelection;

// The touch till.
struct TillStateRecord {
    int TouchKeyPageOffset = 0;     // offset of the shown key layer, a multiple of 25
    int TouchKeyCount = 0;          // number of `Tastenbelegung` rows
    QString TillPaymentKind;        // "", "Rückgeld", "BAR", "MAESTRO", "KREDITKARTE"
    QString TillRestText;           // rest as shown, AmountDecimals decimals
    QString TillChangeText;         // change as shown, AmountDecimals decimals
    QString PendingPositionPrefix;  // "STORNO " or "RETOUR ", empty when none
    QString TillName;               // this workstation's till (TillName()), read when the till opens
};
inline TillStateRecord TillState;

// Resets every record above to its start-up state (start-up and tests).
void ResetSharedState();

} // namespace vendrana
