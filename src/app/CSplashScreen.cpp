#include "app/CSplashScreen.h"

juce::Component::SafePointer<CSplashScreen> gSplash;

// A splash of the picture's size without a title or shadow.
CSplashScreen::CSplashScreen (const juce::Image& picture)
    : juce::SplashScreen ({}, picture, false), m_picture (picture)
{
}

// Keeps the line and repaints.
void CSplashScreen::SetStatus (const juce::String& status)
{
    m_status = status;
    repaint();
}

// The picture, then the status line with its baseline 12 pixels above the
// bottom, 10 from the left.
void CSplashScreen::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.drawImage (m_picture, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    g.setColour (juce::Colours::silver);
    g.drawSingleLineText (m_status, 10, getHeight() - 12, juce::Justification::left);
}

// Sets the line on the shown splash and lets it be drawn.
void SetSplashStatus (const juce::String& status)
{
    if (gSplash == nullptr)
        return;

    gSplash->SetStatus (status);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
