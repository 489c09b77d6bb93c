#include "tasks/core/CSymbolTool.h"

#include "items/CSymbol.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "tasks/core/PressSymbol.h"

#include <algorithm>

// The symbol is made at the press.
CSymbolTool::CSymbolTool()
{
    CDragTask::BeginTask (gScore, "Insert Symbol", nullptr);
    gFoundTrkBar = m_pTrkBar;
    gHitPart = WHOLE_ITEM;
    m_bBarItem = true;
    m_toolCmd = TOOL_COMMAND;
    MakeSymbol();
}

// The palette decides glyph and flags; the glyph rules follow for the
// chooser's symbols.
void CSymbolTool::MakeSymbol()
{
    if (m_pScore == nullptr || m_pTrkBar == nullptr)
        return;
    m_pTrkBar->LinkChain();
    alignas (8) std::uint8_t bytes[CSymbol::RECORD_LENGTH] {};
    CSymbol& symbol = *reinterpret_cast<CSymbol*> (bytes);
    PressSymbol::Init (symbol, m_context);

    if (gToolState.m_kind == BAR_LINES_PALETTE)
    {
        const int item = gToolState.m_code;
        if (item == DOTTED_BARLINE_ITEM)
            symbol.SetFlag (CSymbol::BAR_TYPE, true);
        else if (item == MEASURE_REPEAT_ITEM || item == DOUBLE_REPEAT_ITEM)
        {
            // A double repeat stands on the barline into the next measure,
            // so the score's last measure has no room for it.
            const bool last = m_pTrkBar->IsLastBar();
            if (item == DOUBLE_REPEAT_ITEM && last)
                return;
            if (item == DOUBLE_REPEAT_ITEM && ! SaveTrkBar (m_curTrack, m_bar + 1))
                return;
            symbol.SetFlag (CSymbol::MUSIC_CHAR, true);
            symbol.SetFlag (CSymbol::CENTERED, true);
            DeleteRests (*m_pTrkBar);
            if (item == MEASURE_REPEAT_ITEM)
            {
                symbol.m_data = MEASURE_REPEAT_GLYPH;
                symbol.m_slot = 512;
            }
            else
            {
                if (CTrkBar* next = m_pScore->GetTrkBar (m_curTrack, m_bar + 1))
                    DeleteRests (*next);
                symbol.m_data = DOUBLE_REPEAT_GLYPH;
                symbol.m_slot = 1023;
                symbol.m_hOffset = DOUBLE_REPEAT_H_OFFSET;
            }
            symbol.m_font = gToolState.m_symbolFont;
        }
    }
    else
    {
        symbol.m_font = gToolState.m_symbolFont;
        symbol.m_data = static_cast<std::uint16_t> (gToolState.m_symbolGlyph);
        if (m_pStaff != nullptr)
            symbol.m_vOffset = static_cast<std::int16_t> (m_pStaff->YToOffset (m_context.m_point[1], symbol.GetStaff()));
        PressSymbol::ApplyGlyphRules (symbol, *m_pTrkBar, m_context, PressSymbol::TMaker::symbolTool);
    }

    m_pTrkBar->LinkChain();
    m_pCurItem = PressSymbol::Insert (*m_pTrkBar, symbol);
    if (m_pCurItem != nullptr)
        AddUpdateTrkBar (*m_pTrkBar);
    else
        SwapUndoState();    // the rests a repeat took come back
}

// The rests of every voice and staff.
void CSymbolTool::DeleteRests (CTrkBar& trkBar)
{
    if (CItemArray* items = trkBar.GetItems())
        for (CBarItem* item : items->GetLiveRecords())
            if (item->m_type == REST_OBJ)
                item->MarkDeleted();
}

// A symbol that was not made files nothing.
void CSymbolTool::OnMouseUp (TDragInfo& drag)
{
    m_bAddToUndo = m_pCurItem != nullptr || drag.pItem != nullptr;
    const bool made = m_bAddToUndo;
    CDragTask::OnMouseUp (drag);
    m_bAddToUndo = made;
}
