#pragma once

#include <cstdint>

struct CScoreItem;
struct CTrkBar;
struct CStaff;

// The drag record a mouse-drag task hands to its hooks and they hand on to
// the item's own drag operations (BeginDrag, MoveTo): where the pointer is,
// was and started, the item and where it was found, and the movement of the
//last step in view units, item units and
// slots. Points are page view units; staff positions are half spaces
// (upward positive).
struct TDragInfo
{
    bool bHorizontal = false;          // left the dead zone mainly horizontally (|dx| >= |dy|)
    bool bVertical = false;            // the opposite of bHorizontal
    bool bMoved = false;               // set at the release: released away from the press
    std::int32_t curPt[2] {};          // current pointer position
    std::int32_t startPt[2] {};        // press position
    std::int32_t prevPt[2] {};         // position at the previous step
    std::int32_t itemPt[2] {};         // the item's anchor, moved along by every horizontal step
    CScoreItem* pItem = nullptr;       // the item dragged; hooks may replace it
    void* pView = nullptr;             // the component showing the score
    CTrkBar* pTrkBar = nullptr;        // the track-bar in which the item was found
    CStaff* pStaff = nullptr;          // the staff of the item's track in its system
    bool bAxisLock = false;            // Shift may lock this drag to one axis
    std::int32_t unitDelta[2] {};      // item units moved since the previous step
    std::int32_t pixelDelta[2] {};     // view units moved since the previous step
    std::int32_t slotDelta = 0;        // 1/1024 of a bar's note area, 1024 per bar crossed
    std::int32_t staff = 0;            // staff index the item is on
    std::int32_t staffPos = 0;         // staff position under the pointer
    std::int32_t startSlot = 0;        // slot under the press point
    std::int32_t startStaffPos = 0;    // staff position under the press point
    std::int32_t prevUnits[2] {};      // item units at the previous step
    bool bFirstStep = false;           // the press, and the first step out of the dead zone
};
