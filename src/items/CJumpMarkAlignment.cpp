/*
 * Walks a score's measures twice to even out the heights of endings and jump texts, changing only
 * offsets stored in the items. The first pass settles each first ending against the ending after
 * its span. The second reads those settled heights to lift the jump texts in the measure before,
 * so the passes can't be swapped or merged. A larger offset stands higher throughout.
 */
#include "items/CJumpMarkAlignment.h"

#include "items/CEnding.h"
#include "items/CTextJumper.h"
#include "model/items/CItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/DocumentEditLinks.h"

#include <algorithm>

namespace
{
    // The first live ending of a measure, or null.
    CEnding* FindEndingOf (CBar* bar)
    {
        CBarItem* item = bar != nullptr ? bar->FindEnding() : nullptr;
        return item != nullptr && item->m_type == ENDING_OBJ ? static_cast<CEnding*> (item) : nullptr;
    }
}

// The entry CScore::AlignJumpMarks calls.
void CJumpMarkAlignment::InstallLinks()
{
    gDocumentEditLinks.alignJumpMarks = [] (CScore& score) { CJumpMarkAlignment (score).AlignJumpMarks(); };
}

// Every first ending with the ending after it, then the jump texts.
void CJumpMarkAlignment::AlignJumpMarks()
{
    for (int b = 0; b < m_score.GetNumBars(); ++b)
    {
        CEnding* ending = FindEndingOf (m_score.GetBar (b));
        if (ending != nullptr && ending->m_kind == CJumper::FIRST_ENDING)
            AlignEndingPair (*ending, b);
    }
    for (int b = 0; b < m_score.GetNumBars(); ++b)
        RaiseJumpTexts (b);
}

// See the header.
void CJumpMarkAlignment::AlignEndingPair (CEnding& first, int bar)
{
    // A span of 0 or less still counts as one measure: from bar 4, span 2 looks at bar 6, span 0
    // at bar 5.
    const int nextBar = bar + std::max<int> (1, first.m_targetBar);
    CBar* ownBar = m_score.GetBar (bar);
    CBar* followingBar = m_score.GetBar (nextBar);
    CEnding* following = FindEndingOf (followingBar);
    if (following == nullptr)
        return;
    const CLine* ownLine = ownBar->GetLine();
    const CLine* followingLine = followingBar->GetLine();
    if (ownLine == followingLine)
    {
        // The higher one wins, so neither is lowered: 300 and 450 both become 450.
        const auto height = std::max (first.m_vOffset, following->m_vOffset);
        first.m_vOffset = height;
        following->m_vOffset = height;
        return;
    }
    // A following ending that opens its system shares none with the first one's span, so both keep
    // their heights.
    if (ownLine == nullptr || followingLine == nullptr || followingLine->m_firstBar == nextBar)
        return;
    // The first ending runs on into the following one's system: its pieces
    // there and on the systems between take the following one's height.
    const int systems = followingLine->m_number - ownLine->m_number;
    // Piece 0, on the first ending's own system, keeps its height. From system 2 to system 4,
    // pieces 1 and 2 are set; the cap keeps the index inside the array.
    for (int n = 1; n <= std::min (systems, CEnding::NUM_PIECES - 1); ++n)
        first.m_lineVOffsets[n] = static_cast<std::int16_t> (following->m_vOffset - CEnding::NEW_V_OFFSET);
}

// See the header.
void CJumpMarkAlignment::RaiseJumpTexts (int bar)
{
    CBar* measure = m_score.GetBar (bar);
    CBar* next = m_score.GetBar (bar + 1);
    const CLine* line = measure->GetLine();
    // The last measure of a system is skipped, as its next measure is drawn elsewhere: first bar 8
    // with 4 bars skips bar 11.
    if (next == nullptr || measure->GetItems() == nullptr
        || (line != nullptr && bar == line->m_firstBar + line->m_numBars - 1))
        return;
    // Means no mark found; a 16-bit offset can't be lower, so it could raise nothing anyway.
    int target = -0x8000;
    // An ending takes precedence over a coda; at 500 it gives a target of 300.
    if (const CEnding* ending = FindEndingOf (next); ending != nullptr)
        target = ending->m_vOffset - ENDING_TEXT_GAP;
    else if (next->GetItems() != nullptr)
        for (CBarItem* item : next->GetItems()->GetLiveRecords())
            if (item->m_type == TEXTJUMPER_OBJ && static_cast<CTextJumper*> (item)->m_kind == CJumper::CODA)
            {
                target = static_cast<CTextJumper*> (item)->m_textVOffset;
                break;
            }
    if (target == -0x8000)
        return;
    for (CBarItem* item : measure->GetItems()->GetLiveRecords())
    {
        if (item->m_type != TEXTJUMPER_OBJ)
            continue;
        auto& text = *static_cast<CTextJumper*> (item);
        // Texts only move up: with target 300, one at 120 goes to 300 and one at 350 stays.
        if (text.m_kind >= CJumper::TO_CODA && text.m_kind <= CJumper::DC_AL_FINE && text.m_textVOffset < target)
            text.m_textVOffset = static_cast<std::int16_t> (target);
    }
}
