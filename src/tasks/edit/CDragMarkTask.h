#pragma once

// Dragging a note's or rest's mark: its offsets, its side (a mark dragged
// past the note goes to the other side with its vertical offset 0), a
// trill's section start and extension end, a jazz mark's line end, and an
// arpeggio's ends and arrow (Alt). A trill's extension end dragged into a
// later measure is stored in that measure at the release.

#include "tasks/core/CDragTask.h"

#include <cstdint>

struct CRawHead;
struct TNoteMark;

class CDragMarkTask : public CDragTask
{
public:
    // Handles.
    static constexpr std::uint16_t BODY = 0;
    static constexpr std::uint16_t SECTION_START = 1;
    static constexpr std::uint16_t EXTENSION_END = 2;
    static constexpr std::uint16_t LINE_END = 100;
    static constexpr std::uint16_t FREE_MOVE = 0x8001;

    // The pressed mark and the handle the press chose.
    void OnMouseDown (TDragInfo& drag) override;
    // The handle follows the pointer.
    void OnMouseDrag (TDragInfo& drag) override;
    // A trill's end carried into its measure; nothing is dropped.
    void OnMouseUp (TDragInfo& drag) override;

    // A trill's end slot carried into later measures: a slot of 1024 or
    // more lies in the next measure, and no slot of a measure reaches 1024.
    static void CarryEndSlot (std::int16_t& endBar, std::int16_t& endSlot);

    std::uint8_t m_upperHalf = 1;       // the press lay in the upper half of an arpeggio
    std::uint16_t m_handle = BODY;
    std::int32_t m_markX = 0;           // page x of the note's slot
    std::int32_t m_markIndex = 0;       // the pressed mark among the item's marks

private:
    // The item's head record and its pressed mark, or null.
    CRawHead* Head() const;
    TNoteMark* Mark() const;
    // The arpeggio's reach into the next staff by the pointer's height.
    void FollowArpeggioSpan (TNoteMark& mark, int y);
    // A free move: sideways, and vertically with the side change past the note.
    void FreeMove (TNoteMark& mark, const CRawHead& head, const TDragInfo& drag);
};
