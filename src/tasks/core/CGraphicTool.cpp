/*
 * Makes one graphic shape at the pressed place and hands it to the drag, which then sizes it. The
 * constructor begins the task before MakeItem, since MakeItem reads the track-bar, voice and
 * context the begin sets up. MakeItem leaves the shape in m_pCurItem, where OnMouseUp finds it,
 * sets its stretch flags and passes on to the family's release.
 */
#include "tasks/core/CGraphicTool.h"

#include "items/CGrCurve.h"
#include "items/CGrRndRect.h"
#include "items/CGraphic.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "notation/ToolOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

// The shape is made at the press.
CGraphicTool::CGraphicTool()
{
    BeginTool ("Insert Graphic Item", 0);
    MakeItem();
}

// The palette's shape and style at the pressed place.
void CGraphicTool::MakeItem()
{
    if (m_pTrkBar == nullptr)
        AbortTool();
    // A code outside the palette's range takes the nearest shape, so the item type stays within 65
    // to 70; a wedge, 5, gives 70.
    const int kind = std::clamp (gToolState.m_code, CGraphic::RECTANGLE, CGraphic::WEDGE);
    const int clock = static_cast<int> (m_context.m_clock);
    CBarItem* item = m_pTrkBar->CreateItem (static_cast<TItemType> (FIRST_TYPE + kind), clock);
    // AbortTool throws and never returns, so item is not null from here on.
    if (item == nullptr)
        AbortTool();
    const int staff = std::clamp (m_context.m_staff, 0, 7);
    const int slot = PressedSlot();
    item->IBarItem (m_voice, clock, slot);
    item->SetStaff (staff);

    auto& shape = static_cast<CGraphic&> (*item);
    shape.m_kind = static_cast<std::uint8_t> (kind);
    shape.m_penStyle = static_cast<std::int16_t> (gLineStyle);
    shape.m_penWidth = static_cast<std::int16_t> (gLineThickness);
    shape.SetArrows (gLineArrows & 3);
    // Lines and wedges are opaque whatever the palette says.
    shape.SetFlag (CGraphic::OPAQUE, gLineOpaque != 0 || kind == CGraphic::LINE || kind == CGraphic::WEDGE);
    const int pressV = m_context.m_hitValues[2];
    // Both ends start at the same height, so the shape is flat until the drag moves its end.
    shape.m_startVOffset = shape.m_endVOffset = static_cast<std::int16_t> (pressV);
    shape.m_endBar = 0;
    shape.m_endSlot = static_cast<std::int16_t> (slot);
    shape.m_endHOffset = static_cast<std::int16_t> (kind == CGraphic::LINE ? 0 : END_H_OFFSET);
    shape.m_endStaff = static_cast<std::int16_t> (staff);
    if (kind == CGraphic::ROUND_RECT)
        static_cast<CGrRndRect&> (shape).m_radius = ROUND_RECT_RADIUS;
    else if (kind == CGraphic::CURVE)
    {
        auto& curve = static_cast<CGrCurve&> (shape);
        curve.m_midSlot[0] = CURVE_X0;
        curve.m_midSlot[1] = CURVE_X1;
        curve.m_midVOffset[0] = curve.m_midVOffset[1] = CURVE_Y;
    }

    // The drag starts at the far corner: the pointer goes there, two font
    // sizes right and four down (a line from its press).
    if (auto* view = static_cast<juce::Component*> (gDragContext.m_pView); view != nullptr && m_pStaff != nullptr)
    {
        // With a font size of 20 the pointer lands 40 right and 80 down from the press.
        const int font = static_cast<int> (m_pStaff->GetFontSize (0));
        juce::Point<int> point { m_context.m_point[0], m_context.m_point[1] };
        if (kind != CGraphic::LINE)
            point += { 2 * font, 4 * font };
        juce::Desktop::setMousePosition (view->localPointToGlobal (point));
    }
    // Modifiers held at the press are dropped here; OnMouseUp reads gCtrlDown for its own choice.
    gAltDown = gCtrlDown = false;
    gHitPart = 3;
    gHitBar = m_pBar;
    gFoundTrkBar = m_pTrkBar;
    m_pCurItem = item;
    AddUpdateTrkBar (*m_pTrkBar);
}

// Ctrl at the release keeps the shape's size fixed.
void CGraphicTool::OnMouseUp (TDragInfo& drag)
{
    if (auto* shape = static_cast<CGraphic*> (m_pCurItem); shape != nullptr && shape->IsGraphic())
    {
        shape->SetFlag (CGraphic::STRETCHABLE, ! gCtrlDown);
        shape->SetFlag (CGraphic::USE_END_STAFF, ! gCtrlDown);
    }
    // The flags are set first because the base release drops the item, clears collisions and
    // recalculates the measures.
    CEditTool::OnMouseUp (drag);
}
