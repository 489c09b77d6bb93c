#include "app/ShellSeams.h"

#include "app/CTransport.h"
#include "app/CommandIds.h"

juce::Component* gToolPanel = nullptr;
bool gEditingKeyBindings = false;

// Read from the buttons themselves, so that the menu's ticks and the lit
// buttons never disagree.
juce::Array<int> PanelButtonsOn()
{
    juce::Array<int> on;
    for (int id = CMD_TOOL_PANEL; id <= CMD_SCORE_VIEW; ++id)
        if (const auto* button = CTransport::GetPanelButton (id); button != nullptr && button->getToggleState())
            on.add (id);
    return on;
}

// Nothing published, the dialog not running.
void ResetShellSeams()
{
    gToolPanel = nullptr;
    gEditingKeyBindings = false;
}
