#pragma once

// The conversions of the old Mac score files' item records whose bodies
// differ from every current record: chord symbols (to guitar frames), lyric
// syllables, texts and page texts, dynamics, hairpins and the three jump
// items. Each takes the stored body (the bytes after the record's 12-byte
// header, big-endian, coordinates in the old unit) and its length, and
// rewrites the item, which lies in a scratch record of MAC_SCRATCH_SIZE
// bytes, into its current form. No converter reads past the body it is
// given: fields the body lacks read as 0.

#include <cstdint>

struct CBar;
struct CBarItem;
struct CDynamic;
struct CHairpin;
struct CLyric;
struct CText;
class CScore;

// The room of the scratch record an old Mac item is built in.
constexpr int MAC_SCRATCH_SIZE = 8196;

// The 12-byte header of a stored item record (2 bytes not used, length,
// type, scale, placement byte, flag byte, clock, slot) into a zeroed scratch
// record: the item revived by its type with header length 20, its scale,
// mute and hidden flags, voice, clock and slot (as stored, past 1023 too).
// Answers the track index of the placement byte, or -1 for a record marked
// deleted or of a type that cannot be revived.
int ReviveMacItem (CBarItem& item, const std::uint8_t* record);

// A chord symbol becomes a guitar frame of the chord library for its code,
// root and bass, at the clock its slot gives in the bar; false when the
// library has no frame for it (the chord is dropped then).
bool ConvertMacChord (CBarItem& item, const CBar& bar, const std::uint8_t* body, int length);

// A lyric syllable: flags, offsets, the line and syllable it names (its
// text arrives when the lines are expanded) and its verse; the program's
// text font.
void ConvertMacLyric (CLyric& lyric, const std::uint8_t* body, int length);

// A text or page text: flags, alignment, kind, location, offsets,
// enclosure, page number, the 8-bit text made UTF-8, and one font or the
// style and break tables. False when the text and its tables do not fit
// the body or the scratch record (the item is dropped then).
bool ConvertMacText (CText& text, const std::uint8_t* body, int length);

// A dynamic mark with its play type, index and value.
void ConvertMacDynamic (CDynamic& dynamic, const std::uint8_t* body, int length);

// A hairpin: type, text flag, play code, the three coordinates, its end,
// the default ramp and the tempo font of the chain score (the score being
// read when no chain score is named). A body shorter than 1 byte changes
// nothing.
void ConvertMacHairpin (CHairpin& hairpin, const std::uint8_t* body, int length, const CScore& reading);

// A jump item: kind 8 a jumper, 9 and 10 an ending, others a text jumper,
// each with its coordinates, values and text (8-bit made UTF-8).
void ConvertMacJumper (CBarItem& item, const std::uint8_t* body, int length);
