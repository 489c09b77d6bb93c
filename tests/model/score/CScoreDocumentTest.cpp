/*
 * Checks a CScore as a document in memory: how its structure is counted, how its name is chosen,
 * and how titles, headers, footers, fonts and meters are stored and read back. Each test makes its
 * own score, sets public fields or calls a setter, then compares what the getters and neighbouring
 * fields show. Program globals are shared state, so the fixture resets them before and after each
 * test.
 */
#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class ScoreDocumentTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Systems per page follow 10 / tracks and the engraver, systems the bars
// per system; a bars-per-system of 0 counts as 1.
TEST_F (ScoreDocumentTest, BuildStructureCounts)
{
    struct TCase
    {
        int tracks;
        int bars;
        int barsPerLine;
        int linesPerPage;
        int systems;
        int pages;
    };
    // Both divisions round up and neither count falls below 1. With 2 tracks, 30 bars and 4 per
    // system there are 8 systems; a page takes the smaller of 10 / 2 = 5 and 3, so 8 systems need
    // 3 pages. With 12 tracks 10 / 12 is 0, yet each page still takes one system. No bars still
    // leaves one system on one page.
    const TCase cases[] = {
        { 12, 20, 4, 6, 5, 5 },
        { 2, 3, 4, 6, 1, 1 },
        { 2, 30, 4, 3, 8, 3 },
        { 1, 5, 0, 6, 5, 1 },
        { 1, 0, 4, 6, 1, 1 },
    };
    for (const TCase& c : cases)
    {
        CScore score;
        // The engraver values must be in place before BuildStructure, which divides the bars by
        // them.
        score.m_engraver.barsPerLine = static_cast<std::int16_t> (c.barsPerLine);
        score.m_engraver.linesPerPage = static_cast<std::int16_t> (c.linesPerPage);
        ASSERT_TRUE (score.BuildStructure (c.tracks, c.bars, 0));
        EXPECT_EQ (score.GetNumTracks(), c.tracks);
        EXPECT_EQ (score.GetNumBars(), c.bars);
        EXPECT_EQ (score.GetNumLines(), c.systems) << c.tracks << "/" << c.bars;
        EXPECT_EQ (score.GetNumPages(), c.pages) << c.tracks << "/" << c.bars;
        for (int t = 0; t < c.tracks; ++t)
            EXPECT_EQ (score.GetTrack (t)->GetNumTrkBars(), c.bars);
        EXPECT_EQ (score.GetDocumentNameField(), "untitled");
    }

    CScore small;
    small.BuildStructure (2, 3, 0);
    const CLine& line = *small.GetLine (0);
    EXPECT_EQ (line.m_firstBar, 0);
    EXPECT_EQ (line.m_numBars, 3);
    EXPECT_EQ (line.m_vOffset, 1800);
    EXPECT_EQ (small.GetBar (2)->m_meter.m_topNum, 4);
    EXPECT_NE (small.GetTrack (0)->m_uniqueId, small.GetTrack (1)->m_uniqueId);
}

// The shown name: the file's when it exists, the stored one, or Untitled.
TEST_F (ScoreDocumentTest, DocumentNames)
{
    CScore score;
    EXPECT_EQ (score.GetDocumentName (-1), "Untitled");
    // The index counts from 0 and the shown number from 1, so 2 gives 3; -1 gives no number.
    EXPECT_EQ (score.GetDocumentName (2), "Untitled-3");
    score.SetDocumentName ("Draft");
    EXPECT_EQ (score.GetDocumentName (2), "Draft");

    const juce::File file = TestEnvironment::MakeTempFolder ("names").getChildFile ("Waltz.stvx");
    // The file is not on disk yet, but its name without the extension is stored at once.
    score.SetFilePath (file);
    EXPECT_EQ (score.GetDocumentNameField(), "Waltz");
    score.SetDocumentName ("Other");
    EXPECT_EQ (score.GetDocumentName (-1), "Other");
    // Once the file exists its name wins over the stored "Other".
    ASSERT_TRUE (file.replaceWithText ("x"));
    EXPECT_EQ (score.GetDocumentName (-1), "Waltz");
}

// Title blocks carry their fonts into the active set; other indexes do
// nothing. Every measure takes the same meter, only the first the pickup.
TEST_F (ScoreDocumentTest, TitleTextAndMeters)
{
    CScore score;
    score.BuildStructure (1, 3, 0);
    // Selects set 1 as the active one, so the block's font must land there.
    score.m_fontType = 1;
    TTextBlock block;
    block.m_fonts[2] = { 0, 17, 2, 0 };
    score.SetTitleText (2, block);
    EXPECT_EQ (score.m_fontSets[1].m_fonts[TFontSet::COMPOSER + 2].m_size, 17);
    EXPECT_EQ (score.m_fontSets[0].m_fonts[TFontSet::COMPOSER + 2].m_size, score.m_fontSets[2].m_fonts[TFontSet::COMPOSER + 2].m_size);
    const TTextBlock before = score.m_titles[0];
    // Blocks run from 0 to 3, so 4 is the first index refused.
    score.SetTitleText (4, block);
    EXPECT_EQ (score.m_titles[0].m_fonts[2].m_size, before.m_fonts[2].m_size);

    score.SetAllMeters (TMeter::KIND_3_4, true);
    for (int b = 0; b < 3; ++b)
    {
        EXPECT_EQ (score.GetBar (b)->m_meter.m_topNum, 3);
        EXPECT_EQ (score.GetBar (b)->IsPickup(), b == 0);
    }
}

// The title, header, footer and font accessors copy out what the score
// holds; indexes outside their range leave the record as it was.
TEST_F (ScoreDocumentTest, TitleHeaderFooterAndFontAccessors)
{
    CScore score;
    score.m_footers[1].SetText ("Page 2");
    score.m_headers[0].SetText ("Header");
    std::strcpy (score.m_titles[2].m_lines[0], "Composer");
    THeaderFooter record;
    // One index covers both arrays: 0 and 1 are headers, 2 and 3 footers, so 3 reads m_footers[1].
    score.GetHeaderFooter (3, record);
    EXPECT_EQ (record.GetText(), "Page 2");
    score.GetHeaderFooter (0, record);
    EXPECT_EQ (record.GetText(), "Header");
    score.GetFooter (1, record);
    EXPECT_EQ (record.GetText(), "Page 2");
    // The record still holds the footer from the call before, which shows that index 4 wrote
    // nothing.
    score.GetHeaderFooter (4, record);
    EXPECT_EQ (record.GetText(), "Page 2");

    TTextBlock block;
    score.GetTitleText (2, block);
    EXPECT_STREQ (block.m_lines[0], "Composer");
    score.GetTitleText (4, block);
    EXPECT_STREQ (block.m_lines[0], "Composer");

    score.m_fontType = 1;
    score.m_fontSets[1].m_fonts[1].m_size = 17;
    // A different size in the inactive set exposes a read from the wrong set.
    score.m_fontSets[0].m_fonts[1].m_size = 11;
    TFontInfo font {};
    score.GetTrackNumFont (font);
    EXPECT_EQ (font.m_size, 17);
    EXPECT_EQ (score.GetActiveFont (39).m_size, 0);
}
