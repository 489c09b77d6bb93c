#pragma once

#include <juce_core/juce_core.h>

// The display names of note-mark codes, for the mark palettes, the
// articulation settings and a track's playback setup. Texts are
// untranslated.

// The name of a mark code, tried in this order: 1000-1005 the technique
// names ("marcato" ... "slur"); 63 "pizz", 62 "arco", 61 "legato"; 0-23 the
// articulation list (fromList) or the articulation palette's name; 24-35
// the jazz list. Any other code (negative ones, 1006 up) answers false and
// leaves out unchanged.
bool GetSymbolName (int code, juce::String& out, bool fromList);

// Entry 0-36 of the articulation names ("Accent" ... "Arrow Down", "Snap
// Pizzicato"); empty for any other index.
juce::String GetArticulationName (int index);

// Entry 0-11 of the jazz mark names ("Lift" ... "Wow Wow, Shake, Growl, Lip
// Trill, or Wide Lip trill"); empty for any other index.
juce::String GetJazzMarkName (int index);
