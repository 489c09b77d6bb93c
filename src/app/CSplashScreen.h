#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

// The splash picture shown while the program starts (and by the About
// command), with one status line in silver at its lower left. It deletes
// itself once its time is up.
class CSplashScreen : public juce::SplashScreen
{
public:
    explicit CSplashScreen (const juce::Image& picture);

    // The status line; repaints.
    void SetStatus (const juce::String& status);
    const juce::String& GetStatus() const { return m_status; }

    void paint (juce::Graphics& g) override;

private:
    juce::Image m_picture;
    juce::String m_status;
};

// The splash now shown; null once it has deleted itself.
extern juce::Component::SafePointer<CSplashScreen> gSplash;

// Shows the text as the splash's status line and lets the message loop run
// 20 ms so that it is drawn; nothing without a splash.
void SetSplashStatus (const juce::String& status);
