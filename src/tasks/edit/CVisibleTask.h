#pragma once

// "Make Visible" (8544) and "Make Invisible" (8545): the selected items are
// shown or hidden. On a note only the selected heads change, and the note
// itself is hidden exactly when every one of its heads is.

#include "tasks/core/CCruise.h"

class CVisibleTask : public CCruise
{
public:
    static constexpr int CMD_VISIBLE = 8544;
    static constexpr int CMD_INVISIBLE = 8545;

    // Begins as the base; the whole view repaints, as hidden items change
    // the layout around them.
    bool CommandTask (CScore* score, const juce::String& name, int command, int parameter) override;
    // Hides or shows the item (a note's selected heads).
    void DoItem() override;

    bool m_bChanged = false;
};
