#pragma once

// "Humanize" (9476): random deviations added to the start times, durations
// and key-on velocities of every head of the selected notes, and to the
// tempo marks of the range's first track; afterwards no head reaches the
// next note or rest of its staff and voice.

#include "tasks/core/CCruise.h"

#include <functional>

// The humanize amounts, kept for the whole run of the program; 0 turns a
// deviation off.
struct THumanizeAmounts
{
    int start = 10;       // clocks
    int end = 10;         // clocks
    int velocity = 10;    // velocity steps
    int tempo = 4;        // beats per minute
};

extern THumanizeAmounts gHumanizeAmounts;

// The deviation for an amount a above 0: a whole number from -a to a - 1,
// every draw on its own. The program draws from a randomly seeded
// generator; the answer is replaceable so a draw can be known in advance.
extern std::function<int (int amount)> gHumanizeDeviation;

// A fresh randomly seeded draw from -a to a - 1 (0 for a of 0 or less).
int RandomDeviation (int amount);

// The amounts back to their start values and the random draw.
void ResetHumanizeSettings();

class CHumanizeTask : public CCruise
{
public:
    // The range a head's start offset keeps, clocks.
    static constexpr int MIN_OFFSET = -32768;
    static constexpr int MAX_OFFSET = 32767;
    static constexpr int MAX_DURATION = 32767;

    // The dialog; Done copies the amounts into the task.
    bool PrepareTask() override;
    // The walk; the bar times follow changed tempos.
    void DoIt() override;
    // The base walk, then the tempo marks of the range's first track.
    void CruiseTrkBar() override;
    // Every head of a selected note or raw note.
    void DoItem() override;
    // No head of the track-bar's notes reaches the next note or rest.
    void EndPass() override;

    THumanizeAmounts m_amounts;
    bool m_bTempoVaried = false;

private:
    static int Draw (int amount);
    void VaryTempos();
};
