#pragma once

#include "ui/controls/CButton.h"

// The mute ("M") or solo ("S") button of a mixer strip. It never toggles
// itself: the strip sets its state after deciding what a press means.
class CMuteBtn : public CButton
{
public:
    explicit CMuteBtn (bool mute);

    // A rounded face with a vertical gradient (yellow lit mute, green lit
    // solo, grey when off), a dark outline and the letter.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // The two colours of the face's gradient, top then bottom.
    static std::pair<juce::Colour, juce::Colour> FaceColours (bool mute, bool on);

    std::uint8_t m_kind;   // 1 mute, 0 solo
};
