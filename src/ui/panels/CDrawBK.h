#pragma once

#include "ui/controls/CPane.h"

// A swatch of the "Background" page: a sample of one paper background with
// its name below, framed red while it is the shown score's background. A
// click makes it the shown score's background (and, on a part score, the
// paper of the main score's parts); the change is not undoable but marks
// the score changed.
class CDrawBK : public CPane
{
public:
    static constexpr int NAME_HEIGHT = 12;

    explicit CDrawBK (int paperIndex = 0);

    // The font of the paper's name.
    static juce::Font NameFont();
    // The strip under the sample that holds the name.
    juce::Rectangle<int> NameArea() const;

    // Name, sample, frame; nothing without a current score.
    void paint (juce::Graphics& g) override;
    // The background chosen; the score view and the swatches repainted.
    void mouseDown (const juce::MouseEvent& event) override;

    int m_index = 0;
};
