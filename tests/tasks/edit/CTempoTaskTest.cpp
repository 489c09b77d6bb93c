// "Set Tempo" through the Score menu's command, answered as the tempo
// dialog would: the range it offers, the marks it removes and keeps, the
// measures' timing, the edit of one mark and the live edit put back on
// Cancel.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CTempo.h"
#include "model/items/CItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CTempoTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
    constexpr int SET_TEMPO_COMMAND = 0x2422;
    constexpr int TQ = QUARTER_NOTE_INDEX;

    // A system-wide mark of a value for a beat note at a clock of a measure.
    CTempo& AddMark (CScore& score, int bar, int clock, int value, int noteHead = TQ)
    {
        CTempo mark {};
        mark.InitTempo (value, noteHead, false);
        mark.SetClock (clock);
        mark.SetSlot (score.GetBar (bar)->ClockToFraction (clock));
        return *static_cast<CTempo*> (score.GetBar (bar)->AddBarItem (mark));
    }

    // The live marks of a measure as "clock:value" words.
    std::string MarksOf (CScore& score, int bar)
    {
        std::string text;
        for (CBarItem* item : score.GetBar (bar)->GetItems()->GetLiveRecords())
            if (item->m_type == TEMPO_OBJ && ! item->IsMarkedDeleted())
            {
                if (! text.empty())
                    text += ' ';
                text += std::to_string (item->m_clock) + ":" + std::to_string (static_cast<CTempo*> (item)->m_displayedValue);
            }
        return text;
    }

    // The cursor at a note's slot of a measure of track 0.
    void PutTempoCursor (CScore& score, int bar, int slot)
    {
        TScoreContext& context = score.GetContext();
        context.m_track = 0;
        context.m_staff = 0;
        context.m_voice = 0;
        context.m_measure = bar;
        context.m_hPos = slot;
        context.m_clock = 0;
        context.m_pItem = nullptr;
    }

    class CTempoTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// The range offered runs from the cursor's measure to the end, or to the
// measure before a later mark of another quarter-note tempo.
TEST_F (CTempoTaskTest, RangeOffered)
{
    struct TCase
    {
        const char* name;
        int laterBar;           // zero-based measure of a later mark; -1 none
        int value, noteHead;
        int expectedLast;       // one-based, as the dialog shows it
    };
    const TCase cases[] = {
        { "no later mark", -1, 0, 0, 20 },
        { "another tempo in measure 9", 8, 9000, TQ, 8 },
        { "the same quarter-note tempo in halves", 8, 6000, HALF_NOTE_INDEX, 20 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 20, {});
        AddMark (score, 4, 0, 12000);
        if (c.laterBar >= 0)
            AddMark (score, c.laterBar, 0, c.value, c.noteHead);
        score.RecalcBars();
        PutTempoCursor (score, 4, 0);
        int first = -1;
        int last = -1;
        gPlaybackEditDialogLinks.runTempoDlg = [&] (CTempoTask& task) {
            first = task.m_firstBar;
            last = task.m_lastBar;
            return false;
        };
        DoCommand (gOpenScores, SET_TEMPO_COMMAND, 0);
        EXPECT_EQ (first, 5);
        EXPECT_EQ (last, c.expectedLast);
        EXPECT_EQ (score.GetCurrentTask(), nullptr);
        gScore = gMainScore = nullptr;
    }
}

// Measures 2-6 with the cursor at clock 960 of measure 2: the marks of
// measure 2 before 960 stay, every other mark of the range goes, one past
// the range stays; the new mark stands at 960 and the measures' tempo and
// times follow it.
TEST_F (CTempoTaskTest, ApplyOverARange)
{
    CScore score;
    TaskFixture::Build (score, 1, 8, { { 0, 1, 0, TQ, 72 }, { 0, 1, 480, TQ, 72 }, { 0, 1, 960, TQ, 72 }, { 0, 1, 1440, TQ, 72 } });
    AddMark (score, 0, 0, 12000);
    AddMark (score, 1, 0, 10000);
    AddMark (score, 1, 960, 11000);
    AddMark (score, 1, 1440, 9000);
    AddMark (score, 3, 0, 8000);
    AddMark (score, 6, 0, 12000);
    score.RecalcBars();
    const int slot = TaskFixture::HeadAt (score, 0, 1, 960)->m_slot;
    PutTempoCursor (score, 1, slot);
    gPlaybackEditDialogLinks.runTempoDlg = [] (CTempoTask& task) {
        task.m_firstBar = 2;
        task.m_lastBar = 6;
        task.m_tempo.m_displayedValue = 6000;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, SET_TEMPO_COMMAND, 0); });
    EXPECT_EQ (MarksOf (score, 0), "0:12000");
    EXPECT_EQ (MarksOf (score, 1), "0:10000 960:6000");
    for (int bar = 2; bar <= 5; ++bar)
        EXPECT_EQ (MarksOf (score, bar), "") << bar;
    EXPECT_EQ (MarksOf (score, 6), "0:12000");
    EXPECT_EQ (score.GetBar (3)->m_tempo, 6000);
    EXPECT_EQ (score.GetBar (7)->m_tempo, 12000);
    // Four quarters at 60 a minute last four seconds.
    EXPECT_EQ (score.GetBar (4)->m_smpteTime - score.GetBar (3)->m_smpteTime, 4000);
    EXPECT_EQ (score.GetBar (7)->m_smpteTime - score.GetBar (6)->m_smpteTime, 2000);
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Set Tempo");
}

// A clicked mark edited within its measure is written over; the range's
// other marks stay.
TEST_F (CTempoTaskTest, EditOneMark)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, {});
    AddMark (score, 2, 0, 12000);
    AddMark (score, 3, 0, 9000);
    score.RecalcBars();
    PutTempoCursor (score, 2, 0);
    CTempo& mark = AddMark (score, 2, 960, 10000);
    score.RecalcBars();
    score.GetContext().m_pItem = &mark;
    gPlaybackEditDialogLinks.runTempoDlg = [] (CTempoTask& task) {
        EXPECT_EQ (task.m_quarterTempo, 10000);
        task.m_lastBar = task.m_firstBar;
        task.m_tempo.m_displayedValue = 15000;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, SET_TEMPO_COMMAND, 0); });
    EXPECT_EQ (MarksOf (score, 2), "0:12000 960:15000");
    EXPECT_EQ (MarksOf (score, 3), "0:9000");
}

// A live edit of a mark shows at once and is put back byte for byte on
// Cancel; nothing is filed.
TEST_F (CTempoTaskTest, CancelledLiveEdit)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    CTempo& mark = AddMark (score, 1, 0, 12000);
    mark.SetMetroText ("Allegro");
    score.RecalcBars();
    PutTempoCursor (score, 1, 0);
    score.GetContext().m_pItem = &mark;
    std::vector<std::uint8_t> before (CTempo::RECORD_LENGTH);
    std::memcpy (before.data(), &mark, before.size());
    bool shown = false;
    gPlaybackEditDialogLinks.runTempoDlg = [&] (CTempoTask& task) {
        task.m_tempo.SetMetroText ("Presto");
        task.m_tempo.m_displayedValue = 20000;
        task.ShowLive();
        shown = mark.GetMetroText() == "Presto" && mark.m_displayedValue == 20000;
        return false;
    };
    DoCommand (gOpenScores, SET_TEMPO_COMMAND, 0);
    EXPECT_TRUE (shown);
    EXPECT_EQ (std::memcmp (before.data(), &mark, before.size()), 0);
    EXPECT_EQ (score.GetCurrentTask(), nullptr);
}

// A selection over several measures is the range, whatever marks follow.
TEST_F (CTempoTaskTest, SelectionSpanningMeasuresIsTheRange)
{
    CScore score;
    TaskFixture::Build (score, 1, 8, { { 0, 2, 0, TQ, 72 }, { 0, 4, 0, TQ, 72 } });
    AddMark (score, 3, 0, 9000);
    score.RecalcBars();
    TaskFixture::Select (score, 0, 2, 0);
    TaskFixture::Select (score, 0, 4, 0);
    PutTempoCursor (score, 4, 0);
    int first = -1;
    int last = -1;
    gPlaybackEditDialogLinks.runTempoDlg = [&] (CTempoTask& task) {
        first = task.m_firstBar;
        last = task.m_lastBar;
        return false;
    };
    DoCommand (gOpenScores, SET_TEMPO_COMMAND, 0);
    EXPECT_EQ (first, 3);
    EXPECT_EQ (last, 5);
}
