#include "ui/controls/CFontCharBtn.h"

#include "render/FontTable.h"
#include "render/ToolGlyphFaces.h"
#include "ui/controls/CImageBtn.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/FacePainters.h"

// The press position, then the button's press.
void CFontCharBtn::mouseDown (const juce::MouseEvent& event)
{
    m_pressX = event.x;
    m_pressY = event.y;
    CButton::mouseDown (event);
}

// The panel box, the colour by state (with the highlight line), the glyph.
void CFontCharBtn::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const bool held = isButtonDown || getToggleState();
    const bool enabled = IsEnabledWithParent();
    DrawPanelBox (g, 0, 0, getWidth(), getHeight(), enabled, held, isButtonDown, false, m_bRounded,
                  isConnectedOnLeft(), isConnectedOnRight(), m_bDlgStyle);

    if (held && enabled)
        g.setColour (juce::Colour (m_onColour));
    else
    {
        if (getWidth() - 2 > 2)
        {
            g.setColour (ThemeColour (TThemeRole::hilite1).brighter (0.25f));
            g.fillRect (2, 1, getWidth() - 4, 1);
        }
        // A disabled button's glyph is greyed, so that what waits is plain.
        g.setColour (enabled ? juce::Colour (m_offColour) : juce::Colour (m_offColour).withMultipliedAlpha (0.35f));
    }

    DrawGlyph (g, isMouseOver, isButtonDown);

    if (m_bMarker)
        DrawDropMarker (g, getWidth(), getHeight());
}

// The music font at the button's glyph height; the tool-bar characters,
// which the music font lacks, as our own faces of that height.
void CFontCharBtn::DrawGlyph (juce::Graphics& g, bool, bool)
{
    if (HasToolGlyphFace (static_cast<juce::juce_wchar> (m_charCode)))
    {
        const float side = static_cast<float> (m_fontHeight) * 1.1f;
        DrawToolGlyph (g, static_cast<juce::juce_wchar> (m_charCode),
                       getLocalBounds().toFloat().withSizeKeepingCentre (side, side));
        return;
    }
    TFontInfo info = GetGlyphFont();
    info.m_size = static_cast<std::int16_t> (m_fontHeight);
    g.setFont (MakeFont (info));
    const juce::String glyph = juce::String::charToString (static_cast<juce::juce_wchar> (m_charCode));
    g.drawFittedText (glyph, getLocalBounds().translated (0, m_glyphOffset), juce::Justification::centred, 1, 0.7f);
}

// The default music font, 16.
TFontInfo CFontCharBtn::GetGlyphFont() const
{
    TFontInfo info = gMusicFont;
    info.m_size = 16;
    return info;
}
