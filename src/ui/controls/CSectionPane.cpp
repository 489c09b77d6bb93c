/*
 * Paints a section's frame in layers, back to front, from public fields and theme colours. The
 * title height picks a titled or a flat body, and the inner panel is fitted to that choice. Only
 * SetTitle repaints by itself; a direct change to a field needs its own repaint.
 */
#include "ui/controls/CSectionPane.h"

#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

// Title, repaint.
void CSectionPane::SetTitle (const juce::String& title)
{
    m_title = title;
    repaint();
}

// Nothing without a frame; otherwise the steps in order.
void CSectionPane::paint (juce::Graphics& g)
{
    if (! m_bFrame)
        return;

    const int w = getWidth(), h = getHeight(), t = m_titleHeight, i = m_inset;
    const auto fw = static_cast<float> (w), fh = static_cast<float> (h);

    // Drawn first so that the body covers all but the shadow's edge.
    juce::Path shadowShape;
    shadowShape.addRoundedRectangle (3.0f, 3.0f, fw - 4.0f, fh - 4.0f, 3.0f);
    juce::DropShadow (juce::Colour (0x90000000), 4, {}).drawForPath (g, shadowShape);

    if (t > 0)
    {
        if (t > 5)
            g.setGradientFill (juce::ColourGradient (ThemeColour (TThemeRole::sectionTitle1), 0.0f, 0.0f,
                                                     ThemeColour (TThemeRole::sectionTitle2), 0.0f,
                                                     static_cast<float> (t), false));
        else
            g.setColour (juce::Colour (0xff555555));
        // Fills the whole body, not just the bar: below t the gradient stays at its second colour,
        // which shows around the inner panel.
        g.fillRoundedRectangle (0.0f, 0.0f, fw - 1.0f, fh - 1.0f, 3.0f);

        if (m_bFlatOutline)
        {
            g.setColour (ThemeColour (TThemeRole::sectionOutline));
            g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 3.0f, 1.0f);
        }
        else
        {
            g.setColour (ThemeIndex() == 1 ? juce::Colour (0xff555555).darker (0.4f) : juce::Colour (0xff808080));
            g.drawRoundedRectangle (0.0f, 0.0f, fw - 1.0f, fh - 1.0f, 3.0f, 1.0f);
        }

        if (m_title.isNotEmpty())
        {
            g.setColour (juce::Colour (0xffeeeeee));
            g.setFont (InterfaceFont (13.0f, juce::Font::bold));
            // Translated at each paint, so the stored title stays a lookup key.
            g.drawSingleLineText (juce::translate (m_title), 6, t - 8);
        }
    }
    else
    {
        // Starts i pixels above the component, where drawing is clipped; at the default inset of 4
        // the 3-pixel top corners are cut off and the top looks square.
        const juce::Rectangle<float> body (0.0f, static_cast<float> (-i), fw - 1.0f, fh + static_cast<float> (i));
        g.setColour (ThemeColour (TThemeRole::sectionFlat));
        g.fillRoundedRectangle (body, 3.0f);
        g.drawRoundedRectangle (body, 3.0f, 1.0f);
    }

    if (m_bInnerPanel)
    {
        // Both cases end at h + 1 - i: with h = 100 and i = 4, t = 22 gives 22 + 75 = 97, and no
        // title gives 5 + 92 = 97.
        const float y = t > 0 ? static_cast<float> (t) : static_cast<float> (9 - i);
        const float height = t > 0 ? static_cast<float> (h + 1 - i - t) : static_cast<float> (h - 8);
        g.setColour (ThemeColour (TThemeRole::sectionInner));
        g.fillRoundedRectangle (static_cast<float> (i), y, static_cast<float> (w - 2 * i), height, 3.0f);
    }
}
