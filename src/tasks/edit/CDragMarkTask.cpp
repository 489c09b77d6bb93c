#include "tasks/edit/CDragMarkTask.h"

#include "tasks/edit/CDragAccTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawHead.h"
#include "notation/DragState.h"
#include "notation/TNoteMark.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // A 16-bit offset moved and kept in its range.
    void AddOffset (std::int16_t& field, int amount)
    {
        field = static_cast<std::int16_t> (std::clamp (field + amount, -32768, 32767));
    }

    constexpr int MARK_SLOTS = 1024;
}

// The item as a note, raw note or rest.
CRawHead* CDragMarkTask::Head() const
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    return item != nullptr && item->IsRawHeadItem() ? reinterpret_cast<CRawHead*> (item) : nullptr;
}

// The pressed mark, fetched again every time: the record may move.
TNoteMark* CDragMarkTask::Mark() const
{
    CRawHead* head = Head();
    return head != nullptr && m_markIndex < head->GetNumMarks() ? head->GetMark (m_markIndex) : nullptr;
}

// The handle by the mark's kind and where the press lies in its box.
void CDragMarkTask::OnMouseDown (TDragInfo& drag)
{
    m_markIndex = std::max (0, m_hitState[0]);
    CRawHead* head = Head();
    TNoteMark* mark = Mark();
    if (head == nullptr || mark == nullptr || m_pScore == nullptr)
        return;
    if (CBar* bar = m_pScore->GetBar (m_bar))
        m_markX = bar->PosToX (head->m_slot);
    // The mark is measured in the font it is drawn in.
    const CStaff* staff = DragStaff();
    if (gArtist == nullptr)
        return;
    gArtist->PushFont();
    if (staff != nullptr)
        gArtist->SetMusicFont (head->MarkFontSize (*staff), 0);
    const juce::Rectangle<int> box = head->GetMarkBounds (*mark, m_markX);
    const juce::Rectangle<int> glyph = head->GetMarkGlyphBounds (*mark, m_markX);
    gArtist->PopFont();
    const int x = drag.startPt[0];
    const int y = drag.startPt[1];
    m_upperHalf = 1;
    if (mark->IsArpeggio())
    {
        m_handle = BODY;
        m_upperHalf = y < box.getCentreY() ? 1 : 0;
    }
    else if (mark->IsWaveLine())
    {
        const int half = staff != nullptr ? staff->GetFontSizeValue() / 2 : 0;
        const juce::Point<int> anchor = head->GetJazzMarkPoint (*mark, m_markX);
        if (std::abs (x - anchor.x) <= half && std::abs (y - anchor.y) <= half)
            m_handle = BODY;
        else
            m_handle = x >= box.getX() + box.getWidth() * 3 / 4 && y >= box.getY() && y < box.getBottom() ? LINE_END : FREE_MOVE;
    }
    else if (mark->m_code > 2)
        m_handle = FREE_MOVE;
    else if (mark->m_code == 2)
        m_handle = x < box.getX() + box.getWidth() / 2 ? BODY : EXTENSION_END;
    else
    {
        const bool onGlyph = x < glyph.getRight();
        m_handle = onGlyph ? BODY : (x < box.getCentreX() ? SECTION_START : EXTENSION_END);
    }
    if (m_pTrkBar != nullptr)
        AddItemRect (*head, m_pTrkBar);
}

// "hOffset" follows; past the note the mark changes sides, else "vOffset".
void CDragMarkTask::FreeMove (TNoteMark& mark, const CRawHead& head, const TDragInfo& drag)
{
    const int dx = m_pScore->FromView (drag.pixelDelta[0]);
    const int dy = m_pScore->FromView (drag.pixelDelta[1]);
    const int p = drag.staffPos;
    AddOffset (mark.m_hOffset, dx);
    if ((mark.m_flags & TNoteMark::DRAW_ABOVE) != 0)
    {
        if (p < head.GetTopScalePos() - 1)
        {
            mark.m_flags = static_cast<std::uint8_t> ((mark.m_flags ^ TNoteMark::FLIP) & ~TNoteMark::DRAW_ABOVE);
            mark.m_vOffset = 0;
        }
        else
            AddOffset (mark.m_vOffset, -dy);
    }
    else if (p > head.GetBottomScalePos() + 1)
    {
        mark.m_flags = static_cast<std::uint8_t> ((mark.m_flags ^ TNoteMark::FLIP) | TNoteMark::DRAW_ABOVE);
        mark.m_vOffset = 0;
    }
    else
        AddOffset (mark.m_vOffset, dy);
}

// The handle's fields by the drag's axis.
void CDragMarkTask::OnMouseDrag (TDragInfo& drag)
{
    CRawHead* head = Head();
    TNoteMark* mark = Mark();
    if (head == nullptr || mark == nullptr || m_pScore == nullptr)
    {
        FinishTask();
        return;
    }
    const int dx = m_pScore->FromView (drag.pixelDelta[0]);
    const int dy = m_pScore->FromView (drag.pixelDelta[1]);
    if (mark->IsJazz())
    {
        if (m_handle == LINE_END)
        {
            AddOffset (mark->m_jazz.endHOffset, dx);
            AddOffset (mark->m_jazz.endVOffset, dy);
        }
        else if (m_handle == BODY)
        {
            AddOffset (mark->m_hOffset, dx);
            AddOffset (mark->m_vOffset, -dy);
            AddOffset (mark->m_jazz.endHOffset, -dx);
            AddOffset (mark->m_jazz.endVOffset, -dy);
        }
        else
        {
            AddOffset (mark->m_hOffset, dx);
            AddOffset (mark->m_vOffset, -dy);
        }
    }
    else if (m_handle == FREE_MOVE)
        FreeMove (*mark, *head, drag);
    else if (drag.bHorizontal)
    {
        if (m_handle == BODY)
            AddOffset (mark->m_hOffset, dx);
        else if (m_handle == SECTION_START && mark->IsTrill())
            AddOffset (mark->m_trill.sectionHOffset, dx);
        else if (m_handle == EXTENSION_END && mark->IsTrill())
        {
            auto& trill = mark->m_trill;
            int slot = trill.endSlot + drag.slotDelta;
            if (slot < 0 && trill.endBar > 0)
            {
                --trill.endBar;
                slot += MARK_SLOTS;
            }
            if (trill.endBar == 0)
                slot = std::max (slot, static_cast<int> (head->m_slot));
            trill.endSlot = static_cast<std::int16_t> (std::clamp (slot, 0, 32767));
        }
    }
    else if (mark->IsArpeggio())
    {
        if (gAltDown && dy != 0)
        {
            const std::uint8_t arrow = dy > 0 ? TNoteMark::ARROW_DOWN : TNoteMark::ARROW_UP;
            mark->m_flags = static_cast<std::uint8_t> ((mark->m_flags & ~(TNoteMark::ARROW_DOWN | TNoteMark::ARROW_UP)) | arrow);
        }
        if (m_upperHalf != 0)
            AddOffset (mark->m_vOffset, dy);
        else
            AddOffset (mark->m_arpeggio.endVOffset, dy);
        FollowArpeggioSpan (*mark, drag.curPt[1]);
    }
    else if (mark->IsTrill() && m_handle != BODY)
        AddOffset (mark->m_trill.sectionVOffset, dy);
    else
        AddOffset (mark->m_vOffset, (mark->m_flags & TNoteMark::DRAW_ABOVE) != 0 ? -dy : dy);
    m_bAddToUndo = true;
    if (m_pTrkBar != nullptr)
        AddUpdateTrkBar (*m_pTrkBar);
    FinishTask();
}

// On a track of two or three staves the arpeggio spans into the next staff
// while the pointer is more than a font size below the staff's lowest line,
// and stops when it comes back to less than a font size above its top.
void CDragMarkTask::FollowArpeggioSpan (TNoteMark& mark, int y)
{
    const CStaff* staff = DragStaff();
    if (staff == nullptr || staff->GetRowCount() < 2)
    {
        mark.m_arpeggio.endStaff = 0;
        return;
    }
    const int font = staff->GetFontSizeValue();
    const auto* head = Head();
    const int row = head != nullptr ? head->GetItemSV().staff : 0;
    if (y > staff->GetBottomLineY (row) + font)
    {
        if (mark.m_arpeggio.endStaff == 0)
            mark.m_arpeggio.endVOffset = 0;
        mark.m_arpeggio.endStaff = 1;
    }
    else if (y < staff->GetTopLineY (row) + font && mark.m_arpeggio.endStaff != 0)
    {
        mark.m_arpeggio.endStaff = 0;
        mark.m_arpeggio.endVOffset = 100;
    }
}

// Slot 1024 is the next measure's 0: carried until the slot lies in a measure.
void CDragMarkTask::CarryEndSlot (std::int16_t& endBar, std::int16_t& endSlot)
{
    while (endSlot >= MARK_SLOTS)
    {
        endSlot = static_cast<std::int16_t> (endSlot - MARK_SLOTS);
        ++endBar;
    }
}

// The trill's carry; an arpeggio moved sideways re-spaces its measure.
void CDragMarkTask::OnMouseUp (TDragInfo& drag)
{
    if (TNoteMark* mark = Mark(); mark != nullptr && mark->IsTrill())
        CarryEndSlot (mark->m_trill.endBar, mark->m_trill.endSlot);
    if (TNoteMark* mark = Mark(); mark != nullptr && mark->IsArpeggio() && drag.bHorizontal && gPrefs.m_space && m_pScore != nullptr)
        CDragAccTask::RespaceSystem (*this, *m_pScore, m_bar);
    // The item is the mark's holder, which the drag did not move.
    m_pCurItem = nullptr;
    drag.pItem = nullptr;
    FinishTask();
}
