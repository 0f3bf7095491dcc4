#pragma once
// The calculation progress window (window 52): a small dialog with a bar and
// one line of text that the evaluations and the sales lists show while they
// read the document tables. No events are handled meanwhile; the bar and the
// text are set directly.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vendrana::reports {

enum CalculationProgressControl : int {
    CalculationProgressText = 5898,
    CalculationProgressBar = 5899,
};

// Opens window 52 ("Berechnung läuft", bar 0 to 100, text "Berechnung
// Daten") and returns at once. The caller owns it: it sets the bar's maximum
// (ProgressMaximum), its position and the text, and closes the window with
// DestroyNumberedWindow(CalculationProgressWindowNo).
void OpenCalculationProgressWindow();

// The window for one computation: opened with the number of rows to be
// read, one step per row read, closed when the object ends (also after a
// failed read). The display follows every hundredth part of the way and the
// last step, so that a million rows are not slowed by drawing.
class CalculationProgress {
public:
    // `textPrefix` + the key of the row + ")" is the text of each step.
    CalculationProgress(int maximum, QString textPrefix);
    ~CalculationProgress();
    CalculationProgress(const CalculationProgress&) = delete;
    CalculationProgress& operator=(const CalculationProgress&) = delete;

    void SetMaximum(int maximum);
    void Step(const QString& key);
    // The same, the key made by `key()` only for a step that is shown: a
    // million rows need not each make the text of their key.
    template <typename MakeKey>
    void StepWith(const MakeKey& key)
    {
        if (Advance())
            Show(key());
    }
    // `steps` steps at once, ending where as many Steps end: of the steps
    // that Step would show, only the last one is shown (the others would be
    // drawn over at once), its key made by `key(i)` for the i-th of the
    // steps (from 0).
    template <typename MakeKey>
    void StepOver(std::size_t steps, const MakeKey& key)
    {
        const std::int64_t start = position_;
        const std::int64_t end = start + static_cast<std::int64_t>(steps);
        std::int64_t shown = -1;
        if (maximum_ > start && maximum_ <= end)
            shown = maximum_;
        else if (end < maximum_ && end / every_ > start / every_)
            shown = end / every_ * every_;
        if (shown >= 0) {
            position_ = static_cast<int>(shown);
            Show(key(static_cast<std::size_t>(shown - start - 1)));
        }
        position_ = static_cast<int>(end);
    }
    void Close();
    int Position() const { return position_; }

private:
    // One step further; true when this step is shown.
    bool Advance();
    void Show(const QString& key);
    int maximum_;
    int position_ = 0;
    int every_ = 1;
    QString prefix_;
    bool open_ = true;
};

// What the last closed progress window showed (tests): its maximum, the
// position it reached and its last text.
struct ProgressRecord {
    int maximum = -1;
    int position = 0;
    QString text;
};
const ProgressRecord& LastCalculationProgress();
void ResetCalculationProgressRecord();

} // namespace vendrana::reports
