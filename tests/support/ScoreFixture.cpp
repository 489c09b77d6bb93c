/*
 * Fills a score's track, measure, system and page lists directly, so tests need no file and no
 * editing tool. The structure has to come first, then the relinking, then the layout, whose loops
 * walk the systems and pages that the structure step created. The fixed-width variant stops after
 * relinking and sets the paper margin and system widths by hand. The lone-system helper changes no
 * list and hands its system back by value.
 */
#include "support/ScoreFixture.h"

#include "model/score/CScore.h"

#include <algorithm>

// Tracks, measures with their track-bars, systems and pages in order.
void ScoreFixture::Build (CScore& score, int numTracks, int numBars, int barsPerSystem, int systemsPerPage)
{
    score.m_pTracks->Resize (numTracks);
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack& track = (*score.m_pTracks)[t];
        track.Initialize (&score, t);
        track.m_uniqueId = t;
        track.SetLastElement (t == numTracks - 1);
        for (int b = 0; b < numBars; ++b)
            track.InsertTrkBar (b, &score);
    }

    // Rounds up so that a partly filled last system or page gets an entry: 10 measures at 4 a
    // system give 13 / 4 = 3 systems, and those at 2 a page give 4 / 2 = 2 pages. Both divisors
    // must be above zero.
    const int numLines = (numBars + barsPerSystem - 1) / barsPerSystem;
    const int numPages = (numLines + systemsPerPage - 1) / systemsPerPage;
    score.m_pBars->Resize (numBars);
    score.m_pLines->Resize (numLines);
    score.m_pPages->Resize (numPages);
    for (int b = 0; b < numBars; ++b)
    {
        CBar& bar = (*score.m_pBars)[b];
        bar.Init (&score);
        bar.m_number = static_cast<std::int16_t> (b);
        bar.m_lineIndex = b / barsPerSystem;
        bar.SetLastElement (b == numBars - 1);
    }
    for (int l = 0; l < numLines; ++l)
    {
        CLine& line = (*score.m_pLines)[l];
        line.InitAt (&score, l, l / systemsPerPage, numTracks);
        line.m_firstBar = l * barsPerSystem;
        // The last system takes only the measures left: of 10 at 4 a system, system 2 starts at
        // measure 8 and gets min (4, 2) = 2.
        line.m_numBars = std::min (barsPerSystem, numBars - line.m_firstBar);
        line.SetLastElement (l == numLines - 1);
    }
    for (int p = 0; p < numPages; ++p)
    {
        CPage& page = (*score.m_pPages)[p];
        const int top = p * systemsPerPage;
        page.Init (&score, p, top, std::min (systemsPerPage, numLines - top));
        page.SetLastElement (p == numPages - 1);
    }
}

// Build, relinked and laid out.
void ScoreFixture::BuildLaidOut (CScore& score, int numTracks, int numBars, int barsPerSystem, int systemsPerPage)
{
    Build (score, numTracks, numBars, barsPerSystem, systemsPerPage);
    LayOut (score);
}

// Relinked, then systems before pages, as a re-flow leaves them.
void ScoreFixture::LayOut (CScore& score)
{
    score.RelinkAll (false);
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->UpdateLayout();
    for (int p = 0; p < score.GetNumPages(); ++p)
        score.GetPage (p)->Relayout();
}

// A system of the score with count staves, not yet in the score's list.
CLine ScoreFixture::MakeLine (CScore* score, int count)
{
    CLine line;
    line.Init (score, count);
    return line;
}

// The paper's left margin makes the page's text area the system width.
void ScoreFixture::BuildEmptyOnWidth (CScore& score, int numBars, int barsPerSystem, int systemsPerPage, int systemWidth)
{
    Build (score, 1, numBars, barsPerSystem, systemsPerPage);
    score.m_pageScale = 100;
    score.m_paper.leftMargin = score.m_paper.width - score.m_paper.rightMargin - systemWidth;
    // No layout runs in this method, so the widths have to be written here.
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->m_width = systemWidth;
    score.RelinkAll (false);
}
