#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The list of a dialog's table: the framework's table list that fills
// itself with its list-box background colour.
class CDlgTableListBox : public juce::TableListBox
{
public:
    CDlgTableListBox();

    void paint (juce::Graphics& g) override;
};
