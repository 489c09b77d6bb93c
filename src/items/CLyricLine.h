#pragma once

// A whole line of lyric text as the older binary score files keep it (type
// 13): the text of one verse line in the file's 8-bit characters, its font
// runs and one small record per syllable. Lines exist only while such a
// file is read (the score's lyric-line array); the reader then makes
// syllables of them. Never written.
//
// Behind the 54 fixed bytes: the text (textLength bytes), and, when both
// counts are non-zero, numRuns (int16), the runs (8 bytes each: int16
// start, 6-byte font record) and the syllables (6 bytes each: int16
// textPos, int16, a byte, a byte whose bits 2-7 name the syllable's run).

#include "model/items/CScoreItem.h"
#include "render/TFontInfo.h"

#pragma pack(push, 1)

struct TLyricRun
{
    std::int16_t start;     // first text position of the run
    TFontInfo font;
};

struct TLyricSyllable
{
    std::int16_t textPos;   // the syllable's length byte in the text
    std::int16_t value2;
    std::uint8_t value3;
    std::uint8_t runBits;   // bits 2-7 the font run, bits 0-1 as read
};

struct CLyricLine : CScoreItem
{
    static constexpr int RECORD_LENGTH = 54;
    static constexpr int NAME_BYTES = 32;

    std::uint8_t m_lineFlags0;        // 12: stored as read
    std::uint8_t m_lineFlags1;        // 13
    std::int16_t m_lineClock;         // 14
    std::uint8_t m_lineSlot;          // 16
    std::uint8_t m_lineFlag;          // 17: 0 or 1
    char m_lineName[NAME_BYTES];      // 18: raw bytes
    std::int16_t m_numSyllables;      // 50
    std::int16_t m_textLength;        // 52

    // Whether the runs and syllables are present (both counts non-zero).
    bool HasTable() const { return m_numSyllables != 0 && m_textLength != 0; }
    // The record length its counts give, in 32 bits (-1 for a negative count).
    int ComputeLength() const;
    // The table parts; null when the record has no table or lacks the room.
    // The run count stands behind the text, at an odd place when the text
    // length is odd: it is read and written through GetRunCount and
    // SetRunCount, never through the pointer.
    std::int16_t* GetNumRuns();
    // The run count; 0 when the record has no count.
    int GetRunCount() const;
    // Stores the run count where GetNumRuns says; nothing without one.
    void SetRunCount (int runs);
    TLyricRun* GetRun (int index);
    TLyricSyllable* GetSyllable (int index);
    // The syllable's run index (bits 2-7).
    static int RunOf (const TLyricSyllable& syllable) { return syllable.runBits >> 2; }
    // Reads the body from a big-endian stream into room bytes; a line whose
    // counts do not fit the stream or the room is dropped (no text and no
    // table are kept: 54 bytes), a syllable whose text position or run lies
    // outside the line is dropped from it.
    void ReadBody (CBinStream& stream, int room);

    struct Ops : CScoreItem::Ops
    {
        static int GetSize (const CLyricLine& self);
        static void ReadMacBody (CLyricLine& self, CBinStream& stream, int capacity);
        static void ReadMac (CLyricLine& self, CScore* score, CBinStream& stream, int capacity);
        static void WriteXml (const CLyricLine& self, juce::XmlElement& element);
        static void ReadXml (CLyricLine& self, const juce::XmlElement& element);
        static void ConvertOldFont (CLyricLine& self, std::span<const TFontStorage> fontTable);
    };
};

#pragma pack(pop)

static_assert (sizeof (TLyricRun) == 8);
static_assert (sizeof (TLyricSyllable) == 6);
static_assert (sizeof (CLyricLine) == CLyricLine::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CLyricLine>);
STAVERLY_ASSERT_OFFSET (CLyricLine, m_lineFlags0, 12)
STAVERLY_ASSERT_OFFSET (CLyricLine, m_lineName, 18)
STAVERLY_ASSERT_OFFSET (CLyricLine, m_numSyllables, 50)
STAVERLY_ASSERT_OFFSET (CLyricLine, m_textLength, 52)
