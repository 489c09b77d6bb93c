#include "app/CGraphicViewContainer.h"

#include "app/CTrackViewContainer.h"
#include "app/Gestures.h"
#include "app/TransportRemote.h"
#include "ui/mixer/MixerLinks.h"

bool gMixerShown = false;

namespace
{
    constexpr int INFO_WIDTH = 280;
    constexpr int EDITOR_HEADER_HEIGHT = 40;
}

// The parts in their order; the mixer's hidden.
CGraphicViewContainer::CGraphicViewContainer()
{
    setName ("Graphic View Container");
    addAndMakeVisible (m_viewport);
    m_viewport.setViewedComponent (&m_lanes, false);
    addAndMakeVisible (m_info);
    addAndMakeVisible (m_dataHeader);
    addChildComponent (m_mixerView);
    addChildComponent (m_mixerInfo);
    m_mixerView.m_viewport = &m_viewport;
    InstallMixerLinks (m_mixerView, m_mixerInfo);
    InstallRemoteMixerLinks();
}

// What a MIDI control surface reads and moves: the mixer's strips, its
// controller bank and the master fader.
void CGraphicViewContainer::InstallRemoteMixerLinks()
{
    gRemoteMixerLinks.getPage = [] { return gMixerView != nullptr ? gMixerView->m_controllerBank : 0; };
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
    gRemoteMixerLinks.getMasterGain = [] { return gMixerView != nullptr ? gMixerView->GetMasterVolume() / 127.0 : 0.0; };
    gRemoteMixerLinks.setMasterGain = [] (double gain) {
        if (gMixerView != nullptr)
            gMixerView->SetMasterVolume (juce::roundToInt (gain * 127.0));
    };
}

// The viewport lets its component go first.
CGraphicViewContainer::~CGraphicViewContainer()
{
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
    m_viewport.setViewedComponent (mixer ? &m_mixerView : &m_lanes, false);
    m_mixerView.setVisible (mixer);
    m_mixerInfo.setVisible (mixer);
    m_dataHeader.setVisible (! mixer);
    m_lanes.setVisible (! mixer);
    m_info.setVisible (! mixer);
}

// The viewport under the header (the whole height with the mixer), the
// info bar at the left; the vertical position is kept.
void CGraphicViewContainer::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int top = gMixerShown ? 0 : EDITOR_HEADER_HEIGHT;
    const int y = m_viewport.getViewPositionY();
    m_viewport.setBounds (INFO_WIDTH, top, w - INFO_WIDTH, h - top);
    m_info.setBounds (0, 0, INFO_WIDTH, h);
    m_dataHeader.setBounds (INFO_WIDTH, 0, w - INFO_WIDTH - 17, EDITOR_HEADER_HEIGHT);
    m_lanes.setSize (m_contentWidth, std::max (0, m_viewport.getHeight() - 18));
    const bool taller = m_mixerView.getHeight() != h;
    m_mixerView.setSize (m_mixerView.getWidth(), h);
    m_mixerInfo.setSize (INFO_WIDTH, h);
    if (taller && m_mixerView.isVisible())
        m_mixerView.Layout();

    if (m_mixerView.isVisible())
        m_viewport.setScrollBarsShown (false, true, false, false);
    else
        m_viewport.setScrollBarsShown (true, true, true, true);

    m_viewport.setViewPosition (m_viewport.getViewPositionX(), y);
}

// See the header.
void CGraphicViewContainer::mouseDown (const juce::MouseEvent& event)
{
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

    tracks->m_dataHeader.repaint();
    tracks->m_data.repaint();
}
