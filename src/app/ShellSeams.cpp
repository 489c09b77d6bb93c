#include "app/ShellSeams.h"

juce::Component* gToolPanel = nullptr;
juce::Component* gKeyboardWindow = nullptr;
juce::Component* gVideoWindow = nullptr;
bool gKeyBindingsOpen = false;
juce::Array<int> gPanelButtonsOn;

// Nothing built, nothing on.
void ResetShellSeams()
{
    gToolPanel = nullptr;
    gKeyboardWindow = nullptr;
    gVideoWindow = nullptr;
    gKeyBindingsOpen = false;
    gPanelButtonsOn.clear();
}
