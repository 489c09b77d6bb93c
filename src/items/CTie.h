#pragma once

// A tie (type 30, 52 bytes): joins one head part of a note to the head part
// of the same pitch and staff position in the next note of its staff and
// voice, in the same measure or the next. A chord has one tie per tied
// head. The heads carry the marks (tie-out where it starts, tie-in where it
// ends) that the tie keeps in step.
//
// Drawn as a flat arc whose ends lie at one height; its signed height
// (staff offset units) is its curvature, positive above the heads.

#include "items/CTieType.h"

#include <vector>

struct CRawNote;
struct CTrkBar;

#pragma pack(push, 1)

struct CTie : CTieType
{
    static constexpr int RECORD_LENGTH = 52;
    static constexpr int NUM_CHILD_OFFSETS = 5;
    // Child offsets: adjustments made in a part score (the first four are
    // the block's CHILD_START_H ... CHILD_END_V).
    static constexpr int CHILD_HEIGHT = 4;
    // Heights FillIn gives.
    static constexpr int HEIGHT = 100;
    static constexpr int SMALL_HEIGHT = 75;
    // Slot distance before a note for a tie arriving from the left edge.
    static constexpr int LEFT_EDGE_SLOTS = 256;
    // Handles: 0 start, 1 middle, 2 end.
    static constexpr int MIDDLE_HANDLE = 1;

    std::int16_t m_height;                             // 40: positive above
    std::int16_t m_childOffsets[NUM_CHILD_OFFSETS];    // 42

    // Fills the record as a new tie: type 30, voice, clock and start slot,
    // the note's staff, the head's staff at both ends, the head's position
    // at both ends, end slot, one measure on when it crosses a barline, the
    // side and the height (75 small, 100 otherwise; negative below), no
    // style, pen or vertical offsets.
    void FillIn (int noteStaff, int headStaff, int clock, int startSlot, int endSlot, int sPos, int voice,
                 bool crossesBar, bool aboveNote, bool smallTie);

    // The ties for the visible heads of a note (only the selected heads with
    // onlySelected, whose selection is then cleared), each a 52-byte record
    // appended to out, not yet in any track-bar: direction by voices, stem
    // and chord shape; offsets for shifted heads, long values and dots.
    static bool CreateTiesForNote (CRawNote& note, bool sameBar, int endSlot, int voiceCount,
                                   std::vector<std::uint8_t>& out, bool onlySelected);

    // Start and end on the page (view units): the engraver's tie offsets
    // pull the ends in; a tie arriving from the left edge marks the first
    // note of its measure tied in.
    void GetEndPoints (juce::Point<int>& start, juce::Point<int>& end);
    // The three points of the arc: start, middle (raised by the height),
    // end. Answers 3 (nothing written with room for fewer).
    int GetShapePoints (juce::Point<int>* points, int capacity);
    // Draws the arc through the artist.
    void DrawShape (const juce::Point<int>* points, int count);

    // A drag by (dH, dV) of the whole tie (gHitPart WHOLE_ITEM_PART), its
    // start (0), its middle (1, the height) or its end; a part score keeps
    // the change in the child offsets. One vertical offset for both ends.
    void DragBy (int dH, int dV, bool partScore);
    // Copies the five child offsets of another tie; null clears them.
    void CopyChildOffset (const CTie* other);
    // When the child height lies on the other side of the height, turns it
    // and the tie over.
    void ResetPartFlip();
    // Whether any child offset is set.
    bool HasChildOffsets() const;

    // The arc's curve flattened with 20 steps meets the rectangle.
    bool IntersectsRect (const juce::Rectangle<int>& rect);

    struct Ops : CTieType::Ops
    {
        static int GetHeight (const CTie& self);
        static void SetHeight (CTie& self, int value);
        static bool IsNoteLinkedIn (const CTie& self, const CBarItem& note, int part);
        static bool IsNoteLinkedOut (const CTie& self, const CBarItem& note, int part);
        static void SetNoteLinkIn (CTie& self, CBarItem& note, bool linked, int part);
        static void SetNoteLinkOut (CTie& self, CBarItem& note, bool linked, int part);
        static void Flip (CTie& self, bool keep);
        static void SyncFromPart (CTie& self, const CBarItem& partItem);
        static void Delete (CTie& self);
        static bool OverlapsRect (const CTie& self, const juce::Rectangle<int>& rect);
        static void WriteXml (const CTie& self, juce::XmlElement& element);
        static void ReadXml (CTie& self, const juce::XmlElement& element);
        static void MoveTo (CTie& self, const TDragInfo& step);
        static void DrawDragAnchor (CTie& self, int y);
        static void SwapMacFields (CTie& self, int fileVersion, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (CTie) == CTie::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CTie>);
STAVERLY_ASSERT_OFFSET (CTie, m_height, TieTypeField::TIE_HEIGHT)
STAVERLY_ASSERT_OFFSET (CTie, m_childOffsets, 42)
