// The markers header above the graphic editor in the main view: a press
// reads the measure under the pointer at the editor's zoom and scroll, and
// the header, as tall as its ruler only, leaves the hit lists of the track
// view's rows alone when it paints.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CTrackViewContainer.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/MainViewFixture.h"
#include "support/MouseEvents.h"
#include "ui/graphic/CGraphicDataHeader.h"
#include "ui/graphic/CGraphicViewPort.h"
#include "ui/graphic/CTrackDataHeader.h"

#include <gtest/gtest.h>

namespace
{
    class CGraphicDataHeaderTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            ASSERT_NE (gScore, nullptr);
            ASSERT_GE (gScore->GetNumBars(), 4);
            m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
            ASSERT_TRUE (Graphic().isVisible());
            ASSERT_GT (Header().getWidth(), 0);
        }

        CGraphicViewContainer& Graphic() { return m_view->GetGraphicContainer(); }
        CGraphicDataHeader& Header() { return Graphic().m_dataHeader; }
    };
}

// The editor zoomed and scrolled: a press on its ruler puts the cursor into
// the measure drawn under the pointer, at the editor's zoom, whatever the
// header was last told.
TEST_F (CGraphicDataHeaderTest, PressFindsTheMeasureAtTheEditorsZoomAndScroll)
{
    CGraphicViewPort& port = Graphic().m_viewport;
    struct TCase
    {
        int zoom;
        int measure;
    };
    const TCase cases[] = { { 60, 2 }, { 120, 3 }, { 30, 1 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.zoom);
        port.SetHorizontalZoom (c.zoom);
        const CBar& bar = *gScore->GetBar (c.measure);
        const int viewX = static_cast<int> (bar.m_linearX) - 100;
        port.setViewPosition (viewX, port.getViewPositionY());
        ASSERT_EQ (port.getViewPositionX(), viewX);
        const int x = static_cast<int> (bar.m_linearX + bar.m_linearWidth / 2) - viewX;
        Header().mouseDown (MouseEvents::At (Header(), { x, 10 }));
        Header().mouseUp (MouseEvents::At (Header(), { x, 10 }));
        EXPECT_EQ (gScore->GetContext().m_measure, c.measure);
    }
}

// With the markers row shown, the editor's header (40 pixels, no rows)
// paints the ruler only and keeps the marker and tempo lists the track
// view's header made; the track view's header, with its row, makes them anew.
TEST_F (CGraphicDataHeaderTest, RulerOnlyHeaderKeepsTheRowsHitLists)
{
    EXPECT_EQ (Header().getHeight(), CTrackDataHeader::RULER_HEIGHT);
    gShowMarkers = true;
    TArrangeEntry entry;
    entry.text = "Door slams";
    entry.hitPoint = 0;
    entry.box = { 10, 42, 60, 18 };
    gHeaderMarkers = { entry };
    gHeaderTempoMarks = { THeaderTempoMark {} };

    (void) Header().createComponentSnapshot (Header().getLocalBounds());
    ASSERT_EQ (gHeaderMarkers.size(), 1u);
    EXPECT_EQ (gHeaderMarkers[0].text, "Door slams");
    EXPECT_EQ (gHeaderTempoMarks.size(), 1u);

    CTrackDataHeader& tracks = m_view->GetTrackViewContainer().m_dataHeader;
    tracks.setSize (tracks.getWidth(), CTrackDataHeader::RULER_HEIGHT + CTrackDataHeader::ROW_HEIGHT);
    (void) tracks.createComponentSnapshot (tracks.getLocalBounds());
    EXPECT_TRUE (gHeaderMarkers.empty()) << "a new score has no markers";
    EXPECT_TRUE (gHeaderTempoMarks.empty());
}

// The pointer over the header shows its measure, beat and clock in the
// editor's read-out.
TEST_F (CGraphicDataHeaderTest, PointerPlaceShowsInTheReadOut)
{
    CGraphicViewPort& port = Graphic().m_viewport;
    port.SetHorizontalZoom (20);
    port.setViewPosition (0, port.getViewPositionY());
    const CBar& bar = *gScore->GetBar (2);
    ASSERT_EQ (bar.GetPickupGap(), 0);
    const int x = static_cast<int> (bar.m_linearX) + 48 + 5;   // 10 clocks a pixel
    Header().mouseMove (MouseEvents::At (Header(), { x, 10 }));
    EXPECT_EQ (Graphic().m_info.m_positionLabel.getText(), "3:2:050");
}
