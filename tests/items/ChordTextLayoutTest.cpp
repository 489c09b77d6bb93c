// Chord names set in pieces on the recording artist: roles and their
// sizes, the accidental and sign glyphs, stacked alterations, 6/9, the
// bass, the bound of the run, and drawing a run.

#include "items/ChordTextLayout.h"
#include "model/score/CScore.h"
#include "render/ChordNames.h"
#include "render/FontTable.h"
#include "support/CRecordingArtist.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
    // Every role a size of its own, on the baseline, a text font at 20.
    class ChordTextLayoutTest : public ::testing::Test
    {
    protected:
        static constexpr float BASE = 20.0f;
        // Role scales: major 100, minor 70, major7 60, sus 50, aug 40, alterations 90.
        static constexpr int SCALES[NUM_CHORD_ROLES] = { 100, 70, 60, 50, 40, 90 };

        void SetUp() override
        {
            m_savedArtist = gArtist;
            gArtist = &m_artist;
            m_artist.SetFontInfo (TFontInfo { 3, 20, 0, 0 });
            for (int r = 0; r < NUM_CHORD_ROLES; ++r)
            {
                m_score.m_settings.chordScale[r] = static_cast<std::int16_t> (SCALES[r]);
                m_score.m_settings.chordBaseline[r] = 0;
            }
            ResetChordSettings();
        }
        void TearDown() override
        {
            gArtist = m_savedArtist;
            ResetChordSettings();
        }

        // The glyphs of a text laid out as the name's parts split it.
        std::vector<TChordGlyph> Layout (const juce::String& text, const CScore* score)
        {
            juce::String root;
            juce::String suffix;
            juce::String bass;
            ParseChordName (text, root, suffix, bass);
            m_width = LayoutChordText (BASE, text, m_run.data(), root, bass, score);
            std::vector<TChordGlyph> glyphs;
            for (const TChordGlyph& g : m_run)
            {
                if (g.code == 0)
                    break;
                glyphs.push_back (g);
            }
            return glyphs;
        }

        // The codes of a run as a text, music glyphs as "<E262>".
        static juce::String Codes (const std::vector<TChordGlyph>& glyphs)
        {
            juce::String text;
            for (const TChordGlyph& g : glyphs)
                text << (g.code >= 0xE000 ? "<" + juce::String::toHexString (g.code).toUpperCase() + ">"
                                          : juce::String::charToString (static_cast<juce::juce_wchar> (g.code)));
            return text;
        }

        // The size of a role's text.
        static int RoleSize (TChordRole role) { return static_cast<int> (BASE * SCALES[static_cast<int> (role)] / 100.0f + 0.5f); }

        CRecordingArtist m_artist;
        CArtist* m_savedArtist = nullptr;
        CScore m_score;
        std::array<TChordGlyph, CHORD_RUN_LENGTH> m_run {};
        int m_width = 0;
    };
}

// C in role major, the sharp glyph 1.1 times the size, m7 in role minor.
TEST_F (ChordTextLayoutTest, RootAccidentalAndMinorRun)
{
    const std::vector<TChordGlyph> g = Layout ("C#m7", &m_score);
    ASSERT_EQ (Codes (g), "C<E262>m7");
    EXPECT_EQ (g[0].font.m_size, 20);
    EXPECT_EQ (g[0].font.m_id, 3);
    EXPECT_EQ (g[1].font.m_size, 22);
    EXPECT_EQ (g[1].font.m_id, gMusicFont.m_id);
    EXPECT_LT (g[1].y, 0) << "a sharp sits above the baseline";
    EXPECT_EQ (g[2].font.m_size, RoleSize (TChordRole::minor));
    EXPECT_EQ (g[3].font.m_size, RoleSize (TChordRole::minor));
    EXPECT_GT (g[2].x, g[1].x);
    EXPECT_EQ (m_run[g.size()].x, m_width) << "the end record carries the width";
    EXPECT_GE (m_width, g[3].x + 10);

    // A raised role lifts its text to the top of the base letters.
    m_score.m_settings.chordBaseline[static_cast<int> (TChordRole::minor)] = 1;
    const std::vector<TChordGlyph> raised = Layout ("C#m7", &m_score);
    EXPECT_EQ (raised[2].y, -6);
    EXPECT_EQ (raised[0].y, 0);
}

TEST_F (ChordTextLayoutTest, MajorSeventhSignAndLetters)
{
    std::vector<TChordGlyph> g = Layout ("C^7", &m_score);
    EXPECT_EQ (Codes (g), "C<E873>7");
    EXPECT_EQ (g[1].font.m_size, static_cast<int> (BASE * 0.6f * 1.35f + 0.5f)) << "1.35 times the major7 role";
    EXPECT_EQ (g[2].font.m_size, RoleSize (TChordRole::major7));

    m_score.m_settings.omitMaj7 = true;
    g = Layout ("C^7", &m_score);
    EXPECT_EQ (Codes (g), "C<E873>") << "the 7 after the sign is left out";
    g = Layout ("Cmaj7", &m_score);
    EXPECT_EQ (Codes (g), "Cmaj7") << "only the sign becomes a glyph";
    EXPECT_EQ (g[1].font.m_size, RoleSize (TChordRole::major7));

    // Without an extension the sign stays in role major and sits higher.
    g = Layout ("C^", &m_score);
    EXPECT_EQ (Codes (g), "C<E873>");
    EXPECT_EQ (g[1].font.m_size, static_cast<int> (BASE * 1.35f + 0.5f));
    EXPECT_LT (g[1].y, 0);
}

// Two alterations after a space stand one above the other at 58 percent.
TEST_F (ChordTextLayoutTest, StackedAlterations)
{
    m_score.m_settings.chordSpelling[static_cast<int> (TChordRole::alterations)] = 1;
    const std::vector<TChordGlyph> g = Layout ("C7 b9 #11", &m_score);
    ASSERT_EQ (Codes (g), "C7<E260>9<E262>11");
    const int stackSize = static_cast<int> (BASE * 0.58f + 0.5f);
    EXPECT_EQ (g[3].font.m_size, stackSize);
    EXPECT_EQ (g[5].font.m_size, stackSize);
    EXPECT_EQ (g[6].font.m_size, stackSize);
    EXPECT_NEAR (g[2].x, g[4].x, 1) << "both alterations start at the stack's x (a flat a little left)";
    EXPECT_GT (g[3].y, g[5].y) << "the first alteration is the lower one";
    EXPECT_EQ (g[3].y - g[5].y, static_cast<int> (BASE * 0.58f * 1.2f + 0.5f)) << "one stack unit and the two shifts apart";

    // Not stacked: one after the other in the alterations role.
    m_score.m_settings.chordSpelling[static_cast<int> (TChordRole::alterations)] = 0;
    const std::vector<TChordGlyph> flat = Layout ("C7 b9 #11", &m_score);
    ASSERT_EQ (Codes (flat), "C7<E260>9<E262>11");
    EXPECT_GT (flat[4].x, flat[3].x);
    EXPECT_EQ (flat[3].font.m_size, RoleSize (TChordRole::alterations));

    // With the alterations switch of "Parentheses" they are enclosed.
    m_score.m_settings.parenAlterations = true;
    EXPECT_EQ (Codes (Layout ("C7 b9 #11", &m_score)), "C7(<E260>9<E262>11)");
}

TEST_F (ChordTextLayoutTest, SixNineDiminishedAndBass)
{
    std::vector<TChordGlyph> g = Layout ("C6/9", &m_score);
    ASSERT_EQ (Codes (g), "C6/9");
    EXPECT_EQ (g[3].font.m_size, RoleSize (TChordRole::major)) << "the 9 of 6/9 is suffix, not a full-size bass";
    EXPECT_EQ (g[1].y, g[3].y);

    g = Layout ("Cdim7", &m_score);
    ASSERT_EQ (Codes (g), "Cdim7");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ (g[static_cast<std::size_t> (i)].font.m_size, RoleSize (TChordRole::aug)) << i;

    g = Layout ("Co7", &m_score);
    ASSERT_EQ (Codes (g), "C<E870>7");
    EXPECT_EQ (g[1].font.m_size, static_cast<int> (BASE * 0.4f * 1.25f + 0.5f));
    EXPECT_EQ (g[2].font.m_size, RoleSize (TChordRole::major));

    g = Layout ("C" + juce::String::charToString (CHORD_HALF_DIMINISHED_MARK) + "7", &m_score);
    EXPECT_EQ (Codes (g), "C<E871>7");

    // "/E" alone is a bass throughout, at full size.
    g = Layout ("/E", &m_score);
    ASSERT_EQ (Codes (g), "/E");
    EXPECT_EQ (g[0].font.m_size, 20);
    EXPECT_EQ (g[1].font.m_size, 20);

    g = Layout ("Am7/G", &m_score);
    ASSERT_EQ (Codes (g), "Am7/G");
    EXPECT_EQ (g[1].font.m_size, RoleSize (TChordRole::minor));
    EXPECT_EQ (g[3].font.m_size, 20) << "the slash and the bass at full size";
    EXPECT_EQ (g[4].font.m_size, 20);
}

TEST_F (ChordTextLayoutTest, ModifiersAndWithoutAScore)
{
    m_score.m_settings.parenModifiers = true;
    std::vector<TChordGlyph> g = Layout ("C7sus4", &m_score);
    ASSERT_EQ (Codes (g), "C7(sus4)");
    EXPECT_EQ (g[3].font.m_size, RoleSize (TChordRole::sus));

    // Without a score the last score's switches hold, every role at 90 %.
    g = Layout ("Cadd9", nullptr);
    ASSERT_EQ (Codes (g), "C(add9)");
    EXPECT_EQ (g[2].font.m_size, 18);
    ResetChordSettings();
    EXPECT_EQ (Codes (Layout ("Cadd9", nullptr)), "Cadd9");
}

// However long the text, the run keeps 255 glyphs and its end record.
TEST_F (ChordTextLayoutTest, LongTextStopsAtTheRunsEnd)
{
    juce::String text = "C";
    for (int i = 0; i < 133; ++i)
        text << "b9";
    text << "m7 " << juce::String::repeatedString ("#11 ", 40);
    ASSERT_GE (text.length(), 400);
    const std::vector<TChordGlyph> g = Layout (text, &m_score);
    EXPECT_EQ (g.size(), static_cast<std::size_t> (MAX_CHORD_GLYPHS));
    EXPECT_EQ (m_run[MAX_CHORD_GLYPHS].code, 0);
    EXPECT_GT (m_width, 0);
}

// Accidentals through the glyph operation, everything else as characters,
// each at the point plus its offsets; the font set only when it changes.
TEST_F (ChordTextLayoutTest, DrawingARun)
{
    Layout ("Bbm7", &m_score);
    m_artist.Clear();
    DrawChordGlyphs (100.0f, 50.0f, m_run.data());
    const std::vector<CRecordingArtist::TCall> glyphs = m_artist.Named ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_EQ (glyphs[0].m_args[2], 0xE260);
    EXPECT_DOUBLE_EQ (glyphs[0].m_args[0], 100.0 + m_run[1].x);
    EXPECT_DOUBLE_EQ (glyphs[0].m_args[1], 50.0 + m_run[1].y);
    std::vector<double> characters;
    for (const CRecordingArtist::TCall& call : m_artist.TopLevel())
        if (call.m_name == "DrawCharAt")
            characters.push_back (call.m_args[2]);
    EXPECT_EQ (characters, (std::vector<double> { 'B', 'm', '7' }));
    EXPECT_EQ (m_artist.Named ("SetFontInfo").size() + m_artist.Named ("SetFont").size() > 0, true);

    // Widths weighed by kind: letters whole, "#" and digits two thirds, "o" half.
    EXPECT_EQ (EstimateChordTextWidth ("C#m7"), static_cast<int> (10 + 20.0f / 3 + 10 + 20.0f / 3));
    EXPECT_EQ (EstimateChordTextWidth ("[Co]"), 35);
}
