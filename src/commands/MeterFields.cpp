#include "commands/MeterFields.h"

#include "music/PitchTables.h"

#include <algorithm>
#include <cstring>

TMeter gEditMeter {};

// Zero: the next dialog starts from the bar's meter.
void ResetEditMeter()
{
    gEditMeter = TMeter {};
}

namespace
{
    constexpr int LONGEST_BAR = 32767;
    constexpr juce::juce_wchar METER_DIGIT_ZERO = 0xE080;

    // The kind codes of the presets.
    constexpr int PRESET_KINDS[NUM_METER_PRESETS] = {
        TMeter::KIND_COMMON_TIME, TMeter::KIND_CUT_TIME, TMeter::KIND_2_4, TMeter::KIND_3_4, TMeter::KIND_4_4,
        TMeter::KIND_5_4, TMeter::KIND_6_4, TMeter::KIND_3_8, TMeter::KIND_6_8, TMeter::KIND_9_8, TMeter::KIND_12_8,
    };

    // Whether a bottom number is a note value of the meter (0 allowed for
    // an unused composite column).
    bool IsMeterBottom (int bottom, bool zeroAllowed)
    {
        if (bottom == 0)
            return zeroAllowed;
        return bottom == 1 || bottom == 2 || bottom == 4 || bottom == 8 || bottom == 16 || bottom == 32 || bottom == 64;
    }
}

// Whole-note clocks divided by the bottom, times the top.
int MeterBarClocks (int top, int bottom)
{
    if (bottom <= 0)
        return 0;
    return top * (CLOCKS_PER_WHOLE / bottom);
}

// The columns with a bottom number, added up.
int CompositeBarClocks (const int compTop[3], const int compBot[3])
{
    int total = 0;
    for (int k = 0; k < 3; ++k)
        total += MeterBarClocks (compTop[k], compBot[k]);
    return total;
}

// The checks of Done, then the numbers stored.
EMeterCheck ReadMeterFields (const TMeterFields& fields)
{
    if (fields.lastBar < fields.firstBar)
        return EMeterCheck::range;
    if (! IsMeterBottom (fields.bottom, false))
        return EMeterCheck::bottom;
    for (const int bottom : fields.compBot)
        if (bottom == 1 || ! IsMeterBottom (bottom, true))
            return EMeterCheck::compositeBottom;
    if (fields.pulses < 1 || fields.pulses > fields.top || fields.top % fields.pulses != 0)
        return EMeterCheck::pulses;
    // The bar lengths are 16-bit: a longer bar would be read back as 4/4.
    if (MeterBarClocks (fields.top, fields.bottom) > LONGEST_BAR
        || CompositeBarClocks (fields.compTop, fields.compBot) > LONGEST_BAR)
        return EMeterCheck::barTooLong;

    gEditMeter.m_topNum = static_cast<std::uint8_t> (std::clamp (fields.top, 1, 99));
    gEditMeter.m_botNum = static_cast<std::uint8_t> (fields.bottom);
    for (int k = 0; k < 3; ++k)
    {
        gEditMeter.m_compTop[k] = static_cast<std::uint8_t> (std::clamp (fields.compTop[k], 0, 99));
        gEditMeter.m_compBot[k] = static_cast<std::uint8_t> (fields.compBot[k]);
    }
    gEditMeter.m_numPulses = static_cast<std::uint8_t> (fields.pulses);
    for (int k = 0; k < 4; ++k)
        gEditMeter.m_beamPat[k] = static_cast<std::uint8_t> (std::clamp (fields.beamPat[k], k == 0 ? 1 : 0, 32));
    gEditMeter.m_secondaryPat = static_cast<std::uint8_t> (std::clamp (fields.secondary, 1, 64));
    gEditMeter.m_secondaryPat32 = static_cast<std::uint8_t> (std::clamp (fields.secondary32, 1, 64));
    gEditMeter.m_color = static_cast<std::uint8_t> (std::clamp (fields.colorIndex + 1, 1, 255));
    gEditMeter.CalcWidth();
    return EMeterCheck::ok;
}

// The meter's numbers; the bars and colour of the shown fields stay.
TMeterFields RefreshMeterFields (const TMeterFields& shown)
{
    TMeterFields fields = shown;
    fields.top = gEditMeter.m_topNum;
    fields.bottom = gEditMeter.m_botNum;
    fields.pulses = std::clamp<int> (gEditMeter.m_numPulses, 1, std::max<int> (1, gEditMeter.m_topNum));
    for (int k = 0; k < 3; ++k)
    {
        fields.compTop[k] = gEditMeter.m_compTop[k];
        fields.compBot[k] = gEditMeter.m_compBot[k];
    }
    for (int k = 0; k < 4; ++k)
        fields.beamPat[k] = gEditMeter.m_beamPat[k];
    fields.secondary = std::max<int> (1, gEditMeter.m_secondaryPat);
    fields.secondary32 = std::max<int> (1, gEditMeter.m_secondaryPat32);
    return fields;
}

// TMeter::Init does the preset; "Show" goes when nothing would change.
bool ApplyMeterPreset (int index, const TMeter& previous)
{
    if (index < 0 || index >= NUM_METER_PRESETS)
        return gEditMeter.IsShowMain();
    gEditMeter.Init (PRESET_KINDS[index], gEditMeter.IsHollywood());
    if (gEditMeter.IsSameMeter (previous))
        gEditMeter.SetShowMain (false);
    return gEditMeter.IsShowMain();
}

// Wraps at both ends.
int StepMeterPreset (int index, bool forward)
{
    if (index < 0 || index >= NUM_METER_PRESETS)
        return 0;
    return forward ? (index + 1) % NUM_METER_PRESETS : (index + NUM_METER_PRESETS - 1) % NUM_METER_PRESETS;
}

// Common and cut time by their flags, the others by their numbers.
int PresetOfMeter (const TMeter& meter)
{
    if (meter.IsCommonTime())
        return 0;
    if (meter.IsCutTime())
        return 1;
    if (meter.m_botNum == 4 && meter.m_topNum >= 2 && meter.m_topNum <= 6)
        return meter.m_topNum;
    if (meter.m_botNum == 8 && meter.m_topNum % 3 == 0 && meter.m_topNum >= 3 && meter.m_topNum <= 12)
        return 6 + meter.m_topNum / 3;
    return -1;
}

// Each decimal digit moved into the music font's time-signature digits.
juce::String FormatMeterDigits (int number, bool plain)
{
    const juce::String digits (number);
    if (plain)
        return digits;
    juce::String text;
    for (const juce::juce_wchar c : digits)
        text += juce::String::charToString (c >= '0' && c <= '9' ? METER_DIGIT_ZERO + (c - '0') : c);
    return text;
}
