// "Edit Playback Time" through the Edit menu's command, answered as the
// playback-time dialog would, checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CDynamic.h"
#include "items/CGuitarFrame.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/COffsetTimeTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace
{
    constexpr int PLAYBACK_TIME_COMMAND = 0x2172;
    constexpr int OQ = QUARTER_NOTE_INDEX;

    CRawNote& OffsetNoteAt (CScore& score, int clock)
    {
        return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
    }

    // The dialog: what it opened with is kept, then the controls' changes.
    TOffsetSettings gOpenedWith;
    void AnswerOffset (const std::function<void (TOffsetSettings&)>& change)
    {
        gPlaybackEditDialogLinks.runOffsetDlg = [change] (TOffsetSettings& settings) {
            gOpenedWith = settings;
            change (settings);
            return true;
        };
    }

    // A guitar frame at clock 0 of measure 0, selected.
    CGuitarFrame& AddFrame (CScore& score)
    {
        RawItems::TBytes bytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, 100);
        auto& frame = reinterpret_cast<CGuitarFrame&> (bytes[0]);
        frame.InitNew();
        frame.m_velocity = 90;
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        trkBar.LinkChain();
        CBarItem* item = trkBar.InsertItem (RawItems::Item (bytes), false);
        if (item == nullptr)
            throw std::runtime_error ("no room");
        CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, &trkBar, false);
        return *static_cast<CGuitarFrame*> (item);
    }

    CGuitarFrame& FrameOf (CScore& score)
    {
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == GUITARFRAME_OBJ)
                return *static_cast<CGuitarFrame*> (item);
        throw std::runtime_error ("no frame");
    }

    class COffsetTimeTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// Two of a chord's three heads selected: the dialog opens with the second
// selected head's offset and play on; offset 10 reaches those two only.
TEST_F (COffsetTimeTaskTest, SelectedHeadsOfAChord)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, OQ, 67 }, { 0, 0, 0, OQ, 72, true }, { 0, 0, 0, OQ, 76, true } });
    TaskFixture::Select (score, 0, 0, 0);
    CRawNote& note = OffsetNoteAt (score, 0);
    const int offsets[] = { 3, 5, 7 };
    for (int n = 0; n < 3; ++n)
    {
        note.GetPart (n)->m_offsetTime = static_cast<std::int16_t> (offsets[n]);
        note.GetPart (n)->SetSelected (n != 2);
    }
    AnswerOffset ([] (TOffsetSettings& s) { s.offset = 10; });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, PLAYBACK_TIME_COMMAND, 0); });
    EXPECT_EQ (gOpenedWith.offset, 5);
    EXPECT_TRUE (gOpenedWith.play);
    const CRawNote& after = OffsetNoteAt (score, 0);
    EXPECT_EQ (after.GetPart (0)->m_offsetTime, 10);
    EXPECT_EQ (after.GetPart (1)->m_offsetTime, 10);
    EXPECT_EQ (after.GetPart (2)->m_offsetTime, 7);
    EXPECT_FALSE (after.IsMuted());
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Edit Playback Time");
}

// A dynamic takes a negative playback offset and sounds only with Play on;
// Play off mutes every selected item, notes included.
TEST_F (COffsetTimeTaskTest, OffsetAndPlay)
{
    for (const bool play : { true, false })
    {
        SCOPED_TRACE (play ? "play on" : "play off");
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, OQ, 72 }, { 0, 0, 480, OQ, 74 } });
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        ASSERT_TRUE (TaskFixture::InsertDynamicBelow (trkBar, 0, 2000));
        CDynamic& dynamic = TaskFixture::FirstDynamic (trkBar);
        CSelect::Of (score).AddItem (&dynamic, CSelect::ALL_PARTS, &trkBar, false);
        TaskFixture::Select (score, 0, 0, 0);
        AnswerOffset ([play] (TOffsetSettings& s) {
            s.offset = -30;
            s.play = play;
        });
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, PLAYBACK_TIME_COMMAND, 0); });
        const CDynamic& after = TaskFixture::FirstDynamic (*score.GetTrkBar (0, 0));
        EXPECT_EQ (after.m_offsetClock, -30);
        EXPECT_EQ (after.IsMuted(), ! play);
        EXPECT_EQ (OffsetNoteAt (score, 0).IsMuted(), ! play);
        EXPECT_EQ (OffsetNoteAt (score, 0).GetPart (0)->m_offsetTime, -30);
        EXPECT_FALSE (OffsetNoteAt (score, 480).IsMuted());
        gScore = gMainScore = nullptr;
    }
}

// A guitar frame: the dialog opens with its values; a hold of 2 quarters
// and 100 clocks is 1060; an untouched velocity (0) is written as 1; boxes
// left off leave their fields; offsets beyond 8 bits are kept in range.
TEST_F (COffsetTimeTaskTest, GuitarFrame)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    CGuitarFrame& frame = AddFrame (score);
    frame.m_rollStartClock = 4;
    frame.m_rollEndClock = 9;
    frame.m_duration = 300;
    gOffsetSettings.velocity = 0;
    AnswerOffset ([] (TOffsetSettings& s) {
        s.holdOn = true;
        s.hold = 2 * 480 + 100;
        s.velocityOn = true;
        s.velocity = 0;
        s.offset = 200;
        s.play = true;
    });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, PLAYBACK_TIME_COMMAND, 0); });
    EXPECT_EQ (gOpenedWith.hold, 300);
    EXPECT_EQ (gOpenedWith.velocity, 90);
    EXPECT_EQ (gOpenedWith.rollTo, 9);
    const CGuitarFrame& after = FrameOf (score);
    EXPECT_EQ (after.m_duration, 1060);
    EXPECT_EQ (after.m_velocity, 1);
    EXPECT_EQ (after.m_rollStartClock, 4);
    EXPECT_EQ (after.m_rollEndClock, 9);
    EXPECT_EQ (after.m_offsetClock, 127);
    EXPECT_FALSE (after.IsMuted());
}

// Without the dialog, or cancelled, nothing is filed; the settings start
// from their values and come back with the program's reset.
TEST_F (COffsetTimeTaskTest, CancelAndSettings)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, OQ, 72 } });
    TaskFixture::Select (score, 0, 0, 0);
    gPlaybackEditDialogLinks.runOffsetDlg = nullptr;   // the entry emptied: no dialog
    DoCommand (gOpenScores, PLAYBACK_TIME_COMMAND, 0);
    gPlaybackEditDialogLinks.runOffsetDlg = [] (TOffsetSettings& s) {
        s.offset = 20;
        return false;
    };
    DoCommand (gOpenScores, PLAYBACK_TIME_COMMAND, 0);
    EXPECT_EQ (score.GetCurrentTask(), nullptr);
    EXPECT_EQ (OffsetNoteAt (score, 0).GetPart (0)->m_offsetTime, 0);
    EXPECT_FALSE (OffsetNoteAt (score, 0).IsMuted());

    ResetProgramGlobals();
    const TOffsetSettings& s = gOffsetSettings;
    EXPECT_TRUE (s.offsetOn);
    EXPECT_EQ (s.offset, 0);
    EXPECT_FALSE (s.play);
    EXPECT_FALSE (s.holdOn);
    EXPECT_EQ (s.hold, 720);
    EXPECT_FALSE (s.rollOn || s.velocityOn);
    EXPECT_EQ (s.velocity, 0);
}
