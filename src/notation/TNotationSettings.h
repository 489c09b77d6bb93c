#pragma once

// The notation engine's program-wide settings: what the caller asked for
// (grid, beaming, which raw notes, voice separation) and the state of the
// run (range, current staff and voice, running clock offset, the voices
// met and the slots of voice separation).

#include <cstdint>
#include <utility>
#include <vector>

class CScore;
struct CRawNote;

// One voice slot of voice separation. Clocks are absolute: counted from the
// first bar of the range.
struct TVoiceSlot
{
    int start = 0;          // start of the last note taken
    int quantEnd = 0;       // its end of sound rounded to the grid; 0 = empty slot
    int soundStart = 0;     // its first head's performed start
    int soundEnd = 0;       // its first head's performed end
    int scalePos = 0;       // mean staff position of its heads (half spaces)
};

struct TNotationSettings
{
    static constexpr int NUM_VOICES = 8;

    CScore* score = nullptr;
    int grid = 120;                 // quantize step, clocks
    int offset = 59;                // rounding offset: grid / 2 - 1
    bool beam = true;               // beam the result
    bool allNotes = true;           // every raw note; else only the selected ones
    bool separateVoices = false;    // spread overlapping notes over voices 0 and 1
    int lastBarTouched = -1;        // highest bar that received written notes

    int track = 0;
    int firstStaff = 0;
    int lastStaff = 0;
    int staff = 0;                  // current staff
    int voice = 0;                  // current voice (the first voice of the call)
    int clockOffset = 0;            // start of the current bar from the range's first bar, clocks
    bool usedVoices[NUM_VOICES] {};
    TVoiceSlot slots[NUM_VOICES] {};
    // Triplet windows (start, length) of the current voice waiting for their tuplet item.
    std::vector<std::pair<int, int>> pendingTuplets;

    // A clock rounded to the grid: g x floor((t + offset - 1) / g), so that a
    // clock moves up only from g / 2 + 2 past a grid point.
    int Round (int t) const;
    // Whether a raw note is treated: every one, or only selected ones.
    bool IsTreated (const CRawNote& note) const;
};

extern TNotationSettings gNotation;

// What the engine asks of the items above it (installed with the items).
struct TNotationLinks
{
    // The ties of a note's visible heads (only the selected ones with
    // onlySelected), appended to out as records not yet in a track-bar.
    bool (*createTiesForNote) (CRawNote& note, bool sameBar, int endSlot, int voiceCount,
                               std::vector<std::uint8_t>& out, bool onlySelected) = nullptr;
};

extern TNotationLinks gNotationLinks;

// Brings the settings back to their start values and empties the links.
void ResetNotationGlobals();

// Stores the caller's settings and clears the last bar touched.
void InitNotation (CScore* score, int grid, bool allNotes, bool beam, bool separateVoices);

// The settings of each caller of the engine.
// The notate command: its grid, beaming, selected raw notes, one voice.
void InitNotationForCommand (CScore* score, int grid);
// A finished recording with "Transcribe": the grid of "QuantizeIndex",
// "Beam", every raw note, two voices unless "OneVoice".
void InitNotationForRecording (CScore* score);
// A MIDI file import: the import's grid, beaming, its notate option, two
// voices when asked for (never on drum tracks).
void InitNotationForImport (CScore* score, int grid, bool allNotes, bool twoVoices, bool drumTrack);
// A MIDI file dropped on the score: the smallest distance between the
// file's note starts as the grid (at least 120), one voice.
void InitNotationForDrop (CScore* score, int smallestDistance);
// A track notated again: a sixteenth grid, every raw note, one voice.
void InitNotationForRenotation (CScore* score);
