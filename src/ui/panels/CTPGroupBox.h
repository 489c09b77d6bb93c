#pragma once

#include "ui/controls/CSectionPane.h"

// A box of the inspector's track page: kind 0 is the name section, which
// draws the labels of its three name fields and the track's picture frame
// and takes presses on the frame; kinds 1-4 (Playback, Settings, Show, and
// Drum Map or Tuning) are plain page backgrounds.
class CTPGroupBox : public CSectionPane
{
public:
    static constexpr int NAME_SECTION = 0;
    static constexpr int PLAYBACK_PAGE = 1;
    static constexpr int SETTINGS_PAGE = 2;
    static constexpr int SHOW_PAGE = 3;
    static constexpr int MAP_PAGE = 4;

    // The picture frame of the name section, in the box.
    static juce::Rectangle<int> PictureFrame() { return { 10, 31, 60, 60 }; }

    // The section's paint; the name section then, when the score has tracks
    // and bars, the picture frame and the labels.
    void paint (juce::Graphics& g) override;
    // The name section hands a press on the picture frame to the track page.
    void mouseDown (const juce::MouseEvent& event) override;

    // The name section's third label: "Groupe:" in the French interface.
    static juce::String GroupLabelText();

    int m_kind = 0;
};
