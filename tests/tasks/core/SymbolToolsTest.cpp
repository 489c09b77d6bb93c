// The symbol and mark tools pressed on a laid-out score as the page view
// drives them: free symbols at the press (fermatas taking a near note's
// place, measure repeats), marks attached to a pressed note and dragged to
// its other side; every edit checked through undo and redo.

#include "items/CSymbol.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "notation/TNoteMark.h"
#include "notation/TToolState.h"
#include "render/MarkMetrics.h"
#include "model/items/CTrkBarSearch.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"
#include "items/CExpression.h"
#include "model/score/CBar.h"
#include "tasks/core/CDrumTool.h"
#include "tasks/core/CInsertExpression.h"
#include "tasks/core/CMarkTool.h"
#include "tasks/core/CSymbolTool.h"
#include "tasks/core/PressSymbol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    constexpr int SYMBOL_Q = QUARTER_NOTE_INDEX;

    class SymbolToolsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 3, { { 0, 0, 0, SYMBOL_Q, 72 }, { 0, 0, 960, SYMBOL_Q, 74 },
                                                 { 0, 1, 0, SYMBOL_Q, 76 }, { 0, 2, 0, SYMBOL_Q, 71 } });
            // Rests fill the rest of every measure.
            for (int bar = 0; bar < 3; ++bar)
                ASSERT_FALSE (ItemsOf (bar, REST_OBJ).empty());
        }

        juce::Point<int> PressAt (int bar, int slot, int staffPos) { return ToolPress::PressAt (m_score, bar, slot, staffPos); }
        static bool Drive (CDragTask* tool, juce::Point<int> press, const std::vector<juce::Point<int>>& moves = {})
        {
            return ToolPress::Drive (tool, press, moves);
        }

        std::vector<CBarItem*> ItemsOf (int bar, TItemType type) { return ToolPress::ItemsOf (m_score, bar, type); }

        CScore m_score;
    };
}

// A click of the articulation tool on empty paper inserts the articulation
// as a free music symbol at the press.
TEST_F (SymbolToolsTest, ArticulationOnEmptyPaper)
{
    gToolState.m_tool = CMarkTool::INSERT_TOOL;
    gToolState.m_kind = CMarkTool::ARTICULATIONS_PALETTE;
    gToolState.m_code = 0;
    const juce::Point<int> press = PressAt (1, 700, 9);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] { EXPECT_TRUE (Drive (new CMarkTool (nullptr), press)); });
    const auto symbols = ItemsOf (1, SYMBOL_OBJ);
    ASSERT_EQ (symbols.size(), 1u);
    const auto& symbol = static_cast<const CSymbol&> (*symbols[0]);
    EXPECT_EQ (symbol.m_length, CSymbol::RECORD_LENGTH);
    EXPECT_TRUE (symbol.HasFlag (CSymbol::MUSIC_CHAR));
    EXPECT_TRUE (symbol.HasFlag (CSymbol::MARK_TYPE));
    EXPECT_NE (symbol.m_data, 0);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Mark");

    // Outside the mark palettes a click makes nothing and files nothing.
    gToolState.m_kind = 0;
    const int filed = m_score.GetNumUndoTasks();
    const juce::Point<int> outside = PressAt (2, 700, 9);
    EXPECT_FALSE (Drive (new CMarkTool (nullptr), outside));
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
}

// The Guitar palette's items: a click on empty paper puts the item's glyph
// (the third string's number for item 10) as a plain music symbol, a press
// on a note attaches the item as its fingering or string mark.
TEST_F (SymbolToolsTest, GuitarItems)
{
    gToolState.m_tool = CMarkTool::INSERT_TOOL;
    gToolState.m_kind = CMarkTool::GUITAR_PALETTE;
    gToolState.m_code = 10;
    const juce::Point<int> paper = PressAt (1, 700, 9);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] { EXPECT_TRUE (Drive (new CMarkTool (nullptr), paper)); });
    const auto symbols = ItemsOf (1, SYMBOL_OBJ);
    ASSERT_EQ (symbols.size(), 1u);
    const auto& symbol = static_cast<const CSymbol&> (*symbols[0]);
    EXPECT_EQ (symbol.m_data, 0xE836);
    EXPECT_TRUE (symbol.HasFlag (CSymbol::MUSIC_CHAR));
    EXPECT_FALSE (symbol.HasFlag (CSymbol::MARK_TYPE));

    gToolState.m_code = 1;
    const CBarItem* note = TaskFixture::HeadAt (m_score, 0, 2, 0);
    const juce::Point<int> press = PressAt (2, note->m_slot, 2);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        // The page view's hit test leaves the pressed note's track-bar.
        gFoundTrkBar = m_score.GetTrkBar (0, 2);
        EXPECT_TRUE (Drive (new CMarkTool (TaskFixture::HeadAt (m_score, 0, 2, 0)), press));
    });
    const auto* head = reinterpret_cast<const CRawHead*> (TaskFixture::HeadAt (m_score, 0, 2, 0));
    ASSERT_EQ (head->GetNumMarks(), 1);
    EXPECT_EQ (head->GetMark (0)->m_code, 101) << "the index finger's mark";
}

// A fermata pressed within 64 slots of a note takes the note's place and
// stands nearer it; farther away it keeps the press.
TEST_F (SymbolToolsTest, FermataNearANote)
{
    gToolState.m_kind = CSymbolTool::GRAPHICS_PALETTE;
    gToolState.m_symbolGlyph = PressSymbol::FERMATA_ABOVE;
    const CBarItem* note = TaskFixture::HeadAt (m_score, 0, 0, 960);
    ASSERT_NE (note, nullptr);
    const int noteSlot = note->m_slot;
    const int noteClock = note->m_clock;

    struct TCase
    {
        int offset;
        bool takesNote;
    };
    const TCase cases[] = { { 64, true }, { -64, true }, { 0, true }, { 65, false }, { -90, false } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.offset);
        const int slot = noteSlot + c.offset;
        const juce::Point<int> press = PressAt (0, slot, 8);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drive (new CSymbolTool, press)); });
        const auto symbols = ItemsOf (0, SYMBOL_OBJ);
        ASSERT_EQ (symbols.size(), 1u);
        const auto& fermata = static_cast<const CSymbol&> (*symbols[0]);
        EXPECT_EQ (fermata.m_hOffset, c.takesNote ? PressSymbol::FERMATA_NOTE_H_OFFSET : PressSymbol::FERMATA_H_OFFSET);
        if (c.takesNote)
        {
            EXPECT_EQ (fermata.m_clock, noteClock);
        }
        EXPECT_NE (fermata.m_flags & BAR_ITEM_MUTE, 0);
        EXPECT_EQ (fermata.m_offsetClock, 10);
        symbols[0]->MarkDeleted();
        m_score.GetTrkBar (0, 0)->PurgeDeletedItems();
    }
}

// A double measure repeat takes the rests of its measure and the next and
// stands on the barline; in the score's last measure it is refused with
// the score unchanged and nothing filed.
TEST_F (SymbolToolsTest, DoubleMeasureRepeat)
{
    gToolState.m_kind = CSymbolTool::BAR_LINES_PALETTE;
    gToolState.m_code = CSymbolTool::DOUBLE_REPEAT_ITEM;

    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetNumUndoTasks();
    const juce::Point<int> lastMeasure = PressAt (2, 500, 0);
    EXPECT_FALSE (Drive (new CSymbolTool, lastMeasure));
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");

    const juce::Point<int> press = PressAt (0, 500, 0);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drive (new CSymbolTool, press)); });
    const auto symbols = ItemsOf (0, SYMBOL_OBJ);
    ASSERT_EQ (symbols.size(), 1u);
    const auto& repeat = static_cast<const CSymbol&> (*symbols[0]);
    EXPECT_EQ (repeat.m_data, CSymbolTool::DOUBLE_REPEAT_GLYPH);
    EXPECT_EQ (repeat.m_hOffset, CSymbolTool::DOUBLE_REPEAT_H_OFFSET);
    EXPECT_TRUE (repeat.HasFlag (CSymbol::CENTERED));
    EXPECT_TRUE (ItemsOf (0, REST_OBJ).empty());
    EXPECT_TRUE (ItemsOf (1, REST_OBJ).empty());
    EXPECT_FALSE (ItemsOf (2, REST_OBJ).empty()) << "the measure after the two keeps its rests";
}

// A press on a note attaches the palette's mark; dragging it more than a
// step past the note turns it to the note's other side.
TEST_F (SymbolToolsTest, MarkOnANote)
{
    gToolState.m_tool = CMarkTool::INSERT_TOOL;
    gToolState.m_kind = CMarkTool::ARTICULATIONS_PALETTE;
    gToolState.m_code = 0;
    const int code = CMarkTool::CurrentMarkCode();
    ASSERT_GE (code, 0);
    CBarItem* note = TaskFixture::HeadAt (m_score, 0, 1, 0);
    const juce::Point<int> press = PressAt (1, note->m_slot, 2);
    const CStaff& staff = *m_score.GetLine (m_score.GetBar (1)->m_lineIndex)->GetStaff (0);

    bool wasAbove = false;
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        auto* tool = new CMarkTool (TaskFixture::HeadAt (m_score, 0, 1, 0));
        const auto* attached = reinterpret_cast<CRawHead*> (TaskFixture::HeadAt (m_score, 0, 1, 0))->GetMark (0);
        ASSERT_NE (attached, nullptr);
        wasAbove = (attached->m_flags & TNoteMark::DRAW_ABOVE) != 0;
        // To the other side of the note, well past its head.
        const juce::Point<int> across { press.x, staff.PosToY (wasAbove ? -6 : 10, 0, 0) };
        EXPECT_TRUE (Drive (tool, press, { across }));
    });
    auto* head = reinterpret_cast<CRawHead*> (TaskFixture::HeadAt (m_score, 0, 1, 0));
    ASSERT_EQ (head->GetNumMarks(), 1);
    const TNoteMark* mark = head->GetMark (0);
    EXPECT_EQ (mark->m_code, code);
    EXPECT_NE (mark->m_flags & TNoteMark::FLIP, 0) << "dragged across the note it turns over";
    EXPECT_NE ((mark->m_flags & TNoteMark::DRAW_ABOVE) != 0, wasAbove);
    EXPECT_EQ (mark->m_vOffset, 0);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Mark");
}

// A mark dragged less far than past its note only moves: three steps of
// the pointer away from the note are 150 hundredths of a space, whichever
// side the mark is on.
TEST_F (SymbolToolsTest, MarkDraggedLessFarMoves)
{
    gToolState.m_tool = CMarkTool::INSERT_TOOL;
    gToolState.m_kind = CMarkTool::ARTICULATIONS_PALETTE;
    gToolState.m_code = 0;
    const juce::Point<int> press = PressAt (2, TaskFixture::HeadAt (m_score, 0, 2, 0)->m_slot, 2);
    const CStaff& staff = *m_score.GetLine (m_score.GetBar (2)->m_lineIndex)->GetStaff (0);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        gFoundTrkBar = m_score.GetTrkBar (0, 2);
        auto* tool = new CMarkTool (TaskFixture::HeadAt (m_score, 0, 2, 0));
        const bool above = reinterpret_cast<const CRawHead*> (TaskFixture::HeadAt (m_score, 0, 2, 0))->GetMark (0)->IsDrawnAbove();
        EXPECT_TRUE (Drive (tool, press, { { press.x, staff.PosToY (above ? 5 : -1, 0, 0) } }));
    });
    const TNoteMark& mark = *reinterpret_cast<const CRawHead*> (TaskFixture::HeadAt (m_score, 0, 2, 0))->GetMark (0);
    EXPECT_EQ (mark.m_flags & TNoteMark::FLIP, 0);
    EXPECT_EQ (mark.m_vOffset, 3 * CMarkTool::HUNDREDTHS_PER_STEP);
}

// A jazz mark dragged keeps its side of the note however far the pointer
// goes: it moves by its row's side and the note's stem; the wave line also
// stretches with the pointer.
TEST_F (SymbolToolsTest, JazzMarksKeepTheirSide)
{
    gToolState.m_tool = CMarkTool::INSERT_TOOL;
    gToolState.m_kind = CMarkTool::JAZZ_PALETTE;
    struct TCase
    {
        int bar;
        int item;
        int code;
        int dx;
    };
    const TCase cases[] = { { 1, 5, 75, 0 }, { 2, 12, TNoteMark::CODE_WAVE_LINE, 40 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.code);
        gToolState.m_code = c.item;
        const juce::Point<int> press = PressAt (c.bar, TaskFixture::HeadAt (m_score, 0, c.bar, 0)->m_slot, 2);
        const CStaff& staff = *m_score.GetLine (m_score.GetBar (c.bar)->m_lineIndex)->GetStaff (0);
        const juce::Point<int> far { press.x + c.dx, staff.PosToY (-12, 0, 0) };
        TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
            gFoundTrkBar = m_score.GetTrkBar (0, c.bar);
            EXPECT_TRUE (Drive (new CMarkTool (TaskFixture::HeadAt (m_score, 0, c.bar, 0)), press, { far }));
        });
        const auto* note = reinterpret_cast<const CRawNote*> (TaskFixture::HeadAt (m_score, 0, c.bar, 0));
        ASSERT_EQ (note->GetNumMarks(), 1);
        const TNoteMark& mark = *note->GetMark (0);
        ASSERT_EQ (mark.m_code, c.code);
        EXPECT_EQ (mark.m_flags & TNoteMark::FLIP, 0) << "a jazz mark never turns over";
        const bool grows = GetSymbolMetrics (c.code)->placement == 1 && note->StemIsUp();
        EXPECT_EQ (mark.m_vOffset > 0, grows);
        EXPECT_NE (mark.m_vOffset, 0);
        if (c.dx != 0)
        {
            EXPECT_GT (mark.m_jazz.endHOffset, 0);
        }
    }
}

// An expression goes into the track-bar above or below the staff; a tempo
// expression goes into the measure's own list.
TEST_F (SymbolToolsTest, ExpressionAtThePress)
{
    struct TCase
    {
        int kind;
        bool above;
        bool barLevel;
    };
    const TCase cases[] = { { 0, true, false }, { 0, false, false }, { CExpression::TEMPO_CHANGE, true, true } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.kind * 10 + (c.above ? 1 : 0));
        TExprAttributes record {};
        record.hasText = 1;
        record.kind = static_cast<std::uint8_t> (c.kind);
        std::strncpy (record.text, c.kind == 0 ? "dolce" : "rit.", TExprAttributes::TEXT_SIZE - 1);
        record.startTempo = 9000;
        record.endTempo = 6000;
        const juce::Point<int> press = PressAt (1, 300, 6);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drive (new CInsertExpression (record, c.above), press)); });

        std::vector<CBarItem*> found;
        CItemArray& list = c.barLevel ? *m_score.GetBar (1)->GetItems() : *m_score.GetTrkBar (0, 1)->GetItems();
        for (CBarItem* item : list.GetLiveRecords())
            if (item->m_type == EXPRESSION_OBJ)
                found.push_back (item);
        ASSERT_EQ (found.size(), 1u);
        const auto& expression = static_cast<const CExpression&> (*found[0]);
        EXPECT_EQ (expression.GetText(), juce::String (record.text));
        EXPECT_EQ (expression.m_vOffset, c.above ? CInsertExpression::ABOVE_V_OFFSET : CInsertExpression::BELOW_V_OFFSET);
        EXPECT_EQ (expression.m_startTempo, 9000);
        EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Expression");
        m_score.Undo();
    }
}

// The percussion palette's click commands; a press on a note inserts
// nothing and files nothing.
TEST_F (SymbolToolsTest, PercussionTool)
{
    struct TCase
    {
        int item;
        int command;
    };
    const TCase cases[] = { { 0, 13582 }, { 1, 13579 }, { 2, 13585 }, { 7, 13590 }, { 8, 0 }, { -1, 0 } };
    for (const TCase& c : cases)
        EXPECT_EQ (CDrumTool::ClickCommandOf (c.item), c.command) << c.item;

    gToolState.m_code = 2;
    CBarItem* note = TaskFixture::HeadAt (m_score, 0, 1, 0);
    const juce::Point<int> press = PressAt (1, note->m_slot, 2);
    const int filed = m_score.GetNumUndoTasks();
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (m_score);
    EXPECT_FALSE (Drive (new CDrumTool (note), press));
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (m_score)), "");
}
