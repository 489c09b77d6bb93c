#include "ui/palettes/CChordBox1.h"

#include "prefs/TPrefs.h"
#include "ui/palettes/CChordBox.h"

namespace
{
    constexpr int PREVIEW_BEVEL = 2;
}

// The chord box's drawing in the chord's own spelling, framed in the
// theme's colours.
void CChordBox1::paint (juce::Graphics& g)
{
    const TTheme& theme = gPrefs.m_theme;
    g.fillAll (juce::Colour (theme.sectionBackC));
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), PREVIEW_BEVEL, juce::Colour (theme.sectionC3),
                                     juce::Colour (theme.sectionFrameC), true, true);
    CChordBox::DrawCurrentChord (g, getLocalBounds(), false);
}
