// Drawing a chord frame on the recording artist: the nut and the fret
// label, open and muted strings, barres as arcs and as rounded bars, the
// name's baseline, and the frame's bounds and parentheses.

#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/ChordFrameDrawing.h"
#include "items/ChordTextLayout.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/CRecordingArtist.h"
#include "render/Palette.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
    // A six-string frame with its grid shown, drawn without a score (the
    // library's fonts: name 12, frets 7) at scale 100: strings and frets 5
    // apart, lines 1 wide, dots 3.5 across.
    class ChordFrameDrawingTest : public ::testing::Test
    {
    protected:
        // The grid's left edge: 200 less half of 25.
        static constexpr double LEFT = 187.5;

        void SetUp() override
        {
            m_savedArtist = gArtist;
            m_savedScore = gScore;
            m_savedChain = gChainScore;
            gArtist = &m_artist;
            gScore = nullptr;
            gChainScore = nullptr;
            ResetChordSettings();
            ResetGuitarLib();
            ResetPrefs();
            Frame().InitNew();
            Frame().m_alwaysShow = 1;
        }
        void TearDown() override
        {
            gArtist = m_savedArtist;
            gScore = m_savedScore;
            gChainScore = m_savedChain;
            ResetChordSettings();
        }

        CGuitarFrame& Frame() { return reinterpret_cast<CGuitarFrame&> (RawItems::Item (m_bytes)); }

        // Draws the frame at (200, 300) on a page (the anchor is the centre).
        int DrawFrame (bool drawName = true)
        {
            Frame().m_pageNumber = 0;
            m_artist.Clear();
            juce::Point<int> anchor { 200, 300 };
            const int centre = LayoutChordName (Frame(), anchor, 100, 100, drawName, nullptr);
            m_left = anchor.x;
            return centre;
        }

        // The calls of one name made by the drawing itself or below it.
        std::vector<CRecordingArtist::TCall> Calls (const std::string& name) const { return m_artist.Named (name); }

        // The characters drawn, in order.
        juce::String DrawnText() const
        {
            juce::String text;
            for (const CRecordingArtist::TCall& call : m_artist.m_calls)
                if (call.m_name == "DrawCharAt")
                    text << juce::String::charToString (static_cast<juce::juce_wchar> (call.m_args[2]));
            return text;
        }

        // The baseline of the first character drawn.
        double FirstCharY() const
        {
            for (const CRecordingArtist::TCall& call : m_artist.m_calls)
                if (call.m_name == "DrawCharAt")
                    return call.m_args[1];
            return -1.0;
        }

        CRecordingArtist m_artist;
        CArtist* m_savedArtist = nullptr;
        CScore* m_savedScore = nullptr;
        CScore* m_savedChain = nullptr;
        RawItems::TBytes m_bytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, 100);
        int m_left = 0;
    };
}

// The nut at start fret 0, the label "(capo + start fret + 1)fr" otherwise;
// six strings and five fret lines either way.
TEST_F (ChordFrameDrawingTest, NutOrFretLabel)
{
    EXPECT_EQ (DrawFrame (false), 200);
    EXPECT_EQ (m_left, 187) << "five string spaces of 5 centred on 200, written back whole";
    const std::vector<CRecordingArtist::TCall> rects = Calls ("FillRectF");
    // The nut, 6 strings, 5 fret lines.
    ASSERT_EQ (rects.size(), 12u);
    const double top = 300 - 4 * 5;
    EXPECT_DOUBLE_EQ (rects[0].m_args[1], top - 1.5) << "the nut stands on the top fret line";
    EXPECT_DOUBLE_EQ (rects[0].m_args[2], 25 + 1);
    EXPECT_DOUBLE_EQ (rects[0].m_args[3], 2.5);
    EXPECT_DOUBLE_EQ (rects[1].m_args[3], 21) << "a string runs over the grid";
    EXPECT_TRUE (Calls ("TextLeft").empty());

    Frame().m_startFret = 4;
    Frame().m_capo = 2;
    DrawFrame (false);
    const std::vector<CRecordingArtist::TCall> label = Calls ("TextLeft");
    ASSERT_EQ (label.size(), 1u);
    EXPECT_EQ (label[0].m_text, "7fr");
    EXPECT_DOUBLE_EQ (label[0].m_args[0], LEFT + 25 + 3);
    EXPECT_EQ (Calls ("FillRectF").size(), 11u) << "no nut";
}

// Frets are stored from the rightmost drawn string: the last entry is the
// leftmost string. -1 draws a cross above it, 0 a hollow circle.
TEST_F (ChordFrameDrawingTest, OpenAndMutedStrings)
{
    const std::int8_t frets[6] = { 0, 1, 0, 2, 3, CGuitarFrame::MUTED };   // C major
    std::memcpy (Frame().m_fretPos, frets, sizeof (frets));
    Frame().m_fingerPos[1] = 4;   // finger 3 under the second string from the left
    Frame().m_fingerPos[0] = CGuitarFrame::THUMB;
    DrawFrame (false);

    const std::vector<CRecordingArtist::TCall> cross = Calls ("DrawThickLine");
    ASSERT_EQ (cross.size(), 2u);
    const double y0 = 280 - 2.5;
    EXPECT_DOUBLE_EQ (std::min (cross[0].m_args[0], cross[0].m_args[2]), LEFT - 1.75);
    EXPECT_DOUBLE_EQ (std::max (cross[0].m_args[1], cross[0].m_args[3]), y0) << "the cross's bottom edge";

    std::vector<CRecordingArtist::TCall> hollow;
    std::vector<CRecordingArtist::TCall> dots;
    for (const CRecordingArtist::TCall& call : Calls ("DrawCircle"))
        (call.m_args[4] != 0 ? dots : hollow).push_back (call);
    ASSERT_EQ (hollow.size(), 2u);
    EXPECT_DOUBLE_EQ (hollow[0].m_args[0], LEFT + 3 * 5) << "the open G string, fourth from the left";
    EXPECT_DOUBLE_EQ (hollow[0].m_args[1], y0 - 1.75);
    ASSERT_EQ (dots.size(), 3u);
    EXPECT_DOUBLE_EQ (dots[0].m_args[0], LEFT + 5);
    EXPECT_DOUBLE_EQ (dots[0].m_args[1], 280 + 2 * 5 + 0.5 + 2.5) << "third fret row";

    ASSERT_EQ (Calls ("TextRight").size(), 1u);
    EXPECT_EQ (Calls ("TextRight")[0].m_text, "3");
    ASSERT_EQ (Calls ("TextCentred").size(), 1u);
    EXPECT_EQ (Calls ("TextCentred")[0].m_text, "T");
}

// A barre of fret 1 from the leftmost to the rightmost string over frets
// all at least 1: one arc at the nut, or with "solidBarre" one rounded bar
// through the dots.
TEST_F (ChordFrameDrawingTest, BarreArcAndSolidBar)
{
    const std::int8_t frets[6] = { 1, 1, 2, 3, 3, 1 };   // F major
    std::memcpy (Frame().m_fretPos, frets, sizeof (frets));
    Frame().m_barre[5] = 1;
    Frame().m_barre[0] = 1;
    DrawFrame (false);
    const std::vector<CRecordingArtist::TCall> arcs = Calls ("DrawCurve");
    ASSERT_EQ (arcs.size(), 1u);
    EXPECT_DOUBLE_EQ (arcs[0].m_args[0], static_cast<int> (LEFT)) << "curve points are whole units";
    EXPECT_DOUBLE_EQ (arcs[0].m_args[6], static_cast<int> (LEFT + 25));
    EXPECT_DOUBLE_EQ (arcs[0].m_args[1], 280 - 1) << "at the nut line";
    EXPECT_DOUBLE_EQ (arcs[0].m_args[7], 280 - 1);
    EXPECT_TRUE (Calls ("FillRoundedRectF").empty());

    gChordSettings.solidBarre = true;
    DrawFrame (false);
    EXPECT_TRUE (Calls ("DrawCurve").empty());
    const std::vector<CRecordingArtist::TCall> bars = Calls ("FillRoundedRectF");
    ASSERT_EQ (bars.size(), 1u);
    EXPECT_DOUBLE_EQ (bars[0].m_args[0], LEFT);
    EXPECT_DOUBLE_EQ (bars[0].m_args[2], 25 + 1);
    EXPECT_DOUBLE_EQ (bars[0].m_args[1] + bars[0].m_args[3] / 2, 280 + 0.5 + 2.5 + 0.5) << "through the first row's dots";

    // A barre that a lower fret interrupts ends before it; one that
    // reaches no string with its value draws nothing.
    gChordSettings.solidBarre = false;
    Frame().m_fretPos[2] = 0;
    DrawFrame (false);
    EXPECT_TRUE (Calls ("DrawCurve").empty());
}

// Without the grid the name's baseline is the anchor; a "j" on the
// baseline lifts the name by the gap (12 / 14, at least 1).
TEST_F (ChordFrameDrawingTest, NameBaseline)
{
    Frame().m_alwaysShow = 0;
    Frame().m_root = 7;
    Frame().m_chordType = 16;
    Frame().m_bass = 7;
    DrawFrame();
    EXPECT_EQ (DrawnText(), "G7");
    EXPECT_DOUBLE_EQ (FirstCharY(), 300);
    EXPECT_TRUE (Calls ("FillRectF").empty()) << "no grid";

    Frame().SetName ("Gmaj7");
    Frame().SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, true);
    DrawFrame();
    EXPECT_EQ (DrawnText(), "Gmaj7");
    EXPECT_DOUBLE_EQ (FirstCharY(), 299) << "set one gap higher";

    // Above a grid: the gap, the nut, a dot and the descent above its top.
    Frame().m_alwaysShow = 1;
    Frame().SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, false);
    DrawFrame();
    EXPECT_DOUBLE_EQ (FirstCharY(), static_cast<int> (280 - (1 + 1.5 + 3.5 + m_artist.m_metrics.m_descent + 1)));
}

TEST_F (ChordFrameDrawingTest, BassBelowAndParentheses)
{
    Frame().m_alwaysShow = 0;
    Frame().m_root = 9;
    Frame().m_chordType = 1;
    Frame().m_bass = 7;
    Frame().m_bassBelow = 1;
    for (int style = 0; style <= 2; ++style)
    {
        gChordSettings.belowStyle = style;
        DrawFrame();
        EXPECT_EQ (DrawnText(), "AmG") << "the upper line, then the bass; style " << style;
        if (style == 0)
            EXPECT_EQ (Calls ("FillRectF").size(), 1u) << "the rule";
        else
            EXPECT_EQ (Calls ("DrawThickLine").size(), 1u) << "the slash; style " << style;
    }

    Frame().m_bassBelow = 0;
    Frame().SetFrameFlag (CGuitarFrame::FLAG_SHOW_PAREN, true);
    DrawFrame();
    std::vector<double> glyphs;
    for (const CRecordingArtist::TCall& call : Calls ("DrawGlyph"))
        glyphs.push_back (call.m_args[2]);
    EXPECT_EQ (glyphs, (std::vector<double> { 0xE092, 0xE093 }));
}

// Without the grid and the score's "showFrames", a frame is as wide as its name.
TEST_F (ChordFrameDrawingTest, BoundsOfANameAlone)
{
    Frame().m_alwaysShow = 0;
    Frame().m_pageNumber = -1;
    Frame().SetName ("Dm7");
    CBarItem& item = Frame();
    juce::Rectangle<int> bounds;
    item.GetBounds (bounds);
    EXPECT_EQ (bounds.getWidth(), 30) << "three characters of 10";
    EXPECT_EQ (bounds.getHeight(), 12) << "the chord font's size";

    Frame().m_alwaysShow = 1;
    item.GetBounds (bounds);
    EXPECT_EQ (bounds.getWidth(), 30) << "the name is wider than the grid's 25";
    EXPECT_EQ (bounds.getHeight(), 5 / 2 + 5 * 5);
}

// A grid whose strings stand less than 2 apart is drawn faint: its lines in
// palette colour 11, open circles in 16, dots in 25; a selected frame on
// screen is not.
TEST_F (ChordFrameDrawingTest, TinyGridsAreFaint)
{
    const std::int8_t frets[6] = { 0, 1, 0, 2, 3, CGuitarFrame::MUTED };
    std::memcpy (Frame().m_fretPos, frets, sizeof (frets));
    Frame().m_pageNumber = 0;
    const auto colours = [this] {
        std::vector<juce::uint32> set;
        for (const CRecordingArtist::TCall& call : Calls ("SetColour"))
            set.push_back (static_cast<juce::uint32> (call.m_args[0]));
        return set;
    };
    const auto has = [] (const std::vector<juce::uint32>& set, int palette) {
        return std::find (set.begin(), set.end(), GetPaletteColour (palette).getARGB()) != set.end();
    };

    m_artist.Clear();
    juce::Point<int> anchor { 200, 300 };
    LayoutChordName (Frame(), anchor, 30, 100, false, nullptr);   // strings 1 apart
    const std::vector<juce::uint32> faint = colours();
    EXPECT_TRUE (has (faint, 11));
    EXPECT_TRUE (has (faint, 16));
    EXPECT_TRUE (has (faint, 25));

    m_artist.Clear();
    LayoutChordName (Frame(), anchor, 100, 100, false, nullptr);
    EXPECT_TRUE (colours().empty()) << "at full size the grid keeps the draw colour";

    Frame().SetSelected (true);
    m_artist.Clear();
    LayoutChordName (Frame(), anchor, 30, 100, false, nullptr);
    EXPECT_TRUE (colours().empty()) << "a selected frame shows in the selection colour";
}
