// The arrow-key nudges on a laid-out score, through the Edit menu's
// router with a clock of the test's own.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/CommandState.h"
#include "commands/OpenScores.h"
#include "items/CTieType.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CNudgeTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int NUDGE_RIGHT = 8593;
    constexpr int NUDGE_UP = 8594;
    constexpr int NUDGE_TIE = 0x2570;
    constexpr int NQ = QUARTER_NOTE_INDEX;

    juce::uint32 gNudgeNow = 0;
    juce::uint32 NudgeClock() { return gNudgeNow; }

    // The pitches sounded (velocity above 0) through the track.
    std::vector<int> gSounded;

    CRawNote& NudgeNoteAt (CScore& score, int clock)
    {
        return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
    }

    // A key press at a time: the router runs the nudge or ignores it.
    void PressAt (juce::uint32 time, int command)
    {
        gNudgeNow = time;
        DoCommand (gOpenScores, command, -1);
    }

    class NudgeTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gMillisecondCounter = NudgeClock;
            gSounded.clear();
            gTaskLinks.playNote = [] (CTrack&, int pitch, int velocity, int) {
                if (velocity > 0)
                    gSounded.push_back (pitch);
            };
        }
    };
}

// A held Nudge Right: a step per run, repeats within 100 ms ignored, one
// undo entry for the run; a new press after the release starts a second
// entry. The first moved note is heard once per run.
TEST_F (NudgeTaskTest, HeldKeyRunsAtMostEvery100msInOneUndoStep)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NQ, 72 }, { 0, 0, 960, 2, 76 } });
    TaskFixture::Select (score, 0, 0, 0);
    const int slot0 = NudgeNoteAt (score, 0).m_slot;
    const int undo0 = score.GetUndoIndex();

    struct TStep
    {
        juce::uint32 time;
        bool moves;
    };
    const TStep steps[] = { { 1000, true }, { 1050, false }, { 1100, false }, { 1101, true }, { 1150, false }, { 1250, true } };
    int last = slot0;
    for (const TStep& step : steps)
    {
        SCOPED_TRACE (static_cast<int> (step.time));
        PressAt (step.time, NUDGE_RIGHT);
        const int now = NudgeNoteAt (score, 0).m_slot;
        EXPECT_EQ (now > last, step.moves);
        last = now;
        EXPECT_EQ (score.GetUndoIndex(), undo0 + 1);
    }
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Nudge");
    EXPECT_EQ (gSounded, std::vector<int> ({ 72, 72, 72 }));

    gNudgeRepeat = false;
    PressAt (1260, NUDGE_RIGHT);
    EXPECT_EQ (score.GetUndoIndex(), undo0 + 2);
    EXPECT_GT (NudgeNoteAt (score, 0).m_slot, last);

    // Undo of the held run brings the note back to where it started.
    DoCommand (gOpenScores, 0x2100, 0);
    DoCommand (gOpenScores, 0x2100, 0);
    EXPECT_EQ (NudgeNoteAt (score, 0).m_slot, slot0);
}

// One press, checked byte for byte through undo and redo: up a step in the
// key, or a semitone with "DragChromatic"; Shift swaps the two.
TEST_F (NudgeTaskTest, NudgeUpStepsOrSemitones)
{
    struct TCase
    {
        const char* name;
        bool chromatic, shift;
        int pitch;
    };
    const TCase cases[] = {
        { "diatonic", false, false, 74 },
        { "chromatic", true, false, 73 },
        { "chromatic with Shift", true, true, 74 },
        { "diatonic with Shift", false, true, 73 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        gMillisecondCounter = NudgeClock;
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NQ, 72 }, { 0, 0, 480, NQ, 77 } });
        gPrefs.m_dragChromatic = c.chromatic;
        gShiftDown = c.shift;
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { PressAt (5000, NUDGE_UP); });
        gShiftDown = false;
        gNudgeRepeat = false;
        EXPECT_EQ (NudgeNoteAt (score, 0).GetPart (0)->m_pitch, c.pitch);
        EXPECT_EQ (NudgeNoteAt (score, 480).GetPart (0)->m_pitch, 77);
        gScore = gMainScore = nullptr;
    }
}

// Nudge Up on the first of two tied notes moves the second too.
TEST_F (NudgeTaskTest, NudgeUpCarriesTheTiedNote)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NQ, 72 }, { 0, 0, 480, NQ, 72 }, { 0, 0, 960, 2, 76 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    DoCommand (gOpenScores, NUDGE_TIE, 0);
    CSelect::Of (score).DeselectItems();
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { PressAt (7000, NUDGE_UP); });
    EXPECT_EQ (NudgeNoteAt (score, 0).GetPart (0)->m_pitch, 74);
    EXPECT_EQ (NudgeNoteAt (score, 480).GetPart (0)->m_pitch, 74);
    EXPECT_EQ (NudgeNoteAt (score, 960).GetPart (0)->m_pitch, 76);
}

// A selected controller event stays where it is under every arrow.
TEST_F (NudgeTaskTest, ControllerEventsStay)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NQ, 72 } });
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    CBarItem* data = trkBar.CreateItem (static_cast<TItemType> (static_cast<int> (AFTERTOUCH_OBJ) + 2), 240);
    ASSERT_NE (data, nullptr);
    data->m_slot = 100;
    CSelect::Of (score).AddItem (data, CScoreTask::ALL_HEADS, &trkBar, false);
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
    juce::uint32 time = 9000;
    for (int command : { NUDGE_UP, NUDGE_RIGHT, 8592, 8595 })
    {
        PressAt (time += 500, command);
        gNudgeRepeat = false;
    }
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");
}

// A slur whose start note is selected with it moves with the note and is
// not nudged by itself.
TEST_F (NudgeTaskTest, SlurMovesWithItsSelectedStartNote)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NQ, 72 }, { 0, 0, 480, NQ, 74 }, { 0, 0, 960, 2, 76 } });
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    const int startSlot = NudgeNoteAt (score, 0).m_slot;
    const int endSlot = NudgeNoteAt (score, 480).m_slot;
    CBarItem* slur = trkBar.CreateItem (SLUR_OBJ, 0);
    ASSERT_NE (slur, nullptr);
    trkBar.LinkChain();
    slur->m_slot = static_cast<std::int16_t> (startSlot);
    slur->SetEnd (0, endSlot);
    NudgeNoteAt (score, 0).SetLink (CRawNote::SLUR_OUT, true);
    NudgeNoteAt (score, 480).SetLink (CRawNote::SLUR_IN, true);
    TaskFixture::Select (score, 0, 0, 0);
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == SLUR_OBJ)
            CSelect::Of (score).AddItem (item, CScoreTask::ALL_HEADS, &trkBar, false);

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { PressAt (3000, NUDGE_RIGHT); });
    const int moved = NudgeNoteAt (score, 0).m_slot;
    EXPECT_GT (moved, startSlot);
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
    {
        if (item->m_type == SLUR_OBJ)
        {
            EXPECT_EQ (item->m_slot, moved);
            EXPECT_EQ (static_cast<CTieType*> (item)->m_startHOffset, 0);
        }
    }
}

// The graphic editor's arrows move the selected heads' played onsets by
// the amount they are given, and nothing else.
TEST_F (NudgeTaskTest, OnsetNudgesOfTheGraphicEditor)
{
    for (const int command : { CNudgeTask::CMD_ONSET_EARLIER, CNudgeTask::CMD_ONSET_LATER })
    {
        SCOPED_TRACE (command);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NQ, 72 }, { 0, 0, 0, NQ, 76, true }, { 0, 0, 480, NQ, 74 } });
        TaskFixture::Select (score, 0, 0, 0);
        CRawNote& chord = NudgeNoteAt (score, 0);
        for (int n = 0; n < chord.m_numParts; ++n)
            chord.GetPart (n)->SetSelected (chord.GetPart (n)->m_pitch == 76);
        const int before72 = chord.GetPart (chord.GetPart (0)->m_pitch == 72 ? 0 : 1)->m_offsetTime;
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] {
            auto* task = new CNudgeTask;
            task->CommandTask (&score, "Nudge", command, 25);
            task->SetAutoDeselect (false);
            task->m_bRepaintViews = true;
            score.DoTask (task);
        });
        CRawNote& after = NudgeNoteAt (score, 0);
        for (int n = 0; n < after.m_numParts; ++n)
        {
            const THeadPart& head = *after.GetPart (n);
            if (head.m_pitch == 76)
            {
                EXPECT_EQ (head.m_offsetTime, command == CNudgeTask::CMD_ONSET_EARLIER ? -25 : 25);
            }
            else
            {
                EXPECT_EQ (head.m_offsetTime, before72);
            }
        }
        EXPECT_EQ (after.m_slot, 0);
        gScore = gMainScore = nullptr;
    }
}
