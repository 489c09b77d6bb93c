#include "ui/panels/CClefBox.h"

#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"

namespace
{
    constexpr int CLEF_LINE_GAP = 4;
}

// The face, five lines, the glyph on the line its clef marks.
void CClefBox::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    CButton::paintButton (g, isMouseOver, isButtonDown);
    const int middle = getHeight() / 2;
    g.setColour (juce::Colour (gPrefs.m_theme.panelTextC).withMultipliedAlpha (isEnabled() ? 1.0f : 0.4f));
    for (int line = -2; line <= 2; ++line)
        g.drawHorizontalLine (middle + line * CLEF_LINE_GAP, 6.0f, static_cast<float> (getWidth() - 6));
    if (m_clef < 0 || m_clef >= NUM_CLEFS)
        return;
    const TClefInfo& clef = gClefTable[m_clef];
    TFontInfo musicInfo = gMusicFont;
    musicInfo.m_size = 18;
    g.setFont (MakeFont (musicInfo));
    // Scale positions are half spaces; position 0 of the table is the
    // staff's bottom line here, 4 its middle.
    const int y = middle + (4 - clef.refPos) * CLEF_LINE_GAP / 2;
    g.drawSingleLineText (juce::String::charToString (static_cast<juce::juce_wchar> (clef.glyph)), 10, y);
}
