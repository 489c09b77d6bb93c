#pragma once

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"

struct TDragInfo;
class CScoreTask;

#pragma pack(push, 1)

// A clef change (type 18, 24 bytes) at a slot of one staff of a track: from
// there on the staff's notes are written for the clef until the next clef.
// The item names a row of gClefTable and where its glyph stands; the voice
// bits are always 0.
struct CClef : CBarItem
{
    static constexpr int RECORD_LENGTH = 24;

    // The C clefs, one per staff line from the bottom: 4 (-4), 5 (-2), 2 (0),
    // 3 (+2), 6 (+4).
    static constexpr int FIRST_C_CLEF = 2;
    static constexpr int LAST_C_CLEF = 6;

    std::uint8_t m_index;      // 20: clef index, a row of gClefTable (0-13)
    std::int8_t m_scalePos;    // 21: staff position of the glyph's anchor, half spaces, upward positive
    std::int16_t m_hOffset;    // 22: horizontal offset from the slot, sixteenths of a space

    // Whether the index is one of the C clefs (2-6).
    bool IsCClef() const;
    // Sets the C-clef index from the anchor position: -4 alto on the bottom
    // line ... +4 on the top line; positions between round down to a line,
    // positions outside -4..4 take the nearest end.
    void SetIndexFromPos();
    // The C-clef index of a staff position (as SetIndexFromPos).
    static int CClefIndexForPos (int scalePos);

    // Whether the drag moved the clef at all.
    static bool DragMovedAnything();
    // Ends a drag of this clef, which lies in the current track-bar. A
    // horizontal drag moves it to the drop target (a measure, slot 0-1023
    // and clock of its track), a vertical one re-types a C clef for its new
    // line; the notes follow the clef, and the measures touched are saved
    // in the task (null: none). A drag that moved nothing only ends.
    // Throws TError 2 when the target has no room for the clef.
    void DropAt (CScoreTask* task, int targetBar, int targetSlot, int targetClock);
    // The measures whose notes this clef governs: from its own to the one
    // of the next clef of its staff, or to the score's last measure.
    void GetAffectedBars (int& first, int& last) const;

    struct Ops : CBarItem::Ops
    {
        // Starts a drag: Shift is taken as held, the clef becomes the one
        // being dragged, its slot and position are remembered.
        static void BeginDrag (CClef& self, const TDragInfo& step);
        // One drag step: horizontal steps add to the running total (view
        // units); a vertical step moves a C clef only, to the pointer's
        // position relative to the drag's start, rounded down to a line,
        // within -4..4.
        static void MoveTo (CClef& self, const TDragInfo& step);
        static void Draw (CClef& self);
        static void Delete (CClef& self);
        static void GetBounds (const CClef& self, juce::Rectangle<int>& bounds);
        static int GetHOffset (const CClef& self);
        static void SetHOffset (CClef& self, int value);
        static int GetStaffPos (const CClef& self);
        static void SetStaffPos (CClef& self, int position);
        static int GetValue (const CClef& self);
        static void SetValue (CClef& self, int value);
        static void SetVoice (CClef& self, int voice);
        static bool IsMovable (const CClef& self);
        static bool IsRangeSelectable (const CClef& self);
        static void SwapMacFields (CClef& self, int fileVersion, int capacity);
        static void WriteXml (const CClef& self, juce::XmlElement& element);
        static void ReadXml (CClef& self, const juce::XmlElement& element);
    };

private:
    // The clef goes to another place: deleted here, a copy at the target.
    void MoveToPlacement (CScoreTask* task, int targetBar, int targetSlot, int targetClock);
    // A C clef re-typed for the line it was dragged to.
    void ApplyVerticalMove (CScoreTask* task);
};

#pragma pack(pop)

static_assert (sizeof (CClef) == CClef::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CClef>);
STAVERLY_ASSERT_OFFSET (CClef, m_index, ClefField::VALUE)
STAVERLY_ASSERT_OFFSET (CClef, m_scalePos, ClefField::STAFF_POS)
STAVERLY_ASSERT_OFFSET (CClef, m_hOffset, ClefField::H_OFFSET)

// The clef being dragged (null when none) and the running horizontal total
// of its drag, view units; its slot and position when the drag began.
extern CClef* gDraggedClef;
extern int gClefDragDx;
extern int gClefDragStartSlot;
extern int gClefDragStartPos;
// The mouse tool in use (3: the range-selection tool that picks up clefs).
extern int gMouseTool;

// Ends a clef drag: no clef, no movement.
void ResetClefGlobals();
