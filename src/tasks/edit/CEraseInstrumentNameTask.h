#pragma once

// "Erase" on the score's instrument-name text: the page view runs EraseName
// and files the task at once (CScore::AddUndoTask); undo and redo exchange
// the score's whole record with the task's copy.

#include "model/score/CScoreTask.h"
#include "model/score/TTitleText.h"

class CEraseInstrumentNameTask : public CScoreTask
{
public:
    // Keeps the score's record and leaves the score an empty text at no
    // offset.
    void EraseName();
    // Exchanges the record with the copy.
    void SwapUndoState() override;

    const TTitleText& GetSavedName() const { return m_savedName; }

private:
    TTitleText m_savedName {};
};
