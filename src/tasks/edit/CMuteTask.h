#pragma once

// "Disable Playback" (8560) mutes the selected items and "Enable Playback"
// (8561) lets them play again.

#include "tasks/core/CCruise.h"

class CMuteTask : public CCruise
{
public:
    static constexpr int CMD_MUTE = 8560;
    static constexpr int CMD_UNMUTE = 8561;

    // The item's mute state from the command.
    void DoItem() override;

    bool m_bChanged = false;
};
