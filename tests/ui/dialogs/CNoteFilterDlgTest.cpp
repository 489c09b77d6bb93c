// "Note Filter" under Xvfb, opened by its command through the command
// router and worked from a timer inside the modal loop: the fields' ranges,
// the sliders that turn their boxes on, Cancel after live edits, and the
// selection the confirmed criteria leave. The running dialog is written as
// "NoteFilterDialog.png" beside the test program.

#include "commands/CommandRouter.h"
#include "commands/FindCommands.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/SelectionFilters.h"
#include "ui/dialogs/CNoteFilterDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace
{
    using DialogWork::Click;
    using DialogWork::Type;

    bool SameNoteFilter (const TNoteFilter& a, const TNoteFilter& b)
    {
        return std::memcmp (&a, &b, sizeof (TNoteFilter)) == 0;
    }

    class CNoteFilterDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            gFindLinks.runNoteFilterDialog = RunNoteFilterDialog;
            // Two eighths, then three quarters on the beats.
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, EIGHTH_NOTE_INDEX, 60 }, { 0, 0, 240, EIGHTH_NOTE_INDEX, 62 },
                                                 { 0, 0, 480, QUARTER_NOTE_INDEX, 64 }, { 0, 0, 960, QUARTER_NOTE_INDEX, 65 },
                                                 { 0, 0, 1440, QUARTER_NOTE_INDEX, 67 } });
            InitSelectionFilters();
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The command with the dialog worked by the step once it is open.
        void Run (const std::function<void (CNoteFilterDlg&)>& step)
        {
            DialogWork::WhenOpen<CNoteFilterDlg> (step);
            DoCommand (gOpenScores, SELECT_NOTE_FILTER, -1);
        }

        // The clocks of the selected notes.
        std::string SelectedClocks()
        {
            std::ostringstream text;
            for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->IsNote() && item->IsSelected())
                    text << (text.tellp() > 0 ? " " : "") << item->m_clock;
            return text.str();
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// What is typed is held in the fields' ranges (a velocity of 0 is 1, a
// duration past 1920 is 1920 and one below 15 is 15); moving a slider turns
// its box on and stores its place as clocks. Cancel leaves the stored
// record and the selection as they were although the dialog edited its
// copy.
TEST_F (CNoteFilterDlgTest, RangesSlidersAndCancel)
{
    TaskFixture::Select (m_score, 0, 0, 480);
    const TNoteFilter stored = gNoteFilter;
    bool pictured = false;
    Run ([&pictured] (CNoteFilterDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Note Filter");
        EXPECT_EQ (dialog.getWidth(), CNoteFilterDlg::WIDTH);
        EXPECT_EQ (dialog.getHeight(), CNoteFilterDlg::HEIGHT);
        EXPECT_EQ (dialog.m_pitchHigh.getText(), "127");
        EXPECT_EQ (dialog.m_durationLow.getText(), "120");
        const struct
        {
            CNumeric& field;
            const char* typed;
            const std::int16_t& slot;
            int stored;
        } typing[] = {
            { dialog.m_velocityLow, "0", dialog.m_record.notes.velocityLow, 1 },
            { dialog.m_durationHigh, "2000", dialog.m_record.notes.durationHigh, CNoteFilterDlg::MAX_DURATION },
            { dialog.m_durationLow, "10", dialog.m_record.notes.durationLow, CNoteFilterDlg::MIN_DURATION },
            { dialog.m_pitchLow, "64", dialog.m_record.notes.pitchLow, 64 },
        };
        for (const auto& t : typing)
        {
            Type (t.field, t.typed);
            EXPECT_EQ (t.slot, t.stored) << t.typed;
            EXPECT_EQ (t.field.getText(), juce::String (t.stored)) << "the field shows what it stored";
        }

        EXPECT_FALSE (dialog.m_position.getToggleState());
        dialog.m_positionSlider.setValue (2, juce::sendNotificationSync);
        EXPECT_TRUE (dialog.m_position.getToggleState());
        EXPECT_EQ (dialog.m_record.positionOn, 1) << "the box's byte follows the slider";
        EXPECT_EQ (dialog.m_record.positionStart, 240);
        EXPECT_FALSE (dialog.m_multiples.getToggleState());
        dialog.m_multiplesSlider.setValue (4, juce::sendNotificationSync);
        EXPECT_EQ (dialog.m_record.multiples, 1);
        EXPECT_EQ (dialog.m_record.positionStep, 480);

        Click (dialog, dialog.m_articulationBoxes[5]);
        EXPECT_EQ (dialog.m_record.notes.articulations[5], 1);
        // The row: the third cell, then the page of dotted values.
        for (const int cell : { 2, 7 })
        {
            CTempoBtns& row = dialog.m_noteHeads;
            row.mouseDown (MouseEvents::At (row, row.GetButtonRect (cell).getCentre()));
            dialog.buttonClicked (&row);
        }
        EXPECT_EQ (dialog.m_record.notes.noteValue, 2 + 7);

        dialog.repaint();
        auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        pictured = TestEnvironment::WritePictureBesideProgram (image, "NoteFilterDialog.png");
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_TRUE (pictured);
    EXPECT_TRUE (SameNoteFilter (gNoteFilter, stored)) << "Cancel changed the stored record";
    EXPECT_EQ (SelectedClocks(), "480") << "Cancel changed the selection";
}

// Done with the first place and every fourth sixteenth keeps the notes on
// the beats and drops the off-beat eighth; the next opening shows the
// sliders and boxes as they were confirmed.
TEST_F (CNoteFilterDlgTest, DoneFiltersByPositionAndIsRemembered)
{
    Run ([] (CNoteFilterDlg& dialog) {
        // The first slider dragged away and back to the measure's start.
        dialog.m_positionSlider.setValue (3, juce::sendNotificationSync);
        dialog.m_positionSlider.setValue (0, juce::sendNotificationSync);
        dialog.m_multiplesSlider.setValue (4, juce::sendNotificationSync);
        Click (dialog, dialog.m_done);
    });
    EXPECT_EQ (gNoteFilter.positionOn, 1);
    EXPECT_EQ (gNoteFilter.multiples, 1);
    EXPECT_EQ (gNoteFilter.positionStart, 0);
    EXPECT_EQ (gNoteFilter.positionStep, 480);
    EXPECT_EQ (SelectedClocks(), "0 480 960 1440");

    Run ([] (CNoteFilterDlg& dialog) {
        EXPECT_TRUE (dialog.m_position.getToggleState());
        EXPECT_TRUE (dialog.m_multiples.getToggleState());
        EXPECT_EQ (dialog.m_multiplesSlider.getValue(), 4.0);
        EXPECT_EQ (dialog.m_positionSlider.getValue(), 0.0);
        Click (dialog, dialog.m_cancel);
    });
}

// Clock values read back onto the slider's sixteen places.
TEST (CNoteFilterDlgSlider, ClocksToPlaces)
{
    const struct
    {
        int clocks, place;
    } cases[] = { { 0, 0 }, { 120, 1 }, { 170, 1 }, { 180, 2 }, { 1800, 15 }, { 1920, 15 }, { 4000, 15 }, { -5, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (CNoteFilterDlg::ClocksToSlider (c.clocks), c.place) << c.clocks;
}
