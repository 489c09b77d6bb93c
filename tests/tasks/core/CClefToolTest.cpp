// The clef tool pressed on a laid-out score as the page view presses it:
// the pressed place made current, the tool constructed, pressed, released
// and filed; every edit checked through undo and redo byte for byte.

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CClef.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"
#include "tasks/core/CClefTool.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    constexpr int CLEF_Q = QUARTER_NOTE_INDEX;

    class ClefToolTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 3, { { 0, 0, 0, CLEF_Q, 72 }, { 0, 0, 480, CLEF_Q, 74 },
                                                 { 0, 1, 0, CLEF_Q, 76 }, { 0, 1, 960, CLEF_Q, 79 },
                                                 { 0, 2, 0, CLEF_Q, 77 } });
        }

        // The page view's press of the clef palette item at a slot and staff
        // position of a measure; `inspect` sees the tool before it is filed.
        bool Press (int itemCode, int bar, int slot, int staffPos, int staffIndex = 0,
                    const std::function<void (CClefTool&)>& inspect = {})
        {
            gToolState.m_code = itemCode;
            const juce::Point<int> point = ToolPress::PressAt (m_score, bar, slot, staffPos);
            m_score.GetContext().m_staff = staffIndex;
            auto* tool = new CClefTool;
            tool->MouseDown (point);
            tool->MouseUp (point);
            if (inspect)
                inspect (*tool);
            return CDragTask::FileReleasedTask (tool);
        }

        // The live clef items of a measure.
        std::vector<const CClef*> Clefs (int bar)
        {
            std::vector<const CClef*> found;
            for (CBarItem* item : m_score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                if (item->m_type == CLEF_OBJ)
                    found.push_back (reinterpret_cast<const CClef*> (item));
            return found;
        }

        // The pitch and staff position of the first head of the note at a clock.
        std::pair<int, int> PitchAt (int bar, int clock)
        {
            const auto* note = reinterpret_cast<const CRawNote*> (TaskFixture::HeadAt (m_score, 0, bar, clock));
            return { note->GetPart (0)->m_pitch, note->GetPart (0)->m_sPos };
        }

        CScore m_score;
    };
}

// At the very start of the score the track's clef changes and no clef item
// is made; the notes keep their pitches under the new clef.
TEST_F (ClefToolTest, AtTheStartTheTrackClefChanges)
{
    for (const int item : { 1, 0 })
    {
        SCOPED_TRACE (item);
        const int kind = CClefTool::KindOfItem (item);
        const auto before = PitchAt (0, 0);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Press (item, 0, 0, 0)); });
        EXPECT_EQ (m_score.GetTrack (0)->GetClef(), kind);
        for (int l = 0; l < m_score.GetNumLines(); ++l)
            EXPECT_EQ (m_score.GetLine (l)->GetStaff (0)->GetClef (0), kind) << "system " << l;
        for (int bar = 0; bar < 3; ++bar)
            EXPECT_TRUE (Clefs (bar).empty()) << bar;
        EXPECT_EQ (PitchAt (0, 0).first, before.first);
        EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Clef");
    }
}

// Pressed later in the score a clef item goes in at the press and the
// notes after it keep their pitches at new staff positions; undo gives
// every track-bar to the score's end back.
TEST_F (ClefToolTest, LaterAClefItemGoesIn)
{
    const auto e = PitchAt (1, 0);
    const auto g = PitchAt (1, 960);
    const auto f = PitchAt (2, 0);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Press (1, 1, 400, 0)); });

    const auto clefs = Clefs (1);
    ASSERT_EQ (clefs.size(), 1u);
    EXPECT_EQ (clefs[0]->m_index, 1);
    EXPECT_EQ (clefs[0]->m_clock, 960) << "the clef stands before the next note";
    EXPECT_EQ (clefs[0]->m_scalePos, gClefTable[1].refPos);
    EXPECT_FALSE (clefs[0]->IsSelected());
    EXPECT_EQ (PitchAt (1, 0), e) << "before the clef nothing moves";
    EXPECT_EQ (PitchAt (1, 960).first, g.first);
    EXPECT_NE (PitchAt (1, 960).second, g.second);
    EXPECT_EQ (PitchAt (2, 0).first, f.first);
    EXPECT_NE (PitchAt (2, 0).second, f.second) << "the next measure is under the new clef too";
    EXPECT_EQ (m_score.GetTrack (0)->GetClef(), 0);
}

// The movable C clef takes the line nearest the press toward the middle
// and the kind of that line.
TEST_F (ClefToolTest, MovableCClefLines)
{
    struct TCase
    {
        int staffPos;
        int line;
        int kind;
    };
    const TCase cases[] = { { 3, 2, 3 }, { -5, -4, 4 }, { 0, 0, 2 }, { 1, 0, 2 }, { -1, 0, 2 }, { 4, 4, 6 }, { 9, 4, 6 },
                            { -2, -2, 5 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.staffPos);
        EXPECT_EQ (CClefTool::CClefLine (c.staffPos), c.line);
        EXPECT_EQ (CClefTool::CClefKind (c.line), c.kind);
    }

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Press (CClefTool::MOVABLE_C_ITEM, 2, 600, 3, 0, [] (CClefTool& tool) { EXPECT_EQ (tool.m_clefLine, 2); }));
    });
    const auto clefs = Clefs (2);
    ASSERT_EQ (clefs.size(), 1u);
    EXPECT_EQ (clefs[0]->m_index, 3);
    EXPECT_EQ (clefs[0]->m_scalePos, 2);
    EXPECT_EQ (clefs[0]->m_scalePct, m_score.m_engraver.smallClefPct + CClefTool::C_CLEF_EXTRA_PCT);
}

// A staff keeps clef rows 0-2: a press at the start on any other staff
// index reads row 0 (3 and 5 name the first and last staff of the track).
TEST_F (ClefToolTest, ClefRowOfAStaffIndex)
{
    struct TCase
    {
        int staffIndex;
        int trackStaffType;
        int row;
    };
    const TCase cases[] = { { 0, 0, 0 }, { 2, 2, 2 }, { 3, 2, 0 }, { 5, 1, 1 }, { 5, 3, 0 }, { 4, 0, 0 }, { 6, 0, 0 },
                            { 7, 2, 0 }, { -1, 0, 0 } };
    for (const TCase& c : cases)
        EXPECT_EQ (CClefTool::ClefRowOf (c.staffIndex, c.trackStaffType), c.row) << c.staffIndex;

    for (int l = 0; l < m_score.GetNumLines(); ++l)
        m_score.GetLine (l)->GetStaff (0)->m_clefs[0] = 1;
    int oldClef = -1;
    Press (0, 0, 0, 0, 6, [&] (CClefTool& tool) { oldClef = tool.m_oldClef; });
    EXPECT_EQ (oldClef, 1);
}
