#pragma once

// "Transpose" (9472, settings from the Transpose dialog), "Up an Octave"
// (9473) and "Down an Octave" (9474): the selected heads of notes and raw
// notes move diatonically by staff steps within the key or chromatically
// by a qualified interval, up or down; pitches stay within 0-127. Notes on
// drum and tablature tracks never move. The four settings keep the last
// choice for the next dialog; the octave commands set them to a perfect
// octave.

#include "tasks/core/CCruise.h"

#include <cstdint>

// The transpose settings (start values: up, diatonic, "Octave", the
// qualified interval 7). gTransposeSteps is the diatonic interval and
// gTransposeInterval the chromatic one; these are the names the program
// has always used for them.
extern std::uint8_t gTransposeUp;
extern std::uint8_t gTransposeDiatonic;
extern std::int16_t gTransposeSteps;       // 0 "Unison" .. 7 "Octave"
extern std::int16_t gTransposeInterval;    // 0 "Augmented Unison" .. 18 "Perfect Octave"

// One qualified interval: its name, staff steps and semitones.
struct TQualifiedInterval
{
    const char* name;
    int steps;
    int semitones;
};

constexpr int NUM_QUALIFIED_INTERVALS = 19;
constexpr int NUM_DIATONIC_INTERVALS = 8;
extern const TQualifiedInterval gQualifiedIntervals[NUM_QUALIFIED_INTERVALS];
extern const char* const gDiatonicIntervalNames[NUM_DIATONIC_INTERVALS];

// The Transpose dialog, installed by the dialogs layer: shows the four
// settings, stores them back and answers true on Done.
struct TTransposeDialogLinks
{
    bool (*runTransposeDlg) () = nullptr;
};

extern TTransposeDialogLinks gTransposeDialogLinks;

// The settings and the dialog link back to their start values.
void ResetTransposeGlobals();

class CTransposeTask : public CCruise
{
public:
    static constexpr int CMD_TRANSPOSE = 9472;
    static constexpr int CMD_UP_OCTAVE = 9473;
    static constexpr int CMD_DOWN_OCTAVE = 9474;
    static constexpr int PERFECT_OCTAVE = 18;

    // The octave settings, or the dialog; false cancels.
    bool PrepareTask() override;
    void DoItem() override;
    void EndPass() override;

    bool m_bNoteTransposed = false;
};
