#include "ui/itemdialogs/ItemDialogRuns.h"

#include "commands/ScoreAccessors.h"
#include "model/items/CBarItem.h"
#include "tasks/edit/CLiveItemCopy.h"

// The item's screen rectangle, grown.
int RunDialogAtItem (CDialog& dialog, const juce::String& title, CScoreItem& item)
{
    juce::Rectangle<int> target;
    GetItemScreenRect (target, item);
    return dialog.RunAtRect (title, target);
}

// Kept, run, restored unless Done.
bool RunLiveItemDialog (CDialog& dialog, const juce::String& title, CBarItem& item, const std::function<void()>& repaint)
{
    CLiveItemCopy copy;
    const bool done = copy.RunLiveEdit (item, [&] { return RunDialogAtItem (dialog, title, item) > 0; });
    if (! done && repaint != nullptr)
        repaint();
    return done;
}
