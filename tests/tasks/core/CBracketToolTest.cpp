// The bracket tool on a laid-out score of three tracks: a rectangle over two
// staves of the first system brackets them in every system, the same range
// whichever way it is dragged; Undo gives the systems back.

#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CBracketTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    class BracketToolTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 3, 4, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
            m_score.SetCurPosition (0, 0, 0, 0);
        }

        // A point on the middle line of a staff of the first system.
        juce::Point<int> OnStaff (int s, int x)
        {
            const CStaff& staff = *m_score.GetLine (0)->GetStaff (s);
            return { x, (staff.GetTopLineY (0) + staff.GetBottomLineY (0)) / 2 };
        }

        // The bracket entries of every staff of every system, as bytes.
        std::vector<std::uint8_t> Brackets()
        {
            std::vector<std::uint8_t> bytes;
            for (int l = 0; l < m_score.GetNumLines(); ++l)
            {
                const CLine& line = *m_score.GetLine (l);
                for (int s = 0; s < line.m_numStaves; ++s)
                {
                    const auto* raw = reinterpret_cast<const std::uint8_t*> (line.GetStaff (s)->m_brackets);
                    bytes.insert (bytes.end(), raw, raw + sizeof (line.GetStaff (s)->m_brackets));
                }
            }
            return bytes;
        }

        // Drags the tool from one point to another and files it.
        bool Drag (int itemCode, juce::Point<int> from, juce::Point<int> to)
        {
            auto* tool = new CBracketTool (itemCode);
            tool->MouseDown (from);
            tool->MouseDrag (to);
            tool->MouseUp (to);
            return CDragTask::FileReleasedTask (tool);
        }

        CScore m_score;
    };
}

// The palette items and the bracket kinds they put over the staves.
TEST_F (BracketToolTest, KindsOfItems)
{
    const int expected[][2] = { { 9, 3 }, { 10, 2 }, { 11, 1 }, { 12, 4 }, { 13, 127 }, { 0, 127 } };
    for (const auto& c : expected)
        EXPECT_EQ (CBracketTool::KindOfItem (c[0]), c[1]) << c[0];
}

// Dragged down from the first staff to the second, and up from the second
// to the first, the tool puts one hooked bracket over staves 0-1 of every
// system; each is one undo entry that Undo takes back.
TEST_F (BracketToolTest, UpwardBracketsTheSameRangeAsDownward)
{
    const std::vector<std::uint8_t> before = Brackets();
    const int x = (m_score.GetBar (0)->GetLeft() + m_score.GetBar (0)->GetRight()) / 2;

    ASSERT_TRUE (Drag (10, OnStaff (0, x), OnStaff (1, x + 30)));
    const std::vector<std::uint8_t> downward = Brackets();
    EXPECT_NE (downward, before);
    for (int l = 0; l < m_score.GetNumLines(); ++l)
    {
        const CLine& line = *m_score.GetLine (l);
        EXPECT_TRUE (line.IsBracketed (0)) << l;
        EXPECT_TRUE (line.IsBracketed (1)) << l;
        EXPECT_FALSE (line.IsBracketed (2)) << l;
    }
    ASSERT_TRUE (m_score.Undo());
    EXPECT_EQ (Brackets(), before);

    ASSERT_TRUE (Drag (10, OnStaff (1, x + 30), OnStaff (0, x)));
    EXPECT_EQ (Brackets(), downward);
}

// A click of the tool files nothing and changes no bracket.
TEST_F (BracketToolTest, ClickFilesNothing)
{
    const std::vector<std::uint8_t> before = Brackets();
    const int filed = m_score.GetNumUndoTasks();
    const juce::Point<int> point = OnStaff (0, m_score.GetBar (0)->GetLeft() + 20);
    EXPECT_FALSE (Drag (10, point, point));
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_EQ (Brackets(), before);
}
