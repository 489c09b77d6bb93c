// The ruler segments: the unit lengths from the print percentage and the
// zoom, and the ticks of an inch drawn into a picture.

#include "app/CRuler.h"
#include "app/ProgramGlobals.h"
#include "render/CArtist.h"

#include <gtest/gtest.h>

namespace
{
    class CRulerTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The rows of a column of the picture that are drawn on (the inner
    // border line runs along the last row).
    int DarkRows (const juce::Image& image, int x)
    {
        int rows = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            rows += image.getPixelAt (x, y).getBrightness() < 0.9f ? 1 : 0;
        return rows;
    }
}

// At 100 % an inch is (50 - 1 + 120000) / 100 = 1200 units, at zoom 100
// 93.75 pixels; a centimetre 472.44 units; printing takes a quarter; a
// print percentage of 0 counts as 100.
TEST_F (CRulerTest, UnitLengthsFollowPrintPercentageAndZoom)
{
    EXPECT_FLOAT_EQ (CRuler::GetUnitLength (true, 100, 100, false), 93.75f);
    EXPECT_FLOAT_EQ (CRuler::GetUnitLength (false, 100, 100, false), 472.44094f * 125.0f / 1600.0f);
    EXPECT_FLOAT_EQ (CRuler::GetUnitLength (true, 100, 100, true), 300.0f);
    EXPECT_FLOAT_EQ (CRuler::GetUnitLength (true, 85, 100, false), static_cast<float> ((42 - 1 + 120000) / 85) * 125.0f / 1600.0f);
    EXPECT_FLOAT_EQ (CRuler::GetUnitLength (true, 0, 100, false), 93.75f);
    EXPECT_FLOAT_EQ (CRuler::GetUnitLength (false, 0, 200, false), CRuler::GetUnitLength (false, 100, 200, false));
}

// Along an inch of the top ruler: the unit line across the ruler, ticks of
// 10, 8, 6 and 4 pixels at the half, quarter, eighth and sixteenth.
TEST_F (CRulerTest, InchTicksHaveTheirLengths)
{
    CRuler ruler (true);
    ruler.setSize (400, 20);
    juce::Image image (juce::Image::RGB, 400, 20, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        ruler.DrawInches (g, 20, { 100, 100, 380, 1000 });
    }

    const float inch = 93.75f;
    struct TCase
    {
        float distance;
        int length;
    };

    for (const auto& entry : { TCase { inch / 2, 10 }, TCase { inch / 4, 8 }, TCase { inch / 8, 6 },
                               TCase { inch / 16, 4 }, TCase { inch + inch * 3 / 4, 8 } })
    {
        const int x = 20 + static_cast<int> (entry.distance);
        EXPECT_EQ (DarkRows (image, x), entry.length) << entry.distance;
    }

    EXPECT_EQ (DarkRows (image, 20), 20);
    EXPECT_EQ (DarkRows (image, 20 + static_cast<int> (inch)), 20);
}
