#pragma once

#include "ui/controls/CEditBox.h"

// The library's search box: when its editing ends (Return, Escape or loss
// of focus) the text as it stands then is searched; a text other than the
// last search's starts at the top, the same text continues after the last
// match.
class CSearchPane : public CEditBox
{
protected:
    void editorAboutToBeHidden (juce::TextEditor* editor) override;
};
