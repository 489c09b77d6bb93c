#pragma once

// The program-wide state of the command routers beside gLastCommand
// (commands/DocumentSeams): what "Repeat Last Command" replays, and the
// nudge keys' repeat flag and throttle clock.

#include <juce_core/juce_core.h>

// The parameter gLastCommand was given; "Repeat Last Command" replays the
// pair, so a task that reads its parameter as a value gets that value again.
extern int gLastParam;
// Set while "Repeat Last Command" replays gLastCommand (Composer Tools then
// takes its last choice without the dialog).
extern bool gRepeatingCommand;
// An arrow key nudges: further nudges extend the score's nudge task; the
// main view clears it when the key is released.
extern bool gNudgeRepeat;
// The millisecond counter's value at the last nudge step.
extern juce::uint32 gLastNudgeTime;
// The framework's millisecond counter; tests put a clock of their own here.
extern juce::uint32 (*gMillisecondCounter)();

// Records a command turned into a task (never 0x2152, "Repeat Last Command").
void RecordLastCommand (int id, int parameter);

// Every value back to its start (no repeatable command, no nudge, the
// framework's counter).
void ResetCommandState();
