#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CColorListener.h"

class CTrackInfoPanel;

// The "Note Settings" area of the Drum Map page: the picked entry's pitch
// (with the device's drum sound name), its voice as a row of eight cells
// and its head. A press on a voice cell moves the entry's notes to that
// voice; a press on the pitch box or the head box offers the pitches or the
// 18 head shapes. It follows the theme colours.
class CDrumPanel : public CButton, public CColorListener
{
public:
    explicit CDrumPanel (CTrackInfoPanel& owner);

    static juce::Rectangle<int> PitchBox() { return { 44, 5, 186, 20 }; }
    static juce::Rectangle<int> VoiceCell (int k) { return { 44 + 23 * k, 40, 24, 24 }; }
    static juce::Rectangle<int> HeadBox() { return { 44, 80, 100, 24 }; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    // The theme changed: drawn again.
    void ColoursChanged() override;
    // The press position decides (see the class comment).
    void clicked() override;

private:
    CTrackInfoPanel& m_owner;
};
