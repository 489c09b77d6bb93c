// The undo steps of the side panel's direct changes: the parts list kept
// whole by a part task, the layout record and arrays by a layout task.

#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/TPart.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CPartTask.h"

#include <gtest/gtest.h>

namespace
{
    class PartTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 2, 4, { { 0, 0, 0, 3, 72 }, { 1, 1, 0, 4, 67 } });
            m_score.RebuildParts();
            ASSERT_EQ (m_score.CountParts(), 2);
        }

        CScore m_score;
    };
}

// Two layout changes undo one at a time, each giving back its own record,
// exactly; redo brings them back in order.
TEST_F (PartTaskTest, SuccessiveLayoutChangesUndoOneAtATime)
{
    const int before = m_score.m_layout.barCount;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        FileLayoutTask ("Change Layout");
        m_score.m_layout.barCount = 7;
    });
    FileLayoutTask ("Change Layout");
    m_score.m_layout.barCount = 3;
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Layout");

    m_score.Undo();
    EXPECT_EQ (m_score.m_layout.barCount, 7);
    m_score.Undo();
    EXPECT_EQ (m_score.m_layout.barCount, before);
    m_score.Redo();
    EXPECT_EQ (m_score.m_layout.barCount, 7);
    m_score.Redo();
    EXPECT_EQ (m_score.m_layout.barCount, 3);
}

// A part record changed under a part task: undo while the full score is
// shown gives the record back and shows no part; redo the change again.
TEST_F (PartTaskTest, PartRecordUndoneWhileTheFullScoreIsShown)
{
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        FilePartTask ("Change Layout");
        m_score.GetPart (1)->maxBarsPerSystem = 9;
        m_score.GetPart (1)->engraver.staffSpace = 900;
    });
    m_score.Undo();
    EXPECT_EQ (m_score.GetPart (1)->maxBarsPerSystem, 4);
    EXPECT_EQ (m_score.GetPart (1)->engraver.staffSpace, m_score.m_engraver.staffSpace);
    EXPECT_EQ (gScore, &m_score);
    EXPECT_EQ (m_score.m_curPart, -1);
    m_score.Redo();
    EXPECT_EQ (m_score.GetPart (1)->maxBarsPerSystem, 9);
}

// A part-record change under its task survives the undo of an older,
// unrelated task of the main score.
TEST_F (PartTaskTest, OlderUndoKeepsAPartChangeFiledAsATask)
{
    FileLayoutTask ("Change Layout");
    m_score.m_layout.barCount = 6;
    FilePartTask ("Change Layout");
    m_score.GetPart (0)->barsPerSystem = 1;
    m_score.Undo();
    m_score.Undo();
    m_score.Redo();
    EXPECT_EQ (m_score.GetPart (0)->barsPerSystem, 0) << "the part change is still undone";
    m_score.Redo();
    EXPECT_EQ (m_score.GetPart (0)->barsPerSystem, 1);
}

// Without a main score neither kind of task is filed.
TEST_F (PartTaskTest, NothingWithoutAMainScore)
{
    gMainScore = nullptr;
    FilePartTask ("Change Layout");
    FileLayoutTask ("Change Layout");
    gMainScore = &m_score;
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
}
