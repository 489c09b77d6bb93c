#pragma once

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"

struct CRawHead;
struct CTrkBar;
struct TDragInfo;
struct TPlacement;

#pragma pack(push, 1)

// One level of a beam (16 bytes): level 0 is the primary beam, the others
// secondary, fractional, broken or feathered segments.
//
// Slots are 0-1023 in their bar (1023 also for an end past the last bar);
// horizontal offsets are sixteenths of a space, vertical offsets the staff's
// fine units (fiftieths of a position).
struct TBeamLevel
{
    static constexpr std::uint8_t FRACTIONAL = 0x01;
    static constexpr std::uint8_t FRACTIONAL_LEFT = 0x02;
    static constexpr std::uint8_t LEFT_UP = 0x04;       // the left stem goes up to the beam
    static constexpr std::uint8_t RIGHT_UP = 0x08;
    static constexpr std::uint8_t FLIP_SIDE = 0x10;     // on the other side of the primary beam
    static constexpr int LEVEL_SHIFT = 5;               // bits 5-7: 1 primary, 2 first secondary ...

    std::uint8_t m_flags;           // 0
    std::uint8_t m_tuplet;          // 1: tuplet number drawn on the level, 0 none
    std::uint8_t m_startBar;        // 2: bars from the beam's bar
    std::uint8_t m_endBar;          // 3: level 0: the beam's bar span
    std::int16_t m_startSlot;       // 4
    std::int16_t m_endSlot;         // 6
    std::int16_t m_startHOffset;    // 8
    std::int16_t m_endHOffset;      // 10
    std::int16_t m_startVOffset;    // 12
    std::int16_t m_endVOffset;      // 14

    bool Has (std::uint8_t bit) const { return (m_flags & bit) != 0; }
    // Sets or clears flag bits.
    void Set (std::uint8_t bit, bool on);
    int GetLevel() const { return m_flags >> LEVEL_SHIFT; }
    // Stores the level number (kept in 3 bits).
    void SetLevel (int level);
};

// The beam item (type 16, 34 bytes + 16 per level, one level at least): one
// record in the track-bar where the beam starts, joining the notes and rests
// of its staff and voice from its start slot to its end slot, possibly over
// bar lines. Members carry only their beam bit and are found by position
// (IsMember).
//
// Staff positions are half spaces from the middle line, upward positive.
struct CBeam : CBarItem
{
    static constexpr int FIXED_SIZE = 34;
    static constexpr int LEVEL_SIZE = 16;
    static constexpr int NATURAL_SIZE = FIXED_SIZE + LEVEL_SIZE;
    // The most levels a beam holds (its work buffer is 1024 bytes).
    static constexpr int MAX_LEVELS = (1024 - FIXED_SIZE) / LEVEL_SIZE;

    // Bits of byte 20.
    static constexpr std::uint8_t BEAT_BOUND = 0x01;
    static constexpr std::uint8_t GRACE = 0x02;
    static constexpr std::uint8_t TREMOLO = 0x04;
    static constexpr std::uint8_t NO_STEMS = 0x08;
    static constexpr std::uint8_t BROKEN = 0x10;
    // Both ends on one staff; the track-bar's marked-item pass also reads it
    // as the request to refit the beam's ends.
    static constexpr std::uint8_t SAME_STAFF = 0x20;
    static constexpr std::uint8_t LEFT_FEATHERED = 0x40;
    static constexpr std::uint8_t RIGHT_FEATHERED = 0x80;
    // Bits of byte 21.
    static constexpr std::uint8_t START_STAFF_MASK = 0x07;
    static constexpr int END_STAFF_SHIFT = 3;
    static constexpr std::uint8_t HIDE_TUPLET = 0x40;
    static constexpr std::uint8_t CONNECTED_TREMOLOS = 0x80;
    // Bits of byte 27.
    static constexpr std::uint8_t FIXED_GRACE = 0x01;
    static constexpr std::uint8_t TABLATURE = 0x02;

    std::uint8_t m_options;         // 20: bits above
    std::uint8_t m_staves;          // 21: start staff, end staff, hide tuplet, connected tremolos
    std::uint8_t m_numLevels;       // 22
    std::uint8_t m_firstSecondary;  // 23: first level moved with a connected tremolo
    std::int8_t m_startSPos;        // 24: primary beam at the left end
    std::int8_t m_endSPos;          // 25: at the right end
    std::int8_t m_tremoloNotes;     // 26
    std::uint8_t m_options2;        // 27: fixed grace, tablature
    std::uint8_t m_reserved[6];     // 28: kept as they are
    TBeamLevel m_firstLevel;        // 34: level 0; the others follow

    bool Has (std::uint8_t bit) const { return (m_options & bit) != 0; }
    // Sets or clears bits of byte 20.
    void SetOption (std::uint8_t bit, bool on);
    bool HasStaffFlag (std::uint8_t bit) const { return (m_staves & bit) != 0; }
    // Sets or clears bits of byte 21.
    void SetStaffFlag (std::uint8_t bit, bool on);

    // The first level record.
    TBeamLevel* GetLevels() { return &m_firstLevel; }
    const TBeamLevel* GetLevels() const { return &m_firstLevel; }
    // Level n, or null outside the level count or the record's length.
    TBeamLevel* GetLevel (int n);
    const TBeamLevel* GetLevel (int n) const;
    // The levels the record really holds: the count, cut to its length.
    int GetLevelCount() const;

    // Whether a note or rest belongs to the beam; barOffset is the bars
    // from the beam's bar to the head's.
    bool IsMember (const CBarItem& head, int barOffset) const;
    // Toggles the feathering of one end (0 left, else right) and clears
    // every level's vertical offset there.
    void ToggleFeather (int side);

    // One step of a drag: hitPart 0 the left end, 100 the right, 1 the
    // whole beam; fineStep is the vertical step in fine units (the caller
    // has already quantised a pointer move); dx the horizontal offset step;
    // alt/ctrl the keys held. firstStep: the first step of this drag
    // (feathering toggles once per drag).
    void DragStep (int hitPart, int fineStep, int dx, bool alt, bool ctrl, bool firstStep);
    // A height that SetEndHeights leaves alone.
    static constexpr int NO_HEIGHT = INT32_MIN;
    // Puts the ends at page heights (view units of the current staff;
    // NO_HEIGHT keeps an end): each becomes a staff position and fine
    // offset on its end's staff.
    void SetEndHeights (int leftY, int rightY);
    // After a drop or paste on the current staff and track-bar: the ends
    // take the page heights they had before the move (leftY, rightY) on
    // their staves here, and the beam and its members are queued for
    // repaint.
    void DropAt (int leftY, int rightY);


    // Sets up a new beam at the input position: voice, clock, slot and
    // staff, beat-bound, grace from the placement, every other flag of
    // bytes 20 and 21 cleared, firstSecondary 0, one primary level from
    // the slot.
    void InitFromPlacement (const TPlacement& placement);

    // The record length the element needs: 34 + 16 per "Part" (at most
    // MAX_LEVELS, at least one).
    static int GetXmlRecordLength (const juce::XmlElement& element);

    struct Ops : CBarItem::Ops
    {
        // The beam's drag, its tuplets following.
        static CDragTask* CreateDragTask (CBeam& self);
        // One step of a drag of the hit part (gHitPart) with the keys held
        // (gShiftDown, gAltDown, gCtrlDown): the pointer's vertical move is
        // halved; with Shift or Alt it moves the end by a key step,
        // otherwise the dragged end (both for the whole beam) is put at its
        // page height plus the move, quantised on its staff (gCurStaff). The
        // horizontal move (step.unitDelta[0]) reaches tremolo strokes.
        static void MoveTo (CBeam& self, const TDragInfo& step);
        // Arrow keys: a tremolo beam's strokes (levels from 1) start dx
        // slots later and end dx slots earlier (kept within 0-1023); dy (its
        // sign) moves the left end's vertical offset to the next value drawn
        // one view unit further on the current staff, and the right end's
        // by the same amount. The header slot follows level 0 again.
        static void Nudge (CBeam& self, int dx, int dy);
        static void EditAction (CBeam& self);
        static int GetSize (const CBeam& self);
        static int GetSlot (const CBeam& self);
        static int GetNumParts (const CBeam& self);
        static int GetVOffset (const CBeam& self);
        static int GetBarSpan (const CBeam& self);
        static int GetEndSlot (const CBeam& self);
        static void SetEndSlot (CBeam& self, int value);
        static void SetSlot (CBeam& self, int slot);
        static int GetStartStaff (const CBeam& self);
        static int GetEndStaff (const CBeam& self);
        static void SetStartStaff (CBeam& self, int staff);
        static void SetEndStaff (CBeam& self, int staff);
        static int GetEndVOffset (const CBeam& self);
        static bool HasEndPoint (const CBeam& self);
        static void SetEnd (CBeam& self, int barSpan, int endSlot);
        static bool IsOnLowerStaff (const CBeam& self);
        static bool IsGrace (const CBeam& self);
        static bool IsMovable (const CBeam& self);
        // Un-beams the members in the track-bars the beam spans, then marks
        // the beam deleted.
        static void Delete (CBeam& self);
        static void Draw (CBeam& self);
        static void DrawBody (CBeam& self, bool continuation);
        static void GetBounds (const CBeam& self, juce::Rectangle<int>& bounds);
        // The ends, the line between them or the tuplet number meet the
        // rectangle (not the whole box of a sloping beam).
        static bool HitsRect (const CBeam& self, const juce::Rectangle<int>& rect);
        // The handles: gHitPart 0 the left end, 100 the right, 1 the beam.
        static bool HitTest (CBeam& self, juce::Point<int> point, int part);
        static void SwapMacFields (CBeam& self, int fileVersion, int capacity);
        // Older files' level layout and offsets (version: major × 256 +
        // minor); the old PC format (gReadingPcFile) converts its levels
        // whatever the version. The level count is cut to what the record
        // holds; a record without a whole level is marked deleted.
        static void ConvertOldVersion (CBeam& self, int version, int build);
        static void WriteXml (const CBeam& self, juce::XmlElement& element);
        // Never writes past the record's length on entry; levels that do not
        // fit are dropped. Without levels the beam is marked deleted.
        static void ReadXml (CBeam& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (TBeamLevel) == CBeam::LEVEL_SIZE);
static_assert (sizeof (CBeam) == CBeam::NATURAL_SIZE);
static_assert (std::is_trivially_copyable_v<CBeam>);
STAVERLY_ASSERT_OFFSET (TBeamLevel, m_startSlot, 4)
STAVERLY_ASSERT_OFFSET (TBeamLevel, m_endVOffset, 14)
STAVERLY_ASSERT_OFFSET (CBeam, m_options, BeamField::OPTIONS)
STAVERLY_ASSERT_OFFSET (CBeam, m_staves, BeamField::STAVES)
STAVERLY_ASSERT_OFFSET (CBeam, m_numLevels, BeamField::NUM_PARTS)
STAVERLY_ASSERT_OFFSET (CBeam, m_firstSecondary, 23)
STAVERLY_ASSERT_OFFSET (CBeam, m_startSPos, 24)
STAVERLY_ASSERT_OFFSET (CBeam, m_firstLevel.m_startSlot, BeamField::START_SLOT)
STAVERLY_ASSERT_OFFSET (CBeam, m_endSPos, BeamField::HEIGHT)
STAVERLY_ASSERT_OFFSET (CBeam, m_tremoloNotes, 26)
STAVERLY_ASSERT_OFFSET (CBeam, m_options2, 27)
STAVERLY_ASSERT_OFFSET (CBeam, m_reserved, 28)
STAVERLY_ASSERT_OFFSET (CBeam, m_firstLevel, CBeam::FIXED_SIZE)
static_assert (CBeam::FIXED_SIZE + 12 == BeamField::V_OFFSET);
static_assert (CBeam::FIXED_SIZE + 14 == BeamField::END_V_OFFSET);
