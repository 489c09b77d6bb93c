#include "items/SpannerFixture.h"

#include "items/COttava.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/CScore.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/FileVersion.h"
#include "support/CRecordingArtist.h"
#include "support/OldItemRecord.h"
#include "support/XmlText.h"

namespace
{
    // An ottava of a kind from slot 100 to an end slot bars on.
    RawItems::TBytes Ottava (int type, std::uint8_t flags, int vOffset, int endBar = 0, int endSlot = 800)
    {
        RawItems::TBytes bytes = RawItems::Record (OTTAVA_OBJ, COttava::RECORD_LENGTH, 0, 100);
        auto& ottava = reinterpret_cast<COttava&> (RawItems::Item (bytes));
        ottava.m_ottavaFlags = flags;
        ottava.SetOttavaType (type);
        ottava.m_vOffset = static_cast<std::int16_t> (vOffset);
        ottava.m_endBar = static_cast<std::int16_t> (endBar);
        ottava.m_endSlot = static_cast<std::int16_t> (endSlot);
        ottava.m_pitchOffset = static_cast<std::int16_t> (COttava::PitchOffsetOf (type));
        return bytes;
    }

    COttava& AsOttava (RawItems::TBytes& bytes) { return reinterpret_cast<COttava&> (RawItems::Item (bytes)); }

    class OttavaTest : public SpannerFixture::Test
    {
    };
}

// The sign of each kind with and without "va"; the 8vb and 15mb read "8vb"
// and "15mb" in every font set; the 15mb two octaves down.
TEST_F (OttavaTest, SignsAndPitchOffsets)
{
    struct TCase
    {
        int type;
        bool showVA;
        bool fontSet2;
        std::uint16_t sign;
    };
    const TCase cases[] = {
        { 0, true, false, 0xE511 }, { 0, false, false, 0xE510 }, { 1, true, false, 0xE51C }, { 1, true, true, 0xE51C },
        { 1, false, true, 0xE510 }, { 2, true, false, 0xE515 }, { 2, false, false, 0xE514 }, { 3, true, false, 0xE51D },
        { 3, false, false, 0xE514 },
    };
    for (const auto& c : cases)
    {
        gBravuraFontSetActive = c.fontSet2;
        auto items = Fill (TrkBar (0, 0), { Ottava (c.type, c.showVA ? COttava::SHOW_VA : 0, -200) });
        LinkBar (0);
        m_artist.Clear();
        items[0]->DrawBody (false);
        const auto glyphs = TopNamed ("DrawGlyph");
        ASSERT_EQ (glyphs.size(), 1u) << c.type;
        EXPECT_EQ (glyphs[0].m_args[2], c.sign) << c.type << " " << c.showVA << " " << c.fontSet2;
    }
    gBravuraFontSetActive = false;
    const std::pair<int, int> offsets[] = { { 0, 12 }, { 1, -12 }, { 2, 24 }, { 3, -24 } };
    for (const auto& [type, offset] : offsets)
        EXPECT_EQ (COttava::PitchOffsetOf (type), offset);
}

// The hook of a dashed 8vb below the staff goes up, of an 8va down; the
// line and hook are drawn only with "showBrackets"; a continuation shows
// the sign in parentheses.
TEST_F (OttavaTest, LineHookAndContinuation)
{
    const struct { int type; int vOffset; bool up; } cases[] = { { 1, 300, true }, { 0, -200, false }, { 1, -200, false } };
    for (const auto& c : cases)
    {
        auto items = Fill (TrkBar (0, 0), { Ottava (c.type, COttava::DASHED | COttava::SHOW_BRACKETS, c.vOffset) });
        LinkBar (0);
        m_artist.Clear();
        items[0]->DrawBody (false);
        const auto paths = TopNamed ("StrokePath");
        ASSERT_EQ (paths.size(), 2u) << m_artist.Dump();
        EXPECT_EQ (paths[0].m_args[4], 1.0);   // dashed
        EXPECT_EQ (paths[1].m_args[1] < paths[0].m_args[1], c.up) << c.type << " " << c.vOffset;
        EXPECT_EQ (TopNamed ("DrawThickLine").size(), 1u);
    }

    auto items = Fill (TrkBar (0, 0), { Ottava (0, COttava::SHOW_VA, -200, 2, 300) });
    LinkBar (0);
    m_artist.Clear();
    items[0]->DrawBody (false);
    EXPECT_TRUE (TopNamed ("StrokePath").empty());
    gContinuation = 1;
    m_artist.Clear();
    items[0]->DrawBody (true);
    juce::Rectangle<int> line;
    items[0]->GetPartBounds (line, WHOLE_ITEM_PART);
    ASSERT_TRUE (items[0]->HitTestPart ({ line.getCentreX(), line.getY() - 1 }));
    EXPECT_EQ (gHitPart, COttava::SEGMENT_HANDLE + 1);
    std::vector<double> codes;
    for (const auto& call : m_artist.Named ("DrawGlyph"))
        codes.push_back (call.m_args[2]);
    EXPECT_NE (std::find (codes.begin(), codes.end(), 0xE094), codes.end()) << m_artist.Dump();
    EXPECT_NE (std::find (codes.begin(), codes.end(), 0xE511), codes.end());
    EXPECT_NE (std::find (codes.begin(), codes.end(), 0xE095), codes.end());
}

// A line that ends before its sign does (an 8vb over one note) gets its
// hook just after the sign: no line or hook is drawn back over the sign's
// letters, where the line once ran from the sign's end back to its own.
TEST_F (OttavaTest, ShortLineHooksAfterItsSign)
{
    auto items = Fill (TrkBar (0, 0), { Ottava (1, COttava::DASHED | COttava::SHOW_VA | COttava::SHOW_BRACKETS, 500, 0, 110) });
    LinkBar (0);
    m_artist.Clear();
    items[0]->DrawBody (false);
    const auto glyphs = TopNamed ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 1u);
    const double signRight = glyphs[0].m_args[0] + m_artist.GetGlyphWidth (static_cast<std::uint16_t> (glyphs[0].m_args[2]));
    const auto paths = TopNamed ("StrokePath");
    ASSERT_FALSE (paths.empty());
    for (const auto& path : paths)
        EXPECT_GE (path.m_args[0], signRight) << m_artist.Dump();
}

// The end never moves before the ottava's bar and stays 150 slots after
// its start in its own bar; handles drag their own offsets.
TEST_F (OttavaTest, Drag)
{
    auto bytes = Ottava (0, 0, -200, 1, 300);
    COttava& ottava = AsOttava (bytes);
    ottava.DragEndTo (-1, 500, 40);
    EXPECT_EQ (ottava.m_endBar, 1);
    EXPECT_EQ (ottava.m_endSlot, 300);
    ottava.DragEndTo (0, 120, 0);
    EXPECT_EQ (ottava.m_endBar, 0);
    EXPECT_EQ (ottava.m_endSlot, 100 + COttava::MIN_END_SLOTS);
    ottava.DragEndTo (2, 40, 0);
    EXPECT_EQ (ottava.m_endBar, 2);
    EXPECT_EQ (ottava.m_endSlot, 40);

    ottava.BeginDrag (TDragInfo {});
    TDragInfo step;
    step.unitDelta[0] = 8;
    step.unitDelta[1] = 5;
    gHitPart = COttava::SEGMENT_HANDLE + 3;
    ottava.MoveTo (step);
    EXPECT_EQ (ottava.m_lineXOffsets[3], 8);
    EXPECT_EQ (ottava.m_lineVOffsets[3], 5);
    gHitPart = COttava::SIGN_HANDLE;
    ottava.MoveTo (step);
    EXPECT_EQ (gOttavaStartDrag, 8);
    EXPECT_EQ (ottava.m_vOffset, -195);

    ottava.SetSegmentVOffset (2, 70);
    EXPECT_EQ (ottava.GetSegmentVOffset (2), 70);
    EXPECT_EQ (ottava.GetSegmentVOffset (0), -195);
    ottava.SetAllLineVOffsets (-9);
    EXPECT_EQ (ottava.GetSegmentVOffset (15), -9);
}

// A version-2 end position of 2050 is bar 2, slot 2; a 15mb gets -24.
TEST (OttavaRecords, ConvertV2)
{
    for (const auto& [type, offset] : { std::pair { 0, 12 }, std::pair { 3, -24 } })
    {
        auto bytes = Ottava (type, 0, 0);
        COttava& ottava = AsOttava (bytes);
        ottava.m_pitchOffset = 0;
        ottava.ConvertV2 (2050);
        EXPECT_EQ (ottava.m_endBar, 2);
        EXPECT_EQ (ottava.m_endSlot, 2);
        EXPECT_EQ (ottava.m_pitchOffset, offset);
        EXPECT_EQ (ottava.m_vOffset, -100);
    }
}

// The element writes, reads and writes again the same, without "chainNumber".
TEST (OttavaRecords, XmlRoundTrip)
{
    auto bytes = Ottava (1, COttava::DASHED | COttava::SHOW_BRACKETS | COttava::COURTESY, 250, 3, 40);
    COttava& ottava = AsOttava (bytes);
    ottava.m_chainNumber = 7;
    ottava.m_lineXOffsets[1] = -30;
    ottava.m_lineVOffsets[15] = 12;
    ottava.m_endClock = 480;
    juce::XmlElement written ("Ottava");
    ottava.WriteXml (written);
    EXPECT_FALSE (written.hasAttribute ("chainNumber"));
    auto copy = SpannerFixture::RereadXml (ottava, COttava::RECORD_LENGTH, "Ottava");
    EXPECT_EQ (AsOttava (copy).m_chainNumber, 0);
}

namespace
{
    // What the drag task reports under its pointer in the tests below.
    struct TPointerBar
    {
        int bar = 0;
        int slot = 0;
        int offset = 0;
    };
    TPointerBar gPointerBar;

    bool PointerBar (const TDragInfo&, int& bar, int& slot, int& offset)
    {
        bar = gPointerBar.bar;
        slot = gPointerBar.slot;
        offset = gPointerBar.offset;
        return true;
    }
}

// The hook dragged sideways follows the bar under the pointer: a bar before
// the ottava's own keeps the end, its own bar keeps the end 150 slots on, a
// later bar takes the bar, slot and the pointer's offset. The drop forgets
// the dragged ottava and its totals.
TEST_F (OttavaTest, HookFollowsThePointersBar)
{
    auto items = Fill (TrkBar (0, 1), { Ottava (0, COttava::SHOW_BRACKETS, -200, 1, 300) });
    LinkBar (1);
    auto& ottava = static_cast<COttava&> (*items[0]);
    gItemLinks.barUnderPointer = &PointerBar;
    ottava.BeginDrag (TDragInfo {});
    EXPECT_EQ (gDraggedItem, &ottava);
    gHitPart = COttava::HOOK_HANDLE;
    TDragInfo step;
    step.bHorizontal = true;
    step.unitDelta[0] = -40;

    const struct { int bar, slot, offset, endBar, endSlot; } cases[] = {
        { 0, 500, 9, 1, 300 },                           // before the ottava's bar
        { 1, 120, 0, 0, 100 + COttava::MIN_END_SLOTS },  // its own bar, too near
        { 1, 700, 3, 0, 700 },
        { 3, 40, 7, 2, 40 },
    };
    for (const auto& c : cases)
    {
        gPointerBar = { c.bar, c.slot, c.offset };
        ottava.MoveTo (step);
        EXPECT_EQ (ottava.m_endBar, c.endBar) << c.bar << " " << c.slot;
        EXPECT_EQ (ottava.m_endSlot, c.endSlot) << c.bar << " " << c.slot;
    }
    EXPECT_EQ (gOttavaEndDrag, 7);

    TDropState drop;
    ottava.Drop (drop);
    EXPECT_EQ (gDraggedItem, nullptr);
    EXPECT_EQ (gOttavaEndDrag, 0);
    EXPECT_EQ (gOttavaStartDrag, 0);
}

// An ottava of the binary files: the flag byte from its top bits down (an
// 8vb, dashed, with "va" and its line), the vertical offsets in the old
// unit, the end slot and clock big-endian, the pitch offset by its kind; a
// 15mb sounds two octaves down.
TEST (OttavaRecords, OldBinaryRecords)
{
    gFileVersion = 0x0400;
    const struct { int type; int pitch; } cases[] = { { 1, -12 }, { 3, -24 }, { 2, 24 } };
    for (const auto& c : cases)
    {
        TBigEndianBytes body;
        body.Byte (0xE0 | c.type).Byte (4).Short (24).Short (12).Short (99).Short (300).Short (960);
        for (int i = 32; i < COttava::RECORD_LENGTH; ++i)
            body.Byte (0);
        auto room = OldItemRecord::Read (OldItemRecord::Stored (OTTAVA_OBJ, body));
        const auto& ottava = reinterpret_cast<const COttava&> (room[0]);
        ASSERT_EQ (ottava.m_type, OTTAVA_OBJ);
        EXPECT_EQ (ottava.GetOttavaType(), c.type);
        EXPECT_TRUE (ottava.HasFlag (COttava::DASHED));
        EXPECT_TRUE (ottava.HasFlag (COttava::SHOW_VA));
        EXPECT_TRUE (ottava.HasFlag (COttava::SHOW_BRACKETS));
        EXPECT_FALSE (ottava.HasFlag (COttava::COURTESY));
        EXPECT_EQ (ottava.m_vOffset, 100);
        EXPECT_EQ (ottava.m_lineVOffset, 50);
        EXPECT_EQ (ottava.m_pitchOffset, c.pitch);
        EXPECT_EQ (ottava.m_endSlot, 300);
        EXPECT_EQ (ottava.m_endClock, 960);
        EXPECT_EQ (ottava.m_length, COttava::RECORD_LENGTH);
    }
    ResetFileVersion();
}
