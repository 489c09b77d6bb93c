/*
 * Gives an expression library entry its starting values and carries it to and from XML attributes
 * plus a nested playback element. The byte-sized settings go through one shared table, so writer
 * and reader agree on names and on which are flags. Reading overlays the entry instead of clearing
 * it, so Init has to run first wherever absent attributes should fall back to defaults.
 */
#include "model/items/TExpressionDef.h"

#include "model/items/CXmlAttr.h"
#include "model/items/Utf8Field.h"
#include "render/FontTable.h"
#include "platform/AsciiCase.h"

#include <cstring>

namespace
{
    // The 8-bit fields written as decimal numbers or flags, in the element's order after "name".
    struct TByteField
    {
        const char* m_pName;
        std::uint8_t TExpressionDef::* m_pField;
        bool m_bFlag;
    };

    // A row added here is both written and read, and the row order is the attribute order in the
    // element.
    const TByteField BYTE_FIELDS[] = {
        { "type", &TExpressionDef::m_type, false },
        { "default", &TExpressionDef::m_default, true },
        { "hasLine", &TExpressionDef::m_hasLine, true },
        { "hasText", &TExpressionDef::m_hasText, true },
        { "extract", &TExpressionDef::m_extract, true },
        { "printText", &TExpressionDef::m_printText, true },
        { "lineType", &TExpressionDef::m_lineType, false },
        { "endCap", &TExpressionDef::m_endCap, false },
        { "opaque", &TExpressionDef::m_opaque, true },
    };
}

// Zero, then the fields that a new entry has set.
void TExpressionDef::Init()
{
    *this = {};
    m_default = 1;
    m_printText = 1;
    m_tempos[0] = DEFAULT_TEMPO;
    m_tempos[1] = DEFAULT_TEMPO;
    m_font = gFallbackFont;
    m_playback.Init();
}

// The name up to its terminator.
juce::String TExpressionDef::GetName() const
{
    return ReadUtf8Field (m_name, NAME_SIZE);
}

// Stores the name bounded to the field.
void TExpressionDef::SetName (const juce::String& name)
{
    StoreUtf8Field (m_name, NAME_SIZE, name);
}

// The attributes in their fixed order, then the playback child.
void TExpressionDef::WriteXml (juce::XmlElement& element) const
{
    element.setAttribute ("name", GetName());
    // A flag holding any non-zero value, say 5, is written as 1, while a plain number such as type
    // 2 goes out unchanged.
    for (const TByteField& f : BYTE_FIELDS)
        element.setAttribute (f.m_pName, static_cast<int> (this->*f.m_pField != 0 && f.m_bFlag ? 1 : this->*f.m_pField));
    element.setAttribute ("numBars", m_numBars);
    element.setAttribute ("tempos", juce::String (m_tempos[0]) + "," + juce::String (m_tempos[1]));
    SetFontAttribute (element, "font", m_font);
    m_playback.WriteXml (*element.createNewChildElement ("Playback"));
}

// Each attribute over its field; tempos missing read as 0 and 0.
void TExpressionDef::ReadXml (const juce::XmlElement& element)
{
    if (const juce::String* name = CXmlAttr::Find (element, "name"))
        SetName (*name);
    for (const TByteField& f : BYTE_FIELDS)
    {
        // Plain numbers are narrowed to eight bits, so 256 would be stored as 0.
        if (const juce::String* value = CXmlAttr::Find (element, f.m_pName))
            this->*f.m_pField = f.m_bFlag ? (CXmlAttr::ParseBool (*value) ? 1 : 0)
                                          : static_cast<std::uint8_t> (CXmlAttr::ParseInt (*value));
    }
    CXmlAttr::ReadInto (element, "numBars", m_numBars);

    m_tempos[0] = 0;
    m_tempos[1] = 0;
    if (const juce::String* tempos = CXmlAttr::Find (element, "tempos"))
    {
        // Without a comma the whole text is the start tempo: "9000" gives 9000 and leaves the end
        // tempo at the 0 set above.
        m_tempos[0] = static_cast<std::int16_t> (CXmlAttr::ParseInt (tempos->upToFirstOccurrenceOf (",", false, false)));
        if (tempos->containsChar (','))
            m_tempos[1] = static_cast<std::int16_t> (CXmlAttr::ParseInt (tempos->fromFirstOccurrenceOf (",", false, false)));
    }
    GetFontAttribute (element, "font", m_font);

    for (const auto* child : element.getChildIterator())
    {
        if (AsciiCase::Equal (child->getTagName(), "Playback"))
        {
            // Bytes missing inside this child become 0, whereas a missing child leaves the whole
            // playback record untouched. Only the first match is read.
            m_playback.ReadXml (*child);
            break;
        }
    }
}
