#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The command message a double click on a splitter posts to its parent.
constexpr int TOGGLE_SPLIT_MESSAGE = 1000;

// The horizontal bar between the upper and lower parts of a split area,
// always item 1 of its layout. With the edge-lines flag it draws a grey line
// along its top and bottom. A double click asks its parent to toggle the
// split (TOGGLE_SPLIT_MESSAGE).
class CSplitter : public juce::StretchableLayoutResizerBar
{
public:
    CSplitter (juce::StretchableLayoutManager* layout, bool edgeLines);

    void paint (juce::Graphics& g) override;
    void hasBeenMoved() override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    bool m_bEdgeLines;
};
