// The printer artist on a recording device: how page units become device
// units, and the printer's own rules for fonts, bars, text alignment,
// rotation, colours, dashed slurs, dots and handles.

#include "app/ProgramGlobals.h"
#include "render/CPrArtist.h"
#include "support/CRecordingPrintDevice.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // A page of 2550 x 3300 view units on a sheet of twice that: two device
    // units per page unit, no offsets.
    class CPrArtistTest : public testing::Test
    {
    protected:
        // Runs before each test of the fixture. The page size is answered through a callback, so
        // it is in place before BeginPrinting, and the scale in both directions is then 5100 /
        // 2550 = 6600 / 3300 = 2. The expected values in the tests below rest on that factor.
        void SetUp() override
        {
            ResetProgramGlobals();
            gPrintLinks.getPageSize = [] (int& w, int& h) {
                w = 2550;
                h = 3300;
            };
            gPrintArtist.BeginPrinting (m_device, 5100, 6600, 0, 0);
            // Drops whatever BeginPrinting recorded, so that the counts and indexes in the tests
            // see only their own calls.
            m_device.Clear();
        }
        void TearDown() override
        {
            // The artist is a global that outlives the fixture, while the device is a member of
            // it. Printing therefore ends here, while the device still exists.
            gPrintArtist.EndPrinting();
            ResetProgramGlobals();
        }

        // A new device for each test, since the framework builds a new fixture object each time.
        // Its sheet size and offsets match those given to BeginPrinting.
        CRecordingPrintDevice m_device { 5100, 6600, 0, 0 };
    };
}

// A page 10200 wide on a sheet 5100 wide whose printable area starts 75 in:
// page x 600 lands at device x 225; y likewise with its own offset and
// scale; lengths scale without the offsets.
TEST (CPrArtistConversionTest, PageUnitsBecomeDeviceUnits)
{
    // This test does not use the fixture, because it needs another scale and real offsets. It
    // therefore resets the globals itself, before and after.
    ResetProgramGlobals();
    gPrintLinks.getPageSize = [] (int& w, int& h) {
        w = 10200;
        h = 13200;
    };
    CRecordingPrintDevice device (5100, 6600, 75, 50);
    // BeginPrinting makes the printer artist the current one. The previous artist is kept here to
    // check that EndPrinting puts it back.
    CArtist* before = gArtist;
    gPrintArtist.BeginPrinting (device, 5100, 6600, 75, 50);

    EXPECT_EQ (gArtist, &gPrintArtist);
    // The scale is 5100 / 10200 = 0.5. A position is scaled and then moved by the start of the
    // printable area: 600 x 0.5 - 75 = 225, and 1200 x 0.5 - 50 = 550. A length is only scaled, so
    // 600 gives 300.
    EXPECT_FLOAT_EQ (gPrintArtist.DevX (600.0f), 225.0f);
    EXPECT_FLOAT_EQ (gPrintArtist.DevY (1200.0f), 550.0f);
    EXPECT_FLOAT_EQ (gPrintArtist.ScaleX (600.0f), 300.0f);
    EXPECT_FLOAT_EQ (gPrintArtist.ScaleY (600.0f), 300.0f);

    // The corner must go through the position conversion and the size through the length
    // conversion. If the offsets were applied to the size as well, the box would come out 25 x 0
    // instead of 100 x 50.
    gPrintArtist.FillRectF (600.0f, 1200.0f, 200.0f, 100.0f);
    ASSERT_EQ (device.Named ("Fill").size(), 1u);
    const auto box = device.Named ("Fill")[0].bounds;
    EXPECT_DOUBLE_EQ (box.getX(), 225.0);
    EXPECT_DOUBLE_EQ (box.getY(), 550.0);
    EXPECT_DOUBLE_EQ (box.getWidth(), 100.0);
    EXPECT_DOUBLE_EQ (box.getHeight(), 50.0);
    EXPECT_EQ (device.GetTextAlign(), TTextAlign::baselineLeft);

    // The clip area is the whole page in page units, not the sheet's 5100 x 6600, and it starts at
    // 0, 0 in spite of the offsets.
    CRect clip;
    gPrintArtist.GetClipBounds (clip);
    EXPECT_EQ (clip, (CRect { 0, 0, 10200, 13200 }));

    gPrintArtist.EndPrinting();
    EXPECT_EQ (gArtist, before);
    EXPECT_EQ (gPrintArtist.GetDevice(), nullptr);
    ResetProgramGlobals();
}

// Each operation's marks on the device, one row a rule of the printer.
TEST_F (CPrArtistTest, OperationsFollowThePrinterRules)
{
    // One row of the table: draw issues the calls on the global artist, then check reads what the
    // device recorded. The lambdas need no captures, because the artist is global and the device
    // is passed in.
    struct TCase
    {
        const char* what;
        std::function<void()> draw;
        std::function<void (const CRecordingPrintDevice&)> check;
    };

    const TCase cases[] = {
        { "SetFont: character height 1.35 x size, unrotated",
          [] { gPrintArtist.SetFont (0, 10.0f, 1, 0); },
          [] (const CRecordingPrintDevice& d) {
              // The loop below also sets a font before each row but clears the recording
              // afterwards, so the one call counted here is the row's own.
              ASSERT_EQ (d.Named ("Font").size(), 1u);
              EXPECT_EQ (d.CurrentFont().height, 27.0);   // 1.35 x 10 x 2
              EXPECT_EQ (d.CurrentFont().width, 0.0);
              EXPECT_EQ (d.CurrentFont().angle, 0);
              EXPECT_TRUE (d.CurrentFont().bold);
              EXPECT_FALSE (d.CurrentFont().italic);
          } },
        { "FitTextWidth: measured at 1.3 x size, the narrowest whole width that reaches the target",
          [] {
              gPrintArtist.SetFont (0, 10.0f, 0, 0);
              gPrintArtist.FitTextWidth ("abc", 30.0f);
          },
          [] (const CRecordingPrintDevice& d) {
              // Three characters of width c reach 60 device units at c = 20,
              // not at 19; width 1 is measured first.
              const auto fonts = d.Named ("Font");
              // The first entry is SetFont's own, the second is the first measurement and the last
              // is the font that stays selected. The widths tried in between are left open, so the
              // search may change its steps as long as it ends on 20.
              ASSERT_GE (fonts.size(), 3u);
              EXPECT_EQ (fonts[1].font.height, 26.0);   // 1.3 x 10 x 2
              EXPECT_EQ (fonts[1].font.width, 1.0);
              EXPECT_EQ (fonts.back().font.width, 20.0);
              EXPECT_EQ (fonts.back().font.height, 26.0);
          } },
        { "FitTextWidth: a text already too wide keeps width 1",
          [] {
              gPrintArtist.SetFont (0, 10.0f, 0, 0);
              // The target of 2 page units is 4 device units, and ten characters of width 1
              // already take 10. The first measurement settles it, so only one font follows
              // SetFont's.
              gPrintArtist.FitTextWidth ("abcdefghij", 2.0f);
          },
          [] (const CRecordingPrintDevice& d) {
              ASSERT_EQ (d.Named ("Font").size(), 2u);
              EXPECT_EQ (d.CurrentFont().width, 1.0);
          } },
        { "FitTextWidth: an empty text ends at once",
          [] {
              gPrintArtist.SetFont (0, 10.0f, 0, 0);
              // An empty text has no width at any character width, so widening could never reach
              // the target of 1000 device units. The search has to stop after its first font.
              gPrintArtist.FitTextWidth ("", 500.0f);
          },
          [] (const CRecordingPrintDevice& d) { EXPECT_EQ (d.Named ("Font").size(), 2u); } },
        { "DrawVBar: 0.3 stays 0.3, opaque",
          [] { gPrintArtist.DrawVBar (100.0f, 10.0f, 60.0f, 0.3f, 0); },
          [] (const CRecordingPrintDevice& d) {
              ASSERT_EQ (d.Named ("Fill").size(), 1u);
              const auto fill = d.Named ("Fill")[0];
              // The recorded box is in device units, and halving it gives page units again. A thin
              // bar is neither widened nor made paler. The height is 51, not 50, because both end
              // rows count: 60 - 10 + 1.
              EXPECT_NEAR (fill.bounds.getWidth() / 2.0, 0.3, 1e-4);
              EXPECT_NEAR (fill.bounds.getHeight() / 2.0, 51.0, 1e-4);
              EXPECT_EQ (fill.colour.getAlpha(), 0xFF);
          } },
        { "DrawVBar: centred on x with align 1",
          [] { gPrintArtist.DrawVBar (100.0f, 10.0f, 60.0f, 2.0f, 1); },
          [] (const CRecordingPrintDevice& d) { EXPECT_NEAR (d.Named ("Fill")[0].bounds.getX(), 198.0, 1e-4); } },
        { "DrawHBar: no minimum, no alignment",
          [] { gPrintArtist.DrawHBar (50.0f, 20.0f, 10.0f, 0.2f, 1); },
          [] (const CRecordingPrintDevice& d) {
              const auto fill = d.Named ("Fill")[0];
              // The bar is given from 50 back to 10, and its box starts at the smaller end: 10 x 2
              // = 20. The top stays at 20 x 2 = 40 although the alignment is 1; centring would
              // have moved it up to 39.8.
              EXPECT_NEAR (fill.bounds.getX(), 20.0, 1e-4);
              EXPECT_NEAR (fill.bounds.getY(), 40.0, 1e-4);
              EXPECT_NEAR (fill.bounds.getHeight(), 0.4, 1e-4);
          } },
        { "TextCentred: centred while drawn, baseline-left after",
          [] { gPrintArtist.TextCentred (10.0f, 20.0f, "A"); },
          [] (const CRecordingPrintDevice& d) {
              ASSERT_EQ (d.Named ("Text").size(), 1u);
              // The alignment is stored with each recorded text, so the one in force during the
              // drawing can be told from the one left on the device. Later texts count on
              // baseline-left being restored.
              EXPECT_EQ (d.Named ("Text")[0].align, TTextAlign::baselineCentre);
              EXPECT_EQ (d.Named ("Text")[0].bounds.getPosition(), (juce::Point<double> (20.0, 40.0)));
              EXPECT_EQ (d.GetTextAlign(), TTextAlign::baselineLeft);
          } },
        { "TextRight and DrawCharRight: right-aligned while drawn",
          [] {
              gPrintArtist.TextRight (10.0f, 20.0f, "A");
              gPrintArtist.DrawCharRight (10.0f, 20.0f, 5.0f, 'B');
          },
          [] (const CRecordingPrintDevice& d) {
              const auto texts = d.Named ("Text");
              ASSERT_EQ (texts.size(), 2u);
              EXPECT_EQ (texts[0].align, TTextAlign::baselineRight);
              EXPECT_EQ (texts[1].align, TTextAlign::baselineRight);
              // The character is placed against the right edge of its 5-unit cell: (10 + 5) x 2 =
              // 30.
              EXPECT_EQ (texts[1].bounds.getX(), 30.0);
              EXPECT_EQ (d.GetTextAlign(), TTextAlign::baselineLeft);
          } },
        { "Rotate then RestoreState: the font turned, then unrotated",
          [] {
              gPrintArtist.SetFont (0, 10.0f, 0, 0);
              gPrintArtist.SaveState();
              gPrintArtist.Rotate (90, {});
              gPrintArtist.RestoreState();
          },
          [] (const CRecordingPrintDevice& d) {
              const auto fonts = d.Named ("Font");
              // One font each from SetFont, Rotate and RestoreState. The device takes its angle in
              // tenths of a degree with the sign reversed, so 90 becomes -900.
              ASSERT_EQ (fonts.size(), 3u);
              EXPECT_EQ (fonts[1].font.angle, -900);
              EXPECT_EQ (fonts[2].font.angle, 0);
              // Restore being the last call shows that the unrotated font is selected before the
              // device state is restored, not after it.
              EXPECT_EQ (d.m_calls.back().name, "Restore");
              EXPECT_EQ (gPrintArtist.GetFontRotation(), 0);
          } },
        { "DrawMirroredText: turned half round instead of mirrored",
          [] {
              gPrintArtist.SetFont (0, 10.0f, 0, 0);
              gPrintArtist.DrawMirroredText ("ab", 10.0f, 20.0f, false);
          },
          [] (const CRecordingPrintDevice& d) {
              const auto texts = d.Named ("Text");
              ASSERT_EQ (texts.size(), 1u);
              // 1800 tenths are 180 degrees. Text turned this way runs to the left, which is why
              // it has to start at its far end to cover the same stretch.
              EXPECT_EQ (texts[0].font.angle, 1800);
              // Drawn from its end: 10 + the width of "ab" (2 x 13.5 / 2 = 13).
              EXPECT_EQ (texts[0].bounds.getX(), 46.0);
              EXPECT_EQ (d.CurrentFont().angle, 0);
          } },
        { "EraseRect: white, the device colour kept",
          [] {
              // The colour is half transparent on purpose: the device colour keeps the red but is
              // made opaque, 0x80FF0000 becoming 0xFFFF0000.
              gPrintArtist.SetColour (juce::Colour (0x80FF0000u));
              gPrintArtist.EraseRect ({ 0, 0, 10, 10 });
          },
          [] (const CRecordingPrintDevice& d) {
              EXPECT_EQ (d.Named ("Fill")[0].colour, juce::Colours::white);
              EXPECT_EQ (gPrintArtist.GetDeviceColour(), juce::Colour (0xFFFF0000u));
              // Draws once more from within the check, on the same device, so the new fill appears
              // as the second one. It shows that the next fill is red again after the white one.
              gPrintArtist.FillRect ({ 0, 0, 10, 10 });
              EXPECT_EQ (d.Named ("Fill")[1].colour, juce::Colour (0xFFFF0000u));
          } },
        { "DrawCurve dashed: parallel one-unit strokes",
          [] {
              TCurve curve { 0, 0, 10, -10, 30, -10, 40, 0 };
              gPrintArtist.DrawCurve (curve, 2.0f, 0.0f, 1);
          },
          [] (const CRecordingPrintDevice& d) {
              // c = ScaleY (2) = 4: strokes while i < 2c.
              const auto strokes = d.Named ("Stroke");
              ASSERT_EQ (strokes.size(), 8u);
              EXPECT_EQ (strokes[0].pen.width, 1.0);
              EXPECT_EQ (strokes[0].pen.dashes, (std::vector<double> { 12.0, 12.0 }));
              EXPECT_GT (strokes[7].bounds.getY(), strokes[0].bounds.getY());
          } },
        { "DrawCurve solid: one filled crescent over the curve stroked a third as wide",
          [] {
              TCurve curve { 0, 0, 10, -10, 30, -10, 40, 0 };
              gPrintArtist.DrawCurve (curve, 2.0f, 0.0f, 0);
          },
          [] (const CRecordingPrintDevice& d) {
              EXPECT_EQ (d.Named ("Fill").size(), 1u);
              // c = ScaleY (2) = 4; flat ends reach the tips and no further.
              const auto strokes = d.Named ("Stroke");
              ASSERT_EQ (strokes.size(), 1u);
              // The outline is a third of the converted thickness, 4 / 3 device units. Equal left
              // edges of stroke and fill show that the pen's ends add nothing beyond the tips.
              EXPECT_NEAR (strokes[0].pen.width, 4.0 / 3.0, 1e-6);
              EXPECT_EQ (strokes[0].pen.cap, TDevicePen::TCap::flat);
              EXPECT_TRUE (strokes[0].pen.dashes.empty());
              EXPECT_EQ (strokes[0].bounds.getX(), d.Named ("Fill")[0].bounds.getX());
          } },
        { "StrokePath dotted: dots of 2t every 5t",
          [] {
              juce::Path line;
              line.startNewSubPath (0.0f, 0.0f);
              line.lineTo (21.0f, 0.0f);
              gPrintArtist.StrokePath (line, 2, 1.0f, 0, 0);
          },
          [] (const CRecordingPrintDevice& d) {
              const auto dots = d.Named ("Fill");
              // Here t is 1 x 2 = 2 device units and the line is 42 long. Dots start at 0, 10, 20,
              // 30 and 40, which makes five, each 4 wide.
              ASSERT_EQ (dots.size(), 5u);
              EXPECT_NEAR (dots[0].bounds.getWidth(), 4.0, 1e-4);
              EXPECT_NEAR (dots[1].bounds.getX(), 10.0, 1e-3);
          } },
        { "DrawArrow straight: the head first, then a shaft shortened by d",
          [] {
              CPoint from { 0, 0 }, to { 100, 0 };
              gPrintArtist.DrawArrow (from, to, true, 10.0f, 2.0f);
          },
          [] (const CRecordingPrintDevice& d) {
              ASSERT_EQ (d.m_calls.size(), 2u);
              EXPECT_EQ (d.m_calls[0].name, "Fill");
              EXPECT_NEAR (d.m_calls[0].bounds.getRight(), 200.0, 1e-3);   // the tip
              EXPECT_NEAR (d.m_calls[0].bounds.getX(), 184.0, 1e-3);       // 0.8 x 10 back
              EXPECT_EQ (d.m_calls[1].name, "Stroke");
              EXPECT_EQ (d.m_calls[1].pen.width, 4.0);                      // trunc (1.1 x 4)
              // The shaft stops 4 device units before the tip at 200, inside the head that spans
              // 184 to 200, so its blunt end does not show past the point.
              EXPECT_NEAR (d.m_calls[1].bounds.getRight(), 196.0, 1e-3);
          } },
        { "DrawHandle and the graphics states: nothing on paper",
          [] {
              gPrintArtist.SaveGraphicsState();
              // Unlike SaveState and RestoreState, which reach the device, this pair must leave no
              // call at all, and neither may the handle between them.
              gPrintArtist.DrawHandle (10, 10, 6, true);
              gPrintArtist.RestoreGraphicsState();
          },
          [] (const CRecordingPrintDevice& d) { EXPECT_TRUE (d.m_calls.empty()); } },
        { "DrawImage: the whole picture in the converted rectangle",
          [] {
              const juce::Image picture (juce::Image::ARGB, 8, 8, true);
              gPrintArtist.DrawImage (picture, 10, 20, 30, 40, 0, 4, 8, 4, false);
          },
          [] (const CRecordingPrintDevice& d) {
              ASSERT_EQ (d.Named ("Image").size(), 1u);
              EXPECT_EQ (d.Named ("Image")[0].bounds, (juce::Rectangle<double> (20.0, 40.0, 60.0, 80.0)));
          } },
    };

    for (const auto& c : cases)
    {
        // Names the row in any failure message. A failed ASSERT inside a check leaves only that
        // lambda, so the remaining rows still run.
        SCOPED_TRACE (c.what);
        m_device.Clear();
        // The rows share one artist, and an earlier one may leave another colour or a fitted font
        // behind. Each row therefore starts from black and a plain font of size 10, and the second
        // Clear removes the traces of this preparation.
        gPrintArtist.SetColour (juce::Colours::black);
        gPrintArtist.SetFont (0, 10.0f, 0, 0);
        m_device.Clear();
        c.draw();
        c.check (m_device);
    }
}

// Measuring goes through the device and comes back in page units:
// truncated widths; the font's ascent, descent and line height are the
// screen's, by which texts are placed (the device's own are smaller).
TEST_F (CPrArtistTest, MeasuresInPageUnits)
{
    gPrintArtist.SetFont (0, 10.0f, 0, 0);
    // Device: 27 high, characters 13.5 wide; two device units a page unit.
    EXPECT_EQ (gPrintArtist.GetStringWidth ("abcd"), 27);
    // 13.5 / 2 = 6.75 is cut to 6 for the whole-number width, while the float version keeps the
    // fraction. The string above is cut only once, after adding up: 4 x 13.5 / 2 = 27, not 4 x 6 =
    // 24.
    EXPECT_EQ (gPrintArtist.GetCharWidth ('a'), 6);
    EXPECT_FLOAT_EQ (gPrintArtist.GetCharWidthF ('a'), 6.75f);

    TFontMetrics metrics, screen;
    gPrintArtist.GetFontMetrics (metrics);
    // A separate screen artist with the same font request supplies the expected metrics, so the
    // test holds no font-dependent numbers of its own.
    CArtist screenArtist;
    screenArtist.SetFont (0, 10.0f, 0, 0);
    screenArtist.GetFontMetrics (screen);
    EXPECT_FLOAT_EQ (metrics.m_ascent, screen.m_ascent);
    EXPECT_FLOAT_EQ (metrics.m_descent, screen.m_descent);
    EXPECT_FLOAT_EQ (metrics.m_lineHeight, screen.m_lineHeight);
    EXPECT_FLOAT_EQ (metrics.m_leading, screen.m_leading);
}
