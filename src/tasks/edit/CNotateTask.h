#pragma once

// "Transcribe" (9664): the selection becomes raw notes as "Notes to Raw"
// makes them, and the notation engine then notates the walked staves and
// voices of the selected measures again at the quantize grid of the
// preferences ("QuantizeIndex", clamped to the note values). A run that
// fails throws the memory error, so the task is undone and the measures
// come back as they were.

#include "tasks/edit/CNoteToRawTask.h"

class CNotateTask : public CNoteToRawTask
{
public:
    static constexpr int CMD_TRANSCRIBE = 9664;

    // The grid from the preferences.
    CNotateTask();

    // The conversion, then the engine over each walked staff and voice.
    void CruiseTracks() override;

    // The grid's note value index for a stored "QuantizeIndex".
    static int GridIndex (int quantizeIndex);

    std::int32_t m_grid = 120;      // quantize grid, clocks
};
