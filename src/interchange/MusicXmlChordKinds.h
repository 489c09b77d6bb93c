#pragma once

// A MusicXML harmony's kind and degrees as a chord type of the chord tables
// (the suffix number 0-83 that chord symbols store), so that a chord symbol
// comes in with its kind whether or not a chord library is loaded; and the
// kind a chord frame goes back out as.

#include <juce_core/juce_core.h>

#include <vector>

struct CGuitarFrame;

// One "degree" of a harmony.
struct TXmlDegree
{
    int value = 0;          // "degree-value": 5, 7, 9 ...
    int alter = 0;          // "degree-alter" in semitones
    juce::String type;      // "add", "alter" or "subtract"
};

// The chord type of a kind (its schema name, such as "minor-seventh") and
// its degrees: the row of the same kind and the same degrees, else the row
// of the kind alone. A suspended fourth with an added seventh (and ninth) is
// the dominant chord of that suspension, as files of other programs write
// "7sus" and "9sus". -1 when the tables have no row of the kind (the
// augmented sixths, the Neapolitan, the Tristan chord, a pedal, "none",
// "other", the major eleventh).
// kindAlone, when given, is set when degrees were given and no row holds them.
int ChordTypeOfHarmony (const juce::String& kind, const std::vector<TXmlDegree>& degrees, bool* kindAlone = nullptr);

// The kind values of MusicXML harmonies, in the schema's order.
const juce::StringArray& HarmonyKindValues();

// A harmony as a chord frame holds it: the chord type, and for a kind the
// tables have no row of (or a suspension written with its seventh) the kind
// to remember, so that it goes back out as the file wrote it.
struct THarmonyChord
{
    int type = -1;              // chord type 0-83; -1 for no kind value at all
    int rememberedKind = 0;     // place in HarmonyKindValues() plus one; 0 when the type's row says the kind
    bool flatSeventh = false;   // the suspension's seventh was written a semitone down
    bool standIn = false;       // the type only sounds near the kind: the name shown is the file's
    bool degreesLeftOut = false; // the type is the kind's alone: no row holds the degrees, which are shown as text
};

// The chord of a kind and its degrees: its row, else the built type that
// sounds nearest (the major eleventh as the ninth with its suspension, the
// Italian and German sixths as the dominant seventh, the French sixth with
// its flat fifth, the Tristan chord as half-diminished, a pedal as the
// power chord, the Neapolitan, "other" and "none" as the major triad).
THarmonyChord ChordOfHarmony (const juce::String& kind, const std::vector<TXmlDegree>& degrees);

// The suffix a stand-in kind shows when the file gives no text ("none"
// shows "N.C." in place of the whole name).
juce::String StandInSymbol (const juce::String& kind);

// Puts the remembered kind of a harmony into a frame whose type is set.
void RememberHarmonyKind (CGuitarFrame& frame, const THarmonyChord& chord);

// The kind a frame remembers, when its type still is the one that kind came
// in as (an edited chord forgets it); empty otherwise.
juce::String RememberedHarmonyKind (const CGuitarFrame& frame);

// Whether the remembered suspension wrote its seventh a semitone down.
bool RemembersFlatSeventh (const CGuitarFrame& frame);
