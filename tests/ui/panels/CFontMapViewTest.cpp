// The "Font Map" page on the open score in the main view: the strip's
// cells, the chooser on a double click with its starting values, the space
// that unmaps, the preview's offset drag, "Clear All", and the table
// written into the score's map in position order.

#include "app/CMainView.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "render/TFontMapEntry.h"
#include "support/MainViewFixture.h"
#include "support/MouseEvents.h"
#include "ui/itemdialogs/CCSymbolPane.h"
#include "ui/itemdialogs/CPickSymbolDlg.h"
#include "ui/panels/CFontMapView.h"
#include "ui/panels/CFontViewPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
    class CFontMapViewTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            ASSERT_NE (gScore, nullptr);
            gMusicFont = { 3, 18, 0, 0 };
            m_page = std::make_unique<CFontMapView>();
            m_page->UpdateFromScore();
            gScore->m_bModified = false;
        }

        void TearDown() override
        {
            m_page = nullptr;
            MainViewFixture::TearDown();
        }

        // A mapped entry of a glyph.
        static TFontMapEntry Entry (int symbol, int character, int x = 0, int y = 0)
        {
            TFontMapEntry e;
            e.m_symbol = static_cast<std::int16_t> (symbol);
            e.m_fontId = 2;
            e.m_size = 20;
            e.m_char = static_cast<std::uint16_t> (character);
            e.m_xOffset = static_cast<std::int16_t> (x);
            e.m_yOffset = static_cast<std::int16_t> (y);
            return e;
        }

        // The step worked on "Choose Symbol" once it runs; a run without the
        // dialog is ended so the test fails instead of waiting for ever.
        static void WhenChooserOpen (std::function<void (CPickSymbolDlg&)> step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                auto* dialog = gOpenDialogs.isEmpty() ? nullptr : dynamic_cast<CPickSymbolDlg*> (gOpenDialogs.getLast());
                if (dialog == nullptr)
                {
                    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
                    FAIL() << "no chooser runs";
                }
                step (*dialog);
            });
        }

        // A click on the grid cell of a code, then "Done".
        static void PickAndDone (CPickSymbolDlg& dialog, int code)
        {
            CCSymbolPane& pane = dialog.m_pane;
            const auto at = std::find (pane.m_codes.begin(), pane.m_codes.end(), code);
            ASSERT_NE (at, pane.m_codes.end()) << "code " << code << " not in the grid";
            pane.mouseDown (MouseEvents::At (pane, pane.GetCellRect (static_cast<int> (at - pane.m_codes.begin())).getCentre()));
            dialog.buttonClicked (&dialog.m_done);
        }

        // A double click on the strip at x 75 (position 33).
        void DoubleClick33()
        {
            CFontMapPane& strip = m_page->m_strip;
            strip.mouseDown (MouseEvents::At (strip, { 75, 30 }, {}, 2));
        }

        TFontMapEntry& Slot (int position) { return m_page->m_table[static_cast<std::size_t> (position)]; }

        std::unique_ptr<CFontMapView> m_page;
    };
}

// x / 50 + 32: a click at 75 selects position 33, whose default glyph is
// U+E262.
TEST_F (CFontMapViewTest, ClickSelectsTheCellUnderThePointer)
{
    CFontMapPane& strip = m_page->m_strip;
    strip.mouseDown (MouseEvents::At (strip, { 125, 30 }));
    EXPECT_EQ (strip.m_selected, 34);
    strip.mouseDown (MouseEvents::At (strip, { 75, 30 }));
    EXPECT_EQ (strip.m_selected, 33);
    EXPECT_EQ (m_page->m_preview.m_selected, 33);
    EXPECT_EQ (CFontMapView::DefaultGlyph (33), 0xE262);
}

// The drag moves the offset one unit a pixel and stops at 50; up is
// positive.
TEST_F (CFontMapViewTest, PreviewDragStopsAtFifty)
{
    gScore->SetFontMap ({ Entry (0xE262, 'A') });
    m_page->UpdateFromScore();
    CFontCharPane& preview = m_page->m_preview;
    preview.mouseDown (MouseEvents::At (preview, { 20, 100 }));
    preview.mouseDrag (MouseEvents::At (preview, { 60, 90 }, {}, 1, juce::Point<int> (20, 100)));
    preview.mouseDrag (MouseEvents::At (preview, { 100, 90 }, {}, 1, juce::Point<int> (20, 100)));
    EXPECT_EQ (Slot (33).m_xOffset, 50);
    EXPECT_EQ (Slot (33).m_yOffset, 10);
    ASSERT_EQ (gScore->GetFontMap().size(), 1u);
    EXPECT_EQ (gScore->GetFontMap()[0].m_xOffset, 50);
    EXPECT_EQ (m_page->m_xValue.getText(), "50");
    EXPECT_TRUE (gScore->m_bModified);
}

// The refresh finds the first entry of each position's glyph; the apply
// writes mapped slots in position order and drops the rest.
TEST_F (CFontMapViewTest, TableAndScoreMapRoundTrip)
{
    const int glyph48 = CFontMapView::DefaultGlyph (48);
    gScore->SetFontMap ({ Entry (glyph48, 'B', 3, 4), Entry (0xE262, 'A'), Entry (glyph48, 'C'), Entry (0x1234, 'D'),
                          Entry (CFontMapView::DefaultGlyph (40), 0) });
    m_page->UpdateFromScore();
    EXPECT_EQ (Slot (48).m_char, 'B');
    EXPECT_EQ (Slot (33).m_char, 'A');
    m_page->ApplyToScore();
    const std::vector<TFontMapEntry>& map = gScore->GetFontMap();
    ASSERT_EQ (map.size(), 2u) << "one entry a glyph; unknown glyphs and empty characters dropped";
    EXPECT_EQ (static_cast<std::uint16_t> (map[0].m_symbol), 0xE262);
    EXPECT_EQ (static_cast<std::uint16_t> (map[1].m_symbol), glyph48);
    EXPECT_EQ (map[1].m_xOffset, 3);
}

// "Clear All" empties the score's map; Delete in the strip unmaps the
// selected cell; "Reset" zeroes its offsets.
TEST_F (CFontMapViewTest, ClearResetAndDelete)
{
    gScore->SetFontMap ({ Entry (0xE262, 'A', 5, -5), Entry (CFontMapView::DefaultGlyph (48), 'B') });
    m_page->UpdateFromScore();
    m_page->buttonClicked (&m_page->m_reset);
    EXPECT_EQ (gScore->GetFontMap()[0].m_xOffset, 0);
    EXPECT_EQ (gScore->GetFontMap()[0].m_yOffset, 0);

    EXPECT_TRUE (m_page->m_strip.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (gScore->GetFontMap().size(), 1u);
    EXPECT_TRUE (m_page->m_strip.keyPressed (juce::KeyPress ('x')));

    gScore->m_bModified = false;
    m_page->buttonClicked (&m_page->m_clearAll);
    EXPECT_TRUE (gScore->GetFontMap().empty());
    EXPECT_TRUE (gScore->m_bModified);
}

// A double click on an unmapped cell starts the chooser (full layout, with
// "Remove") on the music font at its size and the cell's own glyph; the
// character chosen maps the cell in the score at once. The next double
// click starts from the mapping; choosing the space unmaps the cell and
// forgets the font; Cancel changes nothing.
TEST_F (CFontMapViewTest, DoubleClickChoosesAndSpaceUnmaps)
{
    int chosen = 0;
    TFontInfo asked {};
    int askedSymbol = 0;
    WhenChooserOpen ([&] (CPickSymbolDlg& dialog) {
        asked = dialog.m_fontInfo;
        askedSymbol = dialog.m_initialSymbol;
        EXPECT_TRUE (dialog.m_bSpaceMeansRemove);
        ASSERT_GT (dialog.m_pane.m_codes.size(), 2u);
        chosen = dialog.m_pane.m_codes[1] == ' ' ? dialog.m_pane.m_codes[2] : dialog.m_pane.m_codes[1];
        PickAndDone (dialog, chosen);
    });
    DoubleClick33();
    EXPECT_EQ (asked.m_id, gMusicFont.m_id);
    EXPECT_EQ (asked.m_size, gMusicFont.m_size);
    EXPECT_EQ (askedSymbol, 0xE262);
    ASSERT_EQ (gScore->GetFontMap().size(), 1u);
    EXPECT_EQ (static_cast<std::uint16_t> (gScore->GetFontMap()[0].m_symbol), 0xE262);
    EXPECT_EQ (gScore->GetFontMap()[0].m_char, chosen);
    EXPECT_EQ (gFontMapLastFontId, gMusicFont.m_id);
    EXPECT_TRUE (gScore->m_bModified);

    WhenChooserOpen ([] (CPickSymbolDlg& dialog) { dialog.buttonClicked (&dialog.m_cancel); });
    DoubleClick33();
    ASSERT_EQ (gScore->GetFontMap().size(), 1u) << "a cancelled chooser changes nothing";

    askedSymbol = 0;
    WhenChooserOpen ([&] (CPickSymbolDlg& dialog) {
        askedSymbol = dialog.m_initialSymbol;
        PickAndDone (dialog, ' ');
    });
    DoubleClick33();
    EXPECT_EQ (askedSymbol, chosen) << "the second chooser starts from the mapping";
    EXPECT_TRUE (gScore->GetFontMap().empty());
    EXPECT_EQ (Slot (33).m_char, 0);
    EXPECT_EQ (gFontMapLastFontId, -1);
}

// The strip's viewport: light grey below the strip, a one-pixel frame, and
// a key pressed on it reaches the strip (Delete unmaps the selected cell).
TEST_F (CFontMapViewTest, ViewportFillFrameAndKeys)
{
    CFontViewPort& viewport = m_page->m_viewport;
    ASSERT_EQ (viewport.getBounds(), juce::Rectangle<int> (16, 212, 250, 158));
    ASSERT_LT (m_page->m_strip.getHeight() + 2, viewport.getMaximumVisibleHeight());
    const juce::Image image = viewport.createComponentSnapshot (viewport.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), CFontViewPort::FRAME_COLOUR);
    EXPECT_EQ (image.getPixelAt (viewport.getWidth() - 1, 60).getARGB(), CFontViewPort::FRAME_COLOUR);
    EXPECT_EQ (image.getPixelAt (40, m_page->m_strip.getHeight() + 2).getARGB(), CFontViewPort::FILL_COLOUR);

    gScore->SetFontMap ({ Entry (0xE262, 'A') });
    m_page->UpdateFromScore();
    EXPECT_TRUE (viewport.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_TRUE (gScore->GetFontMap().empty());
    EXPECT_TRUE (viewport.keyPressed (juce::KeyPress (juce::KeyPress::rightKey))) << "the strip uses every key";
}
