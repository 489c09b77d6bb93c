// Guitar chord frames on a laid-out score: a frame dropped where it stands
// stays there, and in a part score a frame moved from its main-score place
// is joined to that place by a connector line.

#include "items/CGuitarFrame.h"
#include "items/CTieType.h"
#include "model/items/HitState.h"
#include "support/PlacementFixture.h"

#include <algorithm>

namespace
{
    // A new frame record at a slot of its text row 0.
    RawItems::TBytes NewFrame (int slot)
    {
        RawItems::TBytes bytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, slot);
        auto& frame = reinterpret_cast<CGuitarFrame&> (bytes[0]);
        frame.InitNew();
        frame.m_root = frame.m_bass = 7;
        frame.m_alwaysShow = 1;
        return bytes;
    }

    class GuitarFramePlacementTest : public PlacementFixture::Test
    {
    protected:
        void TearDown() override
        {
            m_score.m_pParent = nullptr;
            gPrinting = false;
            PlacementFixture::Test::TearDown();
        }

        // The frame's anchor with its measure linked.
        juce::Point<int> Anchor (const CGuitarFrame& frame, int bar)
        {
            m_score.GetTrkBar (0, bar)->LinkChain();
            int reference = 0;
            return frame.GetAnchor (reference);
        }
    };
}

// Picked up by its box and dropped again without moving, a frame keeps its
// anchor within a view unit, and dropped further right, its anchor moves by
// as much (a vertical drag goes into the offset before the drop): the
// drop point is moved from the box's corner to the anchor the box stands
// for, and the height comes from that point on the staff less its row's
// offset.
TEST_F (GuitarFramePlacementTest, DropPutsTheAnchorWhereTheBoxStands)
{
    const struct
    {
        int slot;
        juce::Point<int> shift;
    } cases[] = { { 100, {} }, { 512, {} }, { 512, { 30, 0 } } };
    for (const auto& [slot, shift] : cases)
    {
        auto& frame = static_cast<CGuitarFrame&> (Put (NewFrame (slot), 0, 1));
        frame.m_vOffset = -40;
        const juce::Point<int> before = Anchor (frame, 1) + shift;
        juce::Rectangle<int> box;
        frame.GetBounds (box);
        ASSERT_FALSE (box.isEmpty());
        box.translate (shift.x, shift.y);
        CBarItem* placed = PlaceBox (frame, box, 0, 1);
        ASSERT_NE (placed, nullptr) << slot;
        ASSERT_EQ (placed->m_type, GUITARFRAME_OBJ);
        const auto& moved = static_cast<const CGuitarFrame&> (*placed);
        const juce::Point<int> after = Anchor (moved, 1);
        EXPECT_NEAR (after.x, before.x, 1) << slot;
        EXPECT_NEAR (after.y, before.y, 1) << slot;
    }
}

// In a part score a frame whose child offsets are not 0 draws one styled
// line (style 2) in the connector colour from its main-score anchor to its
// own; none without child offsets, none when printing, none in the main
// score.
TEST_F (GuitarFramePlacementTest, PartScoreConnectorLine)
{
    auto& frame = static_cast<CGuitarFrame&> (Put (NewFrame (300), 0, 1));
    const juce::Point<int> main = Anchor (frame, 1);
    const auto connectors = [this, &frame] {
        m_artist.Clear();
        m_score.GetTrkBar (0, 1)->LinkChain();
        frame.Draw();
        std::vector<CRecordingArtist::TCall> lines;
        for (const auto& call : m_artist.TopLevel())
            if (call.m_name == "DrawStyledLine")
                lines.push_back (call);
        return lines;
    };

    m_score.m_pParent = &m_score;
    EXPECT_TRUE (connectors().empty()) << "no child offsets";

    frame.m_childOffset[0] = 64;
    frame.m_childOffset[1] = -30;
    const juce::Point<int> child = Anchor (frame, 1);
    ASSERT_NE (child, main);
    const auto lines = connectors();
    ASSERT_EQ (lines.size(), 1u) << m_artist.Dump();
    EXPECT_NEAR (lines[0].m_args[0], main.x, 0.5);
    EXPECT_NEAR (lines[0].m_args[1], main.y, 0.5);
    EXPECT_NEAR (lines[0].m_args[2], child.x, 0.5);
    EXPECT_NEAR (lines[0].m_args[3], child.y, 0.5);
    EXPECT_EQ (lines[0].m_args[4], 2);
    bool connectorColour = false;
    for (const auto& call : m_artist.TopLevel())
        if (call.m_name == "SetColour" && static_cast<juce::uint32> (call.m_args[0]) == CTieType::PART_OFFSET_COLOUR)
            connectorColour = true;
    EXPECT_TRUE (connectorColour) << m_artist.Dump();

    gPrinting = true;
    EXPECT_TRUE (connectors().empty()) << "printing";
    gPrinting = false;
    m_score.m_pParent = nullptr;
    EXPECT_TRUE (connectors().empty()) << "main score";
    EXPECT_EQ (Anchor (frame, 1), main) << "the main score ignores child offsets";
}
