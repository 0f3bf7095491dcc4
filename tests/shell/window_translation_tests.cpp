/*
 * Tests that window texts are looked up in a "key = translation" language file: control captions,
 * list column titles, tab titles and menu items are translated, while text fields, window titles
 * and some keys are left as built. The fixture writes the file and clears the language cache
 * before each test. Each test sets Session.LanguageFile, builds windows through platform::ui and
 * then calls TranslateWindow, FinishWindow or TranslateLaterControls. It reads the results back
 * through scenario helpers keyed by control and window number, and TearDown clears the cache and
 * shared state so no test sees another's language file.
 */
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace vendrana {
namespace {

namespace ui = platform::ui;
using shelltest::Installation;

class WindowTranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst_.PrepareEnvironment();
        // "Nom = Nombre" makes a translation itself a key, so a label translated twice would read
        // "Nombre"; the tests rely on this to show each caption is translated only once.
        inst_.WriteDataFile(QStringLiteral("en.prefs"),
                            "Name = Nom\n"
                            "Nom = Nombre\n"
                            "Speichern = Save\n"
                            "Nur aktive = Active only\n"
                            "K\xFCrzel = Short\n"
                            "Seite 1 = Page 1\n"
                            "Datei = File\n"
                            "Artikel = Articles\n"
                            "Kassa = Till\n");
        // Cleared after the file is written so the next lookup reads this file rather than
        // whatever an earlier test left cached.
        ResetLanguageCache();
    }
    void TearDown() override
    {
        ResetLanguageCache();
        // Clears Session, including LanguageFile, so a later test starts with no language file
        // unless it sets one.
        ResetSharedState();
    }

    // Builds one control of each kind under fixed numbers, so calling it for windows 5 and 6 gives
    // the same control numbers in both and scenario reads tell them apart by window. Label 7
    // carries a caption the file lacks, button 8011 carries a key the file does have, and label
    // 9700 is the caption HideButtonCaptions acts on.
    static void BuildWindow(int window)
    {
        ui::CreateNumberedWindow(window, 10, 10, 400, 300, QStringLiteral("Titel"), ui::WindowTitleBar);
        ui::CreateLabel(1, 10, 10, 100, 20, QStringLiteral("  Name "));
        ui::CreateButton(2, 10, 40, 100, 20, QStringLiteral("Speichern"));
        ui::CreateCheckBox(3, 10, 70, 100, 20, QStringLiteral("Nur aktive"));
        ui::CreateTextField(4, 10, 100, 100, 20, QStringLiteral("Name"));
        ui::CreateReportList(5, 150, 10, 200, 100);
        ui::AddListColumn(5, QStringLiteral("Kürzel"), 60);
        ui::AddListColumn(5, QStringLiteral("Unbekannt"), 60);
        ui::CreateTabPanel(6, 150, 120, 200, 100);
        ui::AddTabPage(6, QStringLiteral("Seite 1"));
        ui::CreateButton(8011, 10, 130, 100, 20, QStringLiteral("Kassa"));
        ui::CreateLabel(9700, 10, 160, 120, 15, QStringLiteral("Speichern"));
        ui::CreateLabel(7, 10, 190, 120, 15, QStringLiteral("  Unbekannt "));
    }

    Installation inst_;
    scenario::Scenario scenario_;
};

TEST_F(WindowTranslationTest, TranslatesCaptionsTitlesAndTabsOnce)
{
    Session.LanguageFile = QStringLiteral("en.prefs");
    BuildWindow(5);
    // Label 1 "  Name " matches the key "Name" after its blanks are trimmed and becomes "Nom";
    // column "Unbekannt" has no entry and stays.
    TranslateWindow(5);
    EXPECT_EQ(scenario::Text(1, 5), QStringLiteral("Nom"));
    EXPECT_EQ(scenario::Text(2, 5), QStringLiteral("Save"));
    EXPECT_EQ(scenario::Text(3, 5), QStringLiteral("Active only"));
    EXPECT_EQ(scenario::Text(4, 5), QStringLiteral("Name")); // text fields are content
    EXPECT_EQ(scenario::Cell(5, -1, 0, 5), QStringLiteral("Short"));
    EXPECT_EQ(scenario::Cell(5, -1, 1, 5), QStringLiteral("Unbekannt"));
    EXPECT_EQ(ui::TabTitle(6, 0), QStringLiteral("Page 1"));
    EXPECT_EQ(scenario::Text(8011, 5), QStringLiteral("Kassa")); // touch keys stay
    // A caption the file lacks becomes its own key: the German words without
    // the surrounding blanks.
    EXPECT_EQ(scenario::Text(7, 5), QStringLiteral("Unbekannt"));
    // The title "Titel" has no entry, so it is left as built.
    EXPECT_EQ(ui::WindowTitle(5), QStringLiteral("Titel"));

    // A second window translated later leaves the first one alone, so "Nom"
    // (itself a key) is not translated a second time.
    BuildWindow(6);
    TranslateWindow(6);
    EXPECT_EQ(scenario::Text(1, 5), QStringLiteral("Nom"));
    EXPECT_EQ(scenario::Text(1, 6), QStringLiteral("Nom"));
}


// A tab page built when it is first shown, after the window was translated,
// gets the titles of its list in the user's language then, once.
TEST_F(WindowTranslationTest, PageBuiltWhenFirstShownIsTranslatedThen)
{
    Session.LanguageFile = QStringLiteral("en.prefs");
    BuildWindow(5);
    ui::AddTabPage(6, QStringLiteral("Seite 2"));
    // The page's list 8 is created only when tab 1 is first chosen; TranslateLaterControls
    // translates just control 8 then, so its "Name" column becomes "Nom" and not "Nombre".
    ui::BuildTabPageWhenShown(6, 1, {8}, [] {
        ui::CreateReportList(8, 5, 5, 150, 60);
        ui::AddListColumn(8, QStringLiteral("Kürzel"), 60);
        ui::AddListColumn(8, QStringLiteral("Name"), 60);
        TranslateLaterControls(5, {8});
    });
    // Translates window 5 before the page exists, so list 8 can only get its titles from the
    // callback.
    FinishWindow(5);
    scenario::ChooseTab(6, 1, 5);
    EXPECT_EQ(scenario::Cell(8, -1, 0, 5), QStringLiteral("Short"));
    EXPECT_EQ(scenario::Cell(8, -1, 1, 5), QStringLiteral("Nom")) << "translated once, not twice";
    EXPECT_EQ(scenario::Cell(5, -1, 0, 5), QStringLiteral("Short"));
    scenario::TakeEvents();
}
TEST_F(WindowTranslationTest, MenuItemsLoseTheirKeyLabel)
{
    Session.LanguageFile = QStringLiteral("en.prefs");
    ui::CreateNumberedWindow(0, 0, 0, 500, 400, QStringLiteral("Vendrana"), ui::WindowTitleBar);
    ui::CreateMenuBar(0, 0);
    ui::MenuTitle(QStringLiteral("Datei"));
    // The tab and shortcut after the key are dropped whether or not the key has an entry:
    // "Artikel\tF6" becomes "Articles" and "Kunden\tF7" becomes "Kunden".
    ui::MenuItem(4526, QStringLiteral("Artikel\tF6"));
    ui::MenuItem(4527, QStringLiteral("Kunden\tF7"));
    ui::MenuItem(4599, QStringLiteral("Name"));
    TranslateWindow(0);
    EXPECT_EQ(ui::MenuTitleText(0, 0), QStringLiteral("File"));
    EXPECT_EQ(ui::MenuItemText(0, 4526), QStringLiteral("Articles"));
    EXPECT_EQ(ui::MenuItemText(0, 4527), QStringLiteral("Kunden"));
    EXPECT_EQ(ui::MenuItemText(0, 4599), QStringLiteral("Nom"));
}

TEST_F(WindowTranslationTest, ButtonCaptionsHiddenOnlyWithoutLanguageFile)
{
    BuildWindow(5);
    // With no language file set, label 9700 is hidden and translation then leaves button 2 in
    // German.
    HideButtonCaptions(5);
    EXPECT_FALSE(scenario::Visible(9700, 5));
    TranslateWindow(5); // no language file: nothing changes
    EXPECT_EQ(scenario::Text(2, 5), QStringLiteral("Speichern"));

    Session.LanguageFile = QStringLiteral("en.prefs");
    BuildWindow(6);
    // Called without a window here; once a language file is set, label 9700 of window 6 stays
    // visible and shows "Save".
    HideButtonCaptions();
    TranslateWindow(6);
    EXPECT_TRUE(scenario::Visible(9700, 6));
    EXPECT_EQ(scenario::Text(9700, 6), QStringLiteral("Save"));
}

// A dialog opened with a named style and finished with FinishWindow: a
// dialog of its parent (kept above it, modal unless modeless), close box but
// no minimise or maximise box, its texts translated only when a language
// file is set, the focus on the control named.
TEST_F(WindowTranslationTest, FinishedDialogIsTranslatedFocusedAndOwnedByItsParent)
{
    // One row per dialog setup: the language file used, the style flags, the expected text of
    // label 1 and the expected modality.
    struct Case {
        const char* name;
        QString languageFile;
        int styles;
        QString label;
        Qt::WindowModality modality;
    };
    const Case cases[] = {
        {"German, modal", QString(), ui::FixedDialogStyle, QStringLiteral("  Name "), Qt::WindowModal},
        {"language file, modal", QStringLiteral("en.prefs"), ui::DialogStyle, QStringLiteral("Nom"), Qt::WindowModal},
        {"language file, modeless", QStringLiteral("en.prefs"), ui::FixedDialogStyle | ui::WindowModeless,
         QStringLiteral("Nom"), Qt::NonModal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session.LanguageFile = c.languageFile;
        ui::CreateNumberedWindow(5, 10, 10, 600, 400, QStringLiteral("Haupt"), ui::MainWindowStyle);
        // The last argument makes window 5 the parent of dialog 6.
        ASSERT_TRUE(ui::CreateNumberedWindow(6, 0, 0, 300, 200, QStringLiteral("Dialog"), c.styles, 5));
        ui::CreateLabel(1, 10, 10, 100, 20, QStringLiteral("  Name "));
        ui::CreateButton(2, 10, 40, 100, 20, QStringLiteral("Speichern"));
        ui::CreateTextField(4, 10, 100, 100, 20, QString());
        // The second argument names text field 4 as the control to get the focus.
        FinishWindow(6, 4);

        EXPECT_EQ(scenario::Text(1, 6), c.label);
        QWidget* dialog = ui::NativeWindow(6);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), ui::NativeWindow(5));
        EXPECT_EQ(dialog->windowType(), Qt::Dialog);
        EXPECT_EQ(dialog->windowModality(), c.modality);
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Polls until the focus reaches control 4 instead of checking it once.
        EXPECT_TRUE(scenario::WaitFor([] { return ui::FocusedControlNumber() == 4; }));
        // Both windows are destroyed so the next case can create numbers 5 and 6 again.
        ui::DestroyNumberedWindow(6);
        ui::DestroyNumberedWindow(5);
    }
}

} // namespace
} // namespace vendrana
