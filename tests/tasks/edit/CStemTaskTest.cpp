// "Show/Hide Stem" and "Set Stem Height" on a laid-out score, run through
// CScore::DoTask and checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CStemTask.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int STEM_EIGHTH = EIGHTH_NOTE_INDEX;
    constexpr int STEM_QUARTER = QUARTER_NOTE_INDEX;

    // Runs a stem command on the score's selection.
    void RunStemTask (CScore& score, int command, const char* name)
    {
        auto* task = new CStemTask;
        task->CommandTask (&score, name, command, -1);
        score.DoTask (task);
    }

    // The live beams of a track-bar.
    int CountBeams (CScore& score, int track, int bar)
    {
        int beams = 0;
        for (CBarItem* item : score.GetTrkBar (track, bar)->GetItems()->GetLiveRecords())
            if (item->m_type == BEAM_OBJ)
                ++beams;
        return beams;
    }

    CRawNote& NoteAt (CScore& score, int clock)
    {
        return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
    }

    // Two beamed eighths at the start of the bar and a quarter after them.
    void BuildBeamed (CScore& score)
    {
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, STEM_EIGHTH, 72 }, { 0, 0, 240, STEM_EIGHTH, 74 },
                                           { 0, 0, 480, STEM_QUARTER, 76 } });
        if (CountBeams (score, 0, 0) == 0)
        {
            CTrkBar& trkBar = *score.GetTrkBar (0, 0);
            InitAutoBeam (&score, trkBar, false, 0, false);
            AutoBeam (0, TItemSV {}, 0, 0x7fff);
        }
    }

    class StemTaskTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// "Hide Stem" on a beamed note hides its stem and deletes the beam;
// "Show Stem" brings the stem back; both keep the selection.
TEST_F (StemTaskTest, HideStemDeletesTheBeam)
{
    CScore score;
    BuildBeamed (score);
    ASSERT_EQ (CountBeams (score, 0, 0), 1);
    ASSERT_TRUE (NoteAt (score, 0).HasFlag (CRawHead::HAS_BEAM));
    TaskFixture::Select (score, 0, 0, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunStemTask (score, CStemTask::CMD_HIDE_STEM, "Show/Hide Stem"); });

    EXPECT_EQ (CountBeams (score, 0, 0), 0);
    EXPECT_TRUE (NoteAt (score, 0).HasNoteFlag (CRawNote::HIDE_STEM));
    EXPECT_FALSE (NoteAt (score, 0).HasFlag (CRawHead::HAS_BEAM));
    EXPECT_FALSE (NoteAt (score, 240).HasNoteFlag (CRawNote::HIDE_STEM)) << "only the selected note";
    EXPECT_TRUE (TaskFixture::HeadAt (score, 0, 0, 0)->IsSelected());
    EXPECT_EQ (score.GetUndoText(), "Undo Show/Hide Stem");

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunStemTask (score, CStemTask::CMD_SHOW_STEM, "Show/Hide Stem"); });
    EXPECT_FALSE (NoteAt (score, 0).HasNoteFlag (CRawNote::HIDE_STEM));
}

// "Set Stem Height": the height the question answers, less the default 14,
// is the note's added stem; the default gives 0; a cancelled question
// changes nothing and files nothing.
TEST_F (StemTaskTest, SetStemHeight)
{
    CScore score;
    BuildBeamed (score);
    TaskFixture::Select (score, 0, 0, 480);
    TaskFixture::Select (score, 0, 0, 0);

    struct TCase { int answer; int height; int expected; };
    // 3.75 spaces through the dialog's rounding is 15 quarter spaces.
    const TCase cases[] = { { 1, 15, 1 }, { 1, 20, 6 }, { 1, 14, 0 }, { 2, 10, -4 } };
    for (const TCase& c : cases)
    {
        gAskStemHeight = [&] (std::int32_t& height) { height = c.height; return c.answer; };
        TaskFixture::ExpectUndoRedoExact (score, [&] { RunStemTask (score, CStemTask::CMD_STEM_HEIGHT, "Set Stem Height"); });
        EXPECT_EQ (gStemHeight, c.height);
        EXPECT_EQ (NoteAt (score, 480).GetStemHeight(), c.expected) << "height " << c.height;
        EXPECT_EQ (NoteAt (score, 0).GetStemHeight(), c.expected) << "beamed, height " << c.height;
        EXPECT_EQ (NoteAt (score, 240).GetStemHeight(), 0) << "not selected";
        EXPECT_EQ (CountBeams (score, 0, 0), 1);
    }

    const int filed = score.GetNumUndoTasks();
    const TaskFixture::TState before = TaskFixture::Capture (score);
    gAskStemHeight = [] (std::int32_t& height) { height = 30; return 0; };
    RunStemTask (score, CStemTask::CMD_STEM_HEIGHT, "Set Stem Height");
    EXPECT_EQ (score.GetNumUndoTasks(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
}
