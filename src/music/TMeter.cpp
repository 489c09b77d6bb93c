#include "music/TMeter.h"

#include "music/PitchTables.h"

#include <algorithm>

namespace
{
    constexpr int MAX_BAR_CLOCKS = 32767;

    // Numbers and patterns of the meter kinds 0-10.
    struct TMeterKind
    {
        std::uint8_t topNum;
        std::uint8_t botNum;
        std::uint8_t beamPat[4];
        std::uint8_t secondaryPat;
    };

    const TMeterKind kMeterKinds[] = {
        { 4, 4, { 4, 0, 0, 0 }, 4 },     // common time
        { 2, 2, { 4, 0, 0, 0 }, 2 },     // cut time
        { 2, 4, { 4, 0, 0, 0 }, 4 },
        { 3, 4, { 2, 2, 2, 0 }, 4 },
        { 4, 4, { 4, 0, 0, 0 }, 4 },
        { 5, 4, { 4, 4, 2, 0 }, 4 },
        { 6, 4, { 6, 6, 0, 0 }, 4 },
        { 3, 8, { 3, 0, 0, 0 }, 6 },
        { 6, 8, { 3, 3, 0, 0 }, 6 },
        { 9, 8, { 3, 3, 3, 0 }, 6 },
        { 12, 8, { 3, 3, 3, 3 }, 6 },
    };

    constexpr int NUM_METER_KINDS = static_cast<int> (sizeof (kMeterKinds) / sizeof (kMeterKinds[0]));

    // Sums the widths of a composite list up to its first 0, with 100 between numbers.
    int CompositeWidth (const std::uint8_t numbers[3])
    {
        int width = 0;
        for (int i = 0; i < 3 && numbers[i] != 0; ++i)
            width += TMeter::NumberWidth (numbers[i]) + (i > 0 ? 100 : 0);
        return width;
    }
}

// Sets the numbers, the grouping and the pulses of a meter kind, then the width.
void TMeter::Init (int kind, bool isHollywood)
{
    SetHollywood (isHollywood);
    SetCommonTime (false);
    SetCutTime (false);
    std::fill (std::begin (m_beamPat), std::end (m_beamPat), std::uint8_t { 0 });
    m_beamPat[0] = 4;
    SetShowMain (true);
    SetShowComp (false);
    SetMainParen (false);
    SetCompParen (false);
    std::fill (std::begin (m_compTop), std::end (m_compTop), std::uint8_t { 0 });
    std::fill (std::begin (m_compBot), std::end (m_compBot), std::uint8_t { 0 });

    if (kind >= 0 && kind < NUM_METER_KINDS)
    {
        const TMeterKind& k = kMeterKinds[kind];
        m_topNum = k.topNum;
        m_botNum = k.botNum;
        std::copy (std::begin (k.beamPat), std::end (k.beamPat), std::begin (m_beamPat));
        m_secondaryPat = k.secondaryPat;
        SetCommonTime (kind == KIND_COMMON_TIME);
        SetCutTime (kind == KIND_CUT_TIME);
    }

    // Compound meters count their beats in groups: 6/8 has 2 pulses, 9/8 3,
    // 5/8 and 7/8 one; an even top number without such a factor is halved.
    m_numPulses = m_topNum;
    if (m_botNum >= 8 && m_topNum != 0)
    {
        bool divided = false;
        for (int divisor : { 3, 5, 7, 11, 13 })
        {
            if (m_topNum % divisor == 0)
            {
                m_numPulses = static_cast<std::uint8_t> (m_topNum / divisor);
                divided = true;
                break;
            }
        }
        if (! divided && m_topNum % 2 == 0)
            m_numPulses = static_cast<std::uint8_t> (m_topNum / 2);
    }

    CalcWidth();
}

// Derives clocks, pulses and the drawn width; numbers that cannot be derived from become 4/4.
void TMeter::CalcWidth()
{
    if (! HasValidNumbers())
    {
        // A 0 would divide by zero and a bar beyond 32767 clocks does not fit
        // the clock fields; such numbers only come from damaged input.
        m_topNum = 4;
        m_botNum = 4;
        m_numPulses = 0;
    }

    int upper = 0;
    int lower = 0;
    if (IsShowMain())
    {
        if (IsCommonTime() || IsCutTime())
        {
            upper = 150;
            lower = 0;
        }
        else
        {
            upper = NumberWidth (m_topNum);
            lower = NumberWidth (m_botNum);
        }
        if (IsMainParen())
        {
            upper += 100;
            lower += 100;
        }
    }

    if (IsShowComp())
    {
        upper += CompositeWidth (m_compTop);
        lower += CompositeWidth (m_compBot);
        if (IsCompParen())
        {
            upper += 200;
            lower += 200;
        }
    }

    if (m_numPulses == 0)
        m_numPulses = (m_botNum >= 8 && m_topNum % 3 == 0) ? static_cast<std::uint8_t> (m_topNum / 3) : m_topNum;

    m_beatClocks = static_cast<std::int16_t> (CLOCKS_PER_WHOLE / m_botNum);
    m_barClocks = static_cast<std::int16_t> (m_beatClocks * m_topNum);
    m_accentedClocks = m_barClocks;
    m_unAccentedClocks = static_cast<std::int16_t> (m_barClocks / m_numPulses);
    m_unitSpace = static_cast<std::uint8_t> (std::max (upper, lower) / 8);
    if (m_secondaryPat == 0)
        m_secondaryPat = m_beamPat[0];
}

// Chooses beam groups of quarters, eighths or dotted quarters from the numbers.
void TMeter::SetDefaultGrouping()
{
    int first = 2;
    if (m_botNum == 4 && m_topNum == 3)
        first = 2;
    else if (m_botNum == 1 || m_botNum == 2 || m_botNum == 4)
        first = 4;
    else if (m_botNum == 8)
    {
        const bool compound = m_topNum % 3 == 0;
        std::fill (std::begin (m_beamPat), std::end (m_beamPat), static_cast<std::uint8_t> (compound ? 3 : 2));
        m_secondaryPat = compound ? 6 : 4;
        return;
    }

    m_secondaryPat = 4;
    std::fill (std::begin (m_beamPat), std::end (m_beamPat), static_cast<std::uint8_t> (first));
}

// Compares what decides whether a signature must be shown again.
bool TMeter::IsSameMeter (const TMeter& other) const
{
    return m_topNum == other.m_topNum
        && m_botNum == other.m_botNum
        && IsCommonTime() == other.IsCommonTime()
        && IsCutTime() == other.IsCutTime()
        && std::equal (std::begin (m_compTop), std::end (m_compTop), std::begin (other.m_compTop))
        && std::equal (std::begin (m_compBot), std::end (m_compBot), std::begin (other.m_compBot));
}

// Checks that the numbers give a beat and a bar that fit the clock fields.
bool TMeter::HasValidNumbers() const
{
    return m_topNum != 0 && m_botNum != 0
        && (CLOCKS_PER_WHOLE / m_botNum) * m_topNum <= MAX_BAR_CLOCKS;
}

// Gives the drawn width of one signature number: 1 and 11 are narrower.
int TMeter::NumberWidth (int number)
{
    if (number < 10)
        return number == 1 ? 100 : 175;
    return number == 11 ? 200 : 275;
}
