#pragma once

#include "model/items/CBarItem.h"
#include "notation/TNoteMark.h"

#include <functional>

class CItemArray;
struct CStaff;
struct TMarkMetrics;

#pragma pack(push, 1)

// The rhythm shared by raw notes (112), notes (144) and rests (128): the
// note value, dots, tuplet ratio and the flags that tie the item to beams,
// tuplets, grace and slash notation (bytes 20-23), and the list of note
// marks that lies behind the class's own fixed bytes (GetFixedSize). Never
// instantiated on its own.
//
// Durations are clocks (480 per quarter). Note value index 0 double whole,
// 1 whole, 2 half, 3 quarter ... 8 hundred-twenty-eighth.
struct CRawHead : CBarItem
{
    static constexpr int MAX_MARKS = 7;
    static constexpr int MAX_DOTS = 3;

    // Bits of the rhythm flags (byte 22).
    static constexpr std::uint8_t RHYTHMIC = 0x01;       // slash notation
    static constexpr std::uint8_t GRACE = 0x02;
    static constexpr std::uint8_t CROSS_BEAM = 0x04;
    static constexpr std::uint8_t HAS_BEAM = 0x08;
    static constexpr std::uint8_t HAS_TUPLET = 0x10;
    static constexpr std::uint8_t DOTS_RIGHT = 0x20;
    static constexpr int DOTS_SHIFT = 6;                  // bits 6-7

    // Bits of the value byte (byte 23).
    static constexpr std::uint8_t TREMOLO_BEAM = 0x01;
    static constexpr int MARKS_SHIFT = 1;                 // bits 1-3
    static constexpr int VALUE_SHIFT = 4;                 // bits 4-7

    std::uint8_t m_tupletTop;      // 20: notes played in the tuplet's time; 0 = no ratio
    std::uint8_t m_tupletBot;      // 21: notes whose time they take
    std::uint8_t m_rhythmFlags;    // 22: bits above
    std::uint8_t m_valueFlags;     // 23: tremolo beam, mark count, value index

    // The fields.
    int GetValueIndex() const { return m_valueFlags >> VALUE_SHIFT; }
    // Stores the value index (kept in 4 bits).
    void SetValueIndex (int index);
    int GetNumDots() const { return m_rhythmFlags >> DOTS_SHIFT; }
    // Stores the dot count (0-3).
    void SetNumDots (int dots);
    int GetNumMarks() const { return (m_valueFlags >> MARKS_SHIFT) & 7; }
    bool HasTremoloBeam() const { return (m_valueFlags & TREMOLO_BEAM) != 0; }
    bool HasFlag (std::uint8_t bit) const { return (m_rhythmFlags & bit) != 0; }
    // Sets or clears a bit of byte 22 (SetHasBeam is SetRhythmFlag (HAS_BEAM, on)).
    void SetRhythmFlag (std::uint8_t bit, bool on);
    void SetTremoloBeam (bool on);
    // True when the item carries marks.
    bool HasEditor() const { return GetNumMarks() != 0; }

    // Sets the artist's colour for drawing the item: the selection colour
    // when selected (not while printing), the item's palette colour when the
    // score shows voice colours, else black.
    void PickDrawColour (bool selected) const;

    // The duration in clocks: the value's clocks with its dots, the tuplet
    // ratio and the tremolo beam (a double whole note ignores dots and ratio).
    double GetDuration() const;
    // Clock plus duration.
    double GetEndClock() const;
    // The number of flags of the value: index - 3 above the quarter, else 0.
    int GetNumFlags() const;
    // Steps the dots 0, 1, 2, 3, 0.
    void CycleDots();

    // Mark n (0-based), or null when there is no such mark or its record
    // does not lie whole inside the item.
    TNoteMark* GetMark (int n);
    const TNoteMark* GetMark (int n) const;
    // The byte position behind the last mark (the marks' lengths as stored).
    int GetMarksEnd() const;
    // The position of a mark of the same code, or -1.
    int FindMark (int code) const;

    // Adds a copy of the mark, or removes the mark of the same code. Nothing
    // happens with 7 marks or, on a rest, for codes outside 39-44. The item
    // lies in the buffer and may move: the answer is where it lies now (null
    // when the buffer could not grow; the item is then unchanged).
    CRawHead* ToggleMark (CItemArray& buffer, const TNoteMark& mark);
    // Adds a copy of the mark behind the last one, whatever marks the item
    // has (at most 7; a rest takes only codes 39-44). Where the item lies
    // now; null when the buffer could not grow (the item is unchanged).
    CRawHead* AddMark (CItemArray& buffer, const TNoteMark& mark);
    // Removes mark n and shrinks the record; the item where it lies now.
    CRawHead* RemoveMark (CItemArray& buffer, int n);

    // --- Marks on the page (view units; mark offsets are hundredths of a space)

    // Where a mark is drawn for the item at x: jazz marks 70-77 beside the
    // head, all others above or below by their metric row. Stores the side
    // chosen in the mark's drawn-above bit.
    juce::Point<int> GetMarkPoint (TNoteMark& mark, int x) const;
    juce::Point<int> GetJazzMarkPoint (const TNoteMark& mark, int x) const;
    juce::Point<int> GetStandardMarkPoint (TNoteMark& mark, int x) const;
    // Draws the marks that are not deleted at the item's x, with the music
    // font at three font units (scaled by the item's percent).
    void DrawMarks (int x);
    // The marks' music-font size on the staff.
    float MarkFontSize (const CStaff& staff) const;
    // One mark: symbols in their own font, the others as music glyphs.
    void DrawMark (int x, TNoteMark& mark, float size);
    // On a later system than the note's: the waves of its trills whose
    // sections reach there, from x to their end.
    void DrawMarkContinuations (int x);
    // The rectangle a mark covers.
    juce::Rectangle<int> GetMarkBounds (TNoteMark& mark, int x) const;
    // The rectangle of the mark's own glyph at the current font: for a
    // trill the sign without its wave, for other marks their whole box.
    juce::Rectangle<int> GetMarkGlyphBounds (TNoteMark& mark, int x) const;
    // The first mark whose rectangle, grown by the staff-scaled length 2,
    // holds the point: gHitPart becomes its index, gHitArea HIT_AREA_MARK.
    bool HitTestMarks (juce::Point<int> point, int x);
    // The highest and lowest staff positions of the heads (0 for a rest).
    int GetTopScalePos() const;
    int GetBottomScalePos() const;
    // Head 0's position 2 steps above or below (a rest: 2 or -2).
    int GetMarkStaffPos (bool above) const;
    // The stem base one step outward, in hundredths of a space (50 a step).
    int GetMarkBasePos (bool above) const;
    // How far the heads and their accidentals reach left of the item's x,
    // view units (marks left of a chord stand beyond it).
    int LeftReach() const;

    // Fills each mark's playback record with the track's articulation event
    // for its code (TNoteMark::GetArticulation); trills keep their own.
    // fill (articulation, record) is the track's lookup.
    void SetPlaybackFromTrack (const std::function<void (int, TPlayback&)>& fill);

    // Fills a mark record for a code; fermatas also get their pause.
    static void SetMark (TNoteMark& mark, int code, int index);

    // The rhythm attributes (after the bar-item header attributes).
    void WriteRhythmXml (juce::XmlElement& element) const;
    void ReadRhythmXml (const juce::XmlElement& element);
    // The "Marks" child (none without marks).
    void WriteMarkList (juce::XmlElement& element) const;
    // Reads the "Marks" child into the mark list starting at the item's fixed
    // size. Marks of unknown old symbols are dropped; at most 7 marks are
    // kept, and only as many as fit in capacity bytes of record (the storage
    // the caller gave the item). Sets the mark count; answers the byte
    // position behind the last mark read.
    int ReadMarkList (const juce::XmlElement& element, int capacity);
    // Starts a class's ReadXml: the header and rhythm attributes read into
    // the storage the record has (its length on entry), the length kept at
    // that capacity and the type code kept. Answers the capacity, or -1 when
    // it is shorter than fixedSize: then only the header is read and the
    // record is marked deleted.
    int BeginReadXml (const juce::XmlElement& element, int fixedSize);
    // The record length the marks of an element need: the kept marks'
    // lengths (at most 7, unknown old symbols dropped).
    static int GetMarkListLength (const juce::XmlElement& element);

    // A record of the older binary files: the common header conversion, then
    // the rhythm bytes from their top bit down (byte 22 in fields
    // 1-1-1-1-1-1-2, byte 23 in fields 1-3-4). capacity: the storage's room.
    void SwapMacFlags (int fileVersion, int capacity);
    // The mark records of such a record (after SwapMacFlags, which gives their
    // count): lengths and fields in host order, the old codes renumbered,
    // marks of files before 1024 widened to their code's length, offsets
    // moved to where the current layout draws them. A count or length that
    // does not fit the record drops the record (marked deleted); nothing is
    // written past capacity.
    void SwapMacMarks (int capacity);

    struct Ops : CBarItem::Ops
    {
        static void SetClock (CRawHead& self, int clock);
        static bool IsGrace (const CRawHead& self);
        // Takes the slot, at most 1023. Notes also move the slurs, bends,
        // tuplets and beam entries linked to them (with their class).
        static void SetSlotRaw (CRawHead& self, int slot);
        static int GetSize (const CRawHead& self);
        // Upgrades the grace value, the marks and the trills of an older
        // file (version major x 256 + minor, and its build number).
        static void ConvertOldVersion (CRawHead& self, int version, int build);
        static void SwapMacFields (CRawHead& self, int fileVersion, int capacity);
        static void WriteXml (const CRawHead& self, juce::XmlElement& element);
        static void ReadXml (CRawHead& self, const juce::XmlElement& element);
    };

private:
    void SetNumMarks (int count);
    // Where a trill's section ends, from its start x.
    int GetTrillEndX (const TNoteMark& mark, int startX) const;
    // Draws a trill mark at its point.
    void DrawTrill (const TNoteMark& mark, float px, float py, float size);
    // Whether the stem points up (rests: always).
    bool IsMarkStemUp() const;
    // The staff position at the stem's base (head 0, or the rest's position).
    int GetStemBasePos() const;
    // The steps of GetStandardMarkPoint: the side the mark stands on, its
    // start position (hundredths of a space above the middle line), that
    // position moved clear of the staff lines, and the x and y drawn at.
    bool ChooseMarkSide (const TNoteMark& mark, const TMarkMetrics& m) const;
    int GetMarkStartPos (const TMarkMetrics& m, bool above) const;
    static int AvoidStaffLines (const TNoteMark& mark, const TMarkMetrics& m, bool above, int pos);
    float GetStandardMarkX (const TNoteMark& mark, const TMarkMetrics& m, int x, bool above) const;
    float GetStandardMarkY (const TNoteMark& mark, const TMarkMetrics& m, int pos, bool above) const;
};

#pragma pack(pop)

static_assert (sizeof (CRawHead) == 24);
static_assert (std::is_trivially_copyable_v<CRawHead>);
STAVERLY_ASSERT_OFFSET (CRawHead, m_tupletTop, 20)
STAVERLY_ASSERT_OFFSET (CRawHead, m_tupletBot, 21)
STAVERLY_ASSERT_OFFSET (CRawHead, m_rhythmFlags, 22)
STAVERLY_ASSERT_OFFSET (CRawHead, m_valueFlags, 23)

// A bar item known to be a raw note, note or rest, seen as its rhythm.
inline CRawHead& AsRawHead (CBarItem& item) { return static_cast<CRawHead&> (item); }
inline const CRawHead& AsRawHead (const CBarItem& item) { return static_cast<const CRawHead&> (item); }
