#pragma once

#include "ui/controls/CColorListener.h"
#include "ui/controls/CPane.h"

class CTrackInfoPanel;

// The staff of the inspector's Drum Map page: the 48 drum-map entries of the
// current track side by side (entry i at x = 20 + 24 i), each drawn with its
// head at its staff position, the picked entry in red. A press picks the
// entry under it; a drag moves the picked entry up and down the staff (one
// "Edit Track" step for the whole drag). It follows the theme colours.
class CDrumStaff : public CPane, public CColorListener
{
public:
    static constexpr int WIDTH = 1176;
    static constexpr int HEIGHT = 100;
    static constexpr int FIRST_X = 20;
    static constexpr int STEP = 24;
    static constexpr int MAX_POSITION = 10;

    explicit CDrumStaff (CTrackInfoPanel& owner);

    // The entry under x: (x - 20) / 24; -1 left of the first entry and
    // beyond the last (x 1172-1175 would name a 49th entry).
    static int EntryAt (int x);
    // The staff position of a drag's y on a staff of a height: (height / 2 -
    // y) / 4, kept within -10 to 10.
    static int PositionAt (int y, int height);

    void paint (juce::Graphics& g) override;
    // The theme changed: drawn again.
    void ColoursChanged() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

    bool m_bPendingUndo = false;

private:
    CTrackInfoPanel& m_owner;
};
