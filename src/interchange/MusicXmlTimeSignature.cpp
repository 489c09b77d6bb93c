/*
 * Turns the "beats" and "beat-type" children of a "time" element into a meter's main and composite
 * numbers, and writes a meter's numbers back as such children. ReadTimeNumbers fills a
 * TXmlTimeNumbers, which TimeNumbersClocks measures and ApplyCompositeNumbers copies into the
 * meter. Zeros carry meaning on the whole path: a top of 0 means nothing usable was read, a zero
 * part ends a list, and a zero second lower number tells a sum such as 3+2 over 8 from separate
 * fractions, which is how WriteTimeNumbers picks its form.
 */
#include "interchange/MusicXmlTimeSignature.h"

#include "music/PitchTables.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <numeric>

namespace
{
    // Must agree with the array lengths in TXmlTimeNumbers, since the loops below index them up to
    // this bound.
    constexpr int MAX_PARTS = 3;

    // The positive numbers of a "beats" text joined by "+". A text that is
    // no such sum counts by its leading number ("4.5" as 4), as readers do;
    // empty when it has none above 0.
    std::vector<int> BeatGroups (const juce::String& text)
    {
        std::vector<int> groups;
        for (const juce::String& part : juce::StringArray::fromTokens (text, "+", ""))
        {
            const juce::String digits = part.trim();
            // One bad part drops the whole sum: "3+x" falls through to its leading 3. A number of
            // four digits is dropped too and comes back from the fallback as 255.
            if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 3 || digits.getIntValue() <= 0)
            {
                groups.clear();
                break;
            }
            groups.push_back (digits.getIntValue());
        }
        if (groups.empty() && text.trim().getIntValue() > 0)
            groups.push_back (std::min (text.trim().getIntValue(), 255));
        return groups;
    }
}

// The "beats" and "beat-type" pairs, summed over the largest lower number.
TXmlTimeNumbers ReadTimeNumbers (const juce::XmlElement& time)
{
    struct TFraction
    {
        std::vector<int> groups;
        // 0 until a "beat-type" is read; a fraction still at 0 makes the whole element unusable.
        int bottom = 0;
    };
    std::vector<TFraction> fractions;
    for (const auto* child : time.getChildIterator())
    {
        if (IsNamed (*child, "beats"))
            fractions.push_back ({ BeatGroups (child->getAllSubText()), 0 });
        else if (IsNamed (*child, "beat-type") && ! fractions.empty() && fractions.back().bottom == 0)
            fractions.back().bottom = child->getAllSubText().trim().getIntValue();
    }
    TXmlTimeNumbers numbers;
    if (fractions.empty())
        return numbers;
    int bottom = 0;
    for (const TFraction& fraction : fractions)
        bottom = std::max (bottom, fraction.bottom);
    // The largest lower number must be a multiple of the others, so that the scaling below is
    // exact: 8 and 4 pass, 4 and 3 do not. The zero test has to precede the modulo.
    for (const TFraction& fraction : fractions)
        if (fraction.groups.empty() || fraction.bottom <= 0 || bottom > 255 || bottom % fraction.bottom != 0)
            return numbers;
    int top = 0;
    // 3/8 + 1/4 is summed over 8 as 3 * 1 + 1 * 2 = 5.
    for (const TFraction& fraction : fractions)
        top += std::accumulate (fraction.groups.begin(), fraction.groups.end(), 0) * (bottom / fraction.bottom);
    // The parts are positive and add up to at least their own size, so this limit also keeps each
    // of them within the meter's byte fields.
    if (top > 255)
        return numbers;
    numbers.top = top;
    numbers.bottom = bottom;
    // Signatures that fit neither form, such as four groups or 3+2 over 8 plus 1/4, keep only
    // their sum and count as plain.
    if (fractions.size() == 1 && fractions.front().groups.size() > 1 && fractions.front().groups.size() <= MAX_PARTS)
    {
        for (std::size_t k = 0; k < fractions.front().groups.size(); ++k)
            numbers.compTop[k] = fractions.front().groups[k];
        numbers.compBot[0] = bottom;
    }
    else if (fractions.size() > 1 && fractions.size() <= MAX_PARTS
             && std::all_of (fractions.begin(), fractions.end(), [] (const TFraction& f) { return f.groups.size() == 1; }))
        for (std::size_t k = 0; k < fractions.size(); ++k)
        {
            numbers.compTop[k] = fractions[k].groups.front();
            numbers.compBot[k] = fractions[k].bottom;
        }
    return numbers;
}

// Upper number times the clocks of a whole over the lower one.
int TimeNumbersClocks (const TXmlTimeNumbers& numbers)
{
    // Multiplying before dividing keeps the rounding to one final truncation.
    return numbers.top > 0 && numbers.bottom > 0 ? numbers.top * CLOCKS_PER_WHOLE / numbers.bottom : 0;
}

// The composite's parts as shown numbers and as beam groups.
void ApplyCompositeNumbers (TMeter& meter, const TXmlTimeNumbers& numbers)
{
    for (int k = 0; k < MAX_PARTS; ++k)
    {
        meter.m_compTop[k] = static_cast<std::uint8_t> (numbers.compTop[k]);
        meter.m_compBot[k] = static_cast<std::uint8_t> (numbers.compBot[k]);
    }
    const bool composite = numbers.compTop[0] > 0;
    meter.SetShowComp (composite);
    // A plain signature leaves the main-number flag and the beam pattern as they were.
    if (! composite)
        return;
    meter.SetShowMain (false);
    // Each part is one beam group, in eighths (a group of quarters is two).
    std::fill (std::begin (meter.m_beamPat), std::end (meter.m_beamPat), std::uint8_t { 0 });
    for (int k = 0; k < MAX_PARTS && numbers.compTop[k] > 0; ++k)
    {
        const int bottom = numbers.compBot[k] > 0 ? numbers.compBot[k] : numbers.compBot[0];
        // 3+2 over 8 gives groups of 3 and 2, and 2/4 gives 4; 1/16 truncates to 0 and is raised
        // to 1 below, as a zero would read as no group.
        const int eighths = numbers.compTop[k] * 8 / std::max (1, bottom);
        meter.m_beamPat[k] = static_cast<std::uint8_t> (std::clamp (eighths, 1, 32));
    }
}

// The composite as one sum over one lower number, or as its fractions.
void WriteTimeNumbers (juce::XmlElement& time, const TMeter& meter)
{
    const auto add = [&time] (const char* tag, const juce::String& text) {
        time.createNewChildElement (tag)->addTextElement (text);
    };
    if (meter.IsShowComp() && ! meter.IsShowMain() && meter.m_compTop[0] > 0 && meter.m_compBot[0] > 0)
    {
        // No second lower number means that the groups share the first one.
        if (meter.m_compBot[1] == 0)
        {
            juce::StringArray groups;
            for (int k = 0; k < MAX_PARTS && meter.m_compTop[k] > 0; ++k)
                groups.add (juce::String (meter.m_compTop[k]));
            add ("beats", groups.joinIntoString ("+"));
            add ("beat-type", juce::String (meter.m_compBot[0]));
            return;
        }
        for (int k = 0; k < MAX_PARTS && meter.m_compTop[k] > 0 && meter.m_compBot[k] > 0; ++k)
        {
            add ("beats", juce::String (meter.m_compTop[k]));
            add ("beat-type", juce::String (meter.m_compBot[k]));
        }
        return;
    }
    add ("beats", juce::String (meter.m_topNum));
    add ("beat-type", juce::String (meter.m_botNum));
}
