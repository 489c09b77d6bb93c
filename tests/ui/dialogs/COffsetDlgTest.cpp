// "Set Playback Time" under Xvfb, opened by the playback-time task through
// the command router and worked from a timer inside its modal loop: the
// hold typed as quarters and units (held within its 16 bits), the velocity
// it starts with, Play off muting every selected item, and Cancel.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CGuitarFrame.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/DialogWork.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/COffsetTimeTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/dialogs/COffsetDlg.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
    constexpr int PLAYBACK_TIME_ID = 0x2172;
    using DialogWork::Click;
    using DialogWork::Type;

    class COffsetDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gPlaybackEditDialogLinks.runOffsetDlg = RunOffsetDlg;
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 74 } });
        }

        // A guitar frame at clock 0, selected alone.
        void AddFrame()
        {
            RawItems::TBytes bytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, 100);
            auto& frame = reinterpret_cast<CGuitarFrame&> (bytes[0]);
            frame.InitNew();
            frame.m_velocity = 90;
            CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
            trkBar.LinkChain();
            CBarItem* item = trkBar.InsertItem (RawItems::Item (bytes), false);
            if (item == nullptr)
                throw std::runtime_error ("no room");
            CSelect::Of (m_score).AddItem (item, CSelect::ALL_PARTS, &trkBar, false);
        }

        CGuitarFrame& Frame()
        {
            for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == GUITARFRAME_OBJ)
                    return *static_cast<CGuitarFrame*> (item);
            throw std::runtime_error ("no frame");
        }

        CBarItem& Note (int clock) { return *TaskFixture::HeadAt (m_score, 0, 0, clock); }

        // The command with the dialog worked by the step once it is open.
        void SetPlaybackTime (const std::function<void (COffsetDlg&)>& step)
        {
            DialogWork::WhenOpen<COffsetDlg> (step);
            DoCommand (gOpenScores, PLAYBACK_TIME_ID, -1);
        }

        CScore m_score;
    };
}

// The hold is quarters x 480 + units, at least 1; 99 quarters would pass
// the 16 bits the hold is kept in and stop at 32767. Done with "Hold for"
// gives the selected frame the hold.
TEST_F (COffsetDlgTest, HoldFromQuartersAndUnits)
{
    AddFrame();
    struct TCase
    {
        const char* quarters;
        const char* units;
        int hold;
    };
    const TCase cases[] = { { "2", "120", 1080 }, { "99", "479", 32767 }, { "0", "0", 1 }, { "99", "0", 32767 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (juce::String (c.quarters) + " quarters " + c.units + " units");
        m_score.ClearUndoList();
        TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
            SetPlaybackTime ([&c] (COffsetDlg& dialog) {
                EXPECT_EQ (dialog.m_frame.getName(), "Set Playback Time");
                EXPECT_EQ (dialog.m_velocity.getText(), "90") << "the frame's velocity";
                if (! dialog.m_holdOn.getToggleState())
                    Click (dialog, dialog.m_holdOn);
                Type (dialog.m_holdQuarters, c.quarters);
                Type (dialog.m_holdUnits, c.units);
                EXPECT_EQ (gOffsetSettings.hold, c.hold);
                Click (dialog, dialog.m_done);
            });
        });
        EXPECT_EQ (Frame().m_duration, c.hold);
        EXPECT_TRUE (gOffsetSettings.holdOn);
        CSelect::Of (m_score).AddItem (&Frame(), CSelect::ALL_PARTS, m_score.GetTrkBar (0, 0), false);
    }
}

// With nothing taken from a single item the velocity starts at 80; with
// two notes selected and "Play" off both are muted. Cancel leaves the
// score and the undo list alone but keeps the changed settings.
TEST_F (COffsetDlgTest, PlayOffMutesEverySelectedItemAndCancelKeepsTheSettings)
{
    TaskFixture::Select (m_score, 0, 0, 0);
    TaskFixture::Select (m_score, 0, 0, 480);
    const auto before = TaskFixture::Capture (m_score);
    SetPlaybackTime ([] (COffsetDlg& dialog) {
        EXPECT_EQ (dialog.m_velocity.getText(), "80");
        EXPECT_EQ (dialog.m_holdQuarters.getText(), "1");
        EXPECT_EQ (dialog.m_holdUnits.getText(), "240");
        Type (dialog.m_offset, "-200");
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (gOffsetSettings.offset, -127);

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        SetPlaybackTime ([] (COffsetDlg& dialog) {
            EXPECT_EQ (dialog.m_offset.getText(), "-127");
            EXPECT_FALSE (dialog.m_play.getToggleState());
            Type (dialog.m_offset, "12");
            Click (dialog, dialog.m_done);
        });
    });
    for (const int clock : { 0, 480 })
    {
        EXPECT_TRUE (Note (clock).IsMuted()) << clock;
        EXPECT_EQ (reinterpret_cast<CRawNote&> (Note (clock)).GetPart (0)->m_offsetTime, 12) << clock;
    }
}
