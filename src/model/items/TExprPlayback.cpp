#include "model/items/TExprPlayback.h"

#include "model/items/CXmlAttr.h"
#include "model/items/TPlayback.h"

#include <algorithm>
#include <cstring>

namespace
{
    // A list choice, kept unsigned in memory, as the signed byte that files
    // have always held (128 is written -128); either form reads back.
    template <typename TByte>
    auto ExprListByteInFile (TByte& field)
    {
        return CXmlAttr::Accessor ([&field] { return static_cast<std::int8_t> (field); },
                                   [&field] (auto value) { CXmlAttr::Assign (field, value); });
    }

    // The record's attributes in writing order, for the writer and the
    // reader alike. Missing bytes read as 0, the key-switch velocity as 80,
    // and the velocity and duration fields stay as they were. The channel's
    // older name is the reader's own (ReadXml).
    template <typename TRecord, typename TVisitor>
    void ForEachExprPlaybackField (TRecord& p, TVisitor&& f)
    {
        f.Int ("bank", ExprListByteInFile (p.m_bank));
        f.Int ("prgChg", ExprListByteInFile (p.m_prgChg));
        f.Int ("ctrlNum", ExprListByteInFile (p.m_ctrlNum));
        f.Int ("ctrlValue", p.m_ctrlValue);
        f.Int ("ksPitch", ExprListByteInFile (p.m_ksPitch));
        f.Int ("ksVelocity", CXmlAttr::OrElse (p.m_ksVelocity, TExprPlayback::DEFAULT_KS_VELOCITY));
        f.Int ("ksDuration", CXmlAttr::Packed (&p.m_ksDuration));
        f.Int ("channelNum", p.m_channelNum);
        f.Int ("latch", p.m_latch);
        f.Int ("pitchOffset", p.m_pitchOffset);
        f.Int ("velType", CXmlAttr::Kept (p.m_velType));
        f.Int ("velValue", CXmlAttr::Kept (p.m_velValue));
        f.Int ("durValue", CXmlAttr::Kept (p.m_durValue));
        f.Int ("durType", CXmlAttr::Kept (p.m_durType));
    }
}

// Clears the record and sets the default key-switch velocity.
void TExprPlayback::Init()
{
    std::memset (this, 0, sizeof (*this));
    m_ksVelocity = DEFAULT_KS_VELOCITY;
}

// Writes every attribute, signed bytes as signed numbers.
void TExprPlayback::WriteXml (juce::XmlElement& element) const
{
    CXmlAttr::CFieldWriter writer (element);
    ForEachExprPlaybackField (*this, writer);
}

// Reads the attributes; "voiceSlot" stands for the channel in older files.
void TExprPlayback::ReadXml (const juce::XmlElement& element)
{
    CXmlAttr::CFieldReader reader (element, CXmlAttr::TMissing::ZERO);
    ForEachExprPlaybackField (*this, reader);
    CXmlAttr::ReadInto (element, "voiceSlot", m_channelNum);
}

// The signed byte of the clamped amount.
void TExprPlayback::SetVelocityAmount (int amount)
{
    m_velValue = static_cast<std::uint8_t> (static_cast<std::int8_t> (std::clamp (amount, -127, 127)));
}

// Fills the articulation record: flags and values of the velocity and
// duration changes, channel, key switch, controller value, program and bank.
bool TExprPlayback::ToArticulationEvent (TPlayback& out) const
{
    out = TPlayback {};
    if (m_durType != 0)
    {
        out.m_flags |= TPlayback::DURATION_FLAG;
        out.m_durValue = m_durValue;
    }
    if (m_velType != 0)
    {
        out.m_flags |= TPlayback::VELOCITY_FLAG;
        out.m_velValue = static_cast<std::int16_t> (GetVelocityAmount());
    }
    out.m_channel = m_channelNum;
    out.m_keySwitch[0] = m_ksPitch;
    out.m_keySwitchVel[0] = static_cast<std::uint8_t> (m_ksVelocity);
    out.m_ctrlValue[0] = static_cast<std::uint8_t> (m_ctrlValue);
    out.m_prgSwitch[0] = m_prgChg;
    out.m_bankIndex[0] = static_cast<std::uint8_t> (m_bank);
    return true;
}

// Takes the technique's MIDI actions when it has any, and its velocity,
// duration and key-switch velocity in every case.
bool TExprPlayback::FromTechnique (const TPlayback& technique)
{
    const bool sends = technique.m_keySwitch[0] != 0 || technique.m_channel > 0 || technique.m_prgSwitch[0] != 0
                       || technique.m_ctrlNum[0] != 0;
    if (sends)
    {
        m_channelNum = technique.m_channel > 0 ? technique.m_channel : 0;
        if (technique.m_prgSwitch[0] != 0)
            m_prgChg = technique.m_prgSwitch[0];
        if (technique.m_ctrlNum[0] != 0)
        {
            m_ctrlNum = technique.m_ctrlNum[0];
            m_ctrlValue = static_cast<std::int8_t> (technique.m_ctrlValue[0]);
        }
        m_ksPitch = technique.m_keySwitch[0];
    }
    const bool velocity = (technique.m_flags & TPlayback::VELOCITY_FLAG) != 0;
    m_velType = static_cast<std::int8_t> (velocity ? technique.m_velocityType + 1 : 0);
    SetVelocityAmount (technique.m_velValue);
    m_durValue = static_cast<std::uint8_t> (technique.m_durValue);
    m_ksVelocity = static_cast<std::int8_t> (technique.m_keySwitchVel[0]);
    m_durType = static_cast<std::int8_t> ((technique.m_flags & TPlayback::DURATION_FLAG) != 0 ? 1 : 0);
    return sends;
}
