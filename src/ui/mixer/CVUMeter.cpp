/*
 * Paints a two-column level meter. SetLevels stores linear levels and asks for a repaint; paint
 * converts each to decibels, then to a fraction of the column's height, and lays the lit parts
 * over a background it draws first.
 */
#include "ui/mixer/CVUMeter.h"

#include <cmath>

namespace
{
    // dB of a level, with the floor of -60 at 0.001 and below.
    float LevelDb (float level)
    {
        // The floor also keeps log10 away from zero; a level of 0.1 gives -20 dB.
        return level > 0.001f ? 20.0f * std::log10 (level) : -60.0f;
    }
}

// See the header.
void CVUMeter::SetLevels (float left, float right)
{
    if (left == m_leftLevel && right == m_rightLevel)
        return;

    m_leftLevel = left;
    m_rightLevel = right;
    repaint();
}

// See the header.
float CVUMeter::LitFraction (float level)
{
    const float db = LevelDb (level);
    // -20 dB gives -20 / 60 + 1, about 0.67; levels above 0 dB stay at 1.
    return db < 0.0f ? db / 60.0f + 1.0f : 1.0f;
}

// See the header.
float CVUMeter::ClipHeight (int height)
{
    // The two cases meet at height 128, where the factor also gives 10; 256 gives 20.
    return height < 128 ? 10.0f : static_cast<float> (height) * 0.078125f;
}

// See the header.
void CVUMeter::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float o = ClipHeight (h);

    g.setColour (juce::Colour (0xff452d00));
    g.fillRect (0, 0, w - 1, h - 1);
    // Each zone is painted over the lower part of the one before: at height 101, amber starts at
    // 16 and green at 50.
    const int amber = static_cast<int> ((h - 1) * 0.16);
    g.setColour (juce::Colour (0xff5a4d00));
    g.fillRect (0, amber, w - 1, h - 1 - amber);
    const int green = static_cast<int> ((h - 1) * 0.5);
    g.setColour (juce::Colour (0xff284500));
    g.fillRect (0, green, w - 1, h - 1 - green);

    if (w > 3)
    {
        g.setColour (juce::Colour (0xff808080).withAlpha (0.5f));
        for (int y = 3; y < h - 1; y += 3)
            g.fillRect (1, y, w - 3, 1);
    }

    g.setColour (juce::Colours::black);
    g.fillRect (w / 2 - 1, 0, 1, h - 1);
    g.drawRect (0, 0, w - 1, h - 1, 1);
    g.drawLine (0.0f, 1.0f, static_cast<float> (w - 1), 1.0f, 3.0f);
    g.setColour (juce::Colour (0xff808080).brighter (0.2f));
    g.fillRect (1, h - 1, w - 2, 1);
    g.setColour (juce::Colour (0xff555555).darker (0.5f));
    g.fillRect (w - 2, 0, 1, h - 1);
    g.setColour (juce::Colour (0xff808080).brighter (0.2f));
    g.fillRect (w - 1, 1, 1, h - 2);

    // At width 20 the columns are 8 wide, from 1 and from 10, leaving pixel 9 to the centre line.
    const int columnWidth = w / 2 - 2;
    const float levels[2] = { m_leftLevel, m_rightLevel };
    const int columns[2] = { 1, w / 2 };

    for (int c = 0; c < 2; ++c)
    {
        const float db = LevelDb (levels[c]);
        const float f = LitFraction (levels[c]);

        if (db >= 0.0f)
        {
            g.setColour (juce::Colour (0x7fff0000));
            g.fillRect (columns[c], 1, columnWidth, static_cast<int> (o) - 1);
        }

        if (db > -60.0f)
        {
            // At height 200 and -20 dB, (200 - 15.625 - 4) * 0.67 lights about 120 pixels, growing
            // up from near the bottom.
            const float lit = (static_cast<float> (h) - o - 4.0f) * f;
            const juce::Colour top = juce::Colour (0x7fffff00).withMultipliedBrightness (std::min (f, 1.0f));
            const juce::Colour bottom = juce::Colour (0xff00ff00).darker (0.2f);
            g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, lit, false));
            g.fillRect (columns[c], static_cast<int> (static_cast<float> (h) - lit - 4.0f), columnWidth,
                        static_cast<int> (lit) + 1);
        }
    }
}
