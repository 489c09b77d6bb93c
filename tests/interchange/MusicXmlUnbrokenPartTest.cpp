// A long part without system breaks, laid out more than once by the
// import: its last re-flow keeps fewer systems than the layout before it
// made. The marks are then cleared of each other through the current
// system; a system the re-flow removed must not stay current (its freed
// staves were read). Which system is current depends on the widths, so
// the fixture is the file that showed it.

#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

namespace
{
    using MusicXmlUnbrokenPartTest = MusicXmlFixture::Test;

    // Whether the link is null or points at one of the records.
    template <class TRecord>
    bool IsNullOrOneOf (const TRecord* link, const TRecord* first, int count)
    {
        return link == nullptr || (first != nullptr && link >= first && link < first + count);
    }
}

// Forty measures of one voice, words placed by default-x over each and a
// syllable under every note: the import ends with every measure, word and
// syllable, and the current system, staff and page are none or ones the
// score still holds.
TEST_F (MusicXmlUnbrokenPartTest, ImportEndsWithTheCurrentRecordsLive)
{
    ASSERT_EQ (Import (TestEnvironment::DataFolder ("interchange").getChildFile ("words-and-lyrics-unbroken.musicxml")), 0);
    CScore& score = *m_score;
    ASSERT_EQ (score.GetNumBars(), 40);
    ASSERT_GT (score.GetNumLines(), 1) << "the layout broke the part into systems";
    int words = 0;
    int syllables = 0;
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        CTrkBar& trkBar = *score.GetTrkBar (0, b);
        words += static_cast<int> (MusicXmlFixture::Items (trkBar, TEXT_OBJ).size());
        syllables += static_cast<int> (MusicXmlFixture::Items (trkBar, LYRIC_OBJ).size());
    }
    EXPECT_EQ (words, 40);
    EXPECT_EQ (syllables, 160);

    bool lineLive = gCurLine == nullptr;
    bool staffLive = gCurStaff == nullptr;
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        const CLine* line = score.GetLine (l);
        lineLive = lineLive || gCurLine == line;
        const CStaffArray* staves = line->GetStaves();
        if (staves != nullptr)
            staffLive = staffLive || IsNullOrOneOf<CStaff> (gCurStaff, staves->begin(), staves->GetCount());
    }
    EXPECT_TRUE (lineLive) << "the current system is one the layout removed";
    EXPECT_TRUE (staffLive) << "the current staff is on a system the layout removed";
    EXPECT_TRUE (IsNullOrOneOf<CPage> (gCurPage, score.GetNumPages() > 0 ? score.GetPage (0) : nullptr, score.GetNumPages()))
        << "the current page is one the layout removed";
}
