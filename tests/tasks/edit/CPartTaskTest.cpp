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

// A part task filed while a part score is open keeps a list that names no
// part score: the open one is closed when the lists are exchanged, so a
// kept pointer would name a destroyed score.
TEST_F (PartTaskTest, TheKeptListNamesNoPartScore)
{
    m_score.GetPart (1)->partScore = new CScore();
    FilePartTask ("Change Layout");
    auto* task = dynamic_cast<CPartTask*> (m_score.GetUndoTask (m_score.GetNumUndoTasks() - 1));
    ASSERT_NE (task, nullptr);
    ASSERT_NE (task->m_pSavedParts, nullptr);
    for (const TPart& part : *task->m_pSavedParts)
        EXPECT_EQ (part.partScore, nullptr);
    EXPECT_NE (m_score.GetPart (1)->partScore, nullptr) << "the live list keeps its open part";

    m_score.GetPart (1)->barsPerSystem = 1;
    ASSERT_TRUE (m_score.Undo());
    for (int p = 0; p < m_score.CountParts(); ++p)
        EXPECT_EQ (m_score.GetPart (p)->partScore, nullptr);
    EXPECT_EQ (m_score.GetPart (1)->barsPerSystem, 0);
    ASSERT_TRUE (m_score.Redo());
    EXPECT_EQ (m_score.GetPart (1)->barsPerSystem, 1);
}

// "Use alternate meter on parts" is a main-score setting changed under a
// part task (part rows) or a layout task (master row): undo gives it back
// and redo sets it again, exactly.
TEST_F (PartTaskTest, AlternateMeterOnPartsGoesBackWithEitherTask)
{
    const struct
    {
        const char* what;
        void (*file) (const juce::String&);
    } cases[] = { { "part task", FilePartTask }, { "layout task", FileLayoutTask } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_score.m_settings.useAlternateMeterOnParts = false;
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            c.file ("Change Layout");
            m_score.m_settings.useAlternateMeterOnParts = true;
        });
        ASSERT_TRUE (m_score.Undo());
        EXPECT_FALSE (m_score.m_settings.useAlternateMeterOnParts);
        ASSERT_TRUE (m_score.Redo());
        EXPECT_TRUE (m_score.m_settings.useAlternateMeterOnParts);
    }
}

// A change made without a step reaches the list a step of the redo tail
// keeps; in a list of another length the entry is found by name and
// tracks, and where two entries match neither is changed.
TEST_F (PartTaskTest, ChangeWithoutAStepReachesTheKeptLists)
{
    FilePartTask ("Change Layout");
    m_score.GetPart (1)->maxBarsPerSystem = 9;
    m_score.Undo();
    KeepPartChangeThroughUndo (1, [] (TPart& part) { part.fontType = 2; });
    m_score.GetPart (1)->fontType = 2;
    m_score.Redo();
    EXPECT_EQ (m_score.GetPart (1)->maxBarsPerSystem, 9);
    EXPECT_EQ (m_score.GetPart (1)->fontType, 2) << "the redo tail's list";
    EXPECT_EQ (m_score.GetPart (0)->fontType, 0);

    // Two entries alike, then one of them deleted: the one left cannot be
    // told from the other in the longer list.
    m_score.ClearUndoList();
    *m_score.GetPart (1) = *m_score.GetPart (0);
    m_score.DeletePart (0);
    ASSERT_EQ (m_score.CountParts(), 1);
    KeepPartChangeThroughUndo (0, [] (TPart& part) { part.fontType = 1; });
    m_score.Undo();
    ASSERT_EQ (m_score.CountParts(), 2);
    EXPECT_EQ (m_score.GetPart (0)->fontType, 0);
    EXPECT_EQ (m_score.GetPart (1)->fontType, 0);

    KeepPartChangeThroughUndo (5, [] (TPart& part) { part.fontType = 1; });
    KeepPartChangeThroughUndo (-1, [] (TPart& part) { part.fontType = 1; });
    EXPECT_EQ (m_score.GetPart (0)->fontType, 0) << "a position outside the live list changes nothing";
}
