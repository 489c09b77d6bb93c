// "Move to Next/Previous Staff" and "Display on Next Staff" on a piano
// track (treble above, bass below), run through the command router and
// checked through undo and redo.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEntry.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace
{
    constexpr int DISPLAY_NEXT = 9633;
    constexpr int MOVE_PREVIOUS = 9634;
    constexpr int MOVE_NEXT = 9635;
    constexpr int STAFF_QUARTER = QUARTER_NOTE_INDEX;
    constexpr int STAFF_HALF = HALF_NOTE_INDEX;
    constexpr int STAFF_WHOLE = WHOLE_NOTE_INDEX;
    constexpr int BASS_CLEF = 1;

    // A note or rest of the piano track's measure 0: staff, voice, clock,
    // value index and natural pitch.
    struct TPianoNote
    {
        int staff;
        int voice;
        int clock;
        int value;
        int pitch;
        bool chord = false;
        bool rest = false;
    };

    // Staff positions of a natural pitch under the treble and bass clefs.
    int StaffPos (int staff, int pitch)
    {
        return TaskFixture::StaffPosOfPitch (pitch) + (staff == 1 ? 12 : 0);
    }

    // One track made a piano track of `bars` measures, the notes entered as
    // the note tool does on their staves, laid out; gScore is the score.
    void BuildPiano (CScore& score, const std::vector<TPianoNote>& notes, int trackType = 1)
    {
        TaskFixture::Build (score, 1, 1, {});
        score.GetTrack (0)->SetTrackType (trackType, 0, 0, true);
        for (int l = 0; l < score.GetNumLines(); ++l)
            score.GetLine (l)->GetStaff (0)->SetClef (BASS_CLEF, 1);
        for (const TPianoNote& note : notes)
        {
            CTrkBar& trkBar = *score.GetTrkBar (0, 0);
            trkBar.LinkChain();
            TScoreContext ctx;
            ctx.Reset();
            ctx.m_valueIndex = note.rest ? note.value + NUM_NOTE_VALUES : note.value;
            ctx.m_hPos = score.GetBar (0)->ClockToPos (note.clock, true);
            CBarItem* cursor = nullptr;
            while (trkBar.GetNextHead (cursor, TItemSV { note.staff, note.voice }))
                if (cursor->m_clock == note.clock)
                    ctx.m_hPos = cursor->m_slot;
            ctx.m_clock = note.clock;
            ctx.m_voice = note.voice;
            ctx.m_filterVoice = note.voice;
            ctx.m_staff = note.staff;
            ctx.m_sPos = StaffPos (note.staff, note.pitch);
            CTrkBarEntry entry (trkBar);
            ASSERT_TRUE (note.rest ? entry.InsertRest (&ctx, false) : entry.InsertNote (&ctx, false));
            for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
                item->SetMarked (false);
        }
        score.GetTrkBar (0, 0)->RecalcClocks (nullptr, nullptr);
        score.RecalcBars();
        score.UpdateLayout();
        score.RelinkAll (false);
        score.SyncEmbeddedPage();
    }

    // One staff of measure 0 in buffer order: "N" and the pitches from low
    // to high joined by "+"
    // (the heads' own staff after a "/" when it differs), or "R"; then "@"
    // the clock, and ":v" with the voice when it is not 0.
    std::string StaffText (CScore& score, int staff)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        {
            if ((item->m_type != NOTE_OBJ && item->m_type != REST_OBJ) || item->GetStaff() != staff)
                continue;
            if (text.tellp() > 0)
                text << ' ';
            if (item->m_type == REST_OBJ)
                text << 'R';
            else
            {
                auto& note = *reinterpret_cast<CRawNote*> (item);
                std::vector<std::pair<int, int>> heads;
                for (int n = 0; n < note.m_numParts; ++n)
                    heads.emplace_back (note.GetPart (n)->m_pitch, note.GetPart (n)->GetStaff());
                std::sort (heads.begin(), heads.end());
                text << 'N';
                for (std::size_t n = 0; n < heads.size(); ++n)
                {
                    text << (n > 0 ? "+" : "") << heads[n].first;
                    if (heads[n].second != staff)
                        text << '/' << heads[n].second;
                }
            }
            text << '@' << item->m_clock;
            if (item->GetVoice() != 0)
                text << ":v" << item->GetVoice();
        }
        return text.str();
    }

    // Selects the note of a staff and voice at a clock with every head.
    void SelectAt (CScore& score, int staff, int clock, int voice = 0)
    {
        CTrkBar* trkBar = score.GetTrkBar (0, 0);
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextHead (cursor, TItemSV { staff, voice }))
            if (cursor->m_clock == clock)
            {
                CSelect::Of (score).AddItem (cursor, CSelect::ALL_PARTS, trkBar, false);
                return;
            }
        FAIL() << "nothing at staff " << staff << " clock " << clock;
    }

    class StaffTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// The moves that change the score, each from its own piano measure: the
// staves after the move, Undo and Redo exact, one undo step.
TEST_F (StaffTasksTest, MovesToTheStaffBelow)
{
    const struct
    {
        const char* what;
        std::vector<TPianoNote> notes;
        int clock;
        int onlyPitch;  // 0: every head selected
        const char* top;
        const char* bottom;
    } cases[] = {
        { "the middle head of a chord leaves it",
          { { 0, 0, 0, STAFF_QUARTER, 72 }, { 0, 0, 0, STAFF_QUARTER, 76, true }, { 0, 0, 0, STAFF_QUARTER, 79, true }, { 0, 0, 480, STAFF_QUARTER, 74 }, { 0, 0, 960, STAFF_HALF, 72 } },
          0, 76, "N72+79@0 N74@480 N72@960", "N76@0 R@480 R@960" },
        { "a half rest covering the quarter gives way and the gaps are refilled",
          { { 0, 0, 0, STAFF_QUARTER, 72 }, { 0, 0, 480, STAFF_QUARTER, 74 }, { 0, 0, 960, STAFF_HALF, 76 }, { 1, 0, 0, STAFF_HALF, 0, false, true }, { 1, 0, 960, STAFF_HALF, 48 } },
          480, 0, "N72@0 R@480 N76@960", "R@0 N74@480 N48@960" },
        { "a note at the same clock takes the heads into its chord",
          { { 0, 0, 0, STAFF_WHOLE, 60 }, { 1, 0, 0, STAFF_WHOLE, 48 } },
          0, 0, "", "N48+60@0" },
        { "a note overlapping voices 0 and 1 there takes voice 2",
          { { 0, 0, 0, STAFF_QUARTER, 72 }, { 0, 0, 480, STAFF_HALF, 74 }, { 0, 0, 1440, STAFF_QUARTER, 72 },
            { 1, 0, 0, STAFF_HALF, 48 }, { 1, 0, 960, STAFF_HALF, 50 }, { 1, 1, 0, STAFF_WHOLE, 43 } },
          480, 0, "N72@0 R@480 R@960 N72@1440", "R@0:v2 N43@0:v1 N48@0 N74@480:v2 N50@960 R@1440:v2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        BuildPiano (score, c.notes);
        SelectAt (score, 0, c.clock);
        if (c.onlyPitch != 0)
        {
            auto* chord = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, c.clock));
            for (int n = 0; n < chord->m_numParts; ++n)
                chord->GetPart (n)->SetSelected (chord->GetPart (n)->m_pitch == c.onlyPitch);
        }
        const int tasks = score.GetNumUndoTasks();
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, MOVE_NEXT, 0); });
        EXPECT_EQ (StaffText (score, 0), c.top);
        EXPECT_EQ (StaffText (score, 1), c.bottom);
        EXPECT_EQ (score.GetNumUndoTasks(), tasks + 1);
        EXPECT_EQ (score.GetUndoText(), "Undo Change Staff");
        EXPECT_EQ (CSelect::Of (score).m_numSelected, 0);
    }
}

// Where there is no staff to go to, the note stays: up from the top staff,
// and down on a one-staff, drum or tablature track.
TEST_F (StaffTasksTest, NoteWithoutANeighbouringStaffStays)
{
    const struct
    {
        const char* what;
        int trackType;
        int command;
    } cases[] = {
        { "top staff moved up", 1, MOVE_PREVIOUS },
        { "one-staff track", 0, MOVE_NEXT },
        { "drum track", CTrack::TYPE_DRUM, MOVE_NEXT },
        { "tablature track", CTrack::TYPE_TABLATURE, MOVE_NEXT },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        BuildPiano (score, { { 0, 0, 0, STAFF_WHOLE, 72 } }, c.trackType);
        SelectAt (score, 0, 0);
        const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
        DoCommand (gOpenScores, c.command, 0);
        EXPECT_EQ (StaffText (score, 1), "");
        EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");
    }
}

// "Display on Next Staff" draws the selected head below while the note
// keeps its staff, voice and rhythm.
TEST_F (StaffTasksTest, DisplayOnNextStaffMovesOnlyTheHead)
{
    CScore score;
    BuildPiano (score, { { 0, 0, 0, STAFF_QUARTER, 60 }, { 0, 0, 0, STAFF_QUARTER, 67, true }, { 0, 0, 480, STAFF_QUARTER, 67 }, { 0, 0, 960, STAFF_HALF, 67 } });
    SelectAt (score, 0, 0);
    auto* chord = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    for (int n = 0; n < chord->m_numParts; ++n)
        chord->GetPart (n)->SetSelected (chord->GetPart (n)->m_pitch == 60);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, DISPLAY_NEXT, 0); });
    EXPECT_EQ (StaffText (score, 0), "N60/1+67@0 N67@480 N67@960");
    EXPECT_EQ (StaffText (score, 1), "");
    chord = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    // Middle C sits one step above the bass staff's top line.
    EXPECT_EQ (chord->GetPart (0)->m_sPos, 6);
}
