#pragma once

#include "ui/controls/CButton.h"

// A check box: a 13 x 13 box with a check mark and the text beside it, in
// the dialog colours (m_bDlgStyle) or the panel colours. Clicks toggle it.
class CCheckBox : public CButton
{
public:
    CCheckBox();

    // The box, the mark when on, the text.
    void paint (juce::Graphics& g) override;
};
