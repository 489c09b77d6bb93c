#include "TrkBarFixture.h"

#include "model/items/CurrentChain.h"
#include "model/items/RepaintLinks.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CStaff.h"

namespace
{
    class TrkBarGeometryTest : public TrkBarFixture::Test
    {
    };

    // What the repaint entries were handed.
    struct TQueued
    {
        int kind;
        int page;
        juce::Rectangle<int> area;
    };
    std::vector<TQueued> gTaskRecords;
    std::vector<TQueued> gSelectionRects;

    // Records the entries' calls.
    void InstallRepaintRecorder()
    {
        gTaskRecords.clear();
        gSelectionRects.clear();
        gRepaintLinks.addTaskRecord = [] (CScore*, int kind, int page, int, const juce::Rectangle<int>& area) {
            gTaskRecords.push_back ({ kind, page, area });
        };
        gRepaintLinks.addSelectionRect = [] (CScore*, int page, const juce::Rectangle<int>& area) {
            gSelectionRects.push_back ({ -1, page, area });
        };
    }
}

// A grand staff: the whole track runs from the top line of staff 0 to the
// bottom line of staff 1 and a sixteenth of 16 scaled units below it; each
// staff has its own band; neighbouring measures share an edge; the
// dispatched bounds are the whole track's.
TEST_F (TrkBarGeometryTest, StaffRectsOfAGrandStaff)
{
    Build (1, 2, 2);
    CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
    staff.SetStaffType (1);
    m_score.GetBar (0)->m_xPos = 0;
    m_score.GetBar (0)->m_width = 2400;
    m_score.GetBar (1)->m_xPos = 2400;
    m_score.GetBar (1)->m_width = 3200;

    juce::Rectangle<int> whole, minusOne, upper, lower, next;
    TrkBar (0, 0).GetStaffRect (whole, CTrkBar::ALL_STAVES);
    TrkBar (0, 0).GetStaffRect (minusOne, -1);
    TrkBar (0, 0).GetStaffRect (upper, 0);
    TrkBar (0, 0).GetStaffRect (lower, 1);
    TrkBar (0, 1).GetStaffRect (next, 0);

    const int below = static_cast<int> (staff.Scale (16.0f, 0) * 0.0625f);
    EXPECT_EQ (minusOne, whole);
    EXPECT_EQ (whole.getY(), staff.GetTopLineY (0));
    EXPECT_EQ (whole.getBottom(), staff.GetBottomLineY (1) + below);
    EXPECT_EQ (upper.getY(), whole.getY());
    EXPECT_EQ (upper.getBottom(), staff.GetBottomLineY (0) + below);
    EXPECT_EQ (lower.getY(), staff.GetTopLineY (1));
    EXPECT_EQ (lower.getBottom(), whole.getBottom());
    EXPECT_GT (lower.getY(), upper.getY());

    const CPage& page = *m_score.GetPage (0);
    EXPECT_EQ (whole.getX(), m_score.GetPageLeftMargin (0));
    EXPECT_EQ (whole.getWidth(), page.ScaleSixteenths (2400));
    EXPECT_EQ (next.getX(), whole.getRight());
    EXPECT_EQ (next.getRight(), m_score.GetPageLeftMargin (0) + page.ScaleSixteenths (5600));

    juce::Rectangle<int> bounds;
    static_cast<CScoreItem&> (TrkBar (0, 0)).GetBounds (bounds);
    EXPECT_EQ (bounds, whole);

    // A one-staff track's whole area is its only staff.
    staff.SetStaffType (0);
    TrkBar (0, 0).GetStaffRect (whole, -1);
    EXPECT_EQ (whole, upper);

    // Without a system there is no area.
    CTrkBar loose;
    loose.Initialize (nullptr);
    loose.GetStaffRect (whole, 0);
    EXPECT_TRUE (whole.isEmpty());
}

// The area queued for repaint is grown by 96 sixteenths of the current
// page's unit on every side and goes, as a record of kind 8, to the running
// task and to the selection's list of the current page; nothing is queued
// while no score is shown.
TEST_F (TrkBarGeometryTest, AddUpdateRectQueuesTheGrownArea)
{
    Build (1, 4, 2, 1);
    m_score.GetBar (2)->m_width = 2400;
    InstallRepaintRecorder();
    CTrkBar& t = TrkBar (0, 2);
    t.LinkChain();
    ASSERT_EQ (gCurPage, m_score.GetPage (1));

    CScoreItem& item = t;
    item.AddUpdateRect();
    EXPECT_TRUE (gTaskRecords.empty());

    gScore = &m_score;
    item.AddUpdateRect();
    juce::Rectangle<int> bounds;
    item.GetBounds (bounds);
    const int margin = gCurPage->ScaleSixteenths (96);
    const juce::Rectangle<int> grown = bounds.expanded (margin);
    ASSERT_EQ (gTaskRecords.size(), 1u);
    EXPECT_EQ (gTaskRecords[0].kind, 8);
    EXPECT_EQ (gTaskRecords[0].page, 1);
    EXPECT_EQ (gTaskRecords[0].area, grown);
    ASSERT_EQ (gSelectionRects.size(), 1u);
    EXPECT_EQ (gSelectionRects[0].page, 1);
    EXPECT_EQ (gSelectionRects[0].area, grown);
    gScore = nullptr;

    EXPECT_EQ (item.GetPageNumber(), 1);
    EXPECT_EQ (static_cast<CScoreItem&> (TrkBar (0, 0)).GetPageNumber(), 0);
}
