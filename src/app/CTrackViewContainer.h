#pragma once

#include "app/CInsDelBox.h"
#include "ui/controls/CPane.h"
#include "ui/graphic/CTrackData.h"
#include "ui/graphic/CTrackDataHeader.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListHeader.h"
#include "ui/graphic/CTrackViewPort.h"

#include <functional>

// The data view: the track list with its header (and the header's insert
// and delete track boxes) on the left, the track data with its header in
// its view port on the right.
class CTrackViewContainer : public CPane
{
public:
    CTrackViewContainer();
    ~CTrackViewContainer() override;

    // The header rows by the marker rows shown, the list and the viewport
    // beside it; the data keeps its position at the content width.
    void resized() override;
    // Gestures first; a Shift press (without Ctrl) no gesture takes
    // deselects everything.
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // The track view scrolled to a measure.
    void ScrollToBar (int measure) { m_viewport.ScrollToBar (measure); }
    // The measures laid out again at the view's zoom and the rows' height
    // given to the data area, the view's position kept.
    void UpdateData();

    // The graphic editor kept at the view's zoom and left edge (set by the
    // main view's links; empty: nothing follows).
    std::function<void (int zoom, int viewX)> m_followGraphic;

    // The total width of the page layout's measures, given by the main view.
    int m_contentWidth = 0;
    CTrackListHeader m_listHeader;
    CInsDelBox m_insertBox { true };
    CInsDelBox m_deleteBox { false };
    CTrackList m_list;
    CTrackDataHeader m_dataHeader;
    CTrackData m_data;
    CTrackViewPort m_viewport;
};

// The headers' height: 40 and 22 for each marker row shown.
int TrackHeaderHeight();
