#pragma once

#include "devices/DeviceLookups.h"

class CComboBox;

// Fillers of combo boxes with the MIDI choices of an output device, and the
// selectors that show a stored value. Unless said otherwise "None" has the
// id 1 and the n-th entry after it the id n + 1; panes store id - 1. The
// show-all flag (the preference "ShowAllPopupNames") lists every number
// instead of only the ones the device names. Fillers notify nobody.

// "None", then "Channel 1" to "Channel 16".
void FillChannelCombo (CComboBox& combo);

// "None", then each bank the device has for the numbers 0-127, its value
// kept in the combo's value table.
void FillBankCombo (CComboBox& combo, int port, int device);

// "None", then the patches: a patch list's numbered key switches, a plug-in
// port's 128 programs (General MIDI names where the device names none) or
// the bank's patches of a MIDI port.
void FillPatchCombo (CComboBox& combo, int port, int device, int channel, int bankValue, const TPatchContext& patch,
                     bool showAll);

// "None", the pitches 0-125 (with the patch's articulations), "Unison On"
// (128) and "Unison Off" (129).
void FillKeySwitchCombo (CComboBox& combo, int port, int device, const TPatchContext& patch, bool showAll);

// The first entry text (id 1, when not empty), then the controllers 0-127
// labelled "000 - " to "127 - " with their names.
void FillControllerCombo (CComboBox& combo, int port, int device, const TPatchContext& patch, bool showAll,
                          const juce::String& firstEntry);

// "None" (32767), then -12 to -1 and 1 to 12 with their own ids.
void FillSemitoneCombo (CComboBox& combo);

// The entry of id value + 1, silently; none when no entry has it.
void SelectComboValue (CComboBox& combo, int value);

// The semitone entry of a value (32767 for 0), silently.
void SelectSemitoneValue (CComboBox& combo, int value);

// The stored value of a semitone list: the id, 32767 read as 0.
int GetSemitoneValue (const CComboBox& combo);
