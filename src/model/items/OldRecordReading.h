#pragma once

// Helpers shared by the item operations that read records of the older
// binary score files (ReadMacHeader, ReadMacBody, ReadMac) and convert them
// (SwapMacFields, UpgradeMacRecord).
//
// A stored record starts at its length field (record position 8): a 16-bit
// big-endian length that counts a 4-byte class slot (the record length is
// that value + 4), the type code and the scale byte, then the body.
// Lengths read from a file are never trusted: no read writes at or past the
// capacity given, and a record whose stored bytes run past it or past the
// end of the stream is read as far as it goes and marked unreadable.

#include "model/items/CScoreItem.h"
#include "model/items/TError.h"

class CBinStream;

// The least room a record is read into: a whole bar-item header.
constexpr int MIN_READ_CAPACITY = BAR_ITEM_HEADER_SIZE;

// The largest length a record can state (a 16-bit length field).
constexpr int MAX_READ_LENGTH = 0x7FFF;

// Stores the code in gErrorCode and throws TError with it.
[[noreturn]] void ThrowReadError (TErrorCode code);

// Reads the record's bytes at positions from .. to - 1 raw from the stream,
// in file order; false when the stream ended before all of them (the bytes
// not read keep their values).
bool ReadRecordBytes (CScoreItem& record, CBinStream& stream, int from, int to);

// Passes over count bytes of the stream; false when it ended first.
bool SkipStreamBytes (CBinStream& stream, int count);

// A byte with its bit order reversed (flag bytes of the old Mac format).
std::uint8_t ReverseBitOrder (std::uint8_t value);

// A big-endian 16-bit value from two bytes of an old record.
std::uint16_t BigEndianUInt16 (const std::uint8_t* bytes);

// The record position of one of its fields.
inline int RecordPosition (const CScoreItem& record, const void* field)
{
    return static_cast<int> (static_cast<const std::uint8_t*> (field) - record.GetBytes());
}

// Turns count big-endian 16-bit fields of a record, from position at on,
// into host order ("swapped"); positions at or past limit are left alone
// (limit: the room the record was read into).
void SwapRecordShorts (CScoreItem& record, int at, int count, int limit);

// The same, each value then converted from the old unit (× 5 × 100 / 120,
// truncated: "rescaled").
void RescaleRecordShorts (CScoreItem& record, int at, int count, int limit);

// Marks a record that could not be read whole: the deleted bit of its flag
// byte (bit 1 of byte 13), which list readers and walkers test directly. The
// record must be at least 14 bytes long.
void MarkRecordUnreadable (CScoreItem& record);

// The bytes the class of a code needs for its fixed fields, in whatever
// class the code is revived as (the longest kind for the legacy jumper and
// graphic codes and for graphics); 0 for codes that are none of ours.
int RoomNeededFor (TItemType code);

// Whether the stored form of a record of this code carries the bar-item
// header after its first four bytes: true for the codes of bar items.
bool HasStoredBarHeader (TItemType code);

// Whether records of the code are widened by two bytes at the colour
// position when they come from files older than version 768: every bar item
// except the MIDI data items (170-175) and the end-of-bar item.
bool IsWidenedOldCode (TItemType code);

// Keeps the length of a record whose header was read within its room;
// answers the length the file stated.
int CapLengthToRoom (CScoreItem& record, int capacity);

// Ends the read of a record whose stored length was storedLength: passes
// over the stored bytes that did not fit the room, gives the record its
// final length (the larger of its class's size and its code's default
// length, at least MIN_READ_CAPACITY and at most capacity) and marks it
// unreadable when anything had to be cut.
void FinishRecordRead (CScoreItem& record, CBinStream& stream, int storedLength, int capacity);
