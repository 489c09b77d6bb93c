#pragma once

// "Edit Glissando" (13062, a glissando's double-click): the glissando
// dialog changes the context's current glissando in the score while it is
// open (each change repainted at once); Cancel puts the kept bytes back, so
// the glissando is as it was; Done files the change with its track-bar.

#include "tasks/core/CCruise.h"
#include "tasks/edit/CLiveItemCopy.h"

#include <juce_graphics/juce_graphics.h>

struct CGlissando;

class CEditGlissTask : public CCruise
{
public:
    // The item's bounds are widened by this on every side for the call-out.
    static constexpr int TARGET_MARGIN = 4;

    // The track-bar saved and the bytes kept, then the live dialog; false
    // (the glissando restored) on Cancel, without a dialog, or when the
    // current item is not a glissando.
    bool PrepareTask() override;
    // The edit is in the score already.
    void DoIt() override {}

    CGlissando* m_pGlissando = nullptr;
    CLiveItemCopy m_kept;               // the glissando before the dialog
    // The glissando's bounds on its page widened by TARGET_MARGIN (the
    // dialog converts them to the screen).
    juce::Rectangle<int> m_targetRect;
};
