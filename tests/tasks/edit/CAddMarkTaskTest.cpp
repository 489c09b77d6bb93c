// "Add Mark" from the palette commands and the palette tool, run through
// the command router on a laid-out score.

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
#include "notation/TNoteMark.h"
#include "notation/CTrkBarEntry.h"
#include "notation/TToolState.h"
#include "render/UiNameTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CMarkTool.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int kMarkOrnaments = 0x5200;
    constexpr int kMarkArticulations = 0x5300;
    constexpr int kMarkJazz = 0x5400;
    constexpr int kMarkQuarter = QUARTER_NOTE_INDEX;

    // The first palette command of a block whose code passes the test; -1
    // when none does.
    template <typename Test>
    int FirstRow (int block, Test test)
    {
        for (int row = 0; row < 256; ++row)
        {
            const int code = GetPaletteSymbolCode (block + row);
            if (code >= 0 && test (code))
                return row;
        }
        return -1;
    }

    // The first command past the end of a block's table.
    int PastTheTable (int block)
    {
        int row = 0;
        while (row < 256 && GetPaletteSymbolCode (block + row) >= 0)
            ++row;
        return block + row;
    }

    // The mark codes of the note or rest of voice 0 at a clock of measure 0.
    std::vector<int> MarksAt (CScore& score, int clock)
    {
        std::vector<int> codes;
        const auto& head = reinterpret_cast<const CRawHead&> (*TaskFixture::HeadAt (score, 0, 0, clock));
        for (int m = 0; m < head.GetNumMarks(); ++m)
            codes.push_back (head.GetMark (m)->m_code);
        return codes;
    }

    // A note of a piano track's measure 0 (treble above, bass below).
    struct TMarkPianoNote
    {
        int staff;
        int voice;
        int clock;
        int pitch;
    };

    // One piano track of one measure with quarter notes entered on their
    // staves as the note tool does, laid out; gScore is the score.
    void BuildMarkPiano (CScore& score, const std::vector<TMarkPianoNote>& notes)
    {
        TaskFixture::Build (score, 1, 1, {});
        score.GetTrack (0)->SetTrackType (1, 0, 0, true);
        for (int l = 0; l < score.GetNumLines(); ++l)
            score.GetLine (l)->GetStaff (0)->SetClef (1, 1);
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        for (const TMarkPianoNote& note : notes)
        {
            trkBar.LinkChain();
            TScoreContext ctx;
            ctx.Reset();
            ctx.m_valueIndex = kMarkQuarter;
            ctx.m_hPos = score.GetBar (0)->ClockToPos (note.clock, true);
            CBarItem* cursor = nullptr;
            while (trkBar.GetNextHead (cursor, TItemSV { note.staff, note.voice }))
                if (cursor->m_clock == note.clock)
                    ctx.m_hPos = cursor->m_slot;
            ctx.m_clock = note.clock;
            ctx.m_voice = note.voice;
            ctx.m_filterVoice = note.voice;
            ctx.m_staff = note.staff;
            ctx.m_sPos = TaskFixture::StaffPosOfPitch (note.pitch) + (note.staff == 1 ? 12 : 0);
            CTrkBarEntry entry (trkBar);
            ASSERT_TRUE (entry.InsertNote (&ctx, false));
            for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
                item->SetMarked (false);
        }
        trkBar.RecalcClocks (nullptr, nullptr);
        score.RecalcBars();
        score.UpdateLayout();
        score.RelinkAll (false);
        score.SyncEmbeddedPage();
    }

    // The live note of a staff and voice at a clock of the piano measure.
    CBarItem* PianoNoteAt (CScore& score, int staff, int voice, int clock)
    {
        CTrkBar* trkBar = score.GetTrkBar (0, 0);
        trkBar->LinkChain();
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextHead (cursor, TItemSV { staff, voice }))
            if (cursor->m_clock == clock && cursor->m_type == NOTE_OBJ)
                return cursor;
        return nullptr;
    }

    using AddMarkTaskTest = TaskFixture::TTaskTest;
}

// A rest takes the fermatas and codes 43 and 44 only (the first of them
// found in the palettes); a command past the
// end of its palette table adds nothing.
TEST_F (AddMarkTaskTest, RestsAndCommandsPastTheTable)
{
    const auto restMark = [] (int code) { return code == 39 || code == 40 || code == 43 || code == 44; };
    int fermataCommand = -1;
    for (const int block : { kMarkOrnaments, kMarkArticulations, kMarkJazz })
        if (const int row = FirstRow (block, restMark); fermataCommand < 0 && row >= 0)
            fermataCommand = block + row;
    const int otherRow = FirstRow (kMarkArticulations, [] (int code) { return code < 39; });
    ASSERT_GE (fermataCommand, 0);
    ASSERT_GE (otherRow, 0);
    const int fermata = GetPaletteSymbolCode (fermataCommand);

    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kMarkQuarter, 72 }, { 0, 0, 480, kMarkQuarter, 72, false, true } });
    TaskFixture::Select (score, 0, 0, 480);
    DoCommand (gOpenScores, kMarkArticulations + otherRow, 0);
    EXPECT_TRUE (MarksAt (score, 480).empty()) << "a rest takes no articulation";
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, fermataCommand, 0); });
    EXPECT_EQ (MarksAt (score, 480), std::vector<int> { fermata });
    EXPECT_EQ (score.GetUndoText(), "Undo Add Mark");

    TaskFixture::Select (score, 0, 0, 0);
    for (const int block : { kMarkOrnaments, kMarkArticulations, kMarkJazz })
        DoCommand (gOpenScores, PastTheTable (block), 0);
    EXPECT_TRUE (MarksAt (score, 0).empty());
}

// A note tied from the note before it gets no articulation from the
// articulation palette's tool, but gets it from the palette command.
TEST_F (AddMarkTaskTest, TiedNoteSkippedFromTheArticulationPalette)
{
    const int row = FirstRow (kMarkArticulations, [] (int code) { return code < 39; });
    ASSERT_GE (row, 0);
    const int code = GetPaletteSymbolCode (kMarkArticulations + row);
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kMarkQuarter, 72 }, { 0, 0, 480, kMarkQuarter, 72 } });
    auto& tied = static_cast<CRawNote&> (*TaskFixture::HeadAt (score, 0, 0, 480));
    tied.GetPart (0)->SetLinkBits (THeadPart::TIE_IN, true);
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);

    gToolState.m_tool = CMarkTool::INSERT_TOOL;
    gToolState.m_kind = CMarkTool::ARTICULATIONS_PALETTE;
    gToolState.m_code = row;
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, CMarkTool::TOOL_COMMAND, 0); });
    EXPECT_EQ (MarksAt (score, 0), std::vector<int> { code });
    EXPECT_TRUE (MarksAt (score, 480).empty());

    DoCommand (gOpenScores, kMarkArticulations + row, 0);
    EXPECT_EQ (MarksAt (score, 480), std::vector<int> { code });
}

// A jazz mark on a three-head chord with every head selected: three marks,
// each moved to its head.
TEST_F (AddMarkTaskTest, JazzMarkOnEverySelectedHead)
{
    const int row = FirstRow (kMarkJazz, [] (int code) { return code >= 70 && code <= 89; });
    ASSERT_GE (row, 0);
    CScore score;
    TaskFixture::Build (score, 1, 1,
                        { { 0, 0, 0, kMarkQuarter, 72 }, { 0, 0, 0, kMarkQuarter, 76, true }, { 0, 0, 0, kMarkQuarter, 79, true } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kMarkJazz + row, 0); });
    const auto& chord = static_cast<const CRawNote&> (*TaskFixture::HeadAt (score, 0, 0, 0));
    ASSERT_EQ (chord.GetNumMarks(), 3);
    const int sign = chord.StemIsUp() ? -1 : 1;
    int expected = 0;
    for (int m = 0; m < 3; ++m)
    {
        EXPECT_EQ (chord.GetMark (m)->m_vOffset, expected) << m;
        if (m < 2)
            expected += sign * 50 * (chord.GetPart (m)->m_sPos - chord.GetPart (m + 1)->m_sPos);
    }
    EXPECT_NE (chord.GetMark (1)->m_vOffset, chord.GetMark (2)->m_vOffset);
}

// The arpeggio with an arrow from the articulation palette's tool becomes
// an arpeggio (code 31) with that arrow; on one staff it reaches no
// further staff.
TEST_F (AddMarkTaskTest, ArpeggioWithAnArrowFromTheArticulationPalette)
{
    const int row = FirstRow (kMarkArticulations, [] (int code) { return code == 53; });
    ASSERT_GE (row, 0) << "the articulation palette has the arpeggio with an upward arrow";
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kMarkQuarter, 72 }, { 0, 0, 0, kMarkQuarter, 76, true } });
    TaskFixture::Select (score, 0, 0, 0);
    gToolState.m_tool = CMarkTool::INSERT_TOOL;
    gToolState.m_kind = CMarkTool::ARTICULATIONS_PALETTE;
    gToolState.m_code = row;
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, CMarkTool::TOOL_COMMAND, 0); });
    EXPECT_EQ (MarksAt (score, 0), std::vector<int> { TNoteMark::CODE_ARPEGGIO });
    const auto& chord = reinterpret_cast<const CRawHead&> (*TaskFixture::HeadAt (score, 0, 0, 0));
    EXPECT_TRUE ((chord.GetMark (0)->m_flags & TNoteMark::ARROW_UP) != 0);
    EXPECT_FALSE ((chord.GetMark (0)->m_flags & TNoteMark::ARROW_DOWN) != 0);
    EXPECT_EQ (chord.GetMark (0)->m_arpeggio.endStaff, 0);
}

// An arpeggio over a selection of both piano staves goes on the upper
// staff's notes only; it reaches the lower staff where that staff has a
// note of the same voice at the same clock.
TEST_F (AddMarkTaskTest, ArpeggioOverBothPianoStaves)
{
    int command = -1;
    for (const int block : { kMarkOrnaments, kMarkArticulations, kMarkJazz })
        if (const int row = FirstRow (block, [] (int code) { return code == TNoteMark::CODE_ARPEGGIO; }); command < 0 && row >= 0)
            command = block + row;
    ASSERT_GE (command, 0) << "a palette has the arpeggio";

    const std::vector<TMarkPianoNote> notes {
        { 0, 0, 0, 72 },   { 1, 0, 0, 48 },     // the lower staff's note of voice 0 below
        { 0, 0, 480, 74 }, { 1, 1, 480, 50 },   // a lower note of another voice
        { 0, 0, 960, 76 },                      // nothing below
        { 1, 0, 1440, 53 },                     // the lower staff alone
    };
    CScore score;
    BuildMarkPiano (score, notes);
    for (const TMarkPianoNote& note : notes)
    {
        CBarItem* item = PianoNoteAt (score, note.staff, note.voice, note.clock);
        ASSERT_NE (item, nullptr) << note.staff << "@" << note.clock;
        CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
    }
    ASSERT_EQ (CSelect::Of (score).m_firstStaff, 0);
    ASSERT_EQ (CSelect::Of (score).m_lastStaff, 1);

    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, command, 0); });

    struct TCase
    {
        int staff, voice, clock;
        int marks;      // arpeggios on the note
        int endStaff;   // the both-staves field of the first
    };
    const TCase cases[] = {
        { 0, 0, 0, 1, 1 }, { 0, 0, 480, 1, 0 }, { 0, 0, 960, 1, 0 },
        { 1, 0, 0, 0, 0 }, { 1, 1, 480, 0, 0 }, { 1, 0, 1440, 0, 0 },
    };
    for (const TCase& c : cases)
    {
        const auto* head = reinterpret_cast<const CRawHead*> (PianoNoteAt (score, c.staff, c.voice, c.clock));
        ASSERT_NE (head, nullptr) << c.staff << "@" << c.clock;
        EXPECT_EQ (head->GetNumMarks(), c.marks) << "staff " << c.staff << " clock " << c.clock;
        if (c.marks > 0 && head->GetNumMarks() > 0)
        {
            EXPECT_EQ (head->GetMark (0)->m_code, TNoteMark::CODE_ARPEGGIO);
            EXPECT_EQ (head->GetMark (0)->m_arpeggio.endStaff, c.endStaff) << "staff " << c.staff << " clock " << c.clock;
        }
    }
}
