// "Add Mark" from the palette commands and the palette tool, run through
// the command router on a laid-out score.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "notation/TToolState.h"
#include "render/UiNameTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CMarkTool.h"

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
