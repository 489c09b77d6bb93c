// Clef changes: the C-clef index of a position, the drag of a C clef, the
// glyph's box, the dispatched behaviour and the element.

#include "app/ProgramGlobals.h"
#include "model/items/CXmlAttr.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CClef.h"
#include "notation/NoteFixture.h"
#include "support/CRecordingArtist.h"
#include "notation/DragState.h"
#include "model/items/TDragInfo.h"

#include <gtest/gtest.h>

namespace
{
    // A clef record on a staff that items draw on, through a recording artist.
    class CClefTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            NoteFixture::SetUpStaff (m_staff);
            gChainView.bars = { TChainBar { 100, 1024, 1920 } };
            gArtist = &m_artist;
            m_bytes = NoteFixture::Storage (CLEF_OBJ, CClef::RECORD_LENGTH);
        }
        void TearDown() override { ResetProgramGlobals(); }

        CClef& Clef() { return *reinterpret_cast<CClef*> (m_bytes.data()); }

        std::vector<std::uint8_t> m_bytes;
        CStaff m_staff;
        CRecordingArtist m_artist;
    };

    // A vertical drag step with the pointer at a staff position.
    TDragInfo VerticalStep (int staffPos)
    {
        TDragInfo step;
        step.staffPos = staffPos;
        return step;
    }
}

// The C clef follows the line its anchor stands on; positions between lines
// round down, positions beyond the staff take the nearest end.
TEST_F (CClefTest, CClefIndexFromPosition)
{
    const struct { int pos; int index; } cases[] = {
        { -4, 4 }, { -3, 4 }, { -2, 5 }, { -1, 5 }, { 0, 2 }, { 1, 2 },
        { 2, 3 }, { 3, 3 }, { 4, 6 }, { -9, 4 }, { 9, 6 },
    };
    for (const auto& c : cases)
    {
        Clef().m_scalePos = static_cast<std::int8_t> (c.pos);
        Clef().SetIndexFromPos();
        EXPECT_EQ (Clef().m_index, c.index) << "position " << c.pos;
        EXPECT_TRUE (Clef().IsCClef());
    }
    Clef().m_index = 1;
    EXPECT_FALSE (Clef().IsCClef());
    Clef().m_index = 7;
    EXPECT_FALSE (Clef().IsCClef());
}

// An alto clef dragged two steps up becomes the tenor clef; drags beyond two
// lines are ignored, odd positions round down to a line, and clefs other than
// C clefs do not move vertically.
TEST_F (CClefTest, VerticalDragOfACClef)
{
    Clef().m_index = 2;
    Clef().m_scalePos = 0;
    Clef().BeginDrag (TDragInfo {});
    EXPECT_TRUE (gShiftDown);
    EXPECT_EQ (gDraggedClef, &Clef());
    EXPECT_FALSE (CClef::DragMovedAnything());

    Clef().MoveTo (VerticalStep (2));
    EXPECT_EQ (Clef().m_scalePos, 2);
    Clef().MoveTo (VerticalStep (7));   // beyond two lines: ignored
    EXPECT_EQ (Clef().m_scalePos, 2);
    Clef().MoveTo (VerticalStep (-3));  // rounds down to -4
    EXPECT_EQ (Clef().m_scalePos, -4);
    Clef().MoveTo (VerticalStep (3));
    EXPECT_EQ (Clef().m_scalePos, 2);
    EXPECT_TRUE (CClef::DragMovedAnything());
    Clef().SetIndexFromPos();
    EXPECT_EQ (Clef().m_index, 3);

    // A treble clef keeps its place; horizontal steps only run up the total.
    Clef().m_index = 0;
    Clef().m_scalePos = -2;
    Clef().BeginDrag (TDragInfo {});
    Clef().MoveTo (VerticalStep (2));
    EXPECT_EQ (Clef().m_scalePos, -2);
    TDragInfo across;
    across.bHorizontal = true;
    across.pixelDelta[0] = 12;
    Clef().MoveTo (across);
    Clef().MoveTo (across);
    EXPECT_EQ (gClefDragDx, 24);
    EXPECT_TRUE (CClef::DragMovedAnything());

    ResetClefGlobals();
    EXPECT_EQ (gDraggedClef, nullptr);
    EXPECT_EQ (gClefDragDx, 0);
}

// The box ends at the slot; a G clef reaches two font sizes above its
// anchor, an F clef one; a horizontal drag moves the box with the pointer.
TEST_F (CClefTest, BoundsByClefKind)
{
    const float f = m_staff.GetFontSize (0);
    const struct { int index; int pos; float above; } cases[] = {
        { 0, -2, 2.0f }, { 7, -2, 2.0f }, { 9, -2, 2.0f }, { 1, 2, 1.0f }, { 2, 0, 1.0f },
    };
    for (const auto& c : cases)
    {
        Clef().m_index = static_cast<std::uint8_t> (c.index);
        Clef().m_scalePos = static_cast<std::int8_t> (c.pos);
        Clef().SetSlot (512);
        juce::Rectangle<int> box;
        Clef().GetBounds (box);
        const int y = m_staff.PosToY (c.pos, 0, 0);
        EXPECT_NEAR (box.getY(), y - c.above * f, 1.0) << "clef " << c.index;
        EXPECT_NEAR (box.getBottom(), y + f, 1.0) << "clef " << c.index;
        EXPECT_NEAR (box.getRight(), ChainSlotToX (512), 1.0) << "clef " << c.index;
        EXPECT_GT (box.getWidth(), 0);
    }

    juce::Rectangle<int> still;
    Clef().GetBounds (still);
    Clef().BeginDrag (TDragInfo {});
    TDragInfo across;
    across.bHorizontal = true;
    across.pixelDelta[0] = 40;
    Clef().MoveTo (across);
    juce::Rectangle<int> dragged;
    Clef().GetBounds (dragged);
    EXPECT_NEAR (dragged.getX(), still.getX() + 40, 1.0);
}

// The glyph of the table row is drawn where the box begins, on the anchor.
TEST_F (CClefTest, DrawsTheTableGlyph)
{
    Clef().m_index = 1;   // bass clef
    Clef().m_scalePos = 2;
    Clef().Draw();
    const auto glyphs = m_artist.Named ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_EQ (glyphs[0].m_args[2], 0xE062);
    EXPECT_EQ (glyphs[0].m_args[1], m_staff.PosToY (2, 0, 0));
    juce::Rectangle<int> box;
    Clef().GetBounds (box);
    EXPECT_NEAR (glyphs[0].m_args[0], box.getX(), 1.0);
}

// Reached through the bar-item dispatchers: value, position, offset, no voice,
// not movable, range-selected with tool 3 only.
TEST_F (CClefTest, DispatchedBehaviour)
{
    CBarItem& item = Clef();
    item.SetValue (5);
    EXPECT_EQ (item.GetValue(), 5);
    item.SetValue (40);
    EXPECT_EQ (item.GetValue(), 0);
    item.SetStaffPos (-2);
    EXPECT_EQ (item.GetStaffPos(), -2);
    item.SetHOffset (-48);
    EXPECT_EQ (item.GetHOffset(), -48);
    item.SetVoice (5);
    EXPECT_EQ (item.GetVoice(), 0);
    EXPECT_FALSE (item.IsMovable());
    EXPECT_FALSE (item.IsRangeSelectable());
    gMouseTool = 3;
    EXPECT_TRUE (item.IsRangeSelectable());
}

// "index", "scalePos" and "hOffset" are always written; missing ones read as
// 0 and an index outside the table as the treble clef.
TEST_F (CClefTest, Element)
{
    Clef().m_index = 6;
    Clef().m_scalePos = 4;
    Clef().m_hOffset = 0;
    Clef().SetClock (480);
    juce::XmlElement element ("Clef");
    Clef().WriteXml (element);
    EXPECT_EQ (element.getStringAttribute ("index"), "6");
    EXPECT_EQ (element.getStringAttribute ("scalePos"), "4");
    EXPECT_EQ (element.getStringAttribute ("hOffset"), "0");

    auto bytes = NoteFixture::Storage (CLEF_OBJ, CClef::RECORD_LENGTH);
    auto& read = *reinterpret_cast<CClef*> (bytes.data());
    read.ReadXml (element);
    EXPECT_EQ (read.m_index, 6);
    EXPECT_EQ (read.m_scalePos, 4);
    EXPECT_EQ (read.GetClock(), 480);

    juce::XmlElement odd ("Clef");
    odd.setAttribute ("index", 99);
    read.m_scalePos = 3;
    read.m_hOffset = 7;
    read.ReadXml (odd);
    EXPECT_EQ (read.m_index, 0);
    EXPECT_EQ (read.m_scalePos, 0);
    EXPECT_EQ (read.m_hOffset, 0);
}

// Old Mac records hold the offset big-endian in the old units.
TEST_F (CClefTest, OldMacOffset)
{
    auto* bytes = m_bytes.data();
    bytes[22] = 0x00;
    bytes[23] = 0x30;   // 48 old units
    Clef().SwapMacFields (768, CClef::RECORD_LENGTH);
    EXPECT_EQ (Clef().m_hOffset, 48 * 500 / 120);
}
