#pragma once

// The undoable deletion of a part ("Delete Parts"). Beginning the task
// keeps a copy of the main score's parts list; undo and redo exchange that
// copy with the live list, and the parts panel shows the list again. The
// part score of a deleted part is not brought back: it is built anew when
// the part is shown.

#include "model/score/CScoreParts.h"
#include "model/score/CScoreTask.h"

#include <memory>

class CDeletePartTask : public CScoreTask
{
public:
    bool BeginTask (CScore* score, const juce::String& name) override;
    void SwapUndoState() override;

    // The kept other state of the parts list; null without one.
    TPartList* GetSavedParts() const { return m_pSavedParts.get(); }

private:
    std::unique_ptr<TPartList> m_pSavedParts;   // the other state of the parts list
};
