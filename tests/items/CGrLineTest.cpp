#include "items/SpannerFixture.h"

#include "items/CGrLine.h"
#include "model/items/HitState.h"
#include "model/score/CScore.h"

namespace
{
    // A line from a slot to an end slot of measure 0 with the vertical
    // offsets given and arrows (1 start, 2 end, 3 both).
    RawItems::TBytes NewLine (int slot, int endSlot, int startV, int endV, int arrows, int penWidth = 16)
    {
        RawItems::TBytes bytes = RawItems::Record (GR_LINE_OBJ, CGraphic::RECORD_LENGTH, 0, slot);
        auto& line = reinterpret_cast<CGrLine&> (bytes[0]);
        line.m_kind = CGraphic::LINE;
        line.m_endSlot = static_cast<std::int16_t> (endSlot);
        line.m_startVOffset = static_cast<std::int16_t> (startV);
        line.m_endVOffset = static_cast<std::int16_t> (endV);
        line.m_penWidth = static_cast<std::int16_t> (penWidth);
        line.SetArrows (arrows);
        return bytes;
    }

    class GrLineTest : public SpannerFixture::Test
    {
    protected:
        void TearDown() override
        {
            gRaziroFontSetActive = false;
            SpannerFixture::Test::TearDown();
        }

        CGrLine& Put (const RawItems::TBytes& bytes)
        {
            auto items = Fill (TrkBar (0, 0), { bytes });
            LinkBar (0);
            return static_cast<CGrLine&> (*items[0]);
        }
    };
}

// A rising line (lower left to upper right): its ends are handles 1 and 3,
// a point on its stroke the whole item, a point of its box off the stroke
// nothing; level and upright lines are hit in the band below or right.
TEST_F (GrLineTest, HitsTheStroke)
{
    CGrLine& line = Put (NewLine (0, 1000, 800, -400, 0));
    juce::Point<int> start, end;
    line.GetLinePoints (start, end);
    ASSERT_LT (start.x, end.x);
    ASSERT_GT (start.y, end.y);
    ASSERT_TRUE (line.HitTestPart (start));
    EXPECT_EQ (gHitPart, CGraphic::TOP_LEFT);
    ASSERT_TRUE (line.HitTestPart (end));
    EXPECT_EQ (gHitPart, CGraphic::BOTTOM_RIGHT);
    const juce::Point<int> middle ((start.x + end.x) / 2, (start.y + end.y) / 2);
    ASSERT_TRUE (line.HitTestPart (middle));
    EXPECT_EQ (gHitPart, WHOLE_ITEM_PART);
    EXPECT_FALSE (line.HitTestPart ({ middle.x, end.y + 1 }));
    EXPECT_FALSE (line.HitTestPart ({ end.x + 40, end.y }));

    CGrLine& level = Put (NewLine (0, 1000, 100, 100, 0));
    level.GetLinePoints (start, end);
    EXPECT_TRUE (level.HitTestPart ({ (start.x + end.x) / 2, start.y + 1 }));
    EXPECT_FALSE (level.HitTestPart ({ (start.x + end.x) / 2, start.y - 2 }));

    // A rubber band takes it by either end.
    EXPECT_TRUE (level.HitsRect ({ start.x - 2, start.y - 2, 4, 4 }));
    EXPECT_FALSE (level.HitsRect ({ middle.x - 2, start.y - 20, 4, 4 }));
}

// Arrowheads of the normal set: the start's from the end (filled only when
// opaque), the end's from the start (filled), each tip set back beyond its
// end; in music-font set 1 two arrow glyphs turned half a circle apart,
// each near its own end, at the table's size for the pen.
TEST_F (GrLineTest, Arrows)
{
    CGrLine& line = Put (NewLine (100, 900, 400, 400, 3));
    juce::Point<int> start, end;
    line.GetLinePoints (start, end);
    m_artist.Clear();
    line.DrawBody (false);
    ASSERT_EQ (TopNamed ("DrawStyledLine").size(), 1u);
    auto heads = TopNamed ("DrawArrowHead");
    ASSERT_EQ (heads.size(), 2u) << m_artist.Dump();
    EXPECT_EQ (heads[0].m_args[0], end.x);
    EXPECT_LT (heads[0].m_args[2], start.x);
    EXPECT_EQ (heads[0].m_args[7], 0.0);
    EXPECT_EQ (heads[1].m_args[0], start.x);
    EXPECT_GT (heads[1].m_args[2], end.x);
    EXPECT_EQ (heads[1].m_args[7], 1.0);

    gRaziroFontSetActive = true;
    for (const int pen : { 16, 400 })
    {
        line.m_penWidth = static_cast<std::int16_t> (pen);
        m_artist.Clear();
        line.DrawBody (false);
        EXPECT_TRUE (TopNamed ("DrawArrowHead").empty());
        const auto glyphs = TopNamed ("DrawRotatedText");
        ASSERT_EQ (glyphs.size(), 2u);
        for (const auto& glyph : glyphs)
            EXPECT_EQ (glyph.m_text, juce::String::charToString (static_cast<juce::juce_wchar> (CGraphic::ARROW_GLYPH)));
        EXPECT_EQ (std::abs (glyphs[0].m_args[2] - glyphs[1].m_args[2]), 180.0);
        EXPECT_LT (std::abs (glyphs[0].m_args[0] - start.x), std::abs (glyphs[0].m_args[0] - end.x));
        EXPECT_LT (std::abs (glyphs[1].m_args[0] - end.x), std::abs (glyphs[1].m_args[0] - start.x));
        const int size = CGraphic::ARROW_SIZES[CGraphic::ArrowSizeIndex (pen)];
        const auto fonts = TopNamed ("SetFont");
        ASSERT_FALSE (fonts.empty());
        EXPECT_FLOAT_EQ (static_cast<float> (fonts[0].m_args[1]), gCurStaff->Scale (static_cast<float> (size), 0)) << pen;
    }
    EXPECT_EQ (CGraphic::ARROW_SIZES[CGraphic::ArrowSizeIndex (400)], 120);
}
