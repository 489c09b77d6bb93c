#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "model/items/CurrentChain.h"
#include "model/score/UndoCommands.h"
#include "model/score/ChannelLinks.h"
#include "render/CArtist.h"
#include "model/score/CScoreTask.h"
#include "model/items/TError.h"
#include "model/items/ItemFieldOffsets.h"
#include "support/CAssertionLogger.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <stdexcept>

namespace
{
    class ScoreTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
        }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // What the test tasks did, in order.
    struct TTaskLog
    {
        int destroyed = 0;
        int swaps = 0;
        int finishes = 0;
    };

    // A task that records its calls; it may refuse, change nothing, fail
    // before or after saving its snapshot.
    class CTestTask : public CScoreTask
    {
    public:
        enum class EFailure { NONE, MEMORY_BEFORE_SAVE, MEMORY_AFTER_SAVE, OTHER_AFTER_SAVE };

        // Begun with nothing saved yet: its snapshot counts only once DoIt
        // has "saved" it.
        CTestTask (CScore* score, const juce::String& name, TTaskLog& log)
            : m_log (log)
        {
            BeginTask (score, name);
            m_bUndoValid = false;
        }
        ~CTestTask() override { ++m_log.destroyed; }

        bool PrepareTask() override { return m_bPrepare; }
        void SwapUndoState() override
        {
            if (IsUndoValid())
                ++m_log.swaps;
        }
        void FinishTask() override { ++m_log.finishes; }
        void DoIt() override
        {
            if (m_failure == EFailure::MEMORY_BEFORE_SAVE)
                ThrowMemoryError();
            m_bUndoValid = m_bSaves;
            if (m_failure == EFailure::MEMORY_AFTER_SAVE)
                ThrowMemoryError();
            if (m_failure == EFailure::OTHER_AFTER_SAVE)
                throw std::runtime_error ("broken");
            m_bAddToUndo = m_bChanges;
        }

        bool m_bPrepare = true;
        bool m_bSaves = true;
        bool m_bChanges = true;
        EFailure m_failure = EFailure::NONE;

    private:
        TTaskLog& m_log;
    };

    // An executed task named name, as filed.
    CTestTask* ExecutedTask (CScore& score, const juce::String& name, TTaskLog& log)
    {
        auto* task = new CTestTask (&score, name, log);
        task->m_bUndoValid = true;
        return task;
    }

    // Files n executed tasks named "Task <i>".
    void FileTasks (CScore& score, int n, TTaskLog& log)
    {
        for (int i = 0; i < n; ++i)
            score.AddUndoTask (ExecutedTask (score, "Task " + juce::String (i), log));
    }
}

// A new score: empty, unmodified, with the documented defaults.
TEST_F (ScoreTest, Defaults)
{
    CScore score;
    EXPECT_EQ (score.GetNumTracks(), 0);
    EXPECT_EQ (score.GetNumBars(), 0);
    EXPECT_EQ (score.GetNumPages(), 0);
    EXPECT_EQ (score.GetNumLines(), 0);
    EXPECT_TRUE (score.IsEmpty());
    EXPECT_EQ (score.GetUndoIndex(), 0);
    EXPECT_EQ (score.GetLastTask(), nullptr);
    EXPECT_EQ (score.m_curPart, -1);
    EXPECT_EQ (score.m_graphIndex, -1);
    EXPECT_FALSE (score.m_bModified);
    EXPECT_EQ (score.m_paper.width, 10200);
    EXPECT_EQ (score.m_paper.height, 13200);
    for (int margin : { score.m_paper.topMargin, score.m_paper.leftMargin,
                        score.m_paper.bottomMargin, score.m_paper.rightMargin })
        EXPECT_EQ (margin, 600);
    EXPECT_EQ (score.m_paper.marginType, 0);
    EXPECT_FALSE (score.m_settings.landScape);
    EXPECT_EQ (score.m_pageScale, 85);
    EXPECT_EQ (score.m_zoom, 100);
    EXPECT_EQ (score.m_settings.trackHeight, 44);
    EXPECT_EQ (score.m_settings.multiRestPct, 90);
    EXPECT_EQ (score.m_layout.minMulti, 3);
    EXPECT_EQ (score.m_layout.barCount, 4);
    EXPECT_EQ (score.m_engraver.systemSpace, 1200);
    EXPECT_EQ (score.m_engraver.slurStemYOffset, -50);
    EXPECT_EQ (score.m_noteSpacing.m_graceSpaceAround, 50);
    EXPECT_EQ (score.m_noteSpacing.m_widths[3][0], 350);
    EXPECT_EQ (score.m_voiceColors[2], 60);
    EXPECT_EQ (score.m_printer.scale, 100);
    EXPECT_EQ (score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES], 1);
    EXPECT_EQ (score.m_context.m_noteEntryValue, 60);
    EXPECT_EQ (score.m_context.m_entryValues[10], 100);
    EXPECT_EQ (score.m_context.m_entryValues[11], 100);
}

// Item, score and view units: the conversions at zoom 100 and printing.
TEST_F (ScoreTest, UnitConversions)
{
    CScore score;
    score.m_zoom = 100;
    gChainScore = &score;
    struct { bool printing; int toView; int fromView; float scoreToView; float fromViewF; } cases[] = {
        { false, 125, 100, 125.0f * 1600 / 1600, 100.0f },
        { true, 400, 31, 400.0f, 31.25f },
    };
    for (const auto& c : cases)
    {
        gPrinting = c.printing;
        EXPECT_EQ (score.ToView (100), c.toView);
        EXPECT_FLOAT_EQ (score.ToViewF (100.0f), static_cast<float> (c.toView));
        EXPECT_EQ (score.FromView (125), c.fromView);
        EXPECT_FLOAT_EQ (score.ScoreToViewF (1600.0f), c.scoreToView);
        EXPECT_FLOAT_EQ (CScore::FromViewF (125.0f), c.fromViewF);
    }
    gPrinting = false;
    // Truncation towards zero, also for negative lengths.
    EXPECT_EQ (score.ToView (-3), -3);       // -3.75
    EXPECT_EQ (score.FromView (-3), -2);     // -2.4

    gScore = &score;
    EXPECT_EQ (CScore::RectToView ({ 100, 8, 16, -4 }), (CRect { 125, 10, 20, -5 }));
    EXPECT_EQ (CScore::RectFromView ({ 125, 10, 20, -5 }), (CRect { 100, 8, 16, -4 }));

    // The linear view has its own zoom.
    score.m_bLinearView = true;
    score.m_linearZoom = 75;
    EXPECT_EQ (score.ToView (100), 100);
}

// Page-scale rounding: to nearest, halves down, in 64 bits.
TEST_F (ScoreTest, ScaleToPage)
{
    CScore score;
    struct { int scale; int length; int scaled; } cases[] = {
        { 85, 10200, 12000 }, { 85, 13200, 15529 }, { 100, 600, 600 },
        { 200, 3, 1 },        // 1.5 goes down
        { 200, 5, 2 },        // 2.5 goes down
        { 85, 20000000, 23529412 },   // length × 100 does not fit in 32 bits
    };
    for (const auto& c : cases)
    {
        score.m_pageScale = static_cast<std::int16_t> (c.scale);
        EXPECT_EQ (score.ScaleToPage (c.length), c.scaled) << c.scale << " " << c.length;
    }
    score.m_pageScale = 80;
    EXPECT_FLOAT_EQ (score.ScaleToPageF (100.0f), 125.0f);
}

// Margins in view units and at the page scale, and the facing-page rules.
TEST_F (ScoreTest, Margins)
{
    CScore score;
    score.m_pageScale = 100;
    EXPECT_EQ (score.GetTopMargin(), 46);           // 125 × 600 / 1600 = 46.875
    gPrinting = true;
    EXPECT_EQ (score.GetTopMargin(), 150);
    gPrinting = false;

    score.m_pageScale = 85;
    EXPECT_EQ (score.GetTopMargin(), 55);           // 46.875 × 100 / 85 = 55.1
    EXPECT_EQ (score.GetTopMarginScaled (true), 600);
    EXPECT_EQ (score.GetTopMarginScaled (false), 706);   // (60000 + 41) / 85

    score.m_paper.leftMargin = 1600;
    score.m_paper.rightMargin = 800;
    score.m_pageScale = 100;
    EXPECT_EQ (score.GetPageLeftMargin (1), 125);
    score.m_paper.marginType = 1;
    EXPECT_EQ (score.GetPageLeftMargin (1), 62);
    EXPECT_EQ (score.GetPageLeftMargin (2), 125);
    EXPECT_EQ (score.GetPageRightEdge (1), score.GetPageWidth() - 125);
    EXPECT_EQ (score.GetPageRightEdge (2), score.GetPageWidth() - 62);
    EXPECT_EQ (score.GetTextWidthView(), score.GetPageWidth() - 125 - 62);
    EXPECT_EQ (score.GetTextHeightView(), score.GetPageHeight() - 46 - 46);
    EXPECT_EQ (score.GetBottomEdgeView(), score.GetPageHeight() - 46);
}

// Paper sizes: scaled, raw, landscape, and the linear view's own width.
TEST_F (ScoreTest, PaperSizes)
{
    CScore score;
    EXPECT_EQ (score.GetPaperWidth (false), 12000);
    EXPECT_EQ (score.GetPaperHeight (false), 15529);
    EXPECT_EQ (score.GetPaperWidth (true), 10200);
    EXPECT_EQ (score.GetPaperHeight (true), 13200);
    EXPECT_EQ (score.GetPageWidth(), 937);          // 125 × 12000 / 1600 = 937.5
    EXPECT_EQ (score.GetPageHeight(), 1213);        // 125 × 15529 / 1600 = 1213.2
    EXPECT_EQ (score.GetTextWidth (true), 9000);
    EXPECT_EQ (score.GetTextWidth (false), 12000 - 706 - 706);
    EXPECT_EQ (score.GetTextHeight (true), 12000);
    EXPECT_EQ (score.GetTextHeight (false), 15529 - 706 - 706);

    score.SetLandscape (true, false);
    EXPECT_EQ (score.GetPaperWidth (true), 13200);
    EXPECT_EQ (score.GetPaperHeight (true), 10200);

    score.m_bLinearView = true;
    score.m_linearWidth = 33333;
    EXPECT_EQ (score.GetPaperWidth (true), 33333);
    EXPECT_EQ (score.GetPaperWidth (false), 33333);
    EXPECT_EQ (score.GetPageWidth(), 33333);
    EXPECT_EQ (score.GetTextWidth (false), 33333);
    EXPECT_EQ (score.GetPaperHeight (true), 2400);  // no staves: nothing above the 2400
    EXPECT_EQ (score.GetNumPages(), 1);
    EXPECT_EQ (score.GetNumLines(), 1);
    EXPECT_EQ (score.GetPage (5), &score.m_linePage);
    EXPECT_EQ (score.GetLine (-1), &score.m_line);
}

// Zoom, page scale and the note-spacing lookup.
TEST_F (ScoreTest, SettingsAndNoteSpacing)
{
    CScore score;
    score.SetZoomValue (150);
    EXPECT_EQ (score.GetZoom(), 150);
    score.m_bLinearView = true;
    score.SetZoomValue (60);
    EXPECT_EQ (score.GetZoom(), 60);
    EXPECT_EQ (score.m_zoom, 150);

    score.SetPageScale (70, false);
    EXPECT_EQ (score.m_pageScale, 70);
    score.SetPageScale (0, false);       // a zero scale would divide by zero
    EXPECT_EQ (score.m_pageScale, 1);

    EXPECT_TRUE (score.IsFreeZoom());
    score.m_settings.viewFitType = 1;
    EXPECT_FALSE (score.IsFreeZoom());

    for (int c = 0; c < TNoteSpacing::NUM_CLASSES; ++c)
        for (int col = 0; col < TNoteSpacing::NUM_COLUMNS; ++col)
            score.m_noteSpacing.m_widths[c][col] = static_cast<std::int16_t> (c * 10 + col);
    struct { int durationClass; bool first; bool second; int width; } cases[] = {
        { -3, false, false, 0 }, { 12, false, false, 70 }, { 3, true, true, 31 }, { 3, false, true, 32 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (score.GetNoteSpacing (c.durationClass, c.first, c.second), c.width) << c.durationClass;
    gRaziroFontSetActive = true;
    EXPECT_EQ (score.GetNoteSpacing (12, false, false), 84);
    EXPECT_EQ (score.GetNoteSpacing (1, false, false), 12);
}

// Page lookups by measure and the first measure of a page.
TEST_F (ScoreTest, PageAndLineLookups)
{
    CScore score;
    score.m_pLines->Resize (3);
    score.m_pPages->Resize (2);
    const int bars[] = { 4, 3, 5 };
    for (int i = 0; i < 3; ++i)
    {
        (*score.m_pLines)[i].m_numBars = bars[i];
        (*score.m_pLines)[i].m_firstBar = i == 0 ? 0 : (i == 1 ? 4 : 7);
    }
    (*score.m_pPages)[0].m_topLine = 0;
    (*score.m_pPages)[0].m_numLines = 2;
    (*score.m_pPages)[1].m_topLine = 2;
    (*score.m_pPages)[1].m_numLines = 1;

    EXPECT_EQ (score.GetPageOfLine (0), 0);
    EXPECT_EQ (score.GetPageOfLine (6), 0);
    EXPECT_EQ (score.GetPageOfLine (7), 1);
    EXPECT_EQ (score.GetPageOfLine (12), -1);
    EXPECT_EQ (score.GetLineOfPage (1), 7);
    EXPECT_EQ (score.GetLineOfPage (2), -1);
    EXPECT_EQ (score.GetPage (-7), nullptr);
    score.m_context.m_page = 1;
    EXPECT_EQ (score.GetPage (-1), &(*score.m_pPages)[1]);
}

// The undo list holds at most 1000 tasks: the 1001st drops the 99 oldest.
TEST_F (ScoreTest, UndoListBound)
{
    TTaskLog log;
    CScore score;
    FileTasks (score, 1000, log);
    EXPECT_EQ (score.GetNumUndoTasks(), 1000);
    EXPECT_EQ (score.GetUndoIndex(), 1000);

    auto* last = ExecutedTask (score, "Task 1000", log);
    score.AddUndoTask (last);
    EXPECT_EQ (log.destroyed, 99);
    EXPECT_EQ (score.GetNumUndoTasks(), 902);
    EXPECT_EQ (score.GetUndoIndex(), 902);
    EXPECT_EQ (score.GetUndoTask (0)->GetName(), "Task 99");
    EXPECT_EQ (score.GetUndoTask (901), last);
    EXPECT_EQ (score.GetLastTask(), last);
    EXPECT_TRUE (score.m_bModified);
    EXPECT_TRUE (score.m_bAutoSaveDirty);
}

// Undo and redo step through the list; filing after undos drops the redo tail.
TEST_F (ScoreTest, UndoRedoAndRedoTail)
{
    TTaskLog log;
    CScore score;
    gMainScore = &score;

    UndoTask();                                   // nothing done yet
    EXPECT_EQ (log.swaps, 0);
    EXPECT_EQ (GetUndoMenuText(), "Undo");
    EXPECT_EQ (GetRedoMenuText(), "Redo");

    FileTasks (score, 3, log);
    UndoTask();
    UndoTask();
    EXPECT_EQ (score.GetUndoIndex(), 1);
    EXPECT_EQ (log.swaps, 2);
    EXPECT_EQ (log.finishes, 2);
    EXPECT_EQ (GetRedoMenuText(), "Redo Task 1");
    RedoTask();
    EXPECT_EQ (score.GetUndoIndex(), 2);
    EXPECT_EQ (log.swaps, 3);
    RedoTask();
    RedoTask();                                   // nothing left to redo
    EXPECT_EQ (score.GetUndoIndex(), 3);
    EXPECT_EQ (log.swaps, 4);

    UndoTask();
    UndoTask();
    score.AddUndoTask (ExecutedTask (score, "Add Tie", log));
    EXPECT_EQ (log.destroyed, 2);
    EXPECT_EQ (score.GetNumUndoTasks(), 2);
    EXPECT_EQ (score.GetUndoIndex(), 2);
    EXPECT_EQ (GetUndoMenuText(), "Undo Add Tie");
    EXPECT_EQ (GetRedoMenuText(), "Redo");
}

// Dropping the newest task, done or undone; clearing destroys every task.
TEST_F (ScoreTest, DropAndClear)
{
    TTaskLog log;
    CScore score;
    score.DropLastTask();
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_EQ (score.GetUndoIndex(), 0);

    FileTasks (score, 4, log);
    score.Undo();
    score.Undo();
    score.DropLastTask();
    EXPECT_EQ (log.destroyed, 1);
    EXPECT_EQ (score.GetNumUndoTasks(), 3);
    EXPECT_EQ (score.GetUndoIndex(), 3);
    EXPECT_EQ (score.GetUndoTask (2)->GetName(), "Task 2");

    score.Undo();
    {
        CScore doomed;
        FileTasks (doomed, 5, log);
        doomed.Undo();
    }
    EXPECT_EQ (log.destroyed, 6);
    score.ClearUndoList();
    EXPECT_EQ (log.destroyed, 9);
    EXPECT_EQ (score.GetUndoIndex(), 0);
    EXPECT_EQ (score.GetLastTask(), nullptr);
}

// DoTask files a task whose file flag and undo-valid flag are both set and
// destroys the others; a refused task never runs. On a part score, whose
// own list Edit > Undo never reaches, a task that would be filed is put
// back (swapped and finished again) and destroyed, and nothing is filed.
TEST_F (ScoreTest, DoTaskFilesOrDestroys)
{
    struct { bool onPart; bool prepare; bool saves; bool changes; bool filed; int finishes; int swaps; } const cases[] = {
        { false, true, true, true, true, 1, 0 },
        { false, true, false, true, false, 1, 0 },
        { false, true, true, false, false, 1, 0 },
        { false, false, true, true, false, 0, 0 },
        { true, true, true, true, false, 2, 1 },
        { true, true, true, false, false, 1, 0 },
    };
    // The logs outlive the scores, which destroy the tasks they filed.
    TTaskLog logs[std::size (cases)];
    CScore main;
    CScore part;
    part.m_pParent = &main;
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (juce::String (c.onPart ? "part " : "main ") + (c.changes ? "changes" : "unchanged"));
        CScore& score = c.onPart ? part : main;
        const int filedBefore = score.GetNumUndoTasks();
        TTaskLog& one = logs[i];
        auto* task = new CTestTask (&score, "Task", one);
        task->m_bPrepare = c.prepare;
        task->m_bSaves = c.saves;
        task->m_bChanges = c.changes;
        score.DoTask (task);
        EXPECT_EQ (score.GetNumUndoTasks(), filedBefore + (c.filed ? 1 : 0));
        EXPECT_EQ (one.destroyed, c.filed ? 0 : 1);
        EXPECT_EQ (one.finishes, c.finishes);
        EXPECT_EQ (one.swaps, c.swaps);
    }
    EXPECT_EQ (part.GetNumUndoTasks(), 0);
    EXPECT_EQ (main.GetNumUndoTasks(), 1);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
    part.m_pParent = nullptr;
}

// A task filed directly on a part score (a road that should have been
// refused before it) is not filed there: it is put back as DoTask puts it
// back and held alive off the list, as its caller may still hold it, until
// the list is cleared; the part stays unchanged and unmarked. The assertion
// names the faulty road in a debug build.
TEST_F (ScoreTest, AddUndoTaskOnAPartFilesNothing)
{
    TTaskLog partLog;
    TTaskLog mainLog;
    CScore main;
    CScore part;
    part.m_pParent = &main;
    {
        const CAssertionLogger::Expect expected ("CUndoList.cpp");
        CTestTask* task = ExecutedTask (part, "Reorder Tracks", partLog);
        part.AddUndoTask (task);
        EXPECT_EQ (task->GetName(), "Reorder Tracks") << "the caller's task lives on";
    }
    EXPECT_EQ (part.GetNumUndoTasks(), 0);
    EXPECT_EQ (part.GetUndoIndex(), 0);
    EXPECT_EQ (part.GetLastTask(), nullptr);
    EXPECT_FALSE (part.m_bModified);
    EXPECT_EQ (partLog.swaps, 1);
    EXPECT_EQ (partLog.finishes, 1);
    EXPECT_EQ (partLog.destroyed, 0);
    part.ClearUndoList();
    EXPECT_EQ (partLog.destroyed, 1);

    main.AddUndoTask (ExecutedTask (main, "Reorder Tracks", mainLog));
    EXPECT_EQ (main.GetNumUndoTasks(), 1);
    EXPECT_TRUE (main.m_bModified);
    EXPECT_EQ (mainLog.swaps, 0);
    part.m_pParent = nullptr;
}

// A task that runs out of memory is undone through its snapshot and
// destroyed, the user is told "Memory Error!", and the list is unchanged;
// a task that failed before saving anything has nothing to swap back.
TEST_F (ScoreTest, DoTaskFailureUndoesAndReports)
{
    TTaskLog filedLog;
    CScore score;
    FileTasks (score, 2, filedLog);
    score.Undo();

    struct { CTestTask::EFailure failure; int swaps; const char* alert; } cases[] = {
        { CTestTask::EFailure::MEMORY_AFTER_SAVE, 1, "Memory Error!" },
        { CTestTask::EFailure::MEMORY_BEFORE_SAVE, 0, "Memory Error!" },
        { CTestTask::EFailure::OTHER_AFTER_SAVE, 1, nullptr },
    };
    for (const auto& c : cases)
    {
        CAlert::Reset();
        CAlert::StartRecording();
        TTaskLog log;
        auto* task = new CTestTask (&score, "Broken", log);
        task->m_failure = c.failure;
        EXPECT_NO_THROW (score.DoTask (task));
        EXPECT_EQ (log.swaps, c.swaps);
        EXPECT_EQ (log.destroyed, 1);
        EXPECT_EQ (log.finishes, 0);
        EXPECT_EQ (score.GetNumUndoTasks(), 2);
        EXPECT_EQ (score.GetUndoIndex(), 1);
        if (c.alert != nullptr)
            EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray (c.alert));
        else
            EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
    }
    EXPECT_EQ (filedLog.destroyed, 0);
}

// Without tracks or measures the context points at the first page only.
TEST_F (ScoreTest, ContextOfAnEmptyScore)
{
    CScore score;
    score.m_context.m_track = 7;
    score.m_context.m_measure = -4;
    score.m_context.m_system = 3;
    TScoreContext& c = score.GetContext();
    EXPECT_EQ (c.m_track, 0);
    EXPECT_EQ (c.m_measure, 0);
    EXPECT_EQ (c.m_system, 0);
    EXPECT_EQ (c.GetPage (score), nullptr);
    score.m_pPages->Resize (2);
    EXPECT_EQ (score.GetContext().GetPage (score), &(*score.m_pPages)[0]);
    EXPECT_EQ (score.GetContext().GetLine (score), nullptr);
    EXPECT_EQ (score.GetContext().GetTrkBar (score), nullptr);
}

// The context's indexes are clamped into the arrays and its pointers follow.
TEST_F (ScoreTest, ContextClampsIntoTheScore)
{
    CScore score;
    ScoreFixture::Build (score, 3, 8, 4, 1);
    struct { int track; int measure; int page; int system; int outTrack; int outMeasure; int outPage; int outSystem; } cases[] = {
        { 7, -4, 5, 9, 2, 0, 1, 1 },
        { -3, 20, -1, -1, 0, 7, 0, 0 },
        { 1, 3, 0, 1, 1, 3, 0, 1 },
    };
    for (const auto& c : cases)
    {
        score.m_context.m_track = c.track;
        score.m_context.m_measure = c.measure;
        score.m_context.m_page = c.page;
        score.m_context.m_system = c.system;
        const TScoreContext& r = score.GetContext();
        EXPECT_EQ (r.m_track, c.outTrack);
        EXPECT_EQ (r.m_measure, c.outMeasure);
        EXPECT_EQ (r.m_page, c.outPage);
        EXPECT_EQ (r.m_system, c.outSystem);
        EXPECT_EQ (r.GetTrack (score), score.GetTrack (c.outTrack));
        EXPECT_EQ (r.GetBar (score), score.GetBar (c.outMeasure));
        EXPECT_EQ (r.GetTrkBar (score), score.GetTrkBar (c.outTrack, c.outMeasure));
        EXPECT_EQ (r.GetLine (score), score.GetLine (c.outSystem));
        EXPECT_EQ (r.GetPage (score), score.GetPage (c.outPage));
    }
    EXPECT_EQ (score.GetTrkBar (1, 8), nullptr);
    EXPECT_EQ (score.GetTrkBar (3, 0), nullptr);
    EXPECT_FALSE (score.IsEmpty());
}

// SetCurPosition skips hidden tracks; with every track hidden the asked one
// is shown again.
TEST_F (ScoreTest, CurrentPositionAvoidsHiddenTracks)
{
    CScore score;
    ScoreFixture::Build (score, 3, 8, 4, 1);
    score.GetTrack (2)->m_voices[0].channel = 5;

    score.SetCurPosition (2, 1, 6, 240);
    const TScoreContext& c = score.m_context;
    EXPECT_EQ (c.m_track, 2);
    EXPECT_EQ (c.m_staff, 1);
    EXPECT_EQ (c.m_measure, 6);
    EXPECT_EQ (c.m_clock, 240);
    EXPECT_EQ (c.GetLine (score), score.GetLine (1));
    EXPECT_EQ (c.m_system, 1);
    EXPECT_EQ (c.GetStaff (score), score.GetLine (1)->GetStaff (2));
    EXPECT_EQ (c.GetPage (score), score.GetPage (1));   // one system per page
    EXPECT_EQ (c.m_page, 1);
    EXPECT_EQ (gCurrentOutput.channel, 5);

    score.SetCurPosition (-1, -1, 99, -1);      // keeps track, staff and clock
    EXPECT_EQ (c.m_measure, 7);
    EXPECT_EQ (c.m_track, 2);
    EXPECT_EQ (c.m_clock, 240);

    score.GetTrack (0)->m_viewFlags |= CTrack::HIDDEN;
    score.GetTrack (1)->m_viewFlags |= CTrack::HIDDEN;
    score.GetTrack (2)->m_viewFlags |= CTrack::HIDDEN;
    score.GetTrack (1)->m_viewFlags &= static_cast<std::uint8_t> (~CTrack::HIDDEN);
    score.GotoTrack (0);
    EXPECT_EQ (c.m_track, 1);

    score.GetTrack (1)->m_viewFlags |= CTrack::HIDDEN;
    score.GotoTrack (2);
    EXPECT_EQ (c.m_track, 2);
    EXPECT_EQ (score.GetTrack (2)->m_viewFlags & CTrack::HIDDEN, 0);
    EXPECT_TRUE (score.m_bModified);

    CScore empty;
    EXPECT_EQ (empty.SetCurPosition (0, 0, 0, 0), 0.0);
    EXPECT_EQ (empty.m_context.GetTrack (empty), nullptr);
}

// Clock times follow the measure's tempo (clamped to 10.00-300.00) and its
// beat unit, and the tempo marks before the clock.
TEST_F (ScoreTest, ClockTimes)
{
    CScore score;
    ScoreFixture::Build (score, 1, 2, 4, 1);
    CBar& bar = *score.GetBar (0);
    bar.m_smpteTime = 2000;
    bar.m_tempoNoteHead = 3;     // quarter
    bar.m_tempoNoteDot = 0;
    struct { int tempo; int noteHead; int dot; int clock; double ms; } cases[] = {
        { 12000, 3, 0, 480, 2500.0 },
        { 500, 3, 0, 480, 2000.0 + 480.0 * 12500 / 1000 },
        { 40000, 3, 0, 480, 2000.0 + 480.0 * 12500 / 30000 },
        { 6000, 2, 0, 960, 2000.0 + 960.0 * 12500 / 12000 },                // half-note beats
        { 4000, 3, 1, 720, 2000.0 + 720.0 * 12500 / ((4000 * 720 + 239) / 480) },
    };
    for (const auto& c : cases)
    {
        bar.m_tempo = static_cast<std::uint16_t> (c.tempo);
        bar.m_tempoNoteHead = c.noteHead;
        bar.m_tempoNoteDot = c.dot;
        EXPECT_DOUBLE_EQ (score.GetClockTime (0, c.clock), c.ms) << c.tempo;
    }

    // A tempo mark at 960 doubles the speed from there on.
    bar.m_tempo = 12000;
    bar.m_tempoNoteHead = 3;
    bar.m_tempoNoteDot = 0;
    CBarItem* mark = bar.AddBarItem ([] {
        static std::uint8_t record[122] = {};
        auto* item = reinterpret_cast<CBarItem*> (record);
        item->m_type = TEMPO_OBJ;
        item->m_length = 122;
        item->m_clock = 960;
        item->SetRecordByte (TempoField::FLAGS, 3 << 4);
        item->SetRecordInt16 (TempoField::VALUE, 24000);
        return std::cref (*item);
    }());
    ASSERT_NE (mark, nullptr);
    EXPECT_DOUBLE_EQ (score.GetClockTime (0, 960), 3000.0);
    EXPECT_DOUBLE_EQ (score.GetClockTime (0, 1440), 3000.0 + 480.0 * 12500 / 24000);

    // Back from a time to a measure and clock.
    score.GetBar (1)->m_smpteTime = 4000;
    TScoreContext where {};
    score.SetPlayPos (2500.0, where);
    EXPECT_EQ (where.m_measure, 0);
    EXPECT_EQ (where.m_clock, 480);
    score.SetPlayPos (1000.0, where);
    EXPECT_EQ (where.m_measure, 0);
    EXPECT_EQ (where.m_clock, 0);
    score.SetPlayPos (4000.0, where);
    EXPECT_EQ (where.m_measure, 1);
    EXPECT_EQ (where.m_clock, 0);

    // The video's start time is added to play times before they are placed.
    gMainScore = &score;
    score.m_settings.timeCode.videoAtTime = 1500;
    SetPlayPosFromTime (1000.0);
    EXPECT_EQ (score.m_context.m_measure, 0);
    EXPECT_EQ (score.m_context.m_clock, 480);
}

// Page items are found by stepping over the records by their lengths.
TEST_F (ScoreTest, PageItems)
{
    CScore score;
    EXPECT_EQ (score.GetNumPageItems(), 0);
    CBarItem text;
    text.m_type = PAGETEXT_OBJ;
    text.m_length = 20;
    for (int i = 0; i < 3; ++i)
    {
        text.m_clock = static_cast<std::int16_t> (i * 100);
        ASSERT_NE (score.m_pPageItems->InsertItemAt (i, text), nullptr);
    }
    EXPECT_EQ (score.GetNumPageItems(), 3);
    ASSERT_NE (score.GetPageItem (2), nullptr);
    EXPECT_EQ (score.GetPageItem (2)->m_clock, 200);
}

// A voice's sound settings reach the voices of other tracks on its device
// and channel (voice -1 speaks for voice 0), each changed voice is sent
// once, and voices elsewhere, or of the source track itself, keep theirs.
TEST_F (ScoreTest, SyncChannelSettings)
{
    struct TCase
    {
        const char* name;
        int voice;          // the source voice asked for
        int device;         // track 2 voice 5's device and channel
        int channel;
        int expectPatch;    // what track 2 voice 5 holds afterwards
    };
    constexpr int KEPT = 7;
    constexpr int PATCH_OF_VOICE_0 = 0x0213;
    constexpr int PATCH_OF_VOICE_2 = 0x0540;
    const TCase cases[] = {
        { "voice 0, same device and channel", 0, 3, 2, PATCH_OF_VOICE_0 },
        { "voice -1 takes voice 0", -1, 3, 2, PATCH_OF_VOICE_0 },
        { "another channel of the device", 0, 3, 5, KEPT },
        { "the channel on another device", 0, 7, 2, KEPT },
        { "voice 2 on its own device and channel", 2, 4, 9, PATCH_OF_VOICE_2 },
        { "voice 2 leaves voice 0's channel alone", 2, 3, 2, KEPT },
    };
    static std::vector<std::pair<int, int>> sent;
    gChannelLinks.sendVoiceSettings = [] (CTrack& track, int voice) { sent.emplace_back (track.m_number, voice); };

    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CScore score;
        ScoreFixture::Build (score, 3, 1, 1, 1);
        for (int t = 0; t < 3; ++t)
            for (TTrackVoice& v : score.GetTrack (t)->m_voices)
                v = TTrackVoice { 99, -1, 0, 0, 0, 15, 0, 0, 1, 1, 1, 1, 1, 1, KEPT };
        TTrackVoice* source = score.GetTrack (0)->m_voices;
        source[0] = TTrackVoice { 3, -1, 0, 0, 0, 2, 0, 0, 100, 20, 40, 50, 60, 70, PATCH_OF_VOICE_0 };
        source[1] = TTrackVoice { 3, -1, 0, 0, 0, 2, 0, 0, 1, 1, 1, 1, 1, 1, KEPT };
        source[2] = TTrackVoice { 4, -1, 0, 0, 0, 9, 0, 0, 90, 30, 45, 55, 65, 75, PATCH_OF_VOICE_2 };
        TTrackVoice& target = score.GetTrack (2)->m_voices[5];
        target.deviceId = c.device;
        target.channel = static_cast<std::uint8_t> (c.channel);
        sent.clear();

        score.SyncChannelSettings (0, c.voice);

        EXPECT_EQ (target.patchId, c.expectPatch);
        const bool copied = c.expectPatch != KEPT;
        const TTrackVoice& from = source[c.expectPatch == PATCH_OF_VOICE_2 ? 2 : 0];
        if (copied)
        {
            EXPECT_EQ (target.volume, from.volume);
            EXPECT_EQ (target.pan, from.pan);
            EXPECT_EQ (target.reverb, from.reverb);
            EXPECT_EQ (target.chorus, from.chorus);
            EXPECT_EQ (target.expression, from.expression);
            EXPECT_EQ (target.modulation, from.modulation);
        }
        // Device, channel and the rest of the voice are its own.
        EXPECT_EQ (target.deviceId, c.device);
        EXPECT_EQ (target.channel, c.channel);
        EXPECT_EQ (target.pluginIndex, -1);
        // The source track's other voice on the same channel is not touched.
        EXPECT_EQ (source[1].patchId, KEPT);
        EXPECT_EQ (score.GetTrack (1)->m_voices[5].patchId, KEPT);
        const std::vector<std::pair<int, int>> expectSent = copied
            ? std::vector<std::pair<int, int>> { { score.GetTrack (2)->m_number, 5 } }
            : std::vector<std::pair<int, int>> {};
        EXPECT_EQ (sent, expectSent);

        // Voices that already sound the same are not sent again.
        sent.clear();
        score.SyncChannelSettings (0, c.voice);
        EXPECT_TRUE (sent.empty());
    }

    // A track that is not there changes nothing.
    CScore score;
    ScoreFixture::Build (score, 1, 1, 1, 1);
    sent.clear();
    score.SyncChannelSettings (4, 0);
    EXPECT_TRUE (sent.empty());
}
