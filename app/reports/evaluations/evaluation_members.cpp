/*
 * Builds the descriptions of the six evaluation members (customer, supplier, article, product
 * group, user, project) and the lookups over them. Each entry holds its window's texts, the
 * document kinds its options offer, its default kind, and its breakdown tabs with their columns,
 * grouping and failure places. The list is built once, on the first call to EvaluationMembers; at
 * that point each entry's base control and menu command are read from its window's line.
 * MemberInfo finds an entry by member and MemberOfWindow by window, and both hand out references
 * into that one static list.
 */
#include "app/reports/evaluations/evaluation_members.h"

#include "app/base/message_places.h"
#include "app/base/control_ranges.h"
#include "app/base/windows/reports.h"

namespace vendrana::reports {

// Maps a tab's column layout to the group cells the list is filled with. The names do not match
// one to one: S5 gives S5N, S4 gives S5, S3 gives S4, P3 gives P3N and P2 gives P3, while S6 and
// P4 keep their own names.
GroupCells EvaluationTab::Cells() const
{
    switch (columns) {
    case TabColumns::S6: return GroupCells::S6;
    case TabColumns::S5: return GroupCells::S5N;
    case TabColumns::S4: return GroupCells::S5;
    case TabColumns::S3: return GroupCells::S4;
    case TabColumns::P4: return GroupCells::P4;
    case TabColumns::P3: return GroupCells::P3N;
    case TabColumns::P2: return GroupCells::P3;
    }
    // Reached only for a value outside the listed cases, such as an out-of-range cast, which then
    // gets S4 cells.
    return GroupCells::S4;
}

// Decided by the column layout alone, not by the tab's name-column text. A user tab on S5 has no
// name column text, yet it counts as having a name here.
bool EvaluationTab::HasName() const
{
    return columns == TabColumns::S6 || columns == TabColumns::S5 || columns == TabColumns::P4
           || columns == TabColumns::P3;
}

// Looks up the default kind's index in this member's kinds and turns that index into an option
// control. For the supplier, with kinds {PurchaseOrder, IncomingInvoice, Inquiry} and default
// IncomingInvoice, this gives KindOption(1). If the default is not in the list, the first option
// is chosen.
int EvaluationMemberInfo::DefaultKindOption() const
{
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == defaultKind)
            return KindOption(static_cast<int>(i));
    return KindOption(0);
}

// Reverses an option control to a kind by taking away the window's base and EvalFirstKindOption.
// For example, base + EvalFirstKindOption + 2 gives DeliveryNote for the customer and Inquiry for
// the supplier. Any control outside the kinds' range gives nullopt, so callers may pass any
// control id. This relies on base, which is set only in the list returned by EvaluationMembers.
std::optional<DocumentKind> EvaluationMemberInfo::KindOfOption(int control) const
{
    const int index = control - base - EvalFirstKindOption;
    if (index < 0 || index >= static_cast<int>(kinds.size()))
        return std::nullopt;
    return kinds[static_cast<size_t>(index)];
}

// Only the customer, supplier and article keys are upper-cased. Product group, user and project
// keys keep the case they were typed in.
bool EvaluationMemberInfo::KeyUpperCase() const
{
    return member == EvaluationMember::Customer || member == EvaluationMember::Supplier
           || member == EvaluationMember::Article;
}

namespace {
using K = DocumentKind;
using C = TabColumns;
using G = GroupBy;

// All eight sales and purchase kinds. The article, product group, user and project members offer
// these, while the customer and supplier members offer only their own side's kinds.
const std::vector<DocumentKind> kAllKinds{K::Quote,   K::Order,   K::DeliveryNote,  K::Invoice,
                                          K::CashSale, K::Inquiry, K::PurchaseOrder, K::IncomingInvoice};
// The print image shared by five members; the project member uses the journal image instead.
const char* const kSalesList = "Image\\3_Print_Umsatzliste.bmp";

// MemberInfo indexes the resulting vector by the EvaluationMember value, so the entries must stay
// in the order of the enum's values. The base and command fields are not given here;
// MembersWithTheirLines fills them in afterwards.
std::vector<EvaluationMemberInfo> BuildMembers()
{
    // The tab rows: caption, heading offset and text, "von" label / picker,
    // "bis" label / picker, list, key column, columns, name column, grouping,
    // failure place.
    return {
        {EvaluationMember::Customer, CustomerEvaluationWindowNo,
         "Auswertungen KundenInfo", "Auswertungen Kunden", {9807, 9808, 9809}, "Kunden-Nr.", false, "Name", 700,
         "Suche (F11)", "Umsätze in ", true, EvalFilter2, PlaceCustomerEvaluationCombo,
         {K::Quote, K::Order, K::DeliveryNote, K::Invoice, K::CashSale}, K::Invoice, true,
         {"ArtNr", "Warengruppe", "BelegNr"}, {10, 120, 280}, true, DocumentListLayout::PartnerWithMargin,
         {
             {"Artikel", 11, "Kunden-Auswertung nach Artikel", 12, 42, 13, 43, 51, "ArtikelNr", 100, C::S6,
              "Artikelbezeichnung", G::Article, PlaceCustomerEvaluationByArticle},
             {"Warengruppen", 14, "Kunden-Auswertung nach Warengruppen", 15, 45, 16, 46, 52, "Warengruppe", 120,
              C::S4, nullptr, G::ProductGroup, PlaceCustomerEvaluationByProductGroup},
             {"Projekte", 17, "Kunden-Auswertung nach Projekte", 18, 47, 19, 48, 53, "Projekt", 120, C::S4, nullptr,
              G::Project, PlaceCustomerEvaluationByProject},
         },
         297, kSalesList, "Druck Umsatzliste", {PlaceCustomerEvaluationYearFirst, PlaceCustomerEvaluationYearSecond}, PlaceCustomerEvaluationListAtKey, PlaceCustomerEvaluationListFromFilter},
        {EvaluationMember::Supplier, SupplierEvaluationWindowNo,
         "Auswertungen LieferantenInfo", "Auswertungen Lieferanten", {9827, 9828, 9829}, "Lief.-Nr.", false, "Name",
         700, "Suche (F11)", "EK-Werte in ", true, EvalFilter2, PlaceSupplierEvaluationCombo,
         {K::PurchaseOrder, K::IncomingInvoice, K::Inquiry}, K::IncomingInvoice, true,
         {"ArtNr", "Warengruppe", "BelegNr"}, {10, 130, 300}, true, DocumentListLayout::PartnerWithoutMargin,
         {
             {"Artikel", 11, "Lieferanten-Auswertung nach Artikel", 12, 42, 13, 43, 51, "ArtikelNr", 100, C::P4,
              "Artikelbezeichnung", G::Article, PlaceSupplierEvaluationByArticle},
             {"Warengruppen", 14, "Lieferanten-Auswertung nach Warengruppen", 15, 45, 16, 46, 52, "Warengruppe", 120,
              C::P2, nullptr, G::ProductGroup, PlaceSupplierEvaluationByProductGroup},
             {"Projekte", 17, "Lieferanten-Auswertung nach Projekte", 18, 47, 19, 48, 53, "Projekt", 120, C::P2,
              nullptr, G::Project, PlaceSupplierEvaluationByProject},
         },
         897, kSalesList, "Druck Umsatzliste", {PlaceSupplierEvaluationYearFirst, PlaceSupplierEvaluationYearSecond}, PlaceSupplierEvaluationListAtKey, PlaceSupplierEvaluationListFromFilter},
        {EvaluationMember::Article, ArticleEvaluationWindowNo,
         "Auswertungen ArtikelInfo", "Auswertungen Artikel", {9812, 9813, 9814}, "Artikelnummer", false,
         "Artikelbezeichnung", 700, "Suche (F12)", "Verkaufte Mengen", false, 0, 0, kAllKinds, K::Invoice, false,
         {"Kunden-Nr.", "PLZ", "BelegNr"}, {10, 130, 250}, false, DocumentListLayout::Article,
         {
             {"Kunden", 11, "Artikel-Auswertung nach Kunden", 12, 42, 13, 43, 51, "KundenNr", 100, C::S6, "Name",
              G::Customer, PlaceArticleEvaluationByCustomer},
             {"Lieferanten", 14, "Artikel-Auswertung nach Lieferanten", 15, 44, 16, 45, 52, "LiefNr", 100, C::P4,
              "Name", G::Supplier, PlaceArticleEvaluationBySupplier},
             {"Benutzer", 17, "Artikel-Auswertung nach Verkäufer", 18, 46, 19, 47, 53, "Benutzer", 100, C::S4,
              nullptr, G::User, PlaceArticleEvaluationByUser},
             {"Projekte", 2, "Artikel-Auswertung nach Projekten", 8, 48, 9, 49, 54, "Projekt", 100, C::S4, nullptr,
              G::Project, PlaceArticleEvaluationByProject},
         },
         397, kSalesList, "Druck Umsatzliste", {PlaceArticleEvaluationYearFirst, PlaceArticleEvaluationYearSecond}, PlaceArticleEvaluationListAtKey, PlaceArticleEvaluationListFromFilter},
        {EvaluationMember::ProductGroup, ProductGroupEvaluationWindowNo,
         "Auswertungen WarengruppenInfo", "Auswertungen Warengruppen", {9817, 9818, 9819}, "Warengruppe", true,
         "Warengruppe", 900, nullptr, "Umsätze in ", true, EvalKey, PlaceProductGroupEvaluationCombo, kAllKinds, K::Invoice, false,
         {"Kunden-Nr.", "ArtNr", "BelegNr"}, {10, 130, 250}, false, DocumentListLayout::Group,
         {
             {"Artikel", 11, "Warengruppen-Auswertung nach Artikel", 12, 42, 13, 43, 51, "ArtikelNr", 100, C::S6,
              "Artikelbezeichnung", G::Article, PlaceProductGroupEvaluationByArticle},
             {"Kunden", 21, "Warengruppen-Auswertung nach Kunden", 14, 44, 15, 45, 52, "KundenNr", 100, C::S6, "Name",
              G::Customer, PlaceProductGroupEvaluationByCustomer},
             {"Lieferanten", 22, "Warengruppen-Auswertung nach Lieferanten", 16, 46, 17, 47, 53, "LiefNr", 100,
              C::P4, "Name", G::Supplier, PlaceProductGroupEvaluationBySupplier},
             {"Benutzer", 28, "Warengruppen-Auswertung nach Verkäufer", 18, 48, 19, 49, 54, "Benutzer", 100, C::S4,
              nullptr, G::User, PlaceProductGroupEvaluationByUser},
             {"Projekte", 2, "Warengruppen-Auswertung nach Projekten", 8, 68, 9, 69, 55, "Projekt", 100, C::S4,
              nullptr, G::Project, PlaceProductGroupEvaluationByProject},
         },
         497, kSalesList, "Druck Umsatzliste", {PlaceProductGroupEvaluationYearFirst, PlaceProductGroupEvaluationYearSecond}, PlaceProductGroupEvaluationListAtKey, PlaceProductGroupEvaluationListFromFilter},
        {EvaluationMember::User, UserEvaluationWindowNo, "Auswertungen Benutzer/Bediener",
         "Auswertungen Benutzer", {9822, 9823, 9824}, "Benutzer", true, "Benutzer", 700, nullptr, "Umsätze in ",
         true, EvalKey, PlaceUserEvaluationCombo, kAllKinds, K::Invoice, false, {"Kunden-Nr.", "ArtNr", "BelegNr"}, {10, 130, 250},
         false, DocumentListLayout::Group,
         {
             {"Artikel", 11, "Verkäufer-Auswertung nach Artikel", 12, 42, 13, 43, 51, "ArtikelNr", 100, C::S6,
              "Artikelbezeichnung", G::Article, PlaceUserEvaluationByArticle},
             {"Warengruppen", 21, "Verkäufer-Auswertung nach Warengruppen", 14, 44, 15, 45, 52, "Warengruppe", 140,
              C::S4, nullptr, G::ProductGroup, PlaceUserEvaluationByProductGroup},
             {"Kunden", 22, "Verkäufer-Auswertung nach Kunden", 16, 46, 17, 47, 53, "KundenNr", 100, C::S5, nullptr,
              G::Customer, PlaceUserEvaluationByCustomer},
             {"Lieferanten", 10, "Benutzer-Auswertung nach Lieferanten", 28, 48, 29, 49, 54, "LiefNr", 100, C::P3,
              nullptr, G::Supplier, PlaceUserEvaluationBySupplier},
             {"Projekte", 9, "Verkäufer-Auswertung nach Projekten", 18, 68, 19, 69, 55, "Projekt", 140, C::S4,
              nullptr, G::Project, PlaceUserEvaluationByProject},
         },
         797, kSalesList, "Druck Umsatzliste", {PlaceUserEvaluationYearFirst, PlaceUserEvaluationYearSecond}, PlaceUserEvaluationListAtKey, PlaceUserEvaluationListFromFilter},
        {EvaluationMember::Project, ProjectEvaluationWindowNo, "Auswertungen Projekt",
         "Auswertungen Projekt", {9830, 9831, 9832}, "Projekt", false, "Umsätze", 700, nullptr, "Umsätze in ", true,
         0, 0, kAllKinds, K::Invoice, false, {"Kunden-Nr.", "ArtNr", "BelegNr"}, {10, 130, 250}, false,
         DocumentListLayout::Group,
         {
             {"Artikel", 11, "Projekt-Auswertung nach Artikel", 12, 42, 13, 43, 51, "ArtikelNr", 100, C::S6,
              "Artikelbezeichnung", G::Article, PlaceProjectEvaluationByArticle},
             {"Warengruppen", 21, "Projekt-Auswertung nach Warengruppen", 14, 44, 15, 45, 52, "Warengruppe", 140,
              C::S4, nullptr, G::ProductGroup, PlaceProjectEvaluationByProductGroup},
             {"Kunden", 22, "Projekt-Auswertung nach Kunden", 16, 46, 17, 47, 53, "KundenNr", 100, C::S5, nullptr,
              G::Customer, PlaceProjectEvaluationByCustomer},
             {"Lieferanten", 10, "Projekt-Auswertung nach Lieferanten", 18, 48, 19, 49, 54, "LiefNr", 100, C::P3,
              nullptr, G::Supplier, PlaceProjectEvaluationBySupplier},
             {"Benutzer", 9, "Projekt-Auswertung nach Verkäufer", 28, 68, 29, 69, 55, "Benutzer", 140, C::S3,
              nullptr, G::User, PlaceProjectEvaluationByUser},
         },
         797, "Image\\3_Print_Journal.bmp", "Journaldruck", {PlaceProjectEvaluationYearFirst, PlaceProjectEvaluationYearSecond}, PlaceProjectEvaluationListAtKey, PlaceProjectEvaluationListFromFilter},
    };
}

// A member names its window; the window's line gives its base and the menu
// command that opens it.
std::vector<EvaluationMemberInfo> MembersWithTheirLines()
{
    // The built entries still lack base and command until the loop below runs.
    std::vector<EvaluationMemberInfo> members = BuildMembers();
    for (EvaluationMemberInfo& info : members) {
        // KindOfOption and DefaultKindOption's controls are counted from this base, so an entry
        // must get its base before any option is mapped.
        info.base = FirstControlOf(info.window);
        // The command is the menu command that opens this member's window.
        info.command = MenuCommandOf(info.window);
    }
    return members;
}
} // namespace

// A function-local static is built once, on the first call, and that first initialization is
// thread-safe. Every later call returns the same vector, so references and pointers taken from it
// stay valid for the rest of the program.
const std::vector<EvaluationMemberInfo>& EvaluationMembers()
{
    static const std::vector<EvaluationMemberInfo> members = MembersWithTheirLines();
    return members;
}

// No bounds check is made: the member's value must be below the number of entries, which is six.
const EvaluationMemberInfo& MemberInfo(EvaluationMember member)
{
    return EvaluationMembers()[static_cast<size_t>(member)];
}

// A linear search over the six entries that returns the first whose window matches. The pointer
// points into the static list.
const EvaluationMemberInfo* MemberOfWindow(int window)
{
    for (const EvaluationMemberInfo& info : EvaluationMembers())
        if (info.window == window)
            return &info;
    // The window belongs to no evaluation member, and callers must check for this null.
    return nullptr;
}

} // namespace vendrana::reports
