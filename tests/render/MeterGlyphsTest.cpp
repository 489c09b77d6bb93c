// Time-signature numbers and parentheses drawn through gArtist: where each
// digit lands on a recording artist, which digits a font draws, and a sheet
// of meters and note marks drawn with the real fonts for a person to look at.

#include "app/ProgramGlobals.h"
#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "render/CArtistScope.h"
#include "render/FontTable.h"
#include "render/MarkMetrics.h"
#include "render/MeterGlyphs.h"
#include "support/CFontTestSetup.h"
#include "support/CRecordingArtist.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int METER_ARIAL = 0, METER_TIMES = 1, METER_MUSIC = 2, METER_BRAVURA = 3, METER_GROOVE = 4;

    // A recording artist behind gArtist over a fixed font list, every
    // character 10 wide unless a test says otherwise.
    class MeterGlyphsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gFontNames = { "Arial", "Times New Roman", "CorvaneU", "Bravura", "Corvane DodoreD" };
            gTextFont = { METER_ARIAL, 7, 0, 0 };
            gFallbackFont = { METER_TIMES, 10, 0, 0 };
            gMusicFont = { METER_MUSIC, 18, 0, 0 };
            gArtist = &m_artist;
            m_artist.SetFont (METER_MUSIC, 40.0f, 0, 0);
            m_artist.Clear();
        }

        void TearDown() override { ResetProgramGlobals(); }

        // The characters the code under test drew itself, as (x, y, code).
        std::vector<std::array<double, 3>> Drawn (const std::string& name) const
        {
            std::vector<std::array<double, 3>> drawn;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == name)
                    drawn.push_back ({ call.m_args[0], call.m_args[1], call.m_args[2] });
            return drawn;
        }

        CRecordingArtist m_artist;
    };

    using TDrawn = std::vector<std::array<double, 3>>;
}

// 12/8 in music digits: "12" from x, the bottom 8 starting one unit right of
// centred under it; the width is the top's.
TEST_F (MeterGlyphsTest, TwoDigitTopCentresTheBottomOneUnitRight)
{
    EXPECT_EQ (DrawMeterNumbers (100, 50, 90, 12, 8, false), 120);
    EXPECT_EQ (Drawn ("DrawGlyph"), (TDrawn { { 100, 50, 0xE081 }, { 110, 50, 0xE082 }, { 106, 90, 0xE088 } }))
        << m_artist.Dump();

    // The narrower top of 6/16; equal widths both start at x.
    m_artist.Clear();
    EXPECT_EQ (DrawMeterNumbers (100, 50, 90, 6, 16, false), 120);
    EXPECT_EQ (Drawn ("DrawGlyph"), (TDrawn { { 106, 50, 0xE086 }, { 100, 90, 0xE081 }, { 110, 90, 0xE086 } }));
    m_artist.Clear();
    EXPECT_EQ (DrawMeterNumbers (100, 50, 90, 10, 12, false), 120);
    EXPECT_EQ (Drawn ("DrawGlyph")[0][0], 100);
    EXPECT_EQ (Drawn ("DrawGlyph")[2][0], 100);
}

// Single digits are centred on the wider of the two.
TEST_F (MeterGlyphsTest, SingleDigitsCentreOnTheWider)
{
    m_artist.SetCharWidth (0xE083, 8.0f);
    m_artist.SetCharWidth (0xE084, 12.0f);
    EXPECT_EQ (DrawMeterNumbers (100, 50, 90, 3, 4, false), 112);
    EXPECT_EQ (Drawn ("DrawGlyph"), (TDrawn { { 102, 50, 0xE083 }, { 100, 90, 0xE084 } }));
}

// A bottom of 0 draws the top number alone, one digit or more.
TEST_F (MeterGlyphsTest, BottomZeroDrawsOnlyTheTop)
{
    EXPECT_EQ (DrawMeterNumbers (100, 50, 90, 4, 0, false), 110);
    EXPECT_EQ (Drawn ("DrawGlyph"), (TDrawn { { 100, 50, 0xE084 } }));
    m_artist.Clear();
    EXPECT_EQ (DrawMeterNumbers (100, 50, 90, 12, 0, false), 120);
    EXPECT_EQ (Drawn ("DrawGlyph"), (TDrawn { { 100, 50, 0xE081 }, { 110, 50, 0xE082 } }));
}

// Text digits in a text font; in any of the three music fonts the digits
// are music digits all the same.
TEST_F (MeterGlyphsTest, TextDigitsOnlyInATextFont)
{
    m_artist.SetFont (METER_ARIAL, 40.0f, 0, 0);
    m_artist.Clear();
    DrawMeterNumbers (100, 50, 90, 3, 4, true);
    EXPECT_EQ (Drawn ("DrawCharAt"), (TDrawn { { 100, 50, '3' }, { 100, 90, '4' } }));
    EXPECT_TRUE (Drawn ("DrawGlyph").empty());

    for (int font : { METER_MUSIC, METER_BRAVURA, METER_GROOVE })
    {
        m_artist.SetFont (font, 40.0f, 0, 0);
        m_artist.Clear();
        DrawMeterNumbers (100, 50, 90, 12, 8, true);
        EXPECT_TRUE (Drawn ("DrawCharAt").empty()) << font;
        EXPECT_EQ (Drawn ("DrawGlyph").size(), 3u) << font;
    }
}

// The parentheses: U+E094 or U+E095 on the middle of the meter in a music
// font 0.75 of its height; the caller's font comes back.
TEST_F (MeterGlyphsTest, ParenthesesAtThreeQuartersOfTheHeight)
{
    m_artist.SetFont (METER_ARIAL, 12.0f, 2, 0);
    m_artist.Clear();
    EXPECT_EQ (DrawMeterParen (100, 50, 90, true), 110);
    const auto fonts = m_artist.Named ("SetFont");
    ASSERT_FALSE (fonts.empty());
    EXPECT_EQ (fonts[0].m_args[0], METER_MUSIC);
    EXPECT_EQ (fonts[0].m_args[1], 30.0);
    EXPECT_EQ (fonts[0].m_args[2], 2);
    EXPECT_EQ (Drawn ("DrawGlyph"), (TDrawn { { 100, 70, 0xE094 } }));
    EXPECT_EQ (m_artist.GetFontInfo().m_id, METER_ARIAL);
    EXPECT_EQ (m_artist.GetFontInfo().m_size, 12);

    m_artist.Clear();
    DrawMeterParen (200, 50, 91, false);
    EXPECT_EQ (Drawn ("DrawGlyph"), (TDrawn { { 200, 71, 0xE095 } }));
}

// The document layer's number text: plain digits, or the meter digit glyphs.
TEST_F (MeterGlyphsTest, MeterNumberText)
{
    EXPECT_EQ (MeterNumberText (12, true), "12");
    const auto music = MeterNumberText (12, false);
    ASSERT_EQ (music.length(), 2);
    EXPECT_EQ (music[0], static_cast<juce::juce_wchar> (0xE081));
    EXPECT_EQ (music[1], static_cast<juce::juce_wchar> (0xE082));
    EXPECT_EQ (MeterNumberText (0, false)[0], static_cast<juce::juce_wchar> (0xE080));
}

// Writes meter-and-marks.png beside the test program: 4/4, 12/8 and (3/4)
// in music digits and 3/4 in text digits on a staff, then a staff with a
// row of marks from the metric table, each above a note head.
TEST (MeterGlyphsSheet, WritesMetersAndMarks)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    juce::Image image (juce::Image::ARGB, 900, 260, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        CArtist artist;
        const CArtistSwap inUse (artist);
        const CArtistScope drawing (artist, g);
        artist.SetColour (juce::Colours::black);

        const float sp = 10.0f;
        const int middle = 70;
        artist.DrawStaffLines (20.0f, static_cast<float> (middle), 860.0f, sp, 0x07C0, 1.0f);
        artist.SetMusicFont (3.0f * sp, 0);
        int x = DrawMeterNumbers (40, middle - 10, middle + 10, 4, 4, false);
        x = DrawMeterNumbers (x + 60, middle - 10, middle + 10, 12, 8, false);
        x = DrawMeterParen (x + 60, middle - 20, middle + 20, true);
        x = DrawMeterNumbers (x + 2, middle - 10, middle + 10, 3, 4, false);
        x = DrawMeterParen (x + 2, middle - 20, middle + 20, false);
        artist.SetFont (gTextFont.m_id, 20.0f, 1, 0);
        DrawMeterNumbers (x + 60, middle - 2, middle + 18, 3, 4, true);

        const int marksMiddle = 190;
        artist.DrawStaffLines (20.0f, static_cast<float> (marksMiddle), 860.0f, sp, 0x07C0, 1.0f);
        artist.SetMusicFont (3.0f * sp, 0);
        const int codes[] = { 0, 1, 3, 4, 5, 6, 16, 17, 19, 22, 23, 24, 25, 26, 27, 28, 36, 39, 41, 42, 70, 74, 80, 108 };
        int markX = 40;
        for (int code : codes)
        {
            const TMarkMetrics* m = GetSymbolMetrics (code);
            ASSERT_NE (m, nullptr) << code;
            artist.DrawGlyph (static_cast<float> (markX), static_cast<float> (marksMiddle + 5), 0xE0A4);
            artist.DrawGlyph (static_cast<float> (markX), static_cast<float> (marksMiddle - 40),
                              static_cast<std::uint16_t> (m->glyphAbove));
            markX += 34;
        }
    }
    ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "meter-and-marks.png"));
}
