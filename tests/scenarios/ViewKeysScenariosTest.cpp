// The views and keys of the assembled program: the page keys walking the
// pages of a score through the main window.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    class ViewKeysScenariosTest : public ProgramFixture
    {
    protected:
        // Whether the pane of the page is the one at the top left of the
        // score view: its corner as close to the view's corner as the
        // scroll range lets it come.
        static bool PageAtTopLeft (int page)
        {
            auto* pane = PagePane (page);
            if (pane == nullptr)
                return false;
            auto& viewport = gMainView->GetViewport();
            const auto corner = pane->getBounds().getTopLeft();
            const auto* viewed = viewport.getViewedComponent();
            const int maxX = viewed != nullptr ? std::max (0, viewed->getWidth() - viewport.getViewWidth()) : 0;
            const int maxY = viewed != nullptr ? std::max (0, viewed->getHeight() - viewport.getViewHeight()) : 0;
            return ViewPosition() == juce::Point<int> (std::min (corner.x, maxX), std::min (corner.y, maxY));
        }
    };
}

// Page Down brings the next page of the score to the top left of the view,
// Page Up the one before, each stopping at the score's end (Page Up on the
// first page, with the view at its start, has nothing to do).
TEST_F (ViewKeysScenariosTest, PageDownAndPageUpWalkThePages)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const int pages = Score()->GetNumPages();
    ASSERT_GE (pages, 2);
    ASSERT_EQ (GetCurrentPage(), 0);

    for (int page = 1; page <= pages; ++page)
    {
        const bool taken = PressKey ("PageDown");
        EXPECT_TRUE (taken || page == pages) << "Page Down " << page;
        RunLoop (30);
        const int expected = std::min (page, pages - 1);
        EXPECT_EQ (GetCurrentPage(), expected) << "after " << page << " x Page Down";
        EXPECT_TRUE (PageAtTopLeft (expected)) << "after " << page << " x Page Down";
    }

    for (int page = pages - 2; page >= -1; --page)
    {
        const bool taken = PressKey ("PageUp");
        EXPECT_TRUE (taken || page < 0) << "Page Up to " << page;
        RunLoop (30);
        const int expected = std::max (page, 0);
        EXPECT_EQ (GetCurrentPage(), expected) << "Page Up to " << page;
        EXPECT_TRUE (PageAtTopLeft (expected)) << "Page Up to " << page;
    }
}
