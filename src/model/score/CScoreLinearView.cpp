/*
 * Switches a score between paged layout and one endless system by filling the score's own
 * m_linePage and m_line from the first page and system, then laying everything out again.
 * SetLinearView drives the change: it prepares the copies before raising the flag, and hands staff
 * settings back before clearing it. SyncEmbeddedPage refreshes the copies without switching, and
 * LinearWidth adds up the paper width from the measures.
 */
#include "model/score/CScoreLinearView.h"

#include "model/items/CPageItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/PartLinks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Whether the score has a page and a system to copy.
bool CScoreLinearView::HasFirstPageAndSystem() const
{
    // Guards the access to element 0 of both lists in the methods that copy from them.
    return m_score.m_pPages != nullptr && m_score.m_pPages->GetCount() > 0 && m_score.m_pLines != nullptr
           && m_score.m_pLines->GetCount() > 0;
}

// See the header.
void CScoreLinearView::PrepareLinearView()
{
    if (! HasFirstPageAndSystem())
        return;
    // The whole page is copied first and then corrected, so the assignments below must stay after
    // it; the same goes for the system.
    m_score.m_linePage = (*m_score.m_pPages)[0];
    m_score.m_linePage.m_isBlank = 0;
    m_score.m_linePage.m_topLine = 0;
    m_score.m_linePage.m_numLines = 1;
    m_score.m_line = (*m_score.m_pLines)[0];
    m_score.m_line.m_firstBar = 0;
    m_score.m_line.m_numBars = m_score.GetNumBars();
    m_score.m_line.m_pageNumber = 0;
    // Affects only the linear system's staves. GiveBackStaffSettings does not return this flag, so
    // staves hidden in the page view stay hidden there.
    for (int s = 0; s < m_score.m_line.m_numStaves; ++s)
        if (CStaff* staff = m_score.m_line.GetStaff (s))
            staff->m_flagsA |= CStaff::FLAGA_VISIBLE;
}

// Field by field, as far as both systems have staves.
void CScoreLinearView::GiveBackStaffSettings()
{
    if (m_score.m_pLines == nullptr || m_score.m_pLines->GetCount() == 0)
        return;
    CLine& first = (*m_score.m_pLines)[0];
    // The staff counts may differ: with 5 staves in one system and 4 in the other, only the first
    // 4 are copied.
    const int count = std::min (first.m_numStaves, m_score.m_line.m_numStaves);
    for (int s = 0; s < count; ++s)
    {
        const CStaff* from = m_score.m_line.GetStaff (s);
        CStaff* to = first.GetStaff (s);
        if (from == nullptr || to == nullptr)
            continue;
        for (int row = 0; row < 3; ++row)
            to->m_clefs[row] = from->m_clefs[row];
        to->m_slashSPos = from->m_slashSPos;
        // sizeof measures the whole member, which holds only while these offsets are arrays inside
        // CStaff; a pointer member would break the copy.
        std::memcpy (to->m_lyricOffsets, from->m_lyricOffsets, sizeof (to->m_lyricOffsets));
        std::memcpy (to->m_dynamicOffsets, from->m_dynamicOffsets, sizeof (to->m_dynamicOffsets));
        std::memcpy (to->m_chordVOffsets, from->m_chordVOffsets, sizeof (to->m_chordVOffsets));
        to->m_timeCodeVOffset = from->m_timeCodeVOffset;
    }
}

// See the header.
bool CScoreLinearView::SetLinearView (bool on, bool redraw)
{
    const bool was = m_score.m_bLinearView;
    if (was == on)
        return was;
    // A score with neither tracks nor measures still changes its flag and relinks, but skips the
    // copying and the layout.
    const bool hasContent = m_score.GetNumBars() > 0 || m_score.GetNumTracks() > 0;
    if (on)
    {
        if (hasContent)
            PrepareLinearView();
        m_score.m_bLinearView = true;
        m_score.RelinkAll (false);
        m_score.m_line.ResetSpacing();
        m_score.RecalcBars();
        // Measured after RecalcBars, since LinearWidth reads the measures' widths and offsets.
        m_score.m_linearWidth = m_score.LinearWidth();
        m_score.m_line.m_xPos = 0;
        m_score.m_line.m_hOffset = 0;
        m_score.m_line.m_width = m_score.m_line.m_endHOffset + m_score.GetTextWidth (false);
    }
    else
    {
        // Must come before the relayout, so that the pages are laid out with settings changed in
        // the linear view.
        GiveBackStaffSettings();
        m_score.m_bLinearView = false;
        m_score.RelinkAll (false);
        m_score.RecalcBars();
    }
    if (hasContent)
    {
        // The re-layout never moves a page item to another page.
        std::vector<int> pages;
        // Page numbers are remembered by list index and written back after Paginate, so the order
        // of the items must not change in between. The smaller count guards against a list that
        // has become longer or shorter.
        for (int i = 0; i < m_score.GetNumPageItems(); ++i)
            pages.push_back (CScore::GetPageItemPage (*m_score.GetPageItem (i)));
        m_score.UpdateLayout();
        m_score.Paginate (redraw, false, nullptr);
        for (int i = 0; i < std::min<int> (m_score.GetNumPageItems(), static_cast<int> (pages.size())); ++i)
            CScore::SetPageItemPage (*m_score.GetPageItem (i), pages[static_cast<std::size_t> (i)]);
    }
    if (redraw)
    {
        if (gPartLinks.setCurrentScore)
            gPartLinks.setCurrentScore (m_score);
        if (! m_score.IsEmpty())
            m_score.SetCurPosition (-1, -1, -1, -1);
    }
    return was;
}

// The linear view's page is the first page holding one system; its system is
// the first system holding every measure.
void CScoreLinearView::SyncEmbeddedPage()
{
    if (! HasFirstPageAndSystem())
        return;
    m_score.m_linePage = (*m_score.m_pPages)[0];
    m_score.m_linePage.m_topLine = 0;
    m_score.m_linePage.m_numLines = 1;
    // Unlike PrepareLinearView, this does not clear the blank mark or force staves visible.
    m_score.m_line.Copy ((*m_score.m_pLines)[0]);
    m_score.m_line.m_firstBar = 0;
    m_score.m_line.m_numBars = m_score.GetNumBars();
}

// A first system whose spacing percent is 0 (a damaged or old file) counts
// as 100 %, rather than dividing by 0.
int CScoreLinearView::LinearWidth()
{
    constexpr int LINEAR_EXTRA = 4800;
    CLine* first = m_score.m_pLines != nullptr && m_score.m_pLines->GetCount() > 0 ? &(*m_score.m_pLines)[0] : nullptr;
    // Also protects the access to measure 0 below.
    if (first == nullptr || m_score.GetNumBars() == 0)
        return LINEAR_EXTRA;
    const std::int64_t spacing = first->m_maxSpacing > 0 ? first->m_maxSpacing : 100;
    std::int64_t width = LINEAR_EXTRA + (*m_score.m_pBars)[0].m_xPos - first->m_xPos;
    for (int b = 0; b < m_score.GetNumBars(); ++b)
    {
        const CBar& bar = (*m_score.m_pBars)[b];
        // A multi-measure rest of 4 counts 1200 and one of 25 counts 3000, before the spacing is
        // applied.
        const std::int64_t w = bar.m_multiBarAmount > 0 ? std::min<int> (bar.m_multiBarAmount, 10) * 300
                                                         : bar.m_bcWidth + bar.m_notesOffset + bar.m_rightGap;
        // Rounds to the nearest unit, with an exact half going down: width 3 at 200 % is (300 +
        // 99) / 200 = 1. At 50 % a width of 1200 becomes 2400.
        width += (w * 100 + spacing / 2 - 1) / spacing;
    }
    // The sum is kept in 64 bits so that a very long score is capped here instead of overflowing.
    return static_cast<int> (std::clamp<std::int64_t> (width, 0, INT32_MAX));
}
