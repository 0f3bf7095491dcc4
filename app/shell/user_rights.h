#pragma once
// The eight rights of a user: the positions of `Benutzer.Berechtigungen`.
namespace vendrana {

enum class UserRight : int {
    None = 0,                // no right needed
    RightVoid = 1,           // "Storno"
    RightPurchasing = 2,     // "Bestellwesen"
    RightPurchasePrices = 3, // "Kalkulation (EK-Preise)"
    RightOpenItems = 4,      // "Offene Posten Verwaltung"
    RightMasterData = 5,     // "Stammdaten verwalten"
    RightSettings = 6,       // "Grundeinstellungen"
    RightUserAdmin = 7,      // "Benutzerverwaltung"
    RightTouchTill = 8,      // "Touch-Kassa"
};

// The backup and the restore of the whole database file need the same
// right: a backup holds every table, the users' password hashes included,
// and a restore replaces them all (app/shell/guarded_data.h says which
// right guards which table).
inline constexpr UserRight kWholeDatabaseRight = UserRight::RightSettings;

constexpr int RightIndex(UserRight right) { return static_cast<int>(right); }

} // namespace vendrana
