#include "app/StepInputSwitches.h"

#include "app/RoutingSeams.h"
#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "commands/EditKeys.h"
#include "notation/TToolState.h"

namespace
{
    // The mouse tool that enters notes.
    constexpr int NOTE_INPUT_TOOL = 1;
}

// Flips the flag; the queue emptied under its lock; the transport's tool
// follows when it is there.
void ToggleStepInput()
{
    gStepInput = ! gStepInput;

    if (gMidiInQueue != nullptr)
        gMidiInQueue->Clear();

    if (! gStepInput)
        return;

    gToolState.m_tool = NOTE_INPUT_TOOL;

    if (gRoutes.setTool)
        gRoutes.setTool (NOTE_INPUT_TOOL, -1);
}

// Flips the armed mark.
void ToggleAddArticulation()
{
    gToolState.m_bStepArticulation = gToolState.m_bStepArticulation != 0 ? 0 : 1;

    if (gRefreshNoteTools != nullptr)
        gRefreshNoteTools();
}
