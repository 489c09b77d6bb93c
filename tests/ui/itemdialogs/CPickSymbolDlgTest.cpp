// "Choose Symbol" under Xvfb: the grid of a font's characters, the choice by
// double click, Delete, "Remove" and Escape, run through ChooseSymbol with
// the grid worked from a timer inside its modal loop.

#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"
#include "ui/itemdialogs/CPickSymbolDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
    // A typeface whose every character has no width.
    class CNoWidthTypeface : public juce::Typeface
    {
    public:
        CNoWidthTypeface() : juce::Typeface ("No Width", "Regular") {}
        float getAscent() const override { return 0.8f; }
        float getDescent() const override { return 0.2f; }
        float getHeightToPointsFactor() const override { return 1.0f; }
        float getStringWidth (const juce::String&) override { return 0.0f; }
        void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
        {
            xOffsets.add (0.0f);
            for (int i = 0; i < text.length(); ++i)
            {
                glyphs.add (0);
                xOffsets.add (0.0f);
            }
        }
        bool getOutlineForGlyph (int, juce::Path&) override { return false; }
    };

    class CPickSymbolDlgTest : public testing::Test
    {
    protected:
        // The music font at 24 points.
        static TFontInfo Music()
        {
            TFontInfo font = gMusicFont;
            font.m_size = 24;
            return font;
        }

        // ChooseSymbol with the step worked on the open dialog.
        static bool Choose (TFontInfo& font, int& symbol, bool compact, const std::function<void (CPickSymbolDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                auto* dialog = gOpenDialogs.isEmpty() ? nullptr : dynamic_cast<CPickSymbolDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            return ChooseSymbol (font, symbol, compact);
        }

        static int IndexOf (const CCSymbolPane& pane, int code)
        {
            const auto at = std::find (pane.m_codes.begin(), pane.m_codes.end(), code);
            return at == pane.m_codes.end() ? -1 : static_cast<int> (at - pane.m_codes.begin());
        }

        CFontTestSetup m_fonts;
    };
}

// No code of the surrogate halves or the control characters is collected;
// a font whose characters have no width gives an empty grid and no symbol.
TEST_F (CPickSymbolDlgTest, CollectedCodes)
{
    const struct { juce::juce_wchar code; bool collected; } cases[] = {
        { 0, false }, { 0x1F, false }, { 0x20, true }, { 0x7F, false }, { 0x9F, false }, { 0xA0, true },
        { 0xD7FF, true }, { 0xD800, false }, { 0xDBFF, false }, { 0xDFFF, false }, { 0xE000, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CCSymbolPane::IsCollected (c.code), c.collected) << std::hex << static_cast<int> (c.code);

    CPickSymbolDlg dialog;
    dialog.SetupControls (Music(), 0xE050, true);
    const auto& codes = dialog.m_pane.m_codes;
    ASSERT_FALSE (codes.empty());
    EXPECT_GE (IndexOf (dialog.m_pane, 0xE050), 0);
    EXPECT_TRUE (std::none_of (codes.begin(), codes.end(), [] (int code) { return code >= 0xD800 && code <= 0xDFFF; }));
    EXPECT_EQ (dialog.m_pane.getHeight(), (static_cast<int> (codes.size()) + 9) / 10 * 90);

    dialog.m_pane.SetPaneFont (juce::Font (juce::Typeface::Ptr (new CNoWidthTypeface())));
    EXPECT_TRUE (dialog.m_pane.m_codes.empty());
    EXPECT_EQ (dialog.m_pane.getHeight(), 0);
    TFontInfo font;
    int symbol = -1;
    dialog.GetChoice (font, symbol);
    EXPECT_EQ (symbol, 0);
}

// A double click ends the run at once with the cell's code and the font as
// shown (its size changed to 30 on the way).
TEST_F (CPickSymbolDlgTest, DoubleClickChoosesAtOnce)
{
    TFontInfo font = Music();
    int symbol = 0;
    int expected = 0;
    EXPECT_TRUE (Choose (font, symbol, true, [&expected] (CPickSymbolDlg& dialog) {
        auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (image, "ChooseSymbolCompact.png");
        dialog.m_size.setText ("30", juce::sendNotificationSync);
        CCSymbolPane& pane = dialog.m_pane;
        expected = pane.m_codes.at (12);
        pane.mouseDown (MouseEvents::At (pane, pane.GetCellRect (12).getCentre(), {}, 2));
    }));
    EXPECT_EQ (symbol, expected);
    EXPECT_EQ (font.m_size, 30);
    EXPECT_EQ (font.m_id, Music().m_id);
}

// A click picks, Delete clears, Done hands back 0; Escape hands back
// nothing and leaves the caller's symbol.
TEST_F (CPickSymbolDlgTest, DeleteThenDoneAndEscape)
{
    TFontInfo font = Music();
    int symbol = 0xE050;
    EXPECT_TRUE (Choose (font, symbol, true, [] (CPickSymbolDlg& dialog) {
        CCSymbolPane& pane = dialog.m_pane;
        EXPECT_EQ (pane.m_symbol, 0xE050);
        EXPECT_GT (dialog.m_viewport.getViewPositionY(), 0) << "scrolled to the symbol's row";
        pane.mouseDown (MouseEvents::At (pane, pane.GetCellRect (3).getCentre()));
        EXPECT_EQ (pane.m_symbol, pane.m_codes.at (3));
        dialog.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
        dialog.buttonClicked (&dialog.m_done);
    }));
    EXPECT_EQ (symbol, 0);

    symbol = 0xE050;
    EXPECT_FALSE (Choose (font, symbol, true, [] (CPickSymbolDlg& dialog) {
        dialog.m_pane.mouseDown (MouseEvents::At (dialog.m_pane, dialog.m_pane.GetCellRect (3).getCentre()));
        dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }));
    EXPECT_EQ (symbol, 0xE050);
}

// The font map's layout: 8 columns of 80 x 120, no style list; its space
// cell reads "Remove" and hands back 32. A record whose size was never set
// (0) is shown and handed back at the smallest size, 8, not as an empty
// grid of a font without height.
TEST_F (CPickSymbolDlgTest, FullLayoutRemoveCell)
{
    TFontInfo font;
    font.m_id = 0;
    font.m_size = 0;
    int symbol = 0;
    EXPECT_TRUE (Choose (font, symbol, false, [] (CPickSymbolDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getWidth(), 8 * 80 + 80);
        EXPECT_EQ (dialog.m_style.getParentComponent(), nullptr);
        CCSymbolPane& pane = dialog.m_pane;
        const int space = IndexOf (pane, ' ');
        ASSERT_GE (space, 0);
        EXPECT_EQ (pane.GetCellRect (space).getWidth(), 80);
        EXPECT_EQ (pane.GetCellRect (space).getHeight(), 120);
        pane.mouseDown (MouseEvents::At (pane, pane.GetCellRect (space).getCentre()));
        auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (image, "ChooseSymbolFull.png");
        dialog.buttonClicked (&dialog.m_done);
    }));
    EXPECT_EQ (symbol, 32);
    EXPECT_EQ (font.m_size, 8);
}
