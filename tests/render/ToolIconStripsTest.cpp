// The tool boxes' icon strips: every cell with a picture of its own has ink
// that stays inside its square, the cells a box draws itself stay empty,
// and no two icons of one box look alike (a missing glyph or a copied table
// row would make two cells the same).

#include "render/ToolIconStrips.h"

#include "platform/CInstalledFonts.h"
#include "render/UiNameTables.h"

#include <gtest/gtest.h>

namespace
{
    using ToolIconStrips::ICON_SIDE;

    // The icons need the music font, so it is registered once before the suite's first test and
    // the registration is reset after its last.
    class ToolIconStripsTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { ASSERT_TRUE (CInstalledFonts::RegisterMusicFont (CInstalledFonts::DefaultSearchFolders())); }
        static void TearDownTestSuite() { CInstalledFonts::Reset(); }
    };

    // The alpha of icon `code`, row by row.
    std::vector<std::uint8_t> AlphaOf (const juce::Image& strip, int code)
    {
        std::vector<std::uint8_t> alpha;
        const juce::Image::BitmapData pixels (strip, juce::Image::BitmapData::readOnly);
        // Icons lie side by side in the strip, so a cell's columns start at code * ICON_SIDE.
        // Pushing row by row puts pixel (x, y) at index y * ICON_SIDE + x, the order InkOf relies
        // on.
        for (int y = 0; y < ICON_SIDE; ++y)
            for (int x = 0; x < ICON_SIDE; ++x)
                alpha.push_back (pixels.getPixelColour (code * ICON_SIDE + x, y).getAlpha());
        return alpha;
    }

    // Counts pixels with an alpha above 32 in columns from to to - 1, so fainter edge smoothing is
    // not ink. The defaults take the whole square; 0, 1 takes its leftmost column alone.
    int InkOf (const std::vector<std::uint8_t>& alpha, int from = 0, int to = ICON_SIDE)
    {
        int ink = 0;
        for (int y = 0; y < ICON_SIDE; ++y)
            for (int x = from; x < to; ++x)
                ink += alpha[static_cast<size_t> (y * ICON_SIDE + x)] > 32 ? 1 : 0;
        return ink;
    }

    // Pixels whose coverage differs clearly between two icons.
    int DifferenceOf (const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
    {
        int different = 0;
        // Both icons must have the same number of pixels, as AlphaOf gives them. Alphas 200 and
        // 150 differ by 50 and count; a difference of exactly 48 does not.
        for (size_t i = 0; i < a.size(); ++i)
            different += std::abs (static_cast<int> (a[i]) - static_cast<int> (b[i])) > 48 ? 1 : 0;
        return different;
    }
}

TEST_F (ToolIconStripsTest, EveryPictureOfEveryBoxHasInkInsideItsSquare)
{
    for (const auto& info : GetToolBoxInfos())
    {
        const auto strip = ToolIconStrips::GetToolIconStrip (info.kind);
        ASSERT_TRUE (strip.isValid()) << info.name;
        EXPECT_EQ (strip.getWidth(), info.cells * ICON_SIDE) << info.name;
        EXPECT_EQ (strip.getHeight(), ICON_SIDE) << info.name;

        for (int code = 0; code < info.cells; ++code)
        {
            const auto alpha = AlphaOf (strip, code);
            // A cell without a picture still keeps its place, so that a code stays the index of
            // its square; it must be blank and skips the ink checks below.
            if (! ToolIconStrips::HasOwnIcon (info.kind, code))
            {
                EXPECT_EQ (InkOf (alpha), 0) << info.name << " code " << code;
                continue;
            }

            EXPECT_GE (InkOf (alpha), 12) << info.name << " code " << code;
            // The outermost left and right columns border the neighbouring cells, so ink there
            // would show up beside another icon.
            EXPECT_EQ (InkOf (alpha, 0, 1) + InkOf (alpha, ICON_SIDE - 1, ICON_SIDE), 0)
                << info.name << " code " << code << " reaches the next square";
        }
    }
}

TEST_F (ToolIconStripsTest, NoTwoPicturesOfABoxLookAlike)
{
    for (const auto& info : GetToolBoxInfos())
    {
        const auto strip = ToolIconStrips::GetToolIconStrip (info.kind);
        for (int a = 0; a < info.cells; ++a)
            for (int b = a + 1; b < info.cells; ++b)
            {
                // Blank cells are all alike and would fail the comparison, so a pair counts only
                // when both have pictures.
                if (! ToolIconStrips::HasOwnIcon (info.kind, a) || ! ToolIconStrips::HasOwnIcon (info.kind, b))
                    continue;
                EXPECT_GT (DifferenceOf (AlphaOf (strip, a), AlphaOf (strip, b)), 3)
                    << info.name << ": codes " << a << " and " << b << " look alike";
            }
    }
}

TEST_F (ToolIconStripsTest, BoxesThatDrawTheirOwnCellsAndUnknownKindsHaveNoPictures)
{
    // Code 36 is one past the 36 cells of kind 0, while 33 lies inside them but has no picture.
    // Kind 13 and code -1 test the bounds.
    const struct
    {
        int kind, code;
        bool own;
    } cases[] = {
        { 0, 3, true },  { 0, 33, false }, { 0, 36, false }, { 4, 17, true }, { 4, 18, false },
        { 7, 0, false }, { 12, 0, false }, { 11, -1, false }, { 13, 0, false },
    };
    for (const auto& entry : cases)
        EXPECT_EQ (ToolIconStrips::HasOwnIcon (entry.kind, entry.code), entry.own) << entry.kind << "/" << entry.code;

    // An unknown kind gives an invalid image here, unlike FindToolBoxInfo, which falls back to the
    // mixer's row.
    EXPECT_FALSE (ToolIconStrips::GetToolIconStrip (13).isValid());
    EXPECT_FALSE (ToolIconStrips::GetToolIconStrip (-1).isValid());
}

// Writes the strips as pictures to look at, four times their size, when
// STAVERLY_WRITE_ICON_STRIPS names a folder.
TEST_F (ToolIconStripsTest, WritesTheStripsToLookAtWhenAsked)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("STAVERLY_WRITE_ICON_STRIPS", {});
    if (folder.isEmpty())
        GTEST_SKIP() << "set STAVERLY_WRITE_ICON_STRIPS to a folder to write the strips";

    for (const auto& info : GetToolBoxInfos())
    {
        const auto strip = ToolIconStrips::GetToolIconStrip (info.kind);
        juce::Image picture (juce::Image::RGB, strip.getWidth() * 4, strip.getHeight() * 4, true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        // The final true uses the strip's alpha as a mask filled with the current colour, giving
        // black icons on the white ground.
        g.drawImage (strip, 0, 0, picture.getWidth(), picture.getHeight(), 0, 0, strip.getWidth(), strip.getHeight(), true);
        juce::File file (juce::File (folder).getChildFile (juce::String (info.name).removeCharacters (" ") + ".png"));
        juce::FileOutputStream out (file);
        // FileOutputStream opens an existing file at its end, so going back to the start and
        // truncating replaces an earlier picture instead of appending to it.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
}
