// A lead sheet's pages as its file lays them out: forty measures of one
// staff with chord symbols, four a system by the file's "print" breaks, its
// systems the file's 95 tenths apart, fill one page above the copyright, as
// they do in the file. The pages an import makes are the pages the program
// makes of the score again: a switch to the linear view and back, or a new
// pagination, gives the same pages.

#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "prefs/TEngraverSettings.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <utility>
#include <vector>

namespace
{
    using MusicXmlLeadSheetPagesTest = MusicXmlFixture::Test;

    juce::File LeadSheetCaseFile (const char* name)
    {
        return TestEnvironment::DataFolder ("interchange").getChildFile (name);
    }

    // The score's engraver settings are the program's while it is shown, as
    // when the program makes it the current score.
    class TShownScoreEngraver
    {
    public:
        explicit TShownScoreEngraver (const CScore& score) : m_before (gEngraver) { gEngraver = score.m_engraver; }
        ~TShownScoreEngraver() { gEngraver = m_before; }

    private:
        const TEngraverSettings m_before;
    };

    // Each page's first system and number of systems.
    std::vector<std::pair<int, int>> Pages (CScore& score)
    {
        std::vector<std::pair<int, int>> pages;
        for (int p = 0; p < score.GetNumPages(); ++p)
            pages.emplace_back (score.GetPage (p)->m_topLine, score.GetPage (p)->m_numLines);
        return pages;
    }
}

// One page of ten systems of four measures; each system the file's 95
// tenths (950 at the staff's size) under the one before; the last one's
// notes and marks end above the room the copyright takes.
TEST_F (MusicXmlLeadSheetPagesTest, LeadSheetFillsOnePageAsItsFileDoes)
{
    ASSERT_EQ (Import (LeadSheetCaseFile ("real-file-cases/lead-sheet-one-page.musicxml")), 0);
    CScore& score = *m_score;
    const TShownScoreEngraver shown (score);
    ASSERT_EQ (score.GetNumLines(), 10);
    EXPECT_EQ (Pages (score), (std::vector<std::pair<int, int>> { { 0, 10 } }));
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        const CLine& line = *score.GetLine (l);
        EXPECT_EQ (line.m_firstBar, 4 * l) << l;
        EXPECT_EQ (line.m_numBars, 4) << l;
        if (l > 0)
        {
            EXPECT_EQ (line.m_baseY - score.GetLine (l - 1)->GetBottomExtent (false), 950) << l;
        }
    }
    CPage& page = *score.GetPage (0);
    EXPECT_GT (page.GetCopyrightHeight(), 0);
    EXPECT_LE (score.GetLine (9)->GetInkBottom(), page.GetUsableHeight());
}

// Imported scores with and without page breaks of their own keep their
// pages through the linear view and through the program's pagination.
TEST_F (MusicXmlLeadSheetPagesTest, PagesStayThroughTheLinearViewAndAPagination)
{
    for (const char* file : { "real-file-cases/lead-sheet-one-page.musicxml", "quartet-unbroken.xml", "quartet-sketch.xml" })
    {
        SCOPED_TRACE (file);
        ASSERT_EQ (Import (LeadSheetCaseFile (file)), 0);
        CScore& score = *m_score;
        const TShownScoreEngraver shown (score);
        const auto imported = Pages (score);
        std::vector<int> offsets;
        for (int l = 0; l < score.GetNumLines(); ++l)
            offsets.push_back (score.GetLine (l)->m_baseY);

        score.SetLinearView (true, false);
        score.SetLinearView (false, false);
        EXPECT_EQ (Pages (score), imported) << "after the linear view";
        score.Paginate (false, false, nullptr);
        EXPECT_EQ (Pages (score), imported) << "paginated again";
        for (int l = 0; l < score.GetNumLines(); ++l)
            EXPECT_EQ (score.GetLine (l)->m_baseY, offsets[static_cast<std::size_t> (l)]) << "system " << l;
    }
}
