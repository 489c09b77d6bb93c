#include "ui/panels/CTrackExpressionTask.h"

#include "ui/panels/CInfoPanel.h"

#include <memory>

// Saved before it is filed, so that a failed save leaves the list as it was.
CTrackExpressionTask* CTrackExpressionTask::File (const juce::String& name)
{
    CScore* main = gMainScore;
    if (main == nullptr)
        return nullptr;
    auto task = std::make_unique<CTrackExpressionTask>();
    task->BeginTask (main, name);
    if (! task->SaveTracks() || ! task->IsUndoValid())
        return nullptr;
    CTrackExpressionTask* filed = task.get();
    main->AddUndoTask (task.release());
    return filed;
}

// The pages follow the tracks back.
void CTrackExpressionTask::SwapUndoState()
{
    CScoreTask::SwapUndoState();
    if (gInfoPanel != nullptr)
        gInfoPanel->UpdatePanels();
}
