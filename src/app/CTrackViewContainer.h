#pragma once

#include "ui/controls/CPane.h"

// The data view: the track list with its header on the left, the track data
// with its header in a viewport on the right. The track view's own parts
// come with the graphic editor and track view; until then each is an empty
// component of its place.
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

    // The track view scrolled to a measure (the measure positions come with
    // the track view).
    void ScrollToBar (int measure) { juce::ignoreUnused (measure); }

    // The total width of the measures, given by the main view's layout.
    int m_contentWidth = 0;
    // The marker rows the list header shows (markers, tempos, meters, keys, repeats).
    int m_markerRows = 0;

    juce::Component m_listHeader, m_list, m_dataHeader, m_data;
    juce::Viewport m_viewport;
};

// The list header's height: 40 and 22 for each marker row.
int TrackHeaderHeight (int markerRows);
