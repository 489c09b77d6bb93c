#pragma once

// Raw-note and rest records for the rhythm tests, built in a track-bar's
// item buffer the way the type factory leaves them.

#include "model/items/CItemArray.h"
#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"

#include <cstring>
#include <vector>

namespace NoteFixture
{
    // A one-row five-line staff at page y 2000 with lines from 400 over 8000
    // page units, made the current staff.
    inline void SetUpStaff (CStaff& staff)
    {
        staff.Reset (2000, 0);
        staff.SetIndent (400, 8000);
        gCurStaff = &staff;
    }

    // A buffer holding only the end-of-bar item.
    inline void InitBuffer (CItemArray& buffer)
    {
        const CBarItem endOfBar;
        buffer.AppendItem (endOfBar);
    }

    // A quarter note of the type with one head per staff position; head k
    // gets pitch 60 + k and performed length 480.
    inline std::vector<std::uint8_t> MakeNoteBytes (const std::vector<int>& positions, TItemType type = RAWNOTE_OBJ)
    {
        const int heads = static_cast<int> (positions.size());
        std::vector<std::uint8_t> bytes (static_cast<std::size_t> (CRawNote::FIXED_SIZE + CRawNote::PART_SIZE * std::max (heads, 1)), 0);
        auto* note = reinterpret_cast<CRawNote*> (bytes.data());
        note->m_type = type;
        note->m_length = static_cast<std::int16_t> (bytes.size());
        note->SetValueIndex (3);
        note->m_numParts = static_cast<std::uint8_t> (heads);
        for (int k = 0; k < heads; ++k)
        {
            auto* head = note->GetPart (k);
            head->m_sPos = static_cast<std::int8_t> (positions[static_cast<std::size_t> (k)]);
            head->m_pitch = static_cast<std::uint8_t> (60 + k);
            head->m_onVelocity = 100;
            head->m_offVelocity = 64;
            head->m_clocks = 480;
        }
        return bytes;
    }

    // Appends a note with heads at the positions to the buffer.
    inline CRawNote* AddNote (CItemArray& buffer, const std::vector<int>& positions, TItemType type = RAWNOTE_OBJ)
    {
        const auto bytes = MakeNoteBytes (positions, type);
        return static_cast<CRawNote*> (buffer.AppendItem (*reinterpret_cast<const CBarItem*> (bytes.data())));
    }

    // Appends a quarter rest at a position to the buffer.
    inline CRest* AddRest (CItemArray& buffer, int position)
    {
        std::vector<std::uint8_t> bytes (CRest::FIXED_SIZE, 0);
        auto* rest = reinterpret_cast<CRest*> (bytes.data());
        rest->m_type = REST_OBJ;
        rest->m_length = CRest::FIXED_SIZE;
        rest->SetValueIndex (3);
        rest->m_sPos = static_cast<std::int8_t> (position);
        return static_cast<CRest*> (buffer.AppendItem (*reinterpret_cast<const CBarItem*> (bytes.data())));
    }

    // A new mark of a code.
    inline TNoteMark Mark (int code, int index = 0)
    {
        TNoteMark mark = TNoteMark::Make();
        mark.SetSymbol (code, index);
        return mark;
    }

    // Storage for reading a record from XML: zeroed, of the given length,
    // with the type code the reader chose.
    inline std::vector<std::uint8_t> Storage (TItemType type, int length)
    {
        std::vector<std::uint8_t> bytes (static_cast<std::size_t> (length), 0);
        auto* item = reinterpret_cast<CBarItem*> (bytes.data());
        item->m_type = type;
        item->m_length = static_cast<std::int16_t> (length);
        return bytes;
    }
}
