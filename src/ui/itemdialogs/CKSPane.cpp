#include "ui/itemdialogs/CKSPane.h"

#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "tasks/edit/KeySigName.h"
#include "ui/controls/ControlColours.h"

// Not selected, C major, a staff space of 10, the current music font.
CKSPane::CKSPane()
{
    setInterceptsMouseClicks (true, false);
}

// One to seven flats for 1-7, sharps for 9-15, none otherwise.
int CKSPane::GetNumAccidentals() const
{
    if (m_keyIndex >= 1 && m_keyIndex <= 7)
        return m_keyIndex;
    if (m_keyIndex > NO_KEY_CHOICE && m_keyIndex < NUM_KEY_CHOICES)
        return m_keyIndex - NO_KEY_CHOICE;
    return 0;
}

// A staff space apart from 4.25 staff spaces in, at the accidental's place
// (half staff spaces, the division rounding toward zero as drawn).
juce::Point<int> CKSPane::GetAccidentalPosition (int i) const
{
    const int* places = m_keyIndex > NO_KEY_CHOICE ? SHARP_PLACES : FLAT_PLACES;
    const int place = places[juce::jlimit (0, 6, i)];
    const int x = static_cast<int> (4.25 * m_staffSpace) + i * m_staffSpace;
    return { x, getHeight() / 2 - (m_staffSpace * place) / 2 };
}

// Panel, frame, staff, clef, accidentals.
void CKSPane::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour (juce::Colour (PANEL_COLOUR).withAlpha (0.25f));
    g.fillRect (getLocalBounds());
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, w, h, 2, ThemeColour (TThemeRole::sectionFlat),
                                     ThemeColour (TThemeRole::sectionOutline), true, true);
    if (m_bSelected)
    {
        g.setColour (juce::Colour (gPrefs.m_theme.accentC).brighter (0.5f));
        g.drawRect (1, 1, w - 3, h - 3, 3);
    }

    const int fontId = m_fontId != -1 ? m_fontId : gMusicFont.m_id;
    g.setFont (MakeArtistFont (fontId, static_cast<float> (3 * m_staffSpace), 0));
    g.setColour (isEnabled() ? ThemeColour (TThemeRole::text) : ThemeColour (TThemeRole::text).withMultipliedAlpha (0.5f));

    const int middle = h / 2;
    for (int line = -2; line <= 2; ++line)
        g.fillRect (2, middle + line * m_staffSpace, w - 4, 1);
    g.drawSingleLineText (juce::String::charToString (TREBLE_CLEF_GLYPH), m_staffSpace, middle + m_staffSpace);

    const juce::String glyph = juce::String::charToString (m_keyIndex > NO_KEY_CHOICE ? SHARP_GLYPH : FLAT_GLYPH);
    for (int i = 0; i < GetNumAccidentals(); ++i)
    {
        const juce::Point<int> at = GetAccidentalPosition (i);
        g.drawSingleLineText (glyph, at.x, at.y);
    }
}

// The chooser (or any parent) decides what a click on the picture means.
void CKSPane::mouseUp (const juce::MouseEvent& event)
{
    if (auto* parent = getParentComponent())
        parent->mouseUp (event.getEventRelativeTo (parent));
}

// The index stored and drawn.
void CKSPane::SetKey (int chooserIndex)
{
    m_keyIndex = chooserIndex;
    repaint();
}
