#include "app/CTrackViewContainer.h"

#include "app/Gestures.h"
#include "commands/CurrentScore.h"

namespace
{
    constexpr int LIST_WIDTH = 280;
    constexpr int BASE_HEADER_HEIGHT = 40;
    constexpr int MARKER_ROW_HEIGHT = 22;
}

// 40 plus the rows.
int TrackHeaderHeight (int markerRows)
{
    return BASE_HEADER_HEIGHT + MARKER_ROW_HEIGHT * markerRows;
}

// The parts in their order, the viewport showing the data.
CTrackViewContainer::CTrackViewContainer()
{
    setName ("Track View Container");
    addAndMakeVisible (m_listHeader);
    addAndMakeVisible (m_list);
    addAndMakeVisible (m_dataHeader);
    m_viewport.setViewedComponent (&m_data, false);
    addAndMakeVisible (m_viewport);
}

// The viewport lets the data go first.
CTrackViewContainer::~CTrackViewContainer()
{
    m_viewport.setViewedComponent (nullptr, false);
}

// See the header.
void CTrackViewContainer::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int header = TrackHeaderHeight (m_markerRows);
    const auto position = m_viewport.getViewPosition();
    m_listHeader.setBounds (0, 0, LIST_WIDTH, header);
    m_dataHeader.setBounds (LIST_WIDTH, 0, w - LIST_WIDTH - 17, header);
    m_data.setSize (m_contentWidth, m_data.getHeight());
    m_list.setBounds (0, header, LIST_WIDTH, h - header);
    m_viewport.setBounds (LIST_WIDTH, header, w - LIST_WIDTH, h - header);
    m_viewport.setViewPosition (position);
}

// See the header.
void CTrackViewContainer::mouseDown (const juce::MouseEvent& event)
{
    if (GestureMouseDown (*this, event, *this))
        return;

    if (event.mods.isShiftDown() && ! event.mods.isCtrlDown())
        DeselectAll();
}

// See the header.
void CTrackViewContainer::mouseDrag (const juce::MouseEvent& event)
{
    GestureMouseDrag (*this, event, *this);
}

// See the header.
void CTrackViewContainer::mouseUp (const juce::MouseEvent& event)
{
    GestureMouseUp (*this, event, *this);
}
