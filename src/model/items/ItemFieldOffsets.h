#pragma once

#include <cstdint>

// Byte positions (counting the 8-byte class slot, as the record length does)
// of the fields that generic code reaches through single-field operations.
// Item classes declare their fields at these positions and assert them with
// STAVERLY_ASSERT_OFFSET, so that the generic code, the readers and the
// class's own code use the same bytes. Integers are little-endian, int16
// fields signed.

// Slur-like items: slurs, ties, tuplets, glissandi, bends, barres, pedals, groups.
namespace TieTypeField
{
    constexpr int FLAGS = 20;            // bit 0 above; bits 2-4 start staff; bits 5-7 end staff
    constexpr int STAFF_POS = 22;        // int16
    constexpr int HEIGHT = 24;           // int16
    constexpr int BAR_SPAN = 26;         // int16
    constexpr int END_SLOT = 28;         // int16
    constexpr int H_OFFSET = 30;         // int16, read only (SetHOffset does nothing)
    constexpr int V_OFFSET = 32;         // int16
    constexpr int END_H_OFFSET = 34;     // int16
    constexpr int END_V_OFFSET = 36;     // int16
    constexpr int AUX_VALUE = 39;        // byte
    constexpr int KIND = 40;             // byte; kind 32 makes bends, barres, pedals and groups unmovable
    constexpr int TIE_HEIGHT = 40;       // ties: int16 whose sign answers IsAbove
    constexpr int TUPLET_HEIGHT = 42;    // tuplets: int16 whose sign answers IsAbove
    constexpr int TUPLET_TOP = 44;       // tuplets: byte, the number shown
    constexpr int TUPLET_BOT = 45;       // tuplets: byte, the count it stands for
    constexpr int PEDAL_POINTS = 42;     // pedals: int16, point count less 2
    constexpr int SLUR_OFFSET_CLOCK = 67;      // slurs: int8
    constexpr int SLUR_END_OFFSET_CLOCK = 68;  // slurs: int8
}

// Graphics: CGraphic and its shapes.
namespace GraphicField
{
    constexpr int KIND = 20;             // byte: 0 rectangle, 1 rounded, 2 oval, 3 line, 4 curve
    constexpr int OPTIONS = 21;          // bit 5 use end staff
    constexpr int AUX_VALUE = 24;        // int16
    constexpr int H_OFFSET = 26;         // int16
    constexpr int V_OFFSET = 28;         // int16
    constexpr int BAR_SPAN = 30;         // int16
    constexpr int END_SLOT = 32;         // int16
    constexpr int END_H_OFFSET = 34;     // int16
    constexpr int END_V_OFFSET = 36;     // int16
    constexpr int END_STAFF = 38;        // int16
}

namespace BarNumberField
{
    constexpr int KIND = 22;             // byte
    constexpr int H_OFFSET = 24;         // int16
    constexpr int V_OFFSET = 26;         // int16
    constexpr int AUX_VALUE = 52;        // int16
}

namespace BeamField
{
    constexpr int OPTIONS = 20;          // bit 1 grace
    constexpr int STAVES = 21;           // signed 3-bit start staff in bits 0-2, end staff in bits 3-5
    constexpr int NUM_PARTS = 22;        // byte
    constexpr int HEIGHT = 25;           // int8
    constexpr int V_OFFSET = 46;         // int16
    constexpr int END_V_OFFSET = 48;     // int16
    constexpr int START_SLOT = 38;       // int16: the primary level's start slot
}

namespace ChordField
{
    constexpr int V_OFFSET = 22;         // int16
    constexpr int H_OFFSET = 28;         // int16
    constexpr int PLAY_VELOCITY = 34;    // byte
}

namespace ClefField
{
    constexpr int VALUE = 20;            // byte: clef index
    constexpr int STAFF_POS = 21;        // int8
    constexpr int H_OFFSET = 22;         // int16
}

namespace KeySigField
{
    constexpr int VALUE = 20;            // int8: key
    constexpr int PREV_KEY = 21;         // int8: the key it replaces
    constexpr int CONCERT_KEY = 22;      // int8: the key at concert pitch
    constexpr int FLAGS = 23;            // the bits below
    constexpr int CLEF = 24;             // byte
    constexpr int NUM_SPACES = 25;       // byte: width in staff font sizes
    constexpr int H_OFFSET = 26;         // int16
    constexpr int ATONAL = 30;           // byte
    // Bits of the flag byte.
    constexpr std::uint8_t DONT_SHOW = 0x01;
    constexpr std::uint8_t WARNING = 0x02;
    constexpr std::uint8_t BEFORE_BAR = 0x04;
    constexpr std::uint8_t CANCEL_MASK = 0x18;
    constexpr int CANCEL_SHIFT = 3;
    constexpr std::uint8_t OPAQUE = 0x20;
    constexpr std::uint8_t COURTESY = 0x40;
}

namespace DynamicField
{
    constexpr int OPTION = 20;           // byte: all voices
    constexpr int TEXT_BYTE = 23;        // byte
    constexpr int VALUE = 28;            // int16
    constexpr int V_OFFSET = 30;         // int16
    constexpr int H_OFFSET = 32;         // int16
}

namespace EndingField
{
    constexpr int KIND = 20;             // byte; copyable and movable while at most 7
    constexpr int BAR_SPAN = 26;         // int16, one more than GetBarSpan
    constexpr int H_OFFSET = 30;         // int16
    constexpr int END_H_OFFSET = 34;     // int16
    constexpr int V_OFFSET = 38;         // int16
    constexpr int TEXT_V_OFFSET = 42;    // int16, the text above the line
    constexpr int TEXT = 50;             // zero-terminated UTF-8
}

namespace JumperField
{
    constexpr int KIND = 20;             // byte; copyable and movable while at most 7
    constexpr int PASS_COUNT = 22;       // byte: playback's pass counter
    constexpr int NUM_PASSES = 23;       // byte: passes of a repeat
    constexpr int TARGET_BAR = 26;       // int16: the jump's target bar
    constexpr int H_OFFSET = 30;         // text jumpers: int16
    constexpr int V_OFFSET = 32;         // text jumpers: int16
    constexpr int TEXT = 54;             // text jumpers: zero-terminated UTF-8
}

namespace ExpressionField
{
    constexpr int H_OFFSET = 20;         // int16
    constexpr int V_OFFSET = 22;         // int16
    constexpr int BAR_SPAN = 24;         // int16
    constexpr int END_SLOT = 26;         // int16
    constexpr int END_H_OFFSET = 28;     // int16
    constexpr int FLAGS = 32;            // bit 0 text flag, bit 1 option, bit 2 bar-wide, bits 4-7 kind
    constexpr int PRINT_OPTIONS = 33;    // bit 1 prints its text (collision-aware)
    constexpr int FONT = 40;             // 6-byte font record
    constexpr int TEXT_BLOCK = 66;       // 12 bytes; its first byte is the text byte
    constexpr int TEXT_WORD = 76;        // int16, the block's last value
}

namespace GraphicImageField
{
    constexpr int PAGE_NUMBER = 22;      // int16; -1 anchored to its bar
    constexpr int H_OFFSET = 28;         // int16
    constexpr int V_OFFSET = 30;         // int16
}

namespace HairpinField
{
    constexpr int OPTION = 23;           // byte: all voices
    constexpr int KIND = 26;             // int16
    constexpr int V_OFFSET = 30;         // int16
    constexpr int BAR_SPAN = 36;         // int16
    constexpr int END_SLOT = 38;         // int16
    constexpr int H_OFFSET = 40;         // int16
    constexpr int END_H_OFFSET = 42;     // int16
    constexpr int FONT = 60;             // 6-byte font record
    constexpr int TEXT = 66;             // zero-terminated UTF-8
}

namespace HarpPedField
{
    constexpr int H_OFFSET = 20;         // int16
    constexpr int V_OFFSET = 22;         // int16
    constexpr int KIND = 24;             // byte
    constexpr int PLAY_CONTROLLER = 34;  // byte per index
    constexpr int PLAY_VALUE = 42;       // byte per index
}

namespace ItemAlteredField
{
    constexpr int KIND = 20;             // int16: type code of the altered item
    constexpr int INDEX = 22;            // int16: alteration index
    constexpr int NUM_OFFSETS = 24;      // int16: values in use
    constexpr int VALUES = 26;           // int16 × 16: the altered item's values
}

namespace LyricField
{
    constexpr int FLAGS = 20;            // bit 0 hyphens, 1 extender, 4 verse number, 5 tied on
    constexpr std::uint8_t EXTENDER = 0x02;
    constexpr int NUM_NOTES = 21;        // byte: notes the extender runs under
    constexpr int H_OFFSET = 22;         // int16
    constexpr int V_OFFSET = 24;         // int16
    constexpr int VERSE = 32;            // int16: 0 the first verse
    constexpr int FONT = 34;             // 6-byte font record
    constexpr int RECORD_LENGTH = 44;    // the fixed record before the text
}

namespace GuitarFrameField
{
    constexpr int ROW = 111;             // byte: the staff's text row it stands on
    constexpr int RECORD_LENGTH = 120;
}

namespace MultiRestField
{
    constexpr int H_OFFSET = 22;         // int16
    constexpr int V_OFFSET = 24;         // int16
}

// Texts and page texts.
namespace TextField
{
    constexpr int OPTIONS = 20;          // byte: text option, text flag
    constexpr int IN_CONDUCTOR = 23;     // byte: a bar-level item of the whole system
    constexpr int KIND = 28;             // int16: 1 system text, 2 rehearsal mark, 3 ignores its staff
    constexpr int LOCATION = 30;         // int16, page texts: 0 its own page, other values several pages
    constexpr int H_OFFSET = 34;         // int16
    constexpr int V_OFFSET = 36;         // int16
    constexpr int PAGE_NUMBER = 46;      // int16
    constexpr int SEQUENCE_START = 50;   // int16, rehearsal marks: -1 none, 0 continue, n restart at n
    constexpr int SEQUENCE_NUMBER = 52;  // int16, rehearsal marks: 0-based, given by the score
    constexpr int REHEARSAL_KIND = 2;
    constexpr int TEXT_BLOCK = 60;       // 12 bytes; its first byte is the text byte
    constexpr int TEXT_WORD = 70;        // int16
}

namespace SymbolField
{
    constexpr int H_OFFSET = 20;         // int16
    constexpr int V_OFFSET = 22;         // int16
    constexpr int OPTIONS = 24;          // bit 0 item option and bar-wide, bit 5 option flag
    constexpr int DATA = 26;             // uint16: the character code (a music-font code point)
    constexpr int PLAYBACK = 34;         // TPlayback, 32 bytes
    constexpr int RECORD_LENGTH = 70;
}

namespace TempoField
{
    constexpr int FLAGS = 20;            // bits 4-7 beat note value, bit 2 dotted beat
    constexpr int MAX_NOTE_HEAD = 7;     // the 4-bit note values index 8-entry tables
    constexpr int VALUE = 24;            // uint16: tempo, hundredths of a beat per minute
    constexpr int H_OFFSET = 26;         // int16
    constexpr int V_OFFSET = 28;         // int16
    constexpr int FONT = 30;             // TFontInfo of the tempo text
    constexpr int METRO_FONT = 40;       // TFontInfo of "=", the number and parentheses
    constexpr int METRO_TEXT = 46;       // zero-terminated UTF-8
    constexpr int OPTIONS = 77;          // bit 0 bar-wide
    constexpr int VALUE_TEXT = 78;       // zero-terminated UTF-8
}

// Notes and raw notes: a 28-byte fixed part and 16 bytes per head part.
namespace NoteField
{
    constexpr int GRACE = 22;            // bit 1
    constexpr int OPTIONS = 23;          // bits 1-3 item option
    constexpr int FLAGS_24 = 24;         // bit 0
    constexpr int FLAGS_25 = 25;         // bit 6 recorded, bit 7 tablature
    constexpr int LINKS = 26;            // bits 0-3: slur in, slur out, bend in, bend out
    constexpr int NUM_PARTS = 27;        // byte
    constexpr int PART_STAFF = 30;       // bits 5-7, per head part
    constexpr int PART_STAFF_POS = 33;   // byte, per head part
    constexpr int PART_PLAY_OFFSET = 42; // int16 added to the clock, per head part
    constexpr int PART_SIZE = 16;        // bytes per head part
}

namespace RestField
{
    constexpr int GRACE = 22;            // bit 1
    constexpr int OPTIONS = 23;          // bits 1-3 item option
    constexpr int STAFF_POS = 24;        // int8
    constexpr int BENDS = 25;            // bit 2 bend in, bit 3 bend out
}

// Structure records (naturally aligned fields).
namespace LineField
{
    constexpr int PAGE_NUMBER = 72;      // int32
    constexpr int H_OFFSET = 80;         // int32
    constexpr int END_H_OFFSET = 84;     // int32
}

namespace TrackField
{
    constexpr int COLOR = 1588;          // int32: the track's palette colour
}
