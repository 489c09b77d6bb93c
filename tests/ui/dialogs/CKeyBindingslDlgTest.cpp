// "Edit Key Bindings" under Xvfb over a command manager of its own: which
// commands the editor lists, the frame and its controls, and what Done,
// Cancel and "Reset Settings" (with its question answered in the
// framework's own box) leave in the live key mappings.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "model/items/AlertLinks.h"
#include "ui/dialogs/CKeyBindingslDlg.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace
{
    // A few commands of the File, Notes and Edit menus with default keys.
    class CCommands : public juce::ApplicationCommandTarget
    {
    public:
        static constexpr int IDS[] = { 0x2001, 0x2006, 0x2007, 0x2009, 0x200A, 0x2040, 0x2049, 0x25E0, 0x25F0, 0x25F1, 0x2101 };

        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& commands) override
        {
            for (int id : IDS)
                commands.add (id);
        }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo ("Command " + juce::String::toHexString (id), {}, id >= 0x2100 ? "Edit" : "File", 0);
            if (id == 0x2001)
                info.addDefaultKeypress ('o', juce::ModifierKeys::ctrlModifier);
            if (id == 0x2101)
                info.addDefaultKeypress ('z', juce::ModifierKeys::ctrlModifier);
        }
        bool perform (const InvocationInfo&) override { return true; }
    };

    class CKeyBindingslDlgTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_manager.registerAllCommandsForTarget (&m_commands);
            m_manager.getKeyMappings()->resetToDefaultMappings();
            // The question goes to the framework's box; what it was asked is kept.
            gAlertLinks.askOkCancel = [] (const juce::String& title, const juce::String& message, const juce::String& ok) {
                gAsked.add (title + "|" + message + "|" + ok);
                return CAlert::AskOkCancel (title, message, ok);
            };
            gAsked.clear();
        }

        void TearDown() override { ResetProgramGlobals(); }

        juce::KeyPressMappingSet& Mappings() { return *m_manager.getKeyMappings(); }

        juce::String Keys()
        {
            auto xml = Mappings().createXml (false);
            return xml->toString (juce::XmlElement::TextFormat().singleLine());
        }

        // Runs the dialog; each step acts on it once the one before has
        // finished (a step may run a question's loop of its own).
        int Run (CKeyBindingslDlg& dialog, std::vector<std::function<void()>> steps)
        {
            auto remaining = std::make_shared<std::vector<std::function<void()>>> (std::move (steps));
            auto next = std::make_shared<std::function<void (size_t)>>();
            *next = [remaining, weak = std::weak_ptr<std::function<void (size_t)>> (next)] (size_t i) {
                if (i >= remaining->size())
                    return;
                juce::Timer::callAfterDelay (60, [remaining, weak, i] {
                    (*remaining)[i]();
                    if (auto again = weak.lock())
                        (*again) (i + 1);
                });
            };
            (*next) (0);
            return dialog.RunWithTitle ("Edit Key Bindings");
        }

        // Answers the framework's question box, once it stands, with a button.
        static void AnswerQuestion (const juce::String& button, juce::StringArray& buttons)
        {
            juce::Timer::callAfterDelay (60, [button, &buttons] {
                auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                if (box == nullptr)
                {
                    ADD_FAILURE() << "no question box";
                    return;
                }
                for (auto* child : box->getChildren())
                    if (auto* b = dynamic_cast<juce::TextButton*> (child))
                        buttons.add (b->getButtonText());
                buttons.add (box->getName());
                box->triggerButtonClick (button);
            });
        }

        CCommands m_commands;
        juce::ApplicationCommandManager m_manager;
        static juce::StringArray gAsked;
    };

    juce::StringArray CKeyBindingslDlgTest::gAsked;

    // The command ids the editor's tree lists, all categories opened.
    juce::Array<int> ListedCommands (juce::KeyMappingEditorComponent& editor)
    {
        juce::Array<int> listed;
        juce::TreeViewItem* root = nullptr;
        for (auto* child : editor.getChildren())
            if (auto* tree = dynamic_cast<juce::TreeView*> (child))
                root = tree->getRootItem();
        for (int c = 0; root != nullptr && c < root->getNumSubItems(); ++c)
        {
            auto* category = root->getSubItem (c);
            category->setOpen (true);
            for (int i = 0; i < category->getNumSubItems(); ++i)
                listed.add (category->getSubItem (i)->getUniqueName().getIntValue());
        }
        return listed;
    }
}

// The recent-score, append-score and playback-channel commands are left out,
// both ends of each range included and nothing beside them.
TEST_F (CKeyBindingslDlgTest, EditorLeavesOutTheCommandsOfChangingSlots)
{
    CKeyBindingslDlg dialog (Mappings());
    dialog.BuildControls();
    ASSERT_NE (dialog.m_pEditor, nullptr);
    const auto listed = ListedCommands (*dialog.m_pEditor);

    struct TCase { int id; bool listed; };
    const TCase cases[] = {
        { 0x2001, true }, { 0x2006, true }, { 0x2007, false }, { 0x2009, false }, { 0x200A, true },
        { 0x2040, false }, { 0x2049, false }, { 0x25E0, false }, { 0x25F0, false }, { 0x25F1, true }, { 0x2101, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (listed.contains (c.id), c.listed) << juce::String::toHexString (c.id);
        EXPECT_EQ (dialog.m_pEditor->shouldCommandBeIncluded (c.id), c.listed) << juce::String::toHexString (c.id);
    }
}

// The frame is 570 x 650; the editor at (10, 10), 440 wide, 46 short of the
// dialog's height; "Reset Settings" 120 x 21 under its right end; building
// again replaces the editor and the saved copy.
TEST_F (CKeyBindingslDlgTest, BuildingPlacesTheEditorAndTheResetButton)
{
    CKeyBindingslDlg dialog (Mappings());
    dialog.BuildControls();
    EXPECT_EQ (dialog.m_frame.getWidth(), 570);
    EXPECT_EQ (dialog.m_frame.getHeight(), 650);
    const int height = dialog.getHeight();
    EXPECT_EQ (dialog.m_pEditor->getBounds(), juce::Rectangle<int> (10, 10, 440, height - 46));
    EXPECT_EQ (dialog.m_reset.getBounds(), juce::Rectangle<int> (330, height - 31, 120, 21));
    EXPECT_EQ (dialog.m_reset.getButtonText(), "Reset Settings");
    EXPECT_TRUE (dialog.m_reset.isVisible());
    EXPECT_EQ (&dialog.m_pEditor->getLookAndFeel(), &dialog.m_editorLF);
    ASSERT_NE (dialog.m_pSavedMappings, nullptr);

    auto* firstEditor = dialog.m_pEditor.get();
    Mappings().addKeyPress (0x2006, juce::KeyPress ('e', juce::ModifierKeys::ctrlModifier, 0));
    dialog.BuildControls();
    EXPECT_NE (dialog.m_pEditor.get(), firstEditor);
    EXPECT_EQ (dialog.getNumChildComponents(), 4) << "Done, Cancel, the editor and the reset button";
    EXPECT_TRUE (dialog.m_pSavedMappings->toString().contains ("commandId=\"2006\"")) << "the copy taken again";
}

// Done keeps a changed key; Cancel puts back every key as it was when the
// dialog opened, a reset included; Reset asks first and only "Reset" resets.
TEST_F (CKeyBindingslDlgTest, DoneKeepsCancelRestoresResetAsksFirst)
{
    const juce::KeyPress changed ('e', juce::ModifierKeys::ctrlModifier, 0);
    Mappings().addKeyPress (0x2006, changed);
    Mappings().removeKeyPress (0x2101, 0);
    const auto before = Keys();

    {
        // Reset answered with Reset, then Cancel: as before the dialog.
        CKeyBindingslDlg dialog (Mappings());
        dialog.BuildControls();
        juce::StringArray buttons;
        bool resetDone = false;
        const int result = Run (dialog, {
            [&] {
                AnswerQuestion ("Reset", buttons);
                dialog.buttonClicked (&dialog.m_reset);
            },
            [&] { resetDone = ! Mappings().containsMapping (0x2006, changed) && Mappings().getKeyPressesAssignedToCommand (0x2101).size() == 1; },
            [&] { dialog.buttonClicked (&dialog.m_cancel); },
        });
        EXPECT_EQ (result, 0);
        EXPECT_TRUE (resetDone) << "the defaults while the dialog runs";
        EXPECT_EQ (gAsked, juce::StringArray ("Reset to defaults|Are you sure you want to reset all the key-mappings to their default state?|Reset"));
        EXPECT_TRUE (buttons.contains ("Reset")) << buttons.joinIntoString (",");
        EXPECT_TRUE (buttons.contains ("Cancel")) << buttons.joinIntoString (",");
        EXPECT_TRUE (buttons.contains ("Reset to defaults")) << "the box's title";
        EXPECT_EQ (Keys(), before);
    }
    {
        // Reset answered with Cancel: nothing reset; the dialog stays open for Done.
        CKeyBindingslDlg dialog (Mappings());
        dialog.BuildControls();
        juce::StringArray buttons;
        bool stillOpen = false;
        const int result = Run (dialog, {
            [&] {
                AnswerQuestion ("Cancel", buttons);
                dialog.buttonClicked (&dialog.m_reset);
            },
            [&] { stillOpen = dialog.m_frame.isCurrentlyModal(); },
            [&] { dialog.PressDone(); },
        });
        EXPECT_EQ (result, 1);
        EXPECT_TRUE (stillOpen);
        EXPECT_EQ (Keys(), before);
    }
    {
        // Reset, then Done: the defaults stay.
        CKeyBindingslDlg dialog (Mappings());
        dialog.BuildControls();
        juce::StringArray buttons;
        const int result = Run (dialog, {
            [&] {
                AnswerQuestion ("Reset", buttons);
                dialog.buttonClicked (&dialog.m_reset);
            },
            [&] { dialog.PressDone(); },
        });
        EXPECT_EQ (result, 1);
        EXPECT_FALSE (Mappings().containsMapping (0x2006, changed));
        EXPECT_EQ (Mappings().getKeyPressesAssignedToCommand (0x2101).size(), 1);
    }
}
