// The multi-measure rest dialog under Xvfb, opened by the multi-rest task
// through the command router and worked from a timer inside its modal
// loop, and its preview painted on its own: the count it opens with, what
// Done and Cancel leave in the score, where the preview draws the rest bar,
// the count and the range.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CMultiRest.h"
#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CMultiBarTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/itemdialogs/CMultiBarDlg.h"
#include "ui/itemdialogs/CMultiBarPane.h"
#include "ui/itemdialogs/MeasureDialogsTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    constexpr int MULTI_BAR_DLG_CREATE = CMultiBarTask::CMD_CREATE_MULTI_REST;
    constexpr int MULTI_BAR_DLG_EDIT = CMultiBarTask::CMD_EDIT_MULTI_REST;

    class CMultiBarDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gLayoutDialogLinks.runMultiBarDlg = RunMultiBarDlg;
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The live multi-measure rests of a track-bar.
        std::vector<CMultiRest*> RestsIn (int bar)
        {
            std::vector<CMultiRest*> rests;
            for (CBarItem* item : m_score.GetTrkBar (0, bar)->m_pItems->GetLiveRecords())
                if (item->m_type == MULTIREST_OBJ)
                    rests.push_back (static_cast<CMultiRest*> (item));
            return rests;
        }

        // The command with the cursor in a measure, the step on its dialog.
        void Open (int bar, int command, const std::function<void (CMultiBarDlg&)>& step)
        {
            m_score.SetCurPosition (0, 0, bar, 0);
            MeasureDialogs::Perform<CMultiBarDlg> (command, step);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };

    // A preview of the usual size painted over a record.
    struct TMultiBarPreview
    {
        explicit TMultiBarPreview (const CMultiRest& rest, int count = 4)
        {
            m_count = count;
            m_info.pCount = &m_count;
            m_info.firstNumber = 10;
            m_info.item = rest;
            m_info.numberFont = { 0, 20, 1, 0 };
            m_info.rangeFont = { 0, 10, 0, 0 };
            m_pane.m_pInfo = &m_info;
            m_pane.setBounds (0, 0, 220, 100);
            m_image = m_pane.createComponentSnapshot (m_pane.getLocalBounds(), true, 1.0f);
        }

        std::int32_t m_count = 4;
        TMultiBarInfo m_info;
        CMultiBarPane m_pane;
        juce::Image m_image;
    };
}

// A new rest: the count and width typed, "Jazz" and "Show range" clicked,
// Done makes the rest in one step named as the command, which undoes
// exactly; the width is the one the next new rest starts from.
TEST_F (CMultiBarDlgTest, NewRestTakesTheTypedCountAndLook)
{
    TaskFixture::Build (m_score, 1, 12, {});
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Open (2, MULTI_BAR_DLG_CREATE, [] (CMultiBarDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getWidth(), CMultiBarDlg::WIDTH);
            EXPECT_EQ (dialog.m_frame.getName(), "Create Multi-Measure Rest");
            EXPECT_EQ (dialog.m_count.getText(), "1");
            EXPECT_EQ (dialog.m_count.m_max, 12);
            EXPECT_TRUE (dialog.m_showNumber.getToggleState());
            EXPECT_TRUE (dialog.m_normal.getToggleState());
            EXPECT_TRUE (dialog.m_thin.getToggleState());
            EXPECT_FALSE (dialog.m_showRange.getToggleState());
            MeasureDialogs::Type (dialog.m_count, "3");
            MeasureDialogs::Type (dialog.m_fill, "5");
            EXPECT_EQ (dialog.m_fill.getText(), "10");
            MeasureDialogs::Type (dialog.m_fill, "60");
            dialog.m_jazz.triggerClick();
            dialog.m_showRange.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
            EXPECT_TRUE (dialog.m_jazz.getToggleState());
            EXPECT_FALSE (dialog.m_normal.getToggleState());
            const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (picture, "MultiRestDialog.png");
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    EXPECT_EQ (m_score.GetBar (2)->m_multiBarAmount, 3);
    ASSERT_EQ (RestsIn (2).size(), 1u);
    const CMultiRest& rest = *RestsIn (2).front();
    EXPECT_TRUE (rest.HasOption (CMultiRest::IS_JAZZ));
    EXPECT_TRUE (rest.HasOption (CMultiRest::SHOW_RANGE));
    EXPECT_EQ (rest.m_pctWidth, 60);
    EXPECT_EQ (gMultiRestWidth, 60);
    EXPECT_EQ (m_score.GetUndoTask (m_score.GetUndoIndex() - 1)->GetName(), "Create Multi-Measure Rest");
}

// Editing a rest of four measures opens with the count 4; its end cap and
// number placement changed and Done change that rest alone, undone
// exactly; Cancel leaves the score as it was and files nothing.
TEST_F (CMultiBarDlgTest, EditingARestOpensWithItsCount)
{
    TaskFixture::Build (m_score, 1, 12, {});
    gLayoutDialogLinks.runMultiBarDlg = [] (CMultiBarTask& task) {
        task.m_numBars = 4;
        return true;
    };
    m_score.SetCurPosition (0, 0, 3, 0);
    DoCommand (gOpenScores, MULTI_BAR_DLG_CREATE, -1);
    ASSERT_EQ (m_score.GetBar (3)->m_multiBarAmount, 4);
    gLayoutDialogLinks.runMultiBarDlg = RunMultiBarDlg;

    const auto editRest = [this] (const std::function<void (CMultiBarDlg&)>& step) {
        m_score.SetCurPosition (0, 0, 3, 0);
        m_score.m_context.m_pItem = RestsIn (3).front();
        MeasureDialogs::Perform<CMultiBarDlg> (MULTI_BAR_DLG_EDIT, step);
    };
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetUndoIndex();
    editRest ([] (CMultiBarDlg& dialog) {
        EXPECT_EQ (dialog.m_count.getText(), "4");
        dialog.m_noCap.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_TRUE (dialog.m_noCap.getToggleState());
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        editRest ([] (CMultiBarDlg& dialog) {
            EXPECT_EQ (dialog.m_count.getText(), "4");
            dialog.m_thick.triggerClick();
            dialog.m_below.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
            EXPECT_TRUE (dialog.m_thick.getToggleState());
            EXPECT_FALSE (dialog.m_thin.getToggleState());
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    ASSERT_EQ (RestsIn (3).size(), 1u);
    EXPECT_EQ (RestsIn (3).front()->GetEndCap(), 1);
    EXPECT_TRUE (RestsIn (3).front()->HasOption (CMultiRest::SHOW_BELOW));
    EXPECT_EQ (m_score.GetBar (3)->m_multiBarAmount, 4);
}

// The rest bar fills its part of the 100-pixel measure about the centre,
// slanted 7 pixels each way in the jazz style.
TEST_F (CMultiBarDlgTest, PreviewBarFillsItsPartOfTheMeasure)
{
    const struct
    {
        int pct;
        bool jazz;
        int left;
        int right;
        int leftY;
        int rightY;
    } cases[] = {
        { 100, false, 60, 160, 50, 50 },
        { 10, false, 105, 115, 50, 50 },
        { 50, true, 85, 135, 57, 43 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pct);
        CMultiRest rest {};
        rest.m_pctWidth = static_cast<std::uint8_t> (c.pct);
        rest.SetOption (CMultiRest::IS_JAZZ, c.jazz);
        TMultiBarPreview preview (rest);
        EXPECT_EQ (preview.m_pane.m_leftX, c.left);
        EXPECT_EQ (preview.m_pane.m_rightX, c.right);
        EXPECT_EQ (preview.m_pane.m_leftY, c.leftY);
        EXPECT_EQ (preview.m_pane.m_rightY, c.rightY);
        EXPECT_EQ (preview.m_pane.m_rightX - preview.m_pane.m_leftX, c.pct);
    }
}

// The count above the staff and the range below it in the measure-number
// font; without the count the range takes its place and its font; the
// vertical offset moves the text in sixteenths.
TEST_F (CMultiBarDlgTest, PreviewRangeTakesTheCountsPlaceWhenTheCountIsHidden)
{
    const std::int16_t numberSize = 20;
    const std::int16_t rangeSize = 10;
    const struct
    {
        const char* name;
        bool hideMain;
        bool below;
        std::int16_t vOffset;
        int numberY;
        int rangeY;           // -2: below the staff's middle
        std::int16_t rangeFontSize;
    } cases[] = {
        { "count above, range below", false, false, 0, 50 - 21 + 2, -2, rangeSize },
        { "count hidden", true, false, 0, -1, 50 - 21 + 2, numberSize },
        { "count hidden, lifted", true, false, -160, -1, 50 - 11 + 2, numberSize },
        { "count below, range above", false, true, 0, -2, 50 - 21, rangeSize },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CMultiRest rest {};
        rest.m_pctWidth = 100;
        rest.m_vOffset = c.vOffset;
        rest.SetOption (CMultiRest::SHOW_RANGE, true);
        rest.SetOption (CMultiRest::HIDE_MAIN, c.hideMain);
        rest.SetOption (CMultiRest::SHOW_BELOW, c.below);
        TMultiBarPreview preview (rest);
        const CMultiBarPane& pane = preview.m_pane;
        if (c.numberY == -2)
        {
            EXPECT_GT (pane.m_numberY, 50);
        }
        else
        {
            EXPECT_EQ (pane.m_numberY, c.numberY);
        }
        if (c.rangeY == -2)
        {
            EXPECT_GT (pane.m_rangeY, 50);
        }
        else
        {
            EXPECT_EQ (pane.m_rangeY, c.rangeY);
        }
        EXPECT_EQ (pane.m_rangeFontUsed.m_size, c.rangeFontSize);
    }
}
