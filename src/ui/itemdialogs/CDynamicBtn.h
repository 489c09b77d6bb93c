#pragma once

// The button of a dynamic mark in the item dialogs: a grey bevelled face
// showing the glyph of its dynamic (index 0-15, -1 none). Its click is the
// owner's: the owner calls Choose, which runs the dynamic chooser at the
// button's top centre.

#include "ui/controls/CButton.h"

class CDynamicBtn : public CButton
{
public:
    // The face, then the glyph of the index centred on 0.65 of the height.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // The chooser titled "Choose Dynamic" with the index as its choice,
    // taken (TakeChoice); answers the chooser's result.
    int Choose();

    // What the chooser answered: n above 0 is index n - 1, 0 none (-1), a
    // dismissal (below 0) keeps the index. Repaints.
    void TakeChoice (int result);

    bool m_bShowNone = false;   // the chooser offers "None"
    int m_index = -1;           // the dynamic shown; -1 none
};
