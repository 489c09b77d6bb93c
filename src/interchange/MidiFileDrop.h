#pragma once

// A MIDI file dropped on a score ("Import Midi"): the notes of its first
// music track become raw notes in the measures from the drop point on, in
// the track, staff and voice there, and are notated; one undoable task.

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

class CScore;
struct TScoreContext;

// The place under a page point (view units), then ImportMidiAt.
int ImportMidiDrop (CScore& score, juce::Point<int> point, const juce::File& file);

// The notes from the place's measure on, in its track, staff and voice. A
// result code: 0 (also when the file has no notes), 1 cancelled in the
// dialog or refused on a part score, 2 out of memory, 3 not a MIDI file,
// 8 not found; nothing changes unless it is 0.
int ImportMidiAt (CScore& score, const TScoreContext& place, const juce::File& file);
