#include "commands/CEncPane.h"

#include "commands/ItemContextMenu.h"
#include "model/items/CScoreItem.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/FontTable.h"

namespace
{
    // The line width of the drawn frame, in pixels.
    constexpr int ENCLOSURE_PEN = 2;

    // The font set the score's glyph frames are drawn with.
    constexpr int FIRST_ALTERNATIVE_FONT_SET = 1;
}

// Triggered as a menu item when clicked.
CEncPane::CEncPane() : juce::PopupMenu::CustomComponent (true)
{
}

// The picture entry's size.
void CEncPane::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = ENCLOSURE_PICTURE_WIDTH;
    idealHeight = ENCLOSURE_PICTURE_HEIGHT;
}

// The entry under the mouse shows it.
void CEncPane::mouseEnter (const juce::MouseEvent&)
{
    m_bHover = true;
    repaint();
}

// The entry the mouse left drops it.
void CEncPane::mouseExit (const juce::MouseEvent&)
{
    m_bHover = false;
    repaint();
}

// The artist draws into this context for the while and is given its own
// back, its state saved around the frame.
void CEncPane::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (m_bHover)
    {
        const juce::Colour highlight (gPrefs.m_theme.accentC);
        g.setGradientFill (juce::ColourGradient (highlight.withAlpha (0.4f), 0.0f, 0.0f, highlight.withAlpha (1.0f), 0.0f,
                                                 static_cast<float> (h), false));
        g.fillRect (g.getClipBounds());
    }

    if (gArtist == nullptr || w <= 8 || h <= 8)
        return;

    const CArtistScope drawing (g);
    gArtist->SetColour (juce::Colours::white);
    gArtist->SaveState();
    TFontInfo font = gTextFont;
    font.m_size = 16;
    gArtist->SetFontInfo (font);
    const bool glyphFrames = gScore != nullptr && gScore->m_fontType == FIRST_ALTERNATIVE_FONT_SET;
    DrawEnclosureShape (m_type, CRect { 4, 4, w - 8, h - 8 }, ENCLOSURE_PEN, glyphFrames);
    gArtist->RestoreState();
}
