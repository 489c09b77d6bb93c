#include "items/CPageText.h"

#include "model/items/TrkBarFixture.h"
#include "model/score/TChainView.h"
#include "support/RawItems.h"

#include <cmath>

namespace
{
    // A page text record on a page with a location.
    struct TPageTextRecord
    {
        RawItems::TBytes bytes = RawItems::Record (PAGETEXT_OBJ, 256, 0, 0);
        CPageText& text = reinterpret_cast<CPageText&> (RawItems::Item (bytes));

        TPageTextRecord (int location, int pageNumber)
        {
            text.m_textKind = CText::PAGE_TEXT;
            text.m_noStyles = 1;
            text.m_location = static_cast<std::int16_t> (location);
            text.m_pageNumber = static_cast<std::int16_t> (pageNumber);
            text.SetText ("Title");
            text.SetLength (text.GetSize());
        }
    };

    class PageTextTest : public TrkBarFixture::Test
    {
    };
}

// The pages (indexes 0-4) each location shows on.
TEST_F (PageTextTest, ShowsOnItsPages)
{
    const struct { int location; int pageNumber; const char* pages; } cases[] = {
        { 0, 2, "00100" }, { 0, -1, "10000" }, { 1, 0, "11111" }, { 2, 0, "01010" },
        { 3, 0, "10101" }, { 4, 2, "00111" }, { 5, 0, "00000" },
    };
    for (const auto& c : cases)
    {
        TPageTextRecord record (c.location, c.pageNumber);
        juce::String shown;
        for (int p = 0; p < 5; ++p)
            shown << (record.text.IsOnPage (p) ? "1" : "0");
        EXPECT_EQ (shown, juce::String (c.pages)) << c.location << " " << c.pageNumber;
    }
    TPageTextRecord first (0, -1);
    EXPECT_TRUE (first.text.IsOnPage (-1));
    EXPECT_FALSE (first.text.IsOnPage (-2));
}

// A page text is a page item, and the general delete leaves it in place.
TEST_F (PageTextTest, DeleteLeavesItInPlace)
{
    TPageTextRecord record (0, 0);
    EXPECT_TRUE (record.text.IsPageAnchored());
    record.text.Delete();
    EXPECT_FALSE (record.text.IsDeleted());
}

// Each nudge step moves the drawn text by at least one view unit: at a
// zoom where a stored unit is a quarter of a view unit it takes several
// units, at the printer's scale one.
TEST_F (PageTextTest, NudgeMovesOneViewUnitAtLeast)
{
    TPageTextRecord record (0, 0);
    for (const int zoom : { 0, 75, 300 })
    {
        gChainView.zoom = zoom;
        record.text.m_hOffset = 100;
        record.text.m_vOffset = 40;
        record.text.Nudge (1, -1);
        const auto shown = [&] (int v) { return std::lround (record.text.ScaleLength (static_cast<float> (v))); };
        EXPECT_NE (shown (record.text.m_hOffset), shown (100)) << zoom;
        EXPECT_EQ (shown (record.text.m_hOffset - 1), shown (100)) << zoom;
        EXPECT_NE (shown (record.text.m_vOffset), shown (40)) << zoom;
        EXPECT_EQ (shown (record.text.m_vOffset + 1), shown (40)) << zoom;
    }
}
