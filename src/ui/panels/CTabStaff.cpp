#include "ui/panels/CTabStaff.h"

#include "model/items/CTrack.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <algorithm>

namespace
{
    constexpr juce::juce_wchar TAB_CLEF_GLYPH = 0xE06D;
    constexpr float CLEF_SCALE = 2.3f;
    constexpr float BAR_THICKNESS = 3.0f;
}

// Lines from y 0.5, the bar at x 0 from the first string to the last, the
// clef 2.3 times the strings' span high, its middle level with theirs.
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

    TFontInfo musicInfo = gMusicFont;
    musicInfo.m_size = 24;
    g.setFont (MakeFont (musicInfo).withHeight (span * CLEF_SCALE));
    g.drawSingleLineText (juce::String::charToString (TAB_CLEF_GLYPH), 4, juce::roundToInt (span / 2.0f));
}
