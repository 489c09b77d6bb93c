// The drags of the score's own page texts: a title block, a header or
// footer and the instrument name moved by the page view's drag calls,
// undone and redone exactly; on a part score one title line moves alone and
// the part's offset reaches the main score's part record.

#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"
#include "tasks/core/CDragHeaderTask.h"
#include "tasks/core/CDragInstrumentNameTask.h"
#include "tasks/core/CDragTitleTask.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    class PageTextDragsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
            m_score.SetCurPosition (0, 0, 0, 0);
        }

        // A press, one move by (dx, dy) view units and the release, filed.
        static bool Drag (CDragTask* task, juce::Point<int> delta)
        {
            const juce::Point<int> press { 300, 200 };
            return ToolPress::Drive (task, press, { press + delta });
        }

        CScore m_score;
    };
}

// Each text moves by the pointer's movement in score units; undo puts
// exactly its offsets back and redo moves it again.
TEST_F (PageTextDragsTest, TextsMoveAndComeBack)
{
    TTextBlock composer;
    m_score.GetTitleText (2, composer);
    composer.m_xOffset = 40;
    composer.m_yOffset = 80;
    m_score.SetTitleText (2, composer);
    THeaderFooter footer;
    m_score.GetHeaderFooter (3, footer);
    footer.SetText ("Page");
    m_score.SetHeaderFooter (3, footer);
    TTitleText name;
    name.SetText ("Flute");
    m_score.SetInstrumentNameText (name);

    struct TCase
    {
        const char* what;
        std::function<CDragTask*()> make;
        std::function<juce::Point<int>()> offsets;
    };
    const TCase cases[] = {
        { "composer block", [] { return new CDragTitleTask (2, 0); },
          [this] {
              TTextBlock block;
              m_score.GetTitleText (2, block);
              return juce::Point<int> (block.m_xOffset, block.m_yOffset);
          } },
        { "footer", [] { return new CDragHeaderTask (3); },
          [this] {
              THeaderFooter record;
              m_score.GetHeaderFooter (3, record);
              return juce::Point<int> (record.m_xOffset, record.m_yOffset);
          } },
        { "instrument name", [] { return new CDragInstrumentNameTask; },
          [this] {
              TTitleText record;
              m_score.GetInstrumentNameText (record);
              return juce::Point<int> (record.m_xOffset, record.m_yOffset);
          } },
    };
    const juce::Point<int> delta { 30, -20 };
    const CPage& page = *m_score.GetPage (0);
    const juce::Point<int> moved { page.UnscaleSixteenths (delta.x), page.UnscaleSixteenths (delta.y) };
    ASSERT_NE (moved.x, 0);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::Point<int> before = c.offsets();
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drag (c.make(), delta)); });
        EXPECT_EQ (c.offsets(), before + moved);
        m_score.Undo();
        EXPECT_EQ (c.offsets(), before);
        m_score.Redo();
        EXPECT_EQ (c.offsets(), before + moved);
    }
    EXPECT_EQ (m_score.GetUndoText(), "Undo Drag Header Item");

    // A press released where it was files nothing.
    const int filed = m_score.GetNumUndoTasks();
    EXPECT_FALSE (Drag (new CDragTitleTask (2, 0), { 0, 0 }));
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
}

// On a part score a pressed title line below the first moves alone; the
// block's offsets stay, and the part record keeps the part's offsets from
// the main score's block. The step filed in the main score's list holds
// the parts list from before the drag, never the part score (which the
// program destroys at its next showing): nothing is filed on the part, and
// Undo and Redo exchange the part records.
TEST_F (PageTextDragsTest, PartScoreLineMovesAlone)
{
    CScore part;
    TaskFixture::Build (part, 1, 2, {});
    const TaskFixture::TShownPart shown (m_score, part);
    TTextBlock block;
    part.GetTitleText (0, block);
    block.m_xOffset = 100;
    part.SetTitleText (0, block);
    const TPart recordBefore = m_score.m_pParts->at (0);

    EXPECT_FALSE (Drag (new CDragTitleTask (0, 2), { 0, 24 })) << "the drag itself is not filed";
    TTextBlock after;
    part.GetTitleText (0, after);
    EXPECT_EQ (after.m_xOffset, 100);
    EXPECT_EQ (after.m_yOffset, block.m_yOffset);
    EXPECT_NE (after.m_lineOffsets[2], block.m_lineOffsets[2]);
    EXPECT_EQ (after.m_lineOffsets[1], block.m_lineOffsets[1]);
    EXPECT_EQ (part.GetNumUndoTasks(), 0);
    ASSERT_EQ (m_score.GetNumUndoTasks(), 1);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Drag Title Item");
    const int movedX = 100 - m_score.m_titles[0].m_xOffset;
    EXPECT_EQ (m_score.m_pParts->at (0).titleItems[0].x, movedX);
    EXPECT_NE (recordBefore.titleItems[0].x, movedX);

    // The program closes the part score when the lists are exchanged; the
    // test's own part score is let go of first.
    m_score.m_pParts->at (0).partScore = nullptr;
    m_score.Undo();
    EXPECT_EQ (m_score.m_pParts->at (0).titleItems[0].x, recordBefore.titleItems[0].x);
    m_score.Redo();
    EXPECT_EQ (m_score.m_pParts->at (0).titleItems[0].x, movedX);
}
