// "Rebar" from the Measures menu after the meters changed: the notes dealt
// out over the measures again, measures appended, notes across the new
// bar lines tied, and a refused allocation giving the score back.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "items/CSlur.h"

#include <cstring>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    constexpr int REBAR = 0x2430;
    constexpr int REBAR_QUARTER = QUARTER_NOTE_INDEX;
    constexpr int REBAR_HALF = HALF_NOTE_INDEX;

    // Every measure in 3/4, without the rests that filled the 4/4 measures.
    void MakeThreeFour (CScore& score)
    {
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            score.GetBar (b)->m_meter.Init (TMeter::KIND_3_4, false);
            CTrkBar& trkBar = *score.GetTrkBar (0, b);
            for (CBarItem* item : trkBar.m_pItems->GetLiveRecords())
                if (item->m_type == REST_OBJ)
                    item->MarkDeleted();
            trkBar.PurgeDeletedItems();
            trkBar.RecalcClocks (nullptr, nullptr);
        }
        score.RecalcBars();
    }

    // The notes and rests of track 0, measure by measure: "N<clock>:<pitch>"
    // "R<clock>" for a rest, "T<clock>" for a tie, measures apart by "|".
    std::string Content (CScore& score)
    {
        std::ostringstream text;
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            if (b > 0)
                text << " |";
            for (CBarItem* item : score.GetTrkBar (0, b)->m_pItems->GetLiveRecords())
            {
                if (item->m_type == NOTE_OBJ)
                {
                    const auto& note = *static_cast<CRawNote*> (item);
                    text << " N" << item->m_clock << ':' << int (note.GetPart (0)->m_pitch);
                }
                else if (item->m_type == REST_OBJ && ! item->IsHidden())
                    text << " R" << item->m_clock;
                else if (item->m_type == TIE_OBJ)
                    text << " T" << item->m_clock;
            }
        }
        return text.str();
    }

    // The command with the cursor in a measure.
    void RebarAt (CScore& score, int bar)
    {
        score.SetCurPosition (0, 0, bar, 0);
        DoCommand (gOpenScores, REBAR, -1);
    }

    // Four quarters in the first measure, three in each of the others, then
    // every measure in 3/4.
    void BuildOverfull (CScore& score)
    {
        std::vector<TaskFixture::TNote> notes;
        const int pitches[] = { 60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81 };
        int n = 0;
        for (int c = 0; c < 4; ++c)
            notes.push_back ({ 0, 0, c * 480, REBAR_QUARTER, pitches[n++] });
        for (int b = 1; b < 4; ++b)
            for (int c = 0; c < 3; ++c)
                notes.push_back ({ 0, b, c * 480, REBAR_QUARTER, pitches[n++] });
        TaskFixture::Build (score, 1, 4, notes);
        MakeThreeFour (score);
    }

    class CRebarTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// Four quarters in a 3/4 measure before full 3/4 measures: the overflow
// ripples to the end and a measure is appended, filled with rests.
TEST_F (CRebarTaskTest, OverflowRipplesToAnAppendedMeasure)
{
    CScore score;
    BuildOverfull (score);
    TaskFixture::ExpectUndoRedoExact (score, [&] { RebarAt (score, 0); });
    ASSERT_EQ (score.GetNumBars(), 5) << Content (score);
    EXPECT_EQ (Content (score), " N0:60 N480:62 N960:64 | N0:65 N480:67 N960:69 | N0:71 N480:72 N960:74"
                                " | N0:76 N480:77 N960:79 | N0:81 R480 R960");
}

// A half note across the new bar line becomes two tied quarters.
TEST_F (CRebarTaskTest, NoteAcrossTheBarLineIsTied)
{
    CScore score;
    TaskFixture::Build (score, 1, 3, { { 0, 0, 0, REBAR_QUARTER, 60 }, { 0, 0, 480, REBAR_QUARTER, 62 },
                                      { 0, 0, 960, REBAR_HALF, 64 }, { 0, 1, 0, REBAR_HALF, 65 }, { 0, 1, 960, REBAR_QUARTER, 67 } });
    MakeThreeFour (score);
    TaskFixture::ExpectUndoRedoExact (score, [&] { RebarAt (score, 0); });
    const std::string content = Content (score);
    EXPECT_EQ (content.substr (0, content.find (" | N0:67")), " N0:60 N480:62 T960 N960:64 | N0:64 N480:65") << content;
}

// A full current measure changes nothing and files nothing (an undo step
// that undoes nothing); a pickup at the cursor is skipped.
TEST_F (CRebarTaskTest, FullMeasureAndPickup)
{
    CScore full;
    TaskFixture::Build (full, 1, 3, { { 0, 0, 0, REBAR_HALF, 60 }, { 0, 0, 960, REBAR_HALF, 62 } });
    const auto before = TaskFixture::Capture (full);
    RebarAt (full, 0);
    EXPECT_EQ (full.GetNumUndoTasks(), 0);
    EXPECT_TRUE (TaskFixture::Capture (full) == before) << TaskFixture::Describe (before, TaskFixture::Capture (full));
    gScore = gMainScore = nullptr;

    // A pickup of one quarter before the overfull measure.
    CScore score;
    std::vector<TaskFixture::TNote> notes = { { 0, 0, 0, REBAR_QUARTER, 57 } };
    for (int c = 0; c < 4; ++c)
        notes.push_back ({ 0, 1, c * 480, REBAR_QUARTER, std::vector<int> { 60, 62, 64, 65 }[static_cast<size_t> (c)] });
    for (int b = 2; b < 4; ++b)
        for (int c = 0; c < 3; ++c)
            notes.push_back ({ 0, b, c * 480, REBAR_QUARTER, std::vector<int> { 71, 72, 74 }[static_cast<size_t> (c)] });
    TaskFixture::Build (score, 1, 4, notes);
    MakeThreeFour (score);
    score.GetBar (0)->m_flags |= CBar::PICKUP;
    score.RelinkAll (false);
    score.RecalcBars();
    const std::string first = Content (score).substr (0, Content (score).find (" |"));
    TaskFixture::ExpectUndoRedoExact (score, [&] { RebarAt (score, 0); });
    EXPECT_EQ (Content (score).substr (0, Content (score).find (" |")), first);
    EXPECT_EQ (score.GetNumBars(), 5);
}

// With allocations refused at any point of the rebar the score is given
// back byte for byte, nothing is filed and "Memory Error!" is shown.
TEST_F (CRebarTaskTest, RefusedAllocationGivesTheScoreBack)
{
    bool filedOnce = false;
    int refused = 0;
    for (int allowed = 0; allowed < 3000 && ! filedOnce; allowed += 1)
    {
        ResetProgramGlobals();
        CAlert::StartRecording();
        CScore score;
        BuildOverfull (score);
        score.SetCurPosition (0, 0, 0, 0);
        const TaskFixture::TState before = TaskFixture::Capture (score);
        CRawMemory::FailAfter (allowed);
        DoCommand (gOpenScores, REBAR, -1);
        CRawMemory::Reset();
        if (score.GetNumUndoTasks() > 0)
            filedOnce = true;
        else
        {
            ++refused;
            EXPECT_TRUE (CAlert::GetRecorded().contains ("Memory Error!")) << allowed;
            const TaskFixture::TState after = TaskFixture::Capture (score);
            EXPECT_TRUE (after == before) << allowed << ": " << TaskFixture::Describe (before, after);
        }
        gScore = gMainScore = nullptr;
    }
    EXPECT_TRUE (filedOnce);
    EXPECT_GT (refused, 0);
}

// A slur keeps its notes: from the second quarter to the fourth, which
// moves into the next measure, it spans one bar line afterwards.
TEST_F (CRebarTaskTest, SlurFollowsItsEnd)
{
    CScore score;
    BuildOverfull (score);
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    CBar& first = *score.GetBar (0);
    RawItems::TBytes slur = RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, 480, first.ClockToFraction (480), 0,
                                               first.ClockToFraction (1440), 0, 0, 62);
    CBarItem* placed = trkBar.m_pItems->InsertSpace (480, CSlur::RECORD_LENGTH, true);
    ASSERT_NE (placed, nullptr);
    std::memcpy (static_cast<void*> (placed), slur.data(), slur.size());

    TaskFixture::ExpectUndoRedoExact (score, [&] { RebarAt (score, 0); });
    CBarItem* moved = nullptr;
    for (CBarItem* item : score.GetTrkBar (0, 0)->m_pItems->GetLiveRecords())
        if (item->m_type == SLUR_OBJ)
            moved = item;
    ASSERT_NE (moved, nullptr);
    EXPECT_EQ (moved->m_clock, 480);
    EXPECT_EQ (moved->GetBarSpan(), 1);
    EXPECT_EQ (moved->GetEndSlot(), score.GetTrkBar (0, 1)->ClockToSlot (0));
}

// Spanners and grace notes placed again. A slur from the overfull
// measure's last quarter to a note after the run keeps that end note: its
// start moves into the next measure, so it spans one measure fewer. Two
// grace notes before a moved note keep their own times before it, not the
// slot of the note they lead to.
TEST_F (CRebarTaskTest, SpannerAfterTheRunAndGraceNotes)
{
    CScore score;
    // 4 + 2 quarters balance after the second measure; two full ones follow.
    std::vector<TaskFixture::TNote> notes;
    for (int c = 0; c < 4; ++c)
        notes.push_back ({ 0, 0, c * 480, REBAR_QUARTER, std::vector<int> { 60, 62, 64, 65 }[static_cast<size_t> (c)] });
    notes.push_back ({ 0, 1, 0, REBAR_QUARTER, 67 });
    notes.push_back ({ 0, 1, 480, REBAR_QUARTER, 69 });
    for (int b = 2; b < 4; ++b)
        for (int c = 0; c < 3; ++c)
            notes.push_back ({ 0, b, c * 480, REBAR_QUARTER, std::vector<int> { 71, 72, 74 }[static_cast<size_t> (c)] });
    notes.push_back ({ 0, 1, 480, EIGHTH_NOTE_INDEX, 74, false, false, true });
    notes.push_back ({ 0, 1, 480, EIGHTH_NOTE_INDEX, 76, false, false, true });
    TaskFixture::Build (score, 1, 4, notes);
    MakeThreeFour (score);
    // A short measure in the middle (one marked as a pickup) takes up the
    // overflow, so the run ends with it.
    score.GetBar (1)->m_flags |= CBar::PICKUP;
    score.RelinkAll (false);
    score.GetTrkBar (0, 1)->RecalcClocks (nullptr, nullptr);
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    const int endSlot = score.GetTrkBar (0, 2)->ClockToSlot (480);
    RawItems::TBytes slur = RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, 1440, score.GetBar (0)->ClockToFraction (1440),
                                               2, endSlot, 0, 0, 65);
    CBarItem* placed = trkBar.m_pItems->InsertSpace (1440, CSlur::RECORD_LENGTH, true);
    ASSERT_NE (placed, nullptr);
    std::memcpy (static_cast<void*> (placed), slur.data(), slur.size());
    score.RecalcBars();

    TaskFixture::ExpectUndoRedoExact (score, [&] { RebarAt (score, 0); });
    ASSERT_EQ (score.GetNumBars(), 4) << Content (score);
    CBarItem* moved = nullptr;
    std::vector<CBarItem*> graces;
    CBarItem* main = nullptr;
    for (CBarItem* item : score.GetTrkBar (0, 1)->m_pItems->GetLiveRecords())
    {
        if (item->m_type == SLUR_OBJ)
            moved = item;
        else if (item->IsNoteOrRawNote() && IsGraceHead (*item))
            graces.push_back (item);
        else if (item->m_type == NOTE_OBJ && item->m_clock == 960)
            main = item;
    }
    ASSERT_NE (moved, nullptr) << Content (score);
    EXPECT_EQ (moved->m_clock, 0);
    EXPECT_EQ (moved->GetBarSpan(), 1);
    EXPECT_EQ (moved->GetEndSlot(), endSlot);

    ASSERT_NE (main, nullptr) << Content (score);
    ASSERT_EQ (graces.size(), 2u);
    EXPECT_LT (graces[0]->m_slot, graces[1]->m_slot);
    EXPECT_LT (graces[1]->m_slot, main->m_slot);
}
