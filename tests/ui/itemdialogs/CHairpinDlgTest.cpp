// "Edit Hairpin" under Xvfb, opened by the hairpin task through the command
// router and worked from a timer inside its modal loop; and its level graph
// worked with the mouse.

#include "app/CAlert.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CHairpin.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CHairpinTask.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "ui/itemdialogs/CHairpinDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr int HAIRPIN_DLG_EDIT = 0x3309;

    class CHairpinDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            CAlert::StartRecording();
            gNoteItemDialogLinks.runHairpinDlg = RunHairpinDlg;
            std::vector<TaskFixture::TNote> notes;
            for (int beat = 0; beat < 4; ++beat)
                notes.push_back ({ 0, 0, beat * 480, QUARTER_NOTE_INDEX, 72 });
            TaskFixture::Build (m_score, 1, 1, notes);
        }

        CHairpin& Add (bool both, bool text)
        {
            return static_cast<CHairpin&> (NoteItemEditing::Insert (
                m_score, 0, 0, HAIRPIN_OBJ, CHairpin::RECORD_LENGTH, 0, 0, [&] (CBarItem& item) {
                    auto& h = static_cast<CHairpin&> (item);
                    h.m_endSlot = 700;
                    h.m_isBoth = both ? 1 : 0;
                    h.m_useText = text ? 1 : 0;
                    h.m_font.m_size = 10;
                    h.SetDefaultValues();
                }));
        }

        CHairpin& Only()
        {
            return *static_cast<CHairpin*> (NoteItemEditing::ItemsOf (m_score, 0, 0, HAIRPIN_OBJ).at (0));
        }

        // The command with the dialog worked by the step once it is open.
        void Edit (const std::function<void (CHairpinDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CHairpinDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            DoCommand (gOpenScores, HAIRPIN_DLG_EDIT, -1);
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };

    // A dialog built on a hairpin, outside any run, with the track's levels
    // of the sixteen dynamics (pp 40 ... ff 100).
    struct THairpinDlgBench
    {
        explicit THairpinDlgBench (bool both, bool text = false)
        {
            hairpin.m_isBoth = both ? 1 : 0;
            hairpin.m_useText = text ? 1 : 0;
            hairpin.SetDefaultValues();
            for (int i = 0; i < 16; ++i)
                levels[i] = i < 10 ? 30 + 10 * i : 110;
            dialog.BuildControls();
            dialog.m_graph.LayOutHandles();
        }

        std::vector<int> Levels() const
        {
            std::vector<int> values;
            for (const auto& field : dialog.m_levels)
                values.push_back (field.GetValue());
            return values;
        }

        CHairpin hairpin {};
        std::int32_t levels[16] {};
        CHairpinDlg dialog { hairpin, TItemVoiceSound {}, levels };
    };
}

// Dynamics chosen on the buttons take the track's levels and the levels
// between are spread: start pp (40) and end ff (100), and for a double
// hairpin pp, ff and pp.
TEST (CHairpinDlgSpreadTest, ChosenDynamicsSpreadTheLevels)
{
    struct TCase
    {
        bool both;
        std::vector<int> picks;   // dynamic index per button: start, (middle,) end
        std::vector<int> expected;
    };
    const TCase cases[] = {
        { false, { 1, -1, 7 }, { 40, 50, 60, 70, 80, 90, 100 } },
        { true, { 1, 7, 1 }, { 40, 60, 80, 100, 80, 60, 40 } },
    };
    for (const TCase& c : cases)
    {
        THairpinDlgBench bench (c.both);
        EXPECT_EQ (bench.dialog.m_dynamicBtns[CHairpinDlg::MIDDLE].isVisible(), c.both);
        for (int k = 0; k < CHairpinDlg::NUM_DYNAMIC_BTNS; ++k)
            if (c.picks[static_cast<std::size_t> (k)] >= 0)
            {
                bench.dialog.m_dynamicBtns[static_cast<std::size_t> (k)].TakeChoice (c.picks[static_cast<std::size_t> (k)] + 1);
                bench.dialog.DynamicChosen (k);
            }
        EXPECT_EQ (bench.Levels(), c.expected) << "double " << c.both;
    }
}

// The graph with the mouse: a Shift stroke across it puts all seven on one
// line; a free stroke over the middle three handles changes only those; a
// handle dragged above the top stops at 127, below the baseline at 1.
TEST (CHairpinDlgGraphTest, StrokesAndDrags)
{
    const auto stroke = [] (CDataPane& graph, std::vector<juce::Point<int>> points, juce::ModifierKeys mods) {
        graph.mouseDown (MouseEvents::At (graph, points.front(), mods));
        for (std::size_t k = 1; k < points.size(); ++k)
            graph.mouseDrag (MouseEvents::At (graph, points[k], mods, 1, points.front()));
        graph.mouseUp (MouseEvents::At (graph, points.back(), mods, 1, points.front()));
    };
    {
        THairpinDlgBench bench (false);
        CDataPane& graph = bench.dialog.m_graph;
        const int base = graph.Baseline();   // 140
        // From level 20 at x = 30 to level 110 at x = 330, Shift held.
        stroke (graph, { { 30, base - 20 }, { 200, 5 }, { 330, base - 110 } }, juce::ModifierKeys::shiftModifier);
        const auto levels = bench.Levels();
        for (int i = 0; i < 7; ++i)
        {
            const int x = 66 + 38 * i + 2;
            EXPECT_NEAR (levels[static_cast<std::size_t> (i)], 20 + 90 * (x - 30) / 300, 1) << i;
        }
    }
    {
        THairpinDlgBench bench (false);
        const auto before = bench.Levels();
        CDataPane& graph = bench.dialog.m_graph;
        const int base = graph.Baseline();
        stroke (graph, { { 130, base - 30 }, { 180, base - 30 }, { 236, base - 30 } }, {});
        const auto after = bench.Levels();
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (after[static_cast<std::size_t> (i)], i >= 2 && i <= 4 ? 30 : before[static_cast<std::size_t> (i)]) << i;
    }
    {
        THairpinDlgBench bench (false);
        CDataPane& graph = bench.dialog.m_graph;
        const auto handle = [&graph] (int i) { return graph.m_handles[static_cast<std::size_t> (i)].getCentre(); };
        const auto level0 = bench.Levels()[0];
        stroke (graph, { handle (1), { handle (1).x, -60 } }, {});
        stroke (graph, { handle (5), { handle (5).x, graph.getHeight() + 40 } }, {});
        const auto levels = bench.Levels();
        EXPECT_EQ (levels[1], 127);
        EXPECT_EQ (levels[5], 1);
        EXPECT_EQ (levels[0], level0);
    }
}

// The text group only for a text hairpin, where "Change all of this type"
// is narrower.
TEST (CHairpinDlgLayoutTest, TextGroupOnlyForTextHairpins)
{
    for (const bool text : { false, true })
    {
        THairpinDlgBench bench (false, text);
        EXPECT_EQ (bench.dialog.m_text.getParentComponent() != nullptr, text);
        EXPECT_EQ (bench.dialog.m_font.getParentComponent() != nullptr, text);
        EXPECT_EQ (bench.dialog.m_boxes[CHairpinDlg::SHOW_DASHES].getParentComponent() != nullptr, text);
        EXPECT_EQ (bench.dialog.m_changeGroup.getWidth(), text ? 164 : 350);
    }
}

// Done through the task: the levels typed, the dynamics, the play type and
// "Play" reach the hairpin and Undo gives the old one back; the
// change-all choices open off, off and on every time.
TEST_F (CHairpinDlgTest, DoneWritesTheCopy)
{
    NoteItemEditing::MakeCurrent (m_score, 0, 0, Add (false, false));
    gHairpinChangeInTrack = true;
    gHairpinChangeValues = false;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Edit ([] (CHairpinDlg& dialog) {
            auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (image, "EditHairpinDialog.png");
            EXPECT_FALSE (dialog.m_boxes[CHairpinDlg::IN_TRACK].getToggleState());
            EXPECT_FALSE (dialog.m_boxes[CHairpinDlg::IN_SCORE].getToggleState());
            EXPECT_TRUE (dialog.m_boxes[CHairpinDlg::INCLUDE_VALUES].getToggleState());
            EXPECT_EQ (dialog.m_controllers.getSelectedId(), 7 + 1);
            for (int i = 0; i < 7; ++i)
                dialog.m_levels[static_cast<std::size_t> (i)].setText (juce::String (10 + 20 * i), juce::sendNotificationSync);
            dialog.m_dynamicBtns[CHairpinDlg::END].TakeChoice (8);
            dialog.m_controllers.setSelectedId (11 + 1, juce::sendNotificationSync);
            dialog.buttonClicked (&dialog.m_playRadios[CHairpinDlg::CONTROLLER]);
            dialog.m_boxes[CHairpinDlg::PLAY].setToggleState (false, juce::dontSendNotification);
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    const CHairpin& after = Only();
    const int expected[7] = { 10, 30, 50, 70, 90, 110, 127 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (after.m_values[i], expected[i]) << i;
    EXPECT_EQ (after.m_dynamicType[CHairpin::END_DYNAMIC], 8);
    EXPECT_EQ (after.m_playType, CHairpin::PLAY_CONTROLLER);
    EXPECT_EQ (after.m_controller, 11);
    EXPECT_NE (after.m_flags & BAR_ITEM_MUTE, 0);
}

// A text hairpin: a 40-byte text whose two-byte character starts at byte
// 31 keeps the 31 bytes before it and its terminator.
TEST_F (CHairpinDlgTest, LongTextKeepsWholeCharacters)
{
    NoteItemEditing::MakeCurrent (m_score, 0, 0, Add (false, true));
    const juce::String text = juce::String::repeatedString ("a", 31) + juce::String::charToString (0xe9)
                              + juce::String::repeatedString ("b", 7);
    ASSERT_EQ (text.getNumBytesAsUTF8(), 40u);
    Edit ([text] (CHairpinDlg& dialog) {
        dialog.m_text.setText (text, juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.m_done);
    });
    const CHairpin& after = Only();
    EXPECT_EQ (after.GetText(), juce::String::repeatedString ("a", 31));
    EXPECT_EQ (after.m_text[31], '\0');
}

// Cancel after changing the channel and the levels: the hairpin's bytes and
// the undo list stay.
TEST_F (CHairpinDlgTest, CancelLeavesTheHairpin)
{
    CHairpin& hairpin = Add (true, false);
    NoteItemEditing::MakeCurrent (m_score, 0, 0, hairpin);
    std::uint8_t before[CHairpin::RECORD_LENGTH];
    std::memcpy (before, &hairpin, sizeof (before));
    const juce::String undoBefore = m_score.GetUndoText();
    Edit ([] (CHairpinDlg& dialog) {
        dialog.m_channels.setSelectedId (6, juce::sendNotificationSync);
        dialog.m_levels[2].setText ("99", juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (std::memcmp (before, &Only(), sizeof (before)), 0);
    EXPECT_EQ (m_score.GetUndoText(), undoBefore);
}
