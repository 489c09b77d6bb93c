#pragma once

// A guitar chord frame (type 40, 120 bytes): the chord symbol of a bar, a
// root, a chord type and a bass with a fingering diagram (strings, frets,
// dots, barres, open and muted strings, finger numbers) that may be shown
// above its name. It stands at a clock and slot of a track-bar on one of
// the staff's text rows, or, with a page number, on a page of the score.
// The chord library keeps its chords as the same records.
//
// The per-string arrays hold 16 entries. Frets and barres are stored in
// the order of the tuning, entry 0 drawn rightmost; fingers are stored in
// drawing order, entry 0 leftmost.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"

#include <juce_core/juce_core.h>

#include <vector>

#pragma pack(push, 1)

struct CGuitarFrame : CBarItem
{
    static constexpr int RECORD_LENGTH = 120;
    static constexpr int MAX_STRINGS = 16;
    static constexpr int NAME_BYTES = 16;          // 15 bytes of text and a zero
    static constexpr int NUM_CHORD_TYPES = 84;     // chord types 0-83
    static constexpr int NUM_SPELLING_COLUMNS = 3;
    // The command a double-click hands the command router ("Edit Chord Frame").
    static constexpr int EDIT_FRAME_COMMAND = 13064;
    // A new frame's look and playback.
    static constexpr int NEW_STRINGS = 6;
    static constexpr int NEW_FRETS = 4;
    static constexpr int NEW_VELOCITY = 80;
    static constexpr int NEW_DURATION = 480;
    // fretPos: a muted string; values below it are not shown at all.
    static constexpr int MUTED = -1;
    // fingerPos: the thumb ("T"); 1-5 show the digits 0-4.
    static constexpr int THUMB = 6;
    // The page grid that a frame dropped on a page snaps to, page units.
    static constexpr int PAGE_GRID_H = 600;
    static constexpr int PAGE_GRID_V = 720;

    // Bits of the flag byte.
    static constexpr std::uint8_t FLAG_SHOW_CAPO = 0x03;        // 0-3: how a capo shows
    static constexpr std::uint8_t FLAG_SHOW_PAREN = 0x04;
    static constexpr std::uint8_t FLAG_USE_INTERNAL_TEXT = 0x08; // show the stored name
    static constexpr std::uint8_t FLAG_BASS_ONLY = 0x10;         // show only "/" and the bass
    static constexpr std::uint8_t FLAG_FINGERS_IN_DOTS = 0x20;   // never written to a file
    static constexpr std::uint8_t DEFINED_FLAGS = 0x3F;

    std::uint8_t m_root;                   // 20: pitch class 0-11 (C 0)
    std::uint8_t m_chordType;              // 21: chord type 0-83
    std::uint8_t m_bass;                   // 22: pitch class; the root's when there is no bass
    std::uint8_t m_tuning;                 // 23: row of the tuning table
    std::uint8_t m_numStrings;             // 24: at most 16
    std::uint8_t m_numFrets;               // 25: fret rows the grid shows
    std::uint8_t m_startFret;              // 26: fret at the grid's top; 0 the nut
    std::uint8_t m_bassBelow;              // 27: the bass is written below the name
    std::int8_t m_barre[MAX_STRINGS];      // 28: fret row (1-based) where a barre starts, 0 none
    std::int8_t m_fretPos[MAX_STRINGS];    // 44: fret row from the start fret, 0 open, -1 muted
    std::uint8_t m_alwaysShow;             // 60: the grid shows even when the score hides frames
    std::uint8_t m_frameOnly;              // 61: the name is not drawn
    char m_name[NAME_BYTES];               // 62: stored name, UTF-8, terminated
    std::int16_t m_uniqueID;               // 78: the fingering's identity in the chord library
    std::int16_t m_hOffset;                // 80: sixteenths of a scaled unit; page units on a page
    std::int16_t m_vOffset;                // 82: from the text row; page units on a page
    std::int8_t m_fingerPos[MAX_STRINGS];  // 84: 0 none, 1-5 digits 0-4, 6 "T"
    std::uint8_t m_capo;                   // 100: capo fret
    std::uint8_t m_frameFlags;             // 101: FLAG_... bits
    std::int16_t m_duration;               // 102: playback length, clocks
    std::int8_t m_rollStartClock;          // 104: strum: clock of the first string
    std::int8_t m_rollEndClock;            // 105: strum: clock of the last string
    std::uint8_t m_velocity;               // 106
    std::uint8_t m_reserved1;              // 107
    std::int16_t m_pageNumber;             // 108: -1 in a bar
    std::uint8_t m_minNumFrets;            // 110: fewest fret rows the editor offers
    std::uint8_t m_row;                    // 111: the staff's text row it stands on
    std::uint8_t m_enharmonic;             // 112: spelling column of the root, 0-2
    std::uint8_t m_bassEnharmonic;         // 113: spelling column of the bass, 0-2
    std::uint8_t m_reserved2[2];           // 114: an imported chord symbol's kind and its seventh's spelling (interchange)
    std::int16_t m_childOffset[2];         // 116: horizontal and vertical, part scores

    // Clears the chord fields and sets a new frame's defaults (6 strings,
    // 4 frets, no page, velocity 80, 480 clocks, finger digits outside the dots).
    void InitNew();
    // Copies another frame's header and chord fields and its defined flag
    // bits; the reserved bytes stay.
    void CopyFrom (const CGuitarFrame& other);

    // The stored name.
    juce::String GetName() const;
    // Stores at most 15 bytes of whole characters and a zero.
    void SetName (const juce::String& name);

    // The flag byte's fields.
    int GetShowCapo() const { return m_frameFlags & FLAG_SHOW_CAPO; }
    bool ShowsParens() const { return (m_frameFlags & FLAG_SHOW_PAREN) != 0; }
    bool UsesInternalText() const { return (m_frameFlags & FLAG_USE_INTERNAL_TEXT) != 0; }
    bool IsBassOnly() const { return (m_frameFlags & FLAG_BASS_ONLY) != 0; }
    void SetFrameFlag (std::uint8_t bit, bool on);

    // The strings that the arrays may be read for: numStrings kept to 16.
    int GetStringCount() const;
    // The MIDI pitches of the played strings, first string first, each the
    // open string's pitch plus the fret (plus the start fret when not
    // open) plus the capo; muted strings are left out. Empty when the
    // tuning is unknown.
    std::vector<int> GetChordPitches() const;
    // The barre and fret arrays of two frames are equal.
    bool SameFingering (const CGuitarFrame& other) const;
    // Root through the fret array (40 bytes) are equal.
    bool SameChord (const CGuitarFrame& other) const;

    // Takes the child offsets of another frame; anything else clears them.
    void CopyChildOffset (const CBarItem* other);
    // On a page rather than in a bar.
    bool HasPage() const { return m_pageNumber != -1; }
    bool HasNoPage() const { return m_pageNumber == -1; }
    // The playback velocity.
    int GetVelocity() const { return m_velocity; }
    // In the chord library's records the byte after the velocity marks a
    // chord of the factory file ("default").
    bool IsFactoryChord() const { return m_reserved1 != 0; }
    void SetFactoryChord (bool factory) { m_reserved1 = factory ? 1 : 0; }

    // --- Names ---

    // The chord's display text: the stored name (useInternalText), "/" and
    // the bass (bassOnly), or the built name (root, the suffix in the
    // score's spellings, "/" and the bass when it differs); respelled in
    // the spelling columns; through a capo the sounding chord, whose root
    // column is written back; German letters with the "B=H" note names.
    juce::String GetChordName();
    // The same without writing the capo's root column back.
    juce::String BuildChordName (int* capoRootColumn = nullptr) const;
    // The width note spacing reserves for the name (spacing units): 50 a
    // character up to a "/", 75 more for a black-key root, larger with a
    // chord font above 12 points, 100 more for a bass with a slash style.
    int GetNameWidth() const;
    // Steps the root's and the bass's spelling columns to the next spelling.
    void CycleEnharmonic (bool root = true, bool bass = true);
    // Turns the root to its other spelling when the key spells it with the
    // other accidental.
    void FlipEnharmonic (int key);
    // Moves root and bass by an amount: 0 an interval code, 1 diatonic
    // steps in the key at the frame, 2 semitones spelled in that key; then
    // fingers the new chord.
    void Transpose (int amount, int mode);
    // Moves root and bass from one key to another (nothing when doIt is 0).
    void TransposeToKey (int fromKey, int toKey, int doIt);
    // A new root and bass, with the library's fingering nearest the start
    // fret, else the one at the same place in the new chord's list, else no
    // fingering and the stored name rebuilt for the new root and bass.
    void SetRootAndBass (int root, int bass);
    // Copies the chord (root, type, bass, tuning, strings, frets, barres,
    // fingers, name, alwaysShow, frameOnly, uniqueID) of another frame;
    // position, offsets, capo, flags and playback stay.
    void CopyChord (const CGuitarFrame& other);
    // The grid and fingering of another frame (the part both copies share).
    void CopyFingering (const CGuitarFrame& other);

    // --- Place and drawing ---

    // Where the frame is drawn from (the grid's bottom centre, view units)
    // and the size reference: on a page from the page's margins (vOffset
    // 1.25 times with the jazz font set and again with "largeChords"),
    // reference 100 page units; in a bar from the slot's x and the staff's
    // text row, reference the staff's font size. Offsets of a part score
    // and the running drag are added.
    juce::Point<int> GetAnchor (int& sizeReference) const;
    // The offset of the staff's text row the frame stands on.
    int GetRowOffset() const;
    // How far the frame's drawing (its name, and its grid when shown)
    // reaches left and right of its slot's x, view units at the zoom of the
    // drawing in progress; left is negative where it starts left of the
    // slot. False for a frame on a page, or with no staff or artist.
    bool GetReachFromSlot (int& left, int& right) const;

    // Keeps every table index of the record inside its table: strings at
    // most 16, root and bass 0-11 (else C, and the root's bass), type 0-83
    // (else 0), spelling columns 0-2 (else 0). For records read from files.
    void MendIndexes();
    // The part of the upgrade of records laid out before 1280 that turns the
    // old note names and display bits into the current ones.
    void ConvertOldNoteNames();

    struct Ops : CBarItem::Ops
    {
        static void Draw (CGuitarFrame& self);
        static void EditAction (CGuitarFrame& self);
        static void GetBounds (const CGuitarFrame& self, juce::Rectangle<int>& bounds);
        static CBarItem* PlaceAt (CGuitarFrame& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static void Respell (CGuitarFrame& self);
        static int GetKind (const CGuitarFrame& self);
        static void SetKind (CGuitarFrame& self, int kind);
        static int GetHOffset (const CGuitarFrame& self);
        static int GetVOffset (const CGuitarFrame& self);
        static void SetHOffset (CGuitarFrame& self, int value);
        static void SetVOffset (CGuitarFrame& self, int value);
        static bool QueryItemOption (const CGuitarFrame& self);
        static void BeginDrag (CGuitarFrame& self, const TDragInfo& press);
        static void MoveTo (CGuitarFrame& self, const TDragInfo& step);
        static void Drop (CGuitarFrame& self, TDropState& drop);
        static bool IsOnPage (const CGuitarFrame& self, int page);
        static bool IsPageAnchored (const CGuitarFrame& self);
        static int GetPageNumber (const CGuitarFrame& self);
        static void SetPageNumber (CGuitarFrame& self, int page);
        static void SyncFromPart (CGuitarFrame& self, const CBarItem& partItem);
        static void SwapMacFields (CGuitarFrame& self, int fileVersion, int capacity);
        static void ConvertOldVersion (CGuitarFrame& self, int version, int build);
        static void WriteXml (const CGuitarFrame& self, juce::XmlElement& element);
        static void ReadXml (CGuitarFrame& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

// Moves a letter step and accidental code (1 sharp, 2 flat, 3 natural, 4
// double sharp, 5 double flat; 0 none) by semitones and spells the result
// in a key: its step follows the key's scale degrees from the tonic.
void TransposeBySemitonesInKey (int& step, int& accidental, int semitones, int key);

static_assert (sizeof (CGuitarFrame) == CGuitarFrame::RECORD_LENGTH);
static_assert (GuitarFrameField::RECORD_LENGTH == CGuitarFrame::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CGuitarFrame>);
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_root, 20)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_chordType, 21)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_bassBelow, 27)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_barre, 28)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_fretPos, 44)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_alwaysShow, 60)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_name, 62)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_uniqueID, 78)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_hOffset, 80)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_fingerPos, 84)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_capo, 100)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_duration, 102)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_velocity, 106)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_pageNumber, 108)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_row, GuitarFrameField::ROW)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_bassEnharmonic, 113)
STAVERLY_ASSERT_OFFSET (CGuitarFrame, m_childOffset, 116)
