#pragma once

// A Standard MIDI File opened as a new score: the first pass, the import
// dialog, the score's tracks and bars built from the chosen slots, the
// conversion, the layout, the instruments and their brackets. Results 0,
// 1 cancelled, 2 out of memory, 3 not a readable MIDI file.

#include "interchange/TMidiImport.h"

#include <juce_core/juce_core.h>

class CScore;
struct TTextBlock;

// An instrument of the General MIDI device definition as the import applies it.
struct TMidiInstrument
{
    juce::String name;
    std::int32_t program = -1;    // 0-127
    std::int32_t clef = 0;        // clef code
    std::array<std::int16_t, 8> sound {};   // the sound identifier, 16 bytes
    bool grandStaff = false;
};

// What the import asks of the windows, the device definitions and the
// audio engine; the program installs them, an empty entry is skipped (and
// the instrument match then uses the built-in instrument table). Tests
// install stand-ins.
struct TMidiImportLinks
{
    // Runs the import dialog over the slots; false when cancelled.
    bool (*runDialog) (TMidiImport& import, const juce::String& title) = nullptr;
    void (*openProgress) (const juce::String& title) = nullptr;
    // Shows a text and a fraction (0-1); true when the user has cancelled.
    bool (*updateProgress) (const juce::String& text, double fraction) = nullptr;
    void (*closeProgress)() = nullptr;
    // The General MIDI device's instrument of a program and track name.
    bool (*matchInstrument) (int program, const juce::String& name, TMidiInstrument& out) = nullptr;
    // The volume of a track's mixer bus in the score's audio graph.
    void (*setBusVolume) (CScore& score, int track, int volume) = nullptr;
    // Gives the score its audio graph and every track its instrument instance.
    void (*attachScore) (CScore& score) = nullptr;
    // "Reduced Rests" over a dropped file's bars of a track: the notes take
    // in the rests after them.
    void (*reduceRests) (CScore& score, int track, int firstBar, int lastBar) = nullptr;
};

extern TMidiImportLinks gMidiImportLinks;

// Empties the links.
void ResetMidiImportLinks();

// The whole import into the reader's score; the dialog only with showDialog.
int ImportMidiFile (TMidiImport& import, CMidiFileReader& reader, const juce::String& path, bool showDialog);

// The conversion after the dialog: slots kept, score built, tracks
// converted, bars justified, instruments named and bracketed, pages fitted.
int ConvertMidiFile (TMidiImport& import);

// The score's tracks and bars from the kept slots: channels, devices,
// clefs, keys, grand staves, percussion defaults.
bool BuildMidiScore (TMidiImport& import);

// Up to four lines of a title or copyright: split at ";" (or a line break)
// before position 64, long rest lines at the last space in 32 characters.
void SplitTitleLines (const juce::String& text, TTextBlock& block);

// Progress through the link; true when the user has cancelled.
bool MidiImportProgress (const juce::String& text, double fraction);

// The family order of a General MIDI program (GetGMFamily); -1 none.
int GetMidiProgramFamily (int program);

// A score file of the MIDI kind opened into the score: the file name as
// title when the file has none, and as the document name. A result code.
int LoadMidiScoreFile (CScore& score, const juce::File& file);
