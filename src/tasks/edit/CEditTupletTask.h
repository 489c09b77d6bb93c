#pragma once

// "Edit Tuplet" (13073, the tuplet context menu): the tuplet the menu was
// opened on is edited in the tuplet dialog; with "Change all tuplets to
// this style" every tuplet of the score takes only the edited option bits
// (bracket, slur, break and second number) and keeps everything else.

#include "items/CTuplet.h"
#include "tasks/core/CCruise.h"

class CEditTupletTask : public CCruise
{
public:
    static constexpr std::uint8_t STYLE_BITS = CTuplet::HAS_BRACKET | CTuplet::HAS_SLUR | CTuplet::BREAK_IT | CTuplet::SHOW_SECOND;

    // The context's item copied and edited in the dialog; false cancels.
    bool PrepareTask() override;
    void DoIt() override;

    CTuplet m_tuplet {};        // the edited copy
    bool m_bChangeAll = false;
    CTrkBar* m_pTupletTrkBar = nullptr;     // where the edited tuplet lies
    CBarItem* m_pTupletItem = nullptr;
};
