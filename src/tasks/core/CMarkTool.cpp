#include "tasks/core/CMarkTool.h"

#include "items/CSymbol.h"
#include "items/CTrkBarCollisions.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "notation/TToolState.h"
#include "notation/ToolOptions.h"
#include "render/FontTable.h"
#include "render/MarkMetrics.h"
#include "render/UiNameTables.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/PressSymbol.h"

#include <algorithm>

namespace
{
    // The palette command bases of the mark palettes.
    constexpr int kOrnamentCommands = 0x5200;
    constexpr int kArticulationCommands = 0x5300;
    constexpr int kJazzCommands = 0x5400;
}

// A note or rest pressed gets the mark at once.
CMarkTool::CMarkTool (CScoreItem* pressed) : CDragSelect ("Insert Mark", pressed)
{
    m_toolCmd = TOOL_COMMAND;
    m_bBarItem = true;
    m_clickCommand = pressed == nullptr ? TOOL_COMMAND : 0;
    m_pCurItem = nullptr;
    if (pressed != nullptr)
        AttachMark (*static_cast<CBarItem*> (pressed));
}

// The palette's row for the item.
int CMarkTool::CurrentMarkCode()
{
    const int item = gToolState.m_code;
    switch (gToolState.m_kind)
    {
        case ORNAMENTS_PALETTE: return GetPaletteSymbolCode (kOrnamentCommands + item);
        case ARTICULATIONS_PALETTE: return GetPaletteSymbolCode (kArticulationCommands + item);
        case JAZZ_PALETTE: return GetPaletteSymbolCode (kJazzCommands + item);
        case GUITAR_PALETTE: return item >= 0 && item < NUM_GUITAR_MARKS ? FIRST_GUITAR_MARK + item : -1;
        default: return -1;
    }
}

// A fresh mark of the palette's code behind the note's last one; the note
// may move in its buffer, so the returned record is the task's item.
void CMarkTool::AttachMark (CBarItem& item)
{
    const int code = CurrentMarkCode();
    if (code < 0 || m_pTrkBar == nullptr || (! item.IsNoteOrRest()))
        return;
    auto& head = reinterpret_cast<CRawHead&> (item);
    m_pTrkBar->LinkChain();
    CRawHead* result = &head;
    if (head.FindMark (code) < 0)
    {
        TNoteMark mark {};
        mark.m_code = static_cast<std::uint8_t> (code);
        mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (code));
        result = head.ToggleMark (*m_pTrkBar->GetItems(), mark);
        if (result == nullptr)
            ThrowMemoryError();
    }
    m_pCurItem = result;
    gFoundTrkBar = m_pTrkBar;
    AddItemRect (*result, m_pTrkBar);
    FinishTask();
}

// Through the pressed staff's space; unscaled without a staff.
int CMarkTool::HundredthsOfView (int view) const
{
    const float space = m_pStaff != nullptr ? m_pStaff->GetSpaceSize (0) : 0.0f;
    return space > 0.0f ? static_cast<int> (static_cast<float> (view) * 100.0f / space) : view;
}

// Without a note the rectangle; with one the last mark moves around it.
void CMarkTool::OnMouseDrag (TDragInfo& drag)
{
    auto* head = reinterpret_cast<CRawHead*> (m_pCurItem);
    if (head == nullptr)
    {
        CDragSelect::OnMouseDrag (drag);
        return;
    }
    m_pMark = head->GetNumMarks() > 0 ? head->GetMark (head->GetNumMarks() - 1) : nullptr;
    if (m_pMark == nullptr)
        return;
    TNoteMark& mark = *m_pMark;
    const int code = mark.m_code;
    // The drag's vertical step comes in staff positions, upward; the marks'
    // offsets are hundredths of a space, and the rules below take the step
    // downward.
    const int dV = -drag.unitDelta[1] * HUNDREDTHS_PER_STEP;
    if (code <= TNoteMark::CODE_MINOR_TRILL + 1)
    {
        if (drag.slotDelta != 0)
        {
            mark.m_flags |= TNoteMark::HAS_SECTION;
            mark.m_hOffset = static_cast<std::int16_t> (std::max (0, mark.m_hOffset + drag.slotDelta));
        }
    }
    else if (mark.IsJazz())
    {
        // A jazz mark keeps its side: the wave line stretches with the
        // pointer, and the mark moves up or down by the metric row's side.
        if (mark.IsWaveLine())
            mark.m_jazz.endHOffset = static_cast<std::int16_t> (mark.m_jazz.endHOffset + HundredthsOfView (drag.unitDelta[0]));
        const TMarkMetrics* metrics = GetSymbolMetrics (code);
        const bool stemUp = head->IsNoteOrRawNote() && reinterpret_cast<const CRawNote&> (*head).StemIsUp();
        const bool grows = metrics != nullptr && metrics->placement == 1 && stemUp;
        mark.m_vOffset = static_cast<std::int16_t> (mark.m_vOffset + (grows ? dV : -dV));
    }
    else if (code == TNoteMark::CODE_ARPEGGIO)
    {
        if (dV > 0)
            mark.m_flags = static_cast<std::uint8_t> ((mark.m_flags | TNoteMark::ARROW_DOWN) & ~TNoteMark::ARROW_UP);
        else if (dV < 0)
            mark.m_flags = static_cast<std::uint8_t> ((mark.m_flags | TNoteMark::ARROW_UP) & ~TNoteMark::ARROW_DOWN);
    }
    else if (head->IsNoteOrRawNote())
    {
        // Past the note by more than a step the mark goes to its other side.
        const auto& note = reinterpret_cast<const CRawNote&> (*head);
        int low = note.GetPart (0)->m_sPos;
        int high = low;
        for (int n = 1; n < note.m_numParts; ++n)
        {
            low = std::min<int> (low, note.GetPart (n)->m_sPos);
            high = std::max<int> (high, note.GetPart (n)->m_sPos);
        }
        const bool above = (mark.m_flags & TNoteMark::DRAW_ABOVE) != 0;
        const bool crossed = above ? drag.staffPos < low - 1 : drag.staffPos > high + 1;
        if (crossed)
        {
            mark.m_flags ^= TNoteMark::FLIP;
            mark.m_flags ^= TNoteMark::DRAW_ABOVE;
            mark.m_vOffset = 0;
        }
        else
            mark.m_vOffset = static_cast<std::int16_t> (mark.m_vOffset + (above ? -dV : dV));
    }
    if (m_pTrkBar != nullptr)
        AddItemRect (*head, m_pTrkBar);
    FinishTask();
}

// The rectangle's selection; a click on empty paper inserts the free
// symbol; an attached mark is kept where the drag left it.
void CMarkTool::OnMouseUp (TDragInfo& drag)
{
    auto* head = static_cast<CBarItem*> (m_pCurItem);
    if (head == nullptr)
    {
        CDragSelect::OnMouseUp (drag);
        if (gDragRect.getWidth() > 0 && gDragRect.getHeight() > 0)
            return;
        m_clickCommand = 0;
        m_bAddToUndo = InsertFreeSymbol();
        FinishTask();
        return;
    }
    // The note itself stays where it is: only its mark was dragged.
    m_bAddToUndo = true;
    if (m_pTrkBar != nullptr)
    {
        m_pTrkBar->LinkChain();
        CTrkBarCollisions (*m_pTrkBar).AvoidCollisions (*head);
        if (CBar* bar = m_pScore->GetBar (m_bar))
            bar->BuildBeatChart();
    }
    m_pCurItem = nullptr;
    m_bRepaintAll = true;
    FinishTask();
}

// Only the insert tool on the mark palettes makes one; its glyph is the
// mark's own (the jazz wave by the wave index, a guitar item's from the
// guitar glyphs, which are not marks on the page).
bool CMarkTool::InsertFreeSymbol()
{
    const int kind = gToolState.m_kind;
    if (gToolState.m_tool != INSERT_TOOL || m_pTrkBar == nullptr || m_pScore == nullptr
        || (kind != ARTICULATIONS_PALETTE && kind != ORNAMENTS_PALETTE && kind != JAZZ_PALETTE
            && kind != GUITAR_PALETTE))
        return false;
    std::uint16_t glyph = 0;
    const int item = gToolState.m_code;
    if (kind == GUITAR_PALETTE)
        glyph = GetGuitarGlyph (item);
    else if (kind == JAZZ_PALETTE && item == JAZZ_WAVE_ITEM)
        glyph = JAZZ_WAVE_GLYPHS[std::clamp (gJazzWave, 0, static_cast<int> (std::size (JAZZ_WAVE_GLYPHS)) - 1)];
    else if (const TMarkMetrics* metrics = GetSymbolMetrics (CurrentMarkCode()))
        glyph = static_cast<std::uint16_t> (metrics->glyphAbove);
    if (glyph == 0)
        return false;

    alignas (8) std::uint8_t bytes[CSymbol::RECORD_LENGTH] {};
    CSymbol& symbol = *reinterpret_cast<CSymbol*> (bytes);
    PressSymbol::Init (symbol, m_context);
    symbol.SetFlag (CSymbol::MUSIC_CHAR, true);
    symbol.SetFlag (CSymbol::MARK_TYPE, kind != GUITAR_PALETTE);
    symbol.m_font = gMusicFont;
    if (kind == ORNAMENTS_PALETTE && item >= SMALL_ORNAMENT_ITEM)
        symbol.m_font.m_size = SMALL_ORNAMENT_SIZE;
    symbol.m_data = glyph;
    if (m_pStaff != nullptr)
        symbol.m_vOffset = static_cast<std::int16_t> (m_pStaff->YToOffset (m_context.m_point[1], symbol.GetStaff()));
    m_pTrkBar->LinkChain();
    PressSymbol::ApplyGlyphRules (symbol, *m_pTrkBar, m_context, PressSymbol::TMaker::markTool);
    if (! SaveTrkBar (*m_pTrkBar))
        return false;
    m_pCurItem = PressSymbol::Insert (*m_pTrkBar, symbol);
    if (m_pCurItem == nullptr)
        return false;
    AddUpdateTrkBar (*m_pTrkBar);
    m_pCurItem = nullptr;
    return true;
}
