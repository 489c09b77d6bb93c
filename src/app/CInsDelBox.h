#pragma once

#include "ui/controls/CButton.h"

// The small "+" and "-" boxes in the score area's corner: insert a track,
// delete the current track.
class CInsDelBox : public CButton
{
public:
    explicit CInsDelBox (bool add);

    // Shown pressed while the document layer inserts or deletes the track.
    void mouseDown (const juce::MouseEvent& event) override;
    // Whether a press can act: the add box needs the instrument chooser,
    // as Insert Track does; without it the box is drawn faint and ignores
    // presses.
    bool IsAnswered() const;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    bool m_bAdd;   // the add box ("+"); false for the delete box
};
