/*
 * Draws the view's two edge lines after its children have painted, so the table inside cannot
 * cover them.
 */
#include "ui/panels/CVoicePort.h"

#include "prefs/TPrefs.h"

// Only when taller than a pixel.
void CVoicePort::paintOverChildren (juce::Graphics& g)
{
    if (getHeight() <= 1)
        return;
    g.setColour (juce::Colour (gPrefs.m_theme.sectionFrameC));
    g.drawVerticalLine (0, 0.0f, static_cast<float> (getHeight()));
    g.drawVerticalLine (getWidth() - 1, 0.0f, static_cast<float> (getHeight()));
}
