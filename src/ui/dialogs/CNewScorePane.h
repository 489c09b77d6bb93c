#pragma once

// A page of the New Score dialog: a pane with the dialogs' scroll-bar look
// that frames the lists of its page with a sunken bevel, and a focus ring
// round them while one has the keyboard focus. Its four pages are
// CCreatePane, COpenPane, CImportPane and CRecentPane, each framing its own
// lists.

#include "ui/controls/CPane.h"
#include "ui/controls/CScroLLBarLF.h"

class CNewScorePane : public CPane
{
public:
    CNewScorePane();
    ~CNewScorePane() override;

    // The area the bevel goes round: the union of the lists' bounds, grown
    // by 2 pixels; empty without lists.
    static juce::Rectangle<int> GetFrameArea (const juce::Array<juce::Component*>& lists);

    CScroLLBarLF m_scrollLF;

protected:
    // Black top left, white bottom right, 2 pixels round the lists; the
    // focus ring over it when one of them has the focus.
    void PaintListFrame (juce::Graphics& g, const juce::Array<juce::Component*>& lists);
};
