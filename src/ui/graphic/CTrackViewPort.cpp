#include "ui/graphic/CTrackViewPort.h"

#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "prefs/TPrefs.h"
#include "ui/graphic/CTrackData.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The room kept free at the view's right edge when a measure is fitted in.
    constexpr int TVP_RIGHT_MARGIN = 20;

    // Whether the track view has anything to show.
    bool TvpHasRows()
    {
        return gScore != nullptr && gScore->GetNumTracks() > 0 && gScore->GetNumBars() > 0;
    }
}

// Both sliders report here; the scroll bars never hide.
CTrackViewPort::CTrackViewPort()
{
    setName ("Track View Port");
    setScrollBarsShown (true, true, true, true);
    getHorizontalScrollBar().setAutoHide (false);
    getVerticalScrollBar().setAutoHide (false);

    m_hSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    m_hSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    m_hSlider.setRange (MIN_ZOOM, MAX_ZOOM, 1);
    m_hSlider.setSkewFactor (0.4);
    m_hSlider.setValue (m_zoom, juce::dontSendNotification);
    m_hSlider.setTooltip ("Zoom Horizontally");
    m_hSlider.addListener (this);
    addAndMakeVisible (m_hSlider);

    m_vSlider.setSliderStyle (juce::Slider::LinearVertical);
    m_vSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    m_vSlider.setRange (MIN_ROW_HEIGHT, MAX_ROW_HEIGHT, 2);
    m_vSlider.setValue (CTrack::STANDARD_ROW_HEIGHT, juce::dontSendNotification);
    m_vSlider.setTooltip ("Zoom Vertically");
    m_vSlider.addListener (this);
    addAndMakeVisible (m_vSlider);
}

// The data area is the owner's; only the watch goes.
CTrackViewPort::~CTrackViewPort()
{
    if (m_pData != nullptr)
        m_pData->removeComponentListener (&m_dataWatch);
    m_hSlider.removeListener (this);
    m_vSlider.removeListener (this);
}

// The data area becomes the viewed component and is watched after the framework.
void CTrackViewPort::SetParts (CTrackData* data, juce::Component* list)
{
    if (m_pData != nullptr)
        m_pData->removeComponentListener (&m_dataWatch);
    m_pData = data;
    m_pList = list;
    setViewedComponent (data, false);
    if (data != nullptr)
    {
        data->SetViewPort (this);
        data->addComponentListener (&m_dataWatch);
    }
}

// Scrolls only as far as needed to bring the measure or the cursor in.
void CTrackViewPort::ScrollToBar (int bar)
{
    if (! TvpHasRows() || getViewWidth() <= 0)
        return;
    const TScoreContext& context = gScore->GetContext();
    if (bar < 0)
        bar = context.m_measure;
    CBar* measure = gScore->GetBar (std::clamp (bar, 0, gScore->GetNumBars() - 1));
    if (measure == nullptr)
        return;

    const int viewX = getViewPositionX();
    const int fit = getViewWidth() - TVP_RIGHT_MARGIN;
    const int barX = static_cast<int> (measure->m_linearX);
    const int barWidth = static_cast<int> (measure->m_linearWidth);
    const bool fits = barWidth <= fit;
    int newX = viewX;

    if (fits && (barX < viewX || barX + barWidth > viewX + fit))
    {
        newX = barX;
    }
    else
    {
        const int nominal = std::max (1, static_cast<int> (measure->m_meter.m_barClocks));
        const int cursorX = barX + static_cast<int> (context.m_clock * barWidth / nominal);
        if (cursorX < viewX || cursorX > viewX + fit)
            newX = fits ? barX : cursorX;
    }
    if (newX != viewX)
        setViewPosition (newX, getViewPositionY());
}

// The measures laid out for the zoom; the data follows their width.
void CTrackViewPort::SetHorizontalZoom (int zoom, int x)
{
    if (! TvpHasRows() || m_pData == nullptr)
        return;
    if (zoom != -1)
        m_zoom = std::clamp (zoom, MIN_ZOOM, MAX_ZOOM);
    const int width = LayoutBarPositions (static_cast<float> (m_zoom));
    if (width != m_pData->getWidth())
        m_pData->setSize (width, m_pData->getHeight());
    setViewPosition (x, getViewPositionY());
    m_pData->repaint();
    FollowData();
}

// The left edge keeps its share of the width through the zoom change.
void CTrackViewPort::ChangeHorizontalZoom (int zoom)
{
    if (! TvpHasRows() || m_pData == nullptr)
        return;
    const double ratio = m_pData->getWidth() > 0 ? static_cast<double> (getViewPositionX()) / m_pData->getWidth() : 0.0;
    m_zoom = std::clamp (zoom, MIN_ZOOM, MAX_ZOOM);
    const int width = LayoutBarPositions (static_cast<float> (m_zoom));
    m_pData->setSize (width, m_pData->getHeight());
    setViewPosition (static_cast<int> (width * ratio), getViewPositionY());
    m_pData->repaint();
    FollowData();
    m_hSlider.setValue (zoom, juce::dontSendNotification);
}

// Every track the same row; the view keeps its share of the height.
void CTrackViewPort::SetTrackHeight (int height)
{
    if (! TvpHasRows() || m_pData == nullptr)
        return;
    height = std::clamp (height, MIN_ROW_HEIGHT, MAX_ROW_HEIGHT);
    const int oldHeight = m_pData->getHeight();
    const int oldY = getViewPositionY();

    gScore->m_settings.trackHeight = static_cast<std::int16_t> (height);
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
        gScore->GetTrack (t)->m_trackListHeight = height;

    const int sum = GetTotalTrackHeight();
    if (m_pList != nullptr)
    {
        m_pList->setSize (m_pList->getWidth(), sum + LIST_SPARE);
        m_pList->repaint();
    }
    m_pData->setSize (m_pData->getWidth(), sum);
    m_pData->repaint();

    const int newY = oldHeight > 0 ? static_cast<int> (static_cast<double> (sum) * oldY / oldHeight) : 0;
    setViewPosition (getViewPositionX(), newY);
    m_vSlider.setValue (height, juce::dontSendNotification);
}

// Horizontally one zoom step, vertically two pixels of row.
void CTrackViewPort::StepZoom (bool horizontal, bool in)
{
    if (! TvpHasRows())
        return;
    if (horizontal)
        ChangeHorizontalZoom (m_zoom + (in ? 1 : -1));
    else
        SetTrackHeight (gScore->m_settings.trackHeight + (in ? 2 : -2));
}

// Each scroll bar gives its far end to its zoom slider.
void CTrackViewPort::LayoutZoomSliders()
{
    auto& hBar = getHorizontalScrollBar();
    auto& vBar = getVerticalScrollBar();
    hBar.setSize (getWidth() - SLIDER_ROOM, hBar.getHeight());
    m_hSlider.setBounds (hBar.getX() + getWidth() - SLIDER_ROOM, hBar.getY(), SLIDER_LENGTH, hBar.getHeight());
    vBar.setSize (vBar.getWidth(), getHeight() - SLIDER_ROOM);
    m_vSlider.setBounds (vBar.getX(), vBar.getY() + getHeight() - SLIDER_ROOM, vBar.getWidth(), SLIDER_LENGTH);
}

// See the header.
void CTrackViewPort::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const bool up = wheel.deltaY > 0;
    if (event.mods.isCtrlDown())
    {
        if (gScore != nullptr)
            ChangeHorizontalZoom (m_zoom + (up ? 1 : -1));
    }
    else if (event.mods.isAltDown())
    {
        if (gScore != nullptr)
            SetTrackHeight (gScore->m_settings.trackHeight + (up ? 2 : -2));
    }
    else if (event.mods.isShiftDown())
    {
        getHorizontalScrollBar().moveScrollbarInSteps (up ? -1 : 1);
    }
    else
    {
        juce::Viewport::mouseWheelMove (event, wheel);
    }
}

// The theme's background.
void CTrackViewPort::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (gPrefs.m_theme.viewBackC));
}

// See the header.
void CTrackViewPort::Pinch (float scale, bool horizontal)
{
    if (gScore == nullptr || ! (scale < 1.0f || scale > 1.0f))
        return;
    const int step = scale > 1.0f ? 1 : -1;
    if (horizontal)
        ChangeHorizontalZoom (m_zoom + step);
    else
        SetTrackHeight (gScore->m_settings.trackHeight + step);
}

// See the header.
void CTrackViewPort::Swipe (float dx, float dy)
{
    if (std::abs (dx) > std::abs (dy))
        setViewPosition (getViewPositionX() - static_cast<int> (dx), getViewPositionY());
    else
        setViewPosition (getViewPositionX(), getViewPositionY() - static_cast<int> (dy));
}

// The framework's layout, then the sliders.
void CTrackViewPort::resized()
{
    juce::Viewport::resized();
    LayoutZoomSliders();
}

// The sliders change the zoom and the row height.
void CTrackViewPort::sliderValueChanged (juce::Slider* slider)
{
    if (gScore == nullptr)
        return;
    if (slider == &m_hSlider)
        ChangeHorizontalZoom (static_cast<int> (m_hSlider.getValue()));
    else if (slider == &m_vSlider)
        SetTrackHeight (static_cast<int> (m_vSlider.getValue()));
}

// The list, the header and the graphic editor follow; the sliders show the settings.
void CTrackViewPort::FollowData()
{
    if (m_pData == nullptr)
        return;
    if (m_onFollow)
        // The data's own position: the view's may not be brought up to date yet.
        m_onFollow (m_pData->getX(), m_pData->getY(), m_zoom, -m_pData->getX());
    LayoutZoomSliders();
    m_hSlider.setValue (m_zoom, juce::dontSendNotification);
    if (gScore != nullptr)
        m_vSlider.setValue (gScore->m_settings.trackHeight, juce::dontSendNotification);
}
