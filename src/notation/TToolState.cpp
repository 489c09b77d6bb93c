#include "notation/TToolState.h"

TToolState gToolState;
void (*gRefreshNoteTools)() = nullptr;

// Clears the one-shot accidental and its flag, then refreshes the note tool box.
void TToolState::ClearPendingAccidental()
{
    m_accidentalChoice = 0;
    m_accidentalFlag = 0;
    if (gRefreshNoteTools != nullptr)
        gRefreshNoteTools();
}

// A fresh tool record and no tool box to refresh.
void ResetToolState()
{
    gToolState = TToolState {};
    gRefreshNoteTools = nullptr;
}
