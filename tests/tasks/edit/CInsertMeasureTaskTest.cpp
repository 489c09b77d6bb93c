// Measures inserted and deleted through the Measures menu's commands, the
// count and range dialog answered by the test.

#include "app/CAlert.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "music/PitchTables.h"
#include "notation/CKeySig.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CInsertMeasureTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int INSERT = CInsertMeasureTask::INSERT_WITH_DIALOG;
    constexpr int INSERT_BEFORE = CInsertMeasureTask::INSERT_BEFORE;
    constexpr int INSERT_AFTER = CInsertMeasureTask::INSERT_AFTER;
    constexpr int DELETE = CInsertMeasureTask::DELETE_WITH_DIALOG;

    // What the test's dialog answers: Done with a range to delete (-1 keeps
    // the task's) or a count to insert after the current measure.
    struct TDialogAnswer
    {
        bool done = true;
        int first = -1;
        int last = -1;
        int count = 1;
        bool after = false;
    };
    TDialogAnswer gAnswer;

    bool AnswerAddBarDialog (CInsertMeasureTask& task)
    {
        if (task.IsInsert())
        {
            task.SetCount (gAnswer.count);
            task.SetAfter (gAnswer.after);
        }
        else if (gAnswer.first >= 0)
        {
            task.SetDeleteRange (gAnswer.first, gAnswer.last);
        }
        return gAnswer.done;
    }

    // The first live item of a type in a track-bar, or null.
    CBarItem* MeasureItemOfType (CScore& score, int track, int bar, TItemType type)
    {
        CTrkBar* trkBar = score.GetTrkBar (track, bar);
        CBarItem* item = nullptr;
        return trkBar != nullptr && trkBar->FindNextOfType (item, type) ? item : nullptr;
    }

    // A key signature of a key at the start of a track-bar.
    void PutKey (CScore& score, int bar, int key)
    {
        auto* keySig = static_cast<CKeySig*> (score.GetTrkBar (0, bar)->CreateItem (KEYSIG_OBJ, 0));
        ASSERT_NE (keySig, nullptr);
        keySig->m_key = static_cast<std::int8_t> (key);
    }

    // A slur in track 0 from a measure over a number of measures to a slot.
    CBarItem& PutSlur (CScore& score, int bar, int span, int endSlot)
    {
        CBarItem* slur = score.GetTrkBar (0, bar)->CreateItem (SLUR_OBJ, 0);
        if (slur == nullptr)
            throw std::runtime_error ("no slur");
        slur->SetEnd (span, endSlot);
        score.RecalcBars();
        return *slur;
    }

    // Measures numbered by a whole note of their own pitch, so a shift shows.
    void BuildNumbered (CScore& score, int bars)
    {
        const int pitches[] = { 60, 62, 64, 65, 67, 69, 71, 72 };
        std::vector<TaskFixture::TNote> notes;
        for (int b = 0; b < bars; ++b)
            notes.push_back ({ 0, b, 0, WHOLE_NOTE_INDEX, pitches[b % 8] });
        TaskFixture::Build (score, 1, bars, notes);
    }

    class InsertMeasureTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gAnswer = {};
            gLayoutDialogLinks.runAddBarDlg = AnswerAddBarDialog;
        }

        // The command with the cursor in a measure, filed as one step.
        void Run (CScore& score, int command, int bar)
        {
            score.SetCurPosition (0, 0, bar, 0);
            TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, command, -1); });
        }

        // The command changes nothing and files nothing.
        void ExpectRefused (CScore& score, int command, int bar)
        {
            score.SetCurPosition (0, 0, bar, 0);
            const TaskFixture::TState before = TaskFixture::Capture (score);
            const int filed = score.GetUndoIndex();
            DoCommand (gOpenScores, command, -1);
            EXPECT_EQ (score.GetUndoIndex(), filed);
            EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
        }
    };
}

// The fixed commands insert one empty measure before or after the cursor's
// measure; the dialog's count inserts as many; the step is named as the
// command.
TEST_F (InsertMeasureTaskTest, InsertsEmptyMeasuresAtTheCursor)
{
    const struct
    {
        int command;
        int count;
        bool after;
        int emptyAt;    // the first inserted measure
    } cases[] = {
        { INSERT_AFTER, 1, false, 4 },
        { INSERT_BEFORE, 1, false, 3 },
        { INSERT, 3, true, 4 },
        { INSERT, 2, false, 3 },
    };
    for (const auto& c : cases)
    {
        CScore score;
        BuildNumbered (score, 6);
        gAnswer.count = c.count;
        gAnswer.after = c.after;
        Run (score, c.command, 3);

        EXPECT_EQ (score.GetNumBars(), 6 + c.count) << c.command;
        for (int b = c.emptyAt; b < c.emptyAt + c.count; ++b)
            EXPECT_EQ (TaskFixture::HeadAt (score, 0, b, 0), nullptr) << c.command << " measure " << b;
        EXPECT_NE (TaskFixture::HeadAt (score, 0, c.emptyAt + c.count, 0), nullptr) << c.command;
        EXPECT_NE (TaskFixture::HeadAt (score, 0, c.emptyAt - 1, 0), nullptr) << c.command;
        EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Insert Measure(s)");
    }
}

// Deleting without marked measures deletes the current one; with marked
// measures, the marked range.
TEST_F (InsertMeasureTaskTest, DeletesTheCurrentOrTheMarkedMeasures)
{
    CScore score;
    BuildNumbered (score, 6);
    CBarItem* third = TaskFixture::HeadAt (score, 0, 3, 0);
    ASSERT_NE (third, nullptr);
    const std::int16_t thirdSlot = third->m_slot;
    Run (score, DELETE, 2);
    EXPECT_EQ (score.GetNumBars(), 5);
    EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Delete Measure(s)");
    ASSERT_NE (TaskFixture::HeadAt (score, 0, 2, 0), nullptr);
    EXPECT_EQ (TaskFixture::HeadAt (score, 0, 2, 0)->m_slot, thirdSlot);

    gAnswer.first = 1;
    gAnswer.last = 3;
    Run (score, DELETE, 0);
    EXPECT_EQ (score.GetNumBars(), 2);
}

// Items that reach over the edit point: inserting moves their end with the
// measures after it (a slur from measure 2 to 5 with a measure inserted at
// 4 ends in measure 6); deleting cuts one that ends in the range at the
// end of the measure before it, and takes the deleted measures out of one
// that ends after it.
TEST_F (InsertMeasureTaskTest, SpanningItemsFollowTheEdit)
{
    const struct
    {
        const char* name;
        int command;
        int bar;        // the cursor
        int first, last;
        int span, endSlot;
    } cases[] = {
        { "insert inside the span", INSERT_BEFORE, 3, -1, -1, 4, 300 },
        { "insert after the span's start measure", INSERT_AFTER, 1, -1, -1, 4, 300 },
        { "delete inside the span", DELETE, 2, 2, 3, 1, 300 },
        { "delete over the span's end", DELETE, 3, 3, 5, 1, 1023 },
    };
    for (const auto& c : cases)
    {
        CScore score;
        TaskFixture::Build (score, 1, 7, { { 0, 1, 0, WHOLE_NOTE_INDEX, 72 } });
        PutSlur (score, 1, 3, 300);
        ASSERT_NE (MeasureItemOfType (score, 0, 1, SLUR_OBJ), nullptr);
        gAnswer.first = c.first;
        gAnswer.last = c.last;
        Run (score, c.command, c.bar);

        CBarItem* slur = MeasureItemOfType (score, 0, 1, SLUR_OBJ);
        ASSERT_NE (slur, nullptr) << c.name;
        EXPECT_EQ (slur->GetBarSpan(), c.span) << c.name;
        EXPECT_EQ (slur->GetEndSlot(), c.endSlot) << c.name;
    }
}

// A tie across the insertion point goes: its notes are no longer next to
// each other.
TEST_F (InsertMeasureTaskTest, TieAcrossTheInsertionPointIsDeleted)
{
    CScore score;
    BuildNumbered (score, 4);
    CBarItem* tie = score.GetTrkBar (0, 1)->CreateItem (TIE_OBJ, 0);
    ASSERT_NE (tie, nullptr);
    tie->SetEnd (1, 0);
    score.RecalcBars();
    ASSERT_NE (MeasureItemOfType (score, 0, 1, TIE_OBJ), nullptr);
    Run (score, INSERT_BEFORE, 2);
    EXPECT_EQ (MeasureItemOfType (score, 0, 1, TIE_OBJ), nullptr);
}

// A deleted range keeps the key after it in force: the first following
// measure receives a copy of the last key signature up to the range's end,
// whether that lies inside the range or before it (where the copy repeats
// the key in force and the re-count drops it again).
TEST_F (InsertMeasureTaskTest, KeyInForceAfterTheDeletedRangeStays)
{
    const struct
    {
        const char* name;
        int keyBar;
        bool ownKeySig;     // the following measure shows the key change
    } cases[] = {
        { "key change inside the range", 3, true },
        { "key only before the range", 1, false },
    };
    for (const auto& c : cases)
    {
        CScore score;
        BuildNumbered (score, 6);
        PutKey (score, c.keyBar, 9);
        score.RecalcBars();
        gAnswer.first = 2;
        gAnswer.last = 3;
        Run (score, DELETE, 2);

        ASSERT_EQ (score.GetNumBars(), 4) << c.name;
        auto* own = static_cast<CKeySig*> (MeasureItemOfType (score, 0, 2, KEYSIG_OBJ));
        EXPECT_EQ (own != nullptr, c.ownKeySig) << c.name;
        const int inForce = own != nullptr ? own->m_key : score.GetTrkBar (0, 2)->m_keyAtStart;
        EXPECT_EQ (inForce, 9) << c.name;
        EXPECT_EQ (score.GetTrkBar (0, 3)->m_keyAtStart, 9) << c.name;
    }
}

// Deleting the last measures leaves clefs and keys alone: there is no
// measure after them.
TEST_F (InsertMeasureTaskTest, DeletingTheLastMeasuresCopiesNoKey)
{
    CScore score;
    BuildNumbered (score, 4);
    PutKey (score, 3, 9);
    score.RecalcBars();
    gAnswer.first = 2;
    gAnswer.last = 3;
    Run (score, DELETE, 2);
    EXPECT_EQ (score.GetNumBars(), 2);
    EXPECT_EQ (MeasureItemOfType (score, 0, 1, KEYSIG_OBJ), nullptr);
}

// Refused: every measure of the score deleted, a cancelled dialog, and a
// dialog that is not there; nothing changes and nothing is filed.
TEST_F (InsertMeasureTaskTest, RefusedEditsFileNothing)
{
    CScore one;
    BuildNumbered (one, 1);
    ExpectRefused (one, DELETE, 0);

    CScore three;
    BuildNumbered (three, 3);
    gAnswer.first = 0;
    gAnswer.last = 2;
    ExpectRefused (three, DELETE, 0);

    gAnswer = {};
    gAnswer.done = false;
    ExpectRefused (three, INSERT, 1);
    ExpectRefused (three, DELETE, 1);

    gLayoutDialogLinks.runAddBarDlg = nullptr;
    gAnswer.done = true;
    ExpectRefused (three, INSERT, 1);
}

// With memory refused anywhere while measures are inserted (the snapshot,
// the reaching slur, the new measures), the score stays byte for byte as it
// was, nothing is filed and the user is told; enough memory inserts them.
TEST_F (InsertMeasureTaskTest, InsertionWithoutMemoryChangesNothing)
{
    CScore score;
    BuildNumbered (score, 4);
    PutSlur (score, 0, 3, 300);
    score.SetCurPosition (0, 0, 1, 0);
    const TaskFixture::TState before = TaskFixture::Capture (score);
    const int filed = score.GetUndoIndex();
    int refusals = 0;
    for (int allowed = 0; allowed < 400; ++allowed)
    {
        score.SetCurPosition (0, 0, 1, 0);
        CRawMemory::FailAfter (allowed);
        DoCommand (gOpenScores, INSERT_AFTER, -1);
        CRawMemory::Reset();
        if (score.GetNumBars() == 5)
            break;
        ++refusals;
        EXPECT_EQ (score.GetUndoIndex(), filed) << allowed;
        EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "") << allowed;
    }
    EXPECT_GT (refusals, 0);
    EXPECT_TRUE (CAlert::GetRecorded().contains ("Memory Error!"));
    EXPECT_EQ (score.GetNumBars(), 5) << "enough memory inserts the measure";
}
