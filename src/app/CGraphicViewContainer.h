#pragma once

#include "ui/controls/CPane.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicDataHeader.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CGraphicViewPort.h"
#include "ui/mixer/CMixerInfo.h"
#include "ui/mixer/CMixerView.h"

class CTrackViewContainer;

// The lower container of the middle area: the graphic editor (info bar,
// data header, and the data area in its view port) or, with the mixer
// shown, the mixer view and its info column in the same view port. The
// editor and the mixer answer their links while the container lives.
class CGraphicViewContainer : public CPane,
                              private juce::ScrollBar::Listener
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
    // Pinches and pans of the editor go to its view port.
    void GestureMagnify (const juce::MouseEvent& event, float scale, bool horizontal) override;
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;

    // Whether the data area holds its lanes: the linear view opens the
    // lower container under its strip only when there is data to show.
    bool HasDataEditor() const { return m_data.HasLanes(); }

    // The height below which the editor's info column cuts its controls
    // (pixels); 0 while the mixer, which scrolls, is shown.
    int GetNeededHeight() const;

    // The graphic editor scrolled to a measure.
    void ScrollToBar (int measure) { m_viewport.ScrollToBar (measure); }

    // The track view's data header and data repainted.
    static void RepaintViews (CTrackViewContainer* tracks);

    // The remote control's mixer entries answered by the mixer.
    static void InstallRemoteMixerLinks();
    // The links the graphic editor answers, and their removal.
    void InstallGraphicEditorLinks();
    static void RemoveGraphicEditorLinks();

    int m_contentWidth = 0;
    CGraphicViewPort m_viewport;
    CGraphicData m_data;
    CGraphicInfo m_info;
    CGraphicDataHeader m_dataHeader;
    CMixerView m_mixerView;
    CMixerInfo m_mixerInfo;

private:
    // The mixer scrolled down or up: its info column moves with the strips.
    void scrollBarMoved (juce::ScrollBar* bar, double start) override;
    // The mixer's parts at their heights (the strips' room at least) and
    // the info column level with the strips at a scroll position.
    void PlaceMixerParts (int scrollY);
};

// The mixer takes the lower container's place.
extern bool gMixerShown;
