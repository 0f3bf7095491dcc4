#pragma once
// The six evaluation windows (customers, suppliers, articles, product
// groups, users, projects) are one design: a key, a year x month table, a
// "Beleg-Info" tab with the positions of one document kind, and breakdown
// tabs that group the key's documents by a related record. This table holds
// everything that differs between them; the window procedure, the stores and
// the handlers all read it.
#include "app/base/document_kinds.h"
#include "app/reports/evaluations/evaluation_rules.h"

#include <QString>
#include <vector>

namespace vendrana::reports {

enum class EvaluationMember { Customer, Supplier, Article, ProductGroup, User, Project };

// Offsets from the window's base that every member uses alike.
enum EvaluationOffset : int {
    EvalKeyLabel = 0,
    EvalDescription = 1,
    EvalFilterLabel1 = 3,
    EvalFilterLabel2 = 4,
    EvalFilterLabel3 = 5,
    EvalFromLabel = 6,
    EvalToLabel = 7,
    EvalKey = 20,
    EvalFilter1 = 23,
    EvalFilter2 = 24,
    EvalFilter3 = 25,
    EvalFrom = 26,
    EvalTo = 27,
    EvalFirstKindOption = 30,
    EvalYearList = 40,
    EvalDocumentList = 50,
    EvalTabPanel = 60,
    EvalSearch = 90,
    EvalThirdButton = 97,
    EvalFilterButton = 98,
    EvalCancelButton = 99,
};

// What a breakdown groups by.
enum class GroupBy { Article, ProductGroup, Customer, Supplier, User, Project };

// The columns of a breakdown list after its key column.
enum class TabColumns { S6, S5, S4, S3, P4, P3, P2 };

struct EvaluationTab {
    const char* caption;
    int headingOffset;
    const char* heading;
    int fromLabelOffset, fromOffset, toLabelOffset, toOffset;
    int listOffset;
    const char* keyTitle;
    int keyWidth;
    TabColumns columns;
    const char* nameTitle; // the name column of S6 and P4
    GroupBy groupBy;
    int place; // failure place number of its reads

    bool Sales() const { return columns == TabColumns::S6 || columns == TabColumns::S5 || columns == TabColumns::S4 || columns == TabColumns::S3; }
    GroupCells Cells() const;
    // Whether the grouping has a name column (description or address).
    bool HasName() const;
};

struct EvaluationMemberInfo {
    EvaluationMember member;
    int window;
    const char* title;
    const char* statusText;
    int captionLabels[3]; // under +98, +99, +97
    const char* keyCaption;
    bool keyIsCombo;
    const char* descriptionText;
    int descriptionWidth;
    const char* searchCaption; // nullptr: no search button
    const char* yearTooltip;   // followed by the currency when yearTooltipCurrency
    bool yearTooltipCurrency;
    // The combo box filled when the window opens: offset, column, place (0: none).
    int comboOffset;
    int comboPlace;
    std::vector<DocumentKind> kinds; // the kind options in option order
    DocumentKind defaultKind;
    bool oneRowOfKinds; // customer and supplier
    const char* filterCaptions[3];
    int filterX[3];     // one-row layouts: x of the three filter fields
    bool filter2IsCombo;
    DocumentListLayout layout;
    std::vector<EvaluationTab> tabs;
    int thirdPicture;
    const char* thirdPictureFile;
    const char* thirdCaption;
    // Failure places: year table (first, second read), document list at key
    // entry and from "Filter".
    int yearPlaces[2];
    int listPlaceAtKey;
    int listPlaceFromFilter;
    // From the window's line: the first number of its block, and the menu
    // command that opens it (FirstControlOf, MenuCommandOf).
    int base = 0;
    int command = 0;

    int Control(int offset) const { return base + offset; }
    int KindOption(int index) const { return base + EvalFirstKindOption + index; }
    int DefaultKindOption() const;
    // The kind of option control `control`; nullopt for another control.
    std::optional<DocumentKind> KindOfOption(int control) const;
    // The key is upper-cased when taken (customer, supplier, article).
    bool KeyUpperCase() const;
};

const std::vector<EvaluationMemberInfo>& EvaluationMembers();
const EvaluationMemberInfo& MemberInfo(EvaluationMember member);
// The member of an evaluation window; nullptr for any other window.
const EvaluationMemberInfo* MemberOfWindow(int window);

} // namespace vendrana::reports
