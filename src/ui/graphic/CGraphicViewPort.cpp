/*
 * Scrolls and zooms the graphic editor's data area and passes position and zoom on to the linked
 * views through the callbacks in gGraphicEditorLinks, which are tested before use. A zoom from
 * slider, wheel or pinch ends in SetHorizontalZoom or SetVerticalZoom, which update the state,
 * resize or repaint, and then set the sliders from that state. A scroll arrives in
 * visibleAreaChanged, which moves the splitter, header and linked views along. Measure positions
 * come from the last layout, so code that changes the zoom lays the measures out again before it
 * reads them. Sliders and the piano bar are set without notification, so that state written to
 * them does not return as user input.
 */
#include "ui/graphic/CGraphicViewPort.h"

#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "render/CArtist.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/GraphicEditorLinks.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A skew below 1 gives the low end of the range more of the slider's travel, so small zooms
    // are easier to hit.
    constexpr double PORT_SKEW = 0.4;
    // Only the slider's first value; SyncZoomSliders replaces it once there is an info bar to read
    // the row height or staff zoom from.
    constexpr int PORT_START_ROW = 11;
    // The usable width leaves this much of the window, and a measure that
    // fits starts this far from its left edge.
    constexpr int PORT_EDGE_ROOM = 20;
    constexpr int PORT_BAR_MARGIN = 10;
    // The piano roll's vertical bar.
    constexpr int PORT_BAR_THICKNESS = 12;
}

// The sliders at their ranges, both scroll bars shown when needed, the
// piano roll's own vertical bar.
CGraphicViewPort::CGraphicViewPort()
{
    setName ("Graphic View Port");
    m_hZoomSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    m_hZoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    m_hZoomSlider.setRange (MIN_ZOOM, MAX_ZOOM, 1);
    m_hZoomSlider.setSkewFactor (PORT_SKEW);
    // Set after the range, which would otherwise limit the value, and before the listener is
    // added.
    m_hZoomSlider.setValue (m_hZoom, juce::dontSendNotification);
    m_hZoomSlider.setTooltip (TRANS ("Zoom Horizontally"));
    m_hZoomSlider.addListener (this);
    m_vZoomSlider.setSliderStyle (juce::Slider::LinearVertical);
    m_vZoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    m_vZoomSlider.setRange (MIN_ROW, MAX_ROW, 1);
    m_vZoomSlider.setValue (PORT_START_ROW, juce::dontSendNotification);
    m_vZoomSlider.setTooltip (TRANS ("Zoom Vertically"));
    m_vZoomSlider.addListener (this);
    addAndMakeVisible (m_hZoomSlider);
    addAndMakeVisible (m_vZoomSlider);
    // The arguments run vertical, horizontal, then scrolling without a bar in the same order: only
    // the horizontal bar is shown, and vertical movement is left to m_pianoBar.
    setScrollBarsShown (false, true, false, true);
    m_pianoBar.addListener (&m_pianoBarListener);
    // Keeps the bar on screen even when the whole range fits in it.
    m_pianoBar.setAutoHide (false);
    addAndMakeVisible (m_pianoBar);
}

// The sliders leave their listener.
CGraphicViewPort::~CGraphicViewPort()
{
    m_hZoomSlider.removeListener (this);
    m_vZoomSlider.removeListener (this);
    // m_pianoBarListener is declared after m_pianoBar and so is destroyed first; removing it here
    // keeps the bar from holding a dead listener.
    m_pianoBar.removeListener (&m_pianoBarListener);
}

// See the header.
bool CGraphicViewPort::ShowsData() const
{
    return m_pData != nullptr && getViewedComponent() == m_pData;
}

// The current measure's x plus the cursor clock's share of its width.
int CGraphicViewPort::CursorX() const
{
    if (gScore == nullptr || gScore->GetNumBars() <= 0)
        return getViewPositionX();
    const TScoreContext& context = GetCurrentContext();
    // A negative measure in the context counts as the first one.
    CBar* bar = gScore->GetBar (context.m_measure >= 0 ? context.m_measure : 0);
    if (bar == nullptr)
        return getViewPositionX();
    const double length = std::max (1, bar->GetLength());
    // For a measure at x 400, 200 wide and 960 clocks long, clock 240 gives 400 + 240 * 200 / 960
    // = 450. The length is at least 1, so the division holds for an empty measure.
    return static_cast<int> (bar->m_linearX + context.m_clock * bar->m_linearWidth / length);
}

// See the header.
int CGraphicViewPort::ComputeContentWidth()
{
    // Runs in score-follow mode too, although its total is then not the answer, because callers
    // rely on the measures being laid out afterwards.
    const int total = LayoutBarPositions (static_cast<float> (m_hZoom));
    if (IsScoreFollowMode() && gGraphicEditorLinks.scoreViewWidth)
        return std::max (0, gGraphicEditorLinks.scoreViewWidth() - CGraphicInfo::WIDTH);
    return total;
}

// See the header.
void CGraphicViewPort::SetHorizontalZoom (int zoom)
{
    if (IsScoreFollowMode())
    {
        // The score owns the zoom in this mode, so m_hZoom keeps its value for the time after it.
        SetZoom (zoom);
        SyncZoomSliders();
        return;
    }

    zoom = std::clamp (zoom, MIN_ZOOM, MAX_ZOOM);
    // Cursor and width must be read before the new layout moves the measures; together they give
    // the cursor's share of the old strip.
    const int anchor = CursorX();
    const int oldWidth = m_pData != nullptr ? m_pData->getWidth() : 0;
    m_hZoom = zoom;
    if (gGraphicEditorLinks.setLinearViewsZoom)
        gGraphicEditorLinks.setLinearViewsZoom (zoom);

    const int newWidth = ComputeContentWidth();
    if (m_pData != nullptr && ShowsData())
    {
        // The size comes before the position, because a viewport limits its position to the size
        // of its content.
        m_pData->setSize (newWidth, m_pData->getHeight());
        // A cursor at 500 of 2000 pixels lands at 750 of 3000; with a view 400 wide the left edge
        // then goes to 550. Without an old width the old x is used as it is.
        const int x = oldWidth > 0 ? static_cast<int> (static_cast<double> (anchor) / oldWidth * newWidth) : anchor;
        setViewPosition (x - getViewWidth() / 2, getViewPositionY());
        // The track view takes the zoom even when the view did not move.
        if (gGraphicEditorLinks.followTrackView)
            gGraphicEditorLinks.followTrackView (m_hZoom, getViewPositionX());
        m_pData->SetPianoRollMode (m_pInfo != nullptr && m_pInfo->m_pianoRoll != 0);
        m_pData->repaint();
    }
    if (m_pHeader != nullptr)
        m_pHeader->repaint();
    SyncZoomSliders();
}

// See the header.
void CGraphicViewPort::SetVerticalZoom (int zoom)
{
    if (m_pInfo == nullptr)
        return;
    zoom = std::clamp (zoom, MIN_ROW, MAX_ROW);
    if (m_pInfo->m_pianoRoll != 0)
    {
        // The old row height is needed for the share below and must be read before it is
        // overwritten; the floor of 1 prevents a division by zero.
        const int oldRow = std::max (1, m_pInfo->m_rowHeight);
        int x = 0, y = 0, height = 0;
        if (m_pData != nullptr)
        {
            x = m_pData->m_pianoView.getViewPositionX();
            y = m_pData->m_pianoView.getViewPositionY();
            height = m_pData->m_pianoView.getHeight();
        }
        // The middle of the view as a share of the roll's full height. With 128 rows of 10 pixels,
        // y 500 and height 200 give 600 / 1280 = 0.46875; at row height 20 the new y is 2560 *
        // 0.46875 - 100 = 1100.
        const float share = static_cast<float> (y + height / 2) / static_cast<float> (oldRow * CGraphicData::NUM_PITCHES);
        m_pInfo->m_rowHeight = zoom;
        m_pInfo->SetTrack (-1, -1);
        if (m_pData != nullptr)
        {
            // Called directly, since a new row height leaves the data area's own bounds alone. It
            // precedes the scroll, whose y is worked out for the new rows.
            m_pData->resized();
            m_pData->m_pianoView.setViewPosition (
                x, static_cast<int> (static_cast<float> (zoom * CGraphicData::NUM_PITCHES) * share - static_cast<float> (height / 2)));
        }
    }
    else
    {
        m_pInfo->m_staffZoom = zoom;
        if (m_pData != nullptr)
            m_pData->repaint();
        m_pInfo->repaint();
    }
    SyncZoomSliders();
}

// See the header.
void CGraphicViewPort::SyncZoomSliders()
{
    if (IsScoreFollowMode())
    {
        // The range changes with the mode and must be set before the value: a score zoom of 400
        // would be cut to 200 by the normal range.
        m_hZoomSlider.setRange (MIN_FOLLOW_ZOOM, MAX_FOLLOW_ZOOM, FOLLOW_ZOOM_STEP);
        m_hZoomSlider.setValue (gScore->m_linearZoom, juce::dontSendNotification);
    }
    else
    {
        m_hZoomSlider.setRange (MIN_ZOOM, MAX_ZOOM, 1);
        m_hZoomSlider.setValue (m_hZoom, juce::dontSendNotification);
    }
    if (m_pInfo != nullptr)
        m_vZoomSlider.setValue (m_pInfo->m_pianoRoll != 0 ? m_pInfo->m_rowHeight : m_pInfo->m_staffZoom,
                                juce::dontSendNotification);
}

// See the header.
void CGraphicViewPort::ZoomStep (bool horizontal, bool zoomIn)
{
    if (horizontal)
    {
        const bool follow = IsScoreFollowMode();
        const int step = follow ? FOLLOW_ZOOM_STEP : 1;
        // Steps start from the stored zoom, not the slider: a score zoom of 100 goes to 105 or 95,
        // a normal zoom of 20 to 21 or 19.
        const int start = follow ? static_cast<int> (gScore->m_linearZoom) : m_hZoom;
        SetHorizontalZoom (zoomIn ? start + step : start - step);
        return;
    }
    if (m_pInfo == nullptr)
        return;
    // The staff zoom moves by 2 and the row height by 1. SetVerticalZoom clamps the result, so a
    // staff zoom of 19 stepped in becomes 20, not 21.
    if (m_pInfo->m_pianoRoll != 0)
        SetVerticalZoom (m_pInfo->m_rowHeight + (zoomIn ? 1 : -1));
    else
        SetVerticalZoom (m_pInfo->m_staffZoom + (zoomIn ? 2 : -2));
}

// See the header.
void CGraphicViewPort::ScrollToBar (int bar)
{
    if (IsMixerShownOverEditor() || gScore == nullptr || gScore->GetNumTracks() <= 0 || gScore->GetNumBars() <= 0
        || ! isVisible() || getWidth() == 0)
        return;

    if (bar < 0)
        bar = GetCurrentBarNumber();
    // A number past the end shows the last measure: 12 in a score of 10 becomes index 9.
    CBar* measure = gScore->GetBar (std::clamp (bar, 0, gScore->GetNumBars() - 1));
    if (measure == nullptr)
        return;
    // Lays the measures out again, so the positions read below match the current zoom.
    if (m_pData != nullptr && ShowsData())
        m_pData->setSize (ComputeContentWidth(), m_pData->getHeight());

    const int usable = getWidth() - PORT_EDGE_ROOM;
    const int viewX = getViewPositionX();
    const int right = viewX + usable;
    const int barX = static_cast<int> (measure->m_linearX);
    const int barWidth = static_cast<int> (measure->m_linearWidth);
    const bool fits = barWidth <= usable;

    // With a usable width of 500 and the view at 1000, a measure at 1400 that is 200 wide ends at
    // 1600, past 1500, so the view moves to 1390. A measure wider than the usable width skips this
    // and is handled by the cursor below.
    if (fits && (barX < viewX || barX + barWidth > right))
    {
        setViewPosition (barX - PORT_BAR_MARGIN, getViewPositionY());
        return;
    }

    // The clocks of the meter, not the measure's actual length that CursorX divides by.
    const double nominal = std::max<int> (1, measure->m_meter.m_barClocks);
    const int cursorX = static_cast<int> (barX + GetCurrentClock() * static_cast<double> (measure->m_linearWidth) / nominal);
    // A measure that fits is fully in view by now, so its cursor is outside only when its clock
    // lies outside the meter's clocks. In a measure too wide to fit, the cursor itself goes to the
    // left edge.
    if (cursorX < viewX || cursorX > right)
        setViewPosition (fits ? barX : cursorX, getViewPositionY());
}

// See the header.
void CGraphicViewPort::SetZoomAndPosition (int zoom, int x)
{
    // Positions sent by other views are ignored during playback and while the mixer is shown.
    if (IsMixerShownOverEditor() || gPlaying.load())
        return;
    // Written directly rather than through SetHorizontalZoom, which would centre the cursor and
    // override the x given here.
    if (zoom != -1)
        m_hZoom = std::clamp (zoom, MIN_ZOOM, MAX_ZOOM);
    int width = LayoutBarPositions (static_cast<float> (m_hZoom));
    if (IsScoreFollowMode())
    {
        if (gGraphicEditorLinks.scrollScoreView)
            gGraphicEditorLinks.scrollScoreView (x);
        if (gGraphicEditorLinks.scoreViewWidth)
            width = std::max (0, gGraphicEditorLinks.scoreViewWidth() - CGraphicInfo::WIDTH);
    }
    if (m_pData != nullptr && ShowsData() && width != m_pData->getWidth())
    {
        m_pData->setSize (width, m_pData->getHeight());
        if (m_pHeader != nullptr)
            m_pHeader->repaint();
    }
    // Follows the resize, so that x is limited by the new width and not the old one.
    setViewPosition (x, getViewPositionY());
    // An unchanged position brings no visibleAreaChanged, so the splitter is placed here as well.
    if (m_pData != nullptr)
        m_pData->PlaceSplitter();
}

// See the header.
void CGraphicViewPort::LayoutScrollBars()
{
    const bool mixer = IsMixerShownOverEditor();
    // Without the mixer the bars stay even when everything fits, which keeps the sliders' place
    // beside them steady.
    getHorizontalScrollBar().setAutoHide (mixer);
    getVerticalScrollBar().setAutoHide (mixer);
    m_hZoomSlider.setVisible (! mixer);
    m_vZoomSlider.setVisible (! mixer);
    m_pianoBar.setVisible (! mixer);
    if (mixer)
        return;

    juce::ScrollBar& hBar = getHorizontalScrollBar();
    if (hBar.isVisible())
    {
        // Takes 85 pixels off the bar: in a window 600 wide, a bar at x 0 becomes 515 long, and
        // the 70 pixel slider starts at 515.
        hBar.setBounds (hBar.getX(), hBar.getY(), getWidth() - SLIDER_ROOM, hBar.getHeight());
        m_hZoomSlider.setBounds (hBar.getX() + getWidth() - SLIDER_ROOM, hBar.getY(), SLIDER_LENGTH, hBar.getHeight());
    }
    const int barHeight = hBar.isVisible() ? hBar.getHeight() : 0;
    m_pianoBar.setBounds (getWidth() - PORT_BAR_THICKNESS, 0, PORT_BAR_THICKNESS, getHeight() - SLIDER_ROOM);
    // The slider gives way to a tall horizontal bar: a bar height of 20 leaves 85 - 20 = 65
    // pixels, one of 12 leaves the full 70.
    m_vZoomSlider.setBounds (m_pianoBar.getX(), getHeight() - SLIDER_ROOM, PORT_BAR_THICKNESS,
                             std::min (SLIDER_LENGTH, SLIDER_ROOM - barHeight));
}

// See the header.
void CGraphicViewPort::SetPianoScrollRange (double maximum, double start, double size, double step)
{
    // The limits come first, because the bar confines its current range to them.
    m_pianoBar.setRangeLimits (0.0, maximum, juce::dontSendNotification);
    m_pianoBar.setCurrentRange (start, size, juce::dontSendNotification);
    m_pianoBar.setSingleStepSize (step);
}

// See the header.
void CGraphicViewPort::SetPianoScrollStart (double start)
{
    m_pianoBar.setCurrentRangeStart (start, juce::dontSendNotification);
}

// Piano-roll mode only.
void CGraphicViewPort::TPianoBarListener::scrollBarMoved (juce::ScrollBar*, double start)
{
    if (m_port.m_pData != nullptr && m_port.m_pInfo != nullptr && m_port.m_pInfo->m_pianoRoll != 0)
        m_port.m_pData->SetPianoScroll (static_cast<int> (start));
}

// See the header.
void CGraphicViewPort::Pinch (float factor, bool horizontal)
{
    if (factor == 1.0f)
        return;
    if (! horizontal)
    {
        ZoomStep (false, factor > 1.0f);
        return;
    }
    // In the linear view ZoomStep picks the step that suits the score-follow mode; otherwise the
    // zoom moves by 1. The size of the factor does not matter, only its side of 1.
    if (gScore != nullptr && gScore->IsLinearView())
        ZoomStep (true, factor > 1.0f);
    else
        SetHorizontalZoom (m_hZoom + (factor > 1.0f ? 1 : -1));
}

// See the header.
void CGraphicViewPort::Swipe (float dx, float dy)
{
    // Only the larger movement counts, and a tie goes to the vertical. The delta is subtracted so
    // that the content moves with the finger.
    if (std::abs (dx) > std::abs (dy))
        setViewPosition (getViewPositionX() - static_cast<int> (dx), getViewPositionY());
    else
        setViewPosition (getViewPositionX(), getViewPositionY() - static_cast<int> (dy));
}

// A theme colour darkened by half.
void CGraphicViewPort::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId).darker (0.5f));
}

// The framework's layout, then the sliders beside the bars.
void CGraphicViewPort::resized()
{
    // The base class places the scroll bars at full length, so it must run before they are
    // shortened.
    juce::Viewport::resized();
    LayoutScrollBars();
}

// The splitter and header follow; the track view and the linear score
// show the same measures; the sliders and the info bar are brought up to date.
void CGraphicViewPort::visibleAreaChanged (const juce::Rectangle<int>&)
{
    // Laying out bars or moving linked views can change this view again; the flag stops such a
    // nested call from starting another round.
    if (m_bInVisibleAreaChange)
        return;
    // Clears the flag on every way out, the early return below included.
    const juce::ScopedValueSetter<bool> guard (m_bInVisibleAreaChange, true);
    // Done before the ShowsData test, so the bars and sliders are also updated when another
    // component, such as the mixer, is in view.
    LayoutScrollBars();
    if (! ShowsData())
        return;
    m_pData->PlaceSplitter();
    if (m_pHeader != nullptr)
        m_pHeader->repaint();
    if (! IsMixerShownOverEditor())
    {
        if (gGraphicEditorLinks.followTrackView)
            gGraphicEditorLinks.followTrackView (m_hZoom, getViewPositionX());
        if (IsScoreFollowMode() && gGraphicEditorLinks.scrollScoreView)
            gGraphicEditorLinks.scrollScoreView (getViewPositionX());
    }
    SyncZoomSliders();
    if (m_pInfo != nullptr)
        m_pInfo->repaint();
}

// The gestures of the container.
void CGraphicViewPort::mouseDown (const juce::MouseEvent& event)
{
    // The event is converted to the parent's coordinates, which its handler expects.
    if (auto* parent = getParentComponent())
        parent->mouseDown (event.getEventRelativeTo (parent));
}

// See mouseDown.
void CGraphicViewPort::mouseDrag (const juce::MouseEvent& event)
{
    if (auto* parent = getParentComponent())
        parent->mouseDrag (event.getEventRelativeTo (parent));
}

// See mouseDown.
void CGraphicViewPort::mouseUp (const juce::MouseEvent& event)
{
    if (auto* parent = getParentComponent())
        parent->mouseUp (event.getEventRelativeTo (parent));
}

// Ctrl zooms across, Alt zooms up and down, Shift scrolls across; a
// sideways wheel scrolls across.
void CGraphicViewPort::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const auto& mods = event.mods;
    juce::ScrollBar& hBar = getHorizontalScrollBar();
    // Ctrl wins over Alt, and Alt over Shift. Each event makes one step whatever the size of its
    // delta, and a plain vertical wheel does nothing here.
    if (mods.isCtrlDown())
        ZoomStep (true, wheel.deltaY > 0);
    else if (mods.isAltDown())
        ZoomStep (false, wheel.deltaY > 0);
    else if (mods.isShiftDown())
        hBar.moveScrollbarInSteps (wheel.deltaY > 0 ? -1 : 1);
    else if (wheel.deltaX < 0)
        hBar.moveScrollbarInSteps (1);
    else if (wheel.deltaX > 0)
        hBar.moveScrollbarInSteps (-1);
}

// Nothing without a score.
void CGraphicViewPort::sliderValueChanged (juce::Slider* slider)
{
    if (gScore == nullptr)
        return;
    // Both sliders have whole-number intervals, so the cast to int loses nothing.
    if (slider == &m_hZoomSlider)
        SetHorizontalZoom (static_cast<int> (m_hZoomSlider.getValue()));
    else if (slider == &m_vZoomSlider)
        SetVerticalZoom (static_cast<int> (m_vZoomSlider.getValue()));
}
