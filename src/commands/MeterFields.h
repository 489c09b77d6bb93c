#pragma once

// The time-signature dialog's logic as plain operations on the meter it
// edits (gEditMeter) and on the numbers its controls hold: the eleven
// presets and stepping through them, the check of the numbers on Done,
// the numbers shown for a meter and the digits of the preset strip.

#include "music/TMeter.h"

#include <juce_core/juce_core.h>

// The meter the time-signature dialog edits in place; kept between runs.
extern TMeter gEditMeter;

// Brings gEditMeter back to zero.
void ResetEditMeter();

// The presets of the strip: 0 common time, 1 cut time, 2-6 2/4-6/4, 7-10
// 3/8, 6/8, 9/8 and 12/8 (TMeter's kind codes); -1 none.
constexpr int NUM_METER_PRESETS = 11;

// What the dialog's numbers hold (bars 1-based).
struct TMeterFields
{
    int firstBar = 1;               // "Measure"
    int lastBar = 1;                // "through"
    int top = 4;
    int bottom = 4;
    int pulses = 4;                 // "Pulses"
    int compTop[3] = {};
    int compBot[3] = {};
    int beamPat[4] = { 4, 0, 0, 0 };
    int secondary = 1;              // "Secondaries" (0 and 1 both show 1)
    int secondary32 = 1;            // "32nds"
    int colorIndex = 0;             // the colour control's palette index
};

// Which number Done refused, if any.
enum class EMeterCheck
{
    ok,
    range,              // "through" below "Measure"
    bottom,             // not 1, 2, 4, 8, 16, 32 or 64
    compositeBottom,    // not 0, 2, 4, 8, 16, 32 or 64
    pulses,             // above the top number or not dividing it
    barTooLong          // a bar (composite parts included) past 32767 clocks
};

// The clocks of the meter's bar from its numbers, and of its composite
// parts together (0 without any).
int MeterBarClocks (int top, int bottom);
int CompositeBarClocks (const int compTop[3], const int compBot[3]);

// Checks the numbers of Done in the dialog's order; when they pass they
// are stored in gEditMeter (numbers, pulses, beaming, secondaries and the
// colour as index + 1) and the answer is ok.
EMeterCheck ReadMeterFields (const TMeterFields& fields);

// The numbers the controls show for gEditMeter ("Pulses" at most the top
// number, secondaries 1 for 0); the bars and colour are left to the caller.
TMeterFields RefreshMeterFields (const TMeterFields& shown);

// Sets gEditMeter to a preset (keeping its Hollywood flag); when the new
// meter equals the meter in effect before the current bar its "Show" is
// cleared. Answers whether "Show" stays ticked.
bool ApplyMeterPreset (int index, const TMeter& previous);

// The preset after (forward) or before the index, wrapping; from -1 the
// first.
int StepMeterPreset (int index, bool forward);

// The preset a meter shows as, or -1.
int PresetOfMeter (const TMeter& meter);

// A number as time-signature digits of the music font (digit d as
// U+E080 + d); with plain the digits stay as they are.
juce::String FormatMeterDigits (int number, bool plain);
