#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's main window.
class CMainWindow : public juce::DocumentWindow
{
public:
    explicit CMainWindow (const juce::String& title);

    void closeButtonPressed() override;
};
