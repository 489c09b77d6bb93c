#pragma once

// "Set playback channel" (9696 "Default", 9697-9712 "Channel 1" to
// "Channel 16"): the selected heads of notes and raw notes play on the
// channel of the parameter (0 = the track's own channel, 1-16).

#include "tasks/core/CCruise.h"

class CPlayChannelTask : public CCruise
{
public:
    static constexpr int CMD_DEFAULT = 9696;
    static constexpr int MAX_CHANNEL = 16;

    // The selected heads of a note or raw note take the channel.
    void DoItem() override;

    bool m_bChanged = false;
};
