// "Notes to Tablature" on laid-out scores with the alerts and the
// "Tablature Settings" dialog answered as a person would: the strings and
// frets chosen, the capo and a fixed hand position, the tablature track made
// when there is none, and the heads no string can play.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CTieType.h"
#include "model/items/AlertLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "render/MusicNameTables.h"
#include "notation/CRawNote.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CTablatureTask.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace
{
    constexpr int TAB_ADD_TIE = 0x2570;
    constexpr int TAB_QUARTER = QUARTER_NOTE_INDEX;
    constexpr int TAB_WHOLE = WHOLE_NOTE_INDEX;

    // The questions asked and the answers given, in order.
    juce::StringArray gAsked;
    bool gAnswerYes = true;

    bool RecordYesNo (const juce::String& title, const juce::String& line, const juce::String&)
    {
        gAsked.add (title + " | " + line);
        return gAnswerYes;
    }

    // The tablature notes of a measure of track 1: each head as "s" its
    // string (1 the top line) and "f" its fret, or "p" and its pitch when it
    // has no fret; notes apart by spaces, heads by "+".
    std::string Tab (CScore& score, int bar = 0)
    {
        std::ostringstream text;
        CTrack& tab = *score.GetTrack (1);
        for (CBarItem* item : score.GetTrkBar (1, bar)->GetItems()->GetLiveRecords())
        {
            if (item->m_type != NOTE_OBJ)
                continue;
            auto& note = *reinterpret_cast<CRawNote*> (item);
            if (text.tellp() > 0)
                text << ' ';
            for (int n = 0; n < note.m_numParts; ++n)
            {
                const THeadPart& head = *note.GetPart (n);
                text << (n > 0 ? "+" : "");
                std::int8_t lines[CTrack::MAX_STRINGS] = {};
                const int strings = tab.GetLinePositions (lines);
                const int string = static_cast<int> (std::find (lines, lines + strings, head.m_sPos) - lines) + 1;
                if (head.GetHeadType() >= THeadPart::FRET_HEAD)
                    text << 's' << string << 'f' << head.GetHeadType() - THeadPart::FRET_HEAD;
                else
                    text << 'p' << static_cast<int> (head.m_pitch);
            }
        }
        return text.str();
    }

    // The dialog answered with Done after the settings are set.
    void AnswerTabDialog (std::function<void (CTablatureTask&)> settings)
    {
        gTrackDialogLinks.runTabDialog = [settings] (CTablatureTask& task) {
            settings (task);
            return true;
        };
    }

    // Track 0 with the notes, every one selected; track 1 a guitar
    // tablature track when withTab.
    void BuildScore (CScore& score, const std::vector<TaskFixture::TNote>& notes, bool withTab)
    {
        TaskFixture::Build (score, withTab ? 2 : 1, 1, notes);
        if (withTab)
        {
            score.GetTrack (1)->SetTrackType (CTrack::TYPE_TABLATURE, CTablatureTask::TAB_CLEF, CTablatureTask::TAB_CLEF, true);
            score.GetTrack (1)->SetDefaultTuning();
            score.RecalcBars();
        }
        for (const auto& note : notes)
            if (! note.chord)
                TaskFixture::Select (score, 0, 0, note.clock);
    }

    class TablatureTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gAsked.clear();
            gAnswerYes = true;
            gAlertLinks.askYesNo = RecordYesNo;
        }
    };
}

// Strings and frets on a guitar tablature track below: the lowest fret
// wins, the capo and a fixed position keep heads off the frets below them,
// and two heads of a chord never share a string.
TEST_F (TablatureTaskTest, HeadsTakeStringsAndFrets)
{
    const struct
    {
        const char* what;
        std::vector<TaskFixture::TNote> notes;
        int capo;
        int fixedFret;  // 0: floating
        const char* tab;
    } cases[] = {
        { "the open top string", { { 0, 0, 0, TAB_WHOLE, 76 } }, 0, 0, "s1f0" },
        { "capo 2 keeps the open pitch off its string", { { 0, 0, 0, TAB_WHOLE, 76 } }, 2, 0, "s2f3" },
        { "fixed at fret 5: nothing below fret 4", { { 0, 0, 0, TAB_WHOLE, 67 } }, 0, 5, "s4f5" },
        { "a chord's heads on two strings", { { 0, 0, 0, TAB_WHOLE, 67 }, { 0, 0, 0, TAB_WHOLE, 69, true } }, 0, 0, "s3f2+s4f5" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        BuildScore (score, c.notes, true);
        AnswerTabDialog ([&c] (CTablatureTask& task) {
            task.m_capo = c.capo;
            task.m_floating = c.fixedFret == 0;
            if (c.fixedFret > 0)
                task.m_position = c.fixedFret - 1;
        });
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CTablatureTask::COMMAND, 0); });
        EXPECT_EQ (Tab (score), c.tab);
        EXPECT_EQ (score.GetTrack (1)->m_capo, c.capo);
        EXPECT_TRUE (gAsked.isEmpty()) << gAsked.joinIntoString ("; ");
        EXPECT_EQ (score.GetUndoText(), "Undo Tablature Settings");
    }
}

// Without a tablature track below, "Problem" asks; "Yes" makes a six-line
// "Tablature" track and converts; "No" changes nothing.
TEST_F (TablatureTaskTest, MissingTablatureTrackIsOffered)
{
    CScore score;
    BuildScore (score, { { 0, 0, 0, TAB_QUARTER, 72 }, { 0, 0, 480, TAB_QUARTER, 74 }, { 0, 0, 960, 2, 76 } }, false);
    AnswerTabDialog ([] (CTablatureTask& task) { task.m_floating = true; });

    gAnswerYes = false;
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
    DoCommand (gOpenScores, CTablatureTask::COMMAND, 0);
    ASSERT_EQ (gAsked.size(), 1);
    EXPECT_EQ (gAsked[0], "Problem | There is no tablature track below current track!");
    EXPECT_EQ (score.GetNumTracks(), 1);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");

    gAnswerYes = true;
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CTablatureTask::COMMAND, 0); });
    ASSERT_EQ (score.GetNumTracks(), 2);
    CTrack& tab = *score.GetTrack (1);
    EXPECT_TRUE (tab.IsTablature());
    EXPECT_EQ (tab.m_lineMap, CTablatureTask::SIX_LINES);
    EXPECT_EQ (CTrackNames::GetName (tab, true), "Tablature");
    EXPECT_EQ (Tab (score), "s2f1 s2f3 s1f0");
}

// A head no string reaches: "No" at the range question restores the score
// and files nothing; "Yes" converts the rest and leaves a head whose fret
// would pass 31 as it was. A tied second note is not copied.
TEST_F (TablatureTaskTest, HeadsOutOfRangeAndTiedNotes)
{
    {
        CScore score;
        BuildScore (score, { { 0, 0, 0, TAB_QUARTER, 108 }, { 0, 0, 480, TAB_QUARTER, 76 }, { 0, 0, 960, 2, 76 } }, true);
        // The hand fixed at the first fret (a floating hand would follow the
        // high note up the neck).
        AnswerTabDialog ([] (CTablatureTask& task) {
            task.m_floating = false;
            task.m_position = 0;
        });
        gAnswerYes = false;
        const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
        DoCommand (gOpenScores, CTablatureTask::COMMAND, 0);
        ASSERT_EQ (gAsked.size(), 1);
        EXPECT_EQ (gAsked[0], "There is a note in measure 1\nthat is not in the string range specified! | Do you want to continue?");
        EXPECT_EQ (score.GetNumUndoTasks(), 0);
        EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");

        gAnswerYes = true;
        CSelect::Of (score).DeselectItems();
        for (const int clock : { 0, 480, 960 })
            TaskFixture::Select (score, 0, 0, clock);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CTablatureTask::COMMAND, 0); });
        EXPECT_EQ (Tab (score), "p108 s1f0 s1f0") << "fret 32 does not fit a head";
    }
    {
        CScore score;
        BuildScore (score, { { 0, 0, 0, TAB_QUARTER, 72 }, { 0, 0, 480, TAB_QUARTER, 72 }, { 0, 0, 960, 2, 76 } }, true);
        DoCommand (gOpenScores, TAB_ADD_TIE, 0);
        CSelect::Of (score).DeselectItems();
        for (const int clock : { 0, 480, 960 })
            TaskFixture::Select (score, 0, 0, clock);
        AnswerTabDialog ([] (CTablatureTask& task) { task.m_floating = true; });
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CTablatureTask::COMMAND, 0); });
        EXPECT_EQ (Tab (score), "s2f1 s1f0") << "the tied second note is not copied";
    }
}

// With "Include Glissandos, slurs, and ties" the tied second note is
// copied too and the tie comes along on the string of its heads.
TEST_F (TablatureTaskTest, IncludedTieFollowsItsString)
{
    CScore score;
    BuildScore (score, { { 0, 0, 0, TAB_QUARTER, 72 }, { 0, 0, 480, TAB_QUARTER, 72 }, { 0, 0, 960, 2, 76 } }, true);
    DoCommand (gOpenScores, TAB_ADD_TIE, 0);
    CSelect::Of (score).DeselectItems();
    for (const int clock : { 0, 480, 960 })
        TaskFixture::Select (score, 0, 0, clock);
    gTabIncludeSpanners = true;
    AnswerTabDialog ([] (CTablatureTask& task) { task.m_floating = true; });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CTablatureTask::COMMAND, 0); });
    EXPECT_EQ (Tab (score), "s2f1 s2f1 s1f0");
    std::vector<CBarItem*> ties;
    for (CBarItem* item : score.GetTrkBar (1, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == TIE_OBJ)
            ties.push_back (item);
    ASSERT_EQ (ties.size(), 1u);
    const auto& tie = *reinterpret_cast<const CTieType*> (ties[0]);
    EXPECT_EQ (tie.m_startSPos, 2) << "the second line from the top";
    EXPECT_EQ (tie.m_endSPos, 2);
    EXPECT_EQ (tie.m_endHOffset, -25);
}

// The first converted note keeps near the string of the tablature note
// before it: with a high fifth-line-like string tuned above the top one, a
// pitch both reach goes on the top string after a note there, and on the
// low-fret string when no note comes before it.
TEST_F (TablatureTaskTest, FirstNoteFollowsThePreviousTablatureNote)
{
    const struct
    {
        const char* what;
        bool convertFirstNoteBefore;
        const char* tab;
    } cases[] = {
        { "after a note on the top string", true, "s1f0 s1f3" },
        { "with no note before it", false, "s6f0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        BuildScore (score, { { 0, 0, 0, TAB_QUARTER, 76 }, { 0, 0, 480, TAB_QUARTER, 79 }, { 0, 0, 960, 2, 76 } }, true);
        score.GetTrack (1)->SetTuning (5, 79);
        AnswerTabDialog ([] (CTablatureTask& task) {
            task.m_floating = false;
            task.m_position = 0;
        });
        CSelect::Of (score).DeselectItems();
        if (c.convertFirstNoteBefore)
        {
            TaskFixture::Select (score, 0, 0, 0);
            DoCommand (gOpenScores, CTablatureTask::COMMAND, 0);
            CSelect::Of (score).DeselectItems();
        }
        TaskFixture::Select (score, 0, 0, 480);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CTablatureTask::COMMAND, 0); });
        EXPECT_EQ (Tab (score), c.tab);
        EXPECT_TRUE (gAsked.isEmpty()) << gAsked.joinIntoString ("; ");
    }
}

// The tuning of the current track found in the tuning table is the one
// offered and used for a new tablature track: a drop-D low D is the open
// sixth string rather than a note out of range.
TEST_F (TablatureTaskTest, NewTablatureTakesTheTrackTuning)
{
    CScore score;
    BuildScore (score, { { 0, 0, 0, TAB_QUARTER, 50 }, { 0, 0, 480, TAB_QUARTER, 62 }, { 0, 0, 960, 2, 76 } }, false);
    const TTuning& dropD = *GetTuning (18);
    CTrack& current = *score.GetTrack (0);
    current.m_numStrings = static_cast<std::uint8_t> (dropD.strings);
    std::copy_n (dropD.pitches, dropD.strings, current.m_tunings);
    int offered = -1;
    gTrackDialogLinks.runTabDialog = [&offered] (CTablatureTask& task) {
        offered = task.m_tuningIndex;
        task.m_floating = false;
        task.m_position = 0;
        return true;
    };
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CTablatureTask::COMMAND, 0); });
    EXPECT_EQ (offered, 18);
    ASSERT_EQ (score.GetNumTracks(), 2);
    EXPECT_EQ (score.GetTrack (1)->GetTuning (5), 50);
    EXPECT_EQ (Tab (score), "s6f0 s4f0 s1f0");
    ASSERT_EQ (gAsked.size(), 1) << gAsked.joinIntoString ("; ");
    EXPECT_TRUE (gAsked[0].startsWith ("Problem"));

    // A track no row matches is offered the default row.
    CScore plain;
    BuildScore (plain, { { 0, 0, 0, TAB_WHOLE, 64 } }, true);
    TaskFixture::ExpectUndoRedoExactUnselected (plain, [&] { DoCommand (gOpenScores, CTablatureTask::COMMAND, 0); });
    EXPECT_EQ (offered, CTablatureTask::DEFAULT_TUNING);
}
