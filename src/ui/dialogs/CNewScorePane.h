#pragma once

// A page of the New Score dialog: a pane that frames its lists with a
// sunken bevel, and a focus ring round a list that has the keyboard focus.

#include "ui/controls/CPane.h"
#include "ui/controls/CScroLLBarLF.h"

class CNewScorePane : public CPane
{
public:
    CNewScorePane();
    ~CNewScorePane() override;

    // The bevel round the framed lists (2 pixels outside them), the focus
    // ring over it when the list has the focus.
    void paint (juce::Graphics& g) override;

    // The area the bevel goes round: the union of the framed lists' bounds,
    // grown by 2 pixels; empty without lists.
    juce::Rectangle<int> GetFrameArea() const;

    // The lists framed together (the create page frames its folder tree and
    // template list as one).
    juce::Array<juce::Component*> m_framed;
    CScroLLBarLF m_scrollLF;
};
