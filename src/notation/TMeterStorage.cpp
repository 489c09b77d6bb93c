// The stored forms of the meter record: its "Meter" XML element and the meter
// record of the old binary score files. They read and write through the
// model's attribute reader and binary stream, so they are defined here rather
// than beside the meter's arithmetic in music/TMeter.

#include "music/TMeter.h"

#include "model/items/XmlListAttributes.h"
#include "model/items/CBinStream.h"
#include "model/items/CXmlAttr.h"

namespace
{
    // The "Meter" attributes in writing order, for the writer and the reader
    // alike. The record is packed: its clock fields go by value. The reader
    // clears what the element lacks, except the numbers (4), the colour and
    // the secondary patterns (kept).
    template <typename TRecord, typename TVisitor>
    void ForEachMeterField (TRecord& m, TVisitor&& f)
    {
        f.Int ("topNum", CXmlAttr::OrElse (m.m_topNum, 4));
        f.Int ("botNum", CXmlAttr::OrElse (m.m_botNum, 4));
        f.Int ("unitSpace", CXmlAttr::Accessor ([&m] { return m.m_unitSpace * 8; },
                                                [&m] (auto value) { CXmlAttr::Assign (m.m_unitSpace, value / 8); }));
        f.Int ("numPulses", m.m_numPulses);
        f.Int ("beatClocks", CXmlAttr::Packed (&m.m_beatClocks));
        f.Int ("barClocks", CXmlAttr::Packed (&m.m_barClocks));
        f.Int ("accentedClocks", CXmlAttr::Packed (&m.m_accentedClocks));
        f.Int ("unAccentedClocks", CXmlAttr::Packed (&m.m_unAccentedClocks));
        f.IntIfNonZero ("isCommonTime", CXmlAttr::Bit (m.m_flags1, TMeter::FLAG1_COMMON_TIME));
        f.IntIfNonZero ("isCutTime", CXmlAttr::Bit (m.m_flags1, TMeter::FLAG1_CUT_TIME));
        f.FlagIfOn ("alternateFont", m.m_flags1, TMeter::FLAG1_ALTERNATE_FONT);
        f.IntIfNonZero ("color", CXmlAttr::Kept (m.m_color));
        f.FlagIfOn ("showMain", m.m_flags2, TMeter::FLAG2_SHOW_MAIN);
        f.FlagIfOn ("showComp", m.m_flags2, TMeter::FLAG2_SHOW_COMP);
        f.FlagIfOn ("mainParen", m.m_flags2, TMeter::FLAG2_MAIN_PAREN);
        f.FlagIfOn ("compParen", m.m_flags2, TMeter::FLAG2_COMP_PAREN);
        f.FlagIfOn ("showAtBreaks", m.m_flags2, TMeter::FLAG2_SHOW_AT_BREAKS);
        f.FlagIfOn ("breakSecondary", m.m_flags2, TMeter::FLAG2_BREAK_SECONDARY);
        f.FlagIfOn ("breakSecondary32", m.m_flags2, TMeter::FLAG2_BREAK_SECONDARY_32);
        f.FlagIfOn ("isHollywood", m.m_flags2, TMeter::FLAG2_IS_HOLLYWOOD);
        f.Int ("secondaryPat", CXmlAttr::Kept (m.m_secondaryPat));
        f.Int ("secondaryPat32", CXmlAttr::Kept (m.m_secondaryPat32));
    }

    // The "Meter" byte lists after the attributes above, in writing order:
    // calls list (name, bytes, count) for each, for the writer and the
    // reader alike.
    template <typename TRecord, typename TList>
    void ForEachMeterByteList (TRecord& m, TList&& list)
    {
        list ("compTop", m.m_compTop, 3);
        list ("compBot", m.m_compBot, 3);
        list ("beamPat", m.m_beamPat, 4);
    }
}

// Adds the "Meter" child with every attribute in the fixed order.
void TMeter::WriteXml (juce::XmlElement& measure) const
{
    auto* element = &CXmlAttr::NewChild (measure, "Meter");
    ForEachMeterField (*this, CXmlAttr::CFieldWriter { *element });
    ForEachMeterByteList (*this, [element] (const char* name, const std::uint8_t* bytes, int count) {
        SetByteListAttribute (*element, name, bytes, count);
    });
}

// Reads the "Meter" child; absent attributes take the documented defaults.
bool TMeter::ReadXml (const juce::XmlElement& measure)
{
    const juce::XmlElement* element = CXmlAttr::FindChild (measure, "Meter");
    if (element == nullptr)
        return false;

    ForEachMeterField (*this, CXmlAttr::CFieldReader { *element, CXmlAttr::TMissing::ZERO });
    ForEachMeterByteList (*this, [element] (const char* name, std::uint8_t* bytes, int count) {
        GetByteListAttribute (*element, name, bytes, count);
    });

    CalcWidth();
    return true;
}

// The old meter record, field by field.
void TMeter::ReadMac (CBinStream& stream)
{
    m_topNum = stream.ReadByte();
    m_botNum = stream.ReadByte();
    m_unitSpace = static_cast<std::uint8_t> (stream.ReadByte() * 4);
    m_numPulses = stream.ReadByte();
    m_beatClocks = stream.ReadShort();
    m_barClocks = stream.ReadShort();
    m_accentedClocks = stream.ReadShort();
    m_unAccentedClocks = stream.ReadShort();
    std::uint8_t flags1 = 0;
    for (int bit = 0; bit < 3; ++bit)
        if (stream.ReadBool())
            flags1 = static_cast<std::uint8_t> (flags1 | (1 << bit));
    m_flags1 = flags1;
    m_color = stream.ReadByte();
    std::uint8_t flags2 = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (stream.ReadBool())
            flags2 = static_cast<std::uint8_t> (flags2 | (1 << bit));
    m_flags2 = flags2;
    stream.ReadBytes (m_compTop, 3);
    stream.ReadBytes (m_compBot, 3);
    stream.ReadBytes (m_beamPat, 4);
    m_secondaryPat = stream.ReadByte();
    m_secondaryPat32 = stream.ReadByte();
    CalcWidth();
    m_unitSpace = static_cast<std::uint8_t> (m_unitSpace + 8);
}
