#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CGraphicData;

// The inner view port of the piano roll: it scrolls the piano lane
// vertically without scroll bars of its own; the graphic view port's
// vertical scroll bar follows it.
class CPianoViewport : public juce::Viewport
{
public:
    CPianoViewport();

    // The view y that puts a pitch in the middle: row height x (127 -
    // pitch) less half the view port's height.
    int GetYForPitch (int pitch) const;
    // The graphic view port's vertical scroll bar shows the roll's position.
    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

    // The data area it lies in (not owned).
    CGraphicData* m_pData = nullptr;
};
