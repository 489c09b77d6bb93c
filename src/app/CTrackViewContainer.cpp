#include "app/CTrackViewContainer.h"

#include "app/BarMarkersMenu.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "app/Gestures.h"
#include "app/TrackListDrops.h"
#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "ui/palettes/ToolMenus.h"

namespace
{
    constexpr int LIST_WIDTH = 280;
}

// The ruler plus the rows.
int TrackHeaderHeight()
{
    return CTrackDataHeader::RULER_HEIGHT + CTrackDataHeader::GetRowsHeight();
}

// The parts in their order, the viewport showing the data.
CTrackViewContainer::CTrackViewContainer()
{
    setName ("Track View Container");
    addAndMakeVisible (m_listHeader);
    m_listHeader.SetList (&m_list);
    m_listHeader.addAndMakeVisible (m_insertBox);
    m_insertBox.setBounds (19, 2, 15, 15);
    m_insertBox.setTooltip ("Insert track");
    m_listHeader.addAndMakeVisible (m_deleteBox);
    m_deleteBox.setBounds (2, 2, 15, 15);
    m_deleteBox.setTooltip ("Delete selected track");
    m_listHeader.m_rowsChanged = [this] {
        resized();
        m_dataHeader.repaint();
        m_listHeader.repaint();
    };
    addAndMakeVisible (m_list);
    addAndMakeVisible (m_dataHeader);
    m_viewport.SetParts (&m_data, &m_list);
    m_list.SetViewPort (&m_viewport);
    m_list.m_repaintViews = [this] {
        m_dataHeader.repaint();
        m_data.repaint();
        RepaintEditViews();
    };
    // A right press on the ruler: the bar-marker menu, through the menu runner.
    m_dataHeader.m_barMenu = [] {
        const juce::PopupMenu menu = BuildBarMarkersMenu();
        if (menu.getNumItems() > 0)
            GoToMarkedBar (RunToolMenu (menu));
    };
    // A double click on a row's number clicks the transport bar's inspector
    // button, as a press of the pointer on it would.
    m_list.m_numberDoubleClicked = [] {
        if (juce::Button* inspector = CTransport::GetPanelButton (CMD_INSPECTOR_PANEL))
            inspector->triggerClick();
    };
    addAndMakeVisible (m_viewport);
    // Instruments of the library dropped on the list, as on a page.
    m_list.m_acceptsInstrument = [] { return TrackListTakesInstrument(); };
    m_list.m_dropInstrument = [this] (const TInstrumentDropPlace& place) {
        if (DropInstrumentOnTrackList (place))
        {
            m_dataHeader.repaint();
            m_data.repaint();
        }
    };

    m_data.m_gesture = [this] (const juce::MouseEvent& event, CTrackData::TGesturePhase phase) {
        switch (phase)
        {
            case CTrackData::TGesturePhase::down: return GestureMouseDown (m_data, event, m_data);
            case CTrackData::TGesturePhase::drag: return GestureMouseDrag (m_data, event, m_data);
            case CTrackData::TGesturePhase::up: return GestureMouseUp (m_data, event, m_data);
        }
        return false;
    };
    // The list's rows stay beside the data's rows; the list header and the
    // data header stay on top; the graphic editor shows the same measures.
    m_viewport.m_onFollow = [this] (int dataX, int dataY, int zoom, int viewX) {
        m_list.setBounds (0, TrackHeaderHeight() + dataY, LIST_WIDTH,
                          GetTotalTrackHeight() + CTrackViewPort::LIST_SPARE);
        m_listHeader.toFront (false);
        m_dataHeader.toFront (false);
        m_dataHeader.m_zoom = zoom;
        m_dataHeader.SetOrigin (dataX, 0);
        if (m_followGraphic)
            m_followGraphic (zoom, viewX);
    };
    m_dataHeader.m_repaintViews = [this] {
        m_data.repaint();
        RepaintEditViews();
    };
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
    const int header = TrackHeaderHeight();
    m_listHeader.setBounds (0, 0, LIST_WIDTH, header);
    m_dataHeader.setBounds (LIST_WIDTH, 0, w - LIST_WIDTH - 17, header);
    m_list.setBounds (0, header, LIST_WIDTH, GetTotalTrackHeight() + CTrackViewPort::LIST_SPARE);
    m_viewport.setBounds (LIST_WIDTH, header, w - LIST_WIDTH, h - header);
    UpdateData();
    m_listHeader.toFront (false);
}

// See the header.
void CTrackViewContainer::UpdateData()
{
    m_list.UpdateCells();
    const auto position = m_viewport.getViewPosition();
    if (gScore == nullptr || gScore->GetNumTracks() == 0 || gScore->GetNumBars() == 0)
    {
        m_data.setSize (0, 0);
        return;
    }
    m_data.setSize (m_data.getWidth(), GetTotalTrackHeight());
    m_viewport.SetHorizontalZoom (-1, position.x);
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
