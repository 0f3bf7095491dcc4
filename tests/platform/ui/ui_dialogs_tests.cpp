// Dialogs: scripted answers and records, German button texts, LF CR line breaks.
#include "platform/ui/ui.h"
#include "tests/support/ui/scenario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

TEST(UiDialogs, ScriptedAnswersAreTakenInOrderAndRecorded)
{
    scenario::Scenario s;
    scenario::Answer(ui::ReplyYes);
    scenario::AnswerText(QStringLiteral("Neuer Name"));
    scenario::AnswerFile(QStringLiteral("/tmp/daten.txt"));
    scenario::AnswerFolder(QStringLiteral("/tmp/sicherung"));
    scenario::AnswerColour(0x123456);
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Löschen?\n\rWirklich?"), ui::MessageYesNo),
              ui::ReplyYes);
    EXPECT_EQ(ui::AskText(QStringLiteral("Vendrana"), QStringLiteral("Name")), QStringLiteral("Neuer Name"));
    EXPECT_EQ(ui::AskFileToSave(QStringLiteral("Export"), QStringLiteral("Vendrana_Export.txt"),
                                QStringLiteral("Text | *.txt")),
              QStringLiteral("/tmp/daten.txt"));
    EXPECT_EQ(ui::AskFolder(QStringLiteral("Ordner"), QStringLiteral("/tmp")), QStringLiteral("/tmp/sicherung/"));
    EXPECT_EQ(ui::AskColour(0), 0x123456);
    const auto& records = scenario::Dialogs();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].title, QStringLiteral("Vendrana"));
    EXPECT_EQ(records[0].text, QStringLiteral("Löschen?\n\rWirklich?"));
    EXPECT_EQ(records[0].flags, ui::MessageYesNo);
    EXPECT_EQ(records[2].text, QStringLiteral("Vendrana_Export.txt"));
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Löschen?\n\rWirklich?"));
}

TEST(UiDialogs, UnansweredDialogsGetTheSafeDefault)
{
    scenario::Scenario s;
    s.Forgive();
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Sichern?"), ui::MessageYesNo), ui::ReplyNo);
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Hinweis")), ui::ReplyOK);
    EXPECT_EQ(ui::AskFileToOpen(QStringLiteral("Bild"), QString(), QStringLiteral("Bilder | *.bmp;*.jpg")), QString());
    EXPECT_EQ(ui::AskColour(5), -1);
    for (const auto& r : scenario::Dialogs())
        EXPECT_TRUE(r.unanswered);
    // an answer of the wrong kind stays queued for the dialog it fits
    scenario::AnswerText(QStringLiteral("x"));
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Frage"), ui::MessageYesNo), ui::ReplyNo);
    EXPECT_EQ(ui::AskText(QStringLiteral("T"), QStringLiteral("P")), QStringLiteral("x"));
}

TEST(UiDialogs, LineBreaksForDisplay)
{
    EXPECT_EQ(ui::DisplayLineBreaks(QStringLiteral("a\n\rb\r\nc\rd\ne")), QStringLiteral("a\nb\nc\nd\ne"));
    EXPECT_EQ(ui::DisplayLineBreaks(QStringLiteral("Fehler\n\r\n\r4481_x")), QStringLiteral("Fehler\n\n4481_x"));
}

TEST(UiDialogs, RealMessageBoxSpeaksGermanAndShowsOneLineBreakForLfCr)
{
    scenario::Scenario s;
    ui::test::SetScriptedDialogs(false);
    QStringList buttons;
    QString shownText;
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
        if (no)
            no->click();
        else
            box->close();
    });
    int reply = ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Zeile 1\n\rZeile 2"), ui::MessageYesNo);
    ui::test::SetScriptedDialogs(true);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    EXPECT_EQ(shownText, QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(reply, ui::ReplyNo);
}

TEST(UiDialogs, ClipboardRoundTrip)
{
    scenario::Scenario s;
    ui::CopyTextToClipboard(QStringLiteral("K1001"));
    EXPECT_EQ(ui::ClipboardText(), QStringLiteral("K1001"));
}

} // namespace
