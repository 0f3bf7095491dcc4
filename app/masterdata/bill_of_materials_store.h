#pragma once
// The bill of materials of a set article (table `Stueckliste`: `Setartikel`,
// `ArtNr`, `Menge`, `Typ`): its rules and its reads and writes. Every change
// runs in one BEGIN IMMEDIATE transaction together with the checks it
// depends on.
#include <QString>
#include <optional>
#include <vector>

namespace vendrana::masterdata {

// Print modes of a set (`Typ`): components not printed / printed as single
// positions on documents.
inline const QString SetPrintModeHidden = QStringLiteral("SET1");
inline const QString SetPrintModePrinted = QStringLiteral("SET2");

// ---------------------------------------------------------------------------
// Rules


// A description on one line: every CR LF, then every LF, then every CR
// becomes "  |  ", the text being cut to its first `maxLength` characters
// after each of the three steps.
QString FlattenDescription(const QString& text, int maxLength);

// ---------------------------------------------------------------------------
// Reads

struct BomComponent {
    QString number, description, quantity, type;
};
struct [[nodiscard]] BomComponentsRead {
    bool ok = false;
    QString error;
    std::vector<BomComponent> components; // table order; quantity with qtyDecimals decimals
};
// The components of set `setNumber` whose article still exists.
BomComponentsRead ReadBomComponents(const QString& setNumber, int qtyDecimals);

struct [[nodiscard]] BomQuantityRead {
    bool ok = false;
    QString error;
    std::optional<QString> quantity; // the stored quantity, nullopt when not in the set
};
BomQuantityRead ReadComponentQuantity(const QString& setNumber, const QString& componentNumber);

// ---------------------------------------------------------------------------
// Writes

enum class BomRefusal {
    None,
    OwnComponent, // the set itself as its component
    Cycle,        // the component contains the set, directly or through its own sets
    UnknownArticle, // no article has the component's number
    HeldMeanwhile,  // an add of a component the set holds already (added elsewhere meanwhile)
    ChangedMeanwhile, // a delete of a component whose quantity was changed elsewhere since it was shown
    GoneMeanwhile,    // a delete of a component removed elsewhere since it was shown
};

enum class BomEntryMode { Add, Change };

struct BomEntry {
    BomEntryMode mode = BomEntryMode::Add;
    QString number;   // component
    QString quantity; // as stored
};

struct BomSave {
    QString setNumber;
    std::optional<BomEntry> entry;
    // The print mode to write into every row of the set (OK).
    std::optional<QString> printMode;
};

enum class BomStep { None, Entry, PrintMode };

struct [[nodiscard]] BomWrite {
    bool ok = false;            // committed
    BomRefusal refusal = BomRefusal::None;
    BomStep failedStep = BomStep::None;
    QString error;
    QString sql;                // the failed statement, or the last one that ran
    QString storedQuantity;     // HeldMeanwhile, ChangedMeanwhile: the component's quantity as stored (as the list shows it)
};

// The entry (checked: not the set itself, no cycle; an add inserts, a change
// updates the component's rows, which must exist) and the print mode, in
// one transaction: all of it is stored or nothing.
BomWrite SaveBom(const BomSave& save);
// Deletes the component's rows of the set, when they are still as the list
// shows them (`shownQuantity`, with `qtyDecimals`): a component changed or
// removed elsewhere since is not deleted (ChangedMeanwhile, GoneMeanwhile),
// checked inside the delete's transaction.
BomWrite DeleteBomComponent(const QString& setNumber, const QString& componentNumber, const QString& shownQuantity,
                            int qtyDecimals);

inline const QString kInsertBomSql =
    QStringLiteral("INSERT INTO Stueckliste (Setartikel, ArtNr, Menge) VALUES (?, ?, ?)");
inline const QString kUpdateBomQuantitySql =
    QStringLiteral("UPDATE Stueckliste SET Menge = ? WHERE ArtNr = ? AND Setartikel = ?");
inline const QString kUpdateBomTypeSql = QStringLiteral("UPDATE Stueckliste SET Typ = ? WHERE Setartikel = ?");
inline const QString kDeleteBomSql = QStringLiteral("DELETE FROM Stueckliste WHERE ArtNr = ? AND Setartikel = ?");

} // namespace vendrana::masterdata
