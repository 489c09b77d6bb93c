// Headers and footers of a page drawn through a recording artist: their
// fields, their justification mirrored on facing pages and their starting
// page.

#include "app/ProgramGlobals.h"
#include "model/score/CPage.h"
#include "model/score/CPageDrawing.h"
#include "model/score/CScore.h"
#include "model/score/THeaderFooter.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // A score of five pages, one system each.
    class PageDrawingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            ScoreFixture::Build (m_score, 1, 5, 1, 1);
            m_score.RelinkAll (false);
            m_record.m_font.m_size = 12;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The call and text a header or footer draws on a page ("" when none).
        std::pair<std::string, juce::String> Drawn (int page, int index)
        {
            m_artist.Clear();
            m_score.GetPage (page)->DrawHeaderFooter (m_record, index);
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "TextLeft" || call.m_name == "TextRight" || call.m_name == "TextCentred")
                    return { call.m_name, call.m_text };
            return { "", "" };
        }

        CScore m_score;
        CRecordingArtist m_artist;
        THeaderFooter m_record;
    };
}

// "#P" counts from 1 plus the offset, "#L" is the number of pages, and a
// field that occurs twice is replaced twice.
TEST_F (PageDrawingTest, PageNumberFields)
{
    const struct { const char* text; int offset; const char* drawn; } cases[] = {
        { "#P", 0, "3" },
        { "#L", 0, "5" },
        { "#P", 10, "13" },
        { "Page #P of #L, #P", 0, "Page 3 of 5, 3" },
    };
    for (const auto& c : cases)
    {
        m_record.SetText (c.text);
        m_record.m_pageOffset = c.offset;
        EXPECT_EQ (Drawn (2, 2).second, juce::String (c.drawn)) << c.text;
    }
}

// A left-justified header on all pages sits left on even pages counted from
// its starting page and right on the others; before that page it is not
// drawn and its rectangle is empty.
TEST_F (PageDrawingTest, MirroredJustification)
{
    m_record.SetText ("Header");
    m_record.m_allPages = 1;
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ (Drawn (page, 0).first, page % 2 == 0 ? "TextLeft" : "TextRight") << page;

    m_record.m_startingPage = 2;
    for (int page = 0; page < 5; ++page)
    {
        const auto drawn = Drawn (page, 0).first;
        const CRect rect = m_score.GetPage (page)->m_headerFooterRects[0];
        if (page < 2)
        {
            EXPECT_EQ (drawn, "") << page;
            EXPECT_EQ (rect.m_width, 0);
            EXPECT_EQ (rect.m_height, 0);
        }
        else
        {
            EXPECT_EQ (drawn, page % 2 == 0 ? "TextLeft" : "TextRight") << page;
            EXPECT_GT (rect.m_width, 0);
        }
    }

    // Without allPages a left header stays left.
    m_record.m_allPages = 0;
    EXPECT_EQ (Drawn (3, 0).first, "TextLeft");
}

// The time and date fields read the page clock: twelve-hour time with "am"
// after midnight and "pm" from noon, the day without a leading zero.
TEST_F (PageDrawingTest, DateAndTimeFields)
{
    gPageClock = [] { return juce::Time (2026, 11, 2, 0, 30, 0, 0, true); };
    m_record.SetText ("#T #D");
    EXPECT_EQ (Drawn (0, 0).second, "12:30am 2 Dec 2026");
    EXPECT_EQ (CPageDrawing::ReplaceFields ("#T", 1, 1, juce::Time (2026, 0, 31, 12, 5, 0, 0, true)), "12:05pm");
    EXPECT_EQ (CPageDrawing::ReplaceFields ("#T", 1, 1, juce::Time (2026, 0, 31, 23, 59, 0, 0, true)), "11:59pm");
}
