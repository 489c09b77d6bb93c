#pragma once

#include "model/items/ItemFieldOffsets.h"
#include "notation/CRawHead.h"

#include <span>
#include <vector>

struct TDragInfo;
struct TPlacement;

#pragma pack(push, 1)

// One head of a note or raw note (16 bytes): its pitch, staff position,
// accidental and ties, and its performed start and length.
struct THeadPart
{
    // Byte 0.
    static constexpr std::uint8_t HIDDEN = 0x01;
    static constexpr std::uint8_t SELECTED = 0x02;
    static constexpr int HEAD_TYPE_SHIFT = 2;     // bits 2-7: 0 normal, 2 slash, 3 slash without stem,
                                                  // 32-58 tablature frets 0-26, 1 no head
    static constexpr int FRET_HEAD = 32;          // the head type of fret 0
    static constexpr int MAX_FRET = 26;
    // Byte 1.
    static constexpr std::uint8_t GLISS_IN = 0x01;
    static constexpr std::uint8_t GLISS_OUT = 0x02;
    static constexpr std::uint8_t TIE_IN = 0x04;
    static constexpr std::uint8_t TIE_OUT = 0x08;
    static constexpr int H_OFFSET_SHIFT = 4;      // bits 4-5: signed, -1 left of the column, +1 right
    static constexpr std::uint8_t OPPOSITE = 0x40;
    static constexpr std::uint8_t PAREN = 0x80;
    // Byte 2.
    static constexpr std::uint8_t SLIDE_IN = 0x01;
    static constexpr std::uint8_t SLIDE_OUT = 0x02;
    static constexpr int STAFF_SHIFT = 5;         // bits 5-7: the track's staff, 0 the first
    // Byte 3.
    static constexpr std::uint8_t SHOW_ACC = 0x04;
    static constexpr std::uint8_t LOCK_ACC = 0x08;
    static constexpr std::uint8_t COURTESY = 0x10;
    static constexpr int ACC_SHIFT = 5;           // bits 5-7: 0 none, 1 sharp, 2 flat, 3 natural,
                                                  // 4 double sharp, 5 double flat

    std::uint8_t m_flags;          // 0
    std::uint8_t m_links;          // 1
    std::uint8_t m_slide;          // 2
    std::uint8_t m_accFlags;       // 3: bits 0-1 signed dot offset, then the bits above
    std::uint8_t m_accOffset;      // 4: extra space before the accidental, quarter units
    std::int8_t m_sPos;            // 5: half spaces from the middle line, upward positive
    std::uint8_t m_scalePct;       // 6: 0 = the note's
    std::uint8_t m_pitch;          // 7: MIDI pitch
    std::uint8_t m_onVelocity;     // 8
    std::uint8_t m_offVelocity;    // 9
    std::uint8_t m_channel;        // 10: 0 = the voice's
    std::uint8_t m_pad;            // 11
    std::uint16_t m_clocks;        // 12: performed length, clocks
    std::int16_t m_offsetTime;     // 14: performed start relative to the note's clock

    bool IsHidden() const { return (m_flags & HIDDEN) != 0; }
    bool IsSelected() const { return (m_flags & SELECTED) != 0; }
    int GetHeadType() const { return m_flags >> HEAD_TYPE_SHIFT; }
    int GetHOffset() const;        // -2..1
    int GetStaff() const { return m_slide >> STAFF_SHIFT; }
    int GetAccidental() const { return m_accFlags >> ACC_SHIFT; }
    int GetDotVOffset() const;     // -2..1
    bool ShowsAccidental() const { return (m_accFlags & SHOW_ACC) != 0; }
    void SetSelected (bool on);
    // Stores the displacement: -1 (or 2, 3) left, 0 in line, +1 right.
    void SetHOffset (int offset);
    // Stores the dot offset: +1 a step higher, 0 beside the head, -1 lower.
    void SetDotVOffset (int offset);
    // Stores the accidental kind (0-7).
    void SetAccidental (int accidental);
    // Sets or clears bits of byte 3 (SHOW_ACC, LOCK_ACC, COURTESY).
    void SetAccBits (std::uint8_t bits, bool on);
    bool IsCourtesy() const { return (m_accFlags & COURTESY) != 0; }
    bool IsLocked() const { return (m_accFlags & LOCK_ACC) != 0; }
    bool IsOppositeSide() const { return (m_links & OPPOSITE) != 0; }
    // Sets or clears bits of byte 1 (ties, glissandi, OPPOSITE).
    void SetLinkBits (std::uint8_t bits, bool on);
};

using CHeadPtr = THeadPart*;

// A note or chord as it was performed (type 112): head parts, each with its
// own pitch, staff position, start offset, performed length and velocities,
// on one rhythmic value. CNote (144) keeps this record unchanged. The head
// parts follow byte 28 (as many as byte 27 says, at least one while the note
// lives); the marks follow the last head part.
//
// Stem height: a signed count of quarter spaces added to the computed stem.
struct CRawNote : CRawHead
{
    static constexpr int FIXED_SIZE = 28;      // before the head parts
    static constexpr int PART_SIZE = 16;
    static constexpr int MAX_PARTS = 255;
    // The engraver's gap between an accidental and its head, hundredths of a space.
    static constexpr int ACCIDENTAL_GAP = 12;

    // Bits of byte 24.
    static constexpr std::uint8_t STEM_UP = 0x01;      // bits 1-7: signed stem height
    // Bits of byte 25.
    static constexpr std::uint8_t HIDE_SLASH = 0x01;
    static constexpr std::uint8_t HIDE_STEM = 0x02;
    static constexpr std::uint8_t SHIFT_RIGHT = 0x04;
    static constexpr std::uint8_t STEM_EXTRA = 0x38;   // bits 3-5, set by automatic beaming
    static constexpr std::uint8_t RECORDED = 0x40;
    static constexpr std::uint8_t TABLATURE = 0x80;
    // Bits of byte 26.
    static constexpr std::uint8_t SLUR_IN = 0x01;      // a slur ends here ("startSlur")
    static constexpr std::uint8_t SLUR_OUT = 0x02;     // a slur starts here ("endSlur")
    static constexpr std::uint8_t BEND_IN = 0x04;      // "startBend"
    static constexpr std::uint8_t BEND_OUT = 0x08;     // "endBend"
    // Marks the notation engine keeps in byte 26 while it works; each is
    // cleared when acted on.
    static constexpr std::uint8_t ENGINE_RENOTATE = 0x10;  // a triplet's last note may sound on
    static constexpr std::uint8_t ENGINE_TAKEOVER = 0x20;  // a tuplet note after an empty slot

    std::uint8_t m_stem;          // 24
    std::uint8_t m_noteFlags;     // 25
    std::uint8_t m_links;         // 26
    std::uint8_t m_numParts;      // 27
    THeadPart m_firstPart;        // 28: head part 0; the others follow it

    // Head part n, or null outside the head count or the record.
    THeadPart* GetPart (int n);
    const THeadPart* GetPart (int n) const;

    bool StemIsUp() const { return (m_stem & STEM_UP) != 0; }
    void SetStemUp (bool up);
    int GetStemHeight() const;           // -64..63 quarter spaces
    void SetStemHeight (int height);
    bool HasLink (std::uint8_t bit) const { return (m_links & bit) != 0; }
    void SetLink (std::uint8_t bit, bool on);
    bool HasNoteFlag (std::uint8_t bit) const { return (m_noteFlags & bit) != 0; }
    void SetNoteFlag (std::uint8_t bit, bool on);

    // The shift-right bit, or head 0 displaced right on a stem-down note.
    bool IsShiftedRight() const;
    bool HasTieIn() const;
    bool HasTieOut() const;
    int CountSelectedParts() const;
    // Head n's performed length; the average over all heads for WHOLE_ITEM_PART.
    int GetPerformedLength (int n) const;
    // Adds steps to head n's staff position. On a note the items hanging on
    // the head follow (oldPitch: the head's pitch before the edit, by which
    // its tie is found; -1 when the pitch is unchanged).
    void ShiftHeadPos (int n, int steps, int oldPitch = -1);

    // A new one-headed note of the input position (type 112): the record
    // must hold 44 bytes. Drum and tablature heads are left to their maps.
    void InitFromPlacement (const TPlacement& placement);
    // Spells head n from the input position: a played pitch takes the key's
    // sign (respelled once when another sign was asked for), a clicked
    // position the asked sign or the one a head of the voice already shows
    // there. Then the stem takes the track's setting.
    void SetHeadFromRaw (int n, const TPlacement& placement, int clef, int key);

    // --- Stems and ties (positions in half spaces, lengths in quarter spaces);
    // worked by CNoteStem, which these members forward to.

    // Points the stem: mode 0 automatic, 1 up, 2 down, 3 the track's
    // setting for the note's voice (left alone while another voice of the
    // track-bar holds items). Slash notes keep their stem. Lays the heads
    // out again; with refindTies, clears tie-out bits without a tie and
    // flips ties to the side they belong on. A changed direction flags the
    // items hanging on a note for re-layout.
    void SetStemDir (int mode, bool refindTies);
    // The staff position of the head at the stem's base.
    int GetBasePos() const;
    // The stem length in quarter spaces from the base head (0 for whole
    // notes and longer), or only the stored stem height with storedOnly.
    int GetStemLength (bool storedOnly) const;
    // True when a tie from the head at the position bows above; the voice's
    // stem setting is 0 automatic, 1 up, 2 down.
    bool GetTieDir (int position, int voiceStemDir) const;

    // --- Spelling (clef 0-13, key 0-15 as in the pitch tables); worked by
    // CHeadSpelling, which these members (but SetHeadType) forward to.

    // Head n's pitch from its position, the key and an accidental kind.
    void SetHeadPitchFromPos (int n, int accidental, int clef, int key);
    // Head n spelled with an accidental (-1: the key's); parenthesised
    // signs are courtesy signs and locked.
    void SpellHead (int n, int accidental, bool parenthesised, int clef, int key);
    // Respells the selected heads enharmonically (C sharp to D flat, and so
    // on); n >= 0 respells head n alone. Tablature notes stay as they are.
    void CycleEnharmonic (int clef, int key, int n = -1);
    // Moves head n one semitone (chromatic) or one staff step up or down
    // within the track's range (on a track shown at written pitch, the range
    // less the transposition); false when it may not move. A drum head takes
    // its position from the drum map. A tablature head steps only
    // chromatically: to the neighbouring string at the same pitch (up: the
    // string above), or with Shift one fret on its own string, changing
    // string at the fret limits.
    bool StepHead (int n, int clef, int key, bool up, bool chromatic);
    // Transposes the selected heads: mode 0 by a qualified interval (code of
    // the interval table, negative downward), 1 by steps within the key
    // (respell: spelled with the computed sign), 2 by semitones. Heads that
    // would leave the pitch range stay. Then the stem and the layout follow.
    void Transpose (int amount, int mode, bool respell, int clef, int key);
    // Gives head n a head type (0 normal, 1 none, 2 and 3 slashes, 4-31
    // shapes, 32-58 frets 0-26), keeping its selected bit and showing it; the
    // tablature bit follows head 0, the slash bit (off drum tracks) any head
    // of type 2, and a slash note's stem points down.
    void SetHeadType (int type, int n);
    // Moves every head to a new key: direction 0 respells each pitch in the
    // new key, +1 and -1 keep the scale degrees and move to the new tonic
    // above or below; whole octaves of the semitones move the heads too.
    // Then the heads are laid out again.
    void TransposeToKey (int oldKey, int newKey, int direction, int semitones, int clef);
    // Moves head n to the neighbouring staff of its track (step -1 or +1),
    // re-placed by its pitch under the new staff's clef and key; the whole
    // note takes the staff when n is 0 and wholeNote is set. Staves outside
    // the track's rows are refused.
    void MoveHeadToStaff (int n, int step, bool wholeNote, int clef, int key);

    // The room head n's accidental takes, hundredths of a space (0 without
    // a shown accidental).
    int GetAccidentalWidth (int n) const;

    // How far the heads reach left of the note's column, view units: the
    // widest shown accidental with its column offset (withAccidentals), or
    // one head width for a head displaced left. Marks left of a chord stand
    // beyond it.
    float GetHeadColumnWidth (bool withAccidentals) const;

    // Removes head n: the later heads and the marks move forward by 16 bytes
    // and the record keeps its stored length. A note with one head, or whose
    // remaining heads are all hidden, is marked deleted instead. A pitched
    // note first deletes the items hanging on the head.
    void DeleteHeadPart (int n);
    // Deletes the selected heads, last to first.
    void DeleteSelected();

    // The velocity-bar frame of head n in the raw view: at the head's start,
    // its top 1.5 staff heights above the top line, max (2, height / 6)
    // wide and one staff height high.
    juce::Rectangle<int> GetHeadPoint (int n) const;

    // In the edit-MIDI-data mode, the most measures after the note's own
    // that a shown head's performed end reaches; 0 otherwise.
    int GetPerformedBarSpan() const;

    // Dragging in the raw view (the drag's press and steps are Ops::BeginDrag
    // and Ops::MoveTo): the drop moves the note to its performed start, into
    // an earlier or later measure of the current track-bar's track when the
    // start lies outside its own (the old record is then marked deleted).
    // Answers where the note now stands; null when the move into another
    // measure was refused, and the note is then as it was.
    CRawNote* DropAt();

    // Old PC files: each head's channel and each mark's playback channel
    // that is not 0 becomes the channel byte (at 293 + 32 × entry) of the
    // device table entry (c < 2 ? 0 : c - 1), plus 1. Entries outside the
    // table leave the channel as it is.
    void ConvertVoiceSlot (std::span<const std::uint8_t> deviceTable);

    // The record length an element needs: 28 + 16 per head (at most 255,
    // at least one) + the kept marks. A reader gives the record at least this
    // much storage before ReadXml.
    static int GetXmlRecordLength (const juce::XmlElement& element);

    struct Ops : CRawHead::Ops
    {
        // A press on a raw note drags it as a note.
        static CDragTask* CreateDragTask (CRawNote& self);
        // The press point starts a drag in the raw view.
        static void BeginDrag (CRawNote& self, const TDragInfo& step);
        // A fret per step on a tablature note with Ctrl held, else a staff
        // step per half space moved.
        static void MoveTo (CRawNote& self, const TDragInfo& step);
        // A raw note is dropped in time (DropAt); a pitched note is placed
        // as every bar item is.
        static void Drop (CRawNote& self, TDropState& drop);
        static int GetFixedSize (const CRawNote& self);
        static int GetNumParts (const CRawNote& self);
        static void SelectPart (CRawNote& self, int part);
        static void DeSelectPart (CRawNote& self, int part);
        // Transposes the selected heads (Transpose: amount, mode 2 by
        // semitones; respell when set) for the clef and key at the note's
        // slot in the current track-bar.
        static void ChangeValue (CRawNote& self, int amount, int mode, int respell);
        // The arrow keys, in the current track-bar: dy steps transpose the
        // selected heads (a semitone each when "DragChromatic" differs from
        // Shift, else a step in the key; a fretted note moves to the next
        // string instead) and the slurs on the note are laid out again; dx
        // moves the slot by that many beat-chart positions that show apart,
        // and the beam is laid out again.
        static void Nudge (CRawNote& self, int dx, int dy);
        static bool IsPartSelected (const CRawNote& self, int part);
        static void Delete (CRawNote& self);
        static int GetPartClock (const CRawNote& self, int part);
        static int GetPartEndClock (const CRawNote& self, int part);
        static int GetPartStaffPos (const CRawNote& self, int part);
        static int GetStaffPos (const CRawNote& self);
        static void SetPartStaffPos (CRawNote& self, int part, int position);
        static void SetStaffPos (CRawNote& self, int position);
        static int GetPartStaff (const CRawNote& self, int part);
        static void SetStaff (CRawNote& self, int staff);
        static bool IsOnLowerStaff (const CRawNote& self);
        static void GetPartBounds (const CRawNote& self, juce::Rectangle<int>& bounds, int part);
        static bool PointInside (CRawNote& self, juce::Point<int> point);
        static void Draw (CRawNote& self);
        static int GetBarSpan (const CRawNote& self);
        static void SwapMacFields (CRawNote& self, int fileVersion, int capacity);
        static void WriteXml (const CRawNote& self, juce::XmlElement& element);
        // Never writes past the record's length on entry (the storage the
        // reader gave it); heads and marks that do not fit are dropped.
        static void ReadXml (CRawNote& self, const juce::XmlElement& element);
    };

    // Moves the selected fretted heads one string up (toward the top line)
    // or down, keeping their pitch; a head whose fret would leave 0-26 on
    // the new string stays.
    void StepStrings (bool up);
    // Closes head n's gap in the record (DeleteHeadPart without the items):
    // the items hanging on the head stay, for a task that moves the head
    // elsewhere.
    void RemoveHeadPart (int n);

private:
    // The bar of head n as the raw view draws it, view units.
    juce::Rectangle<int> GetHeadBar (int n) const;
    // The heads' performed start times, in order.
    std::vector<std::int16_t> GetOffsetTimes() const;
    // The drop inside the chain view's measure, for a note outside a score.
    CRawNote* DropInChainBar();
};

#pragma pack(pop)

static_assert (sizeof (THeadPart) == CRawNote::PART_SIZE);
static_assert (sizeof (CRawNote) == 44);
static_assert (std::is_trivially_copyable_v<CRawNote>);
STAVERLY_ASSERT_OFFSET (CRawNote, m_rhythmFlags, NoteField::GRACE)
STAVERLY_ASSERT_OFFSET (CRawNote, m_valueFlags, NoteField::OPTIONS)
STAVERLY_ASSERT_OFFSET (CRawNote, m_stem, NoteField::FLAGS_24)
STAVERLY_ASSERT_OFFSET (CRawNote, m_noteFlags, NoteField::FLAGS_25)
STAVERLY_ASSERT_OFFSET (CRawNote, m_links, NoteField::LINKS)
STAVERLY_ASSERT_OFFSET (CRawNote, m_numParts, NoteField::NUM_PARTS)
STAVERLY_ASSERT_OFFSET (CRawNote, m_firstPart, 28)

// Respells a note or raw note for a key change written before it (the
// track-bar's key-change respell service): with the respell switch on each
// head keeps its pitch and is spelled in the new key under the clef in
// effect; anything else, or the switch off, is left alone.
void RespellNoteForKey (CBarItem& item, int oldKey, int newKey, int clef, bool respell);

// Installs the note services of the track-bar (the key-change respell).
void ResetRawNoteServices();
