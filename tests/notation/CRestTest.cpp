// Rests: placement from the input position, the drawn position, the box by
// value, drawing through the artist, hit testing, dragging and the element.

#include "app/ProgramGlobals.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/NoteFixture.h"
#include "support/CRecordingArtist.h"
#include "notation/DragState.h"
#include "model/items/TDragInfo.h"
#include "notation/TPlacement.h"

#include <gtest/gtest.h>

namespace
{
    // A rest buffer and a staff that items draw on, through a recording artist.
    class CRestTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            NoteFixture::InitBuffer (m_buffer);
            NoteFixture::SetUpStaff (m_staff);
            m_staff.m_flagsB |= CStaff::FLAGB_SHOW_LEGERS;
            gChainView.bars = { TChainBar { 100, 1024, 1920 } };
            gArtist = &m_artist;
        }
        void TearDown() override { ResetProgramGlobals(); }

        CItemArray m_buffer;
        CStaff m_staff;
        CRecordingArtist m_artist;
    };
}

// A rest placed from the input position: the value follows the nine note
// values, the position is kept when placed on purpose, else it snaps to
// 8, -8 or 0, and the rest is fixed where it stands.
TEST_F (CRestTest, PlacementBounds)
{
    const struct { int pos; bool atPosition; int expected; } cases[] = {
        { 5, false, 8 }, { 4, false, 8 }, { 3, false, 0 }, { -3, false, 0 },
        { -4, false, -8 }, { 0, false, 0 }, { 5, true, 5 }, { -7, true, -7 },
    };
    for (const auto& c : cases)
    {
        auto* rest = NoteFixture::AddRest (m_buffer, 0);
        TPlacement placement;
        placement.voice = 3;
        placement.clock = 960;
        placement.slot = 500;
        placement.staff = 1;
        placement.staffPos = c.pos;
        placement.atPosition = c.atPosition;
        placement.noteValue = 12;   // the quarter rest
        placement.numDots = 1;
        rest->InitFromPlacement (placement);
        EXPECT_EQ (rest->m_sPos, c.expected) << "from " << c.pos;
        EXPECT_EQ (rest->GetValueIndex(), 3);
        EXPECT_EQ (rest->GetNumDots(), 1);
        EXPECT_EQ (rest->GetVoice(), 3);
        EXPECT_EQ (rest->GetStaff(), 1);
        EXPECT_EQ (rest->GetClock(), 960);
        EXPECT_TRUE (rest->IsMarked());
        EXPECT_EQ (rest->m_length, CRest::FIXED_SIZE);
    }
}

// Rests stand on lines: odd positions move away from the middle; a whole
// rest hangs two steps higher.
TEST_F (CRestTest, DrawnPosition)
{
    auto* rest = NoteFixture::AddRest (m_buffer, 0);
    const struct { int index; int pos; int drawn; } cases[] = {
        { 3, 3, 4 }, { 3, -3, -4 }, { 3, 0, 0 }, { 3, 4, 4 }, { 1, 0, 2 }, { 1, 3, 6 }, { 2, -1, -2 },
    };
    for (const auto& c : cases)
    {
        rest->SetValueIndex (c.index);
        rest->m_sPos = static_cast<std::int8_t> (c.pos);
        EXPECT_EQ (rest->GetDrawnPos(), c.drawn) << "index " << c.index << " at " << c.pos;
    }
}

// The box of each value in font units (width, height, top above the drawn
// y), with three quarters of a unit per dot.
TEST_F (CRestTest, BoundsTable)
{
    auto* rest = NoteFixture::AddRest (m_buffer, 0);
    rest->SetSlot (512);
    const float expected[9][3] = {
        { 0.7f, 1.0f, 1.0f },  { 1.0f, 0.5f, 1.0f },  { 1.0f, 0.5f, 0.5f },
        { 1.0f, 2.75f, 1.4f }, { 1.0f, 1.5f, 0.5f },  { 1.0f, 2.25f, 0.5f },
        { 1.0f, 3.35f, 1.5f }, { 1.5f, 4.35f, 1.5f }, { 1.75f, 5.0f, 2.25f },
    };
    gChainView.zoom = 375;   // a font unit of 25 view units
    const float f = m_staff.GetFontSize (0);
    ASSERT_FLOAT_EQ (f, 25.0f);
    for (int index = 0; index < 9; ++index)
    {
        rest->SetValueIndex (index);
        rest->SetNumDots (index == 3 ? 2 : 0);
        juce::Rectangle<int> box;
        rest->GetBounds (box);
        const int y = m_staff.PosToY (rest->GetDrawnPos(), 0, 0);
        const float dots = index == 3 ? 2 * 0.75f * f : 0.0f;
        EXPECT_EQ (box.getX(), ChainSlotToX (512)) << index;
        EXPECT_EQ (box.getWidth(), static_cast<int> (expected[index][0] * f + dots)) << index;
        EXPECT_EQ (box.getHeight(), static_cast<int> (expected[index][1] * f)) << index;
        EXPECT_EQ (box.getY(), static_cast<int> (static_cast<float> (y) - expected[index][2] * f)) << index;
    }
}

// A whole rest at 6 gets a ledger line through its glyph, at 4 none; the
// glyph is the value's rest glyph at the slot's x; dots follow it.
TEST_F (CRestTest, DrawsGlyphLedgerLineAndDots)
{
    auto* rest = NoteFixture::AddRest (m_buffer, 6);
    rest->SetValueIndex (1);
    rest->SetSlot (256);
    rest->SetNumDots (1);
    rest->Draw();
    const auto glyphs = m_artist.Named ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 2u);
    EXPECT_EQ (glyphs[0].m_args[2], 0xE4E3);
    EXPECT_EQ (glyphs[0].m_args[0], ChainSlotToX (256));
    EXPECT_EQ (glyphs[0].m_args[1], m_staff.PosToY (8, 0, 0));
    EXPECT_EQ (glyphs[1].m_args[2], 0xE4A2);
    EXPECT_GT (glyphs[1].m_args[0], glyphs[0].m_args[0]);
    ASSERT_EQ (m_artist.Named ("DrawHBar").size(), 1u);
    EXPECT_EQ (m_artist.Named ("DrawHBar")[0].m_args[1], m_staff.PosToY (8, 0, 0));

    m_artist.Clear();
    rest->m_sPos = 4;
    rest->Draw();
    EXPECT_TRUE (m_artist.Named ("DrawHBar").empty());
}

// Hidden rests are not hit unless selected; a hit leaves the head area.
TEST_F (CRestTest, HitTest)
{
    auto* rest = NoteFixture::AddRest (m_buffer, 0);
    rest->SetSlot (512);
    juce::Rectangle<int> box;
    rest->GetBounds (box);
    gHitArea = 7;
    EXPECT_TRUE (rest->PointInside (box.getCentre()));
    EXPECT_EQ (gHitArea, HIT_AREA_HEAD);
    EXPECT_FALSE (rest->PointInside (box.getBottomRight() + juce::Point<int> (5, 5)));
    rest->SetHidden (true);
    EXPECT_FALSE (rest->PointInside (box.getCentre()));
    rest->SetSelected (true);
    EXPECT_TRUE (rest->PointInside (box.getCentre()));
}

// Dragging moves the slot by the slot delta, or one step toward the pointer.
TEST_F (CRestTest, Dragging)
{
    auto* rest = NoteFixture::AddRest (m_buffer, 0);
    rest->SetSlot (100);
    TDragInfo step;
    step.bHorizontal = true;
    step.slotDelta = 40;
    rest->MoveTo (step);
    EXPECT_EQ (rest->GetSlot(), 140);
    step.bHorizontal = false;
    step.staffPos = -3;
    rest->MoveTo (step);
    rest->MoveTo (step);
    EXPECT_EQ (rest->m_sPos, -2);
    rest->Nudge (0, 5);
    EXPECT_EQ (rest->m_sPos, 3);
}

// A rest written with its links and marks reads back the same.
TEST_F (CRestTest, ElementRoundTrip)
{
    auto* rest = NoteFixture::AddRest (m_buffer, -3);
    rest->SetLink (CRest::SLUR_IN, true);
    rest->SetLink (CRest::BEND_OUT, true);
    auto* item = static_cast<CRest*> (rest->ToggleMark (m_buffer, NoteFixture::Mark (39)));
    juce::XmlElement element ("Rest");
    item->WriteXml (element);
    EXPECT_EQ (element.getStringAttribute ("slurIn"), "1");
    EXPECT_FALSE (element.hasAttribute ("slurOut"));
    EXPECT_EQ (element.getStringAttribute ("sPos"), "-3");

    auto storage = NoteFixture::Storage (REST_OBJ, CRest::GetXmlRecordLength (element));
    auto* read = reinterpret_cast<CRest*> (storage.data());
    read->ReadXml (element);
    EXPECT_TRUE (read->HasLink (CRest::SLUR_IN));
    EXPECT_TRUE (read->HasLink (CRest::BEND_OUT));
    EXPECT_FALSE (read->HasLink (CRest::SLUR_OUT));
    EXPECT_EQ (read->m_length, item->m_length);
    EXPECT_EQ (std::memcmp (read->GetBytes() + 12, item->GetBytes() + 12, static_cast<std::size_t> (item->m_length - 12)), 0);

    // Storage shorter than a rest: nothing is read past it.
    auto tiny = NoteFixture::Storage (REST_OBJ, 22);
    auto* cut = reinterpret_cast<CRest*> (tiny.data());
    cut->ReadXml (element);
    EXPECT_TRUE (cut->IsDeleted());
    EXPECT_EQ (cut->m_length, 22);
}

// Fermatas on a rest stand outside the staff: above at the clearance over
// the top line, below under the bottom line and the glyph's extent; a flip
// and the fermata shapes change the glyph.
TEST_F (CRestTest, FermataPlacementAndGlyphs)
{
    auto* rest = static_cast<CRest*> (NoteFixture::AddRest (m_buffer, 0)->ToggleMark (m_buffer, NoteFixture::Mark (39)));
    rest = static_cast<CRest*> (rest->ToggleMark (m_buffer, NoteFixture::Mark (40)));
    rest->SetSlot (512);
    const float space = m_staff.GetSpaceSize (0);
    const int top = m_staff.GetTop (0);
    const int x = ChainSlotToX (512);

    // Above: max (-100 + 50, 25 + 200) + 0 = 225 hundredths over the middle line.
    auto* fermata = rest->GetMark (0);
    auto point = rest->GetMarkPoint (*fermata, x);
    EXPECT_EQ (point.y, static_cast<int> (static_cast<float> (top) - 225.0f * space / 100.0f));
    EXPECT_TRUE (fermata->IsDrawnAbove());

    // Below: min (100 - 50, -225) - 125 (same glyph both sides) = -350.
    auto* below = rest->GetMark (1);
    point = rest->GetMarkPoint (*below, x);
    EXPECT_EQ (point.y, static_cast<int> (static_cast<float> (top) + 350.0f * space / 100.0f + (space > 6.0f ? 1.0f : 0.0f)));
    EXPECT_FALSE (below->IsDrawnAbove());

    rest->Draw();
    std::vector<double> codes;
    for (const auto& call : m_artist.Named ("DrawGlyph"))
        codes.push_back (call.m_args[2]);
    EXPECT_EQ (codes, (std::vector<double> { 0xE4E5, 0xE4C0, 0xE4C1 }));

    fermata->m_flags |= TNoteMark::FLIP;
    m_artist.Clear();
    rest->Draw();
    EXPECT_EQ (m_artist.Named ("DrawGlyph")[1].m_args[2], 0xE4C1);
    EXPECT_FALSE (fermata->IsDrawnAbove());

    fermata->m_flags = static_cast<std::uint8_t> (1 << TNoteMark::KIND_SHIFT);
    m_artist.Clear();
    rest->Draw();
    EXPECT_EQ (m_artist.Named ("DrawGlyph")[1].m_args[2], 0xE4C4);
}

// A click on a mark hits the mark: its index and the mark area; a deleted
// mark is not drawn.
TEST_F (CRestTest, MarkHitTestAndDeletedMarks)
{
    auto* rest = static_cast<CRest*> (NoteFixture::AddRest (m_buffer, 0)->ToggleMark (m_buffer, NoteFixture::Mark (41)));
    rest = static_cast<CRest*> (rest->ToggleMark (m_buffer, NoteFixture::Mark (39)));
    rest->SetSlot (300);
    const int x = ChainSlotToX (300);
    const auto box = rest->GetMarkBounds (*rest->GetMark (1), x);
    ASSERT_FALSE (box.isEmpty());
    EXPECT_TRUE (rest->PointInside (box.getCentre()));
    EXPECT_EQ (gHitArea, HIT_AREA_MARK);
    EXPECT_EQ (gHitPart, 1);
    EXPECT_FALSE (rest->PointInside ({ x - 500, 0 }));

    rest->GetMark (0)->m_flags |= TNoteMark::DELETED;
    rest->Draw();
    EXPECT_EQ (m_artist.Named ("DrawGlyph").size(), 2u);

    TNoteMark mark = TNoteMark::Make();
    CRawHead::SetMark (mark, 40, 0);
    EXPECT_EQ (mark.m_playback.m_flags, 0x20);
    EXPECT_EQ (mark.m_playback.m_pauseValue, 10);
}
