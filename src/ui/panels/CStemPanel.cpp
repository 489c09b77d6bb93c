/*
 * Draws a grid of stem choices for the voices and turns a point back into a voice and option.
 * Painting and hit testing both take their rectangles from CellOf, so a change to the layout there
 * moves both together. The chosen option is read from the current track on every paint, while a
 * click is passed to the enclosing track page as a position.
 */
#include "ui/panels/CStemPanel.h"

#include "model/items/CTrack.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"
#include "ui/panels/CTrackInfoPanel.h"

// See the header.
juce::Rectangle<int> CStemPanel::CellOf (int voice, int option)
{
    const int x0 = voice < 4 ? 50 : 180;
    // Voice 5, option 2 is in the right column, second row: centre 58, so the cell is at (226,
    // 41).
    const int centre = 24 + 34 * (voice % 4);
    return { x0 + 23 * option, centre - 17, 24, 24 };
}

// Voices in order, options in order.
std::pair<int, int> CStemPanel::HitTest (juce::Point<int> at)
{
    // Cells are 24 wide but 23 apart, so neighbours share a pixel column; there the lower option
    // wins.
    for (int voice = 0; voice < CTrack::NUM_VOICES; ++voice)
        for (int option = 0; option < 3; ++option)
            if (CellOf (voice, option).contains (at))
                return { voice, option };
    return { -1, -1 };
}

// Names, then the three cells of each voice, the chosen one highlighted.
void CStemPanel::paintButton (juce::Graphics& g, bool, bool)
{
    CTrack* track = CTrackInfoPanel::CurrentTrack();
    TFontInfo musicInfo = gMusicFont;
    // The size is set on a copy, so the shared music font keeps its own.
    musicInfo.m_size = 14;
    const juce::Font music = MakeFont (musicInfo);
    const juce::String glyphs[] = { juce::String::charToString (0xE1D6) + juce::String::charToString (0xE1D5),
                                    juce::String::charToString (0xE1D5), juce::String::charToString (0xE1D6) };
    for (int voice = 0; voice < CTrack::NUM_VOICES; ++voice)
    {
        const auto first = CellOf (voice, 0);
        g.setColour (juce::Colour (gPrefs.m_theme.panelTextC));
        g.setFont (InterfaceFont (12.0f));
        g.drawFittedText (TRANS ("Voice ") + juce::String (voice + 1), first.getX() - 48, first.getY(), 46, 24,
                          juce::Justification::centredRight, 1, 0.7f);
        // Without a track, option 0 is highlighted.
        const int chosen = track != nullptr ? track->GetStemDir (voice) : 0;
        for (int option = 0; option < 3; ++option)
        {
            const auto cell = CellOf (voice, option);
            g.setColour (option == chosen ? juce::Colour (gPrefs.m_theme.accentC) : juce::Colour (0xffd0d0d0));
            g.fillRect (cell);
            g.setColour (juce::Colour (0xff606060));
            g.drawRect (cell);
            g.setColour (juce::Colours::black);
            g.setFont (music);
            g.drawText (glyphs[option], cell, juce::Justification::centred, false);
        }
    }
}

// The page's stem handler.
void CStemPanel::clicked()
{
    if (auto* page = findParentComponentOfClass<CTrackInfoPanel>())
        page->ClickStemPanel ({ m_pressX, m_pressY });
    setToggleState (false, juce::dontSendNotification);
}
