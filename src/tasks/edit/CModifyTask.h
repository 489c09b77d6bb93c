#pragma once

// "Modify Notes" (9475): the duration, key-on or key-off velocity of the
// selected heads set, scaled, shifted or limited, or the durations made
// legato up to the next note. The notes stay selected.

#include "tasks/core/CCruise.h"

#include <cstdint>

// The modify dialog's choices, kept for the whole run of the program.
struct TModifyNoteSettings
{
    enum { SET, SCALE, ADD, SUBTRACT, SET_MAXIMUM, SET_MINIMUM, SET_LEGATO, NUM_OPERATIONS };
    enum { DURATION, KEY_ON_VELOCITY, KEY_OFF_VELOCITY, NUM_PROPERTIES };

    int operation = SET;
    int property = DURATION;
    // Per property and operation: quarters for a duration, a velocity, or
    // a percentage ("Scale", "Set Legato").
    std::int16_t amount[NUM_PROPERTIES][NUM_OPERATIONS] = {};
    // Per operation: the clocks added to the quarters of a duration.
    std::int16_t units[NUM_OPERATIONS] = {};

    // The start values, filled when the dialog is built while the
    // duration's "Scale" entry is 0 (at first use, or after it was set to
    // 0); entries without a start value stay.
    void FillStartValues();
    // The amount the task applies for the chosen property and operation:
    // quarters x 480 + units for a duration with "Set", "Add Amount",
    // "Subtract Amount", "Set Maximum" or "Set Minimum", else the entry;
    // negated for "Subtract Amount".
    std::int32_t GetTaskAmount() const;
};

extern TModifyNoteSettings gModifyNoteSettings;

// The settings back to their program-start values.
void ResetModifyNoteSettings();

class CModifyTask : public CCruise
{
public:
    // The longest duration a head keeps, clocks.
    static constexpr int MAX_DURATION = 32767;

    // Notes stay selected; the dialog; false cancels.
    bool PrepareTask() override;
    // Each selected head of a selected note or raw note.
    void DoItem() override;
    // The operation's result for one value (no limits applied).
    int ApplyOperation (int value) const;
    // The operation, property and amount from the dialog's settings.
    void TakeSettings (const TModifyNoteSettings& settings);

    int m_operation = TModifyNoteSettings::SET;
    int m_property = TModifyNoteSettings::DURATION;
    std::int32_t m_amount = 0;     // clocks, a velocity or a percentage

private:
    // The head's distance to the next note or rest of its staff and voice,
    // within the measure unless it is a pickup; -1 when unknown.
    int LegatoDistance (CBarItem& note, int head);
};
