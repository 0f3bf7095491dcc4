#pragma once
// The six evaluation windows, built from one member table
// (evaluation_members.h). Each procedure builds its window, fills the choice
// lists that do not depend on the key, presets the periods and the document
// kind, and returns; the event loop's evaluation handlers compute and fill
// the lists.
#include "app/reports/evaluations/evaluation_members.h"

namespace vendrana::reports {

void OpenEvaluationWindow(const EvaluationMemberInfo& member);

// The last steps every evaluation window shares: Esc closes, End quits, F12
// and F11 search articles and partners, the window is translated, the
// next-field key bound and `status` shown in the main status bar.
void FinishEvaluationWindow(int window, const QString& status);

// The evaluation colour (Settings.AreaColours entry 8, `Auswertungen_Color`).
int EvaluationColour();

// Every period of the window from one year before today to today: a new key
// starts from the same periods as a freshly opened window, whatever year was
// chosen for the key before.
void ResetEvaluationPeriods(const EvaluationMemberInfo& member);
// Every pair of the window set to 1 January .. 31 December of `year`.
void SetEvaluationYear(const EvaluationMemberInfo& member, int year);
// The filter caption +3 and the titles of the Beleg-Info list for a sales
// or a purchase kind (windows with eight kind options).
void RetitleForKind(const EvaluationMemberInfo& member, DocumentKind kind);
// The checked kind option's kind (the default kind when none is checked).
DocumentKind CheckedKind(const EvaluationMemberInfo& member);
// The list of tab `tab` (0: Beleg-Info).
int TabList(const EvaluationMemberInfo& member, int tab);

} // namespace vendrana::reports
