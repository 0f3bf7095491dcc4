/*
 * Runs window 52 during long reads. A CalculationProgress opens the window in its constructor,
 * draws only every hundredth part of its maximum and the last step, and closes the window in Close
 * or in its destructor. Each shown step and Close also write the shared LastProgress, which
 * LastCalculationProgress returns after the window is gone. The constructor and
 * ResetCalculationProgressRecord clear that record. Drawing switches the control target to window
 * 52 and back, because the caller's window stays the current one.
 */
#include "app/reports/evaluations/calculation_progress.h"

#include "app/base/windows/documents.h"
#include "app/base/windows/shell.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <utility>

namespace vendrana::reports {

namespace ui = platform::ui;

namespace {
// One record for every instance: constructing a new progress object clears what the previous one
// left.
ProgressRecord LastProgress;
}

void OpenCalculationProgressWindow()
{
    // If the dialog cannot be created, the object still counts steps, but WindowExists fails, so
    // nothing is drawn.
    if (!ui::CreateNumberedWindow(CalculationProgressWindowNo, 443, 262, 353, 121,
                                  QStringLiteral("Berechnung läuft"), ui::DialogStyle, MainWindowNo))
        return;
    ui::CreateProgressBar(CalculationProgressBar, 30, 60, 280, 20, 0, 100);
    ui::CreateLabel(CalculationProgressText, 30, 30, 280, 20, QStringLiteral("Berechnung Daten"), ui::LabelCentred);
    // Events are processed once so the dialog appears before the caller's read blocks.
    ui::ProcessPendingUiEvents();
}

CalculationProgress::CalculationProgress(int maximum, QString textPrefix) : prefix_(std::move(textPrefix))
{
    LastProgress = {};
    OpenCalculationProgressWindow();
    SetMaximum(maximum);
}

CalculationProgress::~CalculationProgress()
{
    Close();
}

void CalculationProgress::SetMaximum(int maximum)
{
    // A negative maximum counts as 0. every_ is one hundredth of it, at least 1: 25 000 rows draw
    // every 250th step, while 50 rows draw every step.
    maximum_ = std::max(0, maximum);
    every_ = std::max(1, maximum_ / 100);
    LastProgress.maximum = maximum_;
    if (open_ && ui::WindowExists(CalculationProgressWindowNo)) {
        const int target = ui::SetControlTargetWindow(CalculationProgressWindowNo);
        // The bar's range of 0 to 100 from creation is replaced by the row count.
        ui::SetControlAttribute(CalculationProgressBar, ui::ProgressMaximum, maximum_);
        ui::SetControlTargetWindow(target);
    }
}

bool CalculationProgress::Advance()
{
    // With maximum 1000 and every_ 10, steps 10, 20 and so on up to 1000 are shown. With maximum
    // 0, no step is shown.
    ++position_;
    // Rows beyond the counted maximum (rows added meanwhile) are not drawn:
    // the bar stands at its end already.
    return position_ <= maximum_ && (position_ % every_ == 0 || position_ == maximum_);
}

void CalculationProgress::Step(const QString& key)
{
    if (Advance())
        Show(key);
}

void CalculationProgress::Show(const QString& key)
{
    LastProgress.position = position_;
    // The text is recorded even while the window is closed, so the record holds what the step
    // would have shown.
    LastProgress.text = prefix_ + key + QLatin1Char(')');
    if (!open_ || !ui::WindowExists(CalculationProgressWindowNo))
        return;
    const int target = ui::SetControlTargetWindow(CalculationProgressWindowNo);
    ui::SetControlState(CalculationProgressBar, position_);
    ui::SetControlText(CalculationProgressText, LastProgress.text);
    ui::SetControlTargetWindow(target);
    ui::ProcessPendingUiEvents();
}

void CalculationProgress::Close()
{
    // Close acts only once, so the destructor after an explicit Close does nothing.
    if (!open_)
        return;
    open_ = false;
    // The position recorded is the last step counted, which may lie between shown steps or beyond
    // the maximum.
    LastProgress.position = position_;
    if (ui::WindowExists(CalculationProgressWindowNo))
        ui::DestroyNumberedWindow(CalculationProgressWindowNo);
}

const ProgressRecord& LastCalculationProgress()
{
    return LastProgress;
}

void ResetCalculationProgressRecord()
{
    LastProgress = {};
}

} // namespace vendrana::reports
