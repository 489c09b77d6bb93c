// The import dialog's track table header drawn offscreen: the gradient from
// white to silver, grey lines between the columns and after the last one
// (none before the first), and each of the nine names in dark grey in the
// bold interface font, centred over its column.

#include "interchange/TMidiImport.h"
#include "support/CFontTestSetup.h"
#include "ui/controls/CTableHeaderComponent.h"
#include "ui/controls/ControlFonts.h"
#include "ui/dialogs/CImportDlg.h"

#include <gtest/gtest.h>

namespace
{
    // Pixels darker than this belong to a name (the gradient ends at 0xC0).
    constexpr int NAME_INK = 0x90;

    int Level (juce::Colour colour)
    {
        return colour.getRed();
    }

    // The horizontal extent of the name's ink within a column, the line
    // pixels at its edges left out; empty when there is none. The darkest
    // level seen goes to darkest.
    juce::Range<int> InkColumns (const juce::Image& image, juce::Rectangle<int> cell, int& darkest)
    {
        int left = -1, right = -1;
        darkest = 0xFF;
        for (int x = cell.getX() + 1; x < cell.getRight() - 1; ++x)
            for (int y = 0; y < image.getHeight(); ++y)
            {
                const int level = Level (image.getPixelAt (x, y));
                darkest = std::min (darkest, level);
                if (level >= NAME_INK)
                    continue;
                if (left < 0)
                    left = x;
                right = x + 1;
            }
        return left < 0 ? juce::Range<int>() : juce::Range<int> (left, right);
    }
}

TEST (CTableHeaderComponent, ImportTableHeaderShowsGradientLinesAndCentredNames)
{
    CFontTestSetup fonts;
    TMidiImport import;
    import.slotCount = 1;
    CImportDlg dialog;
    dialog.Attach (nullptr, &import);
    dialog.BuildControls();

    auto& header = dialog.m_table.getHeader();
    ASSERT_NE (dynamic_cast<CTableHeaderComponent*> (&header), nullptr);
    ASSERT_EQ (header.getNumColumns (true), 9);
    const int width = header.getWidth();
    const int height = header.getHeight();
    ASSERT_GT (height, 0);

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        header.paintEntireComponent (g, false);
    }

    // The left end of the name column holds no ink: the bare gradient, white
    // at the top, silver at the bottom, darker all the way down.
    const int bare = header.getColumnPosition (1).getX() + 3;
    EXPECT_GE (Level (image.getPixelAt (bare, 0)), 0xF8);
    EXPECT_NEAR (Level (image.getPixelAt (bare, height - 1)), 0xC0, 6);
    for (int y = 1; y < height; ++y)
        EXPECT_LE (Level (image.getPixelAt (bare, y)), Level (image.getPixelAt (bare, y - 1))) << "row " << y;

    // No line before the first column.
    EXPECT_NE (image.getPixelAt (0, height / 2).getARGB(), CTableHeaderComponent::LINE_COLOUR);

    const juce::Font bold = InterfaceFont (12.0f, juce::Font::bold);
    for (int i = 0; i < 9; ++i)
    {
        const juce::Rectangle<int> cell = header.getColumnPosition (i);
        const juce::String name = header.getColumnName (header.getColumnIdOfIndex (i, true));
        SCOPED_TRACE (name.toStdString());
        for (int y : { 0, height / 2, height - 1 })
        {
            if (i > 0)
            {
                EXPECT_EQ (image.getPixelAt (cell.getX(), y).getARGB(), CTableHeaderComponent::LINE_COLOUR);
            }
            if (i == 8)
            {
                EXPECT_EQ (image.getPixelAt (cell.getRight() - 1, y).getARGB(), CTableHeaderComponent::LINE_COLOUR);
            }
        }

        int darkest = 0;
        const juce::Range<int> ink = InkColumns (image, cell, darkest);
        ASSERT_FALSE (ink.isEmpty());
        // Dark grey, not black: the name's colour at the glyphs' cores.
        EXPECT_NEAR (darkest, 0x55, 8);
        EXPECT_NEAR (ink.getLength(), bold.getStringWidthFloat (name), 3.0f) << "the bold name, whole";
        EXPECT_NEAR (ink.getStart() + ink.getEnd(), cell.getX() + cell.getRight(), 4) << "centred";
    }
}
