/*
 * Writes one pen setting, chosen by the command number, into each selected item that can hold it.
 * DoIt starts the walk with the selection kept; DoItem then sorts the command into a line style, a
 * thickness or neither, and branches on the item's type to the fields that type has. An item or
 * command without a matching branch passes through unchanged.
 */
#include "tasks/edit/CPenTask.h"

#include "items/CGraphic.h"
#include "items/CTieType.h"
#include "model/items/ItemTypes.h"

// The items keep their selection while their pen changes.
void CPenTask::DoIt()
{
    SetAutoDeselect (false);
    CruiseSelection();
}

// Quarter points up to three quarters, then whole points.
int CPenTask::ThicknessOf (int command)
{
    // In sixteenths of a point: 13595 gives 1 * 4 = 4 and 13598 gives 1 * 16 = 16. The first
    // command gives 0, a valid thickness, so callers must test for >= 0.
    if (command >= FIRST_THIN && command <= LAST_THIN)
        return (command - FIRST_THIN) * 4;
    if (command >= FIRST_POINTS && command <= LAST_POINTS)
        return (command - FIRST_POINTS + 1) * 16;
    return -1;
}

// Graphics, pedal lines and slurs, each taking what it can draw.
void CPenTask::DoItem()
{
    CCruise::DoItem();
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr)
        return;
    const TItemType type = item->m_type;
    const int thickness = ThicknessOf (m_cmd);
    const bool style = m_cmd >= FIRST_STYLE && m_cmd <= LAST_STYLE;
    // Relies on the enum's order: every type numbered between these two is cast to CGraphic, so a
    // type added there must be one.
    if (static_cast<int> (type) >= static_cast<int> (GRAPHIC_OBJ) && static_cast<int> (type) <= static_cast<int> (GR_WEDGE_OBJ))
    {
        auto& graphic = static_cast<CGraphic&> (*item);
        item->AddUpdateRect();
        if (style)
            graphic.m_penStyle = static_cast<std::int16_t> (m_cmd - FIRST_STYLE);
        else if (thickness >= 0)
            graphic.m_penWidth = static_cast<std::int16_t> (thickness);
        else if (m_cmd == TRANSPARENT || m_cmd == OPAQUE)
            graphic.m_graphicFlags = static_cast<std::uint8_t> ((graphic.m_graphicFlags & ~CGraphic::OPAQUE)
                                                                | (m_cmd == OPAQUE ? CGraphic::OPAQUE : 0));
        else if (m_cmd >= FIRST_ARROWS && m_cmd <= LAST_ARROWS)
        {
            constexpr std::uint8_t arrows = CGraphic::START_ARROW | CGraphic::END_ARROW;
            // The offset 0 to 3 becomes the arrow bits themselves; the old ones are cleared first,
            // so 0 removes both heads.
            graphic.m_graphicFlags = static_cast<std::uint8_t> (
                (graphic.m_graphicFlags & ~arrows) | (((m_cmd - FIRST_ARROWS) << CGraphic::ARROWS_SHIFT) & arrows));
        }
        return;
    }
    if (type == PEDAL_OBJ)
    {
        auto& pedal = static_cast<CTieType&> (*item);
        if (style)
            pedal.m_style = static_cast<std::uint8_t> (m_cmd == FIRST_STYLE + CTieType::STYLE_DASHED ? CTieType::STYLE_DASHED
                                                                                                 : CTieType::STYLE_SOLID);
        else if (thickness >= 0)
            pedal.m_penWidth = static_cast<std::uint8_t> (thickness);
        return;
    }
    if (type == SLUR_OBJ && style)
        static_cast<CTieType&> (*item).m_style = static_cast<std::uint8_t> (m_cmd - FIRST_STYLE);
}
