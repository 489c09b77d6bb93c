#include "model/score/TTextBlock.h"

#include "model/items/CXmlAttr.h"
#include "model/items/Utf8Field.h"
#include "render/FontTable.h"

#include <utility>

// Offsets, flags, then each line with its font.
void TTextBlock::WriteXml (juce::XmlElement& element) const
{
    WriteTextPlacement (element, m_allPages, m_xOffset, m_yOffset);
    CXmlAttr::CFieldWriter writer (element);
    ForEachFlag (*this, writer);
    for (int n = 0; n < NUM_LINES; ++n)
    {
        element.setAttribute ("line-" + juce::String (n + 1), GetScoreInfoText (*this, n));
        SetFontAttribute (element, "font-" + juce::String (n + 1), m_fonts[n]);
    }
}

// Lines are read in order, so a later missing line empties what an earlier
// multi-line text filled.
void TTextBlock::ReadXml (const juce::XmlElement& element)
{
    ReadTextPlacement (element, m_allPages, m_xOffset, m_yOffset);
    CXmlAttr::CFieldReader reader (element, CXmlAttr::TMissing::KEEP);
    ForEachFlag (*this, reader);
    for (int n = 0; n < NUM_LINES; ++n)
    {
        SetScoreInfoText (*this, n, element.getStringAttribute ("line-" + juce::String (n + 1)));
        GetFontAttribute (element, "font-" + juce::String (n + 1), m_fonts[n]);
    }
}

// The flag as 0 or 1, then the offsets.
void WriteTextPlacement (juce::XmlElement& element, std::uint8_t allPages, std::int32_t xOffset, std::int32_t yOffset)
{
    CXmlAttr::SetInt (element, "allPages", allPages != 0 ? 1 : 0);
    CXmlAttr::SetInt (element, "xOffset", xOffset);
    CXmlAttr::SetInt (element, "yOffset", yOffset);
}

// The attributes present; the flag read by its first character.
void ReadTextPlacement (const juce::XmlElement& element, std::uint8_t& allPages, std::int32_t& xOffset, std::int32_t& yOffset)
{
    if (CXmlAttr::Has (element, "allPages"))
        allPages = CXmlAttr::GetBool (element, "allPages", false) ? 1 : 0;
    CXmlAttr::ReadInto (element, "xOffset", xOffset);
    CXmlAttr::ReadInto (element, "yOffset", yOffset);
}

// The stored line, NUL-terminated or cut at the field's end.
juce::String GetScoreInfoText (const TTextBlock& block, int index)
{
    if (index < 0 || index >= TTextBlock::NUM_LINES)
        return {};
    return ReadUtf8Field (block.m_lines[index], TTextBlock::LINE_SIZE);
}

// Splits at line breaks (CR LF, CR or LF) into the lines from index on.
void SetScoreInfoText (TTextBlock& block, int index, const juce::String& text)
{
    if (index < 0 || index >= TTextBlock::NUM_LINES)
        return;
    if (text.isEmpty())
    {
        StoreUtf8Field (block.m_lines[index], TTextBlock::LINE_SIZE, {});
        return;
    }
    const juce::StringArray pieces = juce::StringArray::fromLines (text);
    for (int i = 0; i < pieces.size() && index + i < TTextBlock::NUM_LINES; ++i)
        StoreUtf8Field (block.m_lines[index + i], TTextBlock::LINE_SIZE, pieces[i]);
}

// Four passes over the three neighbouring pairs, as a bubble sort.
void TTextBlock::SortLinesBySize()
{
    for (int pass = 0; pass < NUM_LINES; ++pass)
        for (int i = 0; i + 1 < NUM_LINES; ++i)
        {
            if (m_lines[i][0] == 0 || m_lines[i + 1][0] == 0 || m_fonts[i].m_size >= m_fonts[i + 1].m_size)
                continue;
            std::swap (m_lines[i], m_lines[i + 1]);
            std::swap (m_fonts[i], m_fonts[i + 1]);
        }
}
