// Hairpins on a system of four measures: a crescendo with a start and an
// end dynamic, a decrescendo, a double hairpin with a middle dynamic and a
// text hairpin with its dashes, drawn with the real fonts into a picture
// beside the test program (hairpins.png) for a person to look at.

#include "app/ProgramGlobals.h"
#include "items/CHairpin.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

TEST (HairpinPictureTest, FourKinds)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    ItemPicture::BuildScore (score, 4);

    for (int bar = 0; bar < 4; ++bar)
    {
        CTrkBar& trkBar = *score.GetTrkBar (0, bar);
        RawItems::TBytes bytes = RawItems::Record (HAIRPIN_OBJ, CHairpin::RECORD_LENGTH, 0, 60);
        CHairpin& h = reinterpret_cast<CHairpin&> (RawItems::Item (bytes));
        h.m_endSlot = 960;
        h.m_topVOffset = 60;
        h.m_botVOffset = 60;
        h.m_font = gFallbackFont;
        h.m_font.m_size = 10;
        h.m_font.m_style = 2;
        switch (bar)
        {
            case 0:   // p < f
                h.m_dynamicType[CHairpin::START_DYNAMIC] = 4;
                h.m_dynamicType[CHairpin::END_DYNAMIC] = 7;
                break;
            case 1:
                h.m_hairpinType = CHairpin::DECRESCENDO;
                break;
            case 2:   // < ff >
                h.m_isBoth = 1;
                h.m_dynamicType[CHairpin::MIDDLE_DYNAMIC] = 8;
                break;
            default:
                h.m_useText = 1;
                h.SetText ("cresc.");
                break;
        }
        h.SetDefaultValues();
        ASSERT_NE (trkBar.InsertItem (h, false), nullptr);
    }

    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "hairpins.png", [] (CBarItem& item) {
        if (item.m_type == HAIRPIN_OBJ)
            item.Draw();
    }));
    gScore = nullptr;
    ResetProgramGlobals();
}
