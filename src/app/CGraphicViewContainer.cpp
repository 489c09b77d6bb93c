/*
 * Hosts the graphic editor and the mixer in one viewport beside an information column, showing one
 * of the two at a time. The constructor joins the parts by pointers and fills global link tables,
 * through which commands, lanes and a MIDI control surface call in and the editor reaches the main
 * view, the score view and the transport. ShowMixerParts swaps the viewport's content, resized
 * lays it out, and both place the mixer's information column by the viewport's scroll position.
 * The destructor takes the links out and detaches the content while the members still exist.
 */
#include "app/CGraphicViewContainer.h"

#include "app/CMainView.h"
#include "app/CScoreView.h"
#include "app/CTrackViewContainer.h"
#include "app/CTransport.h"
#include "app/Gestures.h"
#include "app/PageMouseState.h"
#include "app/TransportRemote.h"
#include "commands/CurrentScore.h"
#include "commands/FindCommands.h"
#include "model/items/ItemTypes.h"
#include "notation/TToolState.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/graphic/LaneEditing.h"
#include "ui/mixer/MixerLinks.h"

// ShowMixerParts goes by its argument and does not set this flag, while resized, GetNeededHeight
// and the pan and magnify gestures read it. The two must agree: otherwise the editor's header
// would lie over the viewport, or 40 pixels would stay empty above the mixer.
bool gMixerShown = false;

namespace
{
    constexpr int INFO_WIDTH = 280;
    constexpr int EDITOR_HEADER_HEIGHT = 40;

    // The container whose editor answers the links (the main view's one).
    CGraphicViewContainer* gLinkedGraphicContainer = nullptr;

    // The editor's data area and header repainted.
    void RepaintLinkedGraphicEditor()
    {
        if (gLinkedGraphicContainer != nullptr)
            gLinkedGraphicContainer->m_data.RepaintAll();
    }
}

// The parts in their order; the mixer's hidden.
CGraphicViewContainer::CGraphicViewContainer()
{
    setName ("Graphic View Container");
    addAndMakeVisible (m_viewport);
    // The false leaves ownership here: both possible contents are members, which the viewport must
    // not delete.
    m_viewport.setViewedComponent (&m_data, false);
    addAndMakeVisible (m_info);
    m_dataHeader.setName ("Graphic Data Header");
    addAndMakeVisible (m_dataHeader);
    m_dataHeader.m_pContainer = this;
    m_dataHeader.m_pViewPort = &m_viewport;
    // The callback captures this container, which owns the header, so it cannot outlive what it
    // repaints.
    m_dataHeader.m_repaintViews = [this] {
        m_data.repaint();
        RepaintEditViews();
    };
    m_viewport.m_pInfo = &m_info;
    m_viewport.m_pData = &m_data;
    m_viewport.m_pHeader = &m_dataHeader;
    m_data.m_pInfo = &m_info;
    m_data.m_pViewPort = &m_viewport;
    m_data.m_pHeader = &m_dataHeader;
    m_info.m_pData = &m_data;
    m_info.m_pViewPort = &m_viewport;
    addChildComponent (m_mixerView);
    addChildComponent (m_mixerInfo);
    m_mixerView.m_viewport = &m_viewport;
    // The mixer's information column is not part of the viewport's content, so scrollBarMoved has
    // to shift it along with the strips.
    m_viewport.getVerticalScrollBar().addListener (this);
    InstallMixerLinks (m_mixerView, m_mixerInfo);
    InstallRemoteMixerLinks();
    InstallGraphicEditorLinks();
}

// The repaints, scrolls and keys of the commands reach this editor; the
// editor reaches the main view, the score view port and the transport.
void CGraphicViewContainer::InstallGraphicEditorLinks()
{
    // The container built last takes over the links. The callbacks that go through this pointer
    // look it up at each call and do nothing while it is null.
    gLinkedGraphicContainer = this;
    gCurrentScoreViews.repaintGraphicEditor = RepaintLinkedGraphicEditor;
    gSelectionViewLinks.repaintGraphicEditor = RepaintLinkedGraphicEditor;
    gCurrentScoreViews.scrollGraphicEditor = [] (int measure) {
        if (gLinkedGraphicContainer != nullptr)
            gLinkedGraphicContainer->ScrollToBar (measure);
    };
    gFindLinks.showDataLanes = [] {
        if (gLinkedGraphicContainer == nullptr)
            return;
        gLinkedGraphicContainer->m_info.SetTrack (CGraphicInfo::DATA_CONTROLLER, -1);
        // A collapsed data lane opens again.
        if (gLinkedGraphicContainer->m_data.m_dataLane.getHeight() < 2)
            gLinkedGraphicContainer->m_data.ToggleDataLane();
        gLinkedGraphicContainer->ScrollToBar (-1);
    };
    gPageMouseLinks.showItemData = [] (int itemType) {
        if (gLinkedGraphicContainer == nullptr)
            return;
        // The second test takes in every type numbered from AFTERTOUCH_OBJ to PITCHBEND_OBJ, so it
        // depends on the order of the enumeration. Types outside both tests leave the lane's
        // choice as it is.
        const auto type = static_cast<TItemType> (itemType);
        if (type == NOTE_OBJ || type == RAWNOTE_OBJ)
            gLinkedGraphicContainer->m_info.SetTrack (CGraphicInfo::DATA_VELOCITY, -1);
        else if (type >= AFTERTOUCH_OBJ && type <= PITCHBEND_OBJ)
            gLinkedGraphicContainer->m_info.SetTrack (CGraphicInfo::DATA_CONTROLLER, -1);
    };
    // Unlike its neighbours this one captures the container itself, for the horizontal zoom at the
    // time of the key, so it must be taken out before the container goes.
    gHandleGraphicEditorKey = [this] (const juce::KeyPress& key) {
        return NudgeSelection (key, static_cast<float> (m_viewport.m_hZoom));
    };
    gGraphicEditorLinks.setLinearViewsZoom = [] (int zoom) {
        if (gMainView != nullptr)
            gMainView->SetLinearZoom (zoom);
    };
    // Only the horizontal position follows the editor; the score view's own vertical position is
    // passed back unchanged.
    gGraphicEditorLinks.scrollScoreView = [] (int x) {
        if (gScoreViewPort != nullptr)
            gScoreViewPort->setViewPosition (x, gScoreViewPort->getViewPositionY());
    };
    gGraphicEditorLinks.scoreViewWidth = [] { return gScoreView != nullptr ? gScoreView->getWidth() : 0; };
    gGraphicEditorLinks.mixerShown = [] { return gMixerShown; };
    gGraphicEditorLinks.setTool = [] (int tool) {
        if (gTransport != nullptr)
            gTransport->SetTool (tool, gToolState.m_cursorState);
    };
    // Phase 0 is the press, 1 the drag, and any other value the release. The lane stays the
    // component of the event, while the container is the pane handed to the gesture code; the
    // result goes back to the lane.
    gGraphicEditorLinks.laneGesture = [] (juce::Component& lane, const juce::MouseEvent& event, int phase) {
        if (gLinkedGraphicContainer == nullptr)
            return false;
        CPane& target = *gLinkedGraphicContainer;
        if (phase == 0)
            return GestureMouseDown (lane, event, target);
        if (phase == 1)
            return GestureMouseDrag (lane, event, target);
        return GestureMouseUp (lane, event, target);
    };
}

// See the header; only the entries this container put in.
void CGraphicViewContainer::RemoveGraphicEditorLinks()
{
    // Each entry set in InstallGraphicEditorLinks needs its reset here; a new link has to be added
    // in both places.
    gLinkedGraphicContainer = nullptr;
    gCurrentScoreViews.repaintGraphicEditor = nullptr;
    gSelectionViewLinks.repaintGraphicEditor = nullptr;
    gCurrentScoreViews.scrollGraphicEditor = nullptr;
    gFindLinks.showDataLanes = nullptr;
    gPageMouseLinks.showItemData = nullptr;
    gHandleGraphicEditorKey = nullptr;
    gGraphicEditorLinks.setLinearViewsZoom = nullptr;
    gGraphicEditorLinks.scrollScoreView = nullptr;
    gGraphicEditorLinks.scoreViewWidth = nullptr;
    gGraphicEditorLinks.mixerShown = nullptr;
    gGraphicEditorLinks.setTool = nullptr;
    gGraphicEditorLinks.laneGesture = nullptr;
}

// What a MIDI control surface reads and moves: the mixer's strips, its
// controller bank and the master fader.
void CGraphicViewContainer::InstallRemoteMixerLinks()
{
    gRemoteMixerLinks.getPage = [] { return gMixerView != nullptr ? gMixerView->m_controllerBank : 0; };
    // Only the sign of the page count matters: 3 shifts the bank once, just as 1 does, and 0
    // leaves it alone.
    gRemoteMixerLinks.scrollStrips = [] (int pages) {
        if (gMixerView != nullptr && pages != 0)
            gMixerView->ShiftControllerBank (pages > 0);
    };
    gRemoteMixerLinks.getVolume = [] (int strip) { return gMixerView != nullptr ? (double) gMixerView->GetTrackVolume (strip) : 0.0; };
    gRemoteMixerLinks.setVolume = [] (int strip, double value) {
        if (gMixerView != nullptr)
            gMixerView->SetTrackVolume (strip, juce::roundToInt (value));
    };
    gRemoteMixerLinks.getPan = [] (int strip) { return gMixerView != nullptr ? (double) gMixerView->GetTrackPan (strip) : 0.0; };
    gRemoteMixerLinks.setPan = [] (int strip, double value) {
        if (gMixerView != nullptr)
            gMixerView->SetTrackPan (strip, juce::roundToInt (value));
    };
    // The surface works with a gain from 0 to 1 and the mixer with 0 to 127. Setting 0.5 gives
    // 63.5, which is passed on as 64.
    gRemoteMixerLinks.getMasterGain = [] { return gMixerView != nullptr ? gMixerView->GetMasterVolume() / 127.0 : 0.0; };
    gRemoteMixerLinks.setMasterGain = [] (double gain) {
        if (gMixerView != nullptr)
            gMixerView->SetMasterVolume (juce::roundToInt (gain * 127.0));
    };
}

// The viewport lets its component go first.
CGraphicViewContainer::~CGraphicViewContainer()
{
    m_viewport.getVerticalScrollBar().removeListener (this);
    // A later container may have taken the links over; its entries must survive the end of this
    // one.
    if (gLinkedGraphicContainer == this)
        RemoveGraphicEditorLinks();
    RemoveMixerLinks();
    gRemoteMixerLinks.getPage = nullptr;
    gRemoteMixerLinks.scrollStrips = nullptr;
    gRemoteMixerLinks.getVolume = nullptr;
    gRemoteMixerLinks.setVolume = nullptr;
    gRemoteMixerLinks.getPan = nullptr;
    gRemoteMixerLinks.setPan = nullptr;
    gRemoteMixerLinks.getMasterGain = nullptr;
    gRemoteMixerLinks.setMasterGain = nullptr;
    m_viewport.setViewedComponent (nullptr, false);
}

// See the header.
void CGraphicViewContainer::ShowMixerParts (bool mixer)
{
    m_viewport.setViewedComponent (mixer ? static_cast<juce::Component*> (&m_mixerView) : &m_data, false);
    m_mixerView.setVisible (mixer);
    m_mixerInfo.setVisible (mixer);
    m_dataHeader.setVisible (! mixer);
    m_data.setVisible (! mixer);
    m_info.setVisible (! mixer);
    // This has to follow the setVisible calls, because PlaceMixerParts offsets the column only
    // while the mixer is visible.
    PlaceMixerParts (m_viewport.getViewPositionY());
    m_viewport.LayoutScrollBars();
}

// The viewport under the header (the whole height with the mixer), the
// info bar at the left; the vertical position is kept.
void CGraphicViewContainer::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int top = gMixerShown ? 0 : EDITOR_HEADER_HEIGHT;
    // Read before anything is resized, since the new bounds and scroll bar settings below can move
    // the view.
    const int y = m_viewport.getViewPositionY();
    m_viewport.setBounds (INFO_WIDTH, top, w - INFO_WIDTH, h - top);
    m_info.setBounds (0, 0, INFO_WIDTH, h);
    m_dataHeader.setBounds (INFO_WIDTH, 0, w - INFO_WIDTH - 17, EDITOR_HEADER_HEIGHT);
    // The data area follows the viewport's height less 18 pixels, never below 0. In a pane 300
    // high the viewport gets 260 under the header and the data area 242.
    m_data.setSize (m_viewport.ComputeContentWidth(), std::max (0, m_viewport.getHeight() - 18));
    const int mixerHeight = std::max (h, CMixerView::MIN_HEIGHT);
    // True for any change of height, shrinking included. It must be worked out before setSize,
    // after which the two heights would be equal. Below MIN_HEIGHT the mixer's height stays put,
    // so no new layout is needed.
    const bool taller = m_mixerView.getHeight() != mixerHeight;
    m_mixerView.setSize (m_mixerView.getWidth(), mixerHeight);
    PlaceMixerParts (m_viewport.getViewPositionY());
    if (taller && m_mixerView.isVisible())
        m_mixerView.Layout();

    // A pane shorter than the strips scrolls them up and down.
    if (m_mixerView.isVisible())
        m_viewport.setScrollBarsShown (h < CMixerView::MIN_HEIGHT, true, false, false);
    else
        m_viewport.setScrollBarsShown (false, true, false, true);

    // Put back only now that the content has its size and the scroll bars are chosen; the viewport
    // limits the position to what the content allows.
    m_viewport.setViewPosition (m_viewport.getViewPositionX(), y);
    m_viewport.LayoutScrollBars();
    m_data.PlaceSplitter();
}

// See the header.
int CGraphicViewContainer::GetNeededHeight() const
{
    // The mixer asks for no height of its own, because a pane lower than MIN_HEIGHT scrolls the
    // strips instead.
    return gMixerShown ? 0 : m_info.GetNeededHeight();
}

// See the header.
void CGraphicViewContainer::PlaceMixerParts (int scrollY)
{
    const int height = std::max (getHeight(), CMixerView::MIN_HEIGHT);
    // The column moves up by the distance scrolled: at 60 its top lies at -60, level with the
    // strips. With the mixer hidden it returns to 0.
    m_mixerInfo.setBounds (0, m_mixerView.isVisible() ? -scrollY : 0, INFO_WIDTH, height);
}

// Only the mixer scrolls vertically in this view port.
void CGraphicViewContainer::scrollBarMoved (juce::ScrollBar* bar, double start)
{
    // The new start comes as an argument and is used directly, rather than asking the viewport for
    // its position during the notification.
    if (bar == &m_viewport.getVerticalScrollBar() && m_mixerView.isVisible())
        PlaceMixerParts (juce::roundToInt (start));
}

// See the header.
void CGraphicViewContainer::GestureMagnify (const juce::MouseEvent&, float scale, bool horizontal)
{
    // Pinching zooms the editor only; with the mixer in the viewport the gesture has no effect.
    if (! gMixerShown)
        m_viewport.Pinch (scale, horizontal);
}

// See the header.
void CGraphicViewContainer::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    if (! gMixerShown)
        m_viewport.Swipe (dx, dy);
}

// See the header.
void CGraphicViewContainer::mouseDown (const juce::MouseEvent& event)
{
    // The container is both the component touched and the pane acted on, so presses that reach it
    // directly take the same path as those the lanes pass through laneGesture.
    GestureMouseDown (*this, event, *this);
}

// See the header.
void CGraphicViewContainer::mouseDrag (const juce::MouseEvent& event)
{
    GestureMouseDrag (*this, event, *this);
}

// See the header.
void CGraphicViewContainer::mouseUp (const juce::MouseEvent& event)
{
    GestureMouseUp (*this, event, *this);
}

// See the header.
void CGraphicViewContainer::RepaintViews (CTrackViewContainer* tracks)
{
    if (tracks == nullptr)
        return;

    // The header and the data area are separate components, so each needs its own repaint.
    tracks->m_dataHeader.repaint();
    tracks->m_data.repaint();
}
