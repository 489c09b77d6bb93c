#pragma once

// The chord library: every chord symbol and fingering the chord panel
// offers and chord names look up, kept as guitar-frame records in library
// order (the factory file's chords, then the user's). One program-wide
// library, gGuitarLib; the tunings its chords index are gChordTunings.

#include "items/CGuitarFrame.h"
#include "render/TFontInfo.h"
#include "render/TFontStorage.h"

#include <juce_core/juce_core.h>

#include <vector>

// The setting libraries' common base: a number of records, a load and a
// font remapping that the base leaves empty.
class CLibrary
{
public:
    virtual ~CLibrary() = default;
    // The number of records the library holds.
    virtual int GetNumRecords() const { return 0; }
    // Reads the library's files.
    virtual void Load() {}
    // Maps the library's fonts to the fonts installed here.
    virtual void RemapFonts (bool leaveUnknown) { (void) leaveUnknown; }
};

class CGuitarLib : public CLibrary
{
public:
    CGuitarLib();

    int GetNumRecords() const override { return static_cast<int> (m_chords.size()); }

    // The record at an index; null outside the library.
    const CGuitarFrame* GetChord (int index) const;
    // Stores a copy at the end unless a record with the same chord (root
    // through every string's frets) is there; answers the stored copy, or
    // null when nothing was added.
    const CGuitarFrame* AddChord (const CGuitarFrame& record);
    // Takes every chord out.
    void ClearChords() { m_chords.clear(); }
    // Takes a user chord out and answers it; a factory chord stays and is
    // answered as it is. False outside the library.
    bool RemoveChord (int index, CGuitarFrame& removed);
    // Puts a record in place of the one at an index; false outside the
    // library.
    bool ReplaceChord (int index, const CGuitarFrame& record);
    // Takes the record at one index out and inserts it at another (the
    // records between shift by one); an index beyond the end is the last.
    // Nothing when the indices are equal or the first names no record.
    bool MoveChord (int from, int to);
    // Reads the factory file, then the user's file.
    void Load() override;
    // Maps the chord-name font through the library's font table; with
    // leaveUnknown the table is emptied first and unknown names give -1.
    void RemapFonts (bool leaveUnknown) override;

    // The first record of a tuning, root, type and bass, then each
    // following one (one cursor for the program); null at the end.
    const CGuitarFrame* FindFirstChord (int root, int bass, int type, int tuning);
    const CGuitarFrame* FindNextChord (const CGuitarFrame* record);
    // The number of records that match; -1 in an argument matches anything.
    int CountChords (int root, int bass, int type, int tuning) const;
    // The frame's place among the records of its tuning, root, type and
    // bass, comparing the barre and fret bytes of all sixteen strings; -1
    // when none has its fingering.
    int GetFrameIndex (const CGuitarFrame& frame) const;
    // Walks the records of the frame's tuning, root, type and bass: index
    // is the last one met, count those that differ; true, with the index of
    // the equal one, as soon as one has the same frets, start fret and
    // string frets and barres.
    bool FindChordIndex (const CGuitarFrame& frame, int& index, int& count) const;
    // The played pitches of a frame in its tuning: open pitch plus fret,
    // plus the start fret on fretted strings; muted strings left out.
    static std::vector<int> GetFramePitches (const CGuitarFrame& frame);

    // Back to a new library: the default chord, the start fonts.
    void Reset();

    // The chord-name and fret-number fonts used where no score gives them.
    TFontInfo m_chordFont;
    TFontInfo m_fretFont;
    bool m_modified = false;
    // The chord-symbol layout the factory file sets: spelling choices
    // (major, minor, major seventh, sus/add/omit, aug/dim/half-dim), the
    // roles' baselines and sizes, the parentheses, the slash style.
    std::uint8_t m_spellings[5] = {};
    std::uint8_t m_baseLine[6] = {};
    std::uint8_t m_fontSize[6] = {};
    std::uint8_t m_parenIndex[3] = {};
    std::uint8_t m_slashStyle = 0;
    bool m_replaceOmit = false;
    static constexpr int NUM_CHORD_TYPES = 84;

private:
    // Whether a record is of a tuning, root, type and bass (-1 any).
    static bool Matches (const CGuitarFrame& record, int root, int bass, int type, int tuning);

    std::vector<CGuitarFrame> m_chords;
    std::vector<TFontStorage> m_fontTable;
    int m_cursor = -1;
    int m_cursorRoot = 0;
    int m_cursorBass = 0;
    int m_cursorType = 0;
    int m_cursorTuning = 0;
};

extern CGuitarLib gGuitarLib;

// Brings the library back to a new one.
void ResetGuitarLib();

// The factory file ("Libraries/Chord Symbols/Guitar Frames.xml" of the
// shared data) or the user's ("Libraries/UserChordSymbols.xml" in the
// user's config folder).
juce::File GetChordLibraryPath (bool factory);

// Reads a "ChordLibrary" file into the library. The factory file's root
// attributes set the spelling and layout settings and its chords replace
// all others; the user's file only adds chords. A missing or unreadable
// file changes nothing.
void ReadChordLibrary (CGuitarLib& library, bool factory);

// Writes the user's chords (factory flag clear) to the user's file through
// a temporary file beside it; on failure the old file stays, an alert says
// so and the answer is false.
bool SaveChordLibrary (const CGuitarLib& library);
