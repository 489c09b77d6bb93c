#pragma once

// The second pass of a MIDI file import, once the score's tracks and bars
// exist: the conductor track gives the title, the copyright, tempo marks,
// meters, key changes and markers; every kept slot's track gives raw notes,
// program changes, controller data, pedal marks, lyrics, texts, names and
// channels, bar by bar, and is then notated. Result codes 0, 1 cancelled,
// 2 out of memory, 3 a track chunk that is missing.

#include "interchange/TMidiImport.h"

#include <juce_core/juce_core.h>

// The conductor pass, then every kept slot into its score track.
int ConvertMidiTracks (TMidiImport& import);

// The first track chunk: bars, tempos, meters, keys, markers; the title and
// copyright texts are handed back.
int ReadConductorTrack (CMidiFileReader& reader, juce::String& title, juce::String& copyright);

// One track chunk into a score track; channelFilter -1 takes every channel.
int ReadMidiTrackEvents (CMidiFileReader& reader, int sourceTrack, int scoreTrack, int channelFilter, int splitPoint,
                         bool sustainAsPedal, bool volumeFromModWheel);

// Whether two bars of the track hold raw notes that start in one grid cell
// with one more than twice as long as the other.
bool DetectMultipleVoices (TMidiImport& import, int scoreTrack, int grid);

// The event's bytes as Latin-1 characters, up to its length or a zero byte.
juce::String MidiTextToString (const TMIDIEvent& event);

// The tempo in hundredths of a quarter per minute of a tempo event's
// microseconds per quarter, held to 1000-30000; 0 for 0 microseconds.
int MidiTempoFromMicroseconds (std::uint32_t microseconds);
