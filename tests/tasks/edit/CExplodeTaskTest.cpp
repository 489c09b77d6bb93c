// "Explode Track" on laid-out scores with the dialog answered as its
// controls would: where the targets go, how many there are, which heads
// each keeps, the clefs, the settings kept between uses, and what is
// refused; each explode checked through undo and redo.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CExplodeTask.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace
{
    constexpr int EXPLODE_QUARTER = QUARTER_NOTE_INDEX;
    constexpr int EXPLODE_HALF = HALF_NOTE_INDEX;
    constexpr int EXPLODE_ADD_TIE = 0x2570;

    // The notes of a track's measure 0: their pitches in stored order
    // joined by "+", notes apart by spaces.
    std::string Notes (CScore& score, int track)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (track, 0)->GetItems()->GetLiveRecords())
        {
            if (item->m_type != NOTE_OBJ)
                continue;
            auto& note = *reinterpret_cast<CRawNote*> (item);
            if (text.tellp() > 0)
                text << ' ';
            for (int n = 0; n < note.m_numParts; ++n)
                text << (n > 0 ? "+" : "") << static_cast<int> (note.GetPart (n)->m_pitch);
        }
        return text.str();
    }

    // Measure 0 of a track marked as a selected measure is.
    void MarkMeasure (CScore& score, int track)
    {
        score.GetTrkBar (track, 0)->SetStaffSelected (CTrkBar::ALL_STAVES, 1);
    }

    // The dialog answered with Done after the settings are set.
    void AnswerExplodeDialog (std::function<void()> settings)
    {
        gTrackDialogLinks.runExplodeDialog = [settings] {
            settings();
            return true;
        };
    }

    // A chord of three heads with its stem down, then a half note, on
    // track 0 of `tracks`; answers the chord's pitches in stored order.
    std::vector<int> BuildChordScore (CScore& score, int tracks)
    {
        TaskFixture::Build (score, tracks, 1, { { 0, 0, 0, EXPLODE_QUARTER, 79 }, { 0, 0, 0, EXPLODE_QUARTER, 83, true }, { 0, 0, 0, EXPLODE_QUARTER, 86, true },
                                               { 0, 0, 480, EXPLODE_QUARTER, 81 }, { 0, 0, 960, EXPLODE_HALF, 79 } });
        auto& chord = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
        EXPECT_FALSE (chord.StemIsUp());
        std::vector<int> stored;
        for (int n = 0; n < chord.m_numParts; ++n)
            stored.push_back (chord.GetPart (n)->m_pitch);
        MarkMeasure (score, 0);
        return stored;
    }

    class ExplodeTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// Two new staves below the source: who keeps which head of a stem-down
// chord, by direction and surplus rule.
TEST_F (ExplodeTaskTest, HeadRuleSharesTheChordOverTheStaves)
{
    const struct
    {
        const char* what;
        int direction;
        bool onePerStaff;
        // Stored indices of the chord's heads kept by the top and bottom
        // target, as text.
        const char* top;
        const char* bottom;
    } cases[] = {
        { "top to bottom, surplus in the bottom staff", 0, false, "0", "1+2" },
        { "top to bottom, one note per staff", 0, true, "0", "1" },
        { "bottom to top, surplus in the bottom staff", 1, false, "1", "0+2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ResetExplodeSettings();
        CScore score;
        const std::vector<int> stored = BuildChordScore (score, 1);
        const auto pitches = [&stored] (const std::string& indices) {
            std::string text;
            for (const char i : indices)
                text += i == '+' ? std::string ("+") : std::to_string (stored[static_cast<std::size_t> (i - '0')]);
            return text;
        };
        AnswerExplodeDialog ([&c] {
            gExplodeStaves = 2;
            gExplodeDirection = c.direction;
            gExplodeOnePerStaff = c.onePerStaff;
            gExplodeExtras = CExplodeTask::EXTRAS_BOTTOM;
            gExplodePlacement = CExplodeTask::PLACE_BELOW;
        });
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CExplodeTask::COMMAND, 0); });
        ASSERT_EQ (score.GetNumTracks(), 3);
        EXPECT_EQ (Notes (score, 0), std::to_string (stored[0]) + "+" + std::to_string (stored[1]) + "+"
                                         + std::to_string (stored[2]) + " 81 79")
            << "the source keeps its notes";
        // The chord's share; the single notes after it stay with
        // processing index 0 alone (the top staff from the top, the bottom
        // staff from the bottom).
        const std::string singles = " 81 79";
        EXPECT_EQ (Notes (score, 1), pitches (c.top) + (c.direction == 0 ? singles : ""));
        EXPECT_EQ (Notes (score, 2), pitches (c.bottom) + (c.direction == 1 ? singles : ""));
        EXPECT_EQ (score.GetUndoText(), "Undo Explode Track");
    }
}

// How many targets there are: the track limit and the last track cut the
// count, and the dialog shows the cut count next time.
TEST_F (ExplodeTaskTest, TargetsStayWithinTheTracks)
{
    {
        SCOPED_TRACE ("126 tracks, four new staves");
        CScore score;
        BuildChordScore (score, 126);
        AnswerExplodeDialog ([] {
            gExplodeStaves = 4;
            gExplodePlacement = CExplodeTask::PLACE_BELOW;
        });
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CExplodeTask::COMMAND, 0); });
        EXPECT_EQ (score.GetNumTracks(), 128);
        EXPECT_EQ (gExplodeStaves, 2);
    }
    {
        SCOPED_TRACE ("existing staves from the second-to-last track, three staves");
        ResetExplodeSettings();
        CScore score;
        BuildChordScore (score, 5);
        AnswerExplodeDialog ([] {
            gExplodeStaves = 3;
            gExplodePlacement = CExplodeTask::PLACE_EXISTING;
            gExplodeFirstExisting = 3;
        });
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CExplodeTask::COMMAND, 0); });
        EXPECT_EQ (score.GetNumTracks(), 5);
        EXPECT_EQ (gExplodeStaves, 2);
        EXPECT_FALSE (Notes (score, 3).empty());
        EXPECT_FALSE (Notes (score, 4).empty());
    }
}

// The clef text's digits 0, 1 and 3 give treble, bass and percussion; a 9
// is passed over.
TEST_F (ExplodeTaskTest, ClefDigitsGiveTheTargetsTheirClefs)
{
    CExplodeTask::SetClefsFromText ("0193");
    EXPECT_EQ (std::vector<int> (std::begin (gExplodeClefs), std::begin (gExplodeClefs) + 4), (std::vector<int> { 0, 1, 3, -1 }));
    for (const auto& [digit, clef] : { std::pair { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 11 }, { 4, 4 }, { 9, -1 } })
        EXPECT_EQ (CExplodeTask::ClefOfDigit (digit), clef) << digit;

    CScore score;
    BuildChordScore (score, 1);
    AnswerExplodeDialog ([] {
        gExplodeStaves = 3;
        gExplodePlacement = CExplodeTask::PLACE_BELOW;
    });
    DoCommand (gOpenScores, CExplodeTask::COMMAND, 0);
    ASSERT_EQ (score.GetNumTracks(), 4);
    EXPECT_EQ (score.GetTrack (1)->GetClef(), 0);
    EXPECT_EQ (score.GetTrack (2)->GetClef(), 1);
    EXPECT_EQ (score.GetTrack (3)->GetClef(), 11);
}

// New staves have their barlines joined to each other and to the staff
// below them; the staff above them is no longer joined to them.
TEST_F (ExplodeTaskTest, NewStavesJoinTheirBarlines)
{
    CScore score;
    BuildChordScore (score, 2);
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->GetStaff (0)->m_flagsA |= CStaff::FLAGA_CONNECTED;
    AnswerExplodeDialog ([] {
        gExplodeStaves = 2;
        gExplodePlacement = CExplodeTask::PLACE_BELOW;
    });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CExplodeTask::COMMAND, 0); });
    ASSERT_EQ (score.GetNumTracks(), 4);
    ASSERT_GT (score.GetNumLines(), 0);
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        const CLine& line = *score.GetLine (l);
        EXPECT_EQ (line.GetStaff (0)->m_flagsA & CStaff::FLAGA_CONNECTED, 0) << "line " << l;
        EXPECT_NE (line.GetStaff (1)->m_flagsA & CStaff::FLAGA_CONNECTED, 0) << "line " << l;
        EXPECT_NE (line.GetStaff (2)->m_flagsA & CStaff::FLAGA_CONNECTED, 0) << "line " << l;
    }
}

// Cancel keeps what the dialog changed and files nothing; "Existing staves
// starting at" is refused while its track does not exist (fewer than three
// tracks give none).
TEST_F (ExplodeTaskTest, CancelAndRefusalsFileNothing)
{
    CScore score;
    BuildChordScore (score, 2);
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
    gTrackDialogLinks.runExplodeDialog = [] {
        gExplodeDirection = 1;
        return false;
    };
    DoCommand (gOpenScores, CExplodeTask::COMMAND, 0);
    EXPECT_EQ (gExplodeDirection, 1) << "kept for the next use";
    EXPECT_EQ (score.GetNumUndoTasks(), 0);

    EXPECT_EQ (CExplodeTask::FirstExistingFor (0, 2), -1);
    EXPECT_EQ (CExplodeTask::FirstExistingFor (1, 2), 0);
    EXPECT_EQ (CExplodeTask::FirstExistingFor (0, 5), 1);
    AnswerExplodeDialog ([] {
        gExplodePlacement = CExplodeTask::PLACE_EXISTING;
        gExplodeFirstExisting = CExplodeTask::FirstExistingFor (0, 2);
    });
    DoCommand (gOpenScores, CExplodeTask::COMMAND, 0);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");
}

// Chords of at least twice as many heads as staves: staff i keeps the
// i-th block of heads, the heads after the blocks go to the surplus staff.
TEST_F (ExplodeTaskTest, WideChordsAreSharedInBlocks)
{
    // Five heads over two staves: blocks of two, the fifth is surplus.
    const char* expected[] = { "11000", "00110" };
    for (int i = 0; i < 2; ++i)
    {
        std::string kept;
        for (int m = 0; m < 5; ++m)
            kept += CExplodeTask::KeepsHead (m, 5, i, 2, false) ? '1' : '0';
        EXPECT_EQ (kept, expected[i]) << "staff " << i;
    }
    EXPECT_TRUE (CExplodeTask::KeepsHead (4, 5, 1, 2, true));
    // Every head lands on exactly one staff when one of them takes the
    // surplus.
    for (int w = 1; w <= 12; ++w)
        for (int n = 2; n <= 8; ++n)
            for (int m = 0; m < w; ++m)
            {
                int staves = 0;
                for (int i = 0; i < n; ++i)
                    staves += CExplodeTask::KeepsHead (m, w, i, n, i == n - 1) ? 1 : 0;
                EXPECT_EQ (staves, 1) << "head " << m << " of " << w << " over " << n;
            }
}

// Top to bottom with the stems down, a head that leaves a staff takes the
// heads its ties reach with it, and a head that only ends a tie stays with
// the head that starts it: each staff keeps whole tie chains.
TEST_F (ExplodeTaskTest, TieChainsStayWhole)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, EXPLODE_QUARTER, 79 }, { 0, 0, 0, EXPLODE_QUARTER, 83, true }, { 0, 0, 0, EXPLODE_QUARTER, 86, true },
                                       { 0, 0, 480, EXPLODE_QUARTER, 83 }, { 0, 0, 480, EXPLODE_QUARTER, 86, true }, { 0, 0, 480, EXPLODE_QUARTER, 88, true },
                                       { 0, 0, 960, EXPLODE_HALF, 79 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    DoCommand (gOpenScores, EXPLODE_ADD_TIE, 0);
    CSelect::Of (score).DeselectItems();
    auto& first = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    ASSERT_FALSE (first.StemIsUp());
    int ties = 0;
    for (int n = 0; n < first.m_numParts; ++n)
        ties += (first.GetPart (n)->m_links & THeadPart::TIE_OUT) != 0 ? 1 : 0;
    ASSERT_EQ (ties, 2);
    ASSERT_EQ (Notes (score, 0), "86+83+79 88+86+83 79");
    MarkMeasure (score, 0);
    AnswerExplodeDialog ([] {
        gExplodeStaves = 2;
        gExplodePlacement = CExplodeTask::PLACE_BELOW;
    });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CExplodeTask::COMMAND, 0); });
    // The top staff keeps 86 and its tie: the 83 tied from the first chord
    // left with it, and the 86 the tie reaches stays beside the 88.
    EXPECT_EQ (Notes (score, 1), "86 88+86 79");
    // The bottom staff keeps 83 and its tie; the 86 tied from the first
    // chord took its partner with it.
    EXPECT_EQ (Notes (score, 2), "83+79 83");
}

// A piano source makes piano tracks: the notes of its lower staff stay on
// the lower staff, where the bass clef places them as before.
TEST_F (ExplodeTaskTest, PianoStavesKeepTheirNotes)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, EXPLODE_QUARTER, 79 }, { 0, 0, 0, EXPLODE_QUARTER, 83, true },
                                       { 0, 0, 480, EXPLODE_QUARTER, 48 }, { 0, 0, 960, EXPLODE_HALF, 79 } });
    score.GetTrack (0)->SetTrackType (1, 0, 0, true);
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->GetStaff (0)->SetClef (1, 1);
    score.RecalcBars();
    score.UpdateLayout();
    // The C below middle C on the bass staff.
    auto& low = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480));
    low.SetStaff (1);
    const int lowPos = TaskFixture::StaffPosOfPitch (48) + 12;
    low.GetPart (0)->m_sPos = static_cast<std::int8_t> (lowPos);
    score.RecalcBars();
    MarkMeasure (score, 0);
    AnswerExplodeDialog ([] {
        gExplodeStaves = 2;
        gExplodePlacement = CExplodeTask::PLACE_BELOW;
    });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CExplodeTask::COMMAND, 0); });
    ASSERT_EQ (score.GetNumTracks(), 3);
    for (int t : { 1, 2 })
        EXPECT_EQ (score.GetTrack (t)->GetNumStaves(), 2) << "track " << t;
    CRawNote* kept = nullptr;
    for (CBarItem* item : score.GetTrkBar (1, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ && item->m_clock == 480)
            kept = reinterpret_cast<CRawNote*> (item);
    ASSERT_NE (kept, nullptr);
    EXPECT_EQ (kept->GetStaff(), 1);
    EXPECT_EQ (kept->GetPart (0)->m_pitch, 48);
    EXPECT_EQ (kept->GetPart (0)->m_sPos, lowPos);
}
