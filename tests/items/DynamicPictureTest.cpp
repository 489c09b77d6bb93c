// The sixteen dynamic marks on a system of four measures, some in
// parentheses, some opaque over a note, drawn with the real fonts into a
// picture beside the test program (dynamics.png) for a person to look at.

#include "items/CDynamic.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/NoteToolEntry.h"
#include "support/RawItems.h"
#include "app/ProgramGlobals.h"

#include <gtest/gtest.h>

TEST (DynamicPictureTest, SixteenMarks)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    ItemPicture::BuildScore (score, 4);

    // Four quarter notes a measure, a mark under each.
    for (int bar = 0; bar < 4; ++bar)
        for (int beat = 0; beat < 4; ++beat)
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { beat * 480, QUARTER_NOTE_INDEX, beat % 2 == 0 ? -2 : 2 }));
    for (int bar = 0; bar < 4; ++bar)
    {
        CTrkBar& trkBar = *score.GetTrkBar (0, bar);
        trkBar.LinkChain();
        std::vector<int> slots;
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
            if (item->IsNote())
                slots.push_back (item->m_slot);
        ASSERT_EQ (slots.size(), 4u);
        for (int beat = 0; beat < 4; ++beat)
        {
            const int index = bar * 4 + beat;
            RawItems::TBytes bytes = RawItems::Record (DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, beat * 480, slots[static_cast<std::size_t> (beat)]);
            CDynamic& d = reinterpret_cast<CDynamic&> (RawItems::Item (bytes));
            d.m_index = static_cast<std::int16_t> (index);
            d.m_value = 80;
            d.m_ctrl = CDynamic::DEFAULT_CONTROLLER;
            d.m_centred = 1;
            if (index % 3 == 1)
                d.SetEnclType (CDynamic::ENCLOSURE_PARENS);
            if (index % 4 == 3)
            {
                d.m_opaque = 1;
                d.m_vOffset = -300;   // up over the staff, clearing the lines behind it
            }
            ASSERT_NE (trkBar.InsertItem (d, false), nullptr);
        }
    }

    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "dynamics.png", [] (CBarItem& item) {
        if (item.m_type == DYNAMIC_OBJ)
            item.Draw();
    }));
    gScore = nullptr;
    ResetProgramGlobals();
}
