#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CMainWindow;
class CFontLookAndFeel;

// The application object: started by the framework's entry, it sets up the
// fonts, opens the main window and closes everything down at quit.
class StaverlyApp : public juce::JUCEApplication
{
public:
    StaverlyApp();
    ~StaverlyApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

private:
    std::unique_ptr<CFontLookAndFeel> m_pLookAndFeel;
    std::unique_ptr<CMainWindow> m_pMainWindow;
};
