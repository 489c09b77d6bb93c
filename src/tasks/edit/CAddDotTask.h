#pragma once

// "Change Note Dot" (20498): each selected note or rest gets one more dot,
// three dots wrapping to none; the heads play the new duration. The voice
// is then re-clocked, beamed again ("Beam") and filled with rests from the
// first changed item.

#include "tasks/core/CCruise.h"

#include <cstdint>

class CAddDotTask : public CCruise
{
public:
    static constexpr int CMD_CHANGE_DOT = 20498;

    void DoIt() override;
    void DoItem() override;
    void EndPass() override;

    std::int32_t m_firstClock = -1;     // first item handled in the track-bar; -1 none
    bool m_bChanged = false;
};
