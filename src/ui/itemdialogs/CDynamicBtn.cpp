/*
 * Draws a bevelled button face with a music-font glyph and swaps that glyph through a pop-up
 * chooser. Painting and choosing share m_index alone: Choose passes it to the chooser as the
 * current selection, and TakeChoice stores the answer and repaints, so the face follows the index.
 * The owner reads m_index afterwards to learn the pick.
 */
#include "ui/itemdialogs/CDynamicBtn.h"

#include "render/FontTable.h"
#include "ui/controls/CChooseDynamic.h"

namespace
{
    constexpr int DYNAMIC_BTN_CHOOSER_WIDTH = 320;
    constexpr int DYNAMIC_BTN_CHOOSER_HEIGHT = 140;
}

// Light grey, dark top-left edges, white bottom-right ones.
void CDynamicBtn::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds();
    g.fillAll (juce::Colour (0xffe0e0e0));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (0, 0, bounds.getWidth(), 2);
    g.fillRect (0, 0, 2, bounds.getHeight());
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillRect (0, bounds.getHeight() - 2, bounds.getWidth(), 2);
    g.fillRect (bounds.getWidth() - 2, 0, 2, bounds.getHeight());

    // Covers -1 for none as well as an index past the table; the bevel is already drawn, so the
    // face is simply left blank.
    if (m_index < 0 || m_index >= static_cast<int> (CChooseDynamic::GLYPHS.size()))
        return;
    TFontInfo info = gMusicFont;
    info.m_size = 16;
    const juce::Font music = MakeFont (info);
    const juce::String glyph = juce::String::charToString (CChooseDynamic::GLYPHS[static_cast<std::size_t> (m_index)]);
    g.setFont (music);
    g.setColour (juce::Colours::black);
    // Centres by measured width: a 34 wide button and a 10 wide glyph give x = 12. The y below is
    // the text baseline, so a height of 19 puts it at 12.
    const float x = (static_cast<float> (bounds.getWidth()) - music.getStringWidthFloat (glyph)) / 2.0f;
    g.drawSingleLineText (glyph, juce::roundToInt (x), juce::roundToInt (0.65f * static_cast<float> (bounds.getHeight())));
}

// A call-out at the top centre of the button.
int CDynamicBtn::Choose()
{
    CChooseDynamic chooser (m_bShowNone);
    chooser.setSize (DYNAMIC_BTN_CHOOSER_WIDTH, DYNAMIC_BTN_CHOOSER_HEIGHT);
    chooser.m_selected = m_index;
    const auto screen = getScreenBounds();
    const int result = chooser.ShowAtRect (TRANS ("Choose Dynamic"), { screen.getCentreX(), screen.getY() });
    TakeChoice (result);
    return result;
}

// Above 0 an index, 0 none, below 0 kept.
void CDynamicBtn::TakeChoice (int result)
{
    if (result > 0)
        m_index = result - 1;
    else if (result == 0)
        m_index = -1;
    repaint();
}
