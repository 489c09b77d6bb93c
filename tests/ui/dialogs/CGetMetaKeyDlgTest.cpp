// Palette keys: the key dialog in capture and edit mode, and a caught key
// inserting its symbol at the selection with the position kept.

#include "app/CAlert.h"
#include "items/CExpression.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "prefs/PaletteKeyMaps.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "ui/dialogs/CGetMetaKeyDlg.h"
#include "ui/dialogs/PaletteKeyInsertion.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Tests the path from a pressed key to an inserted symbol: a CGetMetaKeyDlg catches the key in
    // m_key, and InsertPaletteKey turns it into a palette command or a library expression. The
    // fixture replaces the global doPaletteCommand link with a recorder, so commands are logged
    // with the score position they ran at and insert nothing. Library expressions bypass that link
    // and really change m_score. The key maps and the expression library are globals, so each test
    // sets up the state it needs before pressing keys.
    class CGetMetaKeyDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 3, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 1, 960, QUARTER_NOTE_INDEX, 74 } });
            // The position has to be read inside the callback, because InsertPaletteKey puts the
            // old one back before it returns.
            gPaletteKeyLinks.doPaletteCommand = [this] (int command) {
                m_commands.push_back (command);
                m_positions.push_back ({ gScore->GetContext().m_measure, gScore->GetContext().m_hPos });
            };
        }

        void TearDown() override
        {
            // The recorder captures this, so the global link must be emptied before the fixture
            // goes away.
            gPaletteKeyLinks = {};
            TaskFixture::TTaskTest::TearDown();
        }

        // Library entries named "e1" ... "en".
        static void FillLibrary (int count)
        {
            // Clearing first makes the index predictable: entry "e3" sits at index 2 whatever the
            // library held before.
            gExpressionLibrary.clear();
            for (int i = 1; i <= count; ++i)
            {
                TExpressionDef entry {};
                entry.Init();
                entry.m_hasText = 1;
                entry.SetName ("e" + juce::String (i));
                gExpressionLibrary.push_back (entry);
            }
        }

        std::vector<CExpression*> Expressions (int bar)
        {
            std::vector<CExpression*> found;
            for (CBarItem* item : m_score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                if (item->m_type == EXPRESSION_OBJ)
                    found.push_back (static_cast<CExpression*> (item));
            return found;
        }

        CScore m_score;
        std::vector<int> m_commands;
        // Bar and m_hPos for the command at the same index in m_commands.
        std::vector<std::pair<int, int>> m_positions;
    };

    juce::KeyPress Plain (char c) { return juce::KeyPress (c, 0, c); }
    juce::KeyPress Ctrl (char c) { return juce::KeyPress (c, juce::ModifierKeys::ctrlModifier, c); }
}

// A caught key runs its palette command at the selected item's bar and
// position; the current position is the same afterwards. Escape catches
// nothing.
TEST_F (CGetMetaKeyDlgTest, KeysRunTheirPaletteCommands)
{
    {
        CGetMetaKeyDlg dialog (CGetMetaKeyDlg::DYNAMICS_COMMAND);
        EXPECT_EQ (dialog.m_frame.getWidth(), 340 + 20);
        EXPECT_EQ (gDynamicsKeys.size(), 21);   // preset 0 loaded for an empty map
        EXPECT_EQ (gOrnamentKeys.size(), 16);
        // Escape is reported as handled although m_key stays invalid.
        EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (dialog.m_key.isValid());
    }

    TaskFixture::Select (m_score, 0, 1, 960);
    // The selection is in bar 1 and the current position in bar 2, so a command run at the wrong
    // one of the two would record 2 instead of 1.
    m_score.SetCurPosition (0, 0, 2, -1);
    // A copy, not a reference, so it keeps the old position for the comparisons in the loop.
    const auto before = m_score.GetContext();

    struct TCase
    {
        int command;
        juce::KeyPress key;
        int palette;   // -1: nothing runs
    };
    const TCase cases[] = {
        { CGetMetaKeyDlg::DYNAMICS_COMMAND, Plain ('3'), 0x5602 },
        { CGetMetaKeyDlg::DYNAMICS_COMMAND, Plain ('h'), 0x560a },
        { CGetMetaKeyDlg::ARTICULATIONS_COMMAND, Plain ('0'), 0x5309 },
        { CGetMetaKeyDlg::ARTICULATIONS_COMMAND, Ctrl ('1'), 0x5200 },
        { CGetMetaKeyDlg::ARTICULATIONS_COMMAND, Plain ('q'), -1 },
    };
    for (const auto& c : cases)
    {
        m_commands.clear();
        m_positions.clear();
        CGetMetaKeyDlg dialog (c.command);
        dialog.keyPressed (c.key);
        // The dialog catches any of these keys, even the unmapped q; it is InsertPaletteKey that
        // answers false for it.
        EXPECT_TRUE (dialog.m_key == c.key);
        EXPECT_EQ (InsertPaletteKey (c.command, dialog.m_key), c.palette >= 0) << c.key.getTextDescription();
        if (c.palette < 0)
        {
            EXPECT_TRUE (m_commands.empty());
            continue;
        }
        ASSERT_EQ (m_commands.size(), 1u) << c.key.getTextDescription();
        EXPECT_EQ (m_commands[0], c.palette);
        EXPECT_EQ (m_positions[0].first, 1);   // the selected note's bar
        EXPECT_EQ (m_positions[0].second, TaskFixture::HeadAt (m_score, 0, 1, 960)->m_slot);
        EXPECT_EQ (m_score.GetContext().m_measure, before.m_measure);
        EXPECT_EQ (m_score.GetContext().m_hPos, before.m_hPos);
    }
}

// Ctrl+3 with the dynamics palette inserts the library's third expression
// as one undo task.
TEST_F (CGetMetaKeyDlgTest, CtrlDigitInsertsALibraryExpression)
{
    FillLibrary (5);
    // No dialog is constructed here to load the keys, so the preset is set directly.
    SetKeyPreset (KEY_PRESET_DEFAULT, 0);
    m_score.SetCurPosition (0, 0, 2, -1);
    const int undoBefore = m_score.GetNumUndoTasks();
    // The insertion must still be in place after the undo and redo, since the checks below count
    // its task and look for it in bar 2.
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (InsertPaletteKey (CGetMetaKeyDlg::DYNAMICS_COMMAND, Ctrl ('3'))); });
    EXPECT_EQ (m_score.GetNumUndoTasks(), undoBefore + 1);
    EXPECT_TRUE (m_commands.empty());
    const auto found = Expressions (2);
    ASSERT_EQ (found.size(), 1u);
    TExprAttributes attributes {};
    found[0]->GetAttributes (attributes);
    EXPECT_STREQ (attributes.text, "e3");

    // Past the library's end nothing is inserted.
    EXPECT_TRUE (InsertPaletteKey (CGetMetaKeyDlg::DYNAMICS_COMMAND, Ctrl ('9')));
    // Ctrl+9 asks for a ninth entry where there are five. The call still answers true, so true
    // means the key was recognised, not that something was inserted.
    EXPECT_EQ (m_score.GetNumUndoTasks(), undoBefore + 1);
}

// Edit mode: 850 x 450; a key used by another cell beeps and changes
// nothing, backspace clears, shift+backspace is a key like any other; the
// expressions grid keeps every cell inside its frame.
TEST_F (CGetMetaKeyDlgTest, EditModeAssignsClearsAndRefuses)
{
    CAlert::StartRecording();
    CGetMetaKeyDlg dialog (CGetMetaKeyDlg::DYNAMICS_COMMAND);
    dialog.m_editKeys.triggerClick();
    // triggerClick only posts the click, so the messages must be delivered before the edit mode
    // can be checked.
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_TRUE (dialog.m_editMode);
    EXPECT_EQ (dialog.m_frame.getWidth(), 850 + 20);
    EXPECT_EQ (dialog.m_tabs[0].getButtonText(), "Dynamics");
    EXPECT_EQ (dialog.m_tabs[1].getButtonText(), "Expressions");
    EXPECT_TRUE (dialog.keyPressed (Plain ('x')));   // no cell selected: nothing
    EXPECT_EQ (FindKeySlot (gDynamicsKeys, Plain ('x')), -1);

    // The selection is set directly and stays on cell 4 for the next three keys: the refused 1
    // leaves its 5, backspace empties it, and shift+backspace is stored.
    dialog.m_selected = 4;
    dialog.keyPressed (Plain ('1'));                 // slot 0's key
    EXPECT_EQ (CAlert::GetRecordedSounds(), 1);
    EXPECT_EQ (gDynamicsKeys[4], Plain ('5'));
    EXPECT_EQ (gDynamicsKeys[0], Plain ('1'));
    dialog.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (gDynamicsKeys[4], juce::KeyPress());
    const juce::KeyPress shiftBackspace (juce::KeyPress::backspaceKey, juce::ModifierKeys::shiftModifier, 0);
    dialog.keyPressed (shiftBackspace);
    EXPECT_EQ (gDynamicsKeys[4], shiftBackspace);
    dialog.m_selected = 30;                          // past the end: appended
    dialog.keyPressed (Plain ('y'));
    // The 21 preset keys fill slots 0 to 20, so the new key lands in slot 21; the map is not
    // padded out to slot 30.
    EXPECT_EQ (gDynamicsKeys.size(), 22);

    FillLibrary (19);
    dialog.m_tabs[1].triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (dialog.m_group, 1);
    // Changing the tab drops the selection, so index 30 from the dynamics grid is not carried over
    // to the expressions.
    EXPECT_EQ (dialog.m_selected, -1);
    EXPECT_EQ (dialog.RowCount(), 3);
    const juce::Rectangle<int> frame (20, 20, 721, dialog.RowCount() * dialog.CellHeight() + 1);
    // Cell 18 is the last of the 19 entries, counted from 0, and so lies in the third and lowest
    // row.
    EXPECT_TRUE (frame.contains (dialog.CellBounds (18)));
    CAlert::Reset();
}
