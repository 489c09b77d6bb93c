// The tick slider: sixteen ticks for the values 0-15 whatever its range,
// the track along the bottom and the pointer at the value.

#include "app/ProgramGlobals.h"
#include "ui/controls/CTickSlider.h"

#include <gtest/gtest.h>

namespace
{
    class CTickSliderTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The x of each white tick in the top row of the painted slider.
    std::vector<int> TickColumns (const juce::Image& image)
    {
        std::vector<int> columns;
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, 2) == juce::Colours::white)
                columns.push_back (x);
        return columns;
    }

    juce::Image PaintSlider (CTickSlider& slider)
    {
        juce::Image image (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
        juce::Graphics g (image);
        slider.paint (g);
        return image;
    }
}

// A range of 0-30 shows the sixteen ticks of 0-15 on the left half; a range
// of 4-10 puts the ticks of 0-4 together at the left end and of 10-15 at the
// right end. The picture
// "TickSlider.png" (range 0-15 at 9, on dark grey) is written beside the test program.
TEST_F (CTickSliderTest, SixteenTicksWhateverTheRange)
{
    struct TCase
    {
        double low, high;
        size_t columns;   // distinct tick columns
    };
    const TCase cases[] = { { 0, 15, 16 }, { 0, 30, 16 }, { 4, 10, 7 } };

    for (const auto& c : cases)
    {
        CTickSlider slider;
        slider.setBounds (0, 0, 200, 40);
        slider.setRange (c.low, c.high, 1);
        slider.setValue (c.low);
        const auto image = PaintSlider (slider);
        const auto columns = TickColumns (image);
        EXPECT_EQ (columns.size(), c.columns) << c.low << "-" << c.high;

        for (int v = 0; v < CTickSlider::NUM_TICKS; ++v)
        {
            const int x = juce::roundToInt (slider.GetTickPosition (v));
            EXPECT_EQ (image.getPixelAt (x, 0), juce::Colours::white) << v;
            EXPECT_EQ (image.getPixelAt (x, 5), juce::Colours::white) << v;
            EXPECT_NE (image.getPixelAt (x, 6), juce::Colours::white) << v;   // 6 high
        }
        if (c.low == 0 && c.high == 30)
        {
            EXPECT_FLOAT_EQ (slider.GetTickPosition (15), slider.getPositionOfValue (15));
            EXPECT_LT (slider.GetTickPosition (15), slider.getPositionOfValue (30));
        }
    }

    CTickSlider slider;
    slider.setBounds (0, 0, 200, 40);
    slider.setRange (0, 15, 1);
    slider.setValue (9);
    const auto image = PaintSlider (slider);
    // The pointer, silver, below the tick at 9; the track across the bottom.
    const int x9 = juce::roundToInt (slider.GetTickPosition (9));
    EXPECT_GT (image.getPixelAt (x9, 16).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (juce::roundToInt (slider.GetTickPosition (2)), 16).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (100, 40 - 14).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 2).getAlpha(), 0);

    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("TickSlider.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::Image shown (juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g (shown);
        g.fillAll (juce::Colour (0xff404040));
        g.drawImageAt (image, 0, 0);
    }
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shown.rescaled (400, 80), out));
}
