// What the artist's composed operations draw, checked through the recording
// artist: the glyph, text and primitive calls each operation makes.

#include "app/ProgramGlobals.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "support/CRecordingArtist.h"

#include <gtest/gtest.h>

namespace
{
    using TCall = CRecordingArtist::TCall;

    constexpr int ARIAL = 0, TIMES = 1, MUSIC = 2, BRAVURA = 3;

    // A recording artist over a fixed font list (0 Arial, 1 Times New Roman,
    // 2 CorvaneU = the music font at 18, 3 Bravura), the music font selected.
    class CArtistTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gFontNames = { "Arial", "Times New Roman", "CorvaneU", "Bravura" };
            gFallbackFont = { TIMES, 10, 0, 0 };
            gTextFont = { ARIAL, 7, 0, 0 };
            gMusicFont = { MUSIC, 18, 0, 0 };
            gArtist = &m_artist;
            m_artist.SetFont (MUSIC, 18.0f, 0, 0);
            m_artist.Clear();
        }

        void TearDown() override { ResetProgramGlobals(); }

        // The calls of one name at one depth.
        std::vector<TCall> At (const std::string& name, int depth) const
        {
            std::vector<TCall> result;
            for (const auto& call : m_artist.m_calls)
                if (call.m_name == name && call.m_depth == depth)
                    result.push_back (call);
            return result;
        }

        // Whether any call of the name was made.
        bool Has (const std::string& name) const { return ! m_artist.Named (name).empty(); }

        CRecordingArtist m_artist;
    };

    // Compares a call's numbers with the expected ones (the first n arguments).
    void ExpectArgs (const TCall& call, std::initializer_list<double> expected)
    {
        SCOPED_TRACE (call.ToString());
        ASSERT_GE (call.m_args.size(), expected.size());
        std::size_t i = 0;
        for (const double v : expected)
            EXPECT_NEAR (call.m_args[i++], v, 1e-4) << "argument " << i - 1;
    }
}

// ---------------------------------------------------------------------------
// The font map

// The first entry for a code decides; its size is relative to the music size
// and its offsets use the height of the font selected for it.
TEST_F (CArtistTest, FontMapEntryChangesFontCharacterAndPosition)
{
    TFontMapEntry map[2] = {
        { static_cast<std::int16_t> (0xE050), BRAVURA, 20, 0xE051, 24, -48 },
        { static_cast<std::int16_t> (0xE050), TIMES, 30, 0x41, 0, 0 },
    };
    gFontMap = map;

    m_artist.DrawGlyph (100.0f, 200.0f, 0xE050);

    const auto fonts = At ("SetFont", 1);
    ASSERT_EQ (fonts.size(), 2u) << m_artist.Dump();
    ExpectArgs (fonts[0], { BRAVURA, 20, 0, 0 });   // 20 x 18 / 18
    ExpectArgs (fonts[1], { MUSIC, 18, 0, 0 });     // restored

    const auto chars = At ("DrawCharAt", 1);
    ASSERT_EQ (chars.size(), 1u);
    // x + (24 x 20 + 24) / 96 = x + 5; y - (-48 x 20 + 24) / 96 = y + 9
    ExpectArgs (chars[0], { 105, 209, 0xE051 });

    // Measuring takes the font and character but no offsets, and restores the font.
    m_artist.SetCharWidth (0xE051, 13.6f);
    m_artist.Clear();
    EXPECT_EQ (m_artist.GetGlyphWidth (0xE050), 14);
    EXPECT_FLOAT_EQ (m_artist.GetGlyphWidthF (0xE050), 13.0f);   // a mapped width is cut
    EXPECT_EQ (m_artist.GetFontInfo().m_id, MUSIC);
}

// An entry in the current font only swaps the character and shifts it; its size is not applied.
TEST_F (CArtistTest, FontMapEntryInTheCurrentFontKeepsTheSize)
{
    TFontMapEntry map[1] = { { static_cast<std::int16_t> (0xE062), MUSIC, 40, 0xE063, 0, 48 } };
    gFontMap = map;

    m_artist.DrawGlyph (0.0f, 100.0f, 0xE062);

    const auto chars = At ("DrawCharAt", 1);
    ASSERT_EQ (chars.size(), 1u);
    ExpectArgs (chars[0], { 0, 91, 0xE063 });   // (48 x 18 + 24) / 96 = 9 up

    const auto fonts = At ("SetFont", 1);
    ASSERT_EQ (fonts.size(), 1u);               // only the restore after the entry
    ExpectArgs (fonts[0], { MUSIC, 18, 0, 0 });
}

// An entry naming a font that is not installed is disabled in place and never used.
TEST_F (CArtistTest, FontMapEntryWithAMissingFontIsDisabled)
{
    TFontMapEntry map[1] = { { static_cast<std::int16_t> (0xE0A4), 99, 20, 0x41, 10, 10 } };
    gFontMap = map;

    m_artist.DrawGlyph (10.0f, 20.0f, 0xE0A4);

    EXPECT_EQ (map[0].m_symbol, 0);
    EXPECT_EQ (map[0].m_xOffset, 0);
    EXPECT_EQ (map[0].m_yOffset, 0);
    EXPECT_EQ (map[0].m_char, 0x41);
    EXPECT_FALSE (Has ("SetFont"));
    ExpectArgs (At ("DrawCharAt", 1).at (0), { 10, 20, 0xE0A4 });
}

// A music font record of size 0 (a damaged setting) must not scale mapped glyphs to infinity.
TEST_F (CArtistTest, FontMapWithoutAMusicSizeKeepsTheHeight)
{
    TFontMapEntry map[1] = { { static_cast<std::int16_t> (0xE050), BRAVURA, 20, 0xE051, 0, 0 } };
    gFontMap = map;
    gMusicFont.m_size = 0;

    m_artist.DrawGlyph (0.0f, 0.0f, 0xE050);
    ExpectArgs (At ("SetFont", 1).at (0), { BRAVURA, 20, 0, 0 });   // 20 x 18 / 18, the current height standing in
}

// ---------------------------------------------------------------------------
// Font selection

// Heights, defaults of the music font, the stack and the record view of the font.
TEST_F (CArtistTest, FontSelection)
{
    m_artist.SetFontHeightPercent (0, 17.9f);
    EXPECT_FLOAT_EQ (m_artist.GetFontState().m_height, 17.0f);
    m_artist.SetFontHeightPercent (75, 20.0f);
    EXPECT_FLOAT_EQ (m_artist.GetFontState().m_height, 15.0f);

    m_artist.SetFont (ARIAL, 9.0f, 1, 0);
    m_artist.SetMusicFont (-1.0f, -1);
    auto state = m_artist.GetFontState();
    EXPECT_EQ (state.m_fontId, MUSIC);
    EXPECT_FLOAT_EQ (state.m_height, 18.0f);
    EXPECT_EQ (state.m_style, 0);

    m_artist.SetFont (TIMES, 12.7f, 2, 0);
    m_artist.PushFont();
    m_artist.SetTextFont();
    EXPECT_EQ (m_artist.GetFontInfo().m_id, ARIAL);
    m_artist.PopFont();
    const auto info = m_artist.GetFontInfo();
    EXPECT_EQ (info.m_id, TIMES);
    EXPECT_EQ (info.m_size, 12);   // the height cut to whole points
    EXPECT_EQ (info.m_style, 2);

    // Popping an empty stack selects font 0 at height 0.
    m_artist.PopFont();
    state = m_artist.GetFontState();
    EXPECT_EQ (state.m_fontId, 0);
    EXPECT_FLOAT_EQ (state.m_height, 0.0f);

    // An id outside the list stays the current id (it draws in the fallback font).
    m_artist.SetFont (500, 10.0f, 0, 0);
    EXPECT_EQ (m_artist.GetFontInfo().m_id, 500);
}

// Palette colours carry the alpha on screen and none on paper; bad indexes give black.
TEST_F (CArtistTest, PaletteColours)
{
    m_artist.SetPaletteColour (5, 0.5f);
    gPrinting = true;
    m_artist.SetPaletteColour (5, 0.3f);
    gPrinting = false;
    m_artist.SetPaletteColour (200, 1.0f);
    m_artist.SetPaletteColour (17);

    const auto colours = m_artist.Named ("SetColour");
    ASSERT_EQ (colours.size(), 4u);
    EXPECT_EQ (static_cast<std::uint32_t> (colours[0].m_args[0]), 0x800000FFu);
    EXPECT_EQ (static_cast<std::uint32_t> (colours[1].m_args[0]), 0xFF0000FFu);
    EXPECT_EQ (static_cast<std::uint32_t> (colours[2].m_args[0]), 0xFF000000u);
    EXPECT_EQ (static_cast<std::uint32_t> (colours[3].m_args[0]), 0xFFED1C24u);
}

// Bytes become characters; the upper half goes to the private-use area.
TEST_F (CArtistTest, MakeString)
{
    const auto text = CArtist::MakeString ("\x41\xA7");
    ASSERT_EQ (text.length(), 2);
    EXPECT_EQ (text[0], 'A');
    EXPECT_EQ (text[1], 0xF0A7);
    EXPECT_TRUE (CArtist::MakeString (nullptr).isEmpty());
}

// ---------------------------------------------------------------------------
// Glyphs and text

// Chord roots: the token must end the text or a word; flats are tried first;
// the text after the glyph is the text after the token that was found.
TEST_F (CArtistTest, TextWithAccidental)
{
    const struct
    {
        const char* m_pText;
        int m_justify;
        bool m_bLarge;
        std::vector<juce::String> m_texts;   // TextLeft calls, in order
        int m_glyph;                         // 0: none
        double m_rise;
        double m_x;                          // of the first text
        double m_musicSize;
    } cases[] = {
        { "Bb7", 0, false, { "B", "7" }, 0xE260, 6, 100, 31.2 },
        { "Bb7", 1, false, { "B", "7" }, 0xE260, 6, 88, 31.2 },     // width 30 - 10 / 2 = 25, half 12
        { "Bb7", 2, false, { "B", "7" }, 0xE260, 6, 75, 31.2 },
        { "Bb", 0, true, { "B" }, 0xE260, 4, 100, 33.6 },
        { "F# maj7", 0, false, { "F", " maj7" }, 0xE262, 13, 100, 31.2 },
        { "F# maj7", 0, true, { "F", " maj7" }, 0xE262, 12, 100, 33.6 },
        { "Ab m", 0, false, { "A", " m" }, 0xE260, 6, 100, 31.2 },
        { "Eb F#", 0, false, { "E", " F#" }, 0xE260, 6, 100, 31.2 },
        { "ab Ab", 0, false, { "ab A" }, 0xE260, 6, 100, 31.2 },    // not "ab A" + flat + " Ab"
        { "Abm", 0, false, { "Abm" }, 0, 0, 100, 0 },
        { "F#maj7", 2, false, { "F#maj7" }, 0, 0, 40, 0 },
        { "Bb", 0, false, { "B" }, 0xE260, 6, 100, 31.2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.m_pText << " justify " << c.m_justify << " large " << c.m_bLarge);
        m_artist.SetFont (ARIAL, 24.0f, 0, 0);
        m_artist.Clear();

        m_artist.DrawTextWithAccidental (100.0f, 200.0f, c.m_pText, { ARIAL, 24, 0, 0 }, c.m_justify, c.m_bLarge);
        EXPECT_EQ (HasAccidentalToken (c.m_pText), c.m_glyph != 0);

        const auto texts = At ("TextLeft", 1);
        ASSERT_EQ (texts.size(), c.m_texts.size()) << m_artist.Dump();
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ (texts[i].m_text, c.m_texts[i]);
        EXPECT_DOUBLE_EQ (texts[0].m_args[0], c.m_x);

        const auto glyphs = At ("DrawGlyph", 1);
        if (c.m_glyph == 0)
        {
            EXPECT_TRUE (glyphs.empty());
            continue;
        }

        // The glyph sits the gap (24 / 12 = 2) after the head, raised; the rest follows it.
        ASSERT_EQ (glyphs.size(), 1u);
        const double headWidth = 10.0 * texts[0].m_text.length();
        ExpectArgs (glyphs[0], { c.m_x + headWidth + 2, 200 - c.m_rise, (double) c.m_glyph });
        if (texts.size() > 1)
        {
            EXPECT_DOUBLE_EQ (texts[1].m_args[0], c.m_x + headWidth + 2 + 10);
        }

        ExpectArgs (At ("SetFont", 1).at (0), { MUSIC, c.m_musicSize, 0 });
        EXPECT_EQ (m_artist.GetFontInfo().m_id, ARIAL);   // the text font is back
    }
}

// A glyph repeated along a line fills the distance; a glyph under a unit wide draws nothing.
TEST_F (CArtistTest, GlyphLine)
{
    m_artist.SetCharWidth (0xEAA4, 10.0f);
    CPoint from { 100, 50 }, to { 0, 50 };
    EXPECT_EQ (m_artist.DrawGlyphLine (from, to, 0xEAA4), 100);

    const auto texts = m_artist.Named ("DrawRotatedText");
    ASSERT_EQ (texts.size(), 1u);
    EXPECT_EQ (texts[0].m_text.length(), 10);
    ExpectArgs (texts[0], { 0, 50, 0 });          // drawn from the left point
    EXPECT_EQ (from, (CPoint { 100, 50 }));       // the caller's points are not swapped

    m_artist.Clear();
    CPoint a { 0, 0 }, b { 100, 100 };
    m_artist.DrawGlyphLine (a, b, 0xEAA4);
    ExpectArgs (m_artist.Named ("DrawRotatedText").at (0), { 0, 0, 45 });

    m_artist.Clear();
    m_artist.SetCharWidth (0xEAA5, 0.5f);
    EXPECT_EQ (m_artist.DrawGlyphLine (a, b, 0xEAA5), 1);
    EXPECT_FALSE (Has ("DrawRotatedText"));

    // Code 0 is a plain line as thick as a thin bar line glyph.
    m_artist.Clear();
    m_artist.SetCharWidth (0xE030, 3.0f);
    EXPECT_EQ (m_artist.DrawGlyphLine (from, to, 0), 100);
    ExpectArgs (m_artist.Named ("DrawThickLine").at (0), { 0, 50, 100, 50, 3 });
}

// A brace is the brace glyph sized to the height and fitted to the width.
TEST_F (CArtistTest, Brace)
{
    m_artist.DrawBrace (10, 100, 100, 12);
    EXPECT_EQ (m_artist.m_calls.size(), 1u) << m_artist.Dump();   // only the call itself

    m_artist.Clear();
    m_artist.DrawBrace (10, 100, 230, 12);
    std::vector<std::string> names;
    for (const auto& call : m_artist.m_calls)
        if (call.m_depth == 1)
            names.push_back (call.m_name);
    EXPECT_EQ (names, (std::vector<std::string> { "PushFont", "SaveState", "SetFont", "FitTextWidth", "TextLeft",
                                                  "RestoreState", "PopFont" }));
    ExpectArgs (At ("SetFont", 1).at (0), { MUSIC, 100, 0 });
    ExpectArgs (At ("FitTextWidth", 1).at (0), { 12 });
    ExpectArgs (At ("TextLeft", 1).at (0), { 10, 229 });
    EXPECT_EQ (m_artist.GetFontState().m_height, 18.0f);
}

// Short note values are a quarter glyph, a flag and stacked internal flags.
TEST_F (CArtistTest, NoteSymbols)
{
    m_artist.SetCharWidth (0xE0A4, 12.0f);

    m_artist.DrawNoteSymbol (50.0f, 100, 2, false);
    ExpectArgs (At ("DrawGlyph", 1).at (0), { 50, 100, 0xE1D4 });

    // 64th, stem down: flag at trunc(100 - 34.8) + 12, internal flags 8 further down each.
    m_artist.Clear();
    m_artist.DrawNoteSymbol (50.5f, 100, 7, false);
    auto glyphs = At ("DrawGlyph", 1);
    ASSERT_EQ (glyphs.size(), 1u);
    ExpectArgs (glyphs[0], { 50.5, 100, 0xE1D6 });
    auto nudged = At ("DrawGlyphNudged", 1);
    ASSERT_EQ (nudged.size(), 3u);
    ExpectArgs (nudged[0], { 50, 77, 0xE243, 0 });
    ExpectArgs (nudged[1], { 50, 85, 0xE251, 0 });
    ExpectArgs (nudged[2], { 50, 93, 0xE251, 0 });

    // 32nd, stem up: half a width lower start, flags at the stem's right.
    m_artist.Clear();
    m_artist.DrawNoteSymbol (50.0f, 100, 6, true);
    nudged = At ("DrawGlyphNudged", 1);
    ASSERT_EQ (nudged.size(), 2u);
    ExpectArgs (nudged[0], { 61, 71, 0xE242, 1 });
    ExpectArgs (nudged[1], { 61, 63, 0xE250, 1 });
}

// Groove look: glyphs on odd positions move by the note nudge.
TEST_F (CArtistTest, NudgedGlyphsInTheGrooveLook)
{
    gNoteNudge = 2.5f;
    m_artist.DrawGlyphNudged (11.0f, 20, 0xE242, true);
    m_artist.m_bGroove = true;
    m_artist.DrawGlyphNudged (11.0f, 20, 0xE242, true);
    m_artist.DrawGlyphNudged (10.0f, 21, 0xE242, false);
    m_artist.DrawGlyphNudged (10.0f, 20, 0xE242, false);

    const auto glyphs = At ("DrawGlyph", 1);
    ASSERT_EQ (glyphs.size(), 4u);
    EXPECT_DOUBLE_EQ (glyphs[0].m_args[1], 20);
    EXPECT_DOUBLE_EQ (glyphs[1].m_args[1], 22.5);
    EXPECT_DOUBLE_EQ (glyphs[2].m_args[1], 18.5);
    EXPECT_DOUBLE_EQ (glyphs[3].m_args[1], 20);
}

// Clefs, rests, dots and table glyphs; unknown indexes draw nothing.
TEST_F (CArtistTest, ClefsRestsAndTableGlyphs)
{
    m_artist.SetFont (ARIAL, 12.0f, 0, 0);
    m_artist.DrawClef (0.0f, 50.0f, 13, 40);
    m_artist.DrawClef (0.0f, 50.0f, 0, 40);
    m_artist.DrawClef (0.0f, 50.0f, 1, 0);

    const auto fonts = At ("SetFont", 1);
    ASSERT_EQ (fonts.size(), 5u) << m_artist.Dump();
    ExpectArgs (fonts[0], { MUSIC, 17 });   // tablature: 40 x 0.425
    ExpectArgs (fonts[1], { MUSIC, 12 });   // the music font at the earlier height
    ExpectArgs (fonts[2], { MUSIC, 30 });   // 40 x 0.75
    ExpectArgs (fonts[3], { MUSIC, 12 });
    ExpectArgs (fonts[4], { MUSIC, 12 });   // size 0 keeps the height

    const auto clefs = At ("DrawGlyph", 1);
    ASSERT_EQ (clefs.size(), 3u);
    EXPECT_EQ (clefs[0].m_args[2], 0xE06D);
    EXPECT_EQ (clefs[1].m_args[2], 0xE050);
    EXPECT_EQ (clefs[2].m_args[2], 0xE062);

    m_artist.Clear();
    m_artist.DrawRest (1.0f, 2, 3);
    m_artist.DrawAugDot (1.0f, 2);
    m_artist.DrawTableGlyph (1.0f, 2, 2);
    m_artist.DrawTableGlyph (1.0f, 2, 14);
    m_artist.DrawTableGlyph (1.0f, 2, 11);    // the placeholder value 1 is not a glyph
    m_artist.DrawTableGlyph (1.0f, 2, 400);
    m_artist.DrawRest (1.0f, 2, 9);
    m_artist.DrawClef (0.0f, 0.0f, 14, 40);

    std::vector<int> codes;
    for (const auto& call : At ("DrawGlyph", 1))
        codes.push_back (static_cast<int> (call.m_args[2]));
    EXPECT_EQ (codes, (std::vector<int> { 0xE4E5, 0xE1E7, 0xE260, 0xE4E4 }));
}

// Music symbols from U+E520 report tighter bounds in the music font.
TEST_F (CArtistTest, CharMetrics)
{
    const struct
    {
        int m_code;
        float m_ascent, m_descent;
    } cases[] = {
        { 0xE4C0, 16, 4 },
        { 0xE520, 16, 2 },
        { 0xE880, 4, 0 },
        { 0xE83D, 4, 0 },
        { 0xE83E, 16, 2 },
    };

    for (const auto& c : cases)
    {
        TFontMetrics m;
        m_artist.GetCharMetrics (m, static_cast<std::uint16_t> (c.m_code));
        EXPECT_FLOAT_EQ (m.m_ascent, c.m_ascent) << std::hex << c.m_code;
        EXPECT_FLOAT_EQ (m.m_descent, c.m_descent) << std::hex << c.m_code;
        EXPECT_FLOAT_EQ (m.m_charWidth, 10.0f);
    }

    m_artist.SetTextFont();
    TFontMetrics m;
    m_artist.GetCharMetrics (m, 0xE880);
    EXPECT_FLOAT_EQ (m.m_descent, 4.0f);
}

// ---------------------------------------------------------------------------
// Lines

// Five lines a rounded spacing apart, or one line per set bit of the mask.
TEST_F (CArtistTest, StaffLines)
{
    const struct
    {
        int m_mask;
        std::vector<double> m_ys;
    } cases[] = {
        { 0x07C0, { 84, 92, 100, 108, 116 } },
        { 0x0001, { 164 } },
        { 0x8001, { 44, 164 } },
        { 0x0000, {} },
    };

    for (const auto& c : cases)
    {
        m_artist.Clear();
        m_artist.DrawStaffLines (10.0f, 100.0f, 300.0f, c.m_mask == 0x07C0 ? 8.4f : 8.0f,
                                 static_cast<std::int16_t> (c.m_mask), 1.5f);
        std::vector<double> ys;
        for (const auto& call : At ("FillRectF", 1))
        {
            ys.push_back (call.m_args[1]);
            ExpectArgs (call, { 10, call.m_args[1], 300, 1.5 });
        }
        EXPECT_EQ (ys, c.m_ys) << std::hex << c.m_mask;
    }
}

// Ledger lines start at the sixth position out and step a space further.
TEST_F (CArtistTest, LedgerLines)
{
    const struct
    {
        int m_position;
        std::vector<double> m_ys;
    } cases[] = {
        { 5, {} }, { -5, {} }, { 6, { 76 } }, { 7, { 76 } }, { 8, { 76, 68 } },
        { -6, { 124 } }, { -7, { 124 } }, { -8, { 124, 132 } }, { 11, { 76, 68, 60 } },
    };

    for (const auto& c : cases)
    {
        m_artist.Clear();
        m_artist.DrawLedgerLines (50.0f, 100, c.m_position, 8.0f, 12, 0.1f);
        std::vector<double> ys;
        for (const auto& call : At ("FillRectF", 1))
        {
            ys.push_back (call.m_args[1]);
            ExpectArgs (call, { 46, call.m_args[1], 20, 0.25 });   // g = 13 / 3; thickness at least 0.25
        }
        EXPECT_EQ (ys, c.m_ys) << "position " << c.m_position;
    }

    m_artist.Clear();
    m_artist.m_bGroove = true;
    m_artist.DrawLedgerLines (50.0f, 100, 6, 8.0f, 12, 2.0f);
    ExpectArgs (At ("FillRoundedRectF", 1).at (0), { 46, 76, 20, 2, 2 });
}

// Bar lines by kind and alignment; the heavy bar is one unit wider on paper.
TEST_F (CArtistTest, Barlines)
{
    m_artist.SetCharWidth (0xE034, 6.0f);   // heavy width 6, half 3

    // Thin then heavy, right-aligned: the heavy bar ends at x, the thin line 3 + thin before it.
    m_artist.DrawBarline (200.0f, 10.0f, 90.0f, 3, 2, 1.5f);
    ExpectArgs (At ("FillRect", 1).at (0), { 194, 10, 6, 81 });
    ExpectArgs (At ("DrawVBar", 1).at (0), { 189.5, 10, 90, 1.5, 0 });

    m_artist.Clear();
    m_artist.DrawBarline (200.0f, 10.0f, 90.0f, 2, 0, 1.5f);
    ExpectArgs (At ("FillRect", 1).at (0), { 200, 10, 6, 81 });
    ExpectArgs (At ("DrawVBar", 1).at (0), { 209, 10, 90, 1.5, 0 });

    m_artist.Clear();
    m_artist.DrawBarline (200.0f, 10.0f, 90.0f, 4, 1, 1.5f);
    ExpectArgs (At ("FillRect", 1).at (0), { 197, 10, 6, 81 });

    m_artist.Clear();
    gPrinting = true;
    m_artist.DrawBarline (200.0f, 10.0f, 90.0f, 7, 0, 1.5f);
    gPrinting = false;
    ExpectArgs (At ("FillRect", 1).at (0), { 200, 10, 7, 81 });
    ExpectArgs (At ("DrawVBar", 1).at (0), { 210, 10, 90, 1.5, 0 });

    m_artist.Clear();
    m_artist.DrawBarline (200.0f, 10.0f, 90.0f, 1, 2, 1.5f);
    const auto doubles = At ("DrawVBar", 1);
    ASSERT_EQ (doubles.size(), 2u);
    ExpectArgs (doubles[0], { 200, 10, 90, 1.5, 2 });
    ExpectArgs (doubles[1], { 194, 10, 90, 1.5, 2 });   // trunc(2 x 1.5 + 3) to the left

    m_artist.Clear();
    m_artist.DrawBarline (200.0f, 10.0f, 90.0f, 8, 1, 1.5f);
    ExpectArgs (At ("DrawVBar", 1).at (0), { 200, 10, 90, 6, 1 });

    m_artist.Clear();
    m_artist.DrawBarline (200.0f, 10.0f, 90.0f, 9, 1, 1.5f);
    const auto brackets = At ("DrawGlyph", 1);
    ASSERT_EQ (brackets.size(), 2u);
    ExpectArgs (brackets[0], { 197, 10, 0xE003 });
    ExpectArgs (brackets[1], { 197, 90, 0xE004 });

    for (int kind : { 5, 6, 11, -1 })
    {
        m_artist.Clear();
        m_artist.DrawBarline (200.0f, 10.0f, 90.0f, kind, 0, 1.5f);
        EXPECT_EQ (m_artist.m_calls.size(), 1u) << "kind " << kind;
    }
}

// Styled lines: dashes start and end on a dash; dots are evenly spread; short lines draw nothing.
TEST_F (CArtistTest, StyledLines)
{
    m_artist.DrawStyledLine (0.0f, 10.0f, 100.0f, 10.0f, 3, 1.0f);
    const auto dashes = At ("DrawThickLine", 1);
    ASSERT_EQ (dashes.size(), 8u);   // n = 16 is even, 15 steps, dashes on the odd ones
    ExpectArgs (dashes[0], { 0, 10, 100.0 / 15, 10, 1 });
    ExpectArgs (dashes[7], { 1400.0 / 15, 10, 100, 10, 1 });

    m_artist.Clear();
    m_artist.DrawStyledLine (0.0f, 10.0f, 100.0f, 10.0f, 2, 1.0f);
    const auto dots = At ("FillEllipse", 1);
    ASSERT_EQ (dots.size(), 16u);    // v = 99, n = 15, 16 points
    ExpectArgs (dots[0], { 0, 10, 1.5, 1.5 });
    ExpectArgs (dots[15], { 99, 10, 1.5, 1.5 });

    m_artist.Clear();
    m_artist.DrawStyledLine (0.0f, 0.0f, 1.0f, 0.0f, 3, 1.0f);
    m_artist.DrawStyledLine (0.0f, 0.0f, 0.0f, 0.0f, 0, 1.0f);
    EXPECT_EQ (m_artist.m_calls.size(), 2u);

    m_artist.Clear();
    m_artist.DrawStyledLine (0.0f, 0.0f, 50.0f, 0.0f, 0, 2.0f);
    m_artist.DrawStyledLine (0.0f, 0.0f, 50.0f, 0.0f, 1, 2.0f);
    EXPECT_EQ (At ("DrawThickLine", 1).size(), 1u);
    EXPECT_EQ (At ("DrawDashedLine", 1).size(), 1u);
}

// Beams are cut to their stems, secondary beams move down by a level, fanned ends a third as far.
TEST_F (CArtistTest, Beams)
{
    CPoint start { 0, 0 }, end { 100, 50 }, left { -10, 0 }, right { 80, 0 };
    m_artist.DrawBeam (start, end, left, right, 5, false, false, 0, 0, false, false);
    EXPECT_EQ (left, (CPoint { 0, 0 }));
    EXPECT_EQ (right, (CPoint { 80, 40 }));
    ExpectArgs (At ("FillPath", 1).at (0), { 0, 0.5, 80.25, 45 });

    m_artist.Clear();
    left = start;
    right = end;
    m_artist.DrawBeam (start, end, left, right, 5, false, false, 1, 2, false, false);
    EXPECT_EQ (left.m_y, 0 + 7);         // (5 + 2) x level 1 on both ends: a parallel beam
    EXPECT_EQ (right.m_y, 50 + 7);

    // A feathered end moves a third as far, the other end the whole depth.
    left = start;
    right = end;
    m_artist.DrawBeam (start, end, left, right, 5, false, false, 1, 2, true, false);
    EXPECT_EQ (left.m_y, 0 + 7);
    EXPECT_EQ (right.m_y, 50 + 2);
    left = start;
    right = end;
    m_artist.DrawBeam (start, end, left, right, 5, false, false, 3, 2, false, true);
    EXPECT_EQ (left.m_y, 0 + 7);
    EXPECT_EQ (right.m_y, 50 + 21);

    m_artist.Clear();
    gPrinting = true;
    CPoint l2 = start, r2 = end;
    m_artist.DrawBeamPoints (start, end, l2, r2, 5, false, false);
    gPrinting = false;
    ExpectArgs (At ("FillPath", 2).at (0), { 0, 0, 100.25, 55 });
}

// Handles are at most 12 x 12 on white; no white while dragging; nothing on paper.
TEST_F (CArtistTest, Handles)
{
    m_artist.DrawHandle (50, 50, 10, true);
    const auto rects = At ("FillRect", 1);
    ASSERT_EQ (rects.size(), 2u);
    ExpectArgs (rects[0], { 44, 44, 12, 12 });
    ExpectArgs (rects[1], { 44, 44, 12, 12 });
    EXPECT_EQ (static_cast<std::uint32_t> (At ("SetColour", 1).at (0).m_args[0]), 0xFFFFFFFFu);

    m_artist.Clear();
    gDragging = true;
    m_artist.DrawHandle (50, 50, 3, false);
    EXPECT_FALSE (Has ("SetColour"));
    EXPECT_FALSE (Has ("FillRect"));
    ExpectArgs (At ("DrawRect", 1).at (0), { 47, 47, 6, 6, 1 });

    m_artist.Clear();
    gPrinting = true;
    m_artist.DrawHandle (50, 50, 10, true);
    EXPECT_EQ (m_artist.m_calls.size(), 1u);
}

// Enclosures grow by half the thickness; a filled triangle is not stroked; unknown shapes draw nothing.
TEST_F (CArtistTest, Enclosures)
{
    m_artist.DrawEnclosure ({ 10, 20, 100, 40 }, 0, 0.0f, 1, 0.0f, 2.0f, false);
    ExpectArgs (At ("StrokePath", 1).at (0), { 9, 19, 102, 42, 1, 2, 0, 0 });

    m_artist.Clear();
    m_artist.DrawEnclosure ({ 10, 20, 100, 40 }, 5, 0.0f, 0, 1.0f, 2.0f, true);
    EXPECT_TRUE (Has ("FillPath"));
    EXPECT_FALSE (Has ("StrokePath"));

    m_artist.Clear();
    m_artist.DrawEnclosure ({ 10, 20, 100, 40 }, 3, 0.0f, 0, 0.0f, 2.0f, false);
    EXPECT_EQ (m_artist.m_calls.size(), 1u);
}

// Arc curves become cubic curves with handles half the control distance in.
TEST_F (CArtistTest, ArcCurves)
{
    m_artist.DrawArcCurve ({ 0, 100, 41, -20, 200, 100 }, 3.0f, 2.0f, 1);
    ExpectArgs (At ("DrawCurve", 1).at (0), { 0, 100, 20, -20, 180, -20, 200, 100, 3, 2, 1 });
}

// Layout markers draw through gArtist in translucent steel blue, inside a saved state.
TEST_F (CArtistTest, LayoutMarkers)
{
    DrawLayoutMarker (100.0f, 200.0f, 2.0f, 5, 1.0f);

    std::vector<std::string> names;
    for (const auto& call : m_artist.TopLevel())
        names.push_back (call.m_name);
    EXPECT_EQ (names, (std::vector<std::string> { "SaveGraphicsState", "SetColour", "DrawHBar", "DrawVBar",
                                                  "RestoreGraphicsState" }));
    EXPECT_EQ (static_cast<std::uint32_t> (m_artist.Named ("SetColour").at (0).m_args[0]), 0x404682B4u);
    ExpectArgs (m_artist.Named ("DrawHBar").at (0), { 100, 200, 106, 1, 0 });

    m_artist.Clear();
    DrawLayoutMarker (100.0f, 200.0f, 2.0f, 0, 1.0f);
    ExpectArgs (m_artist.Named ("DrawArrowHead").at (0), { 88, 200, 76, 200, 14, 12, 0, 1 });
}
