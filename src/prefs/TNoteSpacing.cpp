#include "prefs/TNoteSpacing.h"

#include "model/items/CXmlAttr.h"
#include "render/MusicNameTables.h"

#include <algorithm>

namespace
{
    // Base widths of the three presets, breve first.
    constexpr float PRESET_WIDTHS[3][TNoteSpacing::NUM_CLASSES] = {
        { 10.56f, 8.19f, 5.94f, 3.5f, 2.53f, 1.94f, 1.41f, 1.3f },   // Normal
        { 14.82f, 9.16f, 5.66f, 3.5f, 2.16f, 1.34f, 1.1f, 1.1f },    // Fibonacci
        { 32.0f, 16.0f, 8.0f, 4.0f, 2.0f, 1.1f, 1.1f, 1.1f },        // Proportional
    };

    static_assert (std::size (gNoteValueNames) == TNoteSpacing::NUM_CLASSES);

    // The least width a preset gives, hundredths.
    constexpr double MIN_PRESET_WIDTH = 120.0;

    constexpr const char* GRACE_AROUND_ATTR = "graceSpaceAround";
    constexpr const char* GRACE_AFTER_ATTR = "graceSpaceAfter";

    // A preset width: at most the floor of 120, else truncated toward zero.
    std::int16_t PresetWord (float value)
    {
        const double widened = static_cast<double> (value);
        return widened <= MIN_PRESET_WIDTH ? static_cast<std::int16_t> (MIN_PRESET_WIDTH)
                                           : static_cast<std::int16_t> (static_cast<int> (widened));
    }
}

// Preset 0 at factor 1.0; the grace spacing has its member defaults.
TNoteSpacing::TNoteSpacing()
{
    SetNoteSpacingPreset (*this, 1.0f, 0);
}

// The width of the variant asked for.
int TNoteSpacing::GetWidth (int duration, bool dotted, bool triplet) const
{
    const int d = std::clamp (duration, 0, NUM_CLASSES - 1);
    return m_widths[d][dotted ? DOTTED : (triplet ? TRIPLET : NORMAL)];
}

// Every width in single precision, as the layout panel's values were made.
void SetNoteSpacingPreset (TNoteSpacing& spacing, float factor, int preset)
{
    const int table = preset == 0 ? 0 : (preset == 1 ? 1 : 2);
    for (int d = 0; d < TNoteSpacing::NUM_CLASSES; ++d)
    {
        // volatile keeps each step rounded to single precision.
        volatile float v = PRESET_WIDTHS[table][d] * factor;
        volatile float normal = v * 100.0f;
        volatile float dottedSum = v + 0.4f;
        volatile float dotted = dottedSum * 100.0f;
        volatile float tripletSum = v - 0.1f;
        volatile float triplet = tripletSum * 100.0f;
        spacing.m_widths[d][TNoteSpacing::NORMAL] = PresetWord (normal);
        spacing.m_widths[d][TNoteSpacing::DOTTED] = PresetWord (dotted);
        spacing.m_widths[d][TNoteSpacing::TRIPLET] = PresetWord (triplet);
        spacing.m_widths[d][3] = 0;
    }
}

// Three attributes per duration, then the two grace values.
void WriteNoteSpacing (const TNoteSpacing& spacing, juce::XmlElement& element)
{
    for (int d = 0; d < TNoteSpacing::NUM_CLASSES; ++d)
        for (int v = 0; v < 3; ++v)
            element.setAttribute (GetNoteSpacingName (d, v), spacing.m_widths[d][v]);
    CXmlAttr::SetInt (element, GRACE_AROUND_ATTR, spacing.m_graceSpaceAround);
    CXmlAttr::SetInt (element, GRACE_AFTER_ATTR, spacing.m_graceSpaceAfter);
}

// The attributes present, each cut to 16 bits.
void ReadNoteSpacing (TNoteSpacing& spacing, const juce::XmlElement& element)
{
    for (int d = 0; d < TNoteSpacing::NUM_CLASSES; ++d)
        for (int v = 0; v < 3; ++v)
        {
            const juce::String name = GetNoteSpacingName (d, v);
            if (element.hasAttribute (name))
                spacing.m_widths[d][v] = static_cast<std::int16_t> (CXmlAttr::ParseInt (element.getStringAttribute (name)));
        }
    CXmlAttr::ReadInto (element, GRACE_AROUND_ATTR, spacing.m_graceSpaceAround);
    CXmlAttr::ReadInto (element, GRACE_AFTER_ATTR, spacing.m_graceSpaceAfter);
}
