#pragma once

#include "model/items/TExprPlayback.h"
#include "render/TFontInfo.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace juce { class String; class XmlElement; }

// One entry of the expression library: a ready-made expression with its
// text, font, line and tempo settings and the MIDI event it plays. Kept as
// plain bytes; the library holds them sorted by name.
#pragma pack(push, 1)
struct TExpressionDef
{
    static constexpr int NAME_SIZE = 64;
    // Start and end tempo of a new entry, in hundredths of a beat per minute.
    static constexpr int DEFAULT_TEMPO = 12000;

    std::uint8_t m_default;         // 1: a factory entry, 0: the user's
    std::uint8_t m_spare1;
    std::uint8_t m_hasLine;
    std::uint8_t m_hasText;
    std::uint8_t m_type;            // the expression's kind; 2 plays its MIDI event
    std::uint8_t m_extract;         // applies to all tracks
    std::uint8_t m_printText;
    std::uint8_t m_lineType;
    std::uint8_t m_endCap;
    std::uint8_t m_opaque;
    std::uint8_t m_playAllVoices;   // plays on every voice of its track; not kept in the library file
    std::uint8_t m_unisonType;      // multiple parts usage 0-6; not kept in the library file
    char m_name[NAME_SIZE];         // UTF-8, at most 63 bytes of whole characters, terminated; also the text
    std::int16_t m_tempos[2];       // start and end tempo, hundredths of a beat per minute
    std::int16_t m_numBars;         // length of a line expression, in bars
    TFontInfo m_font;
    TExprPlayback m_playback;

    // The start of every entry read or built in: all zero, then default 1,
    // printText 1, both tempos 12000, the fallback text font ("Times New
    // Roman" 10) and the playback's own start (key-switch velocity 80).
    void Init();

    juce::String GetName() const;
    // Stores the name, cut at a character boundary to 63 bytes.
    void SetName (const juce::String& name);

    // Writes the entry as the attributes and the "Playback" child of an
    // "Expression" element.
    void WriteXml (juce::XmlElement& element) const;
    // Reads them over the entry: a missing attribute keeps the entry's value,
    // except "tempos", which gives 0 and 0.
    void ReadXml (const juce::XmlElement& element);
};
#pragma pack(pop)

static_assert (sizeof (TExpressionDef) == 104);
static_assert (std::is_trivially_copyable_v<TExpressionDef>);
static_assert (offsetof (TExpressionDef, m_unisonType) == 11);
static_assert (offsetof (TExpressionDef, m_name) == 12);
static_assert (offsetof (TExpressionDef, m_tempos) == 76);
static_assert (offsetof (TExpressionDef, m_font) == 82);
static_assert (offsetof (TExpressionDef, m_playback) == 88);
