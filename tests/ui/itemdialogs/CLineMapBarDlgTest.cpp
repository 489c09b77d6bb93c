// "Staff Map" under Xvfb: the staff box painted and pressed on its own, and
// the dialog opened from the page's measure menu as a person opens it,
// worked from a timer inside its modal loop: what it opens with, what Done
// and Cancel leave in the score.

#include "app/CPagePane.h"
#include "app/PageContextMenu.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "support/ToolPress.h"
#include "tasks/edit/CTrkLineMapTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/itemdialogs/CLineMapBarDlg.h"
#include "ui/itemdialogs/CLineMapStaffBox.h"
#include "ui/itemdialogs/MeasureDialogsTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class CLineMapBarDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gLayoutDialogLinks.runLineMapDlg = RunLineMapDlg;
            TaskFixture::Build (m_score, 2, 4, {});
            m_pane.SetPage (0, false);
            m_pane.setSize (m_score.GetPageWidth() + 2, m_score.GetPageHeight() + 2);
            gPageMenuLinks.run = [this] (const TContextMenu& menu, juce::Point<int>) {
                m_menu = menu;
                return PAGE_MENU_STAFF_MAP;
            };
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // "Staff Map..." chosen from the menu of a right click in a measure
        // of a track, the step run on the dialog.
        void ChooseStaffMap (int track, int bar, const std::function<void (CLineMapBarDlg&)>& step)
        {
            const juce::Point<int> at = ToolPress::PressAt (m_score, bar, 600, 0, track);
            m_score.m_context.m_pItem = nullptr;
            MeasureDialogs::Run<CLineMapBarDlg> ([this, at] { ShowPageContextMenu (m_pane, at); }, step);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
        CPagePane m_pane;
        TContextMenu m_menu;
    };

    // A staff box of the dialog's size painted over a mask.
    struct TLineMapBox
    {
        explicit TLineMapBox (std::uint16_t mask)
        {
            box.m_mask = mask;
            box.setBounds (0, 0, 170, 170);
            picture = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
        }

        // A press at a point of the box.
        void Press (juce::Point<int> at) { box.mouseDown (MouseEvents::At (box, at)); }

        CLineMapStaffBox box;
        juce::Image picture;
    };
}

// The vertical line joins the first and the last line drawn; with one line
// or none it runs 20 above and below the middle position (y 60 to 100).
TEST_F (CLineMapBarDlgTest, StaffBoxJoinsTheDrawnLines)
{
    const struct
    {
        const char* name;
        std::uint16_t mask;
        int top;
        int bottom;
    } cases[] = {
        { "one line", 0x0100, 60, 100 },
        { "no line", 0x0000, 60, 100 },
        { "lines 2 and 4", 0x2800, 30, 50 },
        { "five lines", 0x07C0, 60, 100 },
        { "top and bottom", 0x8001, 10, 160 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TLineMapBox box (c.mask);
        EXPECT_EQ (box.box.m_joinTop, c.top);
        EXPECT_EQ (box.box.m_joinBottom, c.bottom);
        // The square of position 7 at the right: filled when drawn.
        const juce::Rectangle<int> square = box.box.m_squares[7];
        EXPECT_EQ (square, juce::Rectangle<int> (170 - 26, 80 - 3, 8, 8));
        const juce::Colour inside = box.picture.getPixelAt (square.getCentreX(), square.getCentreY());
        const juce::Colour background = box.picture.getPixelAt (100, 5);
        EXPECT_EQ (inside != background, (c.mask & 0x0100) != 0);
    }
}

// A press on a square or its one-pixel rim turns its line over; the two
// pixels between two squares are one square's rim each; a press two
// pixels left of the squares turns nothing.
TEST_F (CLineMapBarDlgTest, StaffBoxPressesTurnTheLineUnderThem)
{
    const int x = 170 - 26;
    const struct
    {
        const char* name;
        juce::Point<int> at;
        std::uint16_t expected;
    } cases[] = {
        { "middle square", { x + 4, 80 }, 0x06C0 },
        { "left rim of the middle square", { x - 1, 80 }, 0x06C0 },
        { "gap's upper pixel", { x + 4, 80 + 5 }, 0x06C0 },
        { "gap's lower pixel", { x + 4, 80 + 6 }, 0x0740 },
        { "left of the rims", { x - 2, 80 }, 0x07C0 },
        { "between the staff and the squares", { 100, 80 }, 0x07C0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TLineMapBox box (0x07C0);
        box.Press (c.at);
        EXPECT_EQ (box.box.m_mask, c.expected);
    }
}

// "Staff Map..." in the page's measure menu opens the dialog on the
// clicked track-bar with "Enable" on although its map is off; the clef at
// the end, an offset typed past 100 and the middle line pressed away go on
// that track-bar in one step named "Staff Map", undone exactly.
TEST_F (CLineMapBarDlgTest, MeasureMenuOpensTheMapOfTheClickedTrackBar)
{
    ASSERT_EQ (m_score.GetTrkBar (1, 2)->m_useStaffMap, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        ChooseStaffMap (1, 2, [] (CLineMapBarDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Staff Map");
            EXPECT_EQ (dialog.m_frame.getWidth(), CLineMapBarDlg::WIDTH);
            EXPECT_TRUE (dialog.m_enable.getToggleState());
            EXPECT_FALSE (dialog.m_clefAtEnd.getToggleState());
            EXPECT_EQ (dialog.m_staffBox.m_mask, 0x07C0);
            EXPECT_EQ (dialog.m_startOffset.getText(), "0");
            const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (picture, "StaffMapDialog.png");
            dialog.m_clefAtEnd.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
            EXPECT_TRUE (dialog.m_clefAtEnd.getToggleState());
            MeasureDialogs::Type (dialog.m_startOffset, "150");
            EXPECT_EQ (dialog.m_startOffset.getText(), "100");
            MeasureDialogs::Type (dialog.m_startOffset, "20");
            MeasureDialogs::Type (dialog.m_endOffset, "90");
            dialog.m_staffBox.mouseDown (MouseEvents::At (dialog.m_staffBox, dialog.m_staffBox.m_squares[7].getCentre()));
            EXPECT_EQ (dialog.m_staffBox.m_mask, 0x06C0);
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    const CTrkBar& changed = *m_score.GetTrkBar (1, 2);
    EXPECT_EQ (static_cast<std::uint16_t> (changed.m_lineMap), 0x06C0);
    EXPECT_NE (changed.m_useStaffMap, 0);
    EXPECT_NE (changed.m_clefAtEnd, 0);
    EXPECT_EQ (changed.m_mapStartOffset, 20);
    EXPECT_EQ (changed.m_mapEndOffset, 90);
    EXPECT_EQ (static_cast<std::uint16_t> (m_score.GetTrkBar (0, 2)->m_lineMap), 0x07C0);
    EXPECT_EQ (m_score.GetUndoTask (m_score.GetUndoIndex() - 1)->GetName(), "Staff Map");
    const TContextMenuEntry* entry = FindMenuEntry (m_menu, PAGE_MENU_STAFF_MAP);
    ASSERT_NE (entry, nullptr);
    EXPECT_TRUE (entry->enabled);
}

// Cancel changes nothing and files nothing; without the dialog the menu
// item is greyed.
TEST_F (CLineMapBarDlgTest, CancelChangesNothingAndNoDialogGreysTheItem)
{
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (m_score);
    const int filed = m_score.GetUndoIndex();
    ChooseStaffMap (0, 1, [] (CLineMapBarDlg& dialog) {
        dialog.m_enable.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_FALSE (dialog.m_enable.getToggleState());
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (m_score)), "");

    gLayoutDialogLinks.runLineMapDlg = nullptr;
    gPageMenuLinks.run = [this] (const TContextMenu& menu, juce::Point<int>) {
        m_menu = menu;
        return 0;
    };
    ShowPageContextMenu (m_pane, ToolPress::PressAt (m_score, 1, 600, 0, 0));
    const TContextMenuEntry* entry = FindMenuEntry (m_menu, PAGE_MENU_STAFF_MAP);
    ASSERT_NE (entry, nullptr);
    EXPECT_FALSE (entry->enabled);
}
