#include "app/StepInputSwitches.h"

#include "app/RoutingSeams.h"
#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "commands/EditKeys.h"
#include "notation/TToolState.h"
#include "ui/palettes/CToolPanel.h"

namespace
{
    // The mouse tool that enters notes.
    constexpr int NOTE_INPUT_TOOL = 1;
}

// Flips the flag; the queue emptied under its lock; the transport's tool
// follows when it is there, and the tool panel polls the MIDI input faster
// from then on.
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

    if (gToolPanelPane != nullptr)
        gToolPanelPane->startTimer (CToolPanel::STEP_TICK_MS);
}

// Flips the armed mark.
void ToggleAddArticulation()
{
    gToolState.m_bStepArticulation = gToolState.m_bStepArticulation != 0 ? 0 : 1;

    if (gRefreshNoteTools != nullptr)
        gRefreshNoteTools();
}
