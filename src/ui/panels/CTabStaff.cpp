#include "ui/panels/CTabStaff.h"

#include "model/items/CTrack.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/panels/CTPStaffBox.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <algorithm>

namespace
{
    constexpr juce::juce_wchar TAB_CLEF_GLYPH = 0xE06D;
    constexpr float CLEF_FILL = 0.8f;
    constexpr float BAR_THICKNESS = 3.0f;
}

// Lines from y 0.5, the bar at x 0 from the first string to the last, the
// clef fitted to the strings' span, its middle level with theirs.
void CTabStaff::paintButton (juce::Graphics& g, bool, bool)
{
    const CTrack* track = CTrackInfoPanel::CurrentTrack();
    if (track == nullptr)
        return;
    const int strings = std::clamp (track->GetNumStrings(), 0, 8);
    if (strings == 0)
        return;

    g.setColour (juce::Colour (gPrefs.m_theme.sectionFrameC));
    const float width = static_cast<float> (getWidth());
    for (int s = 0; s < strings; ++s)
    {
        const float y = 0.5f + static_cast<float> (STRING_GAP * s);
        g.drawLine (0.0f, y, width, y, 1.0f);
    }
    const float span = static_cast<float> (STRING_GAP * (strings - 1));
    g.drawLine (0.0f, 0.5f, 0.0f, 0.5f + span, BAR_THICKNESS);
    if (span <= 0.0f)
        return;

    // The clef spans the strings less a little at each end, its middle on
    // theirs.
    g.setFont (CTPStaffBox::MusicFontFitting (TAB_CLEF_GLYPH, span * CLEF_FILL));
    juce::GlyphArrangement shape;
    shape.addLineOfText (g.getCurrentFont(), juce::String::charToString (TAB_CLEF_GLYPH), 0.0f, 0.0f);
    juce::Path outline;
    shape.createPath (outline);
    const auto box = outline.getBounds();
    shape.moveRangeOfGlyphs (0, -1, 6.0f - box.getX(), 0.5f + span / 2.0f - box.getCentreY());
    shape.draw (g);
}
