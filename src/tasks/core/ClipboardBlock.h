#pragma once

// The process-wide clipboard block: the bytes of the last copy, read by the
// paste and tested by the menus to enable their paste entries. It never
// leaves the process (it is not the system clipboard) and lives until the
// next copy replaces it or the program ends.
//
// Layout (all integers 32-bit little-endian, offsets from the block's start):
// the fixed header below, then the bar block, the track-bar block and the
// page-item block, back to back. The records inside are the score's own
// packed records; the pointers they hold are never trusted when read back.

#include <cstdint>

namespace ClipboardLayout
{
    // --- The header
    constexpr int HEADER_SIZE = 26192;        // also where the bar block starts
    constexpr int HEADER_MARK = 272;          // the value at MARK
    constexpr int UNSET_FIRST = 0x7fff;       // a first-value field nothing set
    constexpr int UNSET_LAST = -0x7fff;       // a last-value field nothing set

    constexpr int SIZE = 0;
    constexpr int HAS_ITEMS = 4;              // byte: 0 nothing to paste
    constexpr int HAS_NOTES = 5;              // byte: a note or rest was copied
    constexpr int MARK = 12;
    constexpr int FIRST_TRACK = 16;
    constexpr int FIRST_STAFF = 20;
    constexpr int FIRST_BAR = 24;
    constexpr int FIRST_CLOCK = 28;
    constexpr int FIRST_VOICE = 32;
    constexpr int LAST_TRACK = 36;
    constexpr int LAST_STAFF = 40;
    constexpr int LAST_BAR = 44;
    constexpr int LAST_CLOCK = 48;            // highest end clock inside its bar
    constexpr int LAST_VOICE = 52;
    constexpr int FIRST_NOTE_POS = 56;        // bar offset + clock; UNSET_FIRST: none
    constexpr int NOTES_SPAN = 60;
    constexpr int TOTAL_SPAN = 64;
    constexpr int TRACK_RECORDS = 68;
    constexpr int BAR_BLOCK_SIZE = 26180;
    constexpr int TRKBAR_BLOCK_SIZE = 26184;
    constexpr int PAGE_BLOCK_SIZE = 26188;

    // --- A track record, indexed by the source score's track number
    constexpr int MAX_TRACKS = 128;
    constexpr int TRACK_RECORD_SIZE = 204;
    constexpr int TR_SEVERAL_VOICES = 0;      // byte
    constexpr int TR_STAVES = 4;
    constexpr int TR_TRANSPOSITION = 8;       // steps, shown transposed only
    constexpr int TR_CLEFS = 12;              // 8 entries; entry 3 repeats entry 0
    constexpr int TR_KEYS = 44;               // 8 entries; entry 3 repeats entry 0
    constexpr int TR_NUM_ENTRIES = 8;
    constexpr int TR_REPEAT_ENTRY = 3;
    constexpr int TR_NAME = 76;               // UTF-8, at most 127 bytes and the NUL
    constexpr int TR_NAME_SIZE = 128;

    static_assert (TRACK_RECORDS + MAX_TRACKS * TRACK_RECORD_SIZE == BAR_BLOCK_SIZE);
    static_assert (PAGE_BLOCK_SIZE + 4 == HEADER_SIZE);

    // --- Inside the blocks
    constexpr int BAR_ITEM_COUNT = 236;       // after the 236-byte bar record
    constexpr int BAR_ITEM_BYTES = 240;
    constexpr int BAR_ITEMS = 244;
    constexpr int TRKBAR_ITEM_BYTES = 84;     // after the 84-byte track-bar record
    constexpr int TRKBAR_ITEMS = 88;
}

struct CBarItem;

// Whether a copied item holds, in its end slot field, the clock distance
// from its own clock to its end (its bar span 0): the spanners and the
// hairpins, which end on a later note.
bool CarriesEndDistance (const CBarItem& item);

// The block and its tag.
struct TClipboard
{
    static constexpr std::uint32_t TAG = 0x42435453;   // "STCB" in memory order

    std::uint8_t* m_pData = nullptr;
    std::int32_t m_size = 0;                           // 0: empty
    std::uint32_t m_tag = 0;

    bool IsEmpty() const { return m_size == 0 || m_pData == nullptr; }
    // A 32-bit little-endian value at an offset; 0 outside the block.
    std::int32_t ReadInt (int offset) const;
};

extern TClipboard gClipboard;

// Makes the block exactly size bytes (kept when the size is unchanged) and
// copies the data in; nothing for size 0. False when memory ran out (the
// block is then empty).
bool StoreClipboardBlock (const std::uint8_t* data, int size);

// Frees the block; it is empty afterwards.
void FreeClipboard();

// The block back to its start (empty); part of the program-wide reset.
void ResetClipboard();
