#pragma once

// The item records of the version-2 score files turned into current records.
//
// An old record is the early program's in-memory item, little-endian: a
// 16-bit length (even, 10 to 4096), the type code, a byte, the flag byte
// (bit 1 mute), the voice byte (bit 4 hidden, bits 5-7 voice), the 16-bit
// clock and slot, then the body. The current record puts the same bytes 8
// further on (behind its class slot) and two more header bytes (colour and
// offset clock) before the body. Each kind's ConvertV2 works on such a copy.

#include "model/items/CBarItem.h"

#include <cstdint>
#include <functional>

struct CRawHead;
struct CRest;
struct CTieType;
struct CDynamic;
struct CExpression;
struct COttava;
struct CLyric;
struct CText;

// The bytes a version-2 item record takes at least: its header.
constexpr int PC_ITEM_HEADER_SIZE = 10;
// The longest version-2 item record.
constexpr int PC_ITEM_MAX_LENGTH = 4096;

// The length of the old record at the bytes, or 0 when it cannot be one:
// odd, shorter than its header, longer than 4096 bytes or than the bytes
// left (available).
int PCItemLength (const std::uint8_t* bytes, int available);

// Calls visit with each record of a block of old item records, in order,
// each in fresh zeroed scratch storage of CItemArray::LEGACY_SCRATCH_SIZE
// bytes (the scratch, the old record and its length); stops at a length
// PCItemLength refuses or when visit answers false.
void ForEachV2Record (const std::uint8_t* bytes, int size,
                      const std::function<bool (CBarItem& scratch, const std::uint8_t* old, int length)>& visit);

// Whether the track-bar and page-item readers carry a record of this code
// over: page text, beam, dynamic, glissando, ottava, slur, text, tie, pedal
// and expression (the codes of the mask 0x286A311000), lyric, rest and note.
bool IsCarriedV2Code (int code);

// Builds the current record of the old record in the scratch storage of
// capacity bytes (zeroed by the caller's scratch; at least the old length +
// 10): the header fields, the raw body behind the wider header, the
// conversion shared with records of version 2.0 (0x0200) and the kind's own
// conversion. False when the code is not carried over, the record does not
// fit, or the result is not a valid record of its class.
bool ConvertV2Item (const std::uint8_t* oldRecord, int oldLength, CBarItem& scratch, int capacity);

// The kinds' own steps, after the shared part.
void ConvertV2 (CRawHead& head, const std::uint8_t* oldRecord, int oldLength, int capacity);
void ConvertV2RestFields (CRest& rest, const std::uint8_t* oldRecord, int oldLength);
void ConvertV2 (CTieType& spanner);
void ConvertV2 (CDynamic& dynamic);
void ConvertV2 (CExpression& expression);
// A text or page text made again from its old record (see the definition).
void ConvertV2 (CText& text, const std::uint8_t* oldRecord, int oldLength, int capacity);
