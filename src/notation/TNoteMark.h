#pragma once

#include "model/items/TPlayback.h"
#include "render/MarkMetrics.h"
#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <type_traits>

#pragma pack(push, 1)

// Trill fields (codes 0-2).
struct TTrillFields
{
    std::int16_t sectionHOffset;   // hundredths of a space
    std::int16_t sectionVOffset;
    std::int16_t endBar;           // bars after the note's bar
    std::int16_t endSlot;          // slot in the end bar (0-1023)
    std::uint8_t clocks;           // clocks per trill note
    std::uint8_t style;
    std::uint8_t numNotes;
    std::uint8_t auxFirst;         // 1 = start on the auxiliary note
    std::uint8_t accidental;       // of the auxiliary note: 1 sharp, 2 flat, 3 natural
    std::uint8_t interval;
};

// Arpeggio fields (code 31).
struct TArpeggioFields
{
    std::int16_t endStaff;         // 1 = reaches down to the next staff's chord
    std::int16_t endVOffset;       // hundredths of a space
};

// Jazz-mark fields (codes 70-89).
struct TJazzFields
{
    std::uint8_t reserved;
    std::uint8_t waveType;         // 0-6, wave line (82) only
    std::int16_t endHOffset;       // hundredths of a space
    std::int16_t endVOffset;
};

// Symbol fields (codes 100-115, 240, 250).
struct TSymbolFields
{
    std::uint16_t symbol;          // character code
    std::uint8_t font[6];          // a TFontInfo record
};

// A mark on a note or rest: an articulation, ornament, trill, fermata,
// breath mark, pedal mark, tremolo, fingering, small accidental, jazz mark,
// arpeggio or free symbol. Marks lie back to back behind their item's fixed
// bytes, each as long as its code needs (GetLengthForCode); this struct is
// the longest form, so that a mark can also stand on its own (a new mark
// before it is added, a mark read from a file). Kind fields of a mark inside
// an item exist only as far as its length reaches.
struct TNoteMark
{
    static constexpr int FIXED_SIZE = 40;
    static constexpr int MAX_SIZE = 54;

    // Bits of the flag byte.
    static constexpr std::uint8_t DELETED = 0x01;
    static constexpr std::uint8_t HAS_SECTION = 0x02;   // trill extension, or centred to the next note
    static constexpr std::uint8_t FLIP = 0x04;          // drawn on the other side
    static constexpr std::uint8_t DRAW_ABOVE = 0x08;    // set by placement
    static constexpr std::uint8_t PLAY_LOWER = 0x10;    // codes 3-5
    static constexpr std::uint8_t ARROW_UP = 0x20;      // arpeggio: kind value 2
    static constexpr std::uint8_t ARROW_DOWN = 0x10;    // arpeggio: kind value 1
    static constexpr std::uint8_t INVERTED = 0x10;      // turn glyph drawn inverted
    static constexpr int KIND_SHIFT = 4;                // bits 4-5: kind value 0-3
    static constexpr int PLAY_TYPE_SHIFT = 6;           // bits 6-7

    // Codes with a meaning of their own.
    static constexpr int CODE_MAJOR_TRILL = 0;
    static constexpr int CODE_MINOR_TRILL = 1;
    static constexpr int CODE_ARPEGGIO = 31;
    // A single-note tremolo is 31 + strokes, 1-4 strokes; code 36 is an
    // ordinary articulation.
    static constexpr int CODE_TREMOLO_BASE = 31;
    static constexpr int MAX_TREMOLO_STROKES = 4;
    static constexpr int FIRST_TREMOLO_CODE = CODE_TREMOLO_BASE + 1;
    static constexpr int LAST_TREMOLO_CODE = CODE_TREMOLO_BASE + MAX_TREMOLO_STROKES;
    static constexpr int CODE_WAVE_LINE = 82;
    static constexpr int CODE_OLD_SYMBOL = 240;         // converted on reading
    static constexpr int CODE_NEW_OLD_SYMBOL = 230;     // SetSymbol: becomes 100 + index
    static constexpr int CODE_NEW_FONT_SYMBOL = 231;    // SetSymbol: becomes 108 + index
    static constexpr int CODE_FREE_SYMBOL = 250;

    std::int16_t m_length;                 // 0: bytes of this record
    std::uint8_t m_code;                   // 2: "type"
    std::uint8_t m_flags;                  // 3: bits above
    std::int16_t m_hOffset;                // 4: hundredths of a space
    std::int16_t m_vOffset;                // 6: hundredths of a space; positive moves away from the note
    TPlayback m_playback;                  // 8: the mark's playback record
    union                                  // 40: by code
    {
        TTrillFields m_trill;
        TArpeggioFields m_arpeggio;
        TJazzFields m_jazz;
        TSymbolFields m_symbol;
        std::uint8_t m_kindBytes[MAX_SIZE - FIXED_SIZE];
    };

    // The record length a code needs: 54 trills (0-2), 44 arpeggio, 46 jazz
    // (70-89), 48 symbols (100-115, 240, 250), 40 every other code.
    static int GetLengthForCode (int code);

    // The entry of a track's articulation map (TSoundMap) that plays a mark
    // of the code: trills 0 and 1 the "Major Trill" and "Minor Trill" entries
    // 40 and 41, tremolos 32-35 entries 19-22; -1 when the code has none.
    static int GetArticulation (int code);

    // An empty record of the longest form: code 0, every byte 0, length 40.
    static TNoteMark Make();

    // The code tests.
    bool IsTrill() const { return m_code < 3; }
    bool IsArpeggio() const { return m_code == CODE_ARPEGGIO; }
    // An arpeggio's wave as a new one stands: a space left of the chord's
    // heads (the room the measure's spacing keeps for it), its lower end
    // three quarters of a space under the lowest head's middle.
    void SetArpeggioReach();
    bool IsJazz() const { return m_code >= 70 && m_code <= 89; }
    bool IsWaveLine() const { return m_code == CODE_WAVE_LINE; }
    bool IsSymbol() const { return (m_code >= 100 && m_code <= 115) || m_code == CODE_FREE_SYMBOL; }
    bool IsSmallAccidental() const { return m_code >= 13 && m_code <= 15; }
    bool IsFingering() const { return m_code >= 7 && m_code <= 12; }
    bool IsTremolo() const { return m_code >= FIRST_TREMOLO_CODE && m_code <= LAST_TREMOLO_CODE; }
    bool IsFermata() const { return m_code == 39 || m_code == 40; }
    bool IsRestMark() const { return m_code >= 39 && m_code <= 44; }

    bool IsDeleted() const { return (m_flags & DELETED) != 0; }
    bool IsDrawnAbove() const { return (m_flags & DRAW_ABOVE) != 0; }
    bool IsFlipped() const { return (m_flags & FLIP) != 0; }
    bool HasSection() const { return (m_flags & HAS_SECTION) != 0; }
    // Bits 4-5 as a number 0-3 (fermata shape, arpeggio arrows).
    int GetKindValue() const { return (m_flags >> KIND_SHIFT) & 3; }
    int GetPlayType() const { return m_flags >> PLAY_TYPE_SHIFT; }
    void SetPlayType (int type);

    // The symbol's font record (symbol codes only).
    TFontInfo GetFont() const;
    void SetFont (const TFontInfo& font);

    // Fills the record for a new mark of a code (230 and 231 pick an old or a
    // private music-font symbol by index); returns the length set.
    int SetSymbol (int code, int index);

    // Writes the mark's attributes and its "Playback" child into the element
    // (named by GetElementName).
    void WriteXml (juce::XmlElement& element) const;
    // Reads them; an old symbol (240) known to the symbol table becomes
    // 100 + its place. Returns the length set for the code read.
    int ReadXml (const juce::XmlElement& element);
    // The element name for the code: "Trill", "Arpeggio", "Jazz", "Symbol", "Mark".
    juce::String GetElementName() const;

    // The glyph drawn above the note for the code (from the metric row).
    std::uint16_t GetGlyph() const;
    // The placement kind of the metric row.
    int GetPlacementKind() const;
    // Whether the code has a metric row; a mark without one (a code from a
    // damaged file) is neither placed nor drawn.
    bool HasMetrics() const;
    // The code's metric row; an all-zero row for a code without one.
    const TMarkMetrics& GetMetrics() const;
};

#pragma pack(pop)

static_assert (sizeof (TTrillFields) == 14);
static_assert (sizeof (TJazzFields) == 6);
static_assert (sizeof (TSymbolFields) == 8);
static_assert (sizeof (TNoteMark) == TNoteMark::MAX_SIZE);
static_assert (std::is_trivially_copyable_v<TNoteMark>);
static_assert (offsetof (TNoteMark, m_playback) == 8);
static_assert (offsetof (TNoteMark, m_trill) == 40);

// The last free symbol (font and character) and wave type chosen; new marks
// of those codes take them. Start values: the music font's U+E4C0 and wave 0.
extern TFontInfo gFreeSymbolFont;
extern std::uint16_t gFreeSymbol;
extern std::uint8_t gMarkWaveType;

// Brings the free-symbol and wave-type choices back to their start values.
void ResetNoteMarkGlobals();
