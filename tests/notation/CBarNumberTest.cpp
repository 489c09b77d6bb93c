// Bar numbers: which measures show one, the label with its prefixes and
// letters, the drag of a number on another staff, the element's round trip
// and the older files' font.

#include "model/items/TrkBarFixture.h"

#include "model/items/CItemAltered.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "notation/CBarNumber.h"
#include "notation/EditActionLinks.h"
#include "render/TFontStorage.h"
#include "support/CRecordingArtist.h"
#include "support/XmlText.h"

#include <cstring>

namespace
{
    // A bar-number record with the new item's settings.
    CBarNumber MakeBarNumber()
    {
        CBarNumber item;
        std::memset (static_cast<void*> (&item), 0, sizeof (item));
        item.Init (BARNUMBER_OBJ, CBarNumber::RECORD_LENGTH);
        item.InitDefaults (TFontInfo { 3, 10, 0, 0 });
        return item;
    }

    class BarNumberTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (2, 8, 4);
        }

        // Puts an item into a measure's list; the later measures up to the
        // next item's number from it.
        void Place (int barIndex, const CBarNumber& item)
        {
            CBar& bar = *m_score.GetBar (barIndex);
            ASSERT_NE (bar.AddBarItem (item), nullptr);
            for (int i = barIndex; i < m_score.GetNumBars(); ++i)
                m_score.GetBar (i)->m_barNumberBar = static_cast<std::int16_t> (barIndex);
        }

        // The measures 0-7 that show a number.
        std::vector<int> ShownBars()
        {
            std::vector<int> shown;
            for (int i = 0; i < m_score.GetNumBars(); ++i)
                if (CBarNumber::ShowsNumberInBar (*m_score.GetBar (i)))
                    shown.push_back (i);
            return shown;
        }
    };
}

// Letters run a ... z, aa, ab ... az, ba; doubled, a ... z, aa, bb ... zz, aaa.
TEST_F (BarNumberTest, LettersCombineOrDouble)
{
    CBarNumber item = MakeBarNumber();
    item.m_startChar = 'a';
    item.SetOption (CBarNumber::USE_CHAR, true);
    const struct { int n; const char* combined; const char* doubled; } cases[] = {
        { 0, "a", "a" }, { 25, "z", "z" }, { 26, "aa", "aa" }, { 27, "ab", "bb" }, { 51, "az", "zz" }, { 52, "ba", "aaa" },
    };
    for (const auto& c : cases)
    {
        item.SetOption (CBarNumber::DOUBLE_UP, false);
        EXPECT_EQ (item.GetText (c.n, 0), juce::String (c.combined)) << c.n;
        item.SetOption (CBarNumber::DOUBLE_UP, true);
        EXPECT_EQ (item.GetText (c.n, 0), juce::String (c.doubled)) << c.n;
    }
    item.SetOption (CBarNumber::DOUBLE_UP, false);
    item.m_startChar = 'C';
    EXPECT_EQ (item.GetText (24, 0), "AA");
}

// The prefixes go before the number (the second only after the first); the
// number is the count number plus the offset plus one.
TEST_F (BarNumberTest, PrefixesAndTheNumber)
{
    CBarNumber item = MakeBarNumber();
    item.m_numberOffset = 10;
    EXPECT_EQ (item.GetText (0, 4), "15");
    item.m_prefix1 = 'b';
    EXPECT_EQ (item.GetText (0, 4), "15");
    item.m_prefix0 = 'm';
    EXPECT_EQ (item.GetText (0, 4), "mb15");
}

// Which measures show a number: the first of the system (under type 0 only
// where the system asks for numbers), every n-th (an
// interval of 0 counting as 1 and stored so), always a measure holding its own
// item, never under type 3.
TEST_F (BarNumberTest, WhichMeasuresShowANumber)
{
    CBarNumber item = MakeBarNumber();
    Place (0, item);
    EXPECT_EQ (ShownBars(), (std::vector<int> { 0, 4 }));

    // Type 0: only the first measures of systems that ask for numbers.
    CBarNumber asked = MakeBarNumber();
    asked.m_kind = CBarNumber::FIRST_IF_SYSTEM_ASKS;
    m_score.GetBar (0)->RemoveBarNumber();
    Place (0, asked);
    ASSERT_EQ (m_score.GetLine (1)->m_firstBar, 4);
    EXPECT_EQ (m_score.GetLine (1)->m_showBarNumbers, 0) << "a new system does not ask";
    EXPECT_EQ (ShownBars(), (std::vector<int> {}));
    m_score.GetLine (1)->m_showBarNumbers = 1;
    EXPECT_EQ (ShownBars(), (std::vector<int> { 4 }));
    m_score.GetBar (0)->RemoveBarNumber();
    Place (0, item);

    CBarNumber every = MakeBarNumber();
    every.m_kind = CBarNumber::EVERY_INTERVAL;
    every.m_interval = 0;
    m_score.GetBar (0)->RemoveBarNumber();
    Place (0, every);
    EXPECT_EQ (ShownBars(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (static_cast<CBarNumber*> (m_score.GetBar (0)->GetBarNumberItem (true))->m_interval, 1);

    CBarNumber third = every;
    third.m_interval = 3;
    Place (2, third);
    EXPECT_EQ (ShownBars(), (std::vector<int> { 0, 1, 2, 5 }));

    CBarNumber none = MakeBarNumber();
    none.m_kind = CBarNumber::NONE;
    Place (6, none);
    EXPECT_EQ (ShownBars(), (std::vector<int> { 0, 1, 2, 5 }));
}

// Dragging the number on a staff of another track moves that staff's
// distance, and it never lands on the staff: from above it jumps to 400 below,
// from below to 300 above.
TEST_F (BarNumberTest, ANumberOnAnotherStaffJumpsOverTheStaff)
{
    CBarNumber item = MakeBarNumber();
    item.m_onTop = 0;
    item.m_track = 0;
    gCurBar = m_score.GetBar (0);
    CStaff* other = m_score.GetLine (0)->GetStaff (1);
    ASSERT_NE (other, nullptr);
    gHitPart = 1;

    const struct { int from, dV, to; } cases[] = { { -300, 250, 400 }, { 300, -150, -300 }, { -300, -100, -400 }, { 400, 50, 450 } };
    for (const auto& c : cases)
    {
        other->m_barNumOffset = static_cast<std::int16_t> (c.from);
        TDragInfo step;
        step.unitDelta[1] = c.dV;
        CBarItem& asItem = item;
        asItem.MoveTo (step);
        EXPECT_EQ (other->m_barNumOffset, c.to) << c.from << " by " << c.dV;
    }

    // On its own track the bar's vertical offset moves, within -1200 ... 1200.
    gHitPart = 0;
    TDragInfo step;
    step.unitDelta[1] = 5000;
    static_cast<CBarItem&> (item).MoveTo (step);
    EXPECT_EQ (m_score.GetBar (0)->m_barNumberVOffset, 1200);
    EXPECT_EQ (m_score.GetBar (1)->m_barNumberVOffset, 0);
}

// The element writes, reads and writes again identically; a missing "onTop"
// reads as set and a missing "onBottom" as clear.
TEST_F (BarNumberTest, TheElementRoundTrips)
{
    CBarNumber item = MakeBarNumber();
    item.SetOption (CBarNumber::SHOW_ENCLOSURE | CBarNumber::USE_CHAR, true);
    item.SetJustification (2);
    item.SetPosition (1);
    item.m_kind = CBarNumber::EVERY_INTERVAL;
    item.m_interval = 5;
    item.m_numberOffset = -2;
    item.m_hOffset = 40;
    item.m_prefix0 = 'm';
    item.m_onBottom = 1;
    item.m_enclosure.enclType = 2;
    item.m_enclosure.enclThickness = 24;

    juce::XmlElement first ("BarNumber");
    static_cast<const CBarItem&> (item).WriteXml (first);
    CBarNumber back = MakeBarNumber();
    static_cast<CBarItem&> (back).ReadXml (first);
    juce::XmlElement second ("BarNumber");
    static_cast<const CBarItem&> (back).WriteXml (second);
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));
    EXPECT_EQ (back.GetJustification(), 2);
    EXPECT_EQ (back.GetPosition(), 1);
    EXPECT_EQ (back.m_interval, 5);

    first.removeAttribute ("onTop");
    first.removeAttribute ("onBottom");
    back.m_onTop = 0;
    back.m_onBottom = 1;
    static_cast<CBarItem&> (back).ReadXml (first);
    EXPECT_EQ (back.m_onTop, 1);
    EXPECT_EQ (back.m_onBottom, 0);
}

// Older files' font sizes shrink to seven tenths, rounded; the settings
// command opens for a double click; a new font keeps the item's size.
TEST_F (BarNumberTest, OldFontsEditingAndFontChanges)
{
    CBarNumber item = MakeBarNumber();
    item.m_font.m_size = 15;
    static_cast<CBarItem&> (item).ConvertOldFont ({});
    EXPECT_EQ (item.m_font.m_size, 11);

    item.SetFontKeepSize (TFontInfo { 7, 30, 1, 0 });
    EXPECT_EQ (item.m_font.m_id, 7);
    EXPECT_EQ (item.m_font.m_style, 1);
    EXPECT_EQ (item.m_font.m_size, 11);

    int command = 0, parameter = 0;
    gEditActionLinks.doCommand = [&] (int id, int p) { command = id; parameter = p; };
    static_cast<CBarItem&> (item).EditAction();
    EXPECT_EQ (command, 13056);
    EXPECT_EQ (parameter, -1);
}

// In a part score a dropped number records the enclosure's shift and the
// measure's offsets; applied back they return to the enclosure and measure.
TEST_F (BarNumberTest, PartScoresKeepTheirPlacement)
{
    CBarNumber item = MakeBarNumber();
    item.m_enclosure.hShift = 7;
    item.m_enclosure.vShift = -3;
    CBar& bar = *m_score.GetBar (2);
    bar.m_barNumberHOffset = 40;
    bar.m_barNumberVOffset = -120;
    gCurBar = &bar;
    std::vector<int> recorded;
    gEditActionLinks.recordPartAlteration = [&recorded] (const CBarItem&, int index, const std::vector<int>& values) {
        recorded = values;
        recorded.push_back (index);
    };
    item.m_flags |= BAR_ITEM_DELETED;
    item.StorePartAlteration();
    EXPECT_EQ (recorded, (std::vector<int> { 7, -3, 40, -120, 0 }));
    EXPECT_FALSE (item.IsMarkedDeleted());

    std::vector<std::uint8_t> altered (CItemAltered::RECORD_LENGTH, 0);
    auto& record = *reinterpret_cast<CItemAltered*> (altered.data());
    record.Init (ITEMALTERED_OBJ, CItemAltered::RECORD_LENGTH);
    const std::int16_t values[] = { 11, 12, 13, 14 };
    record.SetValues (4, values);
    static_cast<CBarItem&> (item).ApplyAlteredOffsets (record);
    EXPECT_EQ (item.m_enclosure.hShift, 11);
    EXPECT_EQ (item.m_enclosure.vShift, 12);
    EXPECT_EQ (bar.m_barNumberHOffset, 13);
    EXPECT_EQ (bar.m_barNumberVOffset, 14);
}

// An old Mac record: its 16-bit fields, the font's and the enclosure's are
// big-endian; the bytes past the room the record was read into stay.
TEST_F (BarNumberTest, OldMacRecordsAreConverted)
{
    for (const int capacity : { CBarNumber::RECORD_LENGTH, 36 })
    {
        CBarNumber item = MakeBarNumber();
        auto* bytes = reinterpret_cast<std::uint8_t*> (&item);
        bytes[24] = 0x01, bytes[25] = 0x2c;        // hOffset 300
        bytes[26] = 0xfe, bytes[27] = 0xd4;        // vOffset -300
        bytes[32] = 0x00, bytes[33] = 0x05;        // interval 5
        bytes[52] = 0x00, bytes[53] = 0x18;        // enclosure thickness 24
        static_cast<CBarItem&> (item).SwapMacFields (768, capacity);
        EXPECT_EQ (item.m_hOffset, 300);
        EXPECT_EQ (item.m_vOffset, -300);
        EXPECT_EQ (item.m_interval, 5);
        EXPECT_EQ (item.m_enclosure.enclThickness, capacity == CBarNumber::RECORD_LENGTH ? 24 : 0x1800);
    }
}

// Besides the top staff, a number shows on every visible staff whose track
// asks for bar numbers and is not hidden; a system of one visible staff
// makes that staff's track ask.
TEST_F (BarNumberTest, TracksThatAskShowTheNumber)
{
    CRecordingArtist artist;
    gArtist = &artist;
    CBarNumber item = MakeBarNumber();
    item.m_textWidth = 40;
    gCurBar = m_score.GetBar (0);
    CLine& line = *m_score.GetLine (0);
    CTrack& second = *m_score.GetTrack (1);
    auto hitsSecondStaff = [&] {
        const juce::Point<int> centre = item.GetTextBox (*gCurBar, *line.GetStaff (1), false).getCentre();
        gHitPart = -1;
        return static_cast<CBarItem&> (item).PointInside (centre) && gHitPart == 1;
    };
    const struct { bool asks, hidden, shown; } cases[] = { { false, false, false }, { true, false, true }, { true, true, false } };
    for (const auto& c : cases)
    {
        second.m_staffFlags2 = static_cast<std::uint8_t> (c.asks ? CTrack::DRAW_BAR_NUMBERS : 0);
        second.m_viewFlags = static_cast<std::uint8_t> (c.hidden ? CTrack::HIDDEN : 0);
        EXPECT_EQ (hitsSecondStaff(), c.shown) << c.asks << c.hidden;
    }

    second.m_viewFlags = 0;
    m_score.GetTrack (0)->m_staffFlags2 = 0;
    line.GetStaff (1)->m_flagsA = static_cast<std::uint8_t> (line.GetStaff (1)->m_flagsA & ~CStaff::FLAGA_VISIBLE);
    static_cast<CBarItem&> (item).PointInside ({ -1000, -1000 });
    EXPECT_NE (m_score.GetTrack (0)->m_staffFlags2 & CTrack::DRAW_BAR_NUMBERS, 0);
    gArtist = nullptr;
}
