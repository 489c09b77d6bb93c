#include "tasks/edit/CAddBendTask.h"

#include "items/CBend.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"

#include <algorithm>
#include <cstring>

// 23 the slide; later cells two below their parameter.
int CAddBendTask::KindOf (int parameter)
{
    if (parameter == SLIDE_PARAMETER)
        return SLIDE_KIND;
    if (parameter > SLIDE_PARAMETER)
        return parameter - 2;
    return std::max (0, parameter);
}

// The kind from the parameter; the slide kinds become the tool's style.
void CAddBendTask::InitItem()
{
    const int kind = KindOf (m_param);
    if (m_param >= SLIDE_PARAMETER)
        gToolState.m_symbolStyle = kind;
    auto& bend = *reinterpret_cast<CBend*> (m_itemBuffer);
    std::memset (m_itemBuffer, 0, CBend::RECORD_LENGTH + 2 * CBend::POINT_LENGTH);
    const TScoreContext& context = m_pScore->m_context;
    bend.InitFromPlacement (std::clamp (context.m_voice, 0, NUM_VOICES - 1), 0, std::clamp (context.m_hPos, 0, 1023),
                            std::clamp (context.m_staff, 0, 7), 0, kind);
}

// A release and a dip turn halfway, a hold after two thirds, a bend and
// hold at a third and two thirds of the width.
void CAddBendTask::SetShape()
{
    auto& bend = *reinterpret_cast<CBend*> (m_itemBuffer);
    if (m_pLastNote == nullptr)
    {
        bend.m_endBar = 0;
        bend.m_endSlot = static_cast<std::int16_t> (bend.m_slot + 256);
    }
    const int width = bend.m_endBar * 1024 - bend.m_slot + bend.m_endSlot;
    switch (bend.m_kind)
    {
        case CBend::BEND_RELEASE:
        case CBend::TREMOLO_DIP:
            if (bend.PointCount() >= 1)
            {
                bend.m_numPoints = 1;
                bend.SetPointSlot (0, width / 2);
            }
            break;
        case CBend::PRE_BEND_HOLD:
            if (bend.PointCount() >= 2)
                bend.SetPointSlot (1, width * 2 / 3);
            break;
        case CBend::BEND_HOLD:
            if (bend.PointCount() >= 2)
            {
                bend.SetPointSlot (0, width / 3);
                bend.SetPointSlot (1, width * 2 / 3);
            }
            break;
        default:
            break;
    }
}
