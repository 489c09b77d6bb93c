#include "app/CMainWindow.h"

// Creates the main window centred on the main display and shows it.
CMainWindow::CMainWindow (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colours::lightgrey, juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    setResizable (true, true);
    centreWithSize (1024, 768);
    setVisible (true);
}

// Asks the application to quit when the window's close button is pressed.
void CMainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
