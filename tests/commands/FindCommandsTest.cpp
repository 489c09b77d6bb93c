// Selecting by kind, the note filter and the item search on a laid-out
// score, run through the Edit menu's ids with the dialogs and the question
// answered by the tests.

#include "app/CAlert.h"
#include "commands/CommandRouter.h"
#include "commands/FindCommands.h"
#include "commands/OpenScores.h"
#include "items/CBend.h"
#include "items/CData.h"
#include "items/CPedal.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/SelectionFilters.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace
{
    constexpr int FQ = QUARTER_NOTE_INDEX;
    constexpr int FE = EIGHTH_NOTE_INDEX;

    class FindCommandsTest : public TaskFixture::TTaskTest
    {
    };

    std::function<void (TNoteFilter&)> gNoteFilterAnswer;
    bool AnswerNoteFilter (TNoteFilter& filter)
    {
        gNoteFilterAnswer (filter);
        return true;
    }

    bool AnswerFindDialog (TFindFilter& filter, EFindForm)
    {
        filter.notesOn = 1;
        return true;
    }

    // The selected notes and rests of track 0 as "N<bar>:<clock>" /
    // "R<bar>:<clock>".
    std::string SelectedHeads (CScore& score)
    {
        std::ostringstream text;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : score.GetTrkBar (0, b)->GetItems()->GetLiveRecords())
                if (item->IsNoteOrRest() && item->IsSelected())
                    text << (text.tellp() > 0 ? " " : "") << (item->IsNote() ? "N" : "R") << b << ':' << item->m_clock;
        return text.str();
    }

    // An Edit menu command on the current score.
    void RunEdit (int id)
    {
        DoCommand (gOpenScores, id, -1);
    }
}

// "Rests" with nothing selected takes every rest of the current voice; with
// a selection it keeps only the rests of it.
TEST_F (FindCommandsTest, RestsInTheScoreOrInTheSelection)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, FQ, 60 }, { 0, 0, 960, FQ, 62 }, { 0, 1, 0, FQ, 64 },
                                       { 0, 1, 480, FQ, 65, false, true, false, 1 } });
    // With every voice taken the rests of voice 1 in measure 2 come too.
    RunEdit (SELECT_RESTS);
    EXPECT_EQ (SelectedHeads (score), "R0:480 R0:1440 R1:0 R1:480 R1:480 R1:960 R1:960");
    CSelect::Of (score).DeselectItems();
    score.GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] = 0;
    score.GetContext().m_voice = 0;
    RunEdit (SELECT_RESTS);
    EXPECT_EQ (SelectedHeads (score), "R0:480 R0:1440 R1:480 R1:960");

    CSelect::Of (score).DeselectItems();
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    RunEdit (SELECT_RESTS);
    EXPECT_EQ (SelectedHeads (score), "R0:480");
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 1);
}

// The note filter: the pitch range keeps the heads inside it, the position
// with multiples keeps the notes on the beats.
TEST_F (FindCommandsTest, NoteFilterTrimsHeadsAndPositions)
{
    gFindLinks.runNoteFilterDialog = AnswerNoteFilter;
    {
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FQ, 48 }, { 0, 0, 0, FQ, 64, true }, { 0, 0, 0, FQ, 79, true } });
        TaskFixture::Select (score, 0, 0, 0);
        gNoteFilterAnswer = [] (TNoteFilter& filter) {
            filter = TNoteFilter {};
            filter.notes.pitchOn = 1;
            filter.notes.pitchLow = 60;
            filter.notes.pitchHigh = 72;
        };
        RunEdit (SELECT_NOTE_FILTER);
        const auto& chord = static_cast<CRawNote&> (*TaskFixture::HeadAt (score, 0, 0, 0));
        ASSERT_EQ (chord.m_numParts, 3);
        int selectedPitches = 0;
        for (int n = 0; n < chord.m_numParts; ++n)
            if (chord.GetPart (n)->IsSelected())
            {
                EXPECT_EQ (chord.GetPart (n)->m_pitch, 64);
                ++selectedPitches;
            }
        EXPECT_EQ (selectedPitches, 1);
    }
    {
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FE, 60 }, { 0, 0, 240, FE, 62 }, { 0, 0, 480, FQ, 64 },
                                           { 0, 0, 960, FQ, 65 }, { 0, 0, 1440, FQ, 67 } });
        gNoteFilterAnswer = [] (TNoteFilter& filter) {
            filter = TNoteFilter {};
            filter.positionOn = 1;
            filter.multiples = 1;
            filter.positionStart = 0;
            filter.positionStep = 480;
        };
        RunEdit (SELECT_NOTE_FILTER);
        EXPECT_EQ (SelectedHeads (score), "N0:0 N0:480 N0:960 N0:1440");
    }
}

// The data filter with controller 64 takes the pedal lines that send
// controller 64 and leaves the others and the notes.
TEST_F (FindCommandsTest, DataFilterTakesPedalsByController)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FQ, 60 } });
    for (const int controller : { 64, 66 })
    {
        CPedal pedal {};
        pedal.Init (PEDAL_OBJ, CBend::RECORD_LENGTH);
        pedal.m_clock = static_cast<std::int16_t> (controller == 64 ? 0 : 960);
        pedal.m_playback.m_ctrlNum[0] = static_cast<std::int8_t> (controller + 1);
        pedal.m_playback.m_ctrlValue[0] = 127;
        score.GetTrkBar (0, 0)->InsertItem (pedal, true);
    }
    gFindLinks.runFindDialog = [] (TFindFilter& filter, EFindForm form) {
        EXPECT_EQ (form, EFindForm::dataFilter);
        filter.dataOn = 1;
        filter.controllerOn = 1;
        filter.controller = 64;
        return true;
    };
    RunEdit (SELECT_DATA_FILTER);
    juce::StringArray taken;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->IsSelected())
            taken.add (juce::String (static_cast<int> (item->m_type)) + "@" + juce::String (item->m_clock));
    EXPECT_EQ (taken.joinIntoString (" "), "35@0");
}

// A cancelled filter dialog changes nothing.
TEST_F (FindCommandsTest, CancelledFilterChangesNothing)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FQ, 60 } });
    TaskFixture::Select (score, 0, 0, 0);
    gFindLinks.runNoteFilterDialog = [] (TNoteFilter&) { return false; };   // the dialog cancelled
    RunEdit (SELECT_NOTE_FILTER);
    EXPECT_EQ (SelectedHeads (score), "N0:0");
}

// "Find Next" starts one clock after the item found; at the end of the
// score "No" leaves nothing selected and "Yes" finds the first match from
// the top.
TEST_F (FindCommandsTest, FindNextAndTheEndOfTheScore)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, FQ, 60 }, { 0, 0, 480, FQ, 62 }, { 0, 1, 960, FQ, 64 } });
    gFindLinks.runFindDialog = AnswerFindDialog;
    score.SetCurPosition (0, 0, 0, -1);
    score.GetContext().m_clock = 0;
    RunEdit (FIND_ITEM);
    EXPECT_EQ (SelectedHeads (score), "N0:0");
    RunEdit (FIND_NEXT);
    EXPECT_EQ (SelectedHeads (score), "N0:480");
    RunEdit (FIND_NEXT);
    EXPECT_EQ (SelectedHeads (score), "N1:960");
    EXPECT_EQ (score.GetContext().m_measure, 1);

    CAlert::SetRecordedAnswer (-1);
    RunEdit (FIND_NEXT);
    EXPECT_EQ (SelectedHeads (score), "");
    ASSERT_FALSE (CAlert::GetRecorded().isEmpty());
    EXPECT_EQ (CAlert::GetRecorded()[CAlert::GetRecorded().size() - 1],
               "Continue: The end of the score was reached!\nDo you want to start at the top?");
    EXPECT_EQ (CAlert::GetRecordedSounds(), 1);

    TaskFixture::Select (score, 0, 1, 960);
    CAlert::SetRecordedAnswer (1);
    RunEdit (FIND_NEXT);
    EXPECT_EQ (SelectedHeads (score), "N0:0");
    EXPECT_EQ (score.GetContext().m_measure, 0);
}

// A search that lands on a MIDI data item has the graphic editor show its
// data lanes; one that lands on a note leaves the editor as it is.
TEST_F (FindCommandsTest, FoundMidiDataShowsTheDataLanes)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FQ, 60 } });
    CData data {};
    data.Init (CONTROLLER_OBJ, CData::RECORD_LENGTH);
    data.m_clock = 480;
    data.SetData (7, 100);
    score.GetTrkBar (0, 0)->InsertItem (data, true);
    static int shown = 0;
    shown = 0;
    gFindLinks.showDataLanes = [] { ++shown; };
    static bool findData = false;
    gFindLinks.runFindDialog = [] (TFindFilter& filter, EFindForm) {
        filter = TFindFilter {};
        filter.notesOn = findData ? 0 : 1;
        filter.dataOn = findData ? 1 : 0;
        filter.controllerOn = 1;
        filter.controller = 7;
        return true;
    };
    struct TCase { bool data; const char* found; int shownAfter; };
    const TCase cases[] = { { false, "144@0", 0 }, { true, "171@480", 1 } };
    for (const TCase& c : cases)
    {
        findData = c.data;
        CSelect::Of (score).DeselectItems();
        score.SetCurPosition (0, 0, 0, -1);
        score.GetContext().m_clock = 0;
        RunEdit (FIND_ITEM);
        juce::StringArray taken;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->IsSelected())
                taken.add (juce::String (static_cast<int> (item->m_type)) + "@" + juce::String (item->m_clock));
        EXPECT_EQ (taken.joinIntoString (" "), c.found);
        EXPECT_EQ (shown, c.shownAfter);
    }
}

// The filters take their defaults with the first selection record of the
// run, and keep what was set from then on.
TEST_F (FindCommandsTest, FilterDefaultsComeOnce)
{
    ResetSelectionFilters();
    CScore score;
    CSelect::Of (score);
    EXPECT_EQ (gNoteFilter.notes.pitchHigh, 127);
    EXPECT_EQ (gNoteFilter.notes.durationLow, 120);
    EXPECT_EQ (gNoteFilter.notes.durationHigh, 480);
    EXPECT_EQ (gFindFilter.notes.velocityLow, 1);
    EXPECT_EQ (gFindFilter.notes.velocityHigh, 127);
    EXPECT_EQ (gFindFilter.notes.noteValue, 3);
    gNoteFilter.notes.pitchHigh = 90;
    CScore other;
    CSelect::Of (other);
    EXPECT_EQ (gNoteFilter.notes.pitchHigh, 90);
}

namespace
{
    // Every item's kind, clock and selected heads (all heads of an item
    // that has none), in score order.
    std::string SelectionPicture (CScore& score)
    {
        std::ostringstream text;
        for (int t = 0; t < score.GetNumTracks(); ++t)
            for (int b = 0; b < score.GetNumBars(); ++b)
                for (CBarItem* item : score.GetTrkBar (t, b)->GetItems()->GetLiveRecords())
                {
                    text << static_cast<int> (item->m_type) << '@' << b << ':' << item->m_clock << '=';
                    if (item->m_type == NOTE_OBJ)
                        text << static_cast<CRawNote&> (*item).CountSelectedParts();
                    else
                        text << item->IsSelected();
                    text << ' ';
                }
        return text.str();
    }
}

// What the menu is told a select-by-kind command would change is what the
// command then changes, kind by kind, with nothing selected (every voice or
// one voice) and with selections of one kind, of two kinds and of some heads
// of a chord.
TEST_F (FindCommandsTest, EffectsForetellTheSelectionCommands)
{
    struct TCase
    {
        const char* what;
        std::function<void (CScore&)> select;
        unsigned expected;     // the bits of Notes and Rests
        bool othersChange;     // the kinds the score does not hold
    };
    constexpr unsigned notes = 1u << (SELECT_NOTES - SELECT_NOTES);
    constexpr unsigned rests = 1u << (SELECT_RESTS - SELECT_NOTES);
    const TCase cases[] = {
        { "nothing selected, every voice", [] (CScore&) {}, notes | rests, false },
        { "nothing selected, voice 2 alone",
          [] (CScore& score) {
              score.GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] = 0;
              score.GetContext().m_voice = 1;
          },
          rests, false },
        { "one note", [] (CScore& score) { TaskFixture::Select (score, 0, 0, 480); }, rests, true },
        { "a note and a rest",
          [] (CScore& score) {
              TaskFixture::Select (score, 0, 0, 480);
              TaskFixture::Select (score, 0, 1, 480, 1);
          },
          notes | rests, true },
        { "one head of the chord",
          [] (CScore& score) {
              CSelect::Of (score).AddItem (TaskFixture::HeadAt (score, 0, 0, 0), 1, score.GetTrkBar (0, 0), false);
          },
          notes | rests, true },
    };

    for (const TCase& c : cases)
    {
        unsigned foretold = 0;
        for (int id = SELECT_NOTES; id <= SELECT_PEDAL_OFF; ++id)
        {
            CScore score;
            TaskFixture::Build (score, 1, 2, { { 0, 0, 0, FQ, 60 }, { 0, 0, 0, FQ, 64, true }, { 0, 0, 480, FQ, 65 },
                                               { 0, 1, 0, FQ, 67 }, { 0, 1, 480, FQ, 69, false, true, false, 1 } });
            c.select (score);
            CSelect::Of (score).CountItems();
            const unsigned bit = 1u << (id - SELECT_NOTES);
            const bool predicted = (SelectByKindEffects (CSelect::Of (score)) & bit) != 0;
            foretold |= predicted ? bit : 0;
            const std::string before = SelectionPicture (score);
            RunEdit (id);
            EXPECT_EQ (predicted, SelectionPicture (score) != before) << c.what << ", select-by-kind " << id;
        }
        // The score holds notes and rests only: the other kinds find
        // nothing in it, and take every selected item away.
        const unsigned others = ~(notes | rests) & ((1u << (SELECT_PEDAL_OFF - SELECT_NOTES + 1)) - 1);
        EXPECT_EQ (foretold & (notes | rests), c.expected) << c.what;
        EXPECT_EQ (foretold & others, c.othersChange ? others : 0u) << c.what;
    }
}
