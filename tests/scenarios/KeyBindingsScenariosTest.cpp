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
#include "support/ScenarioKeys.h"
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

        // The key given to Preferences in the editor as a person gives it:
        // the command's category opened by a double click on its row, the
        // "+" of the command's row clicked, the key pressed in the window
        // that asks for it and its OK clicked. True once the editor's
        // mappings hold the key for Preferences.
        bool AddKeyInEditor (CKeyBindingslDlg& dialog)
        {
            auto* tree = dialog.m_pEditor != nullptr ? FindChild<juce::TreeView> (*dialog.m_pEditor) : nullptr;
            const auto* info = gCommandManager->getCommandForID (CMD_PREFERENCES);
            if (tree == nullptr || tree->getRootItem() == nullptr || info == nullptr)
            {
                ADD_FAILURE() << "no tree of commands, or no Preferences command";
                return false;
            }
            const auto subItem = [] (juce::TreeViewItem& parent, const juce::String& name) -> juce::TreeViewItem* {
                for (int k = 0; k < parent.getNumSubItems(); ++k)
                    if (parent.getSubItem (k)->getUniqueName() == name)
                        return parent.getSubItem (k);
                return nullptr;
            };
            juce::TreeViewItem* category = subItem (*tree->getRootItem(), info->categoryName + "_cat");
            if (category == nullptr)
            {
                ADD_FAILURE() << "no category " << info->categoryName;
                return false;
            }
            // Scrolled to as a person scrolls to what they look for, once
            // the dialog stands where it was placed (it moves into its
            // place after it shows).
            bool placed = false;
            ScenarioClicks::WhenShowing (*tree, [&placed] { placed = true; });
            if (! RunLoopUntil ([&placed] { return placed; }))
            {
                ADD_FAILURE() << "the tree of commands never showed in its place";
                return false;
            }
            tree->scrollToKeepItemVisible (category);
            // The editor shows its categories open; a closed one is opened
            // with a double click on its own row (the item's box holds its
            // open rows too).
            if (! category->isOpen())
            {
                const auto rowBox = category->getItemPosition (true).withHeight (category->getItemHeight());
                bool doubled = false;
                ScenarioClicks::DoubleClickWithPointer (tree->localPointToGlobal (rowBox.getCentre()), [&doubled] { doubled = true; });
                if (! RunLoopUntil ([&doubled, category] { return doubled && category->isOpen(); }))
                {
                    ADD_FAILURE() << "the double click left " << info->categoryName << " closed";
                    return false;
                }
            }
            juce::TreeViewItem* row = subItem (*category, juce::String (CMD_PREFERENCES) + "_id");
            if (row == nullptr)
            {
                ADD_FAILURE() << "no Preferences row";
                return false;
            }
            tree->scrollToKeepItemVisible (row);
            juce::Button* add = nullptr;
            RunLoopUntil ([&] {
                auto* shown = tree->getItemComponent (row);
                add = shown != nullptr ? FindChild<juce::Button> (*shown, [] (juce::Button& button) {
                    return button.getTooltip() == "Adds a new key-mapping";
                }) : nullptr;
                return add != nullptr && add->isShowing();
            });
            if (add == nullptr)
            {
                ADD_FAILURE() << "the Preferences row shows no button that adds a key";
                return false;
            }
            // The window asking for the key runs inside this answer, so it
            // is answered from here.
            EXPECT_TRUE (ClickNow (*add));
            juce::AlertWindow* asking = nullptr;
            RunLoopUntil ([&asking] {
                asking = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                return asking != nullptr && asking->isShowing();
            });
            if (asking == nullptr)
            {
                ADD_FAILURE() << "the \"+\" button opened no window asking for the key";
                return false;
            }
            EXPECT_TRUE (ScenarioKeys::Press (*asking, m_key)) << "the key was not taken";
            auto* ok = ScenarioClicks::ShownButton (*asking, { "OK" });
            if (ok == nullptr)
            {
                FailAndDismiss (*asking, "the key's window with an OK button");
                return false;
            }
            EXPECT_TRUE (ClickNow (*ok));
            return RunLoopUntil ([this] { return gCommandManager->getKeyMappings()->containsMapping (CMD_PREFERENCES, m_key); });
        }

        // The first descendant that is a T and passes the test, or null.
        template <typename T>
        static T* FindChild (juce::Component& parent, std::function<bool (T&)> test)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* found = dynamic_cast<T*> (child); found != nullptr && test (*found))
                    return found;
                if (auto* found = FindChild<T> (*child, test))
                    return found;
            }
            return nullptr;
        }
        using ProgramFixture::FindChild;

        // Whether the key opens the preferences (answered with Cancel).
        bool KeyOpensPreferences()
        {
            bool opened = false;
            AnswerDialog<CPrefDlg> ("Preferences by the new key", [&opened] (CPrefDlg& dialog) {
                opened = true;
                ScenarioClicks::ClickWithPointer (dialog.m_cancel, [] {});
            });
            PressKey (m_key);
            RunLoopUntil ([&opened] { return opened && NoModal(); });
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
    bool answered = false;
    AnswerDialog<CKeyBindingslDlg> ("Edit Key Bindings", [&running, &answered, this] (CKeyBindingslDlg& dialog) {
        running = gEditingKeyBindings && dialog.m_frame.getName() == "Edit Key Bindings" && dialog.m_pEditor != nullptr;
        EXPECT_TRUE (AddKeyInEditor (dialog));
        ScenarioClicks::ClickWithPointer (dialog.m_done, [&answered] { answered = true; });
    });
    ASSERT_TRUE (Perform (CMD_EDIT_KEY_COMMANDS));
    ASSERT_TRUE (RunLoopUntil ([&answered] { return answered && NoModal(); })) << "the dialog's Done";
    RunPostedMessages();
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
    bool answered = false;
    AnswerDialog<CKeyBindingslDlg> ("Edit Key Bindings", [&answered, this] (CKeyBindingslDlg& dialog) {
        EXPECT_TRUE (AddKeyInEditor (dialog));
        ScenarioClicks::ClickWithPointer (dialog.m_cancel, [&answered] { answered = true; });
    });
    ASSERT_TRUE (Perform (CMD_EDIT_KEY_COMMANDS));
    ASSERT_TRUE (RunLoopUntil ([&answered] { return answered && NoModal(); })) << "the dialog's Cancel";
    RunPostedMessages();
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
    bool answered = false;
    AnswerDialog<CKeyBindingslDlg> ("Edit Key Bindings", [&] (CKeyBindingslDlg& dialog) {
        whileRunning = MenuName (CMD_SCORE_FIRST);
        inEditor = gCommandManager->getNameOfCommand (CMD_SCORE_FIRST);
        ScenarioClicks::ClickWithPointer (dialog.m_cancel, [&answered] { answered = true; });
    });
    ASSERT_TRUE (Perform (CMD_EDIT_KEY_COMMANDS));
    ASSERT_TRUE (RunLoopUntil ([&answered] { return answered && NoModal(); })) << "the dialog's Cancel";
    RunPostedMessages();
    EXPECT_EQ (whileRunning, "Score 1");
    EXPECT_EQ (inEditor, "Score 1");
    EXPECT_EQ (MenuName (CMD_SCORE_FIRST), named);
}
