// Expressions on a system of four measures: texts followed by a solid, a
// dashed and a dotted line with the three end caps (up, down, both), and an
// enclosed text, drawn with the real fonts into a picture beside the test
// program (expressions.png) for a person to look at.

#include "app/ProgramGlobals.h"
#include "items/CExpression.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

TEST (ExpressionPictureTest, LinesCapsAndEnclosure)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    ItemPicture::BuildScore (score, 4);

    struct TSample
    {
        const char* text;
        int lineType;
        int cap;
        bool enclosed;
    };
    const TSample samples[] = {
        { "rit.", CExpression::LINE_SOLID, CExpression::CAP_UP, false },
        { "accel.", CExpression::LINE_DASHED, CExpression::CAP_DOWN, false },
        { "poco", CExpression::LINE_DOTTED, CExpression::CAP_BOTH, false },
        { "solo", CExpression::LINE_NONE, 0, true },
    };
    for (int bar = 0; bar < 4; ++bar)
    {
        const TSample& sample = samples[bar];
        const int bytes = static_cast<int> (std::strlen (sample.text));
        // Clear of the tempo mark at the score's start.
        RawItems::TBytes record = RawItems::Record (EXPRESSION_OBJ, CExpression::LengthForText (bytes), 0, 320);
        CExpression& e = reinterpret_cast<CExpression&> (RawItems::Item (record));
        e.SetFlag (CExpression::HAS_TEXT, true);
        e.SetText (sample.text);
        e.SetFlag2 (CExpression::PRINT_TEXT, true);
        e.SetLineType (sample.lineType);
        e.SetEndCap (sample.cap);
        e.m_endSlot = 960;
        e.m_vOffset = -300;
        e.m_font = gFallbackFont;
        e.m_font.m_size = 10;
        e.m_font.m_style = 2;
        if (sample.enclosed)
        {
            e.SetFlag (CExpression::SHOW_ENCLOSURE, true);
            e.m_opaque = 1;
            e.m_enclosure.enclThickness = 16;
            e.m_font.m_style = 1;
        }
        ASSERT_NE (score.GetTrkBar (0, bar)->InsertItem (e, false), nullptr);
    }

    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "expressions.png", [] (CBarItem& item) {
        if (item.m_type == EXPRESSION_OBJ)
            item.Draw();
    }));
    gScore = nullptr;
    ResetProgramGlobals();
}
