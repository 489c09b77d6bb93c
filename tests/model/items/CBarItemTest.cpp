// The bar-item header: field rules, filters, the header XML and how an item
// class plugs its own operations into the class table.

#include "app/ProgramGlobals.h"
#include "model/items/CBarItem.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemOps.h"
#include "prefs/PrefsColors.h"
#include "prefs/TEngraverSettings.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"

#include <gtest/gtest.h>

#include <string>

#include <array>

namespace
{
    class CBarItemTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
    };

    // The attributes of an element in their written order, "name=value" joined by spaces.
    juce::String Attributes (const juce::XmlElement& element)
    {
        juce::StringArray parts;
        for (int i = 0; i < element.getNumAttributes(); ++i)
            parts.add (element.getAttributeName (i) + "=" + element.getAttributeValue (i));
        return parts.joinIntoString (" ");
    }

    // An item class of the test's own, with one operation overridden and one
    // extended; it shows how classes plug into the table.
#pragma pack(push, 1)
    struct CProbeItem : CBarItem
    {
        std::int16_t m_hOffset;

        struct Ops : CBarItem::Ops
        {
            static int GetHOffset (const CProbeItem& self) { return self.m_hOffset; }
            static void SetHOffset (CProbeItem& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
            // Keeps the bar item's clamp and adds its own floor.
            static void SetSlot (CProbeItem& self, int slot) { CBarItem::Ops::SetSlot (self, slot < 10 ? 10 : slot); }
        };
    };
#pragma pack(pop)
}

// A new end-of-bar item, and IBarItem on it.
TEST_F (CBarItemTest, NewItemIsEndOfBarAndIBarItemInitialises)
{
    CBarItem item;
    EXPECT_EQ (item.m_type, EOB_OBJ);
    EXPECT_EQ (item.m_length, 20);

    item.m_flags = 0xFF;
    item.m_staffByte = 0xFF;
    item.m_color = 9;
    item.m_offsetClock = -3;
    item.m_scalePct = 80;
    item.IBarItem (3, 480, 200);
    EXPECT_EQ (item.GetVoice(), 3);
    EXPECT_EQ (item.GetClock(), 480);
    EXPECT_EQ (item.GetSlot(), 200);
    EXPECT_EQ (item.GetStaff(), 0);
    EXPECT_EQ (item.GetAlterId(), 0);
    EXPECT_EQ (item.m_flags & 0x1F, 0);
    EXPECT_EQ (item.m_color, 0);
    EXPECT_EQ (item.GetOffsetClock(), 0);
    EXPECT_EQ (item.GetScale(), 0);
    EXPECT_EQ (item.m_length, 20);
}

// Clock never below 0, slot never above 1023 (no lower bound), raw slot unclamped.
TEST_F (CBarItemTest, ClockAndSlotSettersKeepTheirBounds)
{
    CBarItem item;
    item.SetSlot (2000);
    EXPECT_EQ (item.GetSlot(), 1023);
    item.SetSlot (-5);
    EXPECT_EQ (item.GetSlot(), -5);
    item.SetSlotRaw (1500);
    EXPECT_EQ (item.GetSlot(), 1500);
    item.SetClock (-5);
    EXPECT_EQ (item.GetClock(), 0);
    item.SetClock (960);
    item.SetOffsetClock (-20);
    EXPECT_EQ (item.GetPlayClock(), 940);
}

// Staff, voice, alterId and the flag bits do not disturb one another.
TEST_F (CBarItemTest, HeaderBitsAreIndependent)
{
    CBarItem item;
    item.SetNeedsUpdate (true);
    item.SetStaff (5);
    item.SetAlterId (11);
    item.SetVoice (6);
    item.SetSelected (true);
    item.SetMute (true);
    item.SetHidden (true);
    EXPECT_EQ (item.m_staffByte, 0x01 | (5 << 1) | (11 << 4));
    EXPECT_EQ (item.m_flags, 0x01 | 0x08 | 0x10 | (6 << 5));
    EXPECT_EQ (item.GetSVCode(), 5 * 8 + 6);
    EXPECT_EQ (item.GetItemSV(), (TItemSV { 5, 6 }));

    item.SetMarked (true);
    item.DeSelect();
    EXPECT_FALSE (item.IsSelected());
    EXPECT_FALSE (item.IsMarked());
    EXPECT_TRUE (item.IsMuted());
    item.Delete();
    EXPECT_TRUE (item.IsDeleted());
    EXPECT_FALSE (item.IsValid());
}

// -1 halves of a filter match anything; deleted items never pass.
TEST_F (CBarItemTest, FiltersMatchWildcardsButNeverDeletedItems)
{
    CBarItem item;
    item.SetStaff (1);
    item.SetVoice (2);
    EXPECT_TRUE (item.PassesFilter ({ -1, 2 }));
    EXPECT_TRUE (item.PassesFilter ({ 1, -1 }));
    EXPECT_TRUE (item.PassesFilter ({ -1, -1 }));
    EXPECT_FALSE (item.PassesFilter ({ 0, 2 }));
    EXPECT_FALSE (item.MatchesSV ({ -1, 2 }));
    EXPECT_TRUE (item.MatchesSV ({ 1, 2 }));
    item.MarkDeleted();
    EXPECT_FALSE (item.PassesFilter ({ -1, 2 }));
}

// The colour byte is palette + 1; 0 means the voice's colour.
TEST_F (CBarItemTest, ColourFallsBackToTheVoiceColour)
{
    CBarItem item;
    item.SetColor (5);
    EXPECT_EQ (item.GetColor(), 4);
    item.SetColor (0);
    item.SetVoice (2);
    EXPECT_EQ (item.GetColor(), gVoiceColors[2]);
}

// A plain item writes only "length", "status", "clock" and "slot"; a full one
// writes every attribute in order and reads back into the same header.
TEST_F (CBarItemTest, HeaderXmlRoundTripKeepsEveryField)
{
    CBarItem plain;
    plain.IBarItem (0, 240, 100);
    juce::XmlElement small ("Item");
    plain.WriteXml (small);
    EXPECT_EQ (Attributes (small), "length=12 status=255 clock=240 slot=100");

    std::array<std::uint8_t, 28> storage {};
    auto& item = *reinterpret_cast<CBarItem*> (storage.data());
    item.Init (EOB_OBJ, 28);
    item.SetScale (75);
    item.SetVoice (3);
    item.SetStaff (2);
    item.SetHidden (true);
    item.SetMute (true);
    item.SetAlterId (7);
    item.SetColor (12);
    item.SetClock (1440);
    item.SetSlot (512);
    item.SetOffsetClock (-12);
    item.SetSelected (true);
    item.SetMarked (true);

    juce::XmlElement full ("Item");
    item.WriteXml (full);
    EXPECT_EQ (Attributes (full), "length=20 status=255 scalePct=75 voice=3 staff=2 hidden=1 mute=1 "
                                  "alterId=7 color=12 clock=1440 slot=512 offsetClock=-12");

    CBarItem back;
    back.SetLength (99);
    back.ReadXml (full);
    EXPECT_EQ (back.m_length, 28);
    EXPECT_EQ (back.m_type, EOB_OBJ);
    EXPECT_EQ (back.GetScale(), 75);
    EXPECT_EQ (back.m_staffByte, item.m_staffByte);
    EXPECT_EQ (back.m_flags, item.m_flags & ~(BAR_ITEM_SELECTED | BAR_ITEM_MARKED));
    EXPECT_EQ (back.m_clock, 1440);
    EXPECT_EQ (back.m_slot, 512);
    EXPECT_EQ (back.m_color, 12);
    EXPECT_EQ (back.m_offsetClock, -12);
}

// Reading: negative clocks become 0, slots are stored unclamped, bools follow
// their first letter, numbers follow atoi and the field width, and missing
// header attributes keep or reset their field as the format says.
TEST_F (CBarItemTest, ReadingAppliesTheFormatsRules)
{
    struct TCase { const char* xml; int clock; int slot; bool hidden; bool mute; int voice; int length; int scale; };
    const TCase cases[] = {
        { "<I clock='-20' slot='1500'/>", 0, 1500, false, false, 0, 20, 0 },
        { "<I hidden='true' mute='Yes' clock=' 12abc' slot='x'/>", 12, 0, true, true, 0, 20, 0 },
        { "<I hidden='no' mute='0' voice='+5' length='36' scalePct='300'/>", 0, 0, false, false, 5, 44, 44 },
        { "<I slot='70000' voice='9'/>", 0, 70000 - 65536, false, false, 1, 20, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        auto element = juce::parseXML (juce::String (c.xml));
        ASSERT_NE (element, nullptr);
        CBarItem item;
        item.SetScale (50);
        item.SetHidden (true);
        item.ReadXml (*element);
        EXPECT_EQ (item.GetClock(), c.clock);
        EXPECT_EQ (item.GetSlot(), c.slot);
        EXPECT_EQ (item.IsHidden(), c.hidden);
        EXPECT_EQ (item.IsMuted(), c.mute);
        EXPECT_EQ (item.GetVoice(), c.voice);
        EXPECT_EQ (item.m_length, c.length);
        EXPECT_EQ (item.GetScale(), c.scale);
        EXPECT_EQ (item.m_type, EOB_OBJ);
    }
}

// InsertBytes opens a zeroed gap inside the storage it is given and refuses
// a gap that would not fit.
TEST_F (CBarItemTest, InsertBytesStaysInsideItsStorage)
{
    std::array<std::uint8_t, 26> storage {};
    auto& item = *reinterpret_cast<CBarItem*> (storage.data());
    item.Init (DYNAMIC_OBJ, 24);
    item.m_color = 0xAA;
    storage[20] = 0x11;
    storage[23] = 0x44;

    EXPECT_FALSE (item.InsertBytes (18, 4, 26));   // 28 bytes would not fit in 26
    EXPECT_EQ (item.m_length, 24);
    EXPECT_FALSE (item.InsertBytes (30, 2, 26));   // outside the record
    EXPECT_TRUE (item.InsertBytes (18, 2, 26));
    EXPECT_EQ (item.m_length, 26);
    EXPECT_EQ (storage[18], 0);
    EXPECT_EQ (storage[19], 0);
    EXPECT_EQ (storage[20], 0xAA);
    EXPECT_EQ (storage[22], 0x11);
    EXPECT_EQ (storage[25], 0x44);
}

// A class's own Ops replace an operation; what it does not declare comes
// from CBarItem, and it reaches inherited behaviour through CBarItem::Ops.
TEST_F (CBarItemTest, ItemClassOverridesAndInheritsThroughItsOps)
{
    const TItemOps ops = MakeItemOps<CProbeItem> ("CProbeItem");
    EXPECT_STREQ (ops.className, "CProbeItem");

    CProbeItem probe;
    // A code whose row is the bar item's: old files' jump records have no
    // class of their own (they are revived under other codes).
    ASSERT_STREQ (GetItemOps (OLD_JUMPER_OBJ).className, "CBarItem");
    probe.Init (OLD_JUMPER_OBJ, sizeof (CProbeItem));
    probe.m_hOffset = 0;
    ops.SetHOffset (probe, 33);
    EXPECT_EQ (ops.GetHOffset (probe), 33);
    ops.AddOffset (probe, 4, 0);        // CBarItem's AddOffset calls the dispatcher for the code
    EXPECT_EQ (probe.m_hOffset, 33);    // ... whose row is still CBarItem's, so nothing moves

    ops.SetSlot (probe, 3);
    EXPECT_EQ (probe.m_slot, 10);
    ops.SetSlot (probe, 5000);
    EXPECT_EQ (probe.m_slot, 1023);
    ops.SetClock (probe, 960);
    EXPECT_EQ (ops.GetClock (probe), 960);
}

// Cue size comes from the engraver's percents (texts and page texts their own)
// together with the mute bit; an item at the percent but sounding is not cue.
TEST_F (CBarItemTest, CueSizeTakesTheEngraverPercentAndMutes)
{
    gEngraver.cueNotePct = 60;
    gEngraver.cueTextPct = 80;
    const struct
    {
        TItemType code;
        int percent;
    } cases[] = { { DYNAMIC_OBJ, 60 }, { SYMBOL_OBJ, 60 }, { TEXT_OBJ, 80 }, { PAGETEXT_OBJ, 80 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.code));
        CBarItem item;
        item.m_type = c.code;
        item.m_length = 20;
        item.SetCue (true);
        EXPECT_EQ (item.GetScale(), c.percent);
        EXPECT_TRUE (item.IsMuted());
        EXPECT_TRUE (item.IsCue());

        item.SetMute (false);
        EXPECT_FALSE (item.IsCue()) << "at the cue percent but sounding";

        item.SetCue (false);
        EXPECT_EQ (item.GetScale(), 0);
        EXPECT_FALSE (item.IsMuted());
        EXPECT_FALSE (item.IsCue());
    }
}

// An item's Scale takes its own percent, then the current staff's size and
// scale; without a current staff the view's zoom alone.
TEST_F (CBarItemTest, ScaleThroughTheCurrentStaff)
{
    gChainView.zoom = 75;
    CBarItem item;
    item.m_scalePct = 50;
    EXPECT_FLOAT_EQ (item.Scale (16.0f), 8.0f);

    CStaff staff;
    staff.SetDefaults();
    staff.SetPointSize (36);
    staff.SetScale (200);
    gCurStaff = &staff;
    EXPECT_FLOAT_EQ (item.Scale (16.0f), staff.Scale (8.0f, 0));
    EXPECT_FLOAT_EQ (item.Scale (16.0f), 8.0f * 2.0f * 1.5f);
    gCurStaff = nullptr;
}
