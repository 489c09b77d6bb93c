// "Notes to Raw" and "Transcribe" run through the command router on a
// laid-out score: before, after, after Undo and after Redo.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEntry.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTieTask.h"
#include "tasks/edit/CNotateTask.h"
#include "tasks/edit/CNoteToRawTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int RAW_H = HALF_NOTE_INDEX;
    constexpr int RAW_Q = QUARTER_NOTE_INDEX;
    constexpr int RAW_E = EIGHTH_NOTE_INDEX;
    constexpr int TRANSCRIBE = 0x25C0;
    constexpr int NOTES_TO_RAW = 0x25C1;
    constexpr int SEEN_NOTE = static_cast<int> (NOTE_OBJ);
    constexpr int SEEN_RAW = static_cast<int> (RAWNOTE_OBJ);

    // A live item of a track-bar as the tests read it.
    struct TSeen
    {
        int type, clock, length, pitch, clocks, voice;
        friend bool operator== (const TSeen&, const TSeen&) = default;
        friend void PrintTo (const TSeen& s, std::ostream* os)
        {
            *os << "{type " << s.type << ", clock " << s.clock << ", length " << s.length << ", pitch " << s.pitch
                << ", clocks " << s.clocks << ", voice " << s.voice << "}";
        }
    };

    // The live items of a kind (notes, raw notes, rests, ties) of a track-bar.
    std::vector<TSeen> Seen (CScore& score, int bar, std::initializer_list<TItemType> types)
    {
        std::vector<TSeen> seen;
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
        {
            if (std::find (types.begin(), types.end(), item->m_type) == types.end())
                continue;
            TSeen s { static_cast<int> (item->m_type), item->m_clock, item->m_length, 0, 0, item->m_flags >> BAR_ITEM_VOICE_SHIFT };
            if (item->IsNoteOrRawNote())
            {
                const auto& raw = reinterpret_cast<const CRawNote&> (*item);
                s.pitch = raw.GetPart (0)->m_pitch;
                s.clocks = raw.GetPart (0)->m_clocks;
            }
            seen.push_back (s);
        }
        return seen;
    }

    // Every head of the note of voice 0 at the clock plays the clocks.
    void SetPlayed (CScore& score, int bar, int clock, int clocks)
    {
        auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, bar, clock));
        ASSERT_NE (note, nullptr);
        for (int n = 0; n < note->m_numParts; ++n)
            note->GetPart (n)->m_clocks = static_cast<std::uint16_t> (clocks);
    }

    class NoteToRawTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// A half tied over the barline to a quarter: one raw note of 1440 clocks
// in the first measure; the quarter and the tie are gone. Undo gives back
// both notes and the tie byte for byte, Redo the raw note.
TEST_F (NoteToRawTaskTest, TieChainBecomesOneRawNote)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, RAW_H, 72 }, { 0, 0, 960, RAW_H, 74 }, { 0, 1, 0, RAW_Q, 74 } });
    SetPlayed (score, 0, 960, 960);
    SetPlayed (score, 1, 0, 480);
    TaskFixture::Select (score, 0, 0, 960);
    auto* tie = new CAddTieTask;
    tie->CommandTask (&score, "Add Tie", CAddTieTask::CMD_TIE, 0);
    score.DoTask (tie);
    ASSERT_EQ (Seen (score, 0, { TIE_OBJ }).size(), 1u);
    CSelect::Of (score).DeselectItems();
    CSelect::Of (score).Reset();
    TaskFixture::Select (score, 0, 0, 960);

    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, NOTES_TO_RAW, 0); });

    EXPECT_EQ (Seen (score, 0, { NOTE_OBJ, RAWNOTE_OBJ, TIE_OBJ }),
               (std::vector<TSeen> { { SEEN_NOTE, 0, 44, 72, Seen (score, 0, { NOTE_OBJ })[0].clocks, 0 },
                                     { SEEN_RAW, 960, 44, 74, 1440, 0 } }));
    EXPECT_TRUE (Seen (score, 1, { NOTE_OBJ, RAWNOTE_OBJ, TIE_OBJ }).empty());
    EXPECT_EQ (score.GetUndoText(), "Undo Notes to Raw");
}

// A three-head chord: three 44-byte raw notes at its clock with its
// lengths; a selected rest is deleted; an unselected note stays a note.
TEST_F (NoteToRawTaskTest, ChordBecomesThreeRawNotesAndRestsGo)
{
    CScore score;
    TaskFixture::Build (score, 1, 1,
                        { { 0, 0, 0, RAW_Q, 72 }, { 0, 0, 480, RAW_Q, 72 }, { 0, 0, 480, RAW_Q, 76, true },
                          { 0, 0, 480, RAW_Q, 79, true }, { 0, 0, 960, RAW_Q, 72, false, true }, { 0, 0, 1440, RAW_Q, 74 } });
    SetPlayed (score, 0, 480, 400);
    TaskFixture::Select (score, 0, 0, 480);
    TaskFixture::Select (score, 0, 0, 960);
    const TSeen first = Seen (score, 0, { NOTE_OBJ })[0];
    const TSeen last = Seen (score, 0, { NOTE_OBJ })[2];

    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, NOTES_TO_RAW, 0); });

    std::vector<TSeen> seen = Seen (score, 0, { NOTE_OBJ, RAWNOTE_OBJ, REST_OBJ });
    std::sort (seen.begin(), seen.end(), [] (const TSeen& a, const TSeen& b) { return std::pair (a.clock, a.pitch) < std::pair (b.clock, b.pitch); });
    EXPECT_EQ (seen,
               (std::vector<TSeen> { first, { SEEN_RAW, 480, 44, 72, 400, 0 }, { SEEN_RAW, 480, 44, 76, 400, 0 },
                                     { SEEN_RAW, 480, 44, 79, 400, 0 }, last }));
    EXPECT_EQ (CSelect::Of (score).m_numNotes, 0);
}

// Transcribe on voices 0 and 1 gives notes again in exactly those voices:
// no raw note is left, the unselected voice 2 keeps its bytes, and the
// grid comes from "QuantizeIndex" clamped to the note values.
TEST_F (NoteToRawTaskTest, TranscribeRenotatesTheWalkedVoices)
{
    CScore score;
    TaskFixture::Build (score, 1, 1,
                        { { 0, 0, 0, RAW_H, 72 }, { 0, 0, 960, RAW_H, 74 }, { 0, 0, 0, RAW_H, 65, false, false, false, 1 },
                          { 0, 0, 960, RAW_H, 67, false, false, false, 1 }, { 0, 0, 0, 1, 60, false, false, false, 2 } });
    score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 1;
    for (const int voice : { 0, 1 })
        for (const int clock : { 0, 960 })
            TaskFixture::Select (score, 0, 0, clock, voice);
    const std::vector<TSeen> before = Seen (score, 0, { NOTE_OBJ, RAWNOTE_OBJ });
    auto voiceTwo = [&] {
        std::vector<TSeen> v;
        for (const TSeen& s : Seen (score, 0, { NOTE_OBJ, RAWNOTE_OBJ }))
            if (s.voice == 2)
                v.push_back (s);
        return v;
    };
    const std::vector<TSeen> untouched = voiceTwo();

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRANSCRIBE, 0); });

    EXPECT_TRUE (Seen (score, 0, { RAWNOTE_OBJ }).empty());
    EXPECT_EQ (voiceTwo(), untouched);
    std::vector<std::pair<int, int>> notes;
    for (const TSeen& s : Seen (score, 0, { NOTE_OBJ }))
        if (s.voice != 2)
            notes.push_back ({ s.voice, s.pitch });
    std::sort (notes.begin(), notes.end());
    EXPECT_EQ (notes, (std::vector<std::pair<int, int>> { { 0, 72 }, { 0, 74 }, { 1, 65 }, { 1, 67 } }));
    EXPECT_EQ (score.GetUndoText(), "Undo Transcribe");

    struct TGridCase { int stored; int index; };
    for (const TGridCase& c : { TGridCase { 40, 8 }, TGridCase { -3, 0 }, TGridCase { 5, 5 } })
    {
        gPrefs.m_quantizeIndex = c.stored;
        EXPECT_EQ (CNotateTask().m_grid, gNoteDurations[c.index]) << c.stored;
    }
}

// A Transcribe whose memory runs out after its snapshot was taken (in the
// conversion or in the notation engine) gives every measure back byte for
// byte and files nothing; from the first such failure on, every later one
// does the same, until the task has room enough and is filed. (A snapshot
// that fails keeps the edit unfiled with "Memory Error!", as every walk
// does.)
TEST_F (NoteToRawTaskTest, FailedTranscribeGivesTheMeasuresBack)
{
    bool filedOnce = false;
    int givenBack = 0;
    for (int allowed = 0; allowed < 400 && ! filedOnce; ++allowed)
    {
        ResetProgramGlobals();
        CAlert::StartRecording();
        CScore score;
        TaskFixture::Build (score, 1, 2, { { 0, 0, 0, RAW_H, 72 }, { 0, 0, 960, RAW_Q, 74 }, { 0, 0, 1440, RAW_E, 76 },
                                           { 0, 1, 0, RAW_Q, 72 } });
        for (const auto& [bar, clock] : { std::pair (0, 0), std::pair (0, 960), std::pair (0, 1440), std::pair (1, 0) })
            TaskFixture::Select (score, 0, bar, clock);
        const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
        CRawMemory::FailAfter (allowed);
        DoCommand (gOpenScores, TRANSCRIBE, 0);
        CRawMemory::Reset();
        if (score.GetNumUndoTasks() > 0)
            filedOnce = true;
        else
        {
            EXPECT_TRUE (CAlert::GetRecorded().contains ("Memory Error!")) << allowed;
            const TaskFixture::TState after = TaskFixture::CaptureUnselected (score);
            if (after == before)
                ++givenBack;
            else
                EXPECT_EQ (givenBack, 0) << allowed << ": " << TaskFixture::Describe (before, after);
        }
        gScore = gMainScore = nullptr;
    }
    EXPECT_TRUE (filedOnce);
    EXPECT_GT (givenBack, 0);
}

// On a two-staff track, Transcribe on voices 0 and 1 of the lower staff
// notates exactly those two voices again: their notes come back as notes
// of their voices on the lower staff, the upper staff keeps its bytes.
TEST_F (NoteToRawTaskTest, TranscribeOnTheLowerStaff)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    score.GetTrack (0)->m_trackType = 1;
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->GetStaff (0)->SetStaffType (1);
    score.UpdateLayout();
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    struct TEntry { int staff, voice, clock, sPos; };
    for (const TEntry& e : { TEntry { 0, 0, 0, 2 }, TEntry { 1, 0, 0, 0 }, TEntry { 1, 0, 960, 1 }, TEntry { 1, 1, 0, -3 },
                             TEntry { 1, 1, 960, -4 } })
    {
        trkBar.LinkChain();
        TScoreContext ctx;
        ctx.Reset();
        ctx.m_valueIndex = RAW_H;
        ctx.m_hPos = score.GetBar (0)->ClockToPos (e.clock, true);
        ctx.m_clock = e.clock;
        ctx.m_staff = ctx.m_filterStaff = e.staff;
        ctx.m_voice = ctx.m_filterVoice = e.voice;
        ctx.m_sPos = e.sPos;
        ASSERT_TRUE (CTrkBarEntry (trkBar).InsertNote (&ctx, false)) << e.staff << " " << e.voice << " " << e.clock;
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
            item->SetMarked (false);
    }
    trkBar.RecalcClocks (nullptr, nullptr);
    score.RecalcBars();
    score.UpdateLayout();
    score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 1;
    auto onStaff = [&] (int staff) {
        std::vector<std::pair<int, int>> notes;   // voice (-1 a raw note), pitch
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->IsNoteOrRawNote() && item->GetItemSV().staff == staff)
                notes.push_back ({ item->m_type == NOTE_OBJ ? item->GetItemSV().voice : -1,
                                   reinterpret_cast<CRawNote*> (item)->GetPart (0)->m_pitch });
        std::sort (notes.begin(), notes.end());
        return notes;
    };
    const auto upper = onStaff (0);
    const auto lowerBefore = onStaff (1);
    ASSERT_EQ (lowerBefore.size(), 4u);
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        if (item->IsNoteOrRest() && item->GetItemSV().staff == 1)
            CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, &trkBar, false);

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRANSCRIBE, 0); });

    EXPECT_TRUE (Seen (score, 0, { RAWNOTE_OBJ }).empty());
    EXPECT_EQ (onStaff (0), upper);
    EXPECT_EQ (onStaff (1), lowerBefore);
}
