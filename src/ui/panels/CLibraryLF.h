#pragma once

#include "ui/controls/CScroLLBarLF.h"

// The library tree's look: the scroll bars of the lists, and as open/close
// button a filled triangle in the tree text colour, pointing down when the
// item is open and right when it is closed.
class CLibraryLF : public CScroLLBarLF
{
public:
    void drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour background,
                                   bool isOpen, bool isMouseOver) override;
};
