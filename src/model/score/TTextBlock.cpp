#include "model/score/TTextBlock.h"

#include "model/items/CXmlAttr.h"
#include "model/items/Utf8Field.h"
#include "render/FontTable.h"

// Offsets, flag, then each line with its font.
void TTextBlock::WriteXml (juce::XmlElement& element) const
{
    CXmlAttr::SetInt (element, "allPages", m_allPages != 0 ? 1 : 0);
    CXmlAttr::SetInt (element, "xOffset", m_xOffset);
    CXmlAttr::SetInt (element, "yOffset", m_yOffset);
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
    if (CXmlAttr::Has (element, "allPages"))
        m_allPages = CXmlAttr::GetBool (element, "allPages", false) ? 1 : 0;
    CXmlAttr::ReadInto (element, "xOffset", m_xOffset);
    CXmlAttr::ReadInto (element, "yOffset", m_yOffset);
    for (int n = 0; n < NUM_LINES; ++n)
    {
        SetScoreInfoText (*this, n, element.getStringAttribute ("line-" + juce::String (n + 1)));
        GetFontAttribute (element, "font-" + juce::String (n + 1), m_fonts[n]);
    }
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
