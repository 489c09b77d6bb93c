#pragma once

#include "ui/controls/CFontCharBtn.h"

// The Playback page's plug-in editor button: the command character U+2609
// drawn as its own sign, a ring with a dot in its centre. The tool-bar face
// that the character has elsewhere (a framed side panel) would read here as
// an empty box.
class CPluginEditorBtn : public CFontCharBtn
{
public:
    // The ring and its dot, centred, in the colour the button set.
    void DrawGlyph (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};
