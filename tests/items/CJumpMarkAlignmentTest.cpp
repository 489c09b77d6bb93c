// Endings and jump texts lined up after an import: a pair of endings on one
// system, a first ending running on into the next system, jump texts before
// an ending or a coda, and a jump text at a system's end left alone.

#include "app/ProgramGlobals.h"
#include "items/CEnding.h"
#include "items/CTextJumper.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    // Eight measures, four a system.
    class JumpMarkAlignmentTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::BuildLaidOut (m_score, 1, 8, 4, 2);
        }
        void TearDown() override { ResetProgramGlobals(); }

        // Adding to a measure's list may move its records: the callers look
        // them up again afterwards.
        void AddEnding (int bar, int kind, int span, int vOffset)
        {
            RawItems::TBytes bytes = RawItems::Record (ENDING_OBJ, CEnding::RECORD_LENGTH, 0, 0);
            auto& ending = reinterpret_cast<CEnding&> (RawItems::Item (bytes));
            ending.m_kind = static_cast<std::uint8_t> (kind);
            ending.m_targetBar = static_cast<std::int16_t> (span);
            ending.m_vOffset = static_cast<std::int16_t> (vOffset);
            ASSERT_NE (m_score.GetBar (bar)->AddBarItem (ending), nullptr);
        }

        void AddText (int bar, int kind, int vOffset)
        {
            RawItems::TBytes bytes = RawItems::Record (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH, 0, 0);
            auto& text = reinterpret_cast<CTextJumper&> (RawItems::Item (bytes));
            text.m_kind = static_cast<std::uint8_t> (kind);
            text.m_textVOffset = static_cast<std::int16_t> (vOffset);
            ASSERT_NE (m_score.GetBar (bar)->AddBarItem (text), nullptr);
        }

        // The text of a kind in a measure's list.
        int TextHeight (int bar, int kind)
        {
            for (CBarItem* item : m_score.GetBar (bar)->GetItems()->GetLiveRecords())
                if (item->m_type == TEXTJUMPER_OBJ && static_cast<CTextJumper*> (item)->m_kind == kind)
                    return static_cast<CTextJumper*> (item)->m_textVOffset;
            return -1;
        }

        CScore m_score;
    };
}

// On one system both endings take the higher line; a first ending that runs
// on into the next system gives its pieces there the following one's
// height; a following ending that opens its system changes nothing.
TEST_F (JumpMarkAlignmentTest, EndingPairs)
{
    AddEnding (0, CJumper::FIRST_ENDING, 1, 400);
    AddEnding (1, CJumper::FINAL_ENDING, 1, 650);
    AddEnding (2, CJumper::FIRST_ENDING, 3, 500);
    AddEnding (5, CJumper::FINAL_ENDING, 1, 700);
    AddEnding (6, CJumper::FIRST_ENDING, 1, 300);
    m_score.RelinkAll (false);

    m_score.AlignJumpMarks();
    const auto ending = [this] (int bar) { return static_cast<CEnding*> (m_score.GetBar (bar)->FindEnding()); };
    EXPECT_EQ (ending (0)->m_vOffset, 650);
    EXPECT_EQ (ending (1)->m_vOffset, 650);
    EXPECT_EQ (ending (2)->m_vOffset, 500);
    EXPECT_EQ (ending (2)->m_lineVOffsets[1], 300);
    EXPECT_EQ (ending (5)->m_vOffset, 700);
    EXPECT_EQ (ending (6)->m_vOffset, 300);   // nothing follows it
}

// A D.S. al Coda before an ending stands 200 below the ending's line at
// the highest, a To Coda no lower than the coda after it; one at the end of
// its system and a Fine stay where they are.
TEST_F (JumpMarkAlignmentTest, JumpTextsRaised)
{
    AddEnding (1, CJumper::FIRST_ENDING, 1, 600);
    AddText (0, CJumper::DS_AL_CODA, 100);
    AddText (0, CJumper::FINE, 100);
    AddText (0, CJumper::DC_AL_FINE, 900);
    AddText (6, CJumper::CODA, 300);
    AddText (5, CJumper::TO_CODA, 50);
    AddEnding (4, CJumper::FIRST_ENDING, 1, 800);
    AddText (3, CJumper::TO_CODA, 10);
    m_score.RelinkAll (false);

    m_score.AlignJumpMarks();
    EXPECT_EQ (TextHeight (0, CJumper::DS_AL_CODA), 400);
    EXPECT_EQ (TextHeight (0, CJumper::FINE), 100);
    EXPECT_EQ (TextHeight (0, CJumper::DC_AL_FINE), 900);
    EXPECT_EQ (TextHeight (5, CJumper::TO_CODA), 300);
    EXPECT_EQ (TextHeight (3, CJumper::TO_CODA), 10);
}
