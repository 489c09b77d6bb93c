#include "app/ShellSeams.h"

juce::Component* gToolPanel = nullptr;
bool gKeyBindingsOpen = false;
juce::Array<int> gPanelButtonsOn;

// Nothing built, nothing on.
void ResetShellSeams()
{
    gToolPanel = nullptr;
    gKeyBindingsOpen = false;
    gPanelButtonsOn.clear();
}
