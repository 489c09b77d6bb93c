#include "model/score/TFontSet.h"

#include "render/FontTable.h"

#include <algorithm>

namespace
{
    // Slots 0-18 by name.
    const char* const SINGLE_NAMES[] = {
        "barNumFont", "trackNumFont", "trackAbbrFont", "guitarFont", "guitarFretFont",
        "multiRestFont", "altMeterFont", "tempoFont", "metronomeFont", "endingsFont",
        "timeCodeFont", "measureFont", "systemFont", "rehearsalFont", "pageFont",
        "lyricFont", "tablatureFont", "fingeringFont", "instrumentFont",
    };

    // The numbered families from slot 19 on: name, first slot, count.
    struct TNumberedFont
    {
        const char* name;
        int first;
        int count;
    };

    const TNumberedFont NUMBERED_FONTS[] = {
        { "titleFont", TFontSet::TITLE, 4 },
        { "instructionFont", TFontSet::INSTRUCTION, 4 },
        { "composerFont", TFontSet::COMPOSER, 4 },
        { "copyrightFont", TFontSet::COPYRIGHT, 4 },
        { "headerFont", TFontSet::HEADER, 2 },
        { "footerFont", TFontSet::FOOTER, 2 },
    };

    // The single slots in the order the file writes them, then slot 19 on.
    constexpr int FILE_ORDER[] = { 0, 3, 4, 16, 5, 6, 1, 2, 10, 15, 17, 9, 7, 8, 18, 14, 11, 12, 13 };
}

// The text font everywhere, then the sizes that differ.
void TFontSet::SetDefaults (const TFontInfo& textFont)
{
    std::fill (std::begin (m_fonts), std::end (m_fonts), textFont);
    m_fonts[METRONOME].m_size = static_cast<std::int16_t> (m_fonts[TEMPO].m_size - 1);
    m_fonts[TIME_CODE].m_size = 8;
    m_fonts[FINGERING].m_size = 8;
    m_fonts[INSTRUMENT].m_size = 13;
    m_fonts[TITLE].m_size = 24;
    m_fonts[TITLE].m_style = 1;
    for (int line = 1; line < 4; ++line)
    {
        m_fonts[INSTRUCTION + line].m_size = static_cast<std::int16_t> (textFont.m_size - 2);
        m_fonts[COMPOSER + line].m_size = static_cast<std::int16_t> (textFont.m_size - 2);
    }
}

// The defaults in the Raziro text font, then its own sizes.
void TFontSet::SetRaziroDefaults (const TFontInfo& raziroText)
{
    SetDefaults (raziroText);
    const int size = raziroText.m_size;
    m_fonts[TRACK_NUM].m_size = static_cast<std::int16_t> (size + 2);
    m_fonts[GUITAR].m_size = 14;
    m_fonts[GUITAR_FRET].m_size = 12;
    m_fonts[TIME_CODE].m_size = 9;
    m_fonts[TABLATURE].m_size = 10;
    m_fonts[FINGERING].m_size = static_cast<std::int16_t> (size + 2);
}

// Single names for slots 0-18, the family name and line number beyond.
juce::String TFontSet::GetAttributeName (int slot)
{
    if (slot >= 0 && slot < TITLE)
        return SINGLE_NAMES[slot];
    for (const TNumberedFont& family : NUMBERED_FONTS)
        if (slot >= family.first && slot < family.first + family.count)
            return family.name + juce::String (slot - family.first + 1);
    return {};
}

// The file order: the single slots shuffled, then the families in order.
void TFontSet::WriteXml (juce::XmlElement& element) const
{
    for (int slot : FILE_ORDER)
        SetFontAttribute (element, GetAttributeName (slot), m_fonts[slot]);
    for (int slot = TITLE; slot < NUM_FONTS; ++slot)
        SetFontAttribute (element, GetAttributeName (slot), m_fonts[slot]);
}

// Every slot whose attribute is there.
void TFontSet::ReadXml (const juce::XmlElement& element)
{
    for (int slot = 0; slot < NUM_FONTS; ++slot)
        GetFontAttribute (element, GetAttributeName (slot), m_fonts[slot]);
}
