// Tracks > Insert Track through the assembled program: on a score made
// from the "Flute and Piano" template the command is enabled, opens the
// program's instrument picker as a call-out with its insert option, the
// person browses the shipped General MIDI definition ("Brass", then
// "Trumpet") and presses Done; the score has a trumpet track below the
// current one, one undo step "Insert Track", and the page on screen shows
// the new track where the cursor now is.

#include "app/CommandIds.h"
#include "commands/CommandLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CPickInstrument.h"

#include <gtest/gtest.h>

namespace
{
    class InstrumentPickerScenariosTest : public ProgramFixture
    {
    protected:
        // The row of a browser column with a text; -1 none.
        static int RowOf (const CBrowsePane& browser, int column, const juce::String& text)
        {
            const auto& rows = browser.m_columns[static_cast<size_t> (column)].rows;
            for (size_t r = 0; r < rows.size(); ++r)
                if (rows[r].text == text)
                    return static_cast<int> (r);
            return -1;
        }

        // A row of a list clicked with the pointer, the list scrolled to it
        // first as a person scrolls to what they look for.
        static void ClickRow (juce::ListBox& list, int row)
        {
            list.scrollToEnsureRowIsOnscreen (row);
            EXPECT_TRUE (ClickNow (list, list.getRowPosition (row, true).getCentre())) << "row " << row;
            EXPECT_TRUE (list.isRowSelected (row)) << "row " << row;
        }
    };
}

TEST_F (InstrumentPickerScenariosTest, InsertTrackPutsTheChosenInstrumentOnTheScore)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Flute and Piano"));
    CScore* score = Score();
    const int tracks = score->GetNumTracks();
    ASSERT_GE (tracks, 2);
    ASSERT_TRUE (IsCommandEnabled (CMD_INSERT_TRACK));
    const TUndoState before = UndoState();

    juce::String title;
    juce::String picture;
    AnswerDialog<CPickInstrument> ("instrument picker", [&] (CPickInstrument& picker) {
        title = picker.m_frame.getName();
        EXPECT_TRUE (picker.m_insertBelow.isVisible());
        EXPECT_TRUE (TickNow (picker.m_insertBelow));
        CBrowsePane& browser = picker.m_browser;
        const int brass = RowOf (browser, 0, "Brass");
        ASSERT_GE (brass, 0);
        ClickRow (browser.m_lists[0], brass);
        ASSERT_TRUE (RunLoopUntil ([&browser] { return RowOf (browser, 1, "Trumpet") >= 0; })) << "the brass family is not listed";
        ClickRow (browser.m_lists[1], RowOf (browser, 1, "Trumpet"));
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-instrument-picker.png");
        ScenarioClicks::ClickWithPointer (picker.m_done, [] {});
    });
    ASSERT_TRUE (Perform (CMD_INSERT_TRACK));
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenDialogs.isEmpty(); }));

    EXPECT_EQ (title, "Insert Instrument");
    ASSERT_EQ (score->GetNumTracks(), tracks + 1);
    const int current = score->GetContext().m_track;
    EXPECT_EQ (CTrackNames::GetName (*score->GetTrack (current), true), "Trumpet");
    EXPECT_EQ (current, 1) << "below the first track, where the cursor was";
    EXPECT_TRUE (gInsertBelowTrack);
    const TUndoState after = UndoState();
    EXPECT_EQ (after.done, before.done + 1);
    EXPECT_EQ (after.undoText, "Undo Insert Track");
    ASSERT_TRUE (static_cast<bool> (gCommandLinks.trackScreenCentre));
    EXPECT_TRUE (gCommandLinks.trackScreenCentre (current).has_value()) << "the new track is on the page on screen";
}
