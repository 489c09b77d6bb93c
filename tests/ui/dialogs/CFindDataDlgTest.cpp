// "Find Item" and "Data Filter" under Xvfb, opened by their commands
// through the command router and worked from a timer inside the modal
// loop: the two forms over one record, the fields' ranges, Cancel after
// live edits, and a find on the criteria set in the dialog. The running
// find form is written as "FindItemDialog.png" beside the test program.

#include "commands/CommandRouter.h"
#include "commands/FindCommands.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/SelectionFilters.h"
#include "ui/dialogs/CFindDataDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    using DialogWork::Click;
    using DialogWork::Type;

    bool SameRecord (const TFindFilter& a, const TFindFilter& b)
    {
        return std::memcmp (&a, &b, sizeof (TFindFilter)) == 0;
    }

    class CFindDataDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            gFindLinks.runFindDialog = RunFindDialog;
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 64 },
                                                 { 0, 0, 960, QUARTER_NOTE_INDEX, 67 }, { 0, 0, 1440, QUARTER_NOTE_INDEX, 72 } });
            InitSelectionFilters();
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The command with the dialog worked by the step once it is open.
        void Run (int id, const std::function<void (CFindDataDlg&)>& step)
        {
            DialogWork::WhenOpen<CFindDataDlg> (step);
            DoCommand (gOpenScores, id, -1);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The find form is 400 high with the note controls; what is typed is held
// in the fields' ranges (a velocity of 0 is 1, a duration past 1920 is
// 1920, a highest tempo of 250.00 is kept). Cancel leaves the stored record
// as it was although the dialog edited its copy.
TEST_F (CFindDataDlgTest, FindFormRangesAndCancel)
{
    const TFindFilter stored = gFindFilter;
    bool pictured = false;
    Run (FIND_ITEM, [&pictured] (CFindDataDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Find Item");
        EXPECT_EQ (dialog.getHeight(), CFindDataDlg::FIND_HEIGHT);
        EXPECT_TRUE (dialog.m_notesBox.isShowing());
        EXPECT_EQ (dialog.m_pitchHigh.getText(), "127");
        Type (dialog.m_velocityLow, "0");
        EXPECT_EQ (dialog.m_record.notes.velocityLow, 1);
        Type (dialog.m_durationHigh, "2000");
        EXPECT_EQ (dialog.m_record.notes.durationHigh, CFindDataDlg::MAX_DURATION);
        Type (dialog.m_tempoHigh, "250.00");
        EXPECT_EQ (dialog.m_record.tempo.high, 25000);
        Type (dialog.m_tempoLow, "20.00");
        EXPECT_EQ (dialog.m_record.tempo.low, 2000) << "the lowest tempo takes the same hundredths";
        Click (dialog, dialog.m_pitch);
        EXPECT_EQ (dialog.m_record.notes.pitchOn, 1);
        Click (dialog, dialog.m_articulationBoxes[2]);
        EXPECT_EQ (dialog.m_record.notes.articulations[2], 1);
        // The row: the fourth cell, then the page of dotted values.
        for (const int cell : { 4, 7 })
        {
            CTempoBtns& row = dialog.m_noteHeads;
            row.mouseDown (MouseEvents::At (row, row.GetButtonRect (cell).getCentre()));
            dialog.buttonClicked (&row);
        }
        EXPECT_EQ (dialog.m_record.notes.noteValue, 4 + 7);
        EXPECT_EQ (dialog.m_velocityLow.getText(), "1") << "the field shows what it stored";
        dialog.repaint();
        auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        pictured = TestEnvironment::WritePictureBesideProgram (image, "FindItemDialog.png");
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_TRUE (pictured);
    EXPECT_TRUE (SameRecord (gFindFilter, stored)) << "Cancel changed the stored record";
}

// The filter form is 240 high without note controls; the note criteria set
// and confirmed in the find form stay through a confirmed filter, so a
// later "Find Item" finds the next note inside the pitch range.
TEST_F (CFindDataDlgTest, FilterFormKeepsTheNoteCriteriaForTheNextFind)
{
    Run (FIND_ITEM, [] (CFindDataDlg& dialog) {
        Click (dialog, dialog.m_note);
        Click (dialog, dialog.m_pitch);
        Type (dialog.m_pitchLow, "65");
        Type (dialog.m_pitchHigh, "70");
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_EQ (gFindFilter.notes.pitchOn, 0);

    Run (FIND_ITEM, [] (CFindDataDlg& dialog) {
        Click (dialog, dialog.m_note);
        Click (dialog, dialog.m_pitch);
        Type (dialog.m_pitchLow, "65");
        Type (dialog.m_pitchHigh, "70");
        Click (dialog, dialog.m_done);
    });
    EXPECT_EQ (gFindFilter.notes.pitchLow, 65);
    EXPECT_EQ (gFindFilter.mode, 0);

    Run (SELECT_DATA_FILTER, [] (CFindDataDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Data Filter");
        EXPECT_EQ (dialog.getHeight(), CFindDataDlg::FILTER_HEIGHT);
        EXPECT_FALSE (dialog.m_notesBox.isShowing());
        EXPECT_FALSE (dialog.m_pitchLow.isShowing());
        EXPECT_EQ (dialog.m_dataBox.getY(), 10);
        Click (dialog, dialog.m_controller);
        Click (dialog, dialog.m_done);
    });
    EXPECT_EQ (gFindFilter.mode, 1);
    EXPECT_EQ (gFindFilter.dataOn, 1);
    EXPECT_EQ (gFindFilter.notes.pitchOn, 1);
    EXPECT_EQ (gFindFilter.notes.pitchHigh, 70);

    m_score.SetCurPosition (0, 0, 0, -1);
    m_score.GetContext().m_clock = 0;
    Run (FIND_ITEM, [] (CFindDataDlg& dialog) {
        EXPECT_TRUE (dialog.m_pitch.getToggleState());
        EXPECT_EQ (dialog.m_pitchLow.getText(), "65");
        Click (dialog, dialog.m_done);
    });
    int selected = -1;
    for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->IsNote() && item->IsSelected())
            selected = item->m_clock;
    EXPECT_EQ (selected, 960) << "the note of pitch 67";
}
