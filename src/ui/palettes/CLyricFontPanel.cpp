#include "ui/palettes/CLyricFontPanel.h"

#include "commands/PanelItemCommands.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>
#include <cmath>

// The section with its starting font and its one button.
CLyricFontPanel::CLyricFontPanel()
    : CFontSectionPane (140, 4)
{
    SetTitle ("Lyric Font");
    AddButton (m_replaceButton, this, { 10, 150, 180, 21 }, 0, TRANS ("Replace in score"));
    ShowFont (StartingLyricFont());
}

// The button keeps its y and size, centred.
void CLyricFontPanel::resized()
{
    CFontSectionPane::resized();
    m_replaceButton.setTopLeftPosition ((getWidth() - m_replaceButton.getWidth()) / 2, m_replaceButton.getY());
}

// The score's lyrics take the font.
void CLyricFontPanel::ButtonPressed (juce::Button* button)
{
    if (button == &m_replaceButton)
        ChangeTextFont (FONT_KIND_LYRICS, m_font);
}

// The interface font's name, size and style bits for the two Chinese
// languages.
TFontInfo StartingLyricFont()
{
    TFontInfo font = gPrefs.m_fonts[PREF_FONT_LYRIC_TEXT];
    if (gLanguage != 5 && gLanguage != 6)
        return font;
    const float size = std::clamp (static_cast<float> (font.m_size), 0.1f, 10000.0f);
    const juce::Font face = InterfaceFont (size, font.m_style & 3);
    TFontInfo taken {};
    const int id = GetFontId (face.getTypefaceName(), true);
    taken.m_id = static_cast<std::int16_t> (id);
    taken.m_size = static_cast<std::int16_t> (std::lround (face.getHeight()));
    const juce::String style = face.getTypefaceStyle();
    taken.m_style = static_cast<std::uint8_t> ((style.contains ("Bold") ? 1 : 0)
                                               | (style.contains ("Italic") || style.contains ("Oblique") ? 2 : 0));
    return taken;
}
