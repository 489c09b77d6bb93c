#pragma once

// "Edit Playback Time" (0x2172): how the selected items play, without
// moving them on the page. Notes take a start offset on their selected
// heads, other items a playback offset (-127..127); guitar frames (also the
// chord symbols) a hold, a roll and a velocity; every item is muted or
// played by the "Play" choice.

#include "tasks/core/CCruise.h"

#include <cstdint>

// The playback-time settings, kept for the run of the program (not saved).
struct TOffsetSettings
{
    static constexpr int MAX_OFFSET = 127;

    bool offsetOn = true;
    int offset = 0;             // clocks, -127..127
    bool play = false;          // filled from a single selected item
    bool holdOn = false;
    int hold = 720;             // clocks, at least 1
    bool rollOn = false;
    int rollFrom = 0;           // -127..127
    int rollTo = 0;             // -127..127
    bool velocityOn = false;
    int velocity = 0;           // used as at least 1
};

extern TOffsetSettings gOffsetSettings;

// The start values.
void ResetOffsetSettings();

class COffsetTimeTask : public CCruise
{
public:
    // The settings filled from a single selected item, then the dialog;
    // false cancels (no dialog, Cancel).
    bool PrepareTask() override;
    // The settings applied to one selected item.
    void DoItem() override;

    // The settings from the one item the selection holds: play from its
    // mute flag, the offset from the last selected head of a note or from
    // the item's playback offset, a guitar frame's hold, roll and velocity.
    static void FillFrom (const CBarItem& item, TOffsetSettings& settings);

    TOffsetSettings m_settings;
};
