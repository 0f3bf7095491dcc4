// Standard dialogs with German texts, the clipboard, and the dialog test hook.
#include "platform/os/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_testing.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>
#include <deque>
#include <utility>

namespace platform::ui::test {

namespace {

// While this is false, TakeAnswer returns nothing at once, so every dialog is really shown and
// nothing is recorded.
bool g_scripted = false;
// Scripted answers are consumed from the front only. If the front answer does not fit the dialog
// being asked, it is not skipped: it stays queued for a later dialog, and this dialog gets its
// default answer.
std::deque<ScriptedAnswer> g_answers;
// Message boxes whose text holds the first part take the reply, each time.
std::vector<std::pair<QString, int>> g_standingAnswers;
// Holds each dialog asked while scripted, except those met by a standing answer. ClearAnswers
// leaves it untouched; only ClearDialogRecords empties it.
std::vector<DialogRecord> g_records;

// `wanted` is the kind of dialog being asked and `given` is the kind of the queued answer. For
// example, a queued FileSave answer is taken by an AskFileToOpen call.
bool Fits(DialogKind wanted, DialogKind given)
{
    if (given == DialogKind::Any)
        return true;
    if (given == wanted)
        return true;
    // a file answer serves both file choosers
    return (given == DialogKind::FileOpen || given == DialogKind::FileSave) &&
           (wanted == DialogKind::FileOpen || wanted == DialogKind::FileSave);
}

// Gives the reply a person closing the dialog without choosing would give. It matches
// ShowMessage's own fallbacks: Yes/No gives ReplyNo, Yes/No/Cancel gives ReplyCancel, and anything
// else gives ReplyOK. Every other kind gets reply 0.
ScriptedAnswer DefaultAnswer(DialogKind kind, int flags)
{
    ScriptedAnswer a;
    a.kind = kind;
    if (kind == DialogKind::Message) {
        // The low four bits select the button set, read the same way as in ShowMessage.
        int buttons = flags & 0x0F;
        a.reply = buttons == MessageYesNo ? ReplyNo : (buttons == MessageYesNoCancel ? ReplyCancel : ReplyOK);
    } else if (kind == DialogKind::Text) {
        a.reply = ReplyCancel; // a text question nobody answered is cancelled
    } else {
        a.reply = 0;
    }
    return a;
}

} // namespace

void SetScriptedDialogs(bool on) { g_scripted = on; }
bool ScriptedDialogs() { return g_scripted; }
void PushAnswer(const ScriptedAnswer& answer) { g_answers.push_back(answer); }
// Standing answers go too, but the records of dialogs already asked stay.
void ClearAnswers()
{
    g_answers.clear();
    g_standingAnswers.clear();
}
// Entries are appended and never consumed. When several text parts match, the earliest one added
// wins, because TakeAnswer uses find_if.
void SetStandingAnswer(const QString& textPart, int reply) { g_standingAnswers.emplace_back(textPart, reply); }
int PendingAnswerCount() { return static_cast<int>(g_answers.size()); }
const std::vector<DialogRecord>& DialogRecords() { return g_records; }
void ClearDialogRecords() { g_records.clear(); }

// Tries a standing answer first, then the front of the queue, then the default. Callers put what
// the dialog was given into `text` and `flags`: the file dialogs pass their default path and
// pattern index, and AskFont passes the family and point size.
std::optional<ScriptedAnswer> TakeAnswer(DialogKind kind, const QString& title, const QString& text, int flags)
{
    if (!g_scripted)
        return std::nullopt;
    DialogRecord record;
    record.kind = kind;
    record.title = title;
    record.text = text;
    record.flags = flags;
    ScriptedAnswer answer;
    // The kind test sits inside the lambda, so for any dialog other than a message box nothing
    // matches and the queue is consulted.
    const auto standing =
        std::find_if(g_standingAnswers.begin(), g_standingAnswers.end(),
                     [&](const std::pair<QString, int>& s) { return kind == DialogKind::Message && text.contains(s.first); });
    if (standing != g_standingAnswers.end()) {
        // Answered on the way: not among the dialogs a test reads back.
        answer.kind = kind;
        answer.reply = standing->second;
        return answer;
    }
    // Only the front entry is checked. A kind mismatch makes the dialog unanswered rather than
    // searching further down the queue.
    if (!g_answers.empty() && Fits(kind, g_answers.front().kind)) {
        answer = g_answers.front();
        g_answers.pop_front();
        record.scripted = true;
    } else {
        answer = DefaultAnswer(kind, flags);
        record.unanswered = true;
    }
    record.reply = answer.reply;
    // A colour dialog records its answer as the number in text, so colour 255 becomes "255". Every
    // other kind records the answer's text.
    record.answer = kind == DialogKind::Colour ? QString::number(answer.colour) : answer.text;
    g_records.push_back(record);
    // The record is pushed first, so a callback that reads DialogRecords already sees this dialog.
    // The callback runs before the caller gets the answer.
    if (answer.meanwhile)
        answer.meanwhile();
    return answer;
}

} // namespace platform::ui::test

namespace platform::ui {

using namespace detail;

namespace {

// Prefers the top-level window of the foreground window. When NativeWindow gives nothing, it falls
// back to Qt's active window, which may be null; the dialog then has no parent.
QWidget* OwnerWidget()
{
    QWidget* owner = NativeWindow(ForegroundWindowNumber());
    if (owner)
        return owner->window();
    return QApplication::activeWindow();
}

// A hidden or absent owner is left alone, so closing a dialog never brings up a window that was
// not showing.
void Reactivate(QWidget* owner)
{
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
}

// "Text | *.txt|Alle | *.*" -> {"Text (*.txt)", "Alle (*.*)"}
QStringList NameFilters(const QString& pattern)
{
    QStringList filters;
    const QStringList parts = pattern.split(QLatin1Char('|'));
    // Parts are read two at a time as description and patterns, and a trailing unpaired part is
    // dropped. For example, "Text | *.txt;*.log" becomes "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    // When the pattern holds no complete pair, such as an empty string, one catch-all filter is
    // offered.
    if (filters.isEmpty())
        filters.append(QStringLiteral("Alle Dateien (*)"));
    return filters;
}

QString NativePath(const QString& path)
{
    QString p = path;
    // Backslashes become slashes, so "C:\a\b.txt" becomes "C:/a/b.txt" before QFileInfo reads it.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString RunFileDialog(bool save, const QString& title, const QString& defaultPath, const QString& pattern,
                      int patternIndex)
{
    QWidget* owner = OwnerWidget();
    QFileDialog dialog(owner, title);
    // Qt's own dialog is used because setLabelText only affects that dialog; this is what lets the
    // German labels below show.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet, while opening insists on an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters = NameFilters(pattern);
    dialog.setNameFilters(filters);
    // An index outside the filter list leaves Qt's default selection, the first filter.
    if (patternIndex >= 0 && patternIndex < filters.size())
        dialog.selectNameFilter(filters[patternIndex]);
    QString path = NativePath(defaultPath);
    QFileInfo info(path);
    // A folder path opens there. A file path opens in its folder if that folder exists and
    // preselects the name, so "/tmp/out.txt" opens /tmp with "out.txt" filled in.
    if (!path.isEmpty()) {
        if (info.isDir()) {
            dialog.setDirectory(path);
        } else {
            if (info.dir().exists())
                dialog.setDirectory(info.dir());
            if (!info.fileName().isEmpty())
                dialog.selectFile(info.fileName());
        }
    }
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Speichern") : QStringLiteral("Öffnen"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    QString result;
    // A cancel, or an accept with no file, leaves the result empty, which is how callers see a
    // cancel.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        result = dialog.selectedFiles().first();
    Reactivate(owner);
    return result;
}

} // namespace

QString DisplayLineBreaks(const QString& text)
{
    QString out = text;
    // "\n\r" is replaced before the lone "\r" step, so it becomes one break instead of two.
    // Likewise, "a\r\nb" becomes "a\nb" rather than "a\n\nb".
    out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

int ShowMessage(const QString& title, const QString& text, int flags)
{
    // When scripted, the reply comes straight back and no box is built.
    if (auto answer = test::TakeAnswer(test::DialogKind::Message, title, text, flags))
        return answer->reply;
    QWidget* owner = OwnerWidget();
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(DisplayLineBreaks(text));
    box.setTextFormat(Qt::PlainText);
    // The high four bits pick the icon; any value other than the four listed leaves the box
    // without one.
    int icon = flags & 0xF0;
    if (icon == MessageIconError)
        box.setIcon(QMessageBox::Critical);
    else if (icon == MessageIconQuestion)
        box.setIcon(QMessageBox::Question);
    else if (icon == MessageIconWarning)
        box.setIcon(QMessageBox::Warning);
    else if (icon == MessageIconInfo)
        box.setIcon(QMessageBox::Information);
    int buttons = flags & 0x0F;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* ok = nullptr;
    if (buttons == MessageYesNo || buttons == MessageYesNoCancel) {
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
        if (buttons == MessageYesNoCancel) {
            cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
        } else {
            box.setEscapeButton(no);
        }
        // Flag 256 makes "Nein" the default button (Return answers No).
        box.setDefaultButton((flags & 256) != 0 ? no : yes);
    } else {
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    // A box sizes itself by its text alone; a short text would cut the
    // title in the window manager's title bar (which also holds its buttons).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // For example, a title 100 pixels wide gives a spacer of 100 * 3 / 2 + 150 = 300 pixels.
        // It sits in a new bottom row spanning every column, so the box is at least that wide.
        const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(title) * 3 / 2 + 150;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    box.exec();
    Reactivate(owner);
    // When no known button was clicked, the same reply as DefaultAnswer gives for unanswered boxes
    // follows.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes)
        return ReplyYes;
    if (clicked && clicked == no)
        return ReplyNo;
    if (clicked && clicked == cancel)
        return ReplyCancel;
    if (buttons == MessageYesNo)
        return ReplyNo;
    if (buttons == MessageYesNoCancel)
        return ReplyCancel;
    return ReplyOK;
}

std::optional<QString> AskText(const QString& title, const QString& prompt, const QString& defaultText)
{
    // In the scripted path the default text plays no part: ReplyCancel means cancelled, and any
    // other reply returns the scripted text, which may be empty.
    if (auto answer = test::TakeAnswer(test::DialogKind::Text, title, prompt)) {
        if (answer->reply == ReplyCancel)
            return std::nullopt;
        return answer->text;
    }
    QWidget* owner = OwnerWidget();
    QInputDialog dialog(owner);
    dialog.setWindowTitle(title);
    dialog.setLabelText(DisplayLineBreaks(prompt));
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    std::optional<QString> result;
    if (dialog.exec() == QDialog::Accepted)
        result = dialog.textValue();
    Reactivate(owner);
    return result;
}

QString AskFileToOpen(const QString& title, const QString& defaultPath, const QString& pattern, int patternIndex)
{
    // The pattern index is recorded in the flags slot, so a test can check which filter was
    // offered first.
    if (auto answer = test::TakeAnswer(test::DialogKind::FileOpen, title, defaultPath, patternIndex))
        return answer->text;
    return RunFileDialog(false, title, defaultPath, pattern, patternIndex);
}

QString AskFileToSave(const QString& title, const QString& defaultPath, const QString& pattern, int patternIndex)
{
    // A bare file name is proposed in the user's documents folder (the home
    // folder without one), as a print to a file is: never in the folder the
    // program runs in, its installation folder.
    const QString proposed = !defaultPath.isEmpty() && QFileInfo(defaultPath).isRelative()
                                 ? platform::os::DocumentsFolder() + defaultPath
                                 : defaultPath;
    // The scripted path sees the proposed path, so the record shows the folder the user would have
    // been offered.
    if (auto answer = test::TakeAnswer(test::DialogKind::FileSave, title, proposed, patternIndex))
        return answer->text;
    return RunFileDialog(true, title, proposed, pattern, patternIndex);
}

QString AskFolder(const QString& title, const QString& initialFolder)
{
    QString result;
    // Scripted folder answers also pass through the trailing-slash step below.
    if (auto answer = test::TakeAnswer(test::DialogKind::Folder, title, initialFolder)) {
        result = answer->text;
    } else {
        QWidget* owner = OwnerWidget();
        QFileDialog dialog(owner, title);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setFileMode(QFileDialog::Directory);
        QString initial = NativePath(initialFolder);
        if (QFileInfo(initial).isDir())
            dialog.setDirectory(initial);
        dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Ordner:"));
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Auswählen"));
        dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            result = dialog.selectedFiles().first();
        Reactivate(owner);
    }
    // For example, "/home/a" becomes "/home/a/"; an empty result stays empty so a cancel remains
    // recognisable.
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

std::optional<int> AskColour(int initialColour)
{
    // A negative scripted colour stands for a cancel.
    if (auto answer = test::TakeAnswer(test::DialogKind::Colour, QStringLiteral("Farbe"), QString::number(initialColour)))
        return answer->colour >= 0 ? std::optional<int>(answer->colour) : std::nullopt;
    QWidget* owner = OwnerWidget();
    // With no initial colour (any negative value), the chooser starts on white.
    QColorDialog dialog(initialColour >= 0 ? QColorFromColour(initialColour) : QColor(Qt::white), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(QStringLiteral("Farbe"));
    std::optional<int> result;
    if (dialog.exec() == QDialog::Accepted)
        result = ColourFromQColor(dialog.selectedColor());
    Reactivate(owner);
    return result;
}

FontChoice AskFont(const QString& family, int points, int flags)
{
    FontChoice choice;
    // The point size is recorded in the flags slot.
    if (auto answer = test::TakeAnswer(test::DialogKind::Font, QStringLiteral("Schriftart"), family, points)) {
        // scripted answer text: "family|points|flags"
        const QStringList parts = answer->text.split(QLatin1Char('|'));
        // An empty scripted text means cancelled, and `chosen` stays false. "Arial|12|1" gives
        // family Arial, 12 points and flags 1; missing parts read as empty or 0.
        if (!answer->text.isEmpty()) {
            choice.chosen = true;
            choice.family = parts.value(0);
            choice.points = parts.value(1).toInt();
            choice.flags = parts.value(2).toInt();
            // Only a scripted answer can set the colour. The real dialog below never sets it, so
            // it stays 0.
            choice.colour = answer->colour < 0 ? 0 : answer->colour;
        }
        return choice;
    }
    QWidget* owner = OwnerWidget();
    // An empty family falls back to the application font, and a size of 0 or less keeps that
    // font's default size.
    QFont initial(family.isEmpty() ? QApplication::font().family() : family);
    if (points > 0)
        initial.setPointSize(points);
    // Only bold and italic are taken from `flags` for the starting font; underline and strike-out
    // are read back from the user's choice.
    initial.setBold(flags & FontBold);
    initial.setItalic(flags & FontItalic);
    QFontDialog dialog(initial, owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(QStringLiteral("Schriftart"));
    if (dialog.exec() == QDialog::Accepted) {
        QFont f = dialog.selectedFont();
        choice.chosen = true;
        choice.family = f.family();
        choice.points = f.pointSize();
        choice.flags = (f.bold() ? FontBold : 0) | (f.italic() ? FontItalic : 0) |
                       (f.underline() ? FontUnderline : 0) | (f.strikeOut() ? FontStrikeOut : 0);
    }
    Reactivate(owner);
    return choice;
}

void CopyTextToClipboard(const QString& text)
{
    // With no clipboard available, the text is silently dropped.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString ClipboardText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With no clipboard available, the result is an empty string.
    return clipboard ? clipboard->text() : QString();
}

} // namespace platform::ui
