#include "ui/panels/CTreeView.h"

#include "commands/CTrackPresets.h"

// Only the Ctrl press is the tree's own.
void CTreeView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isCtrlDown())
        CTrackPresets::ShowUserPresetMenu();
}
