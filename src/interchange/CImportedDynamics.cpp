#include "interchange/CImportedDynamics.h"

#include "items/CDynamic.h"
#include "items/CText.h"
#include "items/CTextLayout.h"
#include "items/CTrkBarCollisions.h"
#include "model/items/CChainKeeper.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CLineSpacing.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "prefs/TPrefs.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>
#include <vector>

// Marks first, so that the rows are spaced for where the marks ended up.
void CImportedDynamics::KeepClear()
{
    if (! gPrefs.m_collisions)
        return;
    const CChainKeeper keeper;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        for (int b = 0; b < m_score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = m_score.GetTrkBar (t, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
                PlaceDynamics (*trkBar);
    if (SpaceRows())
        m_score.RelayoutAllPages();
}

// Left to right, so that each mark is measured against the final places of
// the marks before it; the dynamics written as letters onto their row; then
// the hairpins and the other items that keep clear of the notes, as the
// tools that insert them place them. The letters are left out there: the
// push measures a text by its line's full height, which reaches over the
// staff from the dynamics row, and would lift them off it. Which items are
// shown is asked of the track-bar's own system: it is made current first.
void CImportedDynamics::PlaceDynamics (CTrkBar& trkBar)
{
    trkBar.LinkChain();
    std::vector<CBarItem*> dynamics;
    for (CBarItem* cursor = nullptr; trkBar.GetNextItemOfType (cursor, DYNAMIC_OBJ, { -1, -1 });)
        if (! cursor->IsDeleted())
            dynamics.push_back (cursor);
    std::stable_sort (dynamics.begin(), dynamics.end(), [] (const CBarItem* a, const CBarItem* b) {
        const int aOffset = static_cast<const CDynamic&> (*a).m_hOffset;
        const int bOffset = static_cast<const CDynamic&> (*b).m_hOffset;
        return a->m_slot != b->m_slot ? a->m_slot < b->m_slot : aOffset < bOffset;
    });
    for (CBarItem* dynamic : dynamics)
        CTrkBarCollisions (trkBar).AvoidCollisions (*dynamic);
    for (CBarItem* cursor = nullptr; trkBar.GetNextItemOfType (cursor, TEXT_OBJ, { -1, -1 });)
        if (! cursor->IsDeleted() && IsDynamicLetters (static_cast<const CText&> (*cursor)))
            PutOnDynamicsRow (static_cast<CText&> (*cursor), trkBar);
    std::vector<CBarItem*> others;
    for (CBarItem* cursor = nullptr; trkBar.FindNextOfType (cursor, ANY_ITEM_TYPE);)
        if (! cursor->IsDeleted() && cursor->m_type != DYNAMIC_OBJ && cursor->IsCollisionAware()
            && ! (cursor->m_type == TEXT_OBJ && IsDynamicLetters (static_cast<const CText&> (*cursor))))
            others.push_back (cursor);
    for (CBarItem* item : others)
        CTrkBarCollisions (trkBar).AvoidCollisions (*item);
}

// The dynamics signs of the music font and the spaces between words; an
// empty text is none.
bool CImportedDynamics::IsDynamicLetters (const CText& text)
{
    constexpr juce::juce_wchar FIRST_DYNAMIC_SIGN = 0xE520;
    constexpr juce::juce_wchar LAST_DYNAMIC_SIGN = 0xE54F;
    const juce::String letters = text.GetText();
    bool sign = false;
    for (auto p = letters.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p == ' ')
            continue;
        if (*p < FIRST_DYNAMIC_SIGN || *p > LAST_DYNAMIC_SIGN)
            return false;
        sign = true;
    }
    return sign;
}

// The words' height was set as words' (their box's top a line's room from
// the staff): their letters, larger than the words' font, stood lower than
// the marks. The row's y is the one a mark of the row without offsets is
// drawn at; the first line's baseline lies a fixed distance under the
// text's origin, so the offset is found from it.
void CImportedDynamics::PutOnDynamicsRow (CText& text, CTrkBar& trkBar)
{
    CMeasureGraphics::Scope measuring;
    trkBar.LinkChain();
    const CStaff* staff = trkBar.GetStaff();
    if (staff == nullptr)
        return;
    const int row = text.GetStaff();
    CTextLayout layout (text);
    std::vector<TTextRun> runs;
    int width = 0;
    int height = 0;
    const juce::Rectangle<int> box = layout.LayoutTextRuns (runs, width, height);
    if (runs.empty() || box.isEmpty())
        return;
    const int toBaseline = runs.front().baseline - layout.GetTextOrigin().y;
    const bool above = box.getCentreY() < staff->GetTop (row) + (staff->GetBottomLineY (row) - staff->GetTop (row)) / 2;
    const int rowY = staff->OffsetToY (staff->m_dynamicOffsets[row & 3] + (above ? ABOVE_ROW_OFFSET : BELOW_ROW_OFFSET), row);
    text.m_vOffset = static_cast<std::int16_t> (std::clamp (staff->YToOffset (rowY - toBaseline, row) - text.m_repelVOffset, -32768, 32767));
}

// Staves of one row have no rows to space.
bool CImportedDynamics::SpaceRows()
{
    bool moved = false;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
    {
        CLine* line = m_score.GetLine (l);
        if (line == nullptr)
            continue;
        line->LinkChain();
        for (int s = 0; s < line->m_numStaves; ++s)
        {
            const CStaff* staff = line->GetStaff (s);
            if (staff == nullptr || staff->IsLocked() || staff->GetRowCount() < 2 || ! line->IsStaffShown (s))
                continue;
            moved = CLineSpacing (*line).SpaceRows (s) || moved;
        }
    }
    return moved;
}
