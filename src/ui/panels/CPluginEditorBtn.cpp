#include "ui/panels/CPluginEditorBtn.h"

#include <algorithm>

// A ring of the glyph height's width with a dot of a third of it.
void CPluginEditorBtn::DrawGlyph (juce::Graphics& g, bool, bool)
{
    const float side = std::min (static_cast<float> (m_fontHeight) * 0.8f,
                                 static_cast<float> (std::min (getWidth(), getHeight())) - 6.0f);
    if (side <= 2.0f)
        return;
    const auto centre = getLocalBounds().toFloat().getCentre();
    const auto ring = juce::Rectangle<float> (side, side).withCentre (centre);
    g.drawEllipse (ring.reduced (0.75f), 1.5f);
    g.fillEllipse (juce::Rectangle<float> (side / 3.0f, side / 3.0f).withCentre (centre));
}
