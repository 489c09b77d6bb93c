#include "model/score/CPageLayout.h"

#include "model/items/CChainKeeper.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
    // The least distance of a page's first system from the top margin, and
    // the room the justification keeps free at the bottom.
    constexpr int FIRST_SYSTEM_MIN_OFFSET = 400;
    // The least staff or system distance the justification leaves.
    constexpr int MIN_JUSTIFIED_DISTANCE = 100;
    // Below this many gaps a page is not justified.
    constexpr int MIN_JUSTIFIED_GAPS = 9;
    // The baseline of the linear view's system and its first measure's x.
    constexpr int LINEAR_BASE_Y = 1200;
    constexpr int LINEAR_FIRST_BAR_X = 277;
    // How far the linear view's system is moved at a time, and at most how
    // many times, while its first measure is brought to its place.
    constexpr int LINEAR_STEP = 16;
    constexpr int LINEAR_MAX_STEPS = 4096;
    // Room of the chord-frame legend above the first system.
    constexpr int LEGEND_ROOM = 1200;
    constexpr int LARGE_LEGEND_ROOM = 1500;
    // One footer or copyright line.
    constexpr int FOOTER_LINE_HEIGHT = 150;
    // The legend's frame heights and its width step.
    constexpr int LEGEND_FRAME_HEIGHT = 720;
    constexpr int RAZIRO_LEGEND_FRAME_HEIGHT = 900;
    constexpr int LEGEND_CELL_WIDTH = 600;
    constexpr int LEGEND_GAP = 150;


    // Page units in one unit of text measured at its own point size.
    constexpr float PAGE_UNITS_A_POINT = 16.0f;
    // A footer's ascent is drawn this many points short.
    constexpr float FOOTER_ASCENT_TRIM = 2.0f;

    // The metrics of a text font at its own point size.
    TFontMetrics MeasureFont (const TFontInfo& font)
    {
        TFontMetrics metrics;
        gArtist->SetFont (font.m_id, static_cast<float> (font.m_size), font.m_style, 0);
        gArtist->GetFontMetrics (metrics);
        return metrics;
    }

    // The lower edge of a system's last shown staff, the chain kept.
    int LowerEdgeOf (const CLine& line)
    {
        CChainKeeper keeper;
        return line.GetBottomExtent (false);
    }
}

// ---------------------------------------------------------------------------
// Placement.

// The page's system i.
CLine* CPageLayout::GetSystem (int i) const
{
    CScore* score = m_page.m_pScore;
    return score != nullptr ? score->GetLine (m_page.m_topLine + i) : nullptr;
}

// The systems stacked down the page.
int CPageLayout::Relayout()
{
    CScore* score = m_page.m_pScore;
    if (score == nullptr || m_page.m_isBlank != 0 || m_page.m_numLines <= 0)
        return 0;
    if (score->IsLinearView())
        return RelayoutLinear();
    const int numLines = score->GetNumLines();
    m_page.m_numLines = static_cast<std::int16_t> (std::clamp<int> (m_page.m_numLines, 0, std::max (0, numLines - m_page.m_topLine)));

    int legend = 0;
    const CLine* first = GetSystem (0);
    if (first != nullptr && first->m_number == 0 && score->m_settings.showLegend)
        legend = score->m_settings.largeChords ? LARGE_LEGEND_ROOM : LEGEND_ROOM;
    double bottom = 0.0;
    for (int i = 0; i < m_page.m_numLines; ++i)
    {
        CLine* line = GetSystem (i);
        if (line == nullptr)
            break;
        line->SetWidth (score->GetTextWidth (false) - line->m_xPos - line->m_endHOffset);
        line->JustifyBars();
        const int l = m_page.m_topLine + i;
        const CLine* before = l > 0 ? score->GetLine (l - 1) : nullptr;
        if (line->m_split != 0 && before != nullptr)
            line->m_baseY = before->m_baseY;
        else
        {
            const int minimum = line->m_firstOnPage != 0 ? FIRST_SYSTEM_MIN_OFFSET : gEngraver.systemSpace - 25;
            line->m_baseY = static_cast<std::int32_t> (std::max (line->m_vOffset, minimum) + bottom + line->m_repel + legend);
            legend = 0;
        }
        line->SpaceStaves();
        bottom = LowerEdgeOf (*line);
    }
    return static_cast<int> (bottom);
}

// The score's own system: as wide as the paper behind its opening, moved
// until its first measure starts at 277 view units, stacked from 1200.
int CPageLayout::RelayoutLinear()
{
    CScore& score = *m_page.m_pScore;
    CLine& line = score.m_line;
    line.m_width = m_page.GetPaperWidth() + line.m_startOffset;
    line.m_xPos = LINEAR_FIRST_BAR_X;
    line.JustifyBars();
    const CBar* first = score.GetNumBars() > 0 ? score.GetBar (std::max<int> (0, line.m_firstBar)) : nullptr;
    if (first != nullptr)
    {
        int step = LINEAR_STEP;
        for (int guard = 0; first->GetLeft() < LINEAR_FIRST_BAR_X && guard < LINEAR_MAX_STEPS; ++guard)
        {
            line.m_xPos += step;
            step += LINEAR_STEP;
            line.JustifyBars();
        }
        for (int guard = 0; first->GetLeft() > LINEAR_FIRST_BAR_X && guard < LINEAR_MAX_STEPS; ++guard)
        {
            line.m_xPos -= LINEAR_STEP;
            line.JustifyBars();
        }
    }
    line.m_baseY = LINEAR_BASE_Y;
    line.SpaceStaves();
    return LowerEdgeOf (line);
}

// ---------------------------------------------------------------------------
// Room on the page.

// The footers with a text.
int CPageLayout::GetFooterHeight() const
{
    const CScore* score = m_page.m_pScore;
    if (score == nullptr)
        return 0;
    int height = 0;
    for (int i = 0; i < 2; ++i)
    {
        THeaderFooter footer;
        score->GetFooter (i, footer);
        if (footer.m_text[0] != 0)
            height += FOOTER_LINE_HEIGHT + footer.m_yOffset;
    }
    return height;
}

// The copyright block's lines where it is shown.
int CPageLayout::GetCopyrightHeight() const
{
    const CScore* score = m_page.m_pScore;
    if (score == nullptr)
        return 0;
    TTextBlock block;
    score->GetTitleText (3, block);
    if (m_page.m_number != 0 && block.m_allPages == 0)
        return 0;
    int height = 0;
    for (const auto& line : block.m_lines)
        if (line[0] != 0)
            height += FOOTER_LINE_HEIGHT;
    return height != 0 ? height + block.m_yOffset : 0;
}

// The footers and the copyright block measured in their fonts, as
// CPageDrawing places them: a footer's baseline its descent above the inner
// area's bottom; the copyright block's lines stacked up from there, over the
// last centred footer and a staff space when there is one; each moved down
// by its offset. Text sizes are points at the page's own size, where a point
// is PAGE_UNITS_A_POINT page units at every page scale.
int CPageLayout::GetDrawnFooterRoom() const
{
    const CScore* score = m_page.m_pScore;
    if (score == nullptr || gArtist == nullptr || m_page.m_isBlank != 0)
        return 0;
    CMeasureGraphics::Scope measuring;
    const TFontState saved = gArtist->GetFontState();
    float room = 0.0f;
    float centredFooter = 0.0f;
    for (int i = 0; i < 2; ++i)
    {
        THeaderFooter footer;
        score->GetFooter (i, footer);
        if (footer.m_text[0] == 0 || m_page.m_number < footer.m_startingPage)
            continue;
        const TFontMetrics metrics = MeasureFont (footer.m_font);
        const float offset = static_cast<float> (footer.m_yOffset) / PAGE_UNITS_A_POINT;
        room = std::max (room, metrics.m_ascent - FOOTER_ASCENT_TRIM + metrics.m_descent - offset);
        if (footer.m_justification == 1)
            centredFooter = static_cast<float> (footer.m_font.m_size);
    }

    TTextBlock block;
    score->GetTitleText (3, block);
    if (m_page.m_topLine == 0 || block.m_allPages != 0)
    {
        float total = 0.0f;
        for (int i = 0; i < TTextBlock::NUM_LINES; ++i)
            if (GetScoreInfoText (block, i).isNotEmpty())
            {
                const TFontMetrics metrics = MeasureFont (block.m_fonts[i]);
                total += metrics.m_ascent + metrics.m_descent + metrics.m_leading;
            }
        if (total > 0.0f)
        {
            const CLine* first = GetSystem (0);
            const float spacing = first != nullptr ? static_cast<float> (first->m_maxSpacing) / PAGE_UNITS_A_POINT : 0.0f;
            const float below = centredFooter > 0.0f ? centredFooter + spacing : 0.0f;
            const int offset = block.m_fromTop != 0 ? block.m_topYOffset : block.m_yOffset;
            room = std::max (room, below + total - static_cast<float> (offset) / PAGE_UNITS_A_POINT);
        }
    }
    gArtist->SetFontState (saved);
    return std::max (0, static_cast<int> (std::ceil (room * PAGE_UNITS_A_POINT)));
}

// The inner height less the bottom room at the page scale: the footers'
// and the copyright's lines counted at 150 score units each, unless their
// fonts draw them taller. A copyright set in a larger font than the lines
// were counted for would otherwise be printed over the last system.
int CPageLayout::GetUsableHeight() const
{
    const CScore* score = m_page.m_pScore;
    if (score == nullptr)
        return 0;
    const int s = score->m_pageScale > 0 ? score->m_pageScale : CScore::DEFAULT_PAGE_SCALE;
    const int v = std::max (GetFooterHeight(), GetCopyrightHeight());
    const int counted = (v * 100 + s / 2 - 1) / s;
    return m_page.GetInnerHeightUnits() - std::max (counted, GetDrawnFooterRoom());
}

// ---------------------------------------------------------------------------
// Fitting and justification.

// The lone system's distances pressed by the overflow.
void CPageLayout::SetSystemScale (int overflow)
{
    if (m_page.m_pScore == nullptr || m_page.m_numLines != 1)
        return;
    CLine* line = GetSystem (0);
    if (line == nullptr)
        return;
    double sum = 0.0;
    const int first = line->GetFirstStaff();
    for (int s = first + 1; s < line->m_numStaves; ++s)
        if (line->IsStaffShown (s))
            sum += line->GetStaff (s)->m_vOffset;
    line->m_vScale = (overflow > 0 && sum > overflow) ? static_cast<float> ((sum - overflow) / sum) : 0.0f;
    Relayout();
}

// The staff distances of every system reset.
void CPageLayout::LayoutLines()
{
    if (m_page.m_numLines <= 0)
        return;
    SetSystemScale (0);
    for (int i = 0; i < m_page.m_numLines; ++i)
        if (CLine* line = GetSystem (i))
            line->SetStaffDistances (-1);
}

// The lowest reach of the last system.
int CPageLayout::GetLastContentBottom() const
{
    CLine* last = GetSystem (m_page.m_numLines - 1);
    if (last == nullptr)
        return 0;
    CChainKeeper keeper;
    return last->GetContentBottom (true);
}

// Text rows measured again and a lone system pressed to fit.
void CPageLayout::FitSystems()
{
    CScore* score = m_page.m_pScore;
    if (score == nullptr || m_page.m_isBlank != 0 || m_page.m_numLines <= 0)
        return;
    CMeasureGraphics::Scope measuring;
    gChainScore = score;
    gCurPage = &m_page;
    for (int i = 0; i < m_page.m_numLines; ++i)
    {
        CLine* line = GetSystem (i);
        if (line == nullptr)
            continue;
        line->m_repel = 0;
        for (int s = 0; s < line->m_numStaves; ++s)
            if (CStaff* staff = line->GetStaff (s))
                for (int k = 0; k < staff->GetRowCount(); ++k)
                    staff->m_repel[k] = 0;
    }
    SetSystemScale (0);
    Relayout();
    for (int i = 0; i < m_page.m_numLines; ++i)
        if (CLine* line = GetSystem (i))
            for (int s = 0; s < line->m_numStaves; ++s)
                line->SpaceTextRows (s);
    const int overflow = GetLastContentBottom() - GetUsableHeight();
    if (overflow > 0)
        SetSystemScale (overflow);
    Relayout();
}

// Whether the system's first shown staff (staff 0 when none) is locked.
bool CPageLayout::IsFirstStaffLocked (const CLine& line)
{
    const CStaff* staff = line.GetStaff (line.GetFirstStaff());
    return staff != nullptr && staff->IsLocked();
}

// The free room spread over the gaps between systems and staves.
void CPageLayout::JustifyVertically()
{
    int gaps = CountShownStaves();
    for (int i = 0; i < m_page.m_numLines; ++i)
        if (const CLine* line = GetSystem (i))
            for (int s = 0; s < line->m_numStaves; ++s)
                if (const CStaff* staff = line->GetStaff (s))
                    gaps += staff->GetRowCount() - 1;
    const int shown = CountShownStaves();
    // Hidden staves' rows count as gaps, but with no shown staff there is
    // nothing to spread the room over.
    if (gaps < MIN_JUSTIFIED_GAPS || shown == 0)
        return;
    const int numLines = m_page.m_numLines;
    const int usable = GetUsableHeight();
    int free = usable - FIRST_SYSTEM_MIN_OFFSET - GetLastContentBottom();

    if (numLines > 1)
    {
        const int f = std::abs ((free / 2) / (numLines - 1));
        for (int i = 1; i < numLines; ++i)
        {
            CLine* line = GetSystem (i);
            if (line == nullptr || IsFirstStaffLocked (*line))
                continue;
            line->m_vOffset += f;
            free -= f;
        }
    }
    // Each system has one shown staff: only the system gaps move, and the
    // page is placed again so that nothing is left where it was.
    if (numLines == shown)
    {
        Relayout();
        return;
    }

    const int e = free / shown;
    for (int i = 0; i < numLines; ++i)
    {
        CLine* line = GetSystem (i);
        if (line == nullptr)
            continue;
        for (int s = 1; s < line->m_numStaves; ++s)
        {
            CStaff* staff = line->GetStaff (s);
            if (staff == nullptr || ! line->IsStaffShown (s) || staff->IsLocked())
                continue;
            staff->m_vOffset = std::max (MIN_JUSTIFIED_DISTANCE, staff->m_vOffset + e);
            for (int k = 0; k < staff->GetRowCount() - 1; ++k)
                staff->m_distance[k] = (staff->m_staffHidden[k] != 0 ? 0 : staff->m_distance[k]) + MIN_JUSTIFIED_DISTANCE;
        }
        if (i > 0 && ! IsFirstStaffLocked (*line))
            line->m_vOffset = std::max (MIN_JUSTIFIED_DISTANCE, line->m_vOffset + e);
    }
    Relayout();

    const int over = GetLastContentBottom() - (usable - FIRST_SYSTEM_MIN_OFFSET);
    if (over > 0 && numLines > 1)
    {
        const int h = over / (numLines - 1);
        for (int i = 1; i < numLines; ++i)
        {
            CLine* line = GetSystem (i);
            if (line != nullptr && ! IsFirstStaffLocked (*line))
                line->m_vOffset = std::max (MIN_JUSTIFIED_DISTANCE, line->m_vOffset - h);
        }
    }
    Relayout();
}

// The shown staves of every system.
int CPageLayout::CountShownStaves() const
{
    int count = 0;
    for (int i = 0; i < m_page.m_numLines; ++i)
        if (const CLine* line = GetSystem (i))
            count += line->CountShownStaves();
    return count;
}

// ---------------------------------------------------------------------------
// The legend.

// An odd number of 600-unit cells centred under the title block.
int CPageLayout::GetLegendRect (CRect& out) const
{
    const CScore* score = m_page.m_pScore;
    if (score == nullptr)
    {
        out = {};
        return 0;
    }
    int height = score->m_fontType == 1 ? RAZIRO_LEGEND_FRAME_HEIGHT : LEGEND_FRAME_HEIGHT;
    if (score->m_settings.largeChords)
        height = static_cast<int> (height * 1.25);
    const int textWidth = score->GetTextWidth (false);
    int cells = textWidth / LEGEND_CELL_WIDTH;
    if (cells % 2 == 0)
        ++cells;
    const int w = cells * LEGEND_CELL_WIDTH;
    const CRect& title = m_page.m_titleRects[0];
    out.m_x = m_page.GetLeftEdge() + m_page.ScaleSixteenths ((textWidth - w) / 2);
    out.m_y = title.m_y + title.m_height + m_page.ScaleSixteenths (LEGEND_GAP);
    out.m_width = m_page.ScaleSixteenths (w);
    out.m_height = 2 * m_page.ScaleSixteenths (height);
    return height;
}
