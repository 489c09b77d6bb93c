// The key bindings through the running program: Edit Key Bindings chosen as
// a menu item sends it opens the dialog over the main window's own key
// mappings; a key given to a command there and kept with Done then opens
// that command from the main window, and again after the program has quit
// and started anew. While the dialog runs, the Windows menu's score
// commands keep their generic names even with scores open.

#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "app/ContentComp.h"
#include "app/ShellSeams.h"
#include "platform/DataFolders.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "ui/dialogs/CKeyBindingslDlg.h"
#include "ui/dialogs/CPrefDlg.h"

#include <gtest/gtest.h>

namespace
{
    class KeyBindingsScenariosTest : public ProgramFixture
    {
    protected:
        // A key nothing else uses.
        const juce::KeyPress m_key { juce::KeyPress::F7Key, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0 };

        // The Windows menu's name of a command as the menu asks for it now.
        static juce::String MenuName (int id)
        {
            juce::ApplicationCommandInfo info (id);
            gContentComp->getCommandInfo (id, info);
            return info.shortName;
        }

        // Whether the key opens the preferences (answered with Cancel).
        bool KeyOpensPreferences()
        {
            bool opened = false;
            AnswerDialog<CPrefDlg> ("Preferences by the new key", [&opened] (CPrefDlg& dialog) {
                opened = true;
                ScenarioClicks::ClickWithPointer (dialog.m_cancel, [] {});
            });
            PressKey (m_key);
            RunLoopUntil ([&opened] { return opened; });
            return opened;
        }
    };
}

// The key given to Preferences in the dialog is the main window's after
// Done, and after a restart (it is stored in "Preferences.settings").
TEST_F (KeyBindingsScenariosTest, AKeyChangedInTheDialogIsUsedAndKept)
{
    auto& mappings = *gCommandManager->getKeyMappings();
    ASSERT_FALSE (mappings.containsMapping (CMD_PREFERENCES, m_key));
    ASSERT_TRUE (IsCommandEnabled (CMD_EDIT_KEY_COMMANDS));

    bool running = false;
    AnswerDialog<CKeyBindingslDlg> ("Edit Key Bindings", [&running, this] (CKeyBindingslDlg& dialog) {
        running = gEditingKeyBindings && dialog.m_frame.getName() == "Edit Key Bindings" && dialog.m_pEditor != nullptr;
        // What the editor's key-entry window does with a key pressed for a command.
        gCommandManager->getKeyMappings()->addKeyPress (CMD_PREFERENCES, m_key);
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    ASSERT_TRUE (Perform (CMD_EDIT_KEY_COMMANDS));
    ASSERT_TRUE (RunLoopUntil (NoModal));
    EXPECT_TRUE (running);
    EXPECT_FALSE (gEditingKeyBindings);
    EXPECT_TRUE (KeyOpensPreferences());

    RestartKeepingTheUserFolder();
    const auto stored = GetUserDataFile ("Preferences.settings").loadFileAsString();
    EXPECT_TRUE (stored.contains ("KEYMAPPINGS"));
    EXPECT_TRUE (gCommandManager->getKeyMappings()->containsMapping (CMD_PREFERENCES, m_key))
        << "stored: "
        << stored.fromFirstOccurrenceOf ("<KEYMAPPINGS", true, true).upToFirstOccurrenceOf ("</KEYMAPPINGS>", true, true);
    EXPECT_TRUE (KeyOpensPreferences());
}

// Cancel after a change leaves the main window's keys as they were, and the
// key does nothing then.
TEST_F (KeyBindingsScenariosTest, CancelLeavesTheKeysAsTheyWere)
{
    const auto before = gCommandManager->getKeyMappings()->createXml (false)->toString();
    AnswerDialog<CKeyBindingslDlg> ("Edit Key Bindings", [this] (CKeyBindingslDlg& dialog) {
        gCommandManager->getKeyMappings()->addKeyPress (CMD_PREFERENCES, m_key);
        ScenarioClicks::ClickWithPointer (dialog.m_cancel, [] {});
    });
    ASSERT_TRUE (Perform (CMD_EDIT_KEY_COMMANDS));
    ASSERT_TRUE (RunLoopUntil (NoModal));
    EXPECT_EQ (gCommandManager->getKeyMappings()->createXml (false)->toString(), before);
    // The command a key invokes is posted: once a message posted after
    // the key has been handled, the key has had its effect.
    PressKey (m_key);
    RunPostedMessages();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

// With two scores open the Windows menu names its first command after its
// score, but while the dialog runs "Score 1", in the menu and in the editor.
TEST_F (KeyBindingsScenariosTest, WindowCommandsKeepGenericNamesWhileTheDialogRuns)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const juce::String named = MenuName (CMD_SCORE_FIRST);
    EXPECT_NE (named, "Score 1");

    juce::String whileRunning, inEditor;
    AnswerDialog<CKeyBindingslDlg> ("Edit Key Bindings", [&] (CKeyBindingslDlg& dialog) {
        whileRunning = MenuName (CMD_SCORE_FIRST);
        inEditor = gCommandManager->getNameOfCommand (CMD_SCORE_FIRST);
        ScenarioClicks::ClickWithPointer (dialog.m_cancel, [] {});
    });
    ASSERT_TRUE (Perform (CMD_EDIT_KEY_COMMANDS));
    ASSERT_TRUE (RunLoopUntil (NoModal));
    EXPECT_EQ (whileRunning, "Score 1");
    EXPECT_EQ (inEditor, "Score 1");
    EXPECT_EQ (MenuName (CMD_SCORE_FIRST), named);
}
