#pragma once

// "Add Pedal" (kinds 0-2: the bracket, the notched line, the line with its
// sign) from the first to the last selected note or rest of each voice.
// A pedal always lies at staff position -8, below the notes.

#include "tasks/edit/CAddSlurTask.h"

class CAddPedalTask : public CAddSlurTask
{
public:
    // Where every pedal lies.
    static constexpr int PEDAL_SPOS = -8;

    // Notes and rests of the voice collected; each one let go.
    void DoItem() override;
    // A pedal of the command's kind.
    void InitItem() override;
    // Both ends at PEDAL_SPOS; the bracket's end hook raised.
    void SetShape() override;
};
