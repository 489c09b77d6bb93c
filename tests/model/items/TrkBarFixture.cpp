/*
 * Builds a note record for tests in two passes: RawItems::Note lays it out with one part per head,
 * then each head's values are patched in by byte offset.
 */
#include "TrkBarFixture.h"

#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"

namespace TrkBarFixture
{
    // A note with its head parts written byte by byte.
    RawItems::TBytes Note (int clock, int slot, int valueIndex, int voice, const std::vector<THead>& heads, int staff,
                           bool raw)
    {
        std::vector<RawItems::THead> parts;
        for (const THead& h : heads)
            parts.push_back (RawItems::THead { h.staff, 0, 480 });
        RawItems::TBytes bytes = RawItems::Note (clock, slot, valueIndex, staff, voice, parts);
        if (raw)
            RawItems::Item (bytes).m_type = RAWNOTE_OBJ;
        for (std::size_t n = 0; n < heads.size(); ++n)
        {
            // Part n must belong to heads[n], which holds because the parts were pushed in the
            // order of heads.
            const std::size_t at = RhythmField::FIRST_PART + RhythmField::PART_SIZE * n;
            bytes[at + 1] = static_cast<std::uint8_t> (heads[n].links);
            bytes[at + 3] = static_cast<std::uint8_t> (heads[n].accFlags);
            // A negative staff position is kept as a two's complement byte, so -3 is stored as
            // 0xFD.
            bytes[at + 5] = static_cast<std::uint8_t> (static_cast<std::int8_t> (heads[n].sPos));
            bytes[at + 7] = static_cast<std::uint8_t> (heads[n].pitch);
        }
        return bytes;
    }
}
