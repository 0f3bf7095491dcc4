#pragma once
// The bill-of-materials dialog (window 98, "Stückliste"): the components of
// a set article with their quantities, the set's print mode and the print of
// the list. A modal dialog with its own event loop.
#include "app/base/seam.h"

#include <QString>
#include <functional>
#include <optional>

namespace vendrana::masterdata {

enum BillOfMaterialsControl {
    BomSetNumber = 4900,
    BomNumberLabel = 4901,
    BomQuantityLabel = 4902,
    BomPrintModeCheck = 4903,
    BomDescription = 4904,
    BomComponentDescriptionLabel = 4905,
    BomComponentDescription = 4906,
    BomPurchasePriceCheck = 4907,
    BomSalesPriceCheck = 4908,
    BomPrintOptionsLabel = 4909,
    BomComponentNumber = 4911,
    BomQuantity = 4912,
    BomList = 4915,
    BomSearchButton = 4920,
    BomSaveEntryButton = 4925,
    BomPrintButton = 4927,
    BomOk = 4928,
    BomCancel = 4929,
    BomOkCaption = 9864,
    BomCancelCaption = 9865,
    BomPrintCaption = 9866,
};

// What the print of a bill of materials needs: the set and the price
// columns chosen in the dialog.
struct BillOfMaterialsPrintRequest {
    QString setNumber;
    bool purchasePrices = false; // "EK-Preis"
    bool salesPrices = false;    // "VK-Preis"
};
using BillOfMaterialsPrinter = std::function<void(const BillOfMaterialsPrintRequest&)>;
// The list print lives with the other list prints, above the master data;
// it registers itself here (a seam: "Drucken" without one is a program
// fault).
void SetBillOfMaterialsPrinter(BillOfMaterialsPrinter printer);

// The variant (attribute) choice for a component that has attributes: runs
// for CurrentArticle over the dialog and returns the chosen article number
// (a variant, or the article itself when no value was chosen); nullopt when
// it was closed without a choice. The document dialogs (above the master
// data) register it (a seam: a component with attributes without one is a
// program fault).
using BillOfMaterialsVariantChooser = std::function<std::optional<QString>(int frontWindow)>;
void SetBillOfMaterialsVariantChooser(BillOfMaterialsVariantChooser chooser);

// Runs the dialog for the set article `setNumber` (an existing article) and
// returns when it ends (OK, Abbrechen, Drucken or its close box). Component
// changes are stored at once; OK also stores the print mode. Afterwards
// CurrentArticle holds the set article again (loaded anew).
void RunBillOfMaterialsDialog(const QString& setNumber);

} // namespace vendrana::masterdata
