#pragma once

#include "ui/controls/CPane.h"

// The two-channel level meter of a mixer strip: linear levels (1.0 is
// 0 dB), shown on a scale of -60 dB to 0 dB with a clip zone on top.
class CVUMeter : public CPane
{
public:
    // Stores the levels; repaints only when one changed.
    void SetLevels (float left, float right);

    // The lit fraction of a level: 0 at and below 0.001 (-60 dB), 1 at and
    // above 1.0.
    static float LitFraction (float level);
    // The clip zone's height for a meter height.
    static float ClipHeight (int height);

    // Unlit zones, segment lines, frame, then each channel's clip zone and
    // lit bar.
    void paint (juce::Graphics& g) override;

    float m_leftLevel = 0.0f;
    float m_rightLevel = 0.0f;
};
