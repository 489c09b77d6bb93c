#pragma once

#include "ui/controls/CPane.h"

class CGraphicData;
class CGraphicInfo;
struct CTrack;

// The keyboard at the right edge of the info bar, level with the piano
// roll: one key per pitch at the roll's row height, scrolled with the roll,
// C keys labelled by the "MiddleC" preference, drum names on a drum track.
// A press sounds its key until the release and a drag glides from key to
// key; a double click selects every note of the pitch (Ctrl adds to the
// selection). Shown in piano-roll mode only.
class CGraphicPianoKeys : public CPane
{
public:
    static constexpr int WIDTH = 80;
    static constexpr int PLAY_VELOCITY = 100;

    CGraphicPianoKeys();

    // The pitch at a y of the component (may lie outside 0..127).
    int PitchAt (int y) const;
    // The row height of the piano roll (14 without an info bar).
    int RowHeight() const;
    // The text of a key: on a drum track the drum name (the note name
    // without one), else "C" and its octave on C keys, else empty.
    static juce::String KeyLabel (CTrack* track, int pitch);
    // Every head of the pitch in the current track selected, added to the
    // selection or (replace) in place of it; the views repainted.
    void SelectPitch (int pitch, bool replace);

    // --- Component ---
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    // The piano roll's view y.
    int m_scrollY = 0;
    int m_hoverPitch = -1;
    int m_playPitch = -1;
    // The info bar that holds the keys (not owned); through it the keys
    // reach the row height and the data area.
    CGraphicInfo* m_pInfo = nullptr;

private:
    // The data area, null without one.
    CGraphicData* Data() const;
    // The current track sounds or stops a pitch.
    void Sound (int pitch, int velocity);
};
