// "Explode Track" under Xvfb, opened by the explode task through the
// command router and worked from a timer inside its modal loop; and the
// clef field's reading.

#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CExplodeTask.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "ui/itemdialogs/CExplodeDlg.h"
#include "ui/itemdialogs/MeasureDialogsTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    class CExplodeDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gTrackDialogLinks.runExplodeDialog = RunExplodeDlg;
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // A chord in the first measure of a track, that measure marked and
        // the track current.
        static void Build (CScore& score, int tracks, int track)
        {
            TaskFixture::Build (score, tracks, 1,
                                { { track, 0, 0, QUARTER_NOTE_INDEX, 72 }, { track, 0, 0, QUARTER_NOTE_INDEX, 76, true } });
            score.GetTrkBar (track, 0)->SetStaffSelected (CTrkBar::ALL_STAVES, 1);
            score.SetCurPosition (track, 0, 0, 0);
        }

        static std::vector<int> Clefs()
        {
            return std::vector<int> (std::begin (gExplodeClefs), std::end (gExplodeClefs));
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The clef digits 0-4 are taken in order into the eight codes; other
// characters are skipped, digits after the eighth ignored, the rest -1.
TEST_F (CExplodeDlgTest, ClefFieldReadsDigitsZeroToFour)
{
    const struct
    {
        const char* text;
        std::vector<int> clefs;
    } cases[] = {
        { "1x02", { 1, 0, 2, -1, -1, -1, -1, -1 } },
        { "5a9-3", { 3, -1, -1, -1, -1, -1, -1, -1 } },
        { "0123401234", { 0, 1, 2, 3, 4, 0, 1, 2 } },
        { "", { -1, -1, -1, -1, -1, -1, -1, -1 } },
    };
    for (const auto& c : cases)
    {
        std::int32_t clefs[8] = { 7, 7, 7, 7, 7, 7, 7, 7 };
        CExplodeDlg::ParseClefs (c.text, clefs);
        EXPECT_EQ (std::vector<int> (std::begin (clefs), std::end (clefs)), c.clefs) << c.text;
    }
    const std::int32_t shown[8] = { 1, 0, 2, -1, -1, -1, -1, -1 };
    EXPECT_EQ (CExplodeDlg::FormatClefs (shown), "102");
}

// The track list starts on the track after the current one when two
// follow it, otherwise on the one before; choosing a track chooses
// "Existing staves starting at". Cancel keeps the choices made but reads
// no clefs and changes nothing in the score.
TEST_F (CExplodeDlgTest, TrackListAndCancelKeepTheSettings)
{
    const struct
    {
        int current;
        int shownId;
    } cases[] = { { 0, 2 }, { 1, 3 }, { 2, 2 }, { 3, 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        ResetExplodeSettings();
        CScore score;
        Build (score, 4, c.current);
        const TaskFixture::TState before = TaskFixture::Capture (score);
        MeasureDialogs::Perform<CExplodeDlg> (CExplodeTask::COMMAND, [&c] (CExplodeDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Explode Track");
            EXPECT_EQ (dialog.m_frame.getWidth(), CExplodeDlg::WIDTH);
            EXPECT_EQ (dialog.m_tracks.getNumItems(), 4);
            EXPECT_EQ (dialog.m_tracks.getSelectedId(), c.shownId);
            EXPECT_EQ (dialog.m_staves.getText(), "2");
            EXPECT_TRUE (dialog.m_places[CExplodeTask::PLACE_BELOW].getToggleState());
            dialog.m_tracks.setSelectedId (4, juce::sendNotificationSync);
            EXPECT_TRUE (dialog.m_places[CExplodeTask::PLACE_EXISTING].getToggleState());
            EXPECT_FALSE (dialog.m_places[CExplodeTask::PLACE_BELOW].getToggleState());
            MeasureDialogs::Type (dialog.m_clefs, "12");
            MeasureDialogs::Type (dialog.m_staves, "3");
            dialog.buttonClicked (&dialog.m_cancel);
        }, 0);
        EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
        EXPECT_EQ (score.GetNumUndoTasks(), 0);
        EXPECT_EQ (gExplodePlacement, CExplodeTask::PLACE_EXISTING);
        EXPECT_EQ (gExplodeFirstExisting, 3);
        EXPECT_EQ (gExplodeStaves, 3);
        EXPECT_EQ (Clefs(), (std::vector<int> (8, -1)));
    }
}

// Done reads the clef field and the task splits the chord onto two new
// staves below, one undo step; the next opening shows the clefs read.
TEST_F (CExplodeDlgTest, DoneExplodesWithTheTypedClefs)
{
    Build (m_score, 1, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        MeasureDialogs::Perform<CExplodeDlg> (CExplodeTask::COMMAND, [] (CExplodeDlg& dialog) {
            EXPECT_EQ (dialog.m_clefs.getText(), "");
            EXPECT_TRUE (dialog.m_directions[0].getToggleState());
            dialog.m_extras[2].triggerClick();
            dialog.m_onePerStaff.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
            EXPECT_TRUE (dialog.m_extras[2].getToggleState());
            EXPECT_FALSE (dialog.m_extras[1].getToggleState());
            MeasureDialogs::Type (dialog.m_clefs, "0x1");
            const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (picture, "ExplodeTrackDialog.png");
            dialog.buttonClicked (&dialog.m_done);
        }, 0);
    });
    EXPECT_EQ (m_score.GetNumTracks(), 3);
    EXPECT_EQ (Clefs(), (std::vector<int> { 0, 1, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ (gExplodeExtras, 2);
    EXPECT_TRUE (gExplodeOnePerStaff);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Explode Track");

    MeasureDialogs::Perform<CExplodeDlg> (CExplodeTask::COMMAND, [] (CExplodeDlg& dialog) {
        EXPECT_EQ (dialog.m_clefs.getText(), "01");
        EXPECT_TRUE (dialog.m_onePerStaff.getToggleState());
        dialog.buttonClicked (&dialog.m_cancel);
    }, 0);
}
