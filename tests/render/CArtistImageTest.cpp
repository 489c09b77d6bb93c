// The screen artist drawing into offscreen images with the real fonts: where
// the ink lands, how opaque it is, and a sheet of samples for a person to look at.

#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace
{
    // An artist bound to a white (or clear) image, with the program's fonts set up.
    class CArtistImageTest : public ::testing::Test
    {
    protected:
        // Starts a new image and binds the artist to it.
        void Begin (int width, int height, bool white)
        {
            m_drawing.reset();
            m_pGraphics.reset();
            m_image = juce::Image (juce::Image::ARGB, width, height, true);
            m_pGraphics = std::make_unique<juce::Graphics> (m_image);
            if (white)
                m_pGraphics->fillAll (juce::Colours::white);
            m_drawing.emplace (m_artist, *m_pGraphics);
            m_artist.SetColour (juce::Colours::black);
        }

        // Ends drawing so that the image can be read.
        void End()
        {
            m_drawing.reset();
            m_pGraphics.reset();
        }

        void TearDown() override { End(); }

        // Whether a pixel of a white image is dark.
        bool IsDark (int x, int y) const { return m_image.getPixelAt (x, y).getBrightness() < 0.25f; }

        CFontTestSetup m_fonts;
        CArtist m_artist;
        juce::Image m_image;
        std::unique_ptr<juce::Graphics> m_pGraphics;
        std::optional<CArtistScope> m_drawing;
    };

    // The inked pixels (alpha above a threshold) of an image.
    int CountInk (const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 100)
                    ++n;
        return n;
    }

    // The box around the inked pixels.
    juce::Rectangle<int> InkBounds (const juce::Image& image)
    {
        juce::Rectangle<int> box;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 100)
                    box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                        : box.getUnion (juce::Rectangle<int> (x, y, 1, 1));
        return box;
    }
}

// Staff lines leave dark rows exactly where the line positions say, and nowhere else.
TEST_F (CArtistImageTest, StaffLinesDarkenExactlyTheirRows)
{
    const struct
    {
        int m_mask;
        float m_thickness;
        std::set<int> m_rows;
    } cases[] = {
        { 0x07C0, 1.0f, { 80, 90, 100, 110, 120 } },
        { 0x07C0, 2.0f, { 80, 81, 90, 91, 100, 101, 110, 111, 120, 121 } },
        { 0x8001, 1.0f, { 30, 180 } },   // 7 spaces above the middle, and 8 below
        { 0x0100, 1.0f, { 100 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << std::hex << c.m_mask << std::dec << " thickness " << c.m_thickness);
        Begin (200, 200, true);
        m_artist.DrawStaffLines (10.0f, 100.0f, 180.0f, 10.0f, static_cast<std::int16_t> (c.m_mask), c.m_thickness);
        End();

        for (int y = 0; y < 200; ++y)
        {
            EXPECT_EQ (IsDark (100, y), c.m_rows.count (y) == 1) << "row " << y;
            if (c.m_rows.count (y) == 1)
            {
                EXPECT_TRUE (IsDark (10, y)) << "row " << y << " starts at x";
                EXPECT_FALSE (IsDark (9, y) || IsDark (190, y)) << "row " << y << " is 180 wide";
            }
        }
    }
}

// A bar thinner than 0.7 is drawn at that opacity, and the colour is opaque again afterwards.
TEST_F (CArtistImageTest, ThinBarIsDrawnAtItsThicknessAsOpacity)
{
    Begin (120, 100, false);
    m_pGraphics->addTransform (juce::AffineTransform::scale (10.0f));   // a page zoom: the bar covers whole pixels
    m_artist.DrawVBar (5.0f, 1.0f, 8.0f, 0.6f, 0);
    m_artist.FillRectF (8.0f, 1.0f, 1.0f, 1.0f);
    End();

    const auto bar = m_image.getPixelAt (52, 50);
    EXPECT_NEAR (bar.getAlpha(), 0.6 * 255, 2);
    EXPECT_EQ (m_image.getPixelAt (57, 50).getAlpha(), 0);
    EXPECT_EQ (m_image.getPixelAt (85, 15).getAlpha(), 255);
}

// A palette colour at half alpha reaches the pixels as 0x800000FF; EraseRect leaves black behind.
TEST_F (CArtistImageTest, PaletteColourAndEraseReachThePixels)
{
    Begin (60, 20, false);
    m_artist.SetPaletteColour (5, 0.5f);
    m_artist.FillRect ({ 0, 0, 20, 20 });
    m_artist.SetPaletteColour (1);
    m_artist.EraseRect ({ 20, 0, 20, 20 });
    m_artist.FillRect ({ 40, 0, 20, 20 });
    End();

    const auto half = m_image.getPixelAt (10, 10);
    EXPECT_EQ (half.getAlpha(), 0x80);
    EXPECT_EQ (half.getRed(), 0);
    EXPECT_EQ (half.getGreen(), 0);
    EXPECT_GE (half.getBlue(), 0xFC);   // unpremultiplied from 0x80

    EXPECT_EQ (m_image.getPixelAt (30, 10).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (m_image.getPixelAt (50, 10).getARGB(), 0xFF000000u);
}

// "Bb7" at 96 points: the letters where text puts them, the flat of the music
// font 96 / 12 = 8 units after the B and raised by 96 x 9 / 32 = 27, the 7
// right after the flat. (96 points so that the glyphs cover enough pixels.)
TEST_F (CArtistImageTest, TextWithFlatDrawsLettersAndRaisedFlat)
{
    ASSERT_TRUE (m_fonts.HasMusicFont());
    const TFontInfo font { gTextFont.m_id, 96, 0, 0 };
    constexpr int X = 20, BASELINE = 150, GAP = 8, RISE = 27;

    Begin (400, 200, false);
    m_artist.SetFontInfo (font);
    const int widthB = m_artist.GetStringWidth ("B");
    m_artist.DrawTextWithAccidental ((float) X, (float) BASELINE, "Bb7", font, 0, false);
    m_artist.SetMusicFont (96 * 1.3f, 0);
    const int widthFlat = m_artist.GetGlyphWidth (0xE260);
    End();
    const auto drawn = m_image;

    // The same three pieces drawn straight into an image, at the expected places.
    const auto musicFont = MakeArtistFont (gMusicFont.m_id, 96 * 1.3f, 0);
    const auto flat = juce::String::charToString (0xE260);
    juce::Image expected (juce::Image::ARGB, 400, 200, true);
    juce::Image flatOnly (juce::Image::ARGB, 400, 200, true);
    {
        juce::Graphics g (expected);
        g.setColour (juce::Colours::black);
        g.setFont (MakeFont (font));
        g.drawSingleLineText ("B", X, BASELINE);
        g.drawSingleLineText ("7", X + widthB + GAP + widthFlat, BASELINE);
        g.setFont (musicFont);
        g.drawSingleLineText (flat, X + widthB + GAP, BASELINE - RISE);

        juce::Graphics f (flatOnly);
        f.setColour (juce::Colours::black);
        f.setFont (musicFont);
        f.drawSingleLineText (flat, X + widthB + GAP, BASELINE - RISE);
    }

    EXPECT_GT (CountInk (flatOnly), 40) << "the flat comes from the music font";
    juce::Image flatOnBaseline (juce::Image::ARGB, 400, 200, true);
    {
        juce::Graphics f (flatOnBaseline);
        f.setColour (juce::Colours::black);
        f.setFont (musicFont);
        f.drawSingleLineText (flat, X + widthB + GAP, BASELINE);
    }
    EXPECT_NEAR (InkBounds (flatOnBaseline).getBottom() - InkBounds (flatOnly).getBottom(), RISE, 1)
        << "raised above the baseline";
    EXPECT_GT (InkBounds (flatOnly).getX(), X + widthB);

    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            if (std::abs (drawn.getPixelAt (x, y).getAlpha() - expected.getPixelAt (x, y).getAlpha()) > 40)
                ++differing;
    EXPECT_EQ (differing, 0);
    EXPECT_GT (CountInk (drawn), CountInk (flatOnly) + 400);
}

// Rotated text turns about its start point; the state is restored afterwards.
TEST_F (CArtistImageTest, RotatedTextTurnsAboutItsStart)
{
    Begin (100, 200, false);
    m_artist.SetFont (gTextFont.m_id, 20.0f, 0, 0);
    m_artist.DrawRotatedText ("HHHHH", 50.0f, 20.0f, 90);
    m_artist.FillRectF (0.0f, 190.0f, 10.0f, 10.0f);   // not rotated any more
    End();

    const auto ink = InkBounds (m_image.getClippedImage ({ 0, 0, 100, 180 }));
    EXPECT_GT (ink.getHeight(), 3 * ink.getWidth());
    EXPECT_NEAR (ink.getY(), 20, 3);
    EXPECT_GE (ink.getX(), 49);   // the letters' tops turn to the right of the start
    EXPECT_EQ (m_image.getPixelAt (5, 195).getAlpha(), 255);
}

// Clipping narrows drawing until the saved state is restored.
TEST_F (CArtistImageTest, ClipAndSavedStates)
{
    Begin (100, 100, false);
    m_artist.SaveState();
    EXPECT_TRUE (m_artist.ClipToRect ({ 10, 10, 20, 20 }));
    CRect clip;
    m_artist.GetClipBounds (clip);
    EXPECT_EQ (clip, (CRect { 10, 10, 20, 20 }));
    m_artist.FillRect ({ 0, 0, 100, 50 });
    m_artist.RestoreState();
    m_artist.FillRect ({ 0, 60, 100, 10 });
    EXPECT_FALSE (m_artist.ClipToRect ({ 200, 200, 5, 5 }));
    End();

    EXPECT_EQ (m_image.getPixelAt (15, 15).getAlpha(), 255);
    EXPECT_EQ (m_image.getPixelAt (35, 15).getAlpha(), 0);
    EXPECT_EQ (m_image.getPixelAt (90, 65).getAlpha(), 255);
}

// A glyph drawn through the font map is the mapped character of the music font.
TEST_F (CArtistImageTest, MusicGlyphsGoThroughTheFontMapAndFontLayer)
{
    ASSERT_TRUE (m_fonts.HasMusicFont());
    const auto drawGlyph = [this] (std::uint16_t code)
    {
        Begin (120, 160, false);
        m_artist.SetMusicFont (-1.0f, -1);
        m_artist.SetFontHeight (150.0f);
        m_artist.DrawGlyph (30.0f, 100.0f, code);
        End();
        return m_image.createCopy();
    };

    const auto bass = drawGlyph (0xE062);
    EXPECT_GT (CountInk (bass), 150);

    TFontMapEntry map[1] = { { static_cast<std::int16_t> (0xE050), static_cast<std::uint16_t> (gMusicFont.m_id), 18,
                               0xE062, 0, 0 } };
    gFontMap = map;
    const auto mapped = drawGlyph (0xE050);
    gFontMap = {};

    EXPECT_EQ (CountInk (mapped), CountInk (bass));
    EXPECT_EQ (InkBounds (mapped), InkBounds (bass));
}

// Fitting scales the text to the width; the next font choice drops the scaling.
TEST_F (CArtistImageTest, FitTextWidth)
{
    Begin (10, 10, false);
    m_artist.SetFont (gTextFont.m_id, 12.0f, 0, 0);
    const int natural = m_artist.GetStringWidth ("fitting");
    ASSERT_GT (natural, 10);

    m_artist.FitTextWidth ("fitting", 2.0f * natural);
    EXPECT_NEAR (m_artist.GetStringWidth ("fitting"), 2 * natural, natural / 10 + 1);
    EXPECT_LE (m_artist.GetStringWidth ("fitting"), 2 * natural);

    m_artist.FitTextWidth ("fitting", natural / 2.0f);
    EXPECT_NEAR (m_artist.GetStringWidth ("fitting"), natural / 2, natural / 10 + 1);

    m_artist.SetFontHeight (12.0f);
    EXPECT_EQ (m_artist.GetStringWidth ("fitting"), natural);

    // Nothing to fit, or no room at all: the font stays as it was (and nothing hangs).
    m_artist.FitTextWidth ("", 50.0f);
    m_artist.FitTextWidth ("fitting", 0.0f);
    m_artist.FitTextWidth ("fitting", -5.0f);
    EXPECT_EQ (m_artist.GetStringWidth ("fitting"), natural);
}

// Strokes whose dash, dot or thickness is zero or less would never reach the
// end of their path; they draw nothing and return.
TEST_F (CArtistImageTest, DegenerateStrokesReturn)
{
    Begin (100, 100, false);
    juce::Path path;
    path.startNewSubPath (10.0f, 10.0f);
    path.lineTo (90.0f, 90.0f);

    m_artist.StrokePath (path, 2, 0.0f, 0, 0);
    m_artist.StrokePath (path, 2, -1.0f, 0, 0);
    m_artist.StrokePath (path, 1, 2.0f, -4, -4);
    m_artist.DrawDashedLine (10.0f, 10.0f, 90.0f, 90.0f, 0.0f);
    TCurve curve { 10, 50, 30, 20, 70, 20, 90, 50 };
    m_artist.DrawCurve (curve, 0.0f, 0.0f, 2);
    End();

    EXPECT_EQ (CountInk (m_image), 0);

    // The usual strokes do draw.
    Begin (100, 100, false);
    m_artist.StrokePath (path, 2, 2.0f, 0, 0);
    m_artist.StrokePath (path, 1, 2.0f, 0, 0);
    m_artist.DrawDashedLine (10.0f, 90.0f, 90.0f, 10.0f, 1.0f);
    End();
    EXPECT_GT (CountInk (m_image), 50);
}

// Writes a sheet of glyphs and primitives to artist-samples.png beside the test program.
TEST_F (CArtistImageTest, WritesSampleSheet)
{
    ASSERT_TRUE (m_fonts.HasMusicFont());
    Begin (900, 620, true);
    auto& a = m_artist;
    const float sp = 10.0f;

    // The music font is selected at three staff spaces; its em is then the
    // four spaces of the staff.
    const float musicPoints = 3.0f * sp;

    // A staff with a brace, clefs, notes, rests, bar lines, ledger lines and stems.
    a.DrawStaffLines (40.0f, 60.0f, 820.0f, sp, 0x07C0, 1.0f);
    a.DrawStaffLines (40.0f, 150.0f, 820.0f, sp, 0x07C0, 1.0f);
    a.SetMusicFont (musicPoints, 0);
    a.DrawBrace (12, 40, 170, 22);
    a.DrawBarline (40.0f, 40.0f, 170.0f, 0, 0, 1.5f);
    a.DrawClef (50.0f, 70.0f, 0, (int) (musicPoints / 0.75f));
    a.DrawClef (50.0f, 140.0f, 1, (int) (musicPoints / 0.75f));
    const int head = a.GetCharWidth (0xE0A4);
    a.DrawGlyph (110.0f, 60.0f, 0xE0A4);
    a.DrawStem (110.0f + (float) head, 58, 25, true, 1.2f);
    a.DrawGlyph (140.0f, 95.0f, 0xE0A4);
    a.DrawLedgerLines (140.0f, 60, -7, sp, head, 1.2f);
    a.DrawStem (140.5f, 97, 130, false, 1.2f);
    a.DrawAugDot (140.0f + (float) head + 5.0f, 95);
    a.DrawGlyph (190.0f, 20.0f, 0xE0A2);
    a.DrawLedgerLines (190.0f, 60, 8, sp, a.GetCharWidth (0xE0A2), 1.2f);
    for (int i = 0; i < 9; ++i)
        a.DrawRest (230.0f + 28.0f * (float) i, 60, i);
    a.DrawBarline (500.0f, 40.0f, 80.0f, 1, 0, 1.5f);
    a.DrawBarline (540.0f, 40.0f, 80.0f, 3, 1, 1.5f);
    a.DrawBarline (580.0f, 40.0f, 80.0f, 2, 1, 1.5f);
    a.DrawBarline (640.0f, 40.0f, 170.0f, 9, 1, 1.5f);
    a.DrawBarline (859.0f, 40.0f, 170.0f, 3, 2, 1.5f);

    // Beamed eighths and sixteenths with a secondary beam.
    const int xs[4] = { 680, 710, 740, 770 };
    const int ys[4] = { 155, 150, 145, 140 };
    for (int i = 0; i < 4; ++i)
    {
        a.DrawGlyph ((float) xs[i], (float) ys[i], 0xE0A4);
        a.DrawStem ((float) (xs[i] + head), ys[i] - 2, ys[i] - 35, true, 1.2f);
    }
    CPoint start { xs[0] + head - 1, ys[0] - 35 }, end { xs[3] + head, ys[3] - 35 };
    CPoint left = start, right = end;
    a.DrawBeam (start, end, left, right, 5, false, false, 0, 0, false, false);
    left = { xs[2] + head - 1, 0 };
    right = end;
    a.DrawBeam (start, end, left, right, 5, false, false, 1, 3, false, false);

    // Note symbols of tempo marks and a time signature from the music font.
    a.SetMusicFont (musicPoints / 2.0f, 0);
    for (int v = 0; v < 8; ++v)
        a.DrawNoteSymbol (60.0f + 34.0f * (float) v, 250, v, v % 2 == 0);
    a.SetMusicFont (musicPoints, 0);
    a.DrawGlyph (350.0f, 140.0f, 0xE084);
    a.DrawGlyph (350.0f, 160.0f, 0xE084);

    // Slurs and ties: solid, dashed, dotted; an arc curve.
    TCurve slur { 340, 300, 380, 260, 460, 260, 500, 300 };
    a.DrawCurve (slur, 2.0f, 6.0f, 0);
    TCurve dashed { 520, 300, 560, 260, 640, 260, 680, 300 };
    a.DrawCurve (dashed, 2.0f, 8.0f, 1);
    TCurve dotted { 700, 300, 740, 260, 820, 260, 860, 300 };
    a.DrawCurve (dotted, 1.5f, 6.0f, 2);
    a.DrawArcCurve ({ 340, 330, 420, 350, 500, 330 }, 2.0f, 6.0f, 0);

    // Styled and dashed lines, a trill line, arrows.
    for (int style = 0; style < 4; ++style)
        a.DrawStyledLine (40.0f, 300.0f + 16.0f * (float) style, 300.0f, 300.0f + 16.0f * (float) style, style, 2.0f);
    a.SetMusicFont (musicPoints, 0);
    a.DrawGlyph (40.0f, 390.0f, 0xE566);
    CPoint trillFrom { 70, 386 }, trillTo { 300, 386 };
    a.DrawGlyphLine (trillFrom, trillTo, 0xEAA4);
    CPoint from { 540, 380 }, to { 640, 340 };
    a.DrawArrow (from, to, true, 14.0f, 2.0f);
    CPoint curvedFrom { 680, 390 }, curvedTo { 760, 340 };
    a.DrawArrow (curvedFrom, curvedTo, false, 14.0f, 2.0f);
    CPoint headBase { 800, 380 }, headTip { 860, 350 };
    a.DrawArrowHead (headBase, headTip, 16.0f, 20.0f, true, false);

    // Enclosures, shapes and handles.
    a.DrawEnclosure ({ 40, 430, 80, 40 }, 0, 0.0f, 0, 0.0f, 2.0f, false);
    a.DrawEnclosure ({ 140, 430, 80, 40 }, 1, 0.0f, 1, 10.0f, 2.0f, false);
    a.DrawEnclosure ({ 240, 430, 80, 40 }, 2, 0.0f, 2, 0.0f, 2.0f, false);
    a.DrawEnclosure ({ 340, 430, 60, 40 }, 5, 0.0f, 0, 0.0f, 2.0f, false);
    a.DrawEnclosure ({ 420, 430, 60, 40 }, 5, 0.0f, 0, 1.0f, 2.0f, true);
    a.DrawCircle (520.0f, 450.0f, 30.0f, 2.0f, false);
    a.DrawCircle (570.0f, 450.0f, 30.0f, 2.0f, true);
    a.DrawRoundedRect ({ 600, 430, 70, 40 }, 8.0f, 2.0f);
    a.SetPaletteColour (1);
    a.DrawHandle (700, 450, 10, true);
    a.DrawHandle (730, 450, 10, false);
    a.SetPaletteColour (5, 0.5f);
    a.FillRoundedRect ({ 760, 430, 90, 40 }, 6.0f);
    a.SetColour (juce::Colours::black);

    // Text: plain, with a flat and a sharp, rotated, numbers; layout markers.
    a.SetFont (gTextFont.m_id, 24.0f, 0, 0);
    a.TextLeft (40.0f, 530.0f, "Staverly");
    a.DrawTextWithAccidental (200.0f, 530.0f, "Bb7", { gTextFont.m_id, 24, 0, 0 }, 0, false);
    a.SetFont (gTextFont.m_id, 24.0f, 0, 0);
    a.DrawTextWithAccidental (280.0f, 530.0f, "F# maj7", { gTextFont.m_id, 24, 0, 0 }, 0, true);
    a.SetFont (gFallbackFont.m_id, 18.0f, 2, 0);
    a.DrawRotatedText ("rotated", 440.0f, 500.0f, 30);
    a.DrawNumberCentred (560.0f, 530.0f, -120);
    gArtist = &a;   // markers draw through gArtist
    for (int kind = 0; kind < 9; ++kind)
        DrawLayoutMarker (60.0f + 90.0f * (float) kind, 590.0f, 3.0f, kind, 1.5f);
    End();

    ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (m_image, "artist-samples.png"));
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile ("artist-samples.png");
    EXPECT_GT (file.getSize(), 10000);
    EXPECT_GT (CountInk (m_image.convertedToFormat (juce::Image::ARGB)), 0);
}
