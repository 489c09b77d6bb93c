#include "items/SpannerFixture.h"

#include "items/CBarre.h"
#include "items/ItemLinks.h"
#include "model/items/FileVersion.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "notation/DragState.h"
#include "support/OldItemRecord.h"

#include <array>

namespace
{
    // A new barre of a kind at slot 100 on staff position 2.
    RawItems::TBytes NewBarre (int kind, int slot = 100)
    {
        RawItems::TBytes bytes (CBarre::BARRE_LENGTH, 0);
        reinterpret_cast<CBarre&> (bytes[0]).InitFromPlacement (0, 0, slot, 0, 2, kind);
        return bytes;
    }

    CBarre& AsBarre (RawItems::TBytes& bytes) { return reinterpret_cast<CBarre&> (bytes[0]); }

    class BarreTest : public SpannerFixture::Test
    {
    protected:
        void TearDown() override
        {
            gCtrlDown = false;
            gItemLinks.doCommand = nullptr;
            SpannerFixture::Test::TearDown();
        }

        CBarre& Put (const RawItems::TBytes& bytes)
        {
            auto items = Fill (TrkBar (0, 0), { bytes });
            LinkBar (0);
            return static_cast<CBarre&> (*items[0]);
        }
    };

    std::vector<int> gBarreCommands;
}

// Roman numerals and the fractions of the amounts.
TEST (BarreRecord, NumeralsAndFractions)
{
    const std::pair<int, const char*> frets[] = { { 0, "" },  { 1, "I" },     { 4, "IV" },   { 8, "VIII" },
                                                  { 9, "IX" }, { 14, "XIV" }, { 19, "XIX" }, { 27, "XXVII" } };
    for (const auto& [fret, text] : frets)
        EXPECT_EQ (CBarre::RomanFret (fret), text) << fret;
    struct TCase
    {
        int amount, numerator, denominator;
    };
    const TCase fractions[] = { { 0, 0, 0 }, { 2, 1, 3 }, { 3, 1, 2 }, { 4, 2, 3 }, { 5, 5, 6 }, { 1, 1, 6 } };
    for (const auto& c : fractions)
    {
        int n = -1, d = -1;
        CBarre::Fraction (c.amount, n, d);
        EXPECT_EQ (n, c.numerator) << c.amount;
        EXPECT_EQ (d, c.denominator) << c.amount;
    }
}

// A new barre: fret 1, half barre, letter B, line style 1, the bracket,
// its end 256 on, the text only for the ordinary kind.
TEST (BarreRecord, NewBarre)
{
    for (const int kind : { 0, 1 })
    {
        auto bytes = NewBarre (kind);
        const CBarre& barre = AsBarre (bytes);
        EXPECT_EQ (barre.m_type, BARRE_OBJ);
        EXPECT_EQ (barre.m_length, CBarre::BARRE_LENGTH);
        EXPECT_EQ (barre.GetSize(), CBarre::BARRE_LENGTH);
        EXPECT_EQ (barre.GetFret(), 1);
        EXPECT_EQ (barre.m_amount, 3);
        EXPECT_EQ (barre.GetLetterStyle(), 1);
        EXPECT_EQ (barre.GetLineType(), 1);
        EXPECT_TRUE (barre.HasFlag (CBarre::SHOW_BRACKETS));
        EXPECT_EQ (barre.HasFlag (CBarre::SHOW_TEXT), kind == 0);
        EXPECT_EQ (barre.m_txVOffset, -37);
        EXPECT_EQ (barre.m_endSlot, 356);
        EXPECT_TRUE (barre.IsAbove());
        EXPECT_EQ (barre.GetText(), "BI");
    }
}

// A new ordinary barre draws 1 over 2, then "BI", a line in line style 1
// to its end and the hook there.
TEST_F (BarreTest, DrawsFractionTextLineAndHook)
{
    auto bytes = NewBarre (0);
    AsBarre (bytes).m_endSlot = 1000;
    CBarre& barre = Put (bytes);
    m_artist.Clear();
    barre.DrawBody (false);
    const auto chars = TopNamed ("DrawCharAt");
    ASSERT_EQ (chars.size(), 3u) << m_artist.Dump();
    EXPECT_EQ (chars[0].m_args[2], '1');
    EXPECT_EQ (chars[1].m_args[2], '_');
    EXPECT_EQ (chars[2].m_args[2], '2');
    EXPECT_GT (chars[2].m_args[1], chars[0].m_args[1]);
    const auto texts = TopNamed ("TextLeft");
    ASSERT_EQ (texts.size(), 1u);
    EXPECT_EQ (texts[0].m_text, "BI");
    EXPECT_GT (texts[0].m_args[0], chars[0].m_args[0]);
    const auto lines = TopNamed ("DrawStyledLine");
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0].m_args[4], 1.0);
    const auto hooks = TopNamed ("DrawThickLine");
    ASSERT_EQ (hooks.size(), 1u);
    EXPECT_EQ (hooks[0].m_args[0], lines[0].m_args[2]);
    EXPECT_EQ (hooks[0].m_args[0], hooks[0].m_args[2]);
}

// A barre shorter than 80 slots in its measure is lengthened to 80 when it
// is first drawn, and its line is then not drawn.
TEST_F (BarreTest, ShortBarreLengthened)
{
    auto bytes = NewBarre (1);
    AsBarre (bytes).m_endSlot = 130;
    CBarre& barre = Put (bytes);
    m_artist.Clear();
    barre.DrawBody (false);
    EXPECT_EQ (barre.m_endSlot, 180);
    EXPECT_TRUE (TopNamed ("DrawStyledLine").empty()) << m_artist.Dump();
    EXPECT_EQ (TopNamed ("DrawThickLine").size(), 1u);
    EXPECT_TRUE (TopNamed ("TextLeft").empty());
}

// The text is handle 0 and moves only the start sideways; with Ctrl it
// moves the whole barre both ways; the end handle its end.
TEST_F (BarreTest, Dragging)
{
    CBarre& barre = Put (NewBarre (0));
    juce::Point<int> start, end;
    barre.GetEndPoints (start, end);
    ASSERT_TRUE (barre.HitTestPart ({ start.x + 1, start.y - 1 }));
    EXPECT_EQ (gHitPart, 0);
    TDragInfo step;
    step.unitDelta[0] = 16;
    step.unitDelta[1] = 10;
    barre.MoveTo (step);
    EXPECT_EQ (barre.m_startHOffset, 16);
    EXPECT_EQ (barre.m_endHOffset, 0);
    EXPECT_EQ (barre.m_startVOffset, 0);
    gCtrlDown = true;
    gHitPart = 0;
    barre.MoveTo (step);
    EXPECT_EQ (gHitPart, WHOLE_ITEM_PART);
    EXPECT_EQ (barre.m_startHOffset, 32);
    EXPECT_EQ (barre.m_endHOffset, 16);
    EXPECT_EQ (barre.m_startVOffset, 10);
    EXPECT_EQ (barre.m_endVOffset, 10);
    gCtrlDown = false;
    barre.GetEndPoints (start, end);
    ASSERT_TRUE (barre.HitTestPart (end));
    EXPECT_EQ (gHitPart, CBend::END_HANDLE);
    EXPECT_FALSE (barre.HitTestPart ({ start.x - 2, start.y }));
}

// Only the ordinary barre opens the barre editor.
TEST_F (BarreTest, EditorForTheOrdinaryKindOnly)
{
    gBarreCommands.clear();
    gItemLinks.doCommand = [] (int command) { gBarreCommands.push_back (command); };
    for (const int kind : { 1, 0 })
    {
        auto bytes = NewBarre (kind);
        AsBarre (bytes).EditAction();
    }
    EXPECT_EQ (gBarreCommands, (std::vector<int> { CBarre::EDIT_BARRE_COMMAND }));
}

// "Barre" writes, reads and writes again the same; one whose file claims
// three points reads none, its fret and flags intact.
TEST_F (BarreTest, XmlRoundTripAndNoPoints)
{
    auto bytes = NewBarre (0);
    AsBarre (bytes).SetFret (14);
    AsBarre (bytes).SetLineType (2);
    auto read = SpannerFixture::RereadXml (AsBarre (bytes), 400, "Barre");
    EXPECT_EQ (AsBarre (read).m_length, CBarre::BARRE_LENGTH);
    EXPECT_EQ (AsBarre (read).GetFret(), 14);

    juce::XmlElement element ("Barre");
    AsBarre (bytes).WriteXml (element);
    element.setAttribute ("numMidPoints", 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* point = element.createNewChildElement ("BendPt");
        point->setAttribute ("slot", 200);
        point->setAttribute ("amount", 255);
        point->setAttribute ("vOffset", -1);
    }
    element.removeAttribute ("fret");
    RawItems::TBytes room (400, 0);
    CBarre& barre = AsBarre (room);
    barre.SetType (BARRE_OBJ);
    barre.SetLength (400);
    barre.SetFret (14);
    barre.m_barreFlags = AsBarre (bytes).m_barreFlags;
    barre.ReadXml (element);
    EXPECT_EQ (barre.m_length, CBarre::BARRE_LENGTH);
    EXPECT_EQ (barre.m_numPoints, 0);
    EXPECT_EQ (barre.PointCount(), 0);
    EXPECT_EQ (barre.GetFret(), 14);
    EXPECT_EQ (barre.GetLineType(), 2);
    EXPECT_EQ (barre.GetLetterStyle(), 1);
    EXPECT_TRUE (barre.HasFlag (CBarre::SHOW_TEXT));
}

// An old binary barre: the bend's conversion, its fret byte turned three
// bits left and its flags from the old bit order behind the part offsets;
// the points the record held are not kept.
TEST (BarreRecord, OldBinaryRecord)
{
    gFileVersion = 0x0400;
    TBigEndianBytes body;
    body.Byte (0xC0).Byte (62).Short (3).Short (5).Short (0).Short (300);
    body.Short (12).Short (-24).Short (0).Short (0);
    body.Byte (0).Byte (3).Short (1).Byte (0).Byte (5).Short (12).Short (24);
    for (int i = 0; i < 24; ++i)
        body.Byte (0);
    body.Short (0).Short (0).Short (0).Short (0);
    body.Byte (0x05).Byte (0xD3);
    body.Byte (0).Byte (2).Short (128).Short (-72).Short (0).Short (0);
    auto room = OldItemRecord::Read (OldItemRecord::Stored (BARRE_OBJ, body));
    const CBarre& barre = AsBarre (room);
    ASSERT_EQ (barre.m_type, BARRE_OBJ);
    EXPECT_FALSE (barre.IsMarkedDeleted());
    EXPECT_EQ (barre.m_length, CBarre::BARRE_LENGTH);
    EXPECT_EQ (barre.m_numPoints, 0);
    EXPECT_EQ (barre.GetFret(), 5);
    EXPECT_EQ (barre.m_barreFlags, 0x6B);
    EXPECT_EQ (barre.m_amount, 3);
    EXPECT_EQ (barre.m_txVOffset, 24 * 500 / 120 - 32);
    EXPECT_EQ (barre.m_endSlot, 300);
    gFileVersion = 0;
}
