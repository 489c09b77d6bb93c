#include "app/ShellSeams.h"

juce::Component* gToolPanel = nullptr;
bool gEditingKeyBindings = false;
juce::Array<int> gPanelButtonsOn;

// Nothing built, nothing on.
void ResetShellSeams()
{
    gToolPanel = nullptr;
    gEditingKeyBindings = false;
    gPanelButtonsOn.clear();
}
