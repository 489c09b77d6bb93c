// The interface themes: the colour operations, the dialog background's
// alpha, colours a theme keeps, and the pushes to the windows.

#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class TThemeTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// The four colour operations on known values.
TEST_F (TThemeTest, ColourOperations)
{
    EXPECT_EQ (TTheme::Darker (0xff282828, 0.5f), 0xff1a1a1au);
    EXPECT_EQ (TTheme::Brighter (0x80000000, 1.0f), 0x807f7f7fu);
    EXPECT_EQ (TTheme::MultiplySaturation (0xff30abd3, 5.0f), 0xff009fd3u);
    EXPECT_EQ (TTheme::MultiplySaturation (0xff808080, 5.0f), 0xff808080u);

    struct TAlpha
    {
        float opacity;
        juce::uint32 dlgBack;
    };
    const TAlpha alphas[] = { { 0.6f, 0x99505a6b }, { 0.0f, 0x00505a6b }, { -1.0f, 0x00505a6b }, { 1.0f, 0xff505a6b },
                              { 1.5f, 0xff505a6b }, { 0.5f, 0x7f505a6b } };
    for (const auto& a : alphas)
    {
        gPrefs.m_dialogOpacity = a.opacity;
        gPrefs.SetThemeColours();
        EXPECT_EQ (gPrefs.m_theme.dlgBackC, a.dlgBack) << a.opacity;
    }
}

// Colours a theme does not set keep the previous theme's: an unknown
// theme changes only the shared colours and the dialog alpha, theme 2
// keeps theme 0's bus colour 7, theme 1 darkens the kept view background.
TEST_F (TThemeTest, ThemesKeepWhatTheyDoNotSet)
{
    gPrefs.m_themeIndex = 3;
    gPrefs.SetThemeColours();
    const TTheme steel = gPrefs.m_theme;
    EXPECT_EQ (steel.viewBackC, 0xff264863u);

    gPrefs.m_themeIndex = 7;
    gPrefs.m_dialogOpacity = 1.0f;
    gPrefs.SetThemeColours();
    TTheme expected = steel;
    expected.dlgBackC = 0xff4682b4;
    expected.treeTextC = 0xffeeeeee;
    expected.extraC = { 0xff808080, 0xff555555, 0xffc0c0c0, 0xffffffff, steel.extraC[4] };
    expected.busC = { 0xff8e96a7, 0xff555c6b, 0xff4dc3ea, 0xff8e96a7, 0xff555c6b, 0xff315c80, steel.busC[6], 0xff33665b, 0xff244840 };
    EXPECT_EQ (std::memcmp (&gPrefs.m_theme, &expected, sizeof (TTheme)), 0);

    ResetPrefs();
    gPrefs.SetThemeColours();
    gPrefs.m_themeIndex = 2;
    gPrefs.SetThemeColours();
    EXPECT_EQ (gPrefs.m_theme.busC[6], 0xff35638au);
    EXPECT_EQ (gPrefs.m_theme.accentC, 0xff056fb0u);

    gPrefs.m_themeIndex = 1;
    gPrefs.SetThemeColours();
    EXPECT_EQ (gPrefs.m_theme.viewBackC, 0xff282828u);
    EXPECT_EQ (gPrefs.m_theme.mixerToolsC2, 0xff1a1a1au);
    EXPECT_EQ (gPrefs.m_theme.busC[6], 0xff355c80u);
}

// Theme 0 over the start record changes nothing, and the windows and the
// look-and-feel are told once each.
TEST_F (TThemeTest, ThemeZeroIsTheStartRecordAndIsPushed)
{
    int pushes = 0;
    juce::uint32 comboText = 0;
    gThemeLinks.applyToMainWindow = [&] { ++pushes; };
    gThemeLinks.applyToMainView = [&] { ++pushes; };
    gThemeLinks.applyToLookAndFeel = [&] (juce::uint32 c) { comboText = c; };
    gPrefs.m_themeIndex = 5;
    gPrefs.SetThemeColours();
    gPrefs.m_themeIndex = 0;
    gPrefs.SetThemeColours();
    const TTheme start {};
    EXPECT_EQ (std::memcmp (&gPrefs.m_theme, &start, sizeof (TTheme)), 0);
    EXPECT_EQ (pushes, 4);
    EXPECT_EQ (comboText, 0xffffffffu);
}
