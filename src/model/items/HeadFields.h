#pragma once

// Reading and writing the rhythm and head-part fields of note, raw-note and
// rest records by byte position, for the track-bar and measure code that
// walks buffers of records whatever their class. Every access stays inside
// the record's stored length (reads past it give 0, writes do nothing).
//
// Rhythm bytes (notes, raw notes, rests): 20 tuplet top (0 = no ratio),
// 21 tuplet bottom, 22 flags (bit 1 grace, bit 4 in a tuplet, bits 6-7
// dots), 23 (bit 0 tremolo beam, bits 1-3 mark count, bits 4-7 value index).
// Notes and raw notes: 27 head-part count, head parts of 16 bytes from 28.

#include "model/items/CBarItem.h"

namespace RhythmField
{
    constexpr int TUPLET_TOP = 20;
    constexpr int TUPLET_BOT = 21;
    constexpr int FLAGS = 22;           // bit 1 grace, bit 4 in a tuplet, bits 6-7 dots
    constexpr int VALUE = 23;           // bit 0 tremolo beam, bits 1-3 marks, bits 4-7 value index
    constexpr int STEM = 24;            // notes and raw notes: bit 0 stem up
    constexpr int NUM_PARTS = 27;       // notes and raw notes
    constexpr int FIRST_PART = 28;      // notes and raw notes
    constexpr int PART_SIZE = 16;
    constexpr int PART_STAFF = 2;       // byte of a part: bits 5-7 the staff
    constexpr int PART_LENGTH = 12;     // uint16: performed length, clocks
    constexpr int PART_OFFSET = 14;     // int16: performed start from the clock
    constexpr int NOTE_FIXED_SIZE = 28;
    constexpr int REST_FIXED_SIZE = 26;
}

// Whether the record is a note, raw note or rest (a head).
bool IsHeadRecord (const CBarItem& item);
// Grace bit of a head.
bool IsGraceHead (const CBarItem& item);
// The head's duration in clocks: value index, dots and its own tuplet
// ratio, halved for a tremolo beam.
double GetHeadDuration (const CBarItem& item);
// The tuplet numbers of a head (bytes 20 and 21) or of a tuplet (44, 45).
int GetTupletTop (const CBarItem& item);
int GetTupletBot (const CBarItem& item);
// Head parts of a note or raw note (0 for other records), never more than
// the record's length holds.
int GetNumHeadParts (const CBarItem& item);
void SetNumHeadParts (CBarItem& item, int count);
// The mark count (bits 1-3 of byte 23).
int GetNumMarks (const CBarItem& item);
// Fields of head part n of a note or raw note.
int GetPartStaff (const CBarItem& item, int part);
int GetPartLength (const CBarItem& item, int part);
int GetPartOffset (const CBarItem& item, int part);
void SetPartOffset (CBarItem& item, int part, int offset);
// The head start: the clock plus the first head part's start offset (a rest's clock).
int GetHeadStart (const CBarItem& item);
// Whether a note or raw note has a head part on the staff; a rest by its own staff.
bool HeadIsOnStaff (const CBarItem& item, int staff);
