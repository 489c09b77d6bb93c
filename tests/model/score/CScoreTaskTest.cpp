#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "model/items/CArray.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "support/CAssertionLogger.h"
#include "support/TaskFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    constexpr int Q = QUARTER_NOTE_INDEX;

    // A task whose edit is given by the test.
    class CEditTask : public CScoreTask
    {
    public:
        explicit CEditTask (std::function<void (CEditTask&)> edit) : m_edit (std::move (edit)) {}
        void DoIt() override { m_edit (*this); }

    private:
        std::function<void (CEditTask&)> m_edit;
    };

    // Saves a track-bar and deletes its note at a clock.
    void DeleteNote (CEditTask& task, int track, int bar, int clock)
    {
        task.SaveTrkBar (track, bar);
        CScore& score = *task.GetScore();
        CBarItem* note = TaskFixture::HeadAt (score, track, bar, clock);
        ASSERT_NE (note, nullptr);
        note->m_flags |= BAR_ITEM_DELETED;
        score.GetTrkBar (track, bar)->PurgeDeletedItems();
    }

    class ScoreTaskTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            TaskFixture::Build (m_score, 2, 3,
                                { { 0, 0, 0, Q, 72 }, { 0, 0, 480, Q, 74 }, { 0, 1, 0, Q, 76 }, { 1, 0, 0, Q, 67 } });
        }
        void TearDown() override
        {
            gPrinting = false;
            ResetProgramGlobals();
        }

        CScore m_score;
    };
}

// Page rectangles grow by (zoom + 25) x 1200 / 1600, by 300 while printing;
// an empty rectangle adds nothing.
TEST_F (ScoreTaskTest, RepaintRectanglesAndMargin)
{
    gTaskLinks.repaintPageRects = [] (CScore&, const std::vector<TPageRect>& rects) {
        // The rectangles stay with the task; the count is enough here.
        EXPECT_FALSE (rects.empty());
    };
    struct { int zoom; bool printing; int margin; } cases[] = {
        { 100, false, 93 },
        { 300, false, 243 },
        { 100, true, 300 },
    };
    for (const auto& c : cases)
    {
        m_score.m_zoom = static_cast<std::int16_t> (c.zoom);
        gPrinting = c.printing;
        CScoreTask task;
        task.BeginTask (&m_score, "Rects");
        task.AddPageRect (1, { 10, 20, 30, 40 });
        task.AddPageRect (2, { 10, 20, 0, 40 });
        task.FinishTask();
        ASSERT_EQ (task.GetRects().size(), 1u);
        const TPageRect& r = task.GetRects()[0];
        EXPECT_EQ (r.page, 1);
        EXPECT_EQ (r.x, 10 - c.margin);
        EXPECT_EQ (r.y, 20 - c.margin);
        EXPECT_EQ (r.width, 30 + 2 * c.margin);
        EXPECT_EQ (r.height, 40 + 2 * c.margin);
    }
}

// Records are kept once per (kind, A, B); a track-bar's AddUpdateRect reaches
// the running task as a kind-8 record, and none once the task is gone.
TEST_F (ScoreTaskTest, UpdateRecords)
{
    {
        CScoreTask task;
        task.BeginTask (&m_score, "Records");
        EXPECT_EQ (m_score.GetCurrentTask(), &task);
        task.AddUpdateTrkBar (0, 1);
        task.AddUpdateTrkBar (0, 1);
        task.AddUpdateSystem (0);
        task.AddUpdateRecord ({ CScoreTask::UPDATE_TRKBAR, 0, 2 });
        EXPECT_EQ (task.GetUpdates().size(), 3u);

        CTrkBar& trkBar = *m_score.GetTrkBar (1, 0);
        trkBar.LinkChain();
        trkBar.AddUpdateRect();
        ASSERT_EQ (task.GetUpdates().size(), 4u);
        EXPECT_EQ (task.GetUpdates().back().kind, CScoreTask::UPDATE_RECT);
        EXPECT_GT (task.GetUpdates().back().width, 0);
    }
    EXPECT_EQ (m_score.GetCurrentTask(), nullptr);
}

// Saving one track-bar twice copies it once and adds one kind-4 record;
// the track-bars never saved keep null buffers in the snapshot.
TEST_F (ScoreTaskTest, TrackBarSavedOnce)
{
    CScoreTask task;
    task.BeginTask (&m_score, "Save");
    ASSERT_TRUE (task.SaveTrkBar (0, 1));
    const CArray<CTrack>* saved = task.GetSavedTracks();
    ASSERT_NE (saved, nullptr);
    const CItemArray* copy = (*saved)[0].m_trkBars[1].GetItems();
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, m_score.GetTrkBar (0, 1)->GetItems());
    ASSERT_TRUE (task.SaveTrkBar (*m_score.GetTrkBar (0, 1)));
    EXPECT_EQ ((*saved)[0].m_trkBars[1].GetItems(), copy);
    ASSERT_EQ (task.GetUpdates().size(), 1u);
    EXPECT_EQ (task.GetUpdates()[0].kind, CScoreTask::UPDATE_TRKBAR);
    for (int t = 0; t < 2; ++t)
        for (int b = 0; b < 3; ++b)
        {
            if (t == 0 && b == 1)
                continue;
            EXPECT_EQ ((*saved)[t].m_trkBars[b].GetItems(), nullptr) << t << ", " << b;
        }
    ASSERT_NE (task.GetSavedBars(), nullptr);
    EXPECT_EQ ((*task.GetSavedBars())[0].GetItems(), nullptr);
    EXPECT_NE ((*task.GetSavedBars())[1].GetItems(), nullptr);
}

// A save that cannot be made (track 128, a refused allocation) fails and the
// task is not filed: the edit stays, without undo.
TEST_F (ScoreTaskTest, FailedSaveIsNotFiled)
{
    struct { int track; int allocations; } cases[] = {
        { 128, -1 },
        { 0, 0 },
    };
    for (const auto& c : cases)
    {
        bool saved = true;
        auto* task = new CEditTask ([&] (CEditTask& t) {
            CRawMemory::FailAfter (c.allocations);
            saved = t.SaveTrkBar (c.track, 0);
            CRawMemory::Reset();
        });
        task->BeginTask (&m_score, "Fail");
        const int filed = m_score.GetNumUndoTasks();
        m_score.DoTask (task);
        EXPECT_FALSE (saved);
        EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    }
}

// Undo gives back the state before the task and redo the state after it,
// byte for byte; swapping twice restores.
TEST_F (ScoreTaskTest, UndoRedoExact)
{
    const TaskFixture::TState after = TaskFixture::ExpectUndoRedoExact (m_score, [this] {
        auto* task = new CEditTask ([] (CEditTask& t) { DeleteNote (t, 0, 0, 480); });
        task->BeginTask (&m_score, "Delete");
        m_score.DoTask (task);
    });
    EXPECT_EQ (TaskFixture::HeadAt (m_score, 0, 0, 480), nullptr);
    CScoreTask* task = m_score.GetLastTask();
    ASSERT_NE (task, nullptr);
    task->SwapUndoState();
    EXPECT_NE (TaskFixture::HeadAt (m_score, 0, 0, 480), nullptr);
    task->SwapUndoState();
    EXPECT_TRUE (TaskFixture::Capture (m_score) == after);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Delete");
}

// Undo and redo of a structural task that saved everything from the change
// on: a measure inserted before the last one comes and goes exactly.
TEST_F (ScoreTaskTest, StructuralTaskSavesTheTail)
{
    TaskFixture::ExpectUndoRedoExact (m_score, [this] {
        auto* task = new CEditTask ([] (CEditTask& t) {
            CScore& score = *t.GetScore();
            t.SaveAll();
            t.SaveTrkBars (0, 1, score.GetNumTracks() - 1, score.GetNumBars() - 1);
            t.SaveBars (1, score.GetNumBars() - 1);
            score.AddBars (1, 1);
        });
        task->BeginTask (&m_score, "Insert Measure");
        m_score.DoTask (task);
    });
    EXPECT_EQ (m_score.GetNumBars(), 4);
}

// A task that removes a measure without saving the tail cannot be undone
// exactly, but the measure it brings back is never left without items.
TEST_F (ScoreTaskTest, UnsavedTailKeepsTheScoreSound)
{
    // The score mends the fault and says so in a debug build.
    const CAssertionLogger::Expect expected ("CScoreTask.cpp");
    auto* task = new CEditTask ([] (CEditTask& t) {
        t.SaveAll();
        t.GetScore()->DeleteBars (2, 1);
    });
    task->BeginTask (&m_score, "Delete Measure");
    m_score.DoTask (task);
    ASSERT_EQ (m_score.GetNumBars(), 2);
    m_score.Undo();
    ASSERT_EQ (m_score.GetNumBars(), 3);
    for (int t = 0; t < 2; ++t)
        EXPECT_NE (m_score.GetTrkBar (t, 2)->GetItems(), nullptr) << t;
    EXPECT_NE (m_score.GetBar (2)->GetItems(), nullptr);
}

// Undoing a main score's task while a part is shown shows the part again,
// or the full score when the number of parts changed.
TEST_F (ScoreTaskTest, UndoWhileAPartIsShown)
{
    static int parts;
    static int shownPart;
    static bool closed;
    parts = 2;
    shownPart = -2;
    closed = false;
    gTaskLinks.countParts = [] (CScore&) { return parts; };
    gTaskLinks.showPart = [] (CScore&, int part) { shownPart = part; };
    gTaskLinks.closePartViews = [] (CScore&) { closed = true; };

    auto* task = new CEditTask ([] (CEditTask& t) { DeleteNote (t, 0, 0, 480); });
    task->BeginTask (&m_score, "Delete");
    m_score.DoTask (task);
    m_score.m_curPart = 1;
    CScore part;
    gScore = &part;
    m_score.Undo();
    EXPECT_EQ (shownPart, 1);
    EXPECT_FALSE (closed);
    EXPECT_EQ (gScore, &part);

    gTaskLinks.countParts = [] (CScore&) { return parts++; };
    m_score.Redo();
    EXPECT_TRUE (closed);
    EXPECT_EQ (m_score.m_curPart, -1);
    gScore = nullptr;
}
