// The form texts window: its rows in `Texte`, loading, wrapping and storing
// the texts of the eleven forms, and its look.
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/shell/form_texts_rules.h"
#include "app/shell/form_texts_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/ui/ui.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/ui/layout_checks.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

namespace ui = platform::ui;
using namespace vendrana;
using namespace vendrana::formtexts;

// Fixture for the form texts window: it counts the rows of `Texte` through the fixture's own
// database handle, so each check reads what was actually stored, not what the window shows.
class FormTextsWindowTest : public shelltest::ShellWindowTest {
protected:
    FormTextsWindowTest() : ShellWindowTest({FormTextsWindowNo}) {}
    // One test lowers the busy timeout of connection 0 to 200 ms. It is put back to the default
    // before the base tear-down, so later tests do not inherit the short wait.
    void TearDown() override
    {
        platform::db::SetBusyTimeout(0, platform::db::kDefaultBusyTimeoutMs);
        ShellWindowTest::TearDown();
    }
    int TextRows() { return inst_.db().Count(QStringLiteral("Texte")); }
};

// Opening twice must not add rows again. Until a form type is chosen, the combo shows no entry and
// both editors stay disabled.
TEST_F(FormTextsWindowTest, OpeningInsertsOneRowPerFormTypeOnceAndLeavesEditorsDisabled)
{
    ASSERT_EQ(TextRows(), 0);
    OpenFormTextsWindow();
    EXPECT_EQ(TextRows(), 11);
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Formulartexte"));
    EXPECT_EQ(ui::ComboEntryCount(FormTypeCombo), 11);
    EXPECT_EQ(scenario::Text(FormTypeCombo), QString());
    EXPECT_FALSE(scenario::Enabled(HeadEditor));
    EXPECT_FALSE(scenario::Enabled(FootEditor));
    ui::DestroyNumberedWindow(FormTextsWindowNo);
    OpenFormTextsWindow();
    EXPECT_EQ(TextRows(), 11);
    // A total of 11 could still hide one form type with two rows and another with none, so each
    // type is checked for exactly one row.
    for (const QString& type : FormTypes())
        EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT count(*) FROM Texte WHERE Formulartyp = ?"), {type}),
                  QStringLiteral("1"))
            << type.toStdString();
}

// Every form gets a head "Kopf i" and a two-line foot, and each is saved on its own. Reading them
// back by form type shows that no save overwrote another form's row.
TEST_F(FormTextsWindowTest, EachOfTheElevenFormsKeepsItsOwnTexts)
{
    OpenFormTextsWindow();
    for (int i = 0; i < 11; ++i) {
        ui::SetControlState(FormTypeCombo, i);
        ShowChosenFormTexts();
        ASSERT_TRUE(scenario::Enabled(HeadEditor));
        ui::SetControlText(HeadEditor, QStringLiteral("Kopf ") + QString::number(i));
        ui::SetControlText(FootEditor, QStringLiteral("Fuß ") + QString::number(i) + QStringLiteral("\r\nzweite Zeile"));
        ASSERT_TRUE(SaveFormTexts());
    }
    for (int i = 0; i < 11; ++i) {
        const auto rows = inst_.db().Rows(QStringLiteral("SELECT Text1, Text2 FROM Texte WHERE Formulartyp = ?"),
                                          {FormTypes()[i]});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].second, QStringLiteral("Kopf ") + QString::number(i));
        // Only the start of the foot is compared, so the exact stored form of the second line and
        // its line break is not pinned down.
        EXPECT_TRUE(rows[0][1].second.startsWith(QStringLiteral("Fuß ") + QString::number(i)));
    }
    // Choosing another form without OK discards the edits.
    ui::SetControlState(FormTypeCombo, 3);
    ShowChosenFormTexts();
    ui::SetControlText(HeadEditor, QStringLiteral("verworfen"));
    ui::SetControlState(FormTypeCombo, 4);
    ShowChosenFormTexts();
    ui::SetControlState(FormTypeCombo, 3);
    ShowChosenFormTexts();
    EXPECT_EQ(scenario::Text(HeadEditor), QStringLiteral("Kopf 3"));
}

// Another workstation changes a form's texts while the window shows them.
TEST(FormTextsChangingWorkstation, Worker)
{
    // The worker runs only when started as a child process by the tests below. When run directly,
    // it is skipped.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the form texts window tests";
    // The worker opens the database file given by the parent and waits before changing anything.
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // No foot text given: the form's row is deleted.
    const bool deletes = !qEnvironmentVariableIsSet("VENDRANA_FORM_FOOT");
    // `done` is true only if the statement reports exactly one row as changed inside the
    // transaction.
    const bool done = platform::db::RunInTransaction(0, [deletes] {
        return (deletes ? platform::db::ExecuteUpdateOfOneRow(
                              0, QStringLiteral("DELETE FROM Texte WHERE Formulartyp = ?"), {FormTypes().front()})
                        : platform::db::ExecuteUpdateOfOneRow(
                              0, QStringLiteral("UPDATE Texte SET Text2 = ? WHERE Formulartyp = ?"),
                              {qEnvironmentVariable("VENDRANA_FORM_FOOT"), FormTypes().front()}))
               == platform::db::RowUpdate::Changed;
    });
    // The outcome goes to standard output so that the parent process can see it. The parent
    // expects one worker to finish with "done".
    std::cout << (done ? "done" : "failed update") << std::endl;
    platform::db::CloseDatabase(0);
}

// The foot text changed there is kept beside the head text changed here; a
// foot text changed here and there is refused, the window shows the stored
// texts with the user's, and a second OK stores them.
TEST_F(FormTextsWindowTest, TextsChangedAtAnotherWorkstationAreNotOverwritten)
{
    OpenFormTextsWindow();
    ui::SetControlState(FormTypeCombo, 0);
    ShowChosenFormTexts();
    // Runs one worker against the fixture's database file with the given foot text and waits until
    // it has finished.
    const auto changeThere = [&](const QString& foot) {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("FormTextsChangingWorkstation.Worker"), inst_.db().file(), 0,
                                  {{QStringLiteral("VENDRANA_FORM_FOOT"), foot}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    };
    // Reads the first form's head and foot as one "head|foot" string, so each check compares both
    // columns at once.
    const auto stored = [&] {
        return inst_.db().Value(QStringLiteral("SELECT Text1 || '|' || Text2 FROM Texte WHERE Formulartyp = ?"),
                                {FormTypes().front()});
    };
    // The foot is changed there and only the head is changed here, so both survive the save. The
    // non-ASCII name checks that the text comes through the environment and the database intact.
    changeThere(QStringLiteral("Fuß dort Łódź"));
    ui::SetControlText(HeadEditor, QStringLiteral("Kopf hier"));
    ASSERT_TRUE(SaveFormTexts());
    EXPECT_EQ(stored(), QStringLiteral("Kopf hier|Fuß dort Łódź"));

    // Switching to form 1 and back reloads form 0, so its merged row becomes what the window now
    // shows.
    ui::SetControlState(FormTypeCombo, 1);
    ShowChosenFormTexts();
    ui::SetControlState(FormTypeCombo, 0);
    ShowChosenFormTexts();
    // This time the foot is changed in both places. The save is refused, the other workstation's
    // foot stays stored, and the message names that foot.
    changeThere(QStringLiteral("Fuß dort 2"));
    ui::SetControlText(FootEditor, QStringLiteral("Fuß hier"));
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveFormTexts());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Formular ") + FormTypes().front()
        + QStringLiteral(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz geändert.\n\r"
                         "Dort und hier geändert (jetzt gespeichert):\n\rFußtext: Fuß dort 2\n\r")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(stored(), QStringLiteral("Kopf hier|Fuß dort 2"));
    // The editors still hold the user's texts after the refusal, so the second save below stores
    // "Fuß hier" over "Fuß dort 2".
    EXPECT_EQ(scenario::Text(FootEditor), QStringLiteral("Fuß hier"));
    EXPECT_EQ(scenario::Text(HeadEditor), QStringLiteral("Kopf hier"));
    ASSERT_TRUE(SaveFormTexts());
    EXPECT_EQ(stored(), QStringLiteral("Kopf hier|Fuß hier"));
}

// The form's row deleted there: nothing is stored and the user is told; the
// texts stay, and a second OK makes the row again with them, once.
TEST_F(FormTextsWindowTest, AFormDeletedAtAnotherWorkstationIsSaidAndMadeAgainByOk)
{
    OpenFormTextsWindow();
    ui::SetControlState(FormTypeCombo, 0);
    ShowChosenFormTexts();
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("FormTextsChangingWorkstation.Worker"), inst_.db().file(), 0, {}));
    // The worker started without a foot text deletes form 0's row before the user saves.
    ASSERT_EQ(other.WaitForDone(), 1);
    ui::SetControlText(HeadEditor, QStringLiteral("Kopf Łódź"));
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveFormTexts());
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Formular ") + FormTypes().front()
                  + QStringLiteral(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                                   "gelöscht.\n\rEs wurde nichts gespeichert. Ihre Eingaben stehen noch im Fenster; "
                                   "OK speichert sie als neuen Datensatz."));
    // The refused save made no row, so 10 of the 11 rows remain.
    EXPECT_EQ(TextRows(), 10);
    EXPECT_EQ(scenario::Text(HeadEditor), QStringLiteral("Kopf Łódź"));
    ASSERT_TRUE(SaveFormTexts());
    // If the second OK made two rows, group_concat would give "Kopf Łódź,Kopf Łódź". Together with
    // the count of 11, this proves the row is made exactly once.
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT group_concat(Text1) FROM Texte WHERE Formulartyp = ?"),
                               {FormTypes().front()}),
              QStringLiteral("Kopf Łódź"));
    EXPECT_EQ(TextRows(), 11);
}

// With no form type chosen, OK reports success but writes nothing. The count of rows with a
// non-empty Text1 stays 0.
TEST_F(FormTextsWindowTest, OkWithoutFormTypeStoresNothing)
{
    OpenFormTextsWindow();
    ui::SetControlText(HeadEditor, QStringLiteral("x"));
    EXPECT_TRUE(SaveFormTexts());
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT count(*) FROM Texte WHERE Text1 <> ''")), QStringLiteral("0"));
}

TEST_F(FormTextsWindowTest, TooLongLinesAreWrappedInTheEditor)
{
    OpenFormTextsWindow();
    ui::SetControlState(FormTypeCombo, 0);
    ShowChosenFormTexts();
    // "abc " is added 75 times until the text reaches 300 characters, then trimmed to 299. The
    // wrapper must split this into three lines, so two line breaks.
    QString text;
    while (text.size() < 300)
        text += QStringLiteral("abc ");
    ui::SetControlText(HeadEditor, text.trimmed());
    EXPECT_TRUE(WrapEditorText(HeadEditor));
    const QString wrapped = scenario::Text(HeadEditor);
    EXPECT_FALSE(NeedsWrapping(wrapped));
    EXPECT_EQ(wrapped.count(QLatin1Char('\n')), 2);
    // The text is already wrapped, so a second call finds nothing to do and returns false.
    EXPECT_FALSE(WrapEditorText(HeadEditor));
}

// Another workstation holds the database's write lock: opening the window
// says that the rows could not be made (not a silent success), and a save
// says that it failed and keeps what was typed, so that it can be saved once
// the lock is gone.
TEST_F(FormTextsWindowTest, ABusyDatabaseIsReportedAndTheTypedTextsStay)
{
    // The fixture's second connection takes the write lock with BEGIN IMMEDIATE. Connection 0
    // waits only 200 ms before giving up.
    const int other = shelltest::kFixtureConnection;
    platform::db::SetBusyTimeout(0, 200);
    ASSERT_TRUE(platform::db::ExecuteUpdate(other, QStringLiteral("BEGIN IMMEDIATE")));
    scenario::Answer(ui::ReplyOK);
    OpenFormTextsWindow();
    ASSERT_FALSE(scenario::MessageTexts().isEmpty()) << "the busy database passed for success";
    // The message shown when the rows cannot be made must carry "11127". The full list of texts is
    // printed if the check fails.
    EXPECT_TRUE(scenario::MessageTexts().front().contains(QStringLiteral("11127")))
        << scenario::MessageTexts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(platform::db::ExecuteUpdate(other, QStringLiteral("COMMIT")));
    // Nothing was inserted while the lock was held.
    EXPECT_EQ(TextRows(), 0);

    // After the lock is released, the window is opened again with a clean dialog list. This time
    // it creates the 11 rows without any message.
    ui::DestroyNumberedWindow(FormTextsWindowNo);
    scenario::ClearDialogs();
    OpenFormTextsWindow();
    ASSERT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(TextRows(), 11);
    ui::SetControlState(FormTypeCombo, 2);
    ShowChosenFormTexts();
    ui::SetControlText(HeadEditor, QStringLiteral("Kopf neu"));
    ui::SetControlText(FootEditor, QStringLiteral("Fuß neu"));
    // The lock is taken again just before saving. The save must fail with a message carrying
    // "38865", and the typed head and foot must stay in the editors.
    ASSERT_TRUE(platform::db::ExecuteUpdate(other, QStringLiteral("BEGIN IMMEDIATE")));
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveFormTexts());
    ASSERT_FALSE(scenario::MessageTexts().isEmpty());
    EXPECT_TRUE(scenario::MessageTexts().front().contains(QStringLiteral("38865")))
        << scenario::MessageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(scenario::Text(HeadEditor), QStringLiteral("Kopf neu"));
    EXPECT_EQ(scenario::Text(FootEditor), QStringLiteral("Fuß neu"));
    ASSERT_TRUE(platform::db::ExecuteUpdate(other, QStringLiteral("COMMIT")));

    // Once the lock is released, the same typed texts are saved without retyping.
    EXPECT_TRUE(SaveFormTexts());
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT Text1 FROM Texte WHERE Formulartyp = ?"), {FormTypes()[2]}),
              QStringLiteral("Kopf neu"));
}

TEST_F(FormTextsWindowTest, LookAt1024x768)
{
    OpenFormTextsWindow();
    ui::SetControlState(FormTypeCombo, 3);
    ShowChosenFormTexts();
    // After the layout has settled, form 3's window must show no layout faults.
    EXPECT_EQ(scenario::SettledLayoutFaults(FormTextsWindowNo), QStringList());
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    // A screenshot of the main window is written only when VENDRANA_PICTURE_DIR names a folder.
    // Otherwise the test checks the layout alone.
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(MainWindowNo, folder + QStringLiteral("/form_texts_1024x768.png")));
    }
}

} // namespace
