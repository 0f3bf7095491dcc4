// Dialogs: scripted answers and records, German button texts, LF CR line
// breaks, Esc and Return on a real box.
#include "platform/os/files.h"
#include "platform/ui/ui.h"
#include "tests/support/ui/scenario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// Exercises the dialog calls in two modes. In scripted mode, queued answers are taken by the
// dialog they fit and each dialog is recorded. With scripting turned off, the calls run against a
// real QMessageBox. Real-box tests start a single-shot timer before ShowMessage; it fires inside
// the box's modal loop, reads the buttons, and then presses a button or a key. Checked are the
// German button captions, the conversion of LF CR pairs to single display line breaks, the Esc and
// Return answers, and the clipboard.
TEST(UiDialogs, ScriptedAnswersAreTakenInOrderAndRecorded)
{
    scenario::Scenario s;
    // Answers are queued by kind; each dialog below takes the next answer of its own kind.
    scenario::Answer(ui::ReplyYes);
    scenario::AnswerText(QStringLiteral("Neuer Name"));
    scenario::AnswerFile(QStringLiteral("/tmp/daten.txt"));
    scenario::AnswerFolder(QStringLiteral("/tmp/sicherung"));
    scenario::AnswerColour(0x123456);
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Löschen?\n\rWirklich?"), ui::MessageYesNo),
              ui::ReplyYes);
    EXPECT_EQ(ui::AskText(QStringLiteral("Vendrana"), QStringLiteral("Name")), std::optional<QString>(QStringLiteral("Neuer Name")));
    EXPECT_EQ(ui::AskFileToSave(QStringLiteral("Export"), QStringLiteral("Vendrana_Export.txt"),
                                QStringLiteral("Text | *.txt")),
              QStringLiteral("/tmp/daten.txt"));
    // The folder comes back with a trailing slash added.
    EXPECT_EQ(ui::AskFolder(QStringLiteral("Ordner"), QStringLiteral("/tmp")), QStringLiteral("/tmp/sicherung/"));
    EXPECT_EQ(ui::AskColour(0), std::optional<int>(0x123456));
    const auto& records = scenario::Dialogs();
    // There is one record per dialog, in call order; index 2 is the file-to-save dialog.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].title, QStringLiteral("Vendrana"));
    EXPECT_EQ(records[0].text, QStringLiteral("Löschen?\n\rWirklich?"));
    EXPECT_EQ(records[0].flags, ui::MessageYesNo);
    // A bare file name is proposed in the user's documents folder.
    EXPECT_EQ(records[2].text, platform::os::DocumentsFolder() + QStringLiteral("Vendrana_Export.txt"));
    // LastMessage keeps the text as passed, LF CR included, not the display form.
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Löschen?\n\rWirklich?"));
}

TEST(UiDialogs, UnansweredDialogsGetTheSafeDefault)
{
    scenario::Scenario s;
    // Forgive is called before dialogs that have no queued answer. Each then returns its default:
    // No for a Yes/No question, OK for a plain message, an empty path and no colour.
    s.Forgive();
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Sichern?"), ui::MessageYesNo), ui::ReplyNo);
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Hinweis")), ui::ReplyOK);
    EXPECT_EQ(ui::AskFileToOpen(QStringLiteral("Bild"), QString(), QStringLiteral("Bilder | *.bmp;*.jpg")), QString());
    EXPECT_EQ(ui::AskColour(5), std::nullopt);
    for (const auto& r : scenario::Dialogs())
        EXPECT_TRUE(r.unanswered);
    // an answer of the wrong kind stays queued for the dialog it fits
    scenario::AnswerText(QStringLiteral("x"));
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Frage"), ui::MessageYesNo), ui::ReplyNo);
    EXPECT_EQ(ui::AskText(QStringLiteral("T"), QStringLiteral("P")), std::optional<QString>(QStringLiteral("x")));
}

// A text question tells OK on an empty field from "Abbrechen": a caller that
// books on the answer books nothing on a cancel.
TEST(UiDialogs, ATextQuestionTellsCancelFromAnEmptyAnswer)
{
    scenario::Scenario s;
    // Queued in order: an OK on an empty field, then a cancel. The first AskText gives an empty
    // string, the second nullopt.
    scenario::AnswerText(QString());
    scenario::CancelText();
    EXPECT_EQ(ui::AskText(QStringLiteral("T"), QStringLiteral("P")), std::optional<QString>(QString()));
    EXPECT_EQ(ui::AskText(QStringLiteral("T"), QStringLiteral("P")), std::nullopt);
    s.Forgive();
    EXPECT_EQ(ui::AskText(QStringLiteral("T"), QStringLiteral("P")), std::nullopt) << "unanswered: cancelled";
}

TEST(UiDialogs, LineBreaksForDisplay)
{
    // LF CR, CR LF, a lone CR and a lone LF each become one LF.
    EXPECT_EQ(ui::DisplayLineBreaks(QStringLiteral("a\n\rb\r\nc\rd\ne")), QStringLiteral("a\nb\nc\nd\ne"));
    // Pairs are taken from the left. "\n\r\n\r" is two LF CR pairs and gives two breaks; reading
    // it as LF, CR LF and CR would give three.
    EXPECT_EQ(ui::DisplayLineBreaks(QStringLiteral("Fehler\n\r\n\r4481_x")), QStringLiteral("Fehler\n\n4481_x"));
}

TEST(UiDialogs, RealMessageBoxSpeaksGermanAndShowsOneLineBreakForLfCr)
{
    scenario::Scenario s;
    ui::test::SetScriptedDialogs(false);
    QStringList buttons;
    QString shownText;
    // The 50 ms delay gives ShowMessage time to open the box. The timer then fires inside the
    // box's modal loop.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shownText = box->text();
        QAbstractButton* no = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            buttons.append(b->text());
            if (b->text() == QStringLiteral("Nein"))
                no = b;
        }
        // If there is no Nein button, the box is closed instead, so ShowMessage returns and the
        // captions can still be reported.
        if (no)
            no->click();
        else
            box->close();
    });
    int reply = ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Zeile 1\n\rZeile 2"), ui::MessageYesNo);
    // Scripting is turned back on before the checks.
    ui::test::SetScriptedDialogs(true);
    // Sorting makes the check independent of the order in which the style lays out the buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    EXPECT_EQ(shownText, QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(reply, ui::ReplyNo);
}

// Esc on a real box: a question with "Abbrechen" answers Cancel, so that a
// caller whose "Nein" would go on with its action can leave everything as
// it was; a plain Yes/No question answers No. Return presses the default.
TEST(UiDialogs, EscOnARealBoxAnswersCancelWhereThereIsOneElseNo)
{
    scenario::Scenario s;
    ui::test::SetScriptedDialogs(false);
    // Each case gives the flags, the key, the expected reply and a file name for a picture of the
    // box. The last case adds 256 to the flags and expects Return to give No instead of Yes.
    const struct {
        int flags;
        int key;
        int reply;
        const char* picture;
    } cases[] = {
        {ui::MessageYesNoCancel, Qt::Key_Escape, ui::ReplyCancel, "message_yes_no_cancel.png"},
        {ui::MessageYesNo, Qt::Key_Escape, ui::ReplyNo, "message_yes_no.png"},
        {ui::MessageYesNoCancel, Qt::Key_Return, ui::ReplyYes, nullptr},
        {ui::MessageYesNoCancel | 256, Qt::Key_Return, ui::ReplyNo, nullptr},
    };
    // When this variable is set, the first two cases save a picture of their box there.
    const QString pictures = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        QStringList buttons;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* b : box->buttons())
                buttons.append(b->text());
            if (c.picture && !pictures.isEmpty())
                box->grab().save(pictures + QLatin1Char('/') + QString::fromLatin1(c.picture));
            // The key goes to the box's focused button if it has one, else to the box itself.
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
            // A box still open after the key is closed, so the modal loop ends and the reply can
            // be checked.
            if (box->isVisible())
                box->close();
        });
        const int reply = ui::ShowMessage(
            QStringLiteral("Vendrana"),
            QStringLiteral("Liefermenge ist kleiner als Bestellmenge\n\rSoll Restmenge in Auftrag-Nr 7 im Rückstand bleiben?"),
            c.flags | ui::MessageIconQuestion);
        EXPECT_EQ(reply, c.reply);
        buttons.sort();
        // Masking with 0x0F removes the 256 of the last case, so that case also has its three
        // captions checked.
        if ((c.flags & 0x0F) == ui::MessageYesNoCancel) {
            EXPECT_EQ(buttons, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Ja"), QStringLiteral("Nein")}));
        }
    }
    ui::test::SetScriptedDialogs(true);
}

TEST(UiDialogs, ClipboardRoundTrip)
{
    scenario::Scenario s;
    ui::CopyTextToClipboard(QStringLiteral("K1001"));
    EXPECT_EQ(ui::ClipboardText(), QStringLiteral("K1001"));
}

} // namespace
