#pragma once

// "Edit Track": the one undo step of every edit made in the inspector's
// track page. The task is filed on the main score at once, before the page
// changes anything, and never runs through CScore::DoTask; undo and redo
// exchange the saved bar, page, line and track arrays (and the saved
// track-bars) with the score's, and the score's font sets (the page's
// track-name font), and the track page shows the track again.

#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"

#include <array>

#include <vector>

class CTrackInfoTask : public CScoreTask
{
public:
    // A new task on the main score with the bar, page, line and track arrays
    // and every track-bar of the given tracks (main-score indices; unknown
    // ones are skipped) saved, filed on the main score's undo list. Null,
    // with nothing filed, without a main score or when saving failed.
    static CTrackInfoTask* File (const std::vector<int>& tracksWithBars = {});

    // The saved arrays exchanged, then the track page refreshed.
    void SwapUndoState() override;

private:
    std::array<TFontSet, CScore::NUM_FONT_SETS> m_fontSets {};
};
