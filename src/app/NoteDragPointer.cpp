#include "app/NoteDragPointer.h"

#include "app/CPagePane.h"
#include "render/Cursors.h"
#include "tasks/edit/CDragNoteTask.h"

namespace
{
    constexpr int HIDDEN_POINTER = 0;
    constexpr int ARROW_POINTER = 1;

    // A page pane gets back the pointer of its tool (the insert tool's
    // cross-hair stays), any other view the arrow.
    void HideNoteDragPointer (void* view, bool hidden)
    {
        auto* component = static_cast<juce::Component*> (view);
        if (component == nullptr)
            return;
        if (hidden)
            SetCursor (component, HIDDEN_POINTER);
        else if (auto* pane = dynamic_cast<CPagePane*> (component))
            SetCursor (pane, pane->GetPointerShape());
        else
            SetCursor (component, ARROW_POINTER);
    }

    // The desktop's pointer at the view's point.
    void PlaceNoteDragPointer (void* view, juce::Point<int> point)
    {
        if (auto* component = static_cast<juce::Component*> (view))
            juce::Desktop::setMousePosition (component->localPointToGlobal (point));
    }
}

// See the header.
void InstallNoteDragPointer()
{
    gNoteDragLinks.hidePointer = HideNoteDragPointer;
    gNoteDragLinks.setPointer = PlaceNoteDragPointer;
}
