#include "ui/graphic/CGraphicData.h"

#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CGraphicViewPort.h"

#include <algorithm>

namespace
{
    constexpr double DATA_UPPER_SHARE = -0.6;
    constexpr double DATA_LOWER_SHARE = -0.4;
    constexpr int DATA_DEFAULT_ROW = 14;
    // The data lane counts as shown from this height on.
    constexpr int DATA_LANE_SHOWN = 2;
    // The vertical scroll bar's steps in piano-roll and staff view.
    constexpr double DATA_PIANO_STEP = 10.0;
    constexpr double DATA_STAFF_STEP = 0.1;
}

// The piano roll in its view port, the splitter over the three rows.
CGraphicData::CGraphicData()
{
    setName ("Graphic Data");
    m_pianoLane.m_pData = this;
    m_staffLane.m_pData = this;
    m_dataLane.m_pData = this;
    m_pianoView.setViewedComponent (&m_pianoLane, false);
    m_pianoView.m_pData = this;
    addChildComponent (m_pianoView);
    addChildComponent (m_staffLane);
    addAndMakeVisible (m_dataLane);
    m_pSplitter = std::make_unique<CSplitter> (&m_layout, true);
    addAndMakeVisible (m_pSplitter.get());
    m_layout.setItemLayout (0, 1, -1.0, DATA_UPPER_SHARE);
    m_layout.setItemLayout (1, SPLITTER_HEIGHT, SPLITTER_HEIGHT, SPLITTER_HEIGHT);
    m_layout.setItemLayout (2, 1, -1.0, DATA_LOWER_SHARE);
}

// The view port lets the roll go first, telling neither the info bar nor
// the view port, which may be gone already.
CGraphicData::~CGraphicData()
{
    m_pInfo = nullptr;
    m_pViewPort = nullptr;
    m_pianoView.setViewedComponent (nullptr, false);
}

// See the header.
int CGraphicData::RowHeight() const
{
    return m_pInfo != nullptr ? m_pInfo->m_rowHeight : DATA_DEFAULT_ROW;
}

// See the header.
bool CGraphicData::IsPianoRoll() const
{
    return m_pInfo != nullptr && m_pInfo->m_pianoRoll != 0;
}

// The rows top to bottom over the whole width, the splitter over the
// visible part.
void CGraphicData::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    m_pianoLane.setBounds (0, m_pianoLane.getY(), w, RowHeight() * NUM_PITCHES);
    m_staffLane.setVisible (! IsPianoRoll());
    juce::Component* rows[] = { IsPianoRoll() ? static_cast<juce::Component*> (&m_pianoView) : &m_staffLane, m_pSplitter.get(), &m_dataLane };
    m_layout.layOutComponents (rows, 3, 0, 0, w, h, true, true);
    PlaceSplitter();
    if (m_pInfo != nullptr)
    {
        m_pInfo->m_pianoKeys.setBounds (m_pInfo->getWidth() - CGraphicPianoKeys::WIDTH - 2, 40, CGraphicPianoKeys::WIDTH,
                                        m_pianoView.getHeight());
        m_pInfo->m_pianoKeys.setVisible (IsPianoRoll());
        m_pInfo->repaint();
    }
}

// See the header.
void CGraphicData::PlaceSplitter()
{
    if (m_pViewPort == nullptr || m_pViewPort->getViewedComponent() != this)
        return;
    m_pSplitter->setBounds (m_pViewPort->getViewPositionX(), m_pSplitter->getY(), m_pViewPort->getWidth(),
                            m_pSplitter->getHeight());
}

// See the header.
void CGraphicData::SetPianoRollMode (bool pianoRoll)
{
    m_pianoView.setVisible (pianoRoll);
    m_staffLane.setVisible (! pianoRoll);
    resized();
    int y = m_pianoView.getViewPositionY();
    if (pianoRoll)
    {
        if (m_centrePitch != 0)
        {
            y = m_pianoView.GetYForPitch (m_centrePitch);
            m_centrePitch = 0;
        }
        if (m_pViewPort != nullptr)
            m_pViewPort->SetPianoScrollRange (std::max (m_pianoLane.getHeight(), 0), y, m_pianoView.getHeight(), DATA_PIANO_STEP);
    }
    else if (m_pViewPort != nullptr)
        m_pViewPort->SetPianoScrollRange (0.0, 0.0, 0.0, DATA_STAFF_STEP);
    m_pianoView.setViewPosition (m_pianoView.getViewPositionX(), y);
    repaint();
}

// See the header.
juce::Rectangle<int> CGraphicData::GetDataLaneBounds() const
{
    const int top = m_pSplitter->getBottom();
    return { 0, top, getWidth(), std::max (0, getHeight() - top) };
}

// See the header.
void CGraphicData::SetPianoScroll (int y)
{
    m_pianoView.setViewPosition (m_pianoView.getViewPositionX(), y);
    if (m_pInfo != nullptr)
    {
        m_pInfo->m_pianoKeys.m_scrollY = y;
        m_pInfo->m_pianoKeys.repaint();
    }
}

// See the header.
void CGraphicData::ToggleDataLane()
{
    const int h = getHeight();
    if (h <= 0)
        return;
    if (m_layout.getItemCurrentAbsoluteSize (2) >= DATA_LANE_SHOWN)
    {
        m_upperPercent = m_layout.getItemCurrentAbsoluteSize (0) * 100 / h;
        m_layout.setItemPosition (1, h);
    }
    else
        m_layout.setItemPosition (1, m_upperPercent * h / 100);
    resized();
}

// 1000 from the splitter.
void CGraphicData::handleCommandMessage (int commandId)
{
    if (commandId == TOGGLE_SPLIT_MESSAGE)
        ToggleDataLane();
}

// See the header.
void CGraphicData::ScrollTo (int bar, int clock)
{
    if (m_pViewPort != nullptr)
        m_pViewPort->ScrollToBar (bar);
    m_pianoLane.SetPlayPosition (bar, clock);
    m_staffLane.SetPlayPosition (bar, clock);
    m_dataLane.SetPlayPosition (bar, clock);
}

// See the header.
void CGraphicData::RepaintAll()
{
    if (m_pHeader != nullptr)
        m_pHeader->repaint();
    repaint();
}

// See the header.
void CGraphicData::ForwardMouseMove (const juce::MouseEvent& event)
{
    m_pianoLane.mouseMove (event.getEventRelativeTo (&m_pianoLane));
}

// Over the data lane or in staff view to the graphic view port; over the
// piano roll the roll scrolls first.
void CGraphicData::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const auto p = event.getEventRelativeTo (this).getPosition();
    const bool overSplitter = m_pSplitter->getBounds().withX (0).withWidth (getWidth()).contains (p.withX (0));
    if (overSplitter)
        return;
    const bool overUpper = p.y < m_pSplitter->getY();
    if (IsPianoRoll() && overUpper && m_pianoView.useMouseWheelMoveIfNeeded (event.getEventRelativeTo (&m_pianoView), wheel))
        return;
    if (m_pViewPort != nullptr)
        m_pViewPort->mouseWheelMove (event.getEventRelativeTo (m_pViewPort), wheel);
}
