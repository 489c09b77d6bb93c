#pragma once

#include "model/score/CScoreTask.h"

// The undo step of the inspector's "Expressions" page when it changes the
// techniques or dynamics of tracks ("Copy expression", "Copy settings to all
// tracks"): filed on the main score at once with every track saved, before
// the page changes anything. Undo and redo exchange the saved tracks and
// then refresh the inspector's three pages.
class CTrackExpressionTask : public CScoreTask
{
public:
    // A new task under the name on the main score with its tracks saved,
    // filed on its undo list; null (nothing filed) without a main score or
    // when saving failed.
    static CTrackExpressionTask* File (const juce::String& name);

    // The base exchange, then the inspector's pages shown again.
    void SwapUndoState() override;
};
