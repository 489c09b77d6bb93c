#pragma once

// The common block of every item that runs from one note (or slot) to
// another: slurs, ties, tuplets, glissandi and the bend family (bend, barre,
// pedal, group). Each of those records begins with this block right behind
// the bar-item header; a record is never a plain spanner.
//
// Units: slots 0-1023 in their bar; staff positions in half spaces, upward
// positive; horizontal offsets in sixteenths of a staff-scaled unit;
// vertical offsets in the staff's offset units (PosToY's fine offset).

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"

#include <juce_graphics/juce_graphics.h>

struct CStaff;
struct CTrkBar;
struct TCurve;

#include "model/items/HitState.h"

// One end of a drop as the drag task places it: the page point, the
// track-bar under it, the measures from the item's own measure to it, the
// slot and clock there and the track's staff.
struct TDropPlacement
{
    juce::Point<int> point;
    CTrkBar* trkBar = nullptr;
    int barOffset = 0;
    int slot = 0;
    int clock = 0;
    int staff = 0;
};

// A drop of a spanner: whether it is valid and its two placements (the
// start at the first shape point, the end at the last).
struct TSpannerDrop
{
    bool valid = false;
    TDropPlacement start;
    TDropPlacement end;
};

#pragma pack(push, 1)

struct CTieType : CBarItem
{
    static constexpr int BLOCK_END = 40;
    // Room the callers give GetShapePoints (the handle tests need 8).
    static constexpr int MAX_SHAPE_POINTS = 1024;
    // Bits of the staff byte (byte 20).
    static constexpr std::uint8_t ABOVE = 0x01;
    static constexpr int START_STAFF_SHIFT = 2;   // bits 2-4
    static constexpr int END_STAFF_SHIFT = 5;     // bits 5-7
    // Bits of the pitch byte (byte 21).
    static constexpr std::uint8_t RHYTHMIC = 0x01;
    // Line styles.
    static constexpr int STYLE_SOLID = 0;
    static constexpr int STYLE_DASHED = 1;
    static constexpr int STYLE_DOTTED = 2;
    // The bend kind (byte 40) that makes a bend a slide (a pitch bend).
    static constexpr int SLIDE_KIND = 32;

    // Whether a record is a bend of the slide kind, read by position so that
    // it answers for any record (not the MIDI pitch-bend item, PITCHBEND_OBJ).
    static bool IsSlideBend (const CBarItem& item)
    {
        return item.m_type == BEND_OBJ && item.GetRecordByte (TieTypeField::KIND) == SLIDE_KIND;
    }

    std::uint8_t m_spanFlags;     // 20: bit 0 above, bits 2-4 start staff, 5-7 end staff
    std::uint8_t m_pitchByte;     // 21: bit 0 rhythmic start note, bits 1-7 MIDI pitch
    std::int16_t m_startSPos;     // 22
    std::int16_t m_endSPos;       // 24
    std::int16_t m_endBar;        // 26: bars from the item's bar to its end bar
    std::int16_t m_endSlot;       // 28
    std::int16_t m_startHOffset;  // 30
    std::int16_t m_startVOffset;  // 32
    std::int16_t m_endHOffset;    // 34
    std::int16_t m_endVOffset;    // 36
    std::uint8_t m_style;         // 38: 0 solid, 1 dashed, 2 dotted
    std::uint8_t m_penWidth;      // 39: 0 the shape's default

    // --- The block's fields
    int GetStartStaffBits() const { return (m_spanFlags >> START_STAFF_SHIFT) & 7; }
    int GetEndStaffBits() const { return (m_spanFlags >> END_STAFF_SHIFT) & 7; }
    void SetStartStaffBits (int staff);
    void SetEndStaffBits (int staff);
    int GetPitch() const { return m_pitchByte >> 1; }
    void SetPitch (int pitch);
    bool IsRhythmic() const { return (m_pitchByte & RHYTHMIC) != 0; }
    void SetIsRhythmic (bool on);

    // --- Operations every spanner shape answers (by type code; a shape
    // whose class is not built answers the base)

    // Which side the shape lies on: the above bit; ties answer from the sign
    // of their height.
    bool IsAbove() const;
    // Sets the above bit (ties too: their side stays their height's sign).
    void SetAbove (bool above);
    // The four offsets the geometry uses.
    void GetOffsets (int& startH, int& startV, int& endH, int& endV) const;
    // The page points of the shape in the current system, at most capacity;
    // answers how many were written (the base: start and end).
    int GetShapePoints (juce::Point<int>* points, int capacity);
    // Draws the shape from its points.
    void DrawShape (const juce::Point<int>* points, int count);
    // What every shape's end points begin with: an end past the score's
    // last measure pulled back, and the current staff (null, with both
    // points at 0, when there is none).
    const CStaff* BeginEndPoints (juce::Point<int>& start, juce::Point<int>& end);
    // Start and end on the page (view units); needs the current chain.
    void GetEndPoints (juce::Point<int>& start, juce::Point<int>& end);

    // The staff position of the start (end false) or end: the stored one, or
    // the rhythmic line of the staff for a start note in rhythmic notation.
    int GetSPos (bool end) const;
    void SetStartSPos (int position) { m_startSPos = static_cast<std::int16_t> (position); }
    void SetEndSPos (int position) { m_endSPos = static_cast<std::int16_t> (position); }
    // Whether either end lies on another staff than the item's own.
    bool CrossesStaff() const;
    // Pulls an end past the score's last measure back into the item's own
    // measure (end bar 0, end slot 1023); true when it did. trkBar is the
    // item's own track-bar.
    bool ClampEndToScore (const CTrkBar& trkBar);

    // Whether a note still lies in the item's range (the first note of its
    // staff and voice at or after its slot is at or before its end slot);
    // when not, deletes the item if asked and answers true.
    bool DeleteIfNoNotes (CTrkBar& trkBar, bool deleteIt);
    // Finds the shape point near a page point (ties: the middle handle moved
    // out by two units first); its index goes into gHitPart.
    bool HitHandle (juce::Point<int> point);

    // Writes the block's attributes (after the bar-item header's).
    void WriteBlockXml (juce::XmlElement& element) const;
    // Reads them; missing integers read 0.
    void ReadBlockXml (const juce::XmlElement& element);

    // A length scaled by the item's percent and the current staff (size
    // class 0); the length unchanged without a staff.
    float ScaleLength (float length) const;

    // Starts a class's ReadXml: the header read into the storage the record
    // has (its length on entry, whatever a stale "length" says), then, when
    // that storage holds recordLength bytes, the length set to it and the
    // block read. False (header only) for a shorter record.
    bool BeginReadXml (const juce::XmlElement& element, int recordLength);

    // --- Nudging and dropping (the item's track-bar must be current)

    // Moves both ends by page units through the staff's offsets, unless the
    // start or end note is selected too (the item then follows its note).
    void NudgeBy (int dx, int dy);
    // Drops the item by its shape: a slur's own drop (CSlur::DropOnNotes),
    // the shared placement for the others. False when the drop was refused.
    bool DropOnNotes (const TSpannerDrop& drop);
    // The shared placement of a drop: the start and end on the nearest notes
    // or rests, which get the kind's start and end flags; staff positions
    // from the drop points; then, for shapes that are not bend-like, the
    // offsets corrected by how far the bounds moved. False when refused.
    bool PlaceOnNotes (const TSpannerDrop& drop);
    // Every spanner has an end note and its end follows that note.
    bool HasEndNote() const { return true; }
    bool EndFollowsNote() const { return true; }

    // --- Shared by the shapes

    // The first four child offsets of every shape that keeps them.
    static constexpr int CHILD_START_H = 0;
    static constexpr int CHILD_START_V = 1;
    static constexpr int CHILD_END_H = 2;
    static constexpr int CHILD_END_V = 3;
    // The four offsets a drag changes: the block's own, or (in a part
    // score) the shape's child offsets of the same names.
    struct TOffsetFields
    {
        std::int16_t& startH;
        std::int16_t& startV;
        std::int16_t& endH;
        std::int16_t& endV;
    };
    TOffsetFields OffsetFields (std::int16_t* childOffsets);
    // The curve through four page points, for the artist.
    static TCurve CurveOf (const juce::Point<int>* points);
    // The cubic curve through four points flattened into steps + 1 points
    // (steps at most 63); answers how many were written.
    static int FlattenCurve (const juce::Point<int>* points, juce::Point<int>* out, int steps);
    // Whether a point lies within tolerance of the curve flattened with
    // steps: on a segment whose x range (its left x less slack to its right
    // x) holds the point's x, the segment's y there.
    static bool CurveNear (const juce::Point<int>* points, int steps, juce::Point<int> q, int slack, int tolerance);

    // The colour of a shape adjusted in a part score.
    static constexpr juce::uint32 PART_OFFSET_COLOUR = 0xFF4682B4;
    // Whether the score being drawn or edited is a part score.
    static bool InPartScore();
    // In a part score, the dashed line from where the main score puts the
    // start to the drag anchor (gTextAnchorX, gTextAnchorY) of the shape
    // just drawn, so that the part's moved line shows whence it came.
    void DrawPartConnector (float thickness) const;
    // The truncated staff scaling of a length in sixteenths on a row, with
    // smallRows three quarters of it on the rows above 2.
    static int ScaledSixteenths (const CStaff& staff, float length, int row, bool smallRows);
    // A page distance as sixteenths of the staff's scaled unit (the inverse
    // of ScaledSixteenths on row 0).
    static int ViewToSixteenths (const CStaff& staff, int distance);

    struct Ops : CBarItem::Ops
    {
        static int GetHOffset (const CTieType& self);
        static int GetVOffset (const CTieType& self);
        static int GetBarSpan (const CTieType& self);
        static int GetEndSlot (const CTieType& self);
        static int GetEndHOffset (const CTieType& self);
        static int GetEndVOffset (const CTieType& self);
        static void SetHOffset (CTieType& self, int value);
        static void SetVOffset (CTieType& self, int value);
        static void SetBarSpan (CTieType& self, int value);
        static void SetEndSlot (CTieType& self, int value);
        static void SetEndHOffset (CTieType& self, int value);
        static void SetEndVOffset (CTieType& self, int value);
        static void SetEnd (CTieType& self, int barSpan, int endSlot);
        static void SetAuxValue (CTieType& self, int value);
        static int GetStaffPos (const CTieType& self);
        static int GetStartStaff (const CTieType& self);
        static int GetEndStaff (const CTieType& self);
        static void SetStaff (CTieType& self, int staff);
        static void SetStartStaff (CTieType& self, int staff);
        static void SetEndStaff (CTieType& self, int staff);
        static void MoveBy (CTieType& self, int dx, int dy);
        static bool HasEndPoint (const CTieType& self);
        static bool IsTieType (const CTieType& self);
        static bool IsBendType (const CTieType& self);
        static void GetBounds (const CTieType& self, juce::Rectangle<int>& bounds);
        static bool HitsRect (const CTieType& self, const juce::Rectangle<int>& rect);
        static void DrawBody (CTieType& self, bool continuation);
        static bool HitTestPart (CTieType& self, juce::Point<int> point);
        static void Nudge (CTieType& self, int dx, int dy);
        static bool MayDrop (const CTieType& self);
        static bool MayDropCopy (const CTieType& self);
        static void SwapMacFields (CTieType& self, int fileVersion, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (CTieType) == CTieType::BLOCK_END);
static_assert (std::is_trivially_copyable_v<CTieType>);
STAVERLY_ASSERT_OFFSET (CTieType, m_spanFlags, TieTypeField::FLAGS)
STAVERLY_ASSERT_OFFSET (CTieType, m_pitchByte, 21)
STAVERLY_ASSERT_OFFSET (CTieType, m_startSPos, TieTypeField::STAFF_POS)
STAVERLY_ASSERT_OFFSET (CTieType, m_endSPos, 24)
STAVERLY_ASSERT_OFFSET (CTieType, m_endBar, TieTypeField::BAR_SPAN)
STAVERLY_ASSERT_OFFSET (CTieType, m_endSlot, TieTypeField::END_SLOT)
STAVERLY_ASSERT_OFFSET (CTieType, m_startHOffset, TieTypeField::H_OFFSET)
STAVERLY_ASSERT_OFFSET (CTieType, m_startVOffset, TieTypeField::V_OFFSET)
STAVERLY_ASSERT_OFFSET (CTieType, m_endHOffset, TieTypeField::END_H_OFFSET)
STAVERLY_ASSERT_OFFSET (CTieType, m_endVOffset, TieTypeField::END_V_OFFSET)
STAVERLY_ASSERT_OFFSET (CTieType, m_style, 38)
STAVERLY_ASSERT_OFFSET (CTieType, m_penWidth, TieTypeField::AUX_VALUE)
