#pragma once

// "Set Key Signature" (9248): a key, or "No Key", put on a range of
// measures of the current track or of every staff (drum and tablature
// tracks never change), the notes respelled in the new key or moved into
// it up or down, and the key that was in effect after the range put back
// where the range ends. "Just courtesy at end of bar" only shows the key:
// no following key, no double bar line, no note respelled.

#include "tasks/core/CCruise.h"

#include <cstdint>

// The dialog's options, kept from one run of the dialog to the next for
// the whole run of the program.
struct TKeySigOptions
{
    std::int32_t previousKeyMode = 2;   // 0 "None", 1 "All", 2 "Only changed"
    bool beforeBarLine = false;         // "Before bar line" (off: "After bar line")
    bool allStaves = true;              // "All staves"
    bool transpose = false;             // "Transpose"
    bool transposeUp = true;            // "Up" (off: "Down")
    bool warning = true;                // "Warning at system breaks"
    bool opaque = false;                // "Opaque"
    bool changeAll = false;             // "Change all to this key signature"
    std::int32_t key = 0;               // key table code chosen
    bool noKey = false;                 // "No Key" chosen
    std::int32_t direction = 0;         // worked out when the edit runs: 0, +1 up, -1 down
};

extern TKeySigOptions gKeySigOptions;

// The options back to their start values.
void ResetKeySigOptions();

class CKeySigTask : public CCruise
{
public:
    static constexpr int CMD_SET_KEY_SIGNATURE = 9248;

    // The range from the cursor (or the marked measures) to the next key
    // change of the current track, then the dialog; false cancels.
    bool PrepareTask() override;
    void DoIt() override;

    std::int32_t m_firstBar = 0;
    std::int32_t m_lastBar = 0;
    std::int32_t m_slot = 0;            // the cursor's slot in its measure
    std::int32_t m_followKey = 0;       // key in effect just after the range
    bool m_bFollowNoKey = false;
    bool m_bCourtesyOnly = false;       // "Just courtesy at end of bar"
    std::int32_t m_color = 0;           // colour index + 1; 0 the default colour

private:
    // The key put on one track over the range; whether its key changed.
    bool ApplyToTrack (int track, int enteredKey, int convertedKey, int followKey);
    // The notes of the range on a track moved into the new key by the
    // chosen direction.
    void TransposeRange (int track, int oldKey, int newKey);
    // The measure's right bar line made double unless it has a kind already.
    void SetDoubleBarAfter (int bar);
};
