// The instrument names of an imported score as the printed page lays them
// out, measured in the real fonts: every name stands right of the page's
// left margin and leaves the layout's gap before the bracket, on the first
// system (full names) and on the later ones (abbreviations).

#include "model/items/CTrack.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/CTrackNameLayout.h"
#include "model/items/CurrentChain.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlNameColumnTest = MusicXmlFixture::Test;

    // A bracketed quartet whose file asks for a narrow system margin (20
    // tenths), too narrow for "Violoncello": the names decide the indent.
    const char* const BRACKETED_QUARTET =
        "<part-group type=\"start\" number=\"1\"><group-symbol>bracket</group-symbol></part-group>"
        "<score-part id=\"P1\"><part-name>Violin I</part-name><part-abbreviation>Vln. I</part-abbreviation></score-part>"
        "<score-part id=\"P2\"><part-name>Violin II</part-name><part-abbreviation>Vln. II</part-abbreviation></score-part>"
        "<score-part id=\"P3\"><part-name>Viola</part-name><part-abbreviation>Vla.</part-abbreviation></score-part>"
        "<score-part id=\"P4\"><part-name>Violoncello</part-name><part-abbreviation>Vc.</part-abbreviation></score-part>"
        "<part-group type=\"stop\" number=\"1\"/>";

    const char* const NARROW_SYSTEM_MARGIN =
        "<defaults><scaling><millimeters>7.05556</millimeters><tenths>40</tenths></scaling>"
        "<page-layout><page-height>1224</page-height><page-width>1584</page-width>"
        "<page-margins type=\"both\"><left-margin>80</left-margin><right-margin>80</right-margin>"
        "<top-margin>80</top-margin><bottom-margin>80</bottom-margin></page-margins></page-layout>"
        "<system-layout><system-margins><left-margin>20</left-margin><right-margin>0</right-margin></system-margins>"
        "</system-layout></defaults>";

    // Four measures a part, the third starting a new system.
    juce::String QuartetParts()
    {
        juce::String text;
        for (int p = 1; p <= 4; ++p)
        {
            text << "<part id=\"P" << p << "\">";
            for (int m = 1; m <= 4; ++m)
            {
                text << "<measure number=\"" << m << "\">";
                if (m == 1)
                    text << "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                            "<clef><sign>G</sign><line>2</line></clef></attributes>";
                if (m == 3)
                    text << "<print new-system=\"yes\"/>";
                text << "<note><pitch><step>G</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure>";
            }
            text << "</part>";
        }
        return text;
    }

    // The page drawn for the printer while it lives: printing sizes, the
    // score current, the page's chain linked.
    struct TPrintedNames
    {
        explicit TPrintedNames (CScore& score, int page)
        {
            gPrinting = true;
            gScore = gChainScore = &score;
            gCurPage = score.GetPage (page);
        }
        ~TPrintedNames()
        {
            gPrinting = false;
            gScore = gChainScore = nullptr;
            gCurPage = nullptr;
        }
    };
}

// Each system's names at the printed size: the widest name starts no
// further left than the page's margin, and every name ends at least the
// layout's bracket-to-name gap (most of it, for rounding) left of the
// bracket's rectangle.
TEST_F (MusicXmlNameColumnTest, NamesStayInsideTheMarginAndClearOfTheBracket)
{
    ASSERT_EQ (ImportParts (BRACKETED_QUARTET, QuartetParts(), NARROW_SYSTEM_MARGIN), 0);
    CScore& score = *m_score;
    ASSERT_EQ (score.GetNumLines(), 2);
    const TPrintedNames printed (score, 0);
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        CLine& line = *score.GetLine (l);
        line.LinkChain();
        const CRect bracket = line.GetBracketRect (0, 0);
        ASSERT_GT (bracket.m_width, 0) << "system " << l;
        const int margin = score.GetPageLeftMargin (0);
        const int gap = line.ToViewUnits (gEngraver.bracketToName);
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            const CRect name = CTrackNameLayout::GetNameRect (*score.GetTrack (t), line);
            SCOPED_TRACE ("system " + juce::String (l) + " track " + juce::String (t));
            ASSERT_GT (name.m_width, 0);
            EXPECT_GE (name.m_x, margin);
            EXPECT_LE (name.m_x + name.m_width, bracket.m_x - gap * 9 / 10);
        }
    }
}
