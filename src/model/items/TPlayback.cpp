#include "model/items/TPlayback.h"

#include "model/items/CXmlAttr.h"

namespace
{
    // Calls f (attribute name, field) for every attribute after "index" and
    // the channel, in writing order.
    template <typename TRecord, typename TFunction>
    void ForEachField (TRecord& p, TFunction&& f)
    {
        f ("keySwitch0", p.m_keySwitch[0]);
        f ("keySwitch1", p.m_keySwitch[1]);
        f ("keySwitchVel0", p.m_keySwitchVel[0]);
        f ("keySwitchVel1", p.m_keySwitchVel[1]);
        f ("ctrlNum0", p.m_ctrlNum[0]);
        f ("ctrlNum1", p.m_ctrlNum[1]);
        f ("ctrlValue0", p.m_ctrlValue[0]);
        f ("ctrlValue1", p.m_ctrlValue[1]);
        f ("pauseValue", p.m_pauseValue);
        f ("velocityType", p.m_velocityType);
        f ("tremolo", p.m_tremolo);
        f ("offsetClock0", p.m_offsetClock[0]);
        f ("offsetClock1", p.m_offsetClock[1]);
        f ("prgSwitch0", p.m_prgSwitch[0]);
        f ("prgSwitch1", p.m_prgSwitch[1]);
        f ("bankIndex0", p.m_bankIndex[0]);
        f ("bankIndex1", p.m_bankIndex[1]);
        f ("attackFromValue", p.m_attackFromValue);
        f ("attackToValue", p.m_attackToValue);
        f ("durValue", p.m_durValue);
        f ("velValue", p.m_velValue);
    }
}

// Writes "index", then every non-zero field.
void TPlayback::WriteXml (juce::XmlElement& element) const
{
    CXmlAttr::SetInt (element, "index", m_index);
    CXmlAttr::SetIntIfNonZero (element, "flags", m_flags);
    CXmlAttr::SetIntIfNonZero (element, "channelNumber", m_channel);
    ForEachField (*this, [&element] (const char* name, auto value) {
        CXmlAttr::SetIntIfNonZero (element, name, value);
    });
    // The list choices are unsigned in memory but written as the signed
    // bytes files have always held (128 is written -128); either reads back.
    for (int k = 0; k < 2; ++k)
    {
        const juce::String side (k);
        CXmlAttr::SetIntIfNonZero (element, ("keySwitch" + side).toRawUTF8(), static_cast<std::int8_t> (m_keySwitch[k]));
        CXmlAttr::SetIntIfNonZero (element, ("ctrlNum" + side).toRawUTF8(), static_cast<std::int8_t> (m_ctrlNum[k]));
        CXmlAttr::SetIntIfNonZero (element, ("prgSwitch" + side).toRawUTF8(), static_cast<std::int8_t> (m_prgSwitch[k]));
    }
}

// Reads the attributes; missing ones give 0 except "index".
void TPlayback::ReadXml (const juce::XmlElement& element)
{
    CXmlAttr::ReadInto (element, "index", m_index);
    m_flags = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "flags", 0));
    const char* channel = CXmlAttr::Has (element, "voiceNumber") ? "voiceNumber" : "channelNumber";
    m_channel = static_cast<std::int8_t> (CXmlAttr::GetInt (element, channel, 0));
    ForEachField (*this, [&element] (const char* name, auto& field) {
        field = static_cast<std::remove_reference_t<decltype (field)>> (CXmlAttr::GetInt (element, name, 0));
    });
}
