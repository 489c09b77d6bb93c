// The alpha rule of the controls and the roles' members.

#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "ui/controls/ControlColours.h"

#include <gtest/gtest.h>

// trunc(a x 255.996): never the framework's rounding; out-of-range clamped.
TEST (ControlColoursTest, AlphaTruncatesItsScale)
{
    struct TCase
    {
        float alpha;
        juce::uint8 expected;
    };

    for (const auto& entry : { TCase { 0.5f, 0x7f }, TCase { 0.3f, 0x4c }, TCase { 0.25f, 0x3f },
                               TCase { 0.75f, 0xbf }, TCase { 0.85f, 0xd9 }, TCase { 1.0f, 0xff },
                               TCase { 0.0f, 0x00 }, TCase { 1.5f, 0xff }, TCase { -1.0f, 0x00 } })
    {
        const auto c = AlphaOf (juce::Colour (0xff102030), entry.alpha);
        EXPECT_EQ (c.getAlpha(), entry.expected) << entry.alpha;
        EXPECT_EQ (c.getARGB() & 0xffffff, 0x102030u) << entry.alpha;
    }
}

// Darker and brighter follow the channel formulas, truncating.
TEST (ControlColoursTest, DarkerAndBrighterTruncate)
{
    const juce::Colour grey (0xff808080);
    EXPECT_EQ (grey.darker (0.4f).getARGB(), 0xff5b5b5bu);     // 128 / 1.4 = 91.4
    EXPECT_EQ (grey.brighter (0.2f).getARGB(), 0xff959595u);   // 255 - 127 / 1.2 = 149.2
    EXPECT_EQ (juce::Colour (0xffc0c0c0).brighter (0.65f).getARGB(), 0xffd8d8d8u);
}

// Each field group reads its six colours from the theme record.
TEST (ControlColoursTest, FieldGroupsComeFromTheTheme)
{
    ResetProgramGlobals();
    gPrefs.m_theme.editC[1] = 0xff010203;
    gPrefs.m_theme.editC[7] = 0xff040506;
    EXPECT_EQ (FieldColours (false).text.getARGB(), 0xff010203u);
    EXPECT_EQ (FieldColours (true).text.getARGB(), 0xff040506u);
    ResetProgramGlobals();
}
