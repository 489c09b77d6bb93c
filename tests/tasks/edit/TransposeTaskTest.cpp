// Transposition of the selection, run through the command router, with
// the Transpose dialog answered by the test.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CChord.h"
#include "items/CDynamic.h"
#include "items/CGuitarFrame.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CStaff.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CTransposeTask.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int TRANSPOSE = 0x2500;
    constexpr int UP_OCTAVE = 0x2501;
    constexpr int DOWN_OCTAVE = 0x2502;

    // The test's Transpose dialog: cancelled, or Done with a major third down.
    bool gTransposeDone = false;
    bool AnswerTransposeDialog()
    {
        if (! gTransposeDone)
        {
            gTransposeUp = 0;       // what the user clicked before cancelling
            return false;
        }
        gTransposeUp = 0;
        gTransposeDiatonic = 0;
        gTransposeInterval = 6;     // "Major Third"
        return true;
    }

    // Head h of the note of voice 0 at a clock of a track.
    THeadPart& TransposedHead (CScore& score, int track, int clock, int h = 0)
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, track, 0, clock));
        if (note == nullptr)
            throw std::runtime_error ("no note there");
        return *note->GetPart (h);
    }

    class TransposeTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gTransposeDialogLinks.runTransposeDlg = AnswerTransposeDialog;
        }
    };
}

// The octaves clamp at the ends of the MIDI range and set the settings to
// a perfect octave; a drum or tablature track is never transposed.
TEST_F (TransposeTaskTest, OctavesAndTracksLeftAlone)
{
    CScore score;
    TaskFixture::Build (score, 3, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 120 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 5 },
                                      { 1, 0, 0, QUARTER_NOTE_INDEX, 120 }, { 2, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    score.GetTrack (1)->m_trackType = CTrack::TYPE_DRUM;
    score.GetTrack (2)->m_trackType = CTrack::TYPE_TABLATURE;
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 1, 0, 0);
    TaskFixture::Select (score, 2, 0, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, UP_OCTAVE, 0); });
    EXPECT_EQ (TransposedHead (score, 0, 0).m_pitch, 127);
    EXPECT_EQ (TransposedHead (score, 1, 0).m_pitch, 120);
    EXPECT_EQ (TransposedHead (score, 2, 0).m_pitch, 72);
    EXPECT_EQ (gTransposeInterval, CTransposeTask::PERFECT_OCTAVE);
    EXPECT_EQ (gTransposeDiatonic, 0);

    TaskFixture::Select (score, 0, 0, 480);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, DOWN_OCTAVE, 0); });
    EXPECT_EQ (TransposedHead (score, 0, 480).m_pitch, 0);
    EXPECT_EQ (gTransposeUp, 0);
}

// Only the selected head of a chord moves; a cancelled dialog leaves the
// score and the four settings as they were.
TEST_F (TransposeTaskTest, SelectedHeadsAndCancelledDialog)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 76, true } });
    TaskFixture::Select (score, 0, 0, 0);
    auto* chord = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    for (int n = 0; n < chord->m_numParts; ++n)
        chord->GetPart (n)->SetSelected (chord->GetPart (n)->m_pitch == 76);

    const TaskFixture::TState before = TaskFixture::Capture (score);
    const int filed = score.GetUndoIndex();
    gTransposeDone = false;
    DoCommand (gOpenScores, TRANSPOSE, 0);
    EXPECT_EQ (score.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
    EXPECT_EQ (gTransposeUp, 1) << "the dialog's choice is not kept when cancelled";

    gTransposeDone = true;
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, TRANSPOSE, 0); });
    chord = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    std::vector<int> pitches;
    for (int n = 0; n < chord->m_numParts; ++n)
        pitches.push_back (chord->GetPart (n)->m_pitch);
    std::sort (pitches.begin(), pitches.end());
    EXPECT_EQ (pitches, (std::vector<int> { 72, 72 }));
}

// A chord symbol and a guitar frame on C, selected with the note beside
// them, move a major third down with it: the symbol to A flat, the frame's
// root and bass to pitch class 8.
TEST_F (TransposeTaskTest, ChordSymbolsAndFramesMoveWithTheNotes)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    RawItems::TBytes chordBytes = RawItems::Record (CHORD_OBJ, CChord::RECORD_LENGTH, 0, 100);
    auto& symbol = reinterpret_cast<CChord&> (chordBytes[0]);
    symbol.m_bassStep = CChord::NO_BASS;
    symbol.m_velocity = 90;
    RawItems::TBytes frameBytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, 100);
    reinterpret_cast<CGuitarFrame&> (frameBytes[0]).InitNew();
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    for (RawItems::TBytes* bytes : { &chordBytes, &frameBytes })
    {
        trkBar.LinkChain();
        ASSERT_NE (trkBar.InsertItem (RawItems::Item (*bytes), false), nullptr);
    }
    TaskFixture::Select (score, 0, 0, 0);
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        if (item->m_type == CHORD_OBJ || item->m_type == GUITARFRAME_OBJ)
            CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, &trkBar, false);
    gTransposeDone = true;

    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, TRANSPOSE, 0); });
    EXPECT_EQ (TransposedHead (score, 0, 0).m_pitch, 68);
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
    {
        if (item->m_type == CHORD_OBJ)
        {
            EXPECT_EQ (static_cast<CChord*> (item)->GetRootStep(), 5);
            EXPECT_EQ (static_cast<CChord*> (item)->GetRootAccidental(), CChord::FLAT);
        }
        if (item->m_type == GUITARFRAME_OBJ)
        {
            EXPECT_EQ (static_cast<CGuitarFrame*> (item)->m_root, 8);
            EXPECT_EQ (static_cast<CGuitarFrame*> (item)->m_bass, 8);
        }
    }
}

// With automatic collision avoidance on, a note transposed down an octave
// onto a dynamic below the staff pushes the dynamic clear (the offsets
// redone after the transposition); one moved up leaves it where it was.
TEST_F (TransposeTaskTest, TransposedNotesPushCollidingItemsAgain)
{
    struct TCase
    {
        const char* name;
        int command;
        bool pushed;
    };
    const TCase cases[] = { { "down onto the dynamic", DOWN_OCTAVE, true }, { "up away from it", UP_OCTAVE, false } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        gScore = gMainScore = nullptr;
        ResetProgramGlobals();
        gTransposeDialogLinks.runTransposeDlg = AnswerTransposeDialog;
        gPrefs.m_collisions = true;
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, WHOLE_NOTE_INDEX, 60 } });
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        // Its top 48 units below the middle line: clear of C4, not of C3.
        ASSERT_TRUE (TaskFixture::InsertDynamicBelow (trkBar, TaskFixture::HeadAt (score, 0, 0, 0)->m_slot, 48));
        const auto placed = [&] () -> CDynamic& { return TaskFixture::FirstDynamic (trkBar); };
        ASSERT_EQ (placed().m_repelVOffset, 0);
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, c.command, 0); });
        EXPECT_EQ (placed().m_repelVOffset > 0, c.pushed) << placed().m_repelVOffset;
        gScore = gMainScore = nullptr;
    }
}
