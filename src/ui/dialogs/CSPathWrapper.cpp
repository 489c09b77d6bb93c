#include "ui/dialogs/CSPathWrapper.h"

// The editor shown below the strip.
CSPathWrapper::CSPathWrapper()
{
    addAndMakeVisible (m_path);
}

// Strip and bevel.
void CSPathWrapper::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, juce::Colours::grey, 0.0f,
                                             (float) STRIP_HEIGHT, false));
    g.fillRect (0, 0, getWidth(), STRIP_HEIGHT);
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), 2, juce::Colours::darkgrey,
                                     juce::Colours::white, true, true);
}

// The editor under the strip, inside the bevel.
void CSPathWrapper::resized()
{
    m_path.setBounds (2, STRIP_HEIGHT, getWidth() - 4, getHeight() - STRIP_HEIGHT - 2);
}
