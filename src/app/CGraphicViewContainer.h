#pragma once

#include "ui/controls/CPane.h"
#include "ui/mixer/CMixerInfo.h"
#include "ui/mixer/CMixerView.h"

class CTrackViewContainer;

// The lower container of the middle area: the graphic editor (info bar,
// data header and lanes in a viewport) or, with the mixer shown, the mixer
// view and its info column. The editor's own parts come with its subsystem;
// until then they are empty components of their places. The mixer answers
// its links while the container lives.
class CGraphicViewContainer : public CPane
{
public:
    CGraphicViewContainer();
    ~CGraphicViewContainer() override;

    // See the main view's graphic container update: the viewport shows the
    // mixer or the lanes, and the parts of the other are hidden.
    void ShowMixerParts (bool mixer);
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // Whether the lanes hold a graphic data editor: the linear view opens
    // the lower container under its strip only when there is data to show.
    bool HasDataEditor() const { return m_lanes.getNumChildComponents() > 0; }

    // The graphic editor scrolled to a measure (comes with the editor).
    void ScrollToBar (int measure) { juce::ignoreUnused (measure); }

    // The track view's data header and data repainted.
    static void RepaintViews (CTrackViewContainer* tracks);

    // The remote control's mixer entries answered by the mixer.
    static void InstallRemoteMixerLinks();

    int m_contentWidth = 0;
    juce::Viewport m_viewport;
    juce::Component m_lanes, m_info, m_dataHeader;
    CMixerView m_mixerView;
    CMixerInfo m_mixerInfo;
};

// The mixer takes the lower container's place.
extern bool gMixerShown;
