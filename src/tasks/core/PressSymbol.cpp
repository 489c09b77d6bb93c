/*
 * Builds a symbol record in the caller's own buffer and then copies it into a track-bar's items.
 * Init has to come first, since it zeroes the whole record. The caller then sets the glyph in
 * m_data, from which ApplyGlyphRules derives mute state, playback data and, for a fermata near a
 * note, a new position. Insert goes last because it files the record under the clock those rules
 * may have changed.
 */
#include "tasks/core/PressSymbol.h"

#include "items/CSymbol.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/TScoreContext.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The header's mute bit itself: the record is not in a buffer yet.
    void SetMuteBit (CSymbol& symbol, bool mute)
    {
        symbol.m_flags = static_cast<std::uint8_t> (mute ? symbol.m_flags | BAR_ITEM_MUTE : symbol.m_flags & ~BAR_ITEM_MUTE);
    }
}

// Header fields from the press; everything else zero.
void PressSymbol::Init (CSymbol& symbol, const TScoreContext& press)
{
    std::memset (static_cast<void*> (&symbol), 0, CSymbol::RECORD_LENGTH);
    symbol.m_type = SYMBOL_OBJ;
    symbol.m_length = CSymbol::RECORD_LENGTH;
    // A press outside the measure's slot range is pulled to its edge, so a position of 1100 is
    // stored as 1023.
    symbol.IBarItem (press.m_voice, static_cast<int> (press.m_clock), std::clamp (press.m_hPos, 0, 1023));
    symbol.SetStaff (std::clamp (press.m_staff, 0, 7));
}

// Fermatas and the breath mark hold the music; the pedal glyphs press and
// lift the sostenuto pedal; anything else is silent.
void PressSymbol::ApplyGlyphRules (CSymbol& symbol, CTrkBar& trkBar, const TScoreContext& press, TMaker maker)
{
    const std::uint16_t glyph = symbol.m_data;
    if (glyph == FERMATA_ABOVE || glyph == FERMATA_BELOW)
    {
        symbol.m_hOffset = FERMATA_H_OFFSET;
        const int slot = std::clamp (press.m_hPos, 0, 1023);
        // Only a head of the symbol's staff and the press's voice within FERMATA_REACH slots on
        // either side attracts the fermata; otherwise it keeps the pressed slot and clock.
        if (CBarItem* note = CTrkBarSearch (trkBar).FindNearestHead (TItemSV { symbol.GetStaff(), press.m_voice }, slot, true);
            note != nullptr && note->m_slot - FERMATA_REACH <= slot && slot <= note->m_slot + FERMATA_REACH)
        {
            symbol.m_slot = static_cast<std::int16_t> (std::min<int> (note->m_slot, 1023));
            // The clock moves along with the slot, so Insert files the fermata at the note's time.
            symbol.m_clock = static_cast<std::int16_t> (std::max<int> (note->m_clock, 0));
            symbol.m_hOffset = FERMATA_NOTE_H_OFFSET;
        }
        SetMuteBit (symbol, true);
        if (maker == TMaker::markTool)
        {
            symbol.m_playback.m_flags = TPlayback::PAUSE_FLAG;
            symbol.m_playback.m_pauseValue = 5;
        }
        else
        {
            symbol.m_offsetClock = 10;
            symbol.m_spare25 = 10;
        }
    }
    else if (glyph == BREATH_MARK && maker == TMaker::markTool)
    {
        SetMuteBit (symbol, false);
        symbol.m_playback.m_flags = TPlayback::PAUSE_FLAG;
        symbol.m_playback.m_pauseValue = 5;
    }
    else if (glyph == PEDAL_DOWN || glyph == PEDAL_UP)
    {
        SetMuteBit (symbol, false);
        symbol.m_playback.m_ctrlNum[0] = PEDAL_CONTROLLER;
        // Pedal up sends 0; pedal down sends 127 from the mark tool and 64 from the symbol tool.
        symbol.m_playback.m_ctrlValue[0]
            = static_cast<std::uint8_t> (glyph == PEDAL_UP ? 0 : (maker == TMaker::markTool ? 127 : 64));
    }
    else
        SetMuteBit (symbol, true);
}

// The buffer's own gap at the clock, filled with the record.
CBarItem* PressSymbol::Insert (CTrkBar& trkBar, const CSymbol& symbol)
{
    CItemArray* items = trkBar.GetItems();
    if (items == nullptr)
        return nullptr;
    CBarItem* space = items->InsertSpace (std::max<int> (symbol.m_clock, 0), CSymbol::RECORD_LENGTH, false);
    if (space == nullptr)
        return nullptr;
    // This overwrites the gap's header too, so a negative clock must be raised to 0 again below to
    // match the clock the gap was requested at.
    std::memcpy (static_cast<void*> (space), &symbol, CSymbol::RECORD_LENGTH);
    if (space->m_clock < 0)
        space->m_clock = 0;
    return space;
}
