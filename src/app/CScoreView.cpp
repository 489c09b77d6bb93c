/*
 * Keeps a row, column or strip of page panes in step with a score and moves a viewport over them.
 * UpdatePagePanes matches the panes to the pages, stores the score in the view and in the
 * viewport, and calls LayoutPages, which sizes the view and passes the score's current context to
 * ScrollToPosition. The scrolling methods reach the viewport through the global pointer and do
 * nothing while it is null. Places on a page are shifted by the position of its pane before they
 * are compared with the visible area. A change of that area comes back through visibleAreaChanged,
 * which passes it on to the linear header, the graphic editor and the rulers.
 */
#include "app/CScoreView.h"

#include "app/CBlankPagePane.h"
#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "commands/CurrentScore.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "render/CArtist.h"

#include <algorithm>
#include <new>

CScoreView* gScoreView = nullptr;
CScoreViewPort* gScoreViewPort = nullptr;
juce::uint32 gLastMagnifyTime = 0;

namespace
{
    // The room between pages, and between the pages of a facing pair.
    constexpr int PAGE_GAP = 10;
    constexpr int FACING_GAP = 1;
    // The linear view's extra width and the edge column it leaves room for.
    constexpr int LINEAR_EXTRA = 300;
    constexpr int LINEAR_VIEW_EXTRA = 290;
    // Pixels at the left of the visible area that ScrollToPosition treats as covered in the linear
    // view; the horizontal step is shortened by the same amount.
    constexpr int LINEAR_COLUMN = 280;
    constexpr int LINEAR_MEASURE_MARGIN = 279;
    constexpr int MEASURE_MARGIN = 10;
    // A pinch after this pause starts at its own point.
    constexpr juce::uint32 PINCH_PAUSE_MS = 1000;
    // Hand scrolling: pixels per wheel unit.
    constexpr float DRAG_SCROLL_DIVISOR = 225.0f;

    // Whether a rectangle lies wholly inside another.
    bool Inside (const juce::Rectangle<int>& inner, const juce::Rectangle<int>& outer)
    {
        return outer.contains (inner);
    }

    // The size with negative parts taken as 0.
    juce::Rectangle<int> NonNegative (juce::Rectangle<int> r)
    {
        // The top left corner stays in place; only the right and bottom edges can move.
        return r.withSize (std::max (0, r.getWidth()), std::max (0, r.getHeight()));
    }
}

// Named; no panes yet.
CScoreView::CScoreView()
{
    setName ("Score View");
}

// The panes go with the view.
CScoreView::~CScoreView()
{
    DeletePagePanes();

    // A global that already points to another view is left alone.
    if (gScoreView == this)
        gScoreView = nullptr;
}

// The viewport that shows the view.
CScoreViewPort* CScoreView::Port()
{
    return gScoreViewPort;
}

// A page pane bound to page j.
CPagePane* CScoreView::MakePane (CScore& score, int j)
{
    CPage* page = score.IsLinearView() ? &score.m_linePage : score.GetPage (j);
    const bool blank = page != nullptr && page->m_isBlank != 0;
    // The nothrow form turns a failed allocation into null, which UpdatePagePanes reports as
    // false.
    CPagePane* pane = blank ? new (std::nothrow) CBlankPagePane() : new (std::nothrow) CPagePane();

    if (pane == nullptr)
        return nullptr;

    pane->SetPage (j, blank);
    // Adding the pane as a child does not transfer ownership, so the caller must put the returned
    // pointer into m_panes.
    addAndMakeVisible (pane);
    return pane;
}

// See the header.
bool CScoreView::UpdatePagePanes (CScore* score)
{
    if (score == nullptr)
        return true;

    auto* port = Port();
    const auto position = port != nullptr ? port->getViewPosition() : juce::Point<int>();
    const int count = score->GetNumPages();

    // Surplus panes leave from the end, so the index of each remaining pane still equals its page
    // index. With 5 panes and 3 pages, panes 4 and 3 go.
    while (static_cast<int> (m_panes.size()) > count)
    {
        removeChildComponent (m_panes.back().get());
        m_panes.pop_back();
    }

    for (int j = static_cast<int> (m_panes.size()); j < count; ++j)
    {
        CPagePane* pane = MakePane (*score, j);

        if (pane == nullptr)
            return false;

        m_panes.emplace_back (pane);
    }

    // Panes kept from an earlier call may now stand for a page of the other kind, so every slot is
    // compared with its page again.
    for (int k = 0; k < count; ++k)
    {
        CPage* page = score->IsLinearView() ? &score->m_linePage : score->GetPage (k);
        const bool blank = page != nullptr && page->m_isBlank != 0;

        if (m_panes[static_cast<size_t> (k)]->m_bBlankPage != blank)
        {
            removeChildComponent (m_panes[static_cast<size_t> (k)].get());
            m_panes[static_cast<size_t> (k)].reset();
            CPagePane* pane = MakePane (*score, k);

            if (pane == nullptr)
            {
                // Slot k is empty here, and the other methods use the entries without a null
                // check. Cutting the list at k keeps every entry valid; a later call makes the
                // missing panes in the loop above.
                m_panes.erase (m_panes.begin() + k, m_panes.end());
                return false;
            }

            m_panes[static_cast<size_t> (k)].reset (pane);
        }
    }

    // Reached only with a complete set of panes; after a failure the view and the viewport keep
    // the score they had.
    m_pScore = score;

    if (port != nullptr)
        port->m_pScore = score;

    if (gMainView != nullptr)
    {
        gMainView->SetShownScore (score);

        if (gMainView->GetShownScore() != nullptr)
            LayoutPages();
    }

    // Restores the position from before the update, which overrides the scroll to the current
    // position at the end of LayoutPages.
    if (port != nullptr)
        port->setViewPosition (position);

    return true;
}

// See the header.
void CScoreView::LayoutPages()
{
    CScore* score = m_pScore;

    if (score == nullptr)
        return;

    auto* port = Port();
    // Read before the view is resized, because a new size can make the viewport move.
    const auto position = port != nullptr ? port->getViewPosition() : juce::Point<int>();
    int w = score->GetPageWidth();
    int h = score->GetPageHeight();
    const int origin = gPlaybackView ? 3 : 0;
    const bool linear = score->IsLinearView();

    if (! gPlaybackView && gPreviewMode)
        h += 2;
    if (linear)
        w += LINEAR_EXTRA;

    const bool vertical = score->GetViewType() == 1 || score->GetViewFitType() == 1;
    const bool booklet = score->m_settings.showAsBooklet;
    const int n = static_cast<int> (m_panes.size());
    int x = origin;
    int y = origin;

    for (int i = 0; i < n; ++i)
    {
        auto& pane = *m_panes[static_cast<size_t> (i)];

        if (vertical)
        {
            // The pane is 2 pixels larger than the page each way, but y advances by the page
            // height plus 10, so 8 pixels stay free between panes. With h 1000 and origin 0 the
            // panes start at 0, 1010 and 2020.
            pane.setBounds (origin, y, w + 2, h + 2);
            y += h + PAGE_GAP;
        }
        else
        {
            pane.setBounds (x, origin, w + 2, h + 2);
            // In a booklet the first page stands alone and each odd index is followed closely by
            // its partner. With w 600, origin 0 and 4 pages, the panes start at 0, 610, 1211 and
            // 1821. A last page without a partner gets the normal gap, which becomes the margin at
            // the end of the view.
            x += w + (booklet && i % 2 == 1 && i + 1 < n ? FACING_GAP : PAGE_GAP);
        }
    }

    if (gMainView != nullptr)
        gMainView->ShowViewStrips (! gPlaybackView && ! linear, linear);

    const int viewportWidth = port != nullptr ? port->getMaximumVisibleWidth() : getWidth();
    const int viewportHeight = port != nullptr ? port->getMaximumVisibleHeight() : getHeight();

    if (linear)
    {
        // The product is formed in 64 bits because width times zoom can exceed an int. A linear
        // width of 16000 at zoom 100 gives 16000 * 125 / 1600 = 1250 pixels; the fixed quarter
        // used for printing equals zoom 375.
        const int strip = gPrinting ? score->m_linearWidth / 4
                                    : static_cast<int> (static_cast<juce::int64> (score->m_linearWidth)
                                                        * (score->GetZoom() + 25) / 1600);
        score->m_linePage.Relayout();
        setBounds (0, 0, strip + LINEAR_VIEW_EXTRA, h + PAGE_GAP);

        // A step is 80 percent of the viewport less the covered column: 1000 pixels give 520. A
        // viewport of 300 would give -40, so the step is held at 1 or more.
        if (port != nullptr)
            port->setSingleStepSizes (std::max (1, static_cast<int> (0.8 * viewportWidth) - LINEAR_COLUMN), 16);
    }
    else if (vertical)
    {
        // After the loop y is the origin plus n times the page height and gap, so the gap below
        // the last page is already included.
        setBounds (0, 0, w + PAGE_GAP, y);

        // The step follows the smaller of page and viewport, so part of the previous content stays
        // in sight: a page of 1000 in a viewport of 800 gives 640.
        if (port != nullptr)
            port->setSingleStepSizes (16, std::max (1, static_cast<int> (0.8 * std::min (h + PAGE_GAP, viewportHeight))));
    }
    else
    {
        setBounds (0, 0, x, h + PAGE_GAP);

        if (port != nullptr)
            port->setSingleStepSizes (std::max (1, static_cast<int> (0.8 * std::min (w + PAGE_GAP, viewportWidth))), 16);
    }

    // The old position comes back first, so the scroll below starts from there and not from
    // wherever the resize left the viewport.
    if (port != nullptr)
        port->setViewPosition (position);

    if (score->GetNumBars() > 0)
    {
        const TScoreContext& context = score->GetContext();
        ScrollToPosition (context.m_track, context.m_measure, context.m_staff, -1);
    }
}

// See the header.
void CScoreView::DeletePagePanes()
{
    for (auto& pane : m_panes)
        removeChildComponent (pane.get());

    m_panes.clear();
}

// See the header.
void CScoreView::ForgetScore()
{
    DeletePagePanes();
    m_pScore = nullptr;

    // The viewport holds its own pointer to the score. It must be cleared before the resize below,
    // since that can lead to visibleAreaChanged, which uses the pointer.
    if (auto* port = Port())
        port->m_pScore = nullptr;

    setSize (0, 0);
}

// See the header.
CPagePane* CScoreView::GetPagePane (int index) const
{
    // Both limits are needed: the score can gain or lose pages before UpdatePagePanes adapts the
    // panes.
    if (index < 0 || m_pScore == nullptr || index >= m_pScore->GetNumPages() || index >= GetNumPanes())
        return nullptr;

    return m_panes[static_cast<size_t> (index)].get();
}

// See the header.
CPagePane* CScoreView::GetValidPagePane (int index)
{
    if (gScoreView == nullptr || gScoreView->m_pScore == nullptr)
        return nullptr;

    CPagePane* pane = gScoreView->GetPagePane (index);
    return pane != nullptr && pane->isShowing() ? pane : nullptr;
}

// See the header.
CPagePane* CScoreView::GetPagePaneAt (int x, int y) const
{
    for (const auto& pane : m_panes)
        if (pane->getScreenBounds().contains (x, y))
            return pane.get();

    return nullptr;
}

// See the header; the steps follow the target T (the staff, a quarter of
// its height added above and below), the visible area V and the system S.
void CScoreView::ScrollToPosition (int track, int measure, int staff, int position)
{
    CScore* score = m_pScore;
    auto* port = Port();

    if (score == nullptr || port == nullptr || score->GetNumBars() == 0 || score->GetNumTracks() == 0)
        return;

    // Measure and track are brought into range here, which needs at least one of each, as checked
    // above; the staff is passed on as given.
    measure = std::clamp (measure, 0, score->GetNumBars() - 1);
    track = std::clamp (track, 0, score->GetNumTracks() - 1);
    const bool linear = score->IsLinearView();
    const int pageIndex = linear ? 0 : std::max (0, score->GetPageOfLine (measure));
    CPagePane* pane = GetPagePane (pageIndex);
    CTrkBar* trkBar = score->GetTrkBar (track, measure);
    CBar* bar = score->GetBar (measure);
    CLine* line = bar != nullptr ? bar->GetLine() : nullptr;

    if (pane == nullptr || trkBar == nullptr || line == nullptr)
        return;

    trkBar->LinkChain();
    const auto paneOrigin = pane->getPosition();
    juce::Rectangle<int> staffRect;
    trkBar->GetStaffRect (staffRect, staff);
    // The staff rectangle is relative to its page; adding the pane's position puts it in the
    // view's coordinates, the same as the visible area's.
    staffRect += paneOrigin;
    const int quarter = staffRect.getHeight() / 4;
    // A staff at y 100 with height 40 gives a target from 90 to 150.
    auto target = NonNegative ({ staffRect.getX(), staffRect.getY() - quarter, staffRect.getWidth(),
                                 staffRect.getHeight() + 2 * quarter });
    auto visible = port->getViewArea();
    const CRect lineBounds = line->GetBounds();
    const juce::Rectangle<int> system = juce::Rectangle<int> (lineBounds.m_x, lineBounds.m_y, lineBounds.m_width,
                                                              lineBounds.m_height)
                                        + paneOrigin;
    const auto start = port->getViewPosition();
    bool turned = false;

    // The page turn: it applies only during playback, at the first measure of a system marked as
    // first on its page.
    if (gPlaying && line->m_firstBar == measure && line->m_firstOnPage != 0)
    {
        const auto paneBounds = pane->getBounds();

        if (paneBounds.getRight() > visible.getRight() && visible.getWidth() > paneBounds.getWidth())
        {
            // Aligns the right edge of the viewport beyond the page by the target's width and two
            // right margins. With the page ending at 1812, a target of 300, a margin of 40 and a
            // viewport of 1000, x is 1192 and the visible area ends at 2192.
            const int x = paneBounds.getRight() + target.getWidth() + 2 * score->GetRightMargin() - visible.getWidth();
            const int y = ! linear && visible.getHeight() >= system.getHeight() ? 0 : visible.getY();
            port->setViewPosition (x, y);
            return;
        }

        if (visible.getWidth() >= target.getWidth())
        {
            port->setViewPosition (paneBounds.getX(), visible.getY());
            turned = true;
            // Stretches the target to the page's left edge, its right edge staying put, so the
            // tests below ask for the start of the page too. The visible area is read again
            // because the viewport may limit the requested position.
            target.setLeft (paneBounds.getX());
            visible = port->getViewArea();
        }
    }

    // Brings the whole system into view if the viewport can hold it plus one target height. The
    // last condition leaves out a system that sticks out only sideways.
    if (! Inside (system, visible) && ! linear && visible.getHeight() >= system.getHeight() + target.getHeight()
        && (system.getY() < visible.getY() || system.getBottom() > visible.getBottom()))
    {
        // One target height stays free above: a system at 700 with a target height of 60 gives y
        // 640.
        const int y = system.getY() - target.getHeight();
        port->setViewPosition (visible.getX(), y);
        target.setTop (std::max (0, y));
        visible = port->getViewArea();
    }

    if (Inside (target, visible))
        return;

    int x = visible.getX();
    // While the score view is not shown, the horizontal part is skipped and x keeps its value.
    const bool dataShown = gMainView != nullptr && ! gMainView->IsScoreViewShown();

    if (! dataShown)
    {
        bool placed = false;

        // A place within the measure counts only when playback is off; it is then enough that this
        // place is visible, not the whole measure.
        if (position >= 0 && ! turned && ! gPlaying)
        {
            const int s = score->ToView (5);
            auto r = juce::Rectangle<int> (bar->PosToX (position) + paneOrigin.x, target.getY(), 1, target.getHeight());
            // The one-pixel line grows by s on both sides and shrinks by s at top and bottom, so
            // it needs some room sideways but may be slightly cut vertically.
            r = NonNegative (r.expanded (s, -s));

            if (Inside (r, visible))
                return;

            // Puts the place in the middle: a left edge of 1500 in a viewport of 1000 gives x
            // 1000.
            x = r.getX() - visible.getWidth() / 2;
            target.setLeft (std::min (target.getX(), visible.getX() + 1));
            target.setRight (std::min (target.getRight(), visible.getRight() - 1));
            placed = true;
        }

        if (! placed && linear)
        {
            // During playback the target lands 420 pixels from the left, 140 past the column.
            // Otherwise, with a viewport of 1000 and a target at 2000, x is 2000 - 720 + 280 =
            // 1560. A target that starts clear of the column and ends inside the view leaves x
            // unchanged.
            if (target.getX() > visible.getX() + LINEAR_COLUMN && target.getRight() >= visible.getRight())
                x = gPlaying ? target.getX() - 420
                             : target.getX() - std::max (0, visible.getWidth() - LINEAR_COLUMN) + LINEAR_COLUMN;
            else if (target.getX() <= visible.getX() + LINEAR_COLUMN)
                x = target.getX() - LINEAR_COLUMN;   // keeps the target clear of the edge column
        }
        else if (! placed && (target.getX() <= visible.getX() || target.getRight() >= visible.getRight()))
        {
            // The smaller of a quarter of the spare width and a quarter of the target: a viewport
            // of 1000 and a target of 300 give 75. A target as wide as the viewport or wider gets
            // a small fixed margin scaled by the score.
            const int margin = visible.getWidth() > target.getWidth()
                                   ? std::min ((visible.getWidth() - target.getWidth()) / 4, target.getWidth() / 4)
                                   : score->ToView (2);

            if (target.getX() <= visible.getX())
                x = target.getX() - margin;
            // A target cut off at the right is also placed by its left edge, so its beginning is
            // what shows if it is too wide. After a page turn that edge is the page's own and
            // takes no margin.
            if (target.getRight() >= visible.getRight())
                x = target.getX() - (turned ? 0 : margin);
            if (turned && target.getX() + pane->getWidth() >= visible.getRight())
                x = target.getX();
        }
    }

    // The horizontal move is made first, so the vertical test below works with the area really
    // shown.
    port->setViewPosition (x, visible.getY());
    visible = port->getViewArea();
    int y = visible.getY();

    // During playback the linear strip moves only sideways.
    if (! (linear && gPlaying) && ! Inside (target, visible))
    {
        // A partly visible target gets its own height as room on the side where it was cut. With
        // the view from 200 to 800 and a height of 60, a target at 180 gives y 120; one at 760
        // gives y 280, so it ends at 820, 60 above the new bottom.
        if (target.intersects (visible))
        {
            if (target.getY() <= visible.getY())
                y += target.getY() - visible.getY() - target.getHeight();
            else if (target.getBottom() >= visible.getBottom())
                y += 2 * target.getHeight() - visible.getY() - visible.getHeight() + target.getY();
        }
        else
        {
            const int margin = visible.getHeight() > target.getHeight() && ! gPlaying
                                   ? std::min ((visible.getHeight() - target.getHeight()) / 2, target.getHeight())
                                   : score->ToView (2);

            // A target that is out of view only sideways leaves y as it is.
            if (target.getY() <= visible.getY() || target.getBottom() >= visible.getBottom())
                y = target.getY() - margin;
        }
    }

    if (juce::Point<int> (x, y) != start)
        port->setViewPosition (x, y);
}

// See the header.
void CScoreView::ScrollToPage (int index)
{
    auto* port = Port();

    if (port == nullptr || m_panes.empty())
        return;

    // The check for no panes above is needed here: the upper limit would be -1, and std::clamp
    // requires a range that is not reversed.
    index = std::clamp (index, 0, GetNumPanes() - 1);
    port->setViewPosition (m_panes[static_cast<size_t> (index)]->getX(), port->getViewPositionY());
}

// Nothing when the page has no pane.
void CScoreView::ScrollToPageTop (int index)
{
    auto* port = Port();

    if (port == nullptr || m_pScore == nullptr)
        return;

    // With no pages the range becomes 0 to 0, and GetPagePane then returns null.
    index = std::clamp (index, 0, std::max (0, m_pScore->GetNumPages() - 1));
    CPagePane* pane = GetPagePane (index);

    if (pane == nullptr)
        return;

    port->setViewPosition (pane->getX() - MEASURE_MARGIN, pane->getY() - MEASURE_MARGIN);
}

// The measure's left edge is a page x: the pane of its page adds its place.
void CScoreView::ScrollToMeasure (int measure)
{
    auto* port = Port();

    if (port == nullptr || m_pScore == nullptr || m_pScore->GetNumBars() == 0)
        return;

    measure = std::clamp (measure, 0, m_pScore->GetNumBars() - 1);
    // The first measure scrolls to the very start of the view, so whatever stands before it on the
    // page shows as well.
    int x = 0;

    if (measure > 0)
    {
        const bool linear = m_pScore->IsLinearView();
        const CPagePane* pane = GetPagePane (linear ? 0 : std::max (0, m_pScore->GetPageOfLine (measure)));
        const int paneX = pane != nullptr ? pane->getX() : 0;
        x = paneX + m_pScore->GetBar (measure)->GetLeft() - (linear ? LINEAR_MEASURE_MARGIN : MEASURE_MARGIN);
    }

    port->setViewPosition (x, port->getViewPositionY());
}

// See the header.
void CScoreView::DragScroll (const juce::MouseEvent& event)
{
    auto* port = Port();

    if (port == nullptr || event.getPosition() == port->m_lastDragPoint)
        return;

    // The movement is measured from m_lastDragPoint, so that point must hold the start of the drag
    // before the first call. A move of 45 pixels makes 0.2 wheel units.
    WheelScroll (static_cast<float> (event.x - port->m_lastDragPoint.x) / DRAG_SCROLL_DIVISOR,
                 static_cast<float> (event.y - port->m_lastDragPoint.y) / DRAG_SCROLL_DIVISOR);
    port->m_lastDragPoint = event.getPosition();
}

// The viewport moved as by a smooth wheel step without modifier keys.
void CScoreView::WheelScroll (float dx, float dy)
{
    auto* port = Port();

    if (port == nullptr || (dx == 0.0f && dy == 0.0f))
        return;

    juce::MouseWheelDetails wheel;
    wheel.deltaX = dx;
    wheel.deltaY = dy;
    wheel.isReversed = false;
    wheel.isSmooth = true;
    wheel.isInertial = false;
    const auto now = juce::Time::getCurrentTime();
    // The modifier keys are left empty on purpose: the viewport ignores a wheel event while Alt,
    // Ctrl or Command is down.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(),
                                  juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY, port, port, now, {}, now, 0, false);
    // The viewport multiplies the wheel movement by its single step sizes, so the values set in
    // LayoutPages also decide how far a hand movement scrolls.
    port->useMouseWheelMoveIfNeeded (event, wheel);
}

// The larger movement scrolls.
void CScoreView::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    auto* port = Port();

    if (port == nullptr)
        return;

    auto position = port->getViewPosition();

    // Only one axis moves per call, the vertical one when both are equal. The movement is
    // subtracted so that the content follows the gesture, and fractions of a pixel are dropped.
    if (std::abs (dx) > std::abs (dy))
        position.x -= static_cast<int> (dx);
    else
        position.y -= static_cast<int> (dy);

    port->setViewPosition (position);
}

// A zoom within 25..800; after a pause the pinch point becomes the current
// position first.
void CScoreView::GestureMagnify (const juce::MouseEvent& event, float scale, bool)
{
    CScore* score = gScore;

    if (score == nullptr)
        return;

    const int zoom = static_cast<int> (static_cast<float> (score->GetZoom()) * scale);

    // A step outside the limits is dropped, not cut to the limit: 700 times 1.2 is 840, so the
    // zoom stays at 700. It does not renew the pause time either.
    if (zoom < MIN_PINCH_ZOOM || zoom > MAX_PINCH_ZOOM)
        return;

    const juce::uint32 now = juce::Time::getMillisecondCounter();

    // The unsigned difference stays correct when the millisecond counter wraps round to 0.
    if (now - gLastMagnifyTime > PINCH_PAUSE_MS)
    {
        const auto screen = event.getScreenPosition();

        if (CPagePane* pane = GetPagePaneAt (screen.x, screen.y))
        {
            TScoreContext context;
            score->CopyContext (context);
            // The page is entered before the hit test, which receives the point relative to that
            // page's pane.
            context.m_page = pane->GetPageIndex();
            score->HitTest (pane->getLocalPoint (nullptr, screen), context);
            score->m_context = context;
        }
    }

    // Renewed at each accepted step, so the steps of one continuous pinch keep the position taken
    // at its start.
    gLastMagnifyTime = now;
    SetZoom (zoom);
}

// Only file-tree drags of files.
bool CScoreView::isInterestedInDragSource (const SourceDetails& details)
{
    auto* tree = dynamic_cast<juce::FileTreeComponent*> (details.sourceComponent.get());

    if (tree == nullptr || tree->getNumSelectedFiles() == 0)
        return false;

    // A single folder among the selected entries rejects the whole drag.
    for (int i = 0; i < tree->getNumSelectedFiles(); ++i)
        if (tree->getSelectedFile (i).isDirectory())
            return false;

    return true;
}

// Repaints for the drop feedback.
void CScoreView::itemDragEnter (const SourceDetails&)
{
    repaint();
}

// Repaints for the drop feedback.
void CScoreView::itemDragExit (const SourceDetails&)
{
    repaint();
}

// The tree's selection is cleared.
void CScoreView::itemDropped (const SourceDetails& details)
{
    if (auto* tree = dynamic_cast<juce::FileTreeComponent*> (details.sourceComponent.get()))
        tree->clearSelectedItems();

    repaint();
}

// Both scroll bars are shown only for a preview until the main view sets them.
CScoreViewPort::CScoreViewPort()
{
    setName ("Score Viewport");
    setScrollBarsShown (gPreviewMode, gPreviewMode);
}

// The track view follows a linear strip, the linear header and edge are
// placed again, the rulers repaint.
void CScoreViewPort::visibleAreaChanged (const juce::Rectangle<int>&)
{
    if (gMainView == nullptr)
        return;

    if (m_pScore != nullptr && m_pScore->IsLinearView())
    {
        gMainView->LayoutLinearHeader();
        // The graphic editor below the linear score shows the same measures.
        CGraphicViewPort& editor = gMainView->GetGraphicContainer().m_viewport;
        // An editor already at this x is left alone, so no further scroll is started once both
        // stand at the same place.
        if (gMainView->GetGraphicContainer().isVisible() && IsScoreFollowMode()
            && editor.getViewPositionX() != getViewPositionX())
            editor.SetZoomAndPosition (-1, getViewPositionX());
    }

    // Needed in every layout, because the rulers draw their segments from the origins of the page
    // panes, which shift with each scroll.
    gMainView->RepaintRulers();
}
