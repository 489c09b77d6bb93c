// The theme changed from Options > Preferences in the running program, all
// by the pointer: the other theme chosen on the "Colors" page recolours the
// main window while the dialog is still open, and Cancel puts the old theme
// back in the preferences and in the window.

#include "app/CMainWindow.h"
#include "app/CommandTable.h"
#include "prefs/TPrefs.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CPrefDlg.h"

#include <gtest/gtest.h>

namespace
{
    class PreferencesColoursScenariosTest : public ProgramFixture
    {
    protected:
        // The colour of the menus' highlighted item, which the main window
        // takes from the theme's accent colour.
        static juce::Colour MenuHighlight()
        {
            return gMainWindow->getLookAndFeel().findColour (juce::PopupMenu::highlightedBackgroundColourId);
        }
    };
}

TEST_F (PreferencesColoursScenariosTest, OtherThemeRecoloursAtOnceAndCancelPutsItBack)
{
    const int themeBefore = gPrefs.m_themeIndex;
    const juce::uint32 accentBefore = gPrefs.m_theme.accentC;
    ASSERT_EQ (MenuHighlight(), juce::Colour (accentBefore));
    const int other = themeBefore == 0 ? 1 : 0;

    juce::Colour whileOpen;
    int themeWhileOpen = -1;
    juce::uint32 accentWhileOpen = 0;
    bool cancelled = false;
    AnswerDialog<CPrefDlg> ("Preferences", [&] (CPrefDlg& dialog) {
        juce::TabBarButton* tab = dialog.m_pTabs->getTabbedButtonBar().getTabButton (3);
        ASSERT_NE (tab, nullptr);
        EXPECT_EQ (tab->getButtonText(), "Colors");
        ScenarioClicks::ClickWithPointer (*tab, [&] {
            ScenarioClicks::WhenShowing (dialog.m_themes[static_cast<std::size_t> (other)], [&] {
                ScenarioClicks::ClickWithPointer (dialog.m_themes[static_cast<std::size_t> (other)], [&] {
                    whileOpen = MenuHighlight();
                    themeWhileOpen = gPrefs.m_themeIndex;
                    accentWhileOpen = gPrefs.m_theme.accentC;
                    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-preferences-other-theme.png");
                    ScenarioClicks::ClickWithPointer (dialog.m_cancel, [&cancelled] { cancelled = true; });
                });
            });
        });
    });
    ASSERT_TRUE (PickMenuItem ("Alt+o", MENU_OPTIONS, "Preferences..."));
    ASSERT_TRUE (RunLoopUntil ([&cancelled] { return cancelled && NoModal(); }));

    EXPECT_EQ (themeWhileOpen, other);
    EXPECT_NE (whileOpen, juce::Colour (accentBefore)) << "the main window recoloured before the dialog closed";
    EXPECT_EQ (whileOpen, juce::Colour (accentWhileOpen));
    EXPECT_EQ (gPrefs.m_themeIndex, themeBefore);
    EXPECT_EQ (gPrefs.m_theme.accentC, accentBefore);
    EXPECT_EQ (MenuHighlight(), juce::Colour (accentBefore));
}
