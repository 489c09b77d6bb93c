#include "TrkBarFixture.h"

#include "model/items/CTrkBarServices.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/items/CTrack.h"
#include "model/score/CLine.h"
#include "notation/CRawNote.h"
#include "notation/PitchSpelling.h"

using TrkBarFixture::Note;

namespace
{
    constexpr int HAIRPIN_IS_BOTH = 22;
    constexpr int HAIRPIN_VALUES = 46;

    class TrkBarServicesTest : public TrkBarFixture::Test
    {
    };

    // A hairpin from a slot to an end slot some measures later.
    RawItems::TBytes Hairpin (int slot, int endSlot, int span, bool decrescendo, bool twoWay = false)
    {
        RawItems::TBytes bytes = RawItems::Record (HAIRPIN_OBJ, 132, slot, slot);
        CBarItem& item = RawItems::Item (bytes);
        item.SetRecordInt16 (HairpinField::KIND, decrescendo ? 1 : 0);
        item.SetRecordInt16 (HairpinField::BAR_SPAN, span);
        item.SetRecordInt16 (HairpinField::END_SLOT, endSlot);
        item.SetRecordByte (HAIRPIN_IS_BOTH, twoWay ? 1 : 0);
        return bytes;
    }

    // A dynamic of a level at a slot.
    RawItems::TBytes Dynamic (int slot, int level)
    {
        RawItems::TBytes bytes = RawItems::Record (DYNAMIC_OBJ, 46, slot, slot);
        RawItems::Item (bytes).SetRecordInt16 (DynamicField::VALUE, level);
        return bytes;
    }

    // A hairpin that ends at a level.
    RawItems::TBytes Ending (RawItems::TBytes hairpin, int level)
    {
        RawItems::Item (hairpin).SetRecordInt16 (HAIRPIN_VALUES + 12, level);
        return hairpin;
    }

    // Start, middle and end level of a hairpin.
    std::vector<int> Levels (const CBarItem& hairpin)
    {
        return { hairpin.GetRecordInt16 (HAIRPIN_VALUES), hairpin.GetRecordInt16 (HAIRPIN_VALUES + 6),
                 hairpin.GetRecordInt16 (HAIRPIN_VALUES + 12) };
    }

    // The item of a type among the records.
    CBarItem* Find (const std::vector<CBarItem*>& items, int type, int slot)
    {
        for (CBarItem* item : items)
            if (item->m_type == type && item->m_slot == slot)
                return item;
        return nullptr;
    }
}

// Hairpin levels from the dynamics around it.
TEST_F (TrkBarServicesTest, HairpinLevels)
{
    Build (1, 3);
    struct TCase
    {
        const char* name;
        std::vector<RawItems::TBytes> bar0;
        std::vector<RawItems::TBytes> bar1;
        std::vector<int> expected;   // start, middle, end
    };
    const std::vector<TCase> cases = {
        { "crescendo from mf", { Dynamic (0, 80), Hairpin (100, 512, 0, false) }, {}, { 80, 85, 90 } },
        { "f right after", { Dynamic (0, 80), Hairpin (100, 512, 0, false), Dynamic (600, 96) }, {}, { 80, 88, 96 } },
        { "f a measure later", { Dynamic (0, 80), Hairpin (100, 512, 0, false) }, { Dynamic (600, 96) }, { 80, 89, 98 } },
        { "decrescendo", { Dynamic (0, 80), Hairpin (100, 512, 0, true) }, {}, { 80, 75, 70 } },
        { "two-way", { Dynamic (0, 60), Hairpin (100, 512, 0, false, true), Dynamic (520, 80) }, {}, { 60, 120, 80 } },
        { "two-way decrescendo", { Dynamic (0, 60), Hairpin (100, 512, 0, true, true) }, {}, { 60, 40, 60 } },
        { "nothing around", { Hairpin (100, 512, 0, false) }, {}, { 0, 0, 0 } },
        { "after a hairpin the same way", { Dynamic (0, 80), Hairpin (10, 50, 0, false), Hairpin (100, 512, 0, false) },
          {}, { 0, 0, 0 } },
        { "after a hairpin the other way", { Dynamic (0, 80), Ending (Hairpin (10, 50, 0, true), 70),
                                             Hairpin (100, 512, 0, false) },
          {}, { 70, 80, 90 } },
    };
    for (const TCase& c : cases)
    {
        auto items = Fill (TrkBar (0, 0), c.bar0);
        Fill (TrkBar (0, 1), c.bar1);
        CBarItem* hairpin = Find (items, HAIRPIN_OBJ, 100);
        ASSERT_NE (hairpin, nullptr) << c.name;
        CTrkBarServices (TrkBar (0, 0)).SetHairpinDynamics (*hairpin);
        EXPECT_EQ (Levels (*hairpin), c.expected) << c.name;
    }
}

// A chord C2 E2 C4 E4 G4 recorded on a grand staff: the gap between E2 and
// C4 splits it; the low notes move to staff 1 and are written for its clef.
// Lone notes split at the split point; a note under one an octave higher
// that sounds with it goes down too.
TEST_F (TrkBarServicesTest, SplitStaves)
{
    Build (1, 2);
    m_score.GetTrack (0)->m_trackType = 1;
    CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
    staff.SetStaffType (1);
    staff.m_clefs[1] = 1;
    CTrkBar& t = TrkBar (0, 0);
    auto note = [] (int clock, int pitch, int length = 480) {
        RawItems::TBytes bytes = Note (clock, clock / 2, 3, 0, { { 0, pitch } }, 0, true);
        RawItems::Item (bytes).SetRecordInt16 (28 + 12, length);
        return bytes;
    };
    Fill (t, { note (0, 36), note (0, 40), note (0, 60), note (0, 64), note (0, 67),
               note (600, 76, 500), note (960, 62), note (1440, 50), note (1440, 58) });
    CTrkBarServices (t).SplitStaves (0, 4, 55);

    std::vector<std::pair<int, int>> staves;   // pitch, staff
    for (CBarItem* item : RawItems::Records (*t.GetItems()))
    {
        const THeadPart& part = *static_cast<CRawNote*> (item)->GetPart (0);
        staves.emplace_back (part.m_pitch, item->GetStaff());
        EXPECT_EQ (part.GetStaff(), item->GetStaff());
        if (item->GetStaff() == 1)
        {
            EXPECT_EQ (part.m_sPos, PitchToScalePos (part.m_pitch, 1, 0)) << int (part.m_pitch);
        }
    }
    EXPECT_EQ (staves, (std::vector<std::pair<int, int>> { { 36, 1 }, { 40, 1 }, { 60, 0 }, { 64, 0 }, { 67, 0 },
                                                            { 76, 0 }, { 62, 1 }, { 50, 1 }, { 58, 0 } }));

    // A one-staff track is left alone.
    m_score.GetTrack (0)->m_trackType = 0;
    Fill (t, { note (0, 30) });
    CTrkBarServices (t).SplitStaves (0, 4, 55);
    EXPECT_EQ (RawItems::Records (*t.GetItems())[0]->GetStaff(), 0);
}

// A cell of more notes than a fixed list would hold is split all the same:
// the split point takes 20-59 down, the overlaps everything more than an
// octave under the top note.
TEST_F (TrkBarServicesTest, SplitStavesTakesLargeCells)
{
    Build (1, 1);
    m_score.GetTrack (0)->m_trackType = 1;
    std::vector<RawItems::TBytes> notes;
    for (int i = 0; i < 100; ++i)
        notes.push_back (Note (0, 0, 3, 0, { { 0, 20 + i } }, 0, true));
    Fill (TrkBar (0, 0), notes);
    CTrkBarServices (TrkBar (0, 0)).SplitStaves (0, 4, 60);
    int lower = 0;
    for (CBarItem* item : RawItems::Records (*TrkBar (0, 0).GetItems()))
        lower += item->GetStaff() == 1 ? 1 : 0;
    EXPECT_EQ (lower, 87);
}

// The clock a voice has reached at a slot: the end of the last head left of
// it; 0 at the first head; a pickup measure starts late; grace notes and
// other voices do not count.
TEST_F (TrkBarServicesTest, VoiceClockAtSlot)
{
    Build (1, 2);
    CTrkBar& t = TrkBar (0, 0);
    Fill (t, { Note (0, 0, 3, 0, { {} }), Note (480, 512, 3, 0, { {} }), Note (0, 300, 2, 1, { {} }),
               RawItems::Grace (900, 600, 4, RawItems::THead {}) });
    CTrkBarServices services (t);
    EXPECT_EQ (services.GetVoiceClockAtSlot ({ 0, 0 }, 700), 960);
    EXPECT_EQ (services.GetVoiceClockAtSlot ({ 0, 0 }, 512), 480);
    EXPECT_EQ (services.GetVoiceClockAtSlot ({ 0, 0 }, 0), 0);

    CBar& bar = *m_score.GetBar (0);
    bar.m_flags |= CBar::PICKUP;
    bar.m_actualLength = 960;
    EXPECT_EQ (services.GetVoiceClockAtSlot ({ 0, 0 }, 0), 960);
}
