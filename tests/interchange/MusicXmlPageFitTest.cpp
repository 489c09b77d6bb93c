// An imported score without page breaks of its own fills its pages as the
// file's distances lay them out: as many systems a page as their staves
// leave room for, each page's first system at the file's top distance, the
// systems the file's system distance apart; checked in the pages' records
// and in the staff lines a page draws through the recording artist.

#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <set>

namespace
{
    using MusicXmlPageFitTest = MusicXmlFixture::Test;

    // Our landscape quartet of 56 measures with no print breaks: staves 65
    // tenths apart, systems 120, the first 170 under the top margin; the
    // page's 1064 tenths inside its margins hold two systems of 355.
    juce::String QuartetText()
    {
        return TestEnvironment::DataFolder ("interchange").getChildFile ("quartet-unbroken.xml").loadFileAsString();
    }

    std::vector<int> SystemsPerPage (CScore& score)
    {
        std::vector<int> systems;
        for (int p = 0; p < score.GetNumPages(); ++p)
            systems.push_back (score.GetPage (p)->m_numLines);
        return systems;
    }

    // The middles of the staves a page draws, top to bottom, with the space
    // of the last one drawn.
    std::vector<double> DrawnStaffMiddles (CScore& score, int page, double& space)
    {
        CRecordingArtist artist;
        CArtist* const before = gArtist;
        gArtist = &artist;
        gScore = gChainScore = &score;
        score.m_zoom = 100;
        score.GetPage (page)->Draw();
        gArtist = before;
        gScore = gChainScore = nullptr;
        std::set<double> middles;
        for (const auto& call : artist.Named ("DrawStaffLines"))
        {
            middles.insert (call.m_args[1]);
            space = call.m_args[3];
        }
        return { middles.begin(), middles.end() };
    }
}

// The file's own distances decide: two systems a page at 120 tenths apart,
// one a page when they stand 400 apart (the second would end below the
// page's margin), and still two at 20 apart (a third would end below it).
// Every page but the last is full.
TEST_F (MusicXmlPageFitTest, PagesHoldTheSystemsTheFilesDistancesLeaveRoomFor)
{
    const struct
    {
        int systemDistance;
        int systemsAPage;
    } cases[] = {
        { 120, 2 },
        { 400, 1 },
        { 20, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.systemDistance);
        const juce::String text = QuartetText().replace ("<system-distance>120</system-distance>",
                                                         "<system-distance>" + juce::String (c.systemDistance) + "</system-distance>");
        ASSERT_EQ (Import (WriteFile ("quartet.xml", text)), 0);
        CScore& score = *m_score;
        const int systems = score.GetNumLines();
        ASSERT_GE (systems, 4);
        std::vector<int> expected;
        for (int left = systems; left > 0; left -= c.systemsAPage)
            expected.push_back (std::min (left, c.systemsAPage));
        EXPECT_EQ (SystemsPerPage (score), expected);
        for (int p = 0; p < score.GetNumPages(); ++p)
        {
            CPage& page = *score.GetPage (p);
            const CLine& last = *score.GetLine (page.m_topLine + page.m_numLines - 1);
            EXPECT_LE (last.GetBottomExtent (false), page.GetUsableHeight()) << "page " << p;
            for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
            {
                EXPECT_EQ (score.GetLine (l)->m_pageNumber, p);
                EXPECT_EQ (score.GetLine (l)->m_firstOnPage != 0, l == page.m_topLine) << l;
            }
        }
    }
}

// The page as drawn: the first page shows the staves of two systems, 10.5
// spaces apart middle to middle within a system (65 tenths between the
// lines) and 16 from the last staff of the first system to the first of
// the second (120 tenths); the second page starts its first system where
// the first page does, at the file's top distance.
TEST_F (MusicXmlPageFitTest, FirstPageDrawsTwoSystemsAtTheFilesDistances)
{
    ASSERT_EQ (Import (WriteFile ("quartet.xml", QuartetText())), 0);
    CScore& score = *m_score;
    ASSERT_GE (score.GetNumPages(), 2);
    double space = 0.0;
    const auto first = DrawnStaffMiddles (score, 0, space);
    ASSERT_EQ (first.size(), 8u) << "two systems of four staves";
    ASSERT_GT (space, 0.0);
    for (size_t s = 1; s < first.size(); ++s)
        EXPECT_NEAR ((first[s] - first[s - 1]) / space, s == 4 ? 16.0 : 10.5, 0.3) << "staff " << s;

    double secondSpace = 0.0;
    const auto second = DrawnStaffMiddles (score, 1, secondSpace);
    ASSERT_EQ (second.size(), 8u);
    EXPECT_NEAR (second[0], first[0], 1.0);
    EXPECT_EQ (score.GetLine (2)->m_baseY, score.GetLine (0)->m_baseY);
}
