#pragma once

// The chord library: every chord symbol and fingering the chord panel
// offers and chord names look up, kept as guitar-frame records in library
// order (the factory file's chords, then the user's). One program-wide
// library, gGuitarLib; the tunings its chords index are gChordTunings.

#include "items/CGuitarFrame.h"
#include "render/TFontInfo.h"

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

    // Back to a new library: the default chord, the start fonts.
    void Reset();

    // The chord-name and fret-number fonts used where no score gives them.
    TFontInfo m_chordFont;
    TFontInfo m_fretFont;
    bool m_modified = false;

private:
    // Whether a record is of a tuning, root, type and bass (-1 any).
    static bool Matches (const CGuitarFrame& record, int root, int bass, int type, int tuning);

    std::vector<CGuitarFrame> m_chords;
    int m_cursor = -1;
    int m_cursorRoot = 0;
    int m_cursorBass = 0;
    int m_cursorType = 0;
    int m_cursorTuning = 0;
};

extern CGuitarLib gGuitarLib;

// Brings the library back to a new one.
void ResetGuitarLib();
