/*
 * Builds bar items as byte vectors and moves them in and out of a CItemArray. Record makes the
 * zeroed bytes and the header, and the functions for notes, rests, spanners, tuplets and clefs add
 * their own fields on top. Fill joins finished records into one buffer closed by an end-of-bar
 * item, and Records walks such a buffer back into pointers.
 */
#include "support/RawItems.h"

#include "model/items/CItemArray.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFieldOffsets.h"

#include <cstring>

namespace RawItems
{
    // A record with its header.
    TBytes Record (TItemType type, int length, int clock, int slot, int staff, int voice)
    {
        // Every byte not set afterwards stays zero. The length must cover at least the header,
        // because the fields below are written through a view of these bytes.
        TBytes bytes (static_cast<std::size_t> (length), 0);
        CBarItem& item = Item (bytes);
        item.m_type = type;
        item.m_length = static_cast<std::int16_t> (length);
        item.m_clock = static_cast<std::int16_t> (clock);
        item.m_slot = static_cast<std::int16_t> (slot);
        item.m_staffByte = static_cast<std::uint8_t> (staff << BAR_ITEM_STAFF_SHIFT);
        item.m_flags = static_cast<std::uint8_t> (voice << BAR_ITEM_VOICE_SHIFT);
        return bytes;
    }

    // A note with its head parts.
    TBytes Note (int clock, int slot, int valueIndex, int staff, int voice, const std::vector<THead>& heads)
    {
        const int parts = static_cast<int> (heads.size());
        TBytes bytes = Record (NOTE_OBJ, RhythmField::NOTE_FIXED_SIZE + RhythmField::PART_SIZE * parts,
                               clock, slot, staff, voice);
        // The value index sits in the high four bits: index 3, a quarter, is stored as 0x30.
        bytes[RhythmField::VALUE] = static_cast<std::uint8_t> (valueIndex << 4);
        bytes[RhythmField::NUM_PARTS] = static_cast<std::uint8_t> (parts);
        for (int i = 0; i < parts; ++i)
        {
            // Head parts follow the fixed portion back to back, so part i starts i part sizes
            // after the first.
            const int at = RhythmField::FIRST_PART + i * RhythmField::PART_SIZE;
            // The head's staff takes the top three bits: staff 1 is stored as 0x20.
            bytes[static_cast<std::size_t> (at + RhythmField::PART_STAFF)] = static_cast<std::uint8_t> (heads[static_cast<std::size_t> (i)].staff << 5);
            const auto length = static_cast<std::uint16_t> (heads[static_cast<std::size_t> (i)].length);
            const auto offset = static_cast<std::int16_t> (heads[static_cast<std::size_t> (i)].offset);
            // memcpy writes the two bytes whatever the alignment of their position in the vector.
            std::memcpy (&bytes[static_cast<std::size_t> (at + RhythmField::PART_LENGTH)], &length, 2);
            std::memcpy (&bytes[static_cast<std::size_t> (at + RhythmField::PART_OFFSET)], &offset, 2);
        }
        return bytes;
    }

    // A grace note.
    TBytes Grace (int clock, int slot, int valueIndex, const THead& head, int staff, int voice)
    {
        TBytes bytes = Note (clock, slot, valueIndex, staff, voice, { head });
        // A grace note is an ordinary note record with this one flag bit added, the other flags
        // being kept.
        bytes[RhythmField::FLAGS] |= 0x02;
        return bytes;
    }

    // A rest.
    TBytes Rest (int clock, int slot, int valueIndex, int staff, int voice)
    {
        TBytes bytes = Record (REST_OBJ, RhythmField::REST_FIXED_SIZE, clock, slot, staff, voice);
        bytes[RhythmField::VALUE] = static_cast<std::uint8_t> (valueIndex << 4);
        return bytes;
    }

    // A spanner with its block written byte by byte.
    TBytes Spanner (TItemType type, int length, int clock, int slot, int endBar, int endSlot, int sPos, int endSPos,
                    int pitch, int staff, int voice)
    {
        TBytes bytes = Record (type, length, clock, slot, staff, voice);
        const auto put16 = [&bytes] (std::size_t at, int value) {
            const auto v = static_cast<std::int16_t> (value);
            std::memcpy (&bytes[at], &v, 2);
        };
        // The staff is packed twice, in bits 2 to 4 and in bits 5 to 7, one for each end: staff 1
        // gives 0x24.
        bytes[20] = static_cast<std::uint8_t> (((staff & 7) << 2) | ((staff & 7) << 5));
        // The pitch takes the upper seven bits and leaves the lowest clear: 60 is stored as 120.
        bytes[21] = static_cast<std::uint8_t> ((pitch & 0x7F) << 1);
        put16 (22, sPos);
        put16 (24, endSPos);
        put16 (26, endBar);
        put16 (28, endSlot);
        // The length test keeps the height within the record; shorter ties go without it.
        if (type == TIE_OBJ && length >= 52)
            put16 (40, 100);
        return bytes;
    }

    // A tuplet item with its end slot and ratio.
    TBytes Tuplet (int clock, int slot, int endSlot, int top, int bot, int staff, int voice)
    {
        TBytes bytes = Record (TUPLET_OBJ, 64, clock, slot, staff, voice);
        const auto end = static_cast<std::int16_t> (endSlot);
        // The end slot lies at byte 28, the same position Spanner uses.
        std::memcpy (&bytes[28], &end, 2);
        bytes[TieTypeField::TUPLET_TOP] = static_cast<std::uint8_t> (top);
        bytes[TieTypeField::TUPLET_BOT] = static_cast<std::uint8_t> (bot);
        return bytes;
    }

    // A clef with its clef byte.
    TBytes Clef (int clock, int slot, int clef, int staff)
    {
        TBytes bytes = Record (CLEF_OBJ, 24, clock, slot, staff, 0);
        bytes[ClefField::VALUE] = static_cast<std::uint8_t> (clef);
        return bytes;
    }

    // Bytes 20 and 21.
    void SetRatio (TBytes& record, int top, int bot)
    {
        record[RhythmField::TUPLET_TOP] = static_cast<std::uint8_t> (top);
        record[RhythmField::TUPLET_BOT] = static_cast<std::uint8_t> (bot);
    }

    // The deleted bit of the flag byte.
    void SetDeleted (TBytes& record, bool deleted)
    {
        // Only the deleted bit changes; the rest of the byte keeps its values.
        if (deleted)
            record[13] |= BAR_ITEM_DELETED;
        else
            record[13] &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
    }

    // The bytes as a record.
    CBarItem& Item (TBytes& bytes)
    {
        // No copy is made: writes reach the vector, and the reference holds only until the vector
        // reallocates or goes.
        return *reinterpret_cast<CBarItem*> (bytes.data());
    }

    // The bytes as a record, read only.
    const CBarItem& Item (const TBytes& bytes)
    {
        return *reinterpret_cast<const CBarItem*> (bytes.data());
    }

    // The records, then an end-of-bar item.
    void Fill (CItemArray& items, const std::vector<TBytes>& records)
    {
        TBytes all;
        for (const TBytes& r : records)
            all.insert (all.end(), r.begin(), r.end());
        // A default-constructed item supplies the closing header, of which just the header bytes
        // are copied.
        const CBarItem endOfBar;
        all.insert (all.end(), endOfBar.GetBytes(), endOfBar.GetBytes() + BAR_ITEM_HEADER_SIZE);
        // The buffer gets its size first, since the copy below writes straight into its data.
        items.SetSize (static_cast<std::int64_t> (all.size()));
        std::memcpy (items.GetData(), all.data(), all.size());
    }

    // Walks to the end-of-bar item.
    std::vector<CBarItem*> Records (CItemArray& items)
    {
        std::vector<CBarItem*> records;
        // The walk stops at the end-of-bar item or when no record is left, so the closing item is
        // not returned.
        for (CBarItem* r = items.GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = items.GetRecordAfter (r))
            records.push_back (r);
        return records;
    }
}
