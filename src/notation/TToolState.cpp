#include "notation/TToolState.h"

#include "notation/ToolOptions.h"

TToolState gToolState;
void (*gRefreshNoteTools)() = nullptr;

// Clears the accidental and its cautionary mark, then refreshes the note tool box.
void TToolState::ClearPendingAccidental()
{
    m_accidental = 0;
    m_bCautionary = false;
    if (gRefreshNoteTools != nullptr)
        gRefreshNoteTools();
}

// A fresh tool record and options, and no tool box to refresh.
void ResetToolState()
{
    gToolState = TToolState {};
    gRefreshNoteTools = nullptr;
    ResetToolOptions();
}
