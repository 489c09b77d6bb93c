// The beam commands on a laid-out score, run through the command router.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CBeam.h"
#include "notation/CRawHead.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int BEAM_BY_METER = 0x2550;
    constexpr int BEAM_MANUALLY = 0x2551;
    constexpr int BREAK_IN_MIDDLE = 0x2552;
    constexpr int HIDE_TUPLET = 0x2553;
    constexpr int SIXTEENTH_KEY = 0x5005;

    // The live beams of track 0's first measure.
    std::vector<CBeam*> BeamsOf (CScore& score)
    {
        std::vector<CBeam*> beams;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == BEAM_OBJ)
                beams.push_back (static_cast<CBeam*> (item));
        return beams;
    }

    // Eight eighths of alternating pitch in one 4/4 measure, all selected.
    void BuildEighths (CScore& score)
    {
        std::vector<TaskFixture::TNote> notes;
        for (int i = 0; i < 8; ++i)
            notes.push_back ({ 0, 0, i * 240, EIGHTH_NOTE_INDEX, i % 2 == 0 ? 72 : 74 });
        TaskFixture::Build (score, 1, 1, notes);
        for (int i = 0; i < 8; ++i)
            TaskFixture::Select (score, 0, 0, i * 240);
    }

    // Selects only the first beam of the measure.
    CBeam& SelectFirstBeamOnly (CScore& score)
    {
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            item->DeSelect();
        CSelect& selection = CSelect::Of (score);
        selection.DeselectItems();
        CBeam& beam = *BeamsOf (score).at (0);
        selection.AddItem (&beam, 0, score.GetTrkBar (0, 0), false);
        return beam;
    }

    // A command, as chosen by the user.
    void Beam (int id)
    {
        DoCommand (gOpenScores, id, 0);
    }

    class BeamTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// "Manually" beams the run as one group; "Based on Meter" splits it again.
TEST_F (BeamTasksTest, ManuallyThenByMeter)
{
    CScore score;
    BuildEighths (score);
    const std::size_t byMeter = BeamsOf (score).size();
    ASSERT_GT (byMeter, 1u);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { Beam (BEAM_MANUALLY); });
    ASSERT_EQ (BeamsOf (score).size(), 1u);

    for (int i = 0; i < 8; ++i)
        TaskFixture::Select (score, 0, 0, i * 240);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { Beam (BEAM_BY_METER); });
    EXPECT_EQ (BeamsOf (score).size(), byMeter);
}

// "Hide Tuplet" twice gives the measure back byte for byte; "Break in
// Middle" sets the beam's broken bit and leaves every note visible.
TEST_F (BeamTasksTest, HideTupletAndBreakInMiddle)
{
    CScore score;
    BuildEighths (score);
    SelectFirstBeamOnly (score);
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { Beam (HIDE_TUPLET); });
    EXPECT_TRUE (BeamsOf (score).at (0)->HasStaffFlag (CBeam::HIDE_TUPLET));
    SelectFirstBeamOnly (score);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { Beam (HIDE_TUPLET); });
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");
    SelectFirstBeamOnly (score);

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { Beam (BREAK_IN_MIDDLE); });
    EXPECT_TRUE (BeamsOf (score).at (0)->Has (CBeam::BROKEN));
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
    {
        if (item->m_type == NOTE_OBJ)
        {
            EXPECT_FALSE (item->IsHidden()) << "note at " << item->m_clock;
        }
    }
}

// A note value pressed with only a beam selected regroups the beam and
// leaves its notes' values alone.
TEST_F (BeamTasksTest, ValueKeyWithOnlyABeamRegroupsIt)
{
    CScore score;
    BuildEighths (score);
    SelectFirstBeamOnly (score);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { Beam (SIXTEENTH_KEY); });
    EXPECT_EQ (BeamsOf (score).at (0)->m_firstSecondary, 5);
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
    {
        if (item->m_type == NOTE_OBJ)
        {
            EXPECT_EQ (static_cast<CRawHead*> (item)->GetValueIndex(), EIGHTH_NOTE_INDEX);
        }
    }
}

// "Tremolo 16ths" on two half notes makes one tremolo beam of two strokes
// over them; a note value pressed with only that beam selected leaves its
// grouping alone.
TEST_F (BeamTasksTest, TremoloBeamOverTwoHalves)
{
    constexpr int TREMOLO_16THS = 0x2561;
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, HALF_NOTE_INDEX, 72 }, { 0, 0, 960, HALF_NOTE_INDEX, 76 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 960);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { Beam (TREMOLO_16THS); });
    ASSERT_EQ (BeamsOf (score).size(), 1u);
    CBeam& beam = *BeamsOf (score)[0];
    EXPECT_TRUE (beam.Has (CBeam::TREMOLO));
    EXPECT_EQ (beam.GetLevelCount(), 2);
    int members = 0;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ)
        {
            EXPECT_TRUE (beam.IsMember (*item, 0)) << item->m_clock;
            EXPECT_TRUE (static_cast<CRawHead*> (item)->HasTremoloBeam()) << item->m_clock;
            ++members;
        }
    EXPECT_EQ (members, 2);

    const std::uint8_t grouping = beam.m_firstSecondary;
    SelectFirstBeamOnly (score);
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
    DoCommand (gOpenScores, SIXTEENTH_KEY, 0);
    EXPECT_EQ (BeamsOf (score).at (0)->m_firstSecondary, grouping);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");
}

// With all voices active "Manually" beams each voice's selected eighths
// among themselves: one beam per voice, never a note of the other.
TEST_F (BeamTasksTest, AllVoicesBeamEachVoiceOnItsOwn)
{
    CScore score;
    std::vector<TaskFixture::TNote> notes;
    for (int i = 0; i < 4; ++i)
    {
        notes.push_back ({ 0, 0, i * 240, EIGHTH_NOTE_INDEX, 77 });
        notes.push_back ({ 0, 0, i * 240, EIGHTH_NOTE_INDEX, 64, false, false, false, 1 });
    }
    notes.push_back ({ 0, 0, 960, HALF_NOTE_INDEX, 77 });
    notes.push_back ({ 0, 0, 960, HALF_NOTE_INDEX, 64, false, false, false, 1 });
    TaskFixture::Build (score, 1, 1, notes);
    for (int i = 0; i < 4; ++i)
    {
        TaskFixture::Select (score, 0, 0, i * 240, 0);
        TaskFixture::Select (score, 0, 0, i * 240, 1);
    }
    score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 1;
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { Beam (BEAM_MANUALLY); });
    ASSERT_EQ (BeamsOf (score).size(), 2u);
    for (CBeam* beam : BeamsOf (score))
    {
        int members = 0;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && beam->IsMember (*item, 0))
            {
                EXPECT_EQ (item->GetVoice(), beam->GetVoice()) << item->m_clock;
                ++members;
            }
        EXPECT_EQ (members, 4) << "voice " << beam->GetVoice();
    }
    EXPECT_EQ (score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES], 1) << "the flag is given back";
}
