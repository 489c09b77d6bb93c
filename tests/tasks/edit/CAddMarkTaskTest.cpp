// "Add Mark" from the palette commands and the palette tool, run through
// the command router on a laid-out score.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "notation/TNoteMark.h"
#include "notation/CTrkBarEntry.h"
#include "notation/TToolState.h"
#include "render/UiNameTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CMarkTool.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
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

    // The palette insert command with a symbol box's cell as the tool.
    void RunToolCell (int kind, int cell)
    {
        gToolState.m_tool = CMarkTool::INSERT_TOOL;
        gToolState.m_tab = 0;
        gToolState.m_kind = kind;
        gToolState.m_code = cell;
        gToolState.m_sub = 0;
        DoCommand (gOpenScores, CMarkTool::TOOL_COMMAND, 0);
    }

    class AddMarkTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void TearDown() override
        {
            gAltDown = gShiftDown = false;
            TaskFixture::TTaskTest::TearDown();
        }
    };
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

// The palette tool's cell gives the mark: guitar cells as the symbols of
// their group and place, jazz cells from code 70, the graphics' symbol
// text as the free symbol; an articulation cell past its table adds nothing.
TEST_F (AddMarkTaskTest, SymbolToolCells)
{
    struct TCase
    {
        const char* name;
        int kind;
        int cell;
        std::vector<int> codes;
    };
    const TCase cases[] = {
        { "a finger of the first guitar group", CMarkTool::GUITAR_PALETTE, 3, { 103 } },
        { "a string of the second guitar group", CMarkTool::GUITAR_PALETTE, 10, { 110 } },
        { "a jazz cell", CMarkTool::JAZZ_PALETTE, 4, { 74 } },
        { "the graphics' symbol text", 9, 6, { TNoteMark::CODE_FREE_SYMBOL } },
        { "an articulation cell past its table", CMarkTool::ARTICULATIONS_PALETTE, 255, {} },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kMarkQuarter, 72 } });
        TaskFixture::Select (score, 0, 0, 0);
        if (c.codes.empty())
        {
            const TaskFixture::TState before = TaskFixture::Capture (score);
            RunToolCell (c.kind, c.cell);
            EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
            continue;
        }
        TaskFixture::ExpectUndoRedoExact (score, [&] { RunToolCell (c.kind, c.cell); });
        EXPECT_EQ (MarksAt (score, 0), c.codes);
        if (c.codes[0] == TNoteMark::CODE_FREE_SYMBOL)
        {
            const auto& head = reinterpret_cast<const CRawHead&> (*TaskFixture::HeadAt (score, 0, 0, 0));
            EXPECT_EQ (head.GetMark (0)->m_symbol.symbol, gFreeSymbol);
        }
    }
}

// Alt on a chord: the selected head's key (stored one above, as key
// switches are) becomes the mark's key switch and the head leaves the
// chord, whichever head it is. Alt on a single note changes nothing more.
TEST_F (AddMarkTaskTest, AltOnAChordMakesTheSelectedHeadTheKeySwitch)
{
    const int staccato = FirstRow (kMarkArticulations, [] (int code) { return code == 25; });
    ASSERT_GE (staccato, 0);
    struct TCase
    {
        const char* name;
        std::vector<TaskFixture::TNote> notes;
        int selectedPitch;          // -1: the whole note
        std::vector<int> pitchesLeft;
        int keySwitch;
    };
    const TCase cases[] = {
        { "the middle head of three",
          { { 0, 0, 0, kMarkQuarter, 72 }, { 0, 0, 0, kMarkQuarter, 76, true }, { 0, 0, 0, kMarkQuarter, 79, true } },
          76, { 72, 79 }, 77 },
        { "a single note", { { 0, 0, 0, kMarkQuarter, 72 } }, -1, { 72 }, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CScore score;
        TaskFixture::Build (score, 1, 1, c.notes);
        CBarItem* item = TaskFixture::HeadAt (score, 0, 0, 0);
        int part = CSelect::ALL_PARTS;
        for (int p = 0; p < static_cast<CRawNote&> (*item).m_numParts; ++p)
            if (static_cast<CRawNote&> (*item).GetPart (p)->m_pitch == c.selectedPitch)
                part = p;
        CSelect::Of (score).AddItem (item, part, score.GetTrkBar (0, 0), false);
        gAltDown = true;
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kMarkArticulations + staccato, 0); });
        gAltDown = false;
        const auto& note = static_cast<const CRawNote&> (*TaskFixture::HeadAt (score, 0, 0, 0));
        std::vector<int> pitches;
        for (int p = 0; p < note.m_numParts; ++p)
            pitches.push_back (note.GetPart (p)->m_pitch);
        std::sort (pitches.begin(), pitches.end());
        EXPECT_EQ (pitches, c.pitchesLeft);
        ASSERT_EQ (note.GetNumMarks(), 1);
        EXPECT_EQ (note.GetMark (0)->m_code, 25);
        EXPECT_EQ (note.GetMark (0)->m_playback.m_keySwitch[0], c.keySwitch);
    }
}

// A tremolo mark plays as the track's tremolo articulation says, except on
// a drum track that plays through a port, where it does not play as a
// tremolo.
TEST_F (AddMarkTaskTest, TremoloOnADrumTrack)
{
    const int row = FirstRow (kMarkArticulations, [] (int code) { return code >= 32 && code <= 35; });
    ASSERT_GE (row, 0);
    const int code = GetPaletteSymbolCode (kMarkArticulations + row);
    struct TCase
    {
        const char* name;
        bool drum;
        int port;
        bool tremolo;
    };
    const TCase cases[] = {
        { "an ordinary track", false, 0, true },
        { "a drum track without a port", true, -1, true },
        { "a drum track through a port", true, 0, false },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kMarkQuarter, 72 } });
        CTrack& track = *score.GetTrack (0);
        if (c.drum)
            track.m_trackType = CTrack::TYPE_DRUM;
        track.m_voices[0].port = c.port;
        TPlayback articulation {};
        ASSERT_TRUE (track.GetArticulationEvent (TNoteMark::GetArticulation (code), articulation));
        ASSERT_NE (articulation.m_tremolo, 0);
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kMarkArticulations + row, 0); });
        const auto& note = reinterpret_cast<const CRawHead&> (*TaskFixture::HeadAt (score, 0, 0, 0));
        ASSERT_EQ (note.GetNumMarks(), 1);
        EXPECT_EQ (note.GetMark (0)->m_playback.m_tremolo, c.tremolo ? articulation.m_tremolo : 0);
    }
}

// On a staff two voices share, a mark takes its side from the stem, as the
// mark builder places it with the several-voices hint.
TEST_F (AddMarkTaskTest, SeveralVoicesOnTheStaff)
{
    const int staccato = FirstRow (kMarkArticulations, [] (int code) { return code == 25; });
    ASSERT_GE (staccato, 0);
    CScore score;
    TaskFixture::Build (score, 1, 1,
                        { { 0, 0, 0, kMarkQuarter, 72 }, { 0, 0, 0, kMarkQuarter, 60, false, false, false, 1 } });
    auto& note = static_cast<CNote&> (*TaskFixture::HeadAt (score, 0, 0, 0));
    score.GetTrkBar (0, 0)->LinkChain();
    TNoteMark byStem = TNoteMark::Make();
    note.SetMark (byStem, 25, 0, true);
    TNoteMark byTrack = TNoteMark::Make();
    note.SetMark (byTrack, 25, 0, false);
    const auto sideBits = [] (const TNoteMark& m) { return m.m_flags & (TNoteMark::FLIP | TNoteMark::DRAW_ABOVE); };
    ASSERT_NE (sideBits (byStem), sideBits (byTrack)) << "the stem and the track would place it differently";

    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kMarkArticulations + staccato, 0); });
    const auto& marked = reinterpret_cast<const CRawHead&> (*TaskFixture::HeadAt (score, 0, 0, 0));
    ASSERT_EQ (marked.GetNumMarks(), 1);
    EXPECT_EQ (sideBits (*marked.GetMark (0)), sideBits (byStem));
}

// A fermata holds the music: the score's timing knows its pause once the
// mark is added.
TEST_F (AddMarkTaskTest, FermataRetimesTheScore)
{
    const int fermata = FirstRow (kMarkArticulations, [] (int code) { return code == 39; });
    ASSERT_GE (fermata, 0);
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kMarkQuarter, 72 }, { 0, 0, 480, kMarkQuarter, 74 } });
    score.RecalcTiming();
    ASSERT_TRUE (score.m_pauses.empty());
    const std::int64_t before = score.m_totalTime;
    TaskFixture::Select (score, 0, 0, 480);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kMarkArticulations + fermata, 0); });
    EXPECT_EQ (score.m_pauses.size(), 1u);
    EXPECT_GT (score.m_totalTime, before);
}

// A mark on a note of a tuplet has the tuplet fitted to its notes again:
// a sign left far from its notes comes back to them.
TEST_F (AddMarkTaskTest, TupletOverTheNoteIsFittedAgain)
{
    constexpr int kMarkTriplet = 0x2579;
    const int accent = FirstRow (kMarkArticulations, [] (int code) { return code == 16; });
    ASSERT_GE (accent, 0);
    CScore score;
    std::vector<TaskFixture::TNote> notes;
    for (int i = 0; i < 8; ++i)
        notes.push_back ({ 0, 0, i * 240, EIGHTH_NOTE_INDEX, 72 });
    TaskFixture::Build (score, 1, 1, notes);
    for (const int clock : { 0, 240, 480 })
        TaskFixture::Select (score, 0, 0, clock);
    DoCommand (gOpenScores, kMarkTriplet, 0);
    CTuplet* tuplet = nullptr;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == TUPLET_OBJ)
            tuplet = static_cast<CTuplet*> (item);
    ASSERT_NE (tuplet, nullptr);
    const int fitted = tuplet->m_startSPos;
    constexpr int kFarAway = 40;
    ASSERT_NE (fitted, kFarAway);
    tuplet->m_startSPos = tuplet->m_endSPos = kFarAway;

    CSelect::Of (score).DeselectItems();
    TaskFixture::Select (score, 0, 0, 160);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kMarkArticulations + accent, 0); });
    EXPECT_EQ (MarksAt (score, 160), std::vector<int> { 16 });
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == TUPLET_OBJ)
        {
            EXPECT_FALSE (item->NeedsUpdate());
            EXPECT_NE (static_cast<CTuplet*> (item)->m_startSPos, kFarAway);
        }
}
