// "Set Measure Numbers" under Xvfb, opened by the measure-number command
// through the command router and worked from a timer inside its modal
// loop: the part-score form, the states the record gives the controls, what
// the fields store, the drags on the staff drawing, and Done and Cancel.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CBarNumber.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CBarNumberTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/itemdialogs/CBarNumDlg.h"
#include "ui/itemdialogs/CPositionPane.h"
#include "ui/itemdialogs/MeasureDialogsTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    constexpr int BARNUM_SET = CBarNumberTask::SET_COMMAND;

    class CBarNumDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gLayoutDialogLinks.runBarNumDlg = RunBarNumDlg;
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The measure's own measure-number item, or null.
        static CBarNumber* OwnItem (CScore& score, int bar)
        {
            CBar* measure = score.GetBar (bar);
            measure->LinkItems();
            return static_cast<CBarNumber*> (measure->GetBarNumberItem (true));
        }

        // A drag on the staff drawing from one point to another, in steps.
        static void Drag (CPositionPane& pane, juce::Point<int> from, juce::Point<int> to)
        {
            const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            pane.mouseDown (MouseEvents::At (pane, from, pressed));
            for (int k = 1; k <= 4; ++k)
                pane.mouseDrag (MouseEvents::At (pane, from + (to - from) * k / 4, pressed));
            pane.mouseUp (MouseEvents::At (pane, to, pressed));
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
    };
}

// Done stores what the fields hold, in one undo step: 5 typed as the start
// number of measure 0 gives the offset 4, a three-character prefix keeps
// its first two, the interval, the letters and their start letter.
TEST_F (CBarNumDlgTest, DoneStoresTheFieldsInOneUndoStep)
{
    CScore score;
    TaskFixture::Build (score, 2, 4, {});
    score.SetCurPosition (0, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] {
        MeasureDialogs::Perform<CBarNumDlg> (BARNUM_SET, [] (CBarNumDlg& d) {
            EXPECT_EQ (d.getParentComponent()->getHeight(), CBarNumDlg::FRAME_HEIGHT);
            EXPECT_EQ (d.m_start.getText(), "1");
            EXPECT_TRUE (d.m_tracks.isEnabled()) << "two tracks";
            DialogWork::Type (d.m_start, "5");
            d.m_prefix.setText ("Bar", juce::sendNotificationSync);
            DialogWork::Click (d, d.m_intervals[CBarNumber::EVERY_INTERVAL]);
            DialogWork::Type (d.m_interval, "4");
            DialogWork::Click (d, d.m_startWith);
            d.m_startLetter.setText ("c", juce::sendNotificationSync);
            DialogWork::Click (d, d.m_letterStyles[1]);
            DialogWork::Click (d, d.m_justifications[2]);
            DialogWork::Click (d, d.m_enclosure);
            DialogWork::Click (d, d.m_onBottom);
            d.m_done.triggerClick();
        });
    });
    EXPECT_EQ (score.GetUndoText(), "Undo Set Measure Number");
    const CBarNumber* item = OwnItem (score, 0);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->m_numberOffset, 4);
    EXPECT_EQ (item->m_prefix0, 'B');
    EXPECT_EQ (item->m_prefix1, 'a');
    EXPECT_EQ (item->m_kind, CBarNumber::EVERY_INTERVAL);
    EXPECT_EQ (item->m_interval, 4);
    EXPECT_TRUE (item->UsesChar());
    EXPECT_EQ (item->m_startChar, 'c');
    EXPECT_FALSE (item->DoublesUp());
    EXPECT_EQ (item->GetJustification(), 2);
    EXPECT_TRUE (item->ShowsEnclosure());
    EXPECT_EQ (item->m_onBottom, 1);
    EXPECT_EQ (item->GetText (0, 0), "Bac");
}

// The controls follow the record: "System" greys the interval field and
// the unlabelled radio frees it; without "Start with" the letter styles and
// the start letter are greyed; "Show at start of section" is the item's
// hidden flag turned round. Cancel leaves the score as it was.
TEST_F (CBarNumDlgTest, ControlsFollowTheRecordAndCancelChangesNothing)
{
    CScore score;
    TaskFixture::Build (score, 1, 3, {});
    score.SetCurPosition (0, 0, 1, 0);
    const TaskFixture::TState before = TaskFixture::Capture (score);
    MeasureDialogs::Perform<CBarNumDlg> (BARNUM_SET, [] (CBarNumDlg& d) {
        EXPECT_FALSE (d.m_tracks.isEnabled()) << "one track: nothing to choose";
        EXPECT_TRUE (d.m_intervals[CBarNumber::FIRST_OF_SYSTEM].getToggleState());
        EXPECT_FALSE (d.m_interval.isEnabled());
        DialogWork::Click (d, d.m_intervals[CBarNumber::EVERY_INTERVAL]);
        EXPECT_TRUE (d.m_interval.isEnabled());
        EXPECT_FALSE (d.m_intervals[CBarNumber::FIRST_OF_SYSTEM].getToggleState());
        DialogWork::Click (d, d.m_intervals[CBarNumber::FIRST_OF_SYSTEM]);
        EXPECT_FALSE (d.m_interval.isEnabled());

        EXPECT_FALSE (d.m_startWith.getToggleState());
        EXPECT_FALSE (d.m_startLetter.isEnabled());
        EXPECT_FALSE (d.m_letterStyles[0].isEnabled());
        EXPECT_FALSE (d.m_letterStyles[1].isEnabled());
        DialogWork::Click (d, d.m_startWith);
        EXPECT_TRUE (d.m_startLetter.isEnabled());
        EXPECT_TRUE (d.m_letterStyles[0].getToggleState()) << "a new record doubles up";

        EXPECT_TRUE (d.m_showAtStart.getToggleState());
        DialogWork::Click (d, d.m_showAtStart);
        EXPECT_TRUE (d.m_task.GetTemplate().IsHidden());
        d.m_cancel.triggerClick();
    });
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
}

// On a part score the dialog is 276 high with only the "Display",
// "Interval" and "Position" groups.
TEST_F (CBarNumDlgTest, PartScoreFormIsShort)
{
    CScore main;
    TaskFixture::Build (main, 1, 4, {});
    CScore part;
    TaskFixture::Build (part, 1, 4, {});
    const TaskFixture::TShownPart shown (main, part);
    part.SetCurPosition (0, 0, 0, 0);
    MeasureDialogs::Perform<CBarNumDlg> (BARNUM_SET, [] (CBarNumDlg& d) {
        EXPECT_TRUE (d.IsPartScore());
        EXPECT_EQ (d.getParentComponent()->getHeight(), CBarNumDlg::PART_FRAME_HEIGHT);
        for (juce::Component* shownGroup : { static_cast<juce::Component*> (&d.m_display), static_cast<juce::Component*> (&d.m_intervalGroup),
                                             static_cast<juce::Component*> (&d.m_position) })
            EXPECT_EQ (shownGroup->getParentComponent(), &d);
        for (juce::Component* absent : { static_cast<juce::Component*> (&d.m_text), static_cast<juce::Component*> (&d.m_characters),
                                         static_cast<juce::Component*> (&d.m_start), static_cast<juce::Component*> (&d.m_tracks),
                                         static_cast<juce::Component*> (&d.m_onTop) })
            EXPECT_EQ (absent->getParentComponent(), nullptr);
        d.m_cancel.triggerClick();
    });
}

// Dragging the marker to the far right puts the number at the end with the
// offset counted back from the end barline; a second drag starts where it
// is pressed (the marker moves by the pointer's movement, not to the
// press); a drag far above the staff moves nothing; and the vertical offset
// stops at the 16-bit field's end.
TEST_F (CBarNumDlgTest, DragsOnTheStaffDrawing)
{
    CBarNumber record {};
    record.m_vOffset = -300;
    CPositionPane pane (record);
    pane.setSize (160, 90);
    const CPositionPane::TPlaces places = pane.GetPlaces();
    ASSERT_EQ (places.endBar, 160 - 10 - 16);

    const juce::Point<int> marker = pane.GetMarker().getCentre();
    Drag (pane, marker, { 145, marker.y });
    EXPECT_EQ (record.GetPosition(), 2);
    const int fromEnd = places.endBar - pane.GetMarker().getCentreX();
    EXPECT_EQ (record.m_hOffset, fromEnd * 16);
    EXPECT_EQ (fromEnd, places.endBar - 145) << "the marker followed the pointer";

    // Pressed left of the marker, dragged 40 to the left: the marker goes 40
    // to the left of where it was, not to the press, and lands between the
    // guides, where the number counts from the middle.
    const int before = pane.GetMarker().getCentreX();
    Drag (pane, { 60, 40 }, { 20, 40 });
    EXPECT_EQ (pane.GetMarker().getCentreX(), before - 40);
    EXPECT_EQ (record.GetPosition(), 1);
    EXPECT_EQ (record.m_hOffset, (before - 40 - places.centre) * 16);

    const CBarNumber kept = record;
    Drag (pane, { 80, 0 }, { 40, 0 });
    EXPECT_EQ (record.m_hOffset, kept.m_hOffset) << "a drag 34 pixels above the staff is ignored";

    record.m_vOffset = 32700;
    Drag (pane, { 80, 40 }, { 80, 80 });
    EXPECT_EQ (record.m_vOffset, 32767);
}
