/*
 * Paints the settings of one drum-map entry and hands presses on to the owning page. No copy of
 * the entry is kept: each paint reads the current track and the page's m_curDrumPart afresh, so a
 * change made elsewhere shows only after a repaint.
 */
#include "ui/panels/CDrumPanel.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "music/NoteGlyphTable.h"
#include "music/NoteNames.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"
#include "ui/panels/CTrackInfoPanel.h"

// The page that owns the area.
CDrumPanel::CDrumPanel (CTrackInfoPanel& owner) : m_owner (owner)
{
}

// Repainted in the new colours.
void CDrumPanel::ColoursChanged()
{
    repaint();
}

// Pitch, voice cells, head of the picked entry.
void CDrumPanel::paintButton (juce::Graphics& g, bool, bool)
{
    CTrack* track = CTrackInfoPanel::CurrentTrack();
    if (track == nullptr)
        return;
    // The index is used unchecked, so the page has to keep m_curDrumPart a valid entry number.
    const TDrumPart& entry = track->m_drumMap[m_owner.m_curDrumPart];
    const juce::Colour text (gPrefs.m_theme.panelTextC);
    g.setFont (InterfaceFont (14.0f));
    g.setColour (text);
    g.drawText (TRANS ("Pitch") + ":", 0, PitchBox().getY(), 40, PitchBox().getHeight(), juce::Justification::centredRight);
    g.drawText (TRANS ("Voice") + ":", 0, VoiceCell (0).getY(), 40, 24, juce::Justification::centredRight);
    g.drawText (TRANS ("Head") + ":", 0, HeadBox().getY(), 40, 24, juce::Justification::centredRight);

    juce::String pitch = GetPitchName (entry.pitch, 0, 0, 0);
    const juce::String sound = CTrackNames::GetDrumSoundName (*track, entry.pitch);
    if (sound.isNotEmpty())
        pitch << " - " << sound;
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (PitchBox().toFloat(), 3.0f);
    g.setColour (juce::Colours::black);
    g.drawText (pitch, PitchBox().reduced (4, 0), juce::Justification::centredLeft, true);

    // Cells are 24 wide but 23 apart, so neighbours share a border column: cell 0 covers x 44 to
    // 67 and cell 1 starts at 67. Voices are stored from 0 and shown from 1.
    for (int k = 0; k < 8; ++k)
    {
        const bool selected = k == entry.voice;
        g.setColour (selected ? juce::Colour (gPrefs.m_theme.accentC) : juce::Colour (0xffd0d0d0));
        g.fillRect (VoiceCell (k).reduced (0, 0));
        g.setColour (juce::Colour (0xff606060));
        g.drawRect (VoiceCell (k));
        g.setColour (selected ? juce::Colours::white : juce::Colours::black);
        g.drawText (juce::String (k + 1), VoiceCell (k), juce::Justification::centred);
    }

    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (HeadBox().toFloat(), 3.0f);
    TFontInfo musicInfo = gMusicFont;
    musicInfo.m_size = 24;
    g.setFont (MakeFont (musicInfo));
    g.setColour (juce::Colours::black);
    // A head shape with glyph 0 leaves the box empty. Otherwise the baseline lies on the box's
    // middle, at y 92.
    if (const std::uint16_t glyph = GetHeadShapeGlyph (entry.head, false); glyph != 0)
        g.drawSingleLineText (juce::String::charToString (glyph), HeadBox().getX() + 40, HeadBox().getCentreY());
}

// Through the page, by the press position.
void CDrumPanel::clicked()
{
    m_owner.DrumPanelPressed ({ m_pressX, m_pressY });
    // Switched off silently, so a press leaves no lasting state.
    setToggleState (false, juce::dontSendNotification);
}
