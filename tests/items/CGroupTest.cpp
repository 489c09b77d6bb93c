#include "items/SpannerFixture.h"

#include "items/CGroup.h"
#include "items/ItemLinks.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/TChainView.h"
#include "notation/CNote.h"
#include "notation/DragState.h"

#include <array>

namespace
{
    // A group of a kind from a slot to an end slot, amount 20, positions
    // given.
    RawItems::TBytes NewGroup (int kind, int slot, int endSlot, int sPos = 0, int endSPos = 0, bool above = false)
    {
        RawItems::TBytes bytes (CBend::RECORD_LENGTH, 0);
        auto& group = reinterpret_cast<CGroup&> (bytes[0]);
        group.InitFromPlacement (0, 0, slot, 0);
        group.m_kind = static_cast<std::uint8_t> (kind);
        group.m_amount = 20;
        group.m_endSlot = static_cast<std::int16_t> (endSlot);
        group.m_startSPos = static_cast<std::int16_t> (sPos);
        group.m_endSPos = static_cast<std::int16_t> (endSPos);
        group.SetAbove (above);
        return bytes;
    }

    class GroupTest : public SpannerFixture::Test
    {
    protected:
        void TearDown() override
        {
            gCtrlDown = false;
            gAltDown = false;
            SpannerFixture::Test::TearDown();
        }

        CGroup& Put (const RawItems::TBytes& bytes)
        {
            auto items = Fill (TrkBar (0, 0), { bytes });
            LinkBar (0);
            return static_cast<CGroup&> (*items[0]);
        }
    };
}

// A new group is placed and typed and nothing else.
TEST (GroupRecord, NewGroup)
{
    auto bytes = NewGroup (0, 300, 0);
    auto& group = reinterpret_cast<CGroup&> (bytes[0]);
    group.InitFromPlacement (2, 480, 300, 1);
    EXPECT_EQ (group.m_type, GROUP_OBJ);
    EXPECT_EQ (group.m_length, CBend::RECORD_LENGTH);
    EXPECT_EQ (group.m_slot, 300);
    EXPECT_EQ (group.m_clock, 480);
    EXPECT_EQ (group.GetStaff(), 1);
    EXPECT_EQ (group.GetVoice(), 2);
    EXPECT_EQ (group.m_kind, 0);
    EXPECT_EQ (group.m_amount, 0);
    EXPECT_EQ (group.GetSize(), CBend::RECORD_LENGTH);
}

// Parentheses of amount 20: the opening glyph at the start, the closing one
// at the end's x on the start's height.
TEST_F (GroupTest, Parentheses)
{
    CGroup& group = Put (NewGroup (CGroup::PARENTHESES, 100, 700, 0, -4));
    std::array<juce::Point<int>, 2> p {};
    ASSERT_EQ (group.GetGroupPoints (p.data(), 2), 2);
    ASSERT_NE (p[0].y, p[1].y);
    m_artist.Clear();
    group.DrawBody (false);
    const auto glyphs = m_artist.Named ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 2u) << m_artist.Dump();
    EXPECT_EQ (glyphs[0].m_args, (std::vector<double> { double (p[0].x), double (p[0].y), double (CGroup::OPEN_PAREN_GLYPH) }));
    EXPECT_EQ (glyphs[1].m_args, (std::vector<double> { double (p[1].x), double (p[0].y), double (CGroup::CLOSE_PAREN_GLYPH) }));
    const auto fonts = m_artist.Named ("SetFont");
    ASSERT_FALSE (fonts.empty());
    EXPECT_EQ (fonts[0].m_args[1], group.GlyphHeight());
}

// A brace stands at its start, 0.65 of its height lower; above, it is
// turned half a circle about its start. Its end is its start.
TEST_F (GroupTest, Braces)
{
    for (const bool above : { false, true })
    {
        CGroup& brace = Put (NewGroup (CGroup::BRACE, 100, 700, 0, -6, above));
        std::array<juce::Point<int>, 2> p {};
        brace.GetGroupPoints (p.data(), 2);
        EXPECT_EQ (p[1], p[0]);
        EXPECT_EQ (brace.m_endSlot, 100);
        m_artist.Clear();
        brace.DrawBody (false);
        const auto glyphs = m_artist.Named ("DrawGlyph");
        ASSERT_EQ (glyphs.size(), 1u);
        EXPECT_EQ (glyphs[0].m_args[2], CGroup::BRACE_GLYPH);
        const auto turns = m_artist.Named ("Rotate");
        if (above)
        {
            ASSERT_EQ (turns.size(), 1u);
            EXPECT_EQ (turns[0].m_args[0], 180);
            EXPECT_EQ (glyphs[0].m_args[1], p[0].y);
        }
        else
        {
            EXPECT_TRUE (turns.empty());
            EXPECT_EQ (glyphs[0].m_args[0], p[0].x);
            EXPECT_FLOAT_EQ (static_cast<float> (glyphs[0].m_args[1]), static_cast<float> (p[0].y) + 0.65f * static_cast<float> (brace.GlyphHeight()));
        }
    }
}

// The brackets: three strokes in the staff-line thickness, the hooks of a
// vertical bracket pointing right (left when above), a horizontal one's
// up (down when above). A vertical bracket's bounds reach a staff unit
// beyond its ends.
TEST_F (GroupTest, Brackets)
{
    for (const int kind : { CGroup::VERTICAL_BRACKET, CGroup::HORIZONTAL_BRACKET })
        for (const bool above : { false, true })
        {
            CGroup& bracket = Put (NewGroup (kind, 100, 700, 4, -4, above));
            std::array<juce::Point<int>, 2> p {};
            bracket.GetGroupPoints (p.data(), 2);
            m_artist.Clear();
            bracket.DrawBody (false);
            const auto strokes = TopNamed ("DrawThickLine");
            ASSERT_EQ (strokes.size(), 3u) << kind;
            const float t = gCurStaff->PageToViewScaled (gChainView.staffLineUnits, 0);
            const int f = static_cast<int> (gCurStaff->GetFontSize (0));
            const int k = above ? -f : f;
            for (const auto& s : strokes)
                EXPECT_FLOAT_EQ (static_cast<float> (s.m_args[4]), t);
            if (kind == CGroup::VERTICAL_BRACKET)
            {
                EXPECT_EQ (p[1].x, p[0].x);
                EXPECT_EQ (strokes[0].m_args[0], p[0].x + k);
                EXPECT_EQ (strokes[2].m_args[0], p[1].x + k);
                juce::Rectangle<int> b;
                bracket.GetBounds (b);
                EXPECT_EQ (b.getY(), p[0].y - f);
                EXPECT_EQ (b.getBottom(), p[1].y + f);
                EXPECT_EQ (b.getRight(), p[1].x + f);
            }
            else
            {
                EXPECT_EQ (strokes[0].m_args[1], p[0].y - k);
                EXPECT_EQ (strokes[2].m_args[1], p[1].y - k);
            }
        }
}

// Dragging a brace's top third upward makes it a point larger per step up
// to 99; its bottom third upward a point smaller down to 6.
TEST_F (GroupTest, BraceSizeByDrag)
{
    auto bytes = NewGroup (CGroup::BRACE, 100, 100, 0, 0);
    reinterpret_cast<CGroup&> (bytes[0]).m_amount = 97;
    CGroup& brace = Put (bytes);
    juce::Rectangle<int> b;
    brace.GetBounds (b);
    ASSERT_TRUE (brace.HitTestPart ({ b.getX() + 1, b.getY() + 1 }));
    EXPECT_EQ (gHitPart, CGroup::TOP_THIRD);
    TDragInfo up;
    up.unitDelta[1] = -3;
    for (const int expected : { 98, 99, 99 })
    {
        brace.MoveTo (up);
        EXPECT_EQ (brace.m_amount, expected);
    }
    ASSERT_TRUE (brace.HitTestPart ({ b.getX() + 1, b.getBottom() - 1 }));
    EXPECT_EQ (gHitPart, CGroup::BOTTOM_THIRD);
    brace.m_amount = 8;
    for (const int expected : { 7, 6, 6 })
    {
        brace.MoveTo (up);
        EXPECT_EQ (brace.m_amount, expected);
    }
    ASSERT_TRUE (brace.HitTestPart ({ b.getX() + 1, b.getCentreY() }));
    EXPECT_EQ (gHitPart, CGroup::MIDDLE_THIRD);
}

// Parentheses: the closing one's thirds are handles 3-5; its middle moves
// the end sideways and both heights together.
TEST_F (GroupTest, ParenthesesHandles)
{
    CGroup& group = Put (NewGroup (CGroup::PARENTHESES, 100, 700));
    juce::Rectangle<int> b;
    group.GetBounds (b);
    ASSERT_TRUE (group.HitTestPart ({ b.getRight() - 1, b.getCentreY() }));
    EXPECT_EQ (gHitPart, CGroup::CLOSING + CGroup::MIDDLE_THIRD);
    TDragInfo step;
    step.unitDelta[0] = 16;
    step.unitDelta[1] = 40;
    group.MoveTo (step);
    EXPECT_EQ (group.m_endHOffset, 16);
    EXPECT_EQ (group.m_startHOffset, 0);
    EXPECT_EQ (group.m_startVOffset, 40);
    EXPECT_EQ (group.m_endVOffset, 40);
    EXPECT_FALSE (group.HitTestPart ({ b.getCentreX(), b.getCentreY() }));
}

// A vertical bracket's end stays at its own slot whatever is dragged, and
// whatever its record said; Alt on its top end moves the whole bracket.
TEST_F (GroupTest, VerticalBracketKeepsItsEnd)
{
    CGroup& bracket = Put (NewGroup (CGroup::VERTICAL_BRACKET, 100, 600, 4, -4));
    std::array<juce::Point<int>, 2> p {};
    bracket.GetGroupPoints (p.data(), 2);
    EXPECT_EQ (bracket.m_endSlot, 100);
    EXPECT_EQ (p[1].x, p[0].x);
    TDragInfo step;
    step.slotDelta = 30;
    step.unitDelta[1] = 10;
    for (const int part : { 0, 1, WHOLE_ITEM_PART })
    {
        gHitPart = part;
        bracket.MoveTo (step);
        EXPECT_EQ (bracket.m_endSlot, bracket.m_slot) << part;
        EXPECT_EQ (bracket.m_endBar, 0);
    }
    EXPECT_EQ (bracket.m_slot, 190);
    gHitPart = 0;
    gAltDown = true;
    const int endV = bracket.m_endVOffset;
    bracket.MoveTo (step);
    EXPECT_EQ (gHitPart, WHOLE_ITEM_PART);
    EXPECT_EQ (bracket.m_endVOffset, endV + 10);
}

// Flipping a horizontal bracket over two notes puts its ends on the notes'
// outer positions on the other side and mirrors its offsets; kept (the
// marked-item pass), it only lies on them again.
TEST_F (GroupTest, FlipHorizontalBracket)
{
    auto start = TrkBarFixture::Note (0, 100, 3, 0, { { -2, 57 }, { 2, 64 } });
    auto end = TrkBarFixture::Note (480, 400, 3, 0, { { 0, 60 }, { 5, 69 } });
    reinterpret_cast<CRawNote&> (start[0]).SetLink (CRawNote::BEND_OUT, true);
    reinterpret_cast<CRawNote&> (end[0]).SetLink (CRawNote::BEND_IN, true);
    auto bytes = NewGroup (CGroup::HORIZONTAL_BRACKET, 100, 400, 9, 9, true);
    reinterpret_cast<CGroup&> (bytes[0]).m_startVOffset = 30;
    reinterpret_cast<CGroup&> (bytes[0]).m_endVOffset = -20;
    auto items = Fill (TrkBar (0, 0), { start, end, bytes });
    LinkBar (0);
    const auto& first = static_cast<const CNote&> (*items[0]);
    const auto& last = static_cast<const CNote&> (*items[1]);
    auto& group = static_cast<CGroup&> (*items[2]);
    ASSERT_NE (first.GetOuterSPos (true, false), first.GetOuterSPos (false, false));

    group.Flip (false);
    EXPECT_FALSE (group.IsAbove());
    EXPECT_EQ (group.m_startSPos, first.GetOuterSPos (false, false));
    EXPECT_EQ (group.m_endSPos, last.GetOuterSPos (false, false));
    EXPECT_EQ (group.m_startVOffset, -30);
    EXPECT_EQ (group.m_endVOffset, 20);

    group.m_startSPos = 12;
    gMarkedItemServices.placeGroup = nullptr;
    InstallItemLinks();
    ASSERT_NE (gMarkedItemServices.placeGroup, nullptr);
    gMarkedItemServices.placeGroup (group);
    EXPECT_FALSE (group.IsAbove());
    EXPECT_EQ (group.m_startSPos, first.GetOuterSPos (false, false));
    EXPECT_EQ (group.m_startVOffset, -30);
}

// The element is the bend's "Group"; points in a file are not kept.
TEST_F (GroupTest, XmlRoundTrip)
{
    auto bytes = NewGroup (CGroup::BRACE, 100, 100, 2, 2, true);
    auto read = SpannerFixture::RereadXml (reinterpret_cast<CGroup&> (bytes[0]), 200, "Group");
    const auto& back = reinterpret_cast<const CGroup&> (read[0]);
    EXPECT_EQ (back.m_kind, CGroup::BRACE);
    EXPECT_EQ (back.m_amount, 20);
    EXPECT_TRUE (back.IsAbove());
    EXPECT_EQ (back.m_length, CBend::RECORD_LENGTH);
}
