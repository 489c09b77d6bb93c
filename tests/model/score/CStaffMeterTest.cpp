// Meters and tuning labels drawn on a staff through a recording artist: the
// symbol meters with parentheses, composite meters side by side or stacked,
// the layout height, and a seven-string tuning label in two columns.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CurrentChain.h"
#include "model/score/CLineDrawing.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/CStaffMeter.h"
#include "notation/NoteFixture.h"
#include "music/TMeter.h"
#include "render/FontTable.h"
#include "support/CRecordingArtist.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class StaffMeterTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            NoteFixture::SetUpStaff (m_staff);
            gArtist = &m_artist;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The glyphs drawn, with their positions.
        struct TGlyph
        {
            int x, y, code;
        };
        std::vector<TGlyph> Glyphs() const
        {
            std::vector<TGlyph> glyphs;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "DrawGlyph")
                    glyphs.push_back ({ static_cast<int> (call.m_args[0]), static_cast<int> (call.m_args[1]),
                                        static_cast<int> (call.m_args[2]) });
            return glyphs;
        }
        std::vector<int> Codes() const
        {
            std::vector<int> codes;
            for (const TGlyph& g : Glyphs())
                codes.push_back (g.code);
            return codes;
        }

        // A meter of numbers with the given flags.
        static TMeter MakeMeter (int top, int bottom, std::uint8_t flags1, std::uint8_t flags2)
        {
            TMeter meter;
            std::memset (&meter, 0, sizeof (meter));
            meter.m_topNum = static_cast<std::uint8_t> (top);
            meter.m_botNum = static_cast<std::uint8_t> (bottom);
            meter.m_flags1 = flags1;
            meter.m_flags2 = flags2;
            return meter;
        }

        CStaff m_staff;
        CRecordingArtist m_artist;
    };
}

// Common time is one glyph on the middle line; with mainParen it stands
// between two parentheses; the middle x goes into the record.
TEST_F (StaffMeterTest, CommonTimeWithParentheses)
{
    TMeter meter = MakeMeter (4, 4, TMeter::FLAG1_COMMON_TIME, TMeter::FLAG2_SHOW_MAIN);
    TBarMeter record;
    const int width = m_staff.DrawMeter (1000, 0, meter, &record);
    auto glyphs = Glyphs();
    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_EQ (glyphs[0].code, 0xE08A);
    EXPECT_EQ (glyphs[0].y, m_staff.PosToY (0, 0, 0));
    EXPECT_EQ (glyphs[0].x, 1000);
    EXPECT_EQ (record.middleX, 1000 + width / 2);

    m_artist.Clear();
    meter.m_flags2 |= TMeter::FLAG2_MAIN_PAREN;
    m_staff.DrawMeter (1000, 0, meter, nullptr);
    EXPECT_EQ (Codes(), (std::vector<int> { 0xE094, 0xE08A, 0xE095 }));
}

// 3/8 + 2/8 draws two fractions with a plus between them; 3 + 2 over 8 draws
// the string "3+2" over "8", the shorter string centred.
TEST_F (StaffMeterTest, CompositeMeters)
{
    TMeter meter = MakeMeter (5, 8, 0, TMeter::FLAG2_SHOW_COMP);
    meter.m_compTop[0] = 3;
    meter.m_compTop[1] = 2;
    meter.m_compBot[0] = 8;
    meter.m_compBot[1] = 8;
    m_staff.DrawMeter (1000, 0, meter, nullptr);
    EXPECT_EQ (Codes(), (std::vector<int> { 0xE083, 0xE088, 0xE08D, 0xE082, 0xE088 }));

    m_artist.Clear();
    meter.m_compBot[1] = 0;
    m_staff.DrawMeter (1000, 0, meter, nullptr);
    const auto glyphs = Glyphs();
    ASSERT_EQ (glyphs.size(), 4u);
    EXPECT_EQ (Codes(), (std::vector<int> { 0xE083, 0xE582, 0xE082, 0xE088 }));
    EXPECT_EQ (glyphs[1].y, m_staff.PosToY (-1, 0, 0));
    const int upper = CStaffMeter::MeasureMeterDigits ("3+2");
    const int lower = CStaffMeter::MeasureMeterDigits ("8");
    EXPECT_EQ (glyphs[0].x, 1000);
    EXPECT_EQ (glyphs[3].x, 1000 + (upper - lower) / 2);
}

// Without the alternate font the layout height is int(Scale (12, 0)),
// whatever the numbers.
TEST_F (StaffMeterTest, MeasureMeter)
{
    const int expected = static_cast<int> (m_staff.Scale (12.0f, 0));
    EXPECT_EQ (m_staff.MeasureMeter (MakeMeter (4, 4, 0, TMeter::FLAG2_SHOW_MAIN)), expected);
    EXPECT_EQ (m_staff.MeasureMeter (MakeMeter (13, 16, 0, TMeter::FLAG2_SHOW_MAIN)), expected);
}

// A seven-string track: string glyphs U+E834 on, four in the first column
// and three in the second, 2.75 c to the right, each with "=" and a name.
TEST_F (StaffMeterTest, SevenStringTuningLabel)
{
    CTrack track;
    track.SetNumStrings (7);
    const std::uint8_t tunings[7] = { 64, 59, 55, 50, 45, 40, 35 };
    std::memcpy (track.m_tunings, tunings, sizeof (tunings));
    m_staff.DrawTabLabel (track);
    const auto glyphs = Glyphs();
    ASSERT_EQ (glyphs.size(), 7u);
    const int c = static_cast<int> (2.0f * m_staff.GetFontSize (0));
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (glyphs[static_cast<std::size_t> (i)].code, 0xE834 + i);
        const int column = i < 4 ? 0 : 1;
        EXPECT_EQ (glyphs[static_cast<std::size_t> (i)].x, glyphs[0].x + column * static_cast<int> (2.75f * c)) << i;
    }
    EXPECT_EQ (glyphs[4].y, glyphs[0].y);
    EXPECT_EQ (glyphs[3].y, glyphs[0].y + 3 * c);
    int equals = 0;
    juce::StringArray names;
    for (const auto& call : m_artist.TopLevel())
    {
        if (call.m_name == "TextLeft" && call.m_text == "=")
            ++equals;
        if (call.m_name == "DrawTextWithAccidental")
            names.add (call.m_text);
    }
    EXPECT_EQ (equals, 7);
    EXPECT_EQ (names, (juce::StringArray { "E", "B", "G", "D", "A", "E", "B" }));
    EXPECT_GT (m_staff.m_labelRect[2], 0);
}

// A label above the meter stands the top gap, the meter height and the
// offset above the last staff's middle line; below, as far under it.
TEST_F (StaffMeterTest, MeterLabelY)
{
    m_staff.DrawMeter (1000, 0, MakeMeter (3, 4, 0, TMeter::FLAG2_SHOW_MAIN), nullptr);
    const int h = m_staff.m_meterHeight;
    ASSERT_GT (h, 0);
    TBarMeter record;
    record.topGap = 16;
    record.bottomGap = 32;
    record.vOffset = 0;
    const int top = m_staff.GetTop (0);
    EXPECT_EQ (m_staff.GetMeterLabelY (record, true), top - static_cast<int> (m_staff.Scale (64.0f, 0) / 16.0f) - h);
    EXPECT_EQ (m_staff.GetMeterLabelY (record, false), top + h + static_cast<int> (m_staff.Scale (128.0f, 0) / 16.0f));
}

namespace
{
    // A score whose active set's alternate meter font is the given font id at
    // 16 points, current for the drawing; the default music font has id 5.
    class AlternateMeterTest : public StaffMeterTest
    {
    protected:
        static constexpr int MUSIC_ID = 5;
        static constexpr int TEXT_ID = 7;

        void UseMeterFont (int id)
        {
            gMusicFont.m_id = MUSIC_ID;
            m_score.m_fontSets[m_score.m_fontType].m_fonts[TFontSet::ALT_METER] = TFontInfo { static_cast<std::int16_t> (id), 16, 0 };
            gChainScore = &m_score;
        }
        std::vector<CRecordingArtist::TCall> Texts() const
        {
            std::vector<CRecordingArtist::TCall> texts;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "TextLeft")
                    texts.push_back (call);
            return texts;
        }

        CScore m_score;
    };
}

// In a music meter font the numbers are its digits a third of its size above
// and below the middle line (and a unit more), the meter half its size high;
// in a text font they are strings a digit's height apart, the meter a digit
// high; the measure's gaps move them apart in both.
TEST_F (AlternateMeterTest, NumbersInTheMeterFont)
{
    const TMeter meter = MakeMeter (3, 4, TMeter::FLAG1_ALTERNATE_FONT, TMeter::FLAG2_SHOW_MAIN);
    const int w = static_cast<int> (m_staff.Scale (16.0f, 0));
    const int middle = m_staff.GetTop (0);
    const int unit = static_cast<int> (m_staff.Scale (1.0f, 0));
    const int gap = static_cast<int> (m_staff.Scale (16.0f, 0) / 16.0f);

    UseMeterFont (MUSIC_ID);
    TBarMeter record { 0, 4, 4, 0 };
    m_staff.DrawMeter (1000, 0, meter, &record);
    auto glyphs = Glyphs();
    ASSERT_EQ (glyphs.size(), 2u) << m_artist.Dump();
    EXPECT_EQ (glyphs[0].code, 0xE083);
    EXPECT_EQ (glyphs[0].y, middle - w / 3 - gap);
    EXPECT_EQ (glyphs[1].code, 0xE084);
    EXPECT_EQ (glyphs[1].y, middle + w / 3 + unit + gap);
    EXPECT_EQ (m_staff.m_meterHeight, w / 2);
    EXPECT_EQ (m_staff.MeasureMeter (meter), w / 2);

    m_artist.Clear();
    UseMeterFont (TEXT_ID);
    m_staff.DrawMeter (1000, 0, meter, nullptr);
    EXPECT_TRUE (Glyphs().empty());
    const auto texts = Texts();
    ASSERT_EQ (texts.size(), 2u) << m_artist.Dump();
    m_artist.SetFontInfo (TFontInfo { TEXT_ID, static_cast<std::int16_t> (w), 0 });
    TFontMetrics metrics;
    m_artist.GetCharMetrics (metrics, '4');
    const int digit = static_cast<int> (metrics.m_ascent);
    EXPECT_EQ (texts[0].m_text, "3");
    EXPECT_EQ (static_cast<int> (texts[0].m_args[1]), middle);
    EXPECT_EQ (texts[1].m_text, "4");
    EXPECT_EQ (static_cast<int> (texts[1].m_args[1]), middle + digit);
    EXPECT_EQ (m_staff.m_meterHeight, digit);
    EXPECT_EQ (m_staff.MeasureMeter (meter), digit);

    // Common time has no text form: the music font draws its symbol.
    m_artist.Clear();
    const TMeter common = MakeMeter (4, 4, TMeter::FLAG1_ALTERNATE_FONT | TMeter::FLAG1_COMMON_TIME, TMeter::FLAG2_SHOW_MAIN);
    m_staff.DrawMeter (1000, 0, common, nullptr);
    EXPECT_EQ (Codes(), std::vector<int> { 0xE08A });
    EXPECT_TRUE (Texts().empty());
}

// While the Raziro set is active with its own music font as the default
// one, music-font meters are drawn a quarter larger; a meter in the
// alternate meter font, or another set, keeps three font units.
TEST_F (AlternateMeterTest, RaziroMusicSize)
{
    TFontInfo second { MUSIC_ID, 16, 0 };
    gSystemDrawLinks.secondMusicFont = &second;
    UseMeterFont (TEXT_ID);
    const int g = static_cast<int> (3.0f * m_staff.GetFontSize (0));
    const auto firstHeight = [this] (const TMeter& meter)
    {
        m_artist.Clear();
        m_staff.DrawMeter (1000, 0, meter, nullptr);
        const auto fonts = m_artist.Named ("SetFont");
        return fonts.empty() ? -1.0 : fonts[0].m_args[1];
    };
    const TMeter plain = MakeMeter (3, 4, 0, TMeter::FLAG2_SHOW_MAIN);
    const TMeter alternate = MakeMeter (3, 4, TMeter::FLAG1_ALTERNATE_FONT, TMeter::FLAG2_SHOW_MAIN);
    EXPECT_EQ (firstHeight (plain), g);
    m_score.m_fontType = 1;
    EXPECT_EQ (firstHeight (plain), static_cast<int> (g * 1.25f));
    EXPECT_EQ (firstHeight (alternate), g);
    second.m_id = MUSIC_ID + 1;
    EXPECT_EQ (firstHeight (plain), g);
}
