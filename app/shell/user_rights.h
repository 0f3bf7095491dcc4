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

constexpr int RightIndex(UserRight right) { return static_cast<int>(right); }

} // namespace vendrana
