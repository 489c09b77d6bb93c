#pragma once

// A tempo mark (type 28, 122 bytes): an optional tempo text, a metronome
// part (a note, "=" and a number, a second note or a free text), an optional
// swing figure and parentheses. Its value is in hundredths of beats per
// minute of its own note value. A mark with isReal is a bar-level item of
// the whole system and sets the score's tempo; without it, it is a staff's.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"
#include "render/TFontInfo.h"

#pragma pack(push, 1)

struct CTempo : CBarItem
{
    static constexpr int RECORD_LENGTH = 122;
    static constexpr int TEXT_FIELD_SIZE = 31;
    static constexpr int MIN_VALUE = 1000;
    static constexpr int MAX_VALUE = 30000;
    // The highest note value index (sixty-fourth) the note tables hold.
    static constexpr int MAX_NOTE_HEAD = TempoField::MAX_NOTE_HEAD;
    // Bits of the first flag byte (noteHead in bits 4-7).
    static constexpr std::uint8_t SHOW_TEXT = 0x01;
    static constexpr std::uint8_t SHOW_METRO = 0x02;
    static constexpr std::uint8_t HAS_DOT = 0x04;
    static constexpr std::uint8_t HAS_PAREN = 0x08;
    // Bits of the second flag byte (endNoteHead in bits 4-7).
    static constexpr std::uint8_t IS_REAL = 0x01;
    static constexpr std::uint8_t SHOW_SWING = 0x02;
    static constexpr std::uint8_t USE_END_NOTE = 0x04;
    static constexpr std::uint8_t END_HAS_DOT = 0x08;
    // What follows "=" (showMetroType).
    static constexpr int SHOW_TEMPO = 0;
    static constexpr int SHOW_END_NOTE = 1;
    static constexpr int SHOW_VALUE_TEXT = 2;
    static constexpr int SHOW_WHOLE_TEMPO = 3;
    // The metronome part, as a part and as the drag's handle.
    static constexpr int METRONOME_PART = 1;
    // The command that opens the tempo dialog ("Tempo").
    static constexpr int TEMPO_COMMAND = 9250;

    std::uint8_t m_flags1;                  // 20
    std::uint8_t m_musicFontSize;           // 21
    std::uint8_t m_isChange;                // 22: 1 a change of tempo, as the MIDI file import marks every
                                            //     tempo after the file's opening one (not saved)
    std::uint8_t m_spare23;                 // 23
    std::uint16_t m_displayedValue;         // 24: hundredths of beats per minute
    std::int16_t m_hOffset;                 // 26: staff sixteenths
    std::int16_t m_vOffset;                 // 28
    TFontInfo m_font;                       // 30: the tempo text
    std::int16_t m_metroHOffset;            // 36: from the end of the text
    std::int16_t m_metroVOffset;            // 38: from the text's baseline
    TFontInfo m_metroFont;                  // 40: "=", the number, parentheses
    char m_metroText[TEXT_FIELD_SIZE];      // 46: the tempo text
    std::uint8_t m_flags2;                  // 77
    char m_valueText[TEXT_FIELD_SIZE];      // 78: shown after "=" with SHOW_VALUE_TEXT
    std::uint8_t m_showMetroType;           // 109
    std::int16_t m_repelHOffset;            // 110
    std::int16_t m_repelVOffset;            // 112
    std::int16_t m_mainHOffset;             // 114: offsets in the main score when linked
    std::int16_t m_mainVOffset;             // 116
    std::int16_t m_mainMetroHOffset;        // 118
    std::int16_t m_mainMetroVOffset;        // 120

    // Fills a new mark in place: a system-wide mark of a value for a note
    // value (dotted or not) showing its metronome part, in the displayed
    // score's tempo and metronome fonts.
    void InitTempo (int value, int noteHead, bool dotted);

    bool HasFlag1 (std::uint8_t bit) const { return (m_flags1 & bit) != 0; }
    bool HasFlag2 (std::uint8_t bit) const { return (m_flags2 & bit) != 0; }
    void SetFlag1 (std::uint8_t bit, bool on);
    void SetFlag2 (std::uint8_t bit, bool on);
    // The note values, 0-7 whatever the record holds.
    int GetNoteHead() const;
    int GetEndNoteHead() const;
    void SetNoteHead (int index);
    void SetEndNoteHead (int index);
    // Remembers the four offsets as the main score's; an alteration record's
    // first four values are then added to them.
    void LinkOffsets (const CItemAltered* altered);
    // While a part score is shown, keeps the moves of this copy (its four
    // offsets less the main score's) as a part alteration of the main score.
    void RecordAlteration() const;
    // The quarter-note tempo the mark sets.
    int GetQuarterTempo() const;

    juce::String GetMetroText() const;
    juce::String GetValueText() const;
    void SetMetroText (const juce::String& text);
    void SetValueText (const juce::String& text);
    // What follows "=" as text by showMetroType (empty for the note = note
    // mark and unknown types).
    juce::String GetNumberText() const;

    struct Ops : CBarItem::Ops
    {
        static void DrawBody (CTempo& self, bool continuation);
        static void GetBounds (const CTempo& self, juce::Rectangle<int>& bounds);
        static void GetPartBounds (const CTempo& self, juce::Rectangle<int>& bounds, int part);
        static bool HitTestPart (CTempo& self, juce::Point<int> point);
        static bool PointInside (CTempo& self, juce::Point<int> point);
        static bool IsTrackItem (const CTempo& self);
        static void Drop (CTempo& self, TDropState& drop);
        static CBarItem* MoveToBar (CTempo& self, const TItemPlace& place);
        static CBarItem* PlaceAt (CTempo& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static void ConvertOldFont (CTempo& self, std::span<const TFontStorage> fontTable);
        static void SwapMacFields (CTempo& self, int fileVersion, int capacity);
        static void ConvertOldVersion (CTempo& self, int version, int build);
        static void EditAction (CTempo& self);
        static int GetHOffset (const CTempo& self);
        static int GetVOffset (const CTempo& self);
        static void SetHOffset (CTempo& self, int value);
        static void SetVOffset (CTempo& self, int value);
        static int GetValue (const CTempo& self);
        static void SetValue (CTempo& self, int value);
        static void ApplyAlteredOffsets (CTempo& self, const CItemAltered& altered);
        static void ClearRepel (CTempo& self);
        static void Repel (CTempo& self, int dx, int dy);
        static void MoveTo (CTempo& self, const TDragInfo& step);
        // The tempo text's font; a size of 0 keeps the text's size.
        static void StoreFont (CTempo& self, const TFontInfo& font);
        static void WriteXml (const CTempo& self, juce::XmlElement& element);
        static void ReadXml (CTempo& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

// The mark the tempo dialog edits.
extern CTempo* gTempoInEdit;

static_assert (sizeof (CTempo) == CTempo::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CTempo>);
STAVERLY_ASSERT_OFFSET (CTempo, m_displayedValue, TempoField::VALUE)
STAVERLY_ASSERT_OFFSET (CTempo, m_font, TempoField::FONT)
STAVERLY_ASSERT_OFFSET (CTempo, m_metroFont, TempoField::METRO_FONT)
STAVERLY_ASSERT_OFFSET (CTempo, m_metroText, TempoField::METRO_TEXT)
STAVERLY_ASSERT_OFFSET (CTempo, m_flags2, TempoField::OPTIONS)
STAVERLY_ASSERT_OFFSET (CTempo, m_valueText, TempoField::VALUE_TEXT)
STAVERLY_ASSERT_OFFSET (CTempo, m_showMetroType, 109)
STAVERLY_ASSERT_OFFSET (CTempo, m_mainMetroVOffset, 120)
