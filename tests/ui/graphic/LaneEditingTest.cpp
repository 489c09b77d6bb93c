// The graphic editor's arrow keys: which keys nudge, a held key making one
// "Nudge" step at most every 100 ms, undo and redo of it, and the amount of
// one press when the first measure is a pickup.

#include "commands/CommandState.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/TaskFixture.h"
#include "ui/graphic/LaneEditing.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    constexpr float LANE_TEST_ZOOM = 20.0f;

    juce::uint32 gLaneNow = 0;
    juce::uint32 LaneClock() { return gLaneNow; }

    // The onset offset of the note's first head.
    int OnsetOffset (CScore& score, int bar, int clock)
    {
        auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, bar, clock));
        return note != nullptr && note->GetPart (0) != nullptr ? note->GetPart (0)->m_offsetTime : -99999;
    }

    class LaneEditingTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gMillisecondCounter = LaneClock;
            gLaneNow = 1000;
        }

        // A key press at a time of the test's clock.
        static bool PressAt (juce::uint32 time, const juce::KeyPress& key)
        {
            gLaneNow = time;
            return NudgeSelection (key, LANE_TEST_ZOOM);
        }
    };
}

// Only a plain Left or Right with something selected is taken.
TEST_F (LaneEditingTest, OnlyPlainLeftAndRightWithASelectionAreTaken)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 480, QUARTER_NOTE_INDEX, 72 } });
    EXPECT_FALSE (NudgeSelection (juce::KeyPress (juce::KeyPress::rightKey), LANE_TEST_ZOOM)) << "nothing selected";
    TaskFixture::Select (score, 0, 0, 480);

    struct TCase
    {
        juce::KeyPress key;
        bool taken;
    };
    const TCase cases[] = {
        { juce::KeyPress (juce::KeyPress::upKey), false },
        { juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::altModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::leftKey), true },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription().toStdString());
        gNudgeRepeat = false;
        EXPECT_EQ (NudgeSelection (c.key, LANE_TEST_ZOOM), c.taken);
    }
    EXPECT_EQ (OnsetOffset (score, 0, 480), -LaneClocksPerPixel (LANE_TEST_ZOOM));
}

// Right held for 350 ms with key repeats every 50 ms or so: a step at the
// press and one whenever more than 100 ms passed since the last, all in one
// "Nudge" entry that undo takes back and redo puts again.
TEST_F (LaneEditingTest, HeldRightStepsEvery100msInOneUndoStep)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 480, QUARTER_NOTE_INDEX, 72 } });
    TaskFixture::Select (score, 0, 0, 480);
    const int step = LaneClocksPerPixel (LANE_TEST_ZOOM);
    ASSERT_EQ (step, 10);   // 1920 clocks over 192 pixels
    const int undo0 = score.GetUndoIndex();

    const juce::uint32 repeats[] = { 1000, 1050, 1100, 1101, 1150, 1202, 1260, 1303, 1350 };
    TaskFixture::ExpectUndoRedoExact (score, [&] {
        for (const juce::uint32 time : repeats)
            EXPECT_TRUE (PressAt (time, juce::KeyPress (juce::KeyPress::rightKey)));
        gNudgeRepeat = false;
    });

    EXPECT_EQ (OnsetOffset (score, 0, 480), 4 * step);   // at 1000, 1101, 1202 and 1303
    EXPECT_EQ (score.GetUndoIndex(), undo0 + 1);
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Nudge");
}

// With a one-beat pickup in 4/4 one press moves by the clocks of one pixel
// of the pickup (480 clocks over 48 pixels), not by the pickup's missing
// three beats.
TEST_F (LaneEditingTest, APickupFirstMeasureNudgesByOnePixel)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 1, 0, QUARTER_NOTE_INDEX, 72 } });
    CBar& first = *score.GetBar (0);
    first.m_flags |= CBar::PICKUP;
    first.m_actualLength = 480;
    TaskFixture::Select (score, 0, 1, 0);

    EXPECT_TRUE (PressAt (1000, juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (OnsetOffset (score, 1, 0), 10);
}
