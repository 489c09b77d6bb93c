#pragma once

// Raw item records for tests that need notes, rests, tuplets and other items
// in a track-bar before their classes exist: the bar-item header and the
// rhythm and head-part bytes at their record positions, nothing more.

#include "model/items/CBarItem.h"

#include <cstdint>
#include <vector>

class CItemArray;
struct CTrkBar;

namespace RawItems
{
    using TBytes = std::vector<std::uint8_t>;

    // One head part of a note.
    struct THead
    {
        int staff = 0;     // staff of the head within the track
        int offset = 0;    // performed start from the note's clock
        int length = 0;    // performed length
    };

    // A zeroed record of a type and length with the header fields set.
    TBytes Record (TItemType type, int length, int clock, int slot, int staff = 0, int voice = 0);
    // A note (type 144) of a value index (3 quarter) with its head parts.
    TBytes Note (int clock, int slot, int valueIndex, int staff = 0, int voice = 0,
                 const std::vector<THead>& heads = { THead {} });
    // The same as a grace note.
    TBytes Grace (int clock, int slot, int valueIndex, const THead& head, int staff = 0, int voice = 0);
    // A rest (type 128) of a value index.
    TBytes Rest (int clock, int slot, int valueIndex, int staff = 0, int voice = 0);
    // A tuplet (type 31) ending at a slot, tupletTop in tupletBot (its bytes 44 and 45).
    TBytes Tuplet (int clock, int slot, int endSlot, int top, int bot, int staff = 0, int voice = 0);
    // A clef (type 18, 24 bytes) of a clef index (0 treble) on a staff.
    TBytes Clef (int clock, int slot, int clef = 0, int staff = 0);

    // A spanner record (slur 27, tie 30, glissando 21, bend 33 ...) with the
    // spanner block: both staves the item's staff, start and end positions,
    // pitch, bar span and end slot; a tie (52 bytes and more) gets height 100.
    TBytes Spanner (TItemType type, int length, int clock, int slot, int endBar, int endSlot, int sPos, int endSPos,
                    int pitch, int staff = 0, int voice = 0);

    // Sets the tuplet ratio bytes of a head record.
    void SetRatio (TBytes& record, int top, int bot);
    // Sets or clears the deleted bit.
    void SetDeleted (TBytes& record, bool deleted = true);

    // The record view of the bytes.
    CBarItem& Item (TBytes& bytes);
    const CBarItem& Item (const TBytes& bytes);

    // Replaces a buffer's contents by the records and an end-of-bar item.
    void Fill (CItemArray& items, const std::vector<TBytes>& records);
    // The records of a buffer before its end-of-bar item.
    std::vector<CBarItem*> Records (CItemArray& items);
}
