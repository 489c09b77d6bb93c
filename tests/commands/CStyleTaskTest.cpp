// The score style dialog's task on its own: what it keeps when it begins,
// Restore coming back to the same state after each of several changes, and
// its swap, should it ever be filed, exchanging the text fonts with the
// rest of the score both ways.

#include "app/ProgramGlobals.h"
#include "commands/CStyleTask.h"
#include "commands/ScoreStyleFile.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    class CStyleTaskTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::BuildLaidOut (m_score, 2, 4, 2, 2);
            gScore = gMainScore = &m_score;
        }
        void TearDown() override
        {
            gScore = gMainScore = nullptr;
            ResetProgramGlobals();
        }

        // The text fonts a style changes and two settings, as text.
        juce::String Look() const
        {
            juce::StringArray parts;
            for (int kind = 0; kind < CScore::NUM_TITLE_BLOCKS; ++kind)
            {
                TTextBlock block;
                m_score.GetTitleText (kind, block);
                parts.add (juce::String (block.m_fonts[kind].m_size));
            }
            for (int i = 0; i < 4; ++i)
            {
                THeaderFooter record;
                m_score.GetHeaderFooter (i, record);
                parts.add (juce::String (record.m_font.m_size));
            }
            for (const TStyleRole& role : kStyleRoles)
                parts.add (juce::String (m_score.GetActiveFont (role.slot).m_size));
            parts.add (juce::String (m_score.m_engraver.systemSpace));
            parts.add (juce::String (m_score.m_noteSpacing.m_graceSpaceAround));
            return parts.joinIntoString (" ");
        }

        // Every font a style changes takes a size from the base up, and the
        // two settings the base.
        void Change (int base)
        {
            int size = base;
            for (int kind = 0; kind < CScore::NUM_TITLE_BLOCKS; ++kind)
            {
                TTextBlock block;
                m_score.GetTitleText (kind, block);
                block.m_fonts[kind].m_size = static_cast<std::int16_t> (size++);
                m_score.SetTitleText (kind, block);
            }
            for (int i = 0; i < 4; ++i)
            {
                THeaderFooter record;
                m_score.GetHeaderFooter (i, record);
                record.m_font.m_size = static_cast<std::int16_t> (size++);
                m_score.SetHeaderFooter (i, record);
            }
            for (const TStyleRole& role : kStyleRoles)
                m_score.m_fontSets[m_score.m_fontType].m_fonts[role.slot].m_size = static_cast<std::int16_t> (size++);
            m_score.m_engraver.systemSpace = static_cast<std::int16_t> (base * 10);
            m_score.m_noteSpacing.m_graceSpaceAround = static_cast<std::int16_t> (base);
        }

        CScore m_score;
    };
}

// Begun, the task keeps four blocks, two headers, two footers and eleven
// fonts, is not for the undo list and leaves the selection alone; each
// Restore after a different change gives the same score back.
TEST_F (CStyleTaskTest, RestoreAlwaysComesBackToTheBeginning)
{
    const juce::String original = Look();
    CStyleTask task;
    ASSERT_TRUE (task.BeginTask (&m_score, "Score Style"));
    EXPECT_EQ (task.m_titles.size(), 4);
    EXPECT_EQ (task.m_headers.size(), 2);
    EXPECT_EQ (task.m_footers.size(), 2);
    EXPECT_EQ (task.m_fonts.size(), NUM_STYLE_ROLES);
    EXPECT_FALSE (task.IsAddToUndo());
    EXPECT_FALSE (task.m_bAutoDeselect);

    for (const int base : { 30, 60, 90 })
    {
        Change (base);
        ASSERT_NE (Look(), original) << base;
        task.Restore();
        EXPECT_EQ (Look(), original) << base;
    }
    task.Restore();
    EXPECT_EQ (Look(), original);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
}

// Undo and redo through the swap bring back each state in turn, the text
// fonts included.
TEST_F (CStyleTaskTest, SwapExchangesBothWays)
{
    const juce::String original = Look();
    CStyleTask task;
    task.BeginTask (&m_score, "Score Style");
    Change (40);
    const juce::String changed = Look();

    task.SwapUndoState();
    EXPECT_EQ (Look(), original);
    task.SwapUndoState();
    EXPECT_EQ (Look(), changed);
    task.SwapUndoState();
    EXPECT_EQ (Look(), original);
}
