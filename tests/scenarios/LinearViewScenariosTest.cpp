// The linear view of the assembled program: a score in two sharps switched
// to one strip and back to pages the ways a person does (the zoom box's
// entries and the Windows menu's Linear View command), judged by the panes
// and the layout of the score area and by what the screen shows.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CMiddleContainer.h"
#include "app/CPagePane.h"
#include "app/CRuler.h"
#include "app/CScoreView.h"
#include "ui/controls/CSplitter.h"
#include "app/CTransport.h"
#include "app/CTransportMenus.h"
#include "app/CommandIds.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "platform/CWindowEvents.h"
#include "prefs/TPrefs.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/XScreen.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CDialog.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    // The key chooser's place of D major (two sharps).
    constexpr int D_MAJOR_CHOICE = 10;

    class LinearViewScenariosTest : public ProgramFixture
    {
    protected:
        // File > New on a template with the New Score dialog's key button
        // answered in its chooser; true when the score is shown.
        bool NewScoreInKey (const juce::String& templateName, int keyChoice)
        {
            return NewScoreFromTemplate (templateName, [keyChoice] (CNewScoreDlg& dialog) {
                EXPECT_TRUE (ChooseKeyInNewScoreDialog (dialog, keyChoice));
            });
        }

        // The zoom box pressed, its menu walked with the arrow key to the
        // entry of that text and taken with Return, as a person does from
        // the keyboard once the menu is open.
        testing::AssertionResult ChooseFromZoomBox (const juce::String& text)
        {
            bool found = false;
            const juce::PopupMenu menu = CTransportMenus::BuildViewMenu();
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next() && ! found;)
                found = it.getItem().isEnabled && it.getItem().text == text;
            if (! found)
                return testing::AssertionFailure() << "the zoom box offers no " << text;

            // The framework shuts an open menu when one of its titled
            // windows hears of a move or restack (a title bar dragged). The
            // server's answers to what the program did before the menu (a
            // window raised, a view rebuilt) can sit read and kept in the
            // framework's queue until the next event comes in, which is the
            // new menu's own: they are handed out here first, as a person's
            // next mouse move would.
            CWindowEvents::SendWakeMessage();
            RunPostedMessages();

            // The box clicked with the pointer and its entry clicked: a
            // count of arrow keys would start from whichever entry the
            // menu lit first (the pointer may rest where the menu opens).
            if (! ClickNow (gMainView->GetTransport().m_viewMenu))
                return testing::AssertionFailure() << "the zoom box was never clicked";
            auto done = std::make_shared<bool> (false);
            auto chosen = std::make_shared<bool> (false);
            ScenarioClicks::ClickThroughMenu (juce::StringArray (text), [done, chosen] (bool clicked) {
                *chosen = clicked;
                *done = true;
            });
            if (! RunLoopUntil ([done] { return *done; }))
                return testing::AssertionFailure() << "the zoom box's menu step never ended";
            if (! *chosen)
                return testing::AssertionFailure() << "the zoom box's menu took no click on " << text;
            if (! RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }))
                return testing::AssertionFailure() << "the zoom box's menu stays open";
            RunPostedMessages();
            return testing::AssertionSuccess();
        }

        // The page panes that are children of the score view and visible.
        static int VisiblePanes()
        {
            int count = 0;

            for (auto* child : gMainView->GetScoreView().getChildren())
                if (dynamic_cast<CPagePane*> (child) != nullptr && child->isVisible())
                    ++count;

            return count;
        }

        // The screen over a component shows what the window paints there now:
        // nothing of an earlier picture is left standing. On a difference both
        // pictures are kept beside the program under the name.
        static testing::AssertionResult ScreenShowsWhatIsPainted (juce::Component& component, const juce::String& name)
        {
            RunPostedMessages();
            auto& window = *gMainWindow;
            const auto inWindow = window.getLocalArea (&component, component.getLocalBounds()).getIntersection (window.getLocalBounds());
            juce::Image screen;
            juce::Image painted;
            double differing = 1.0;
            // A loaded machine shows a repaint late: the screen is read again,
            // each repaint still waiting painted first, and a picture that
            // never comes still fails.
            RunLoopUntil (
                [&]
                {
                    PaintPendingNow();
                    screen = XScreen::Grab (window.localAreaToGlobal (inWindow));
                    painted = window.createComponentSnapshot (inWindow, true, 1.0f);
                    differing = XScreen::DifferingShare (screen, painted, 40);
                    return ! screen.isValid() || differing <= 0.005;
                });

            if (! screen.isValid())
                return testing::AssertionFailure() << "the screen cannot be read";
            if (differing <= 0.005)
                return testing::AssertionSuccess();

            TestEnvironment::WritePictureBesideProgram (screen, name + "-screen.png");
            TestEnvironment::WritePictureBesideProgram (painted, name + "-painted.png");
            return testing::AssertionFailure() << name << ": " << differing * 100.0
                                               << "% of the pixels on the screen differ from what the window paints there";
        }

        // The score pane takes the whole middle container: no lower pane
        // or splitter shares it.
        static void ExpectScorePaneAlone()
        {
            auto& middle = gMainView->GetMiddleContainer();
            EXPECT_FALSE (gMainView->GetGraphicContainer().isVisible()) << "a lower pane shows";
            EXPECT_EQ (gMainView->GetScorePane().getHeight(), middle.getHeight() - 4);
        }

        // The linear strip: the graphic editor opens below it exactly when
        // the preference asks for it; otherwise the strip is alone.
        static void ExpectLinearPanes()
        {
            if (! gPrefs.m_linearHasData)
                return ExpectScorePaneAlone();
            EXPECT_TRUE (gMainView->GetGraphicContainer().isVisible()) << "the graphic editor is missing";
            EXPECT_LT (gMainView->GetScorePane().getHeight(), gMainView->GetMiddleContainer().getHeight() - 4);
        }

        // The runs of inked columns of the first staff's upper row in a
        // picture of the pane, from x0 to x1: a column is inked when more of
        // it is dark than the staff lines alone make dark.
        static std::vector<juce::Range<int>> InkRuns (const juce::Image& picture, const CStaff& staff, int x0, int x1)
        {
            const int top = staff.GetTopLineY (0) - 12;
            const int bottom = staff.GetBottomLineY (0) + 12;
            const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
            std::vector<int> dark;

            for (int x = x0; x < x1; ++x)
            {
                int count = 0;

                for (int y = top; y <= bottom; ++y)
                    if (pixels.getPixelColour (x, y).getPerceivedBrightness() < 0.5f)
                        ++count;

                dark.push_back (count);
            }

            const int lines = *std::min_element (dark.begin(), dark.end());
            std::vector<juce::Range<int>> runs;

            for (int i = 0; i < static_cast<int> (dark.size()); ++i)
            {
                if (dark[static_cast<size_t> (i)] <= lines + 1)
                    continue;

                if (! runs.empty() && runs.back().getEnd() == x0 + i)
                    runs.back().setEnd (x0 + i + 1);
                else
                    runs.push_back ({ x0 + i, x0 + i + 1 });
            }

            return runs;
        }

        // The opening of the first staff: clef, key signature and meter
        // stand apart, the meter clear of the key's last sharp.
        static void ExpectOpeningApart (CPagePane& pane, const juce::String& view)
        {
            const auto picture = pane.createComponentSnapshot (pane.getLocalBounds(), true, 1.0f);
            const CBar& first = *Score()->GetBar (0);
            const CLine& line = *first.GetLine();
            const CStaff& staff = *line.GetStaff (0);
            const int x0 = std::max (0, line.GetLeft() + 2);
            const int x1 = std::min (picture.getWidth(), first.GetLeft() + first.GetWidth() / 3);
            const auto runs = InkRuns (picture, staff, x0, x1);
            juce::String seen;

            for (const auto& run : runs)
                seen << "[" << run.getStart() << "," << run.getEnd() << ") ";

            ASSERT_GE (runs.size(), 3u) << view << ": clef, key and meter apart; inked runs " << seen;
            EXPECT_GE (runs[2].getStart() - runs[1].getEnd(), 4) << view << ": room between the key and the meter; " << seen;
        }
    };
}

// The zoom box's Linear View shows the score as one strip in a score area of
// its own, with nothing of the page left on the screen and the key clear of
// the meter; its Page View brings the page back whole, at full height, with
// the rulers drawn afresh.
TEST_F (LinearViewScenariosTest, ZoomBoxSwitchesToTheStripAndBack)
{
    ASSERT_TRUE (NewScoreInKey ("Piano", D_MAJOR_CHOICE));
    ASSERT_GE (Score()->GetNumPages(), 2);
    ASSERT_EQ (Score()->GetLine (0)->GetStaff (0)->m_key, 9) << "D major";
    ASSERT_NE (PagePane (0), nullptr);
    ExpectOpeningApart (*PagePane (0), "page view");
    ASSERT_TRUE (ScoreSettled());

    ASSERT_TRUE (ChooseFromZoomBox ("Linear View"));
    // The menu's choice comes through a posted call; a loaded machine runs it late.
    ASSERT_TRUE (RunLoopUntil ([] { return Score()->IsLinearView(); }));
    TestEnvironment::WritePictureBesideProgram (ScreenOf (*gMainWindow), "linear-view.png");
    EXPECT_EQ (VisiblePanes(), 1) << "one strip";
    ASSERT_NE (PagePane (0), nullptr);
    EXPECT_EQ (PagePane (1), nullptr);
    ExpectLinearPanes();
    EXPECT_TRUE (ScreenShowsWhatIsPainted (gMainView->GetScorePane(), "linear-view"));
    ExpectOpeningApart (*PagePane (0), "linear view");

    ASSERT_TRUE (ChooseFromZoomBox ("Page View"));
    ASSERT_TRUE (RunLoopUntil ([] { return ! Score()->IsLinearView(); }));
    TestEnvironment::WritePictureBesideProgram (ScreenOf (*gMainWindow), "page-view-again.png");
    EXPECT_EQ (VisiblePanes(), Score()->GetNumPages());
    ExpectScorePaneAlone();
    auto& viewport = gMainView->GetViewport();
    EXPECT_EQ (PagePane (0)->getHeight(), Score()->GetPageHeight() + 2) << "the page at its full height";
    EXPECT_EQ (viewport.getBottom(), gMainView->GetScorePane().getHeight() - 2) << "the viewport down to the pane's foot";
    EXPECT_TRUE (ScreenShowsWhatIsPainted (gMainView->GetScorePane(), "page-view-again"));
}

// The Windows menu's Linear View command switches the same way, and again
// back to pages.
TEST_F (LinearViewScenariosTest, WindowsMenuLinearViewSwitchesBothWays)
{
    ASSERT_TRUE (NewScoreInKey ("Piano", D_MAJOR_CHOICE));
    ASSERT_TRUE (ScoreSettled());

    ASSERT_TRUE (Perform (CMD_PAGE_LINEAR_VIEW));
    ASSERT_TRUE (Score()->IsLinearView());
    EXPECT_EQ (VisiblePanes(), 1);
    ExpectLinearPanes();
    EXPECT_TRUE (ScreenShowsWhatIsPainted (gMainView->GetScorePane(), "windows-linear-view"));

    ASSERT_TRUE (Perform (CMD_PAGE_LINEAR_VIEW));
    ASSERT_FALSE (Score()->IsLinearView());
    EXPECT_EQ (VisiblePanes(), Score()->GetNumPages());
    EXPECT_EQ (PagePane (0)->getHeight(), Score()->GetPageHeight() + 2);
    EXPECT_TRUE (ScreenShowsWhatIsPainted (gMainView->GetScorePane(), "windows-page-view-again"));
}

// From the strip into the data view (Windows > Data View) and back to pages
// with one press of the tool bar's page/linear button, as its tooltip
// "Switch to Page View" promises: the score view comes back in page view,
// whole pages on the screen, not the data view with its score switched
// behind it. From the data view with the score in pages, Windows > Score
// View brings the pages back too.
TEST_F (LinearViewScenariosTest, PageLinearButtonLeadsBackToPagesFromTheDataView)
{
    ASSERT_TRUE (NewScoreInKey ("Piano", D_MAJOR_CHOICE));
    ASSERT_TRUE (ScoreSettled());
    CTransport& transport = gMainView->GetTransport();

    ASSERT_TRUE (Perform (CMD_PAGE_LINEAR_VIEW));
    ASSERT_TRUE (Score()->IsLinearView());
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    ASSERT_TRUE (gMainView->IsDataViewShown());
    TestEnvironment::WritePictureBesideProgram (ScreenOf (*gMainWindow), "view-switch-data-view.png");
    EXPECT_TRUE (transport.m_pageLinearBtn.isEnabled());
    EXPECT_TRUE (transport.m_dataViewBtn.getToggleState()) << "the data view button shows the data view";
    EXPECT_FALSE (transport.m_scoreViewBtn.getToggleState());
    EXPECT_EQ (transport.m_pageLinearBtn.getTooltip().upToFirstOccurrenceOf (" (", false, false), "Switch to Page View");

    ScenarioClicks::ClickWithPointer (transport.m_pageLinearBtn, [] {});
    ASSERT_TRUE (RunLoopUntil ([] { return gMainView->IsScoreViewShown() && ! Score()->IsLinearView(); }))
        << "score view " << gMainView->IsScoreViewShown() << ", linear " << Score()->IsLinearView();
    ASSERT_TRUE (ScoreSettled());
    TestEnvironment::WritePictureBesideProgram (ScreenOf (*gMainWindow), "view-switch-page-again.png");
    EXPECT_EQ (VisiblePanes(), Score()->GetNumPages());
    EXPECT_TRUE (ScreenShowsWhatIsPainted (gMainView->GetScorePane(), "view-switch-page-again"));
    EXPECT_TRUE (transport.m_scoreViewBtn.getToggleState());
    EXPECT_FALSE (transport.m_dataViewBtn.getToggleState());
    EXPECT_FALSE (transport.m_pageLinearBtn.getToggleState());
    EXPECT_EQ (transport.m_pageLinearBtn.getTooltip().upToFirstOccurrenceOf (" (", false, false), "Switch to Linear View");

    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    ASSERT_TRUE (gMainView->IsDataViewShown());
    ASSERT_TRUE (Perform (CMD_SCORE_VIEW));
    EXPECT_TRUE (gMainView->IsScoreViewShown());
    EXPECT_FALSE (Score()->IsLinearView());
    EXPECT_EQ (VisiblePanes(), Score()->GetNumPages());
}
