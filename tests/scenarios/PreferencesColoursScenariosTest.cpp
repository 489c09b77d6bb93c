// A theme colour changed from the preferences in the running program: a
// colour button of the open Preferences dialog, its selector set to a new
// colour, recolours the main window at once; Cancel puts the old colour
// back in the preferences and in the window.

#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "prefs/TPrefs.h"
#include "support/OpenColourSelector.h"
#include "support/ProgramFixture.h"
#include "ui/dialogs/CColorButton.h"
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

        // The colour selector of the open call-out, or null.
        static juce::ColourSelector* OpenSelector() { return FindOpenColourSelector(); }
    };
}

TEST_F (PreferencesColoursScenariosTest, SelectorRecoloursAtOnceAndCancelPutsItBack)
{
    const juce::uint32 before = gPrefs.m_theme.accentC;
    ASSERT_EQ (MenuHighlight(), juce::Colour (before));
    const juce::Colour chosen (0xff20c040);

    juce::Colour whileOpen;
    juce::uint32 storedWhileOpen = 0;
    bool selectorShown = false;
    AnswerDialog<CPrefDlg> ("Preferences", [&] (CPrefDlg& dialog) {
        // A colour button for the accent colour, as a page of theme colours holds it.
        CColorButton button;
        button.m_pColor = &gPrefs.m_theme.accentC;
        button.setButtonText ("Accent");
        dialog.m_colors.addAndMakeVisible (button);
        button.setBounds (360, 220, 120, 20);
        button.clicked();
        RunLoopUntil ([] { return OpenSelector() != nullptr; });
        if (auto* selector = OpenSelector())
        {
            selectorShown = true;
            // The selector's change message handled, then what it changed.
            selector->setCurrentColour (chosen);
            RunPostedMessages();
            whileOpen = MenuHighlight();
            storedWhileOpen = gPrefs.m_theme.accentC;
            if (auto* box = selector->findParentComponentOfClass<juce::CallOutBox>())
                box->dismiss();
            RunLoopUntil ([] { return OpenSelector() == nullptr; });
        }
        dialog.m_colors.removeChildComponent (&button);
        dialog.m_cancel.triggerClick();
    });
    ASSERT_TRUE (Perform (CMD_PREFERENCES));
    RunLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, WAIT_LIMIT_MS);

    ASSERT_TRUE (selectorShown);
    EXPECT_EQ (storedWhileOpen, chosen.getARGB());
    EXPECT_EQ (whileOpen, chosen) << "the main window recoloured before the dialog closed";
    EXPECT_EQ (gPrefs.m_theme.accentC, before);
    EXPECT_EQ (MenuHighlight(), juce::Colour (before));
}
