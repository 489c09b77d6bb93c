#pragma once

// "Set Capo Position" (the Notes menu's "Set Guitar Frame Capo", 9667): the
// capo dialog sets the score's capo fret ("capoPos", 0-24) and how chord
// suffixes show beside the frames ("capoTextPos": 0 not the original, 1
// the original above, 2 the altered below), and both are stamped into
// every selected guitar frame (its capo byte and the low two bits of the
// next byte; the upper six stay). The settings are written when the task
// runs, after its snapshot, and the task keeps the old pair so that Undo
// and Redo exchange it with the frames.

#include "tasks/core/CCruise.h"

class CCapoTask : public CCruise
{
public:
    static constexpr int MAX_FRET = 24;
    static constexpr int MAX_MODE = 2;

    // The dialog over the score's pair; false cancels.
    bool PrepareTask() override;
    // The old pair kept, the new one written, the selection walked.
    void DoIt() override;
    // Each selected guitar frame takes the pair.
    void DoItem() override;
    // The frames' snapshot and the score's pair.
    void SwapUndoState() override;

    int m_fret = 0;        // the dialog's fret
    int m_mode = 0;        // the dialog's suffix mode

private:
    // Exchanges the score's pair with the kept one.
    void SwapSettings();

    int m_keptFret = 0;
    int m_keptMode = 0;
    bool m_bSettingsStored = false;
};
