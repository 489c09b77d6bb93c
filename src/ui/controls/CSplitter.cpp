#include "ui/controls/CSplitter.h"

namespace
{
    constexpr juce::uint32 SPLITTER_EDGE_GREY = 0xff808080;
}

// Item 1 of the layout, moving vertically.
CSplitter::CSplitter (juce::StretchableLayoutManager* layout, bool edgeLines)
    : juce::StretchableLayoutResizerBar (layout, 1, false), m_bEdgeLines (edgeLines)
{
}

// The look and feel's bar, then the edge lines.
void CSplitter::paint (juce::Graphics& g)
{
    getLookAndFeel().drawStretchableLayoutResizerBar (g, getWidth(), getHeight(), false, isMouseOver(),
                                                      isMouseButtonDown());

    if (m_bEdgeLines)
    {
        g.setColour (juce::Colour (SPLITTER_EDGE_GREY));
        g.fillRect (0, 0, getWidth(), 1);
        g.fillRect (0, getHeight() - 1, getWidth(), 1);
    }
}

// The parent lays out again.
void CSplitter::hasBeenMoved()
{
    if (auto* parent = getParentComponent())
        parent->resized();
}

// The parent toggles the split.
void CSplitter::mouseDoubleClick (const juce::MouseEvent&)
{
    if (auto* parent = getParentComponent())
        parent->postCommandMessage (TOGGLE_SPLIT_MESSAGE);
}
