// Entries of combo boxes and list boxes, pages of tab panels and lines of
// text editors.
#include "platform/ui/ui_control_internal.h"
#include "platform/ui/ui_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

namespace platform::ui {

using namespace detail;

// ---------------------------------------------------------------------------
// Combo boxes and list boxes

int AddComboEntry(int control, const QString& text, int position)
{
    // An unknown control gives -1, as does a control that is neither a combo box nor a list box,
    // so the result alone does not tell the two cases apart.
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return -1;
    Suppress quiet;
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data())) {
        int count = combo->count();
        // A position outside 0..count appends. With 3 entries, position 7 or -1 gives index 3,
        // while position 1 inserts before the second entry.
        int index = position < 0 || position > count ? count : position;
        // The edit text is read before inserting, because inserting the first entry into an empty
        // combo box makes that entry current and so changes currentText.
        QString editText = combo->isEditable() ? combo->currentText() : QString();
        combo->insertItem(index, text);
        if (c->flags & ComboSorted) {
            // In a sorted combo box the requested place is lost once the model is sorted, so the
            // index is looked up again by text. With entries "b" and "d", adding "c" returns 1.
            // When equal texts exist, findText gives the first of them.
            combo->model()->sort(0);
            index = combo->findText(text);
        }
        if (combo->isEditable()) {
            // adding an entry never changes what the user sees in the edit part
            combo->setCurrentIndex(-1);
            // Setting the index to -1 empties the edit part, so the saved text can only be put
            // back after that call.
            combo->setEditText(editText);
        } else if (count == 0) {
            combo->setCurrentIndex(-1);
        }
        return index;
    }
    if (auto* list = qobject_cast<QListWidget*>(c->widget.data())) {
        int count = list->count();
        // List boxes clamp the position the same way and have no sorted case, so the returned
        // index is either the place asked for or the end.
        int index = position < 0 || position > count ? count : position;
        list->insertItem(index, text);
        return index;
    }
    return -1;
}

void RemoveComboEntry(int control, int index)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    // takeItem hands the removed item to the caller, so it is deleted here. When takeItem gives
    // null, the delete does nothing.
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        combo->removeItem(index);
    else if (auto* list = qobject_cast<QListWidget*>(c->widget.data()))
        delete list->takeItem(index);
}

void ClearComboEntries(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(c->widget.data()))
        list->clear();
}

int ComboEntryCount(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return 0;
    // Zero stands alike for an unknown control, another kind of control and an empty box.
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        return combo->count();
    if (auto* list = qobject_cast<QListWidget*>(c->widget.data()))
        return list->count();
    return 0;
}

QString ComboEntryText(int control, int index)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return QString();
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        return combo->itemText(index);
    // The row is checked first because item gives null for a row outside the list, and such a row
    // reads as empty text.
    if (auto* list = qobject_cast<QListWidget*>(c->widget.data()))
        return list->item(index) ? list->item(index)->text() : QString();
    return QString();
}

void SetComboEntryText(int control, int index, const QString& text)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    // The list branch tests list itself in its condition because the init-statement runs even when
    // the cast fails. A missing row is skipped rather than dereferenced.
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        combo->setItemText(index, text);
    else if (auto* list = qobject_cast<QListWidget*>(c->widget.data()); list && list->item(index))
        list->item(index)->setText(text);
}

// ---------------------------------------------------------------------------
// Tab panels

int AddTabPage(int control, const QString& title)
{
    ControlRecord* c = ResolveControl(control);
    // The kind test guards the static_cast below, which takes a tab panel's widget to be a
    // QTabWidget. Any other control gives -1.
    if (!c || c->kind != ControlKind::TabPanel)
        return -1;
    Suppress quiet;
    auto* tabs = static_cast<QTabWidget*>(c->widget.data());
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    // addTab appends, takes the page as its child and returns the new page's index, so a panel
    // with two pages returns 2.
    return tabs->addTab(page, title);
}

int TabPageCount(int control)
{
    ControlRecord* c = ResolveControl(control);
    // A control that is not a tab panel counts as having no pages.
    return c && c->kind == ControlKind::TabPanel ? static_cast<QTabWidget*>(c->widget.data())->count() : 0;
}

QString TabTitle(int control, int page)
{
    ControlRecord* c = ResolveControl(control);
    return c && c->kind == ControlKind::TabPanel ? static_cast<QTabWidget*>(c->widget.data())->tabText(page) : QString();
}

void SetTabTitle(int control, int page, const QString& title)
{
    ControlRecord* c = ResolveControl(control);
    if (c && c->kind == ControlKind::TabPanel)
        static_cast<QTabWidget*>(c->widget.data())->setTabText(page, title);
}

// ---------------------------------------------------------------------------
// Text editors

void AddEditorLine(int control, const QString& text, int position)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::TextEditor)
        return;
    Suppress quiet;
    auto* editor = static_cast<QPlainTextEdit*>(c->widget.data());
    QTextDocument* doc = editor->document();
    QString line = DisplayText(text);
    // An empty document still holds one block, so adding after it would leave a blank first line.
    // The first line instead becomes the whole text, and the position is ignored.
    if (doc->isEmpty()) {
        editor->setPlainText(line);
        return;
    }
    QTextCursor cursor(doc);
    if (position < 0 || position >= doc->blockCount()) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n") + line);
    } else {
        cursor.setPosition(doc->findBlockByNumber(position).position());
        // The break goes after the text, so the line that was at this position moves down by one.
        cursor.insertText(line + QStringLiteral("\n"));
    }
}

int EditorLineCount(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::TextEditor)
        return 0;
    QTextDocument* doc = static_cast<QPlainTextEdit*>(c->widget.data())->document();
    // blockCount is at least 1 even for an empty document, so emptiness is checked first. An empty
    // editor reports 0 lines, and one holding only a line break reports 2.
    return doc->isEmpty() ? 0 : doc->blockCount();
}

QString EditorLineText(int control, int line)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::TextEditor)
        return QString();
    QTextBlock block = static_cast<QPlainTextEdit*>(c->widget.data())->document()->findBlockByNumber(line);
    // findBlockByNumber gives an invalid block for a line out of range, which reads as empty text.
    return block.isValid() ? block.text() : QString();
}

void SetEditorLine(int control, int line, const QString& text)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::TextEditor)
        return;
    Suppress quiet;
    auto* editor = static_cast<QPlainTextEdit*>(c->widget.data());
    QTextBlock block = editor->document()->findBlockByNumber(line);
    // A line out of range changes nothing. Unlike AddEditorLine, this function never appends.
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // The selection runs from the start to the end of the line, without its line break, so
    // insertText replaces only that line's text.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(DisplayText(text));
}

} // namespace platform::ui
