// Views shown one after the other in the running program, then an edit on
// the page: the data view (track list and graphic editor) and the linear
// strip each paint through the program's drawing object and must leave it as
// they found it. Afterwards a double-click on a forte still opens "Edit
// Dynamic" pointing at it, and Done files the edit: the dialog measures the
// forte on the measuring context, not on a paint that has ended.

#include "app/CMainView.h"
#include "app/CGraphicViewContainer.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CDynamic.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/ProgramFixture.h"
#include "support/QuarterPieces.h"
#include "support/ScenarioClicks.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CDynamicDlg.h"

#include <gtest/gtest.h>

namespace
{
    class ViewSwitchScenariosTest : public ProgramFixture
    {
    protected:
        // One part of one 4/4 measure of quarters with a forte under it.
        static juce::String Document()
        {
            return QuarterPieces::Document (
                "Flute", { { "<direction placement=\"below\"><direction-type><dynamics><f/></dynamics></direction-type></direction>",
                             { "C", "E", "G", "E" } } });
        }

        static CDynamic* Forte()
        {
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == DYNAMIC_OBJ)
                    return static_cast<CDynamic*> (item);
            return nullptr;
        }

        // Whatever the window has to paint, painted now by its own peer.
        static void PaintPendingNow()
        {
            if (auto* peer = gMainWindow->getPeer())
                peer->performAnyPendingRepaintsNow();
        }

        // The data view opened, painted and closed again; then the strip.
        void ShowEveryView()
        {
            ASSERT_TRUE (Perform (CMD_DATA_VIEW));
            CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
            ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.isShowing(); })) << "the data view shows";
            PaintPendingNow();
            ASSERT_TRUE (Perform (CMD_DATA_VIEW));
            ASSERT_TRUE (RunLoopUntil ([] { return ! gMainView->IsDataViewShown(); })) << "back on the page";
            ASSERT_NE (PaintedPagePane (0), nullptr);

            ASSERT_TRUE (Perform (CMD_PAGE_LINEAR_VIEW));
            ASSERT_TRUE (RunLoopUntil ([] { return Score()->IsLinearView(); })) << "the strip shows";
            PaintPendingNow();
            ASSERT_TRUE (Perform (CMD_PAGE_LINEAR_VIEW));
            ASSERT_TRUE (RunLoopUntil ([] { return ! Score()->IsLinearView(); })) << "the pages again";
            PaintPendingNow();
        }
    };
}

TEST_F (ViewSwitchScenariosTest, DoubleClickedDynamicAfterEveryViewOpensItsDialog)
{
    const auto source = m_root.getChildFile ("Forte.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_NE (Forte(), nullptr);

    ASSERT_NO_FATAL_FAILURE (ShowEveryView());
    EXPECT_EQ (gArtist->GetGraphics(), nullptr) << "a view left its paint's context with the drawing object";

    juce::Rectangle<int> forteBox;
    Score()->GetTrkBar (0, 0)->LinkChain();
    Forte()->GetBounds (forteBox);
    ASSERT_FALSE (forteBox.isEmpty());
    const juce::Rectangle<int> forteOnScreen = PagePane (0)->localAreaToGlobal (forteBox);

    bool done = false;
    juce::Rectangle<int> target;
    AnswerDialog<CDynamicDlg> ("Edit Dynamic", [&] (CDynamicDlg& dialog) {
        target = dialog.m_frame.m_target;
        EXPECT_TRUE (TickNow (dialog.m_boxes[CDynamicDlg::PARENTHESES]));
        ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
    });
    ClickPage (0, forteBox.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }));
    EXPECT_TRUE (target.intersects (forteOnScreen)) << "the call-out points at " << target.toString();
    EXPECT_EQ (Forte()->m_enclosure, CDynamic::ENCLOSURE_PARENS);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Dynamic");
}
