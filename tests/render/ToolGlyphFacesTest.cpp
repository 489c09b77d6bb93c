// The tool-bar characters' own faces: each of U+2600-U+2617 has a face of
// its own inside the unit square, other code points none, and a face drawn
// into an image covers the middle of its area.

#include "render/ToolGlyphFaces.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
    // Every tool-bar character is drawn, inside the unit square, and no two
    // share a face (so each button shows what it does).
    TEST (ToolGlyphFacesTest, EachToolCharacterHasItsOwnFace)
    {
        std::set<std::string> faces;
        for (juce::juce_wchar code = TOOL_GLYPH_FIRST; code <= TOOL_GLYPH_LAST; ++code)
        {
            SCOPED_TRACE (static_cast<int> (code));
            ASSERT_TRUE (HasToolGlyphFace (code));
            const juce::Path face = GetToolGlyphFace (code);
            ASSERT_FALSE (face.isEmpty());
            const auto bounds = face.getBounds();
            EXPECT_GE (bounds.getX(), -0.05f);
            EXPECT_GE (bounds.getY(), -0.05f);
            EXPECT_LE (bounds.getRight(), 1.05f);
            EXPECT_LE (bounds.getBottom(), 1.05f);
            faces.insert (face.toString().toStdString());
        }
        EXPECT_EQ (faces.size(), static_cast<size_t> (TOOL_GLYPH_LAST - TOOL_GLYPH_FIRST + 1));

        EXPECT_FALSE (HasToolGlyphFace (TOOL_GLYPH_FIRST - 1));
        EXPECT_FALSE (HasToolGlyphFace (TOOL_GLYPH_LAST + 1));
        EXPECT_TRUE (GetToolGlyphFace ('Q').isEmpty());
    }

    // The stop face drawn into a 20 x 20 area of a larger image fills its
    // middle and leaves the image's corner alone.
    TEST (ToolGlyphFacesTest, DrawnFaceFillsItsArea)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::red);
            DrawToolGlyph (g, 0x2613, { 10.0f, 10.0f, 20.0f, 20.0f });
        }
        EXPECT_EQ (image.getPixelAt (20, 20).getARGB(), juce::Colours::red.getARGB());
        EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (11, 11).getAlpha(), 0);
    }
}
