#pragma once

// "Show/Hide Stem" and "Set Stem Height" on the selected notes: "Hide
// Stem" (9618) hides the stem and deletes the beam over the note, "Show
// Stem" (9619) shows it again, "Stem Height" (9620) asks for a height (in
// quarter spaces, 14 the default) and gives every selected note that much
// more or less stem than the computed one; the beam over it is re-fitted.

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <functional>

// The height "Set Stem Height" applies, quarter spaces; 14 is the default
// stem, which adds nothing to the computed one.
extern std::int32_t gStemHeight;

// Asks for the height (the stem dialog): edits the height it is given and
// answers 1 or more to go on, 0 when cancelled. Installed by the dialog
// layer at start-up; without it the task goes on with the height as it
// is.
extern std::function<int (std::int32_t& height)> gAskStemHeight;

// gStemHeight back to 14, the question empty.
void ResetStemTaskGlobals();

class CStemTask : public CCruise
{
public:
    static constexpr int CMD_HIDE_STEM = 9618;
    static constexpr int CMD_SHOW_STEM = 9619;
    static constexpr int CMD_STEM_HEIGHT = 9620;
    static constexpr int DEFAULT_STEM_HEIGHT = 14;

    // Hide and show keep the selection; the height asks its question first.
    bool PrepareTask() override;
    // One selected note: its stem flag or height, and its beam.
    void DoItem() override;
    // A beam waiting for its new shape is re-fitted.
    void EndPass() override;

    bool m_bRefit = false;
};
