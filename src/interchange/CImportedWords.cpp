#include "interchange/CImportedWords.h"

#include "items/CTempo.h"
#include "items/CText.h"
#include "items/CTextJumper.h"
#include "model/items/CChainKeeper.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/items/CurrentChain.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The room kept between two stacked marks: a third of the mark's height.
    constexpr int GAP_PARTS = 3;
}

// System by system, each mark against those placed before it on its side.
// A mark covering one placed before it, or written at the same point as one
// (the same measure and clock) but not further from the staff than it, is
// moved away from the staff until it stands clear beyond it.
void CImportedWords::KeepApart()
{
    const CChainKeeper keeper;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
    {
        const CLine* line = m_score.GetLine (l);
        if (line == nullptr)
            continue;
        std::vector<TPlaced> placedAbove, placedBelow;
        for (const TMark& mark : MarksOf (*line))
        {
            juce::Rectangle<int> box = BoxOf (mark);
            if (box.isEmpty())
                continue;
            const bool above = StandsAbove (mark, box);
            const auto& placed = above ? placedAbove : placedBelow;
            const int bar = mark.trkBar->GetResolvedBarIndex();
            // A staff space at least: a metronome note's stem reaches over
            // the box of its mark.
            const int gap = std::max ({ 1, box.getHeight() / GAP_PARTS, gCurStaff != nullptr ? static_cast<int> (gCurStaff->GetSpaceSize (0)) : 0 });
            const auto inTheWay = [&] (const juce::Rectangle<int>& b) {
                const juce::Rectangle<int> padded = b.expanded (0, gap);
                for (const TPlaced& p : placed)
                {
                    if (p.box.intersects (padded))
                        return true;
                    const bool samePoint = p.bar == bar && p.clock == mark.item->m_clock;
                    const bool side = b.getRight() > p.box.getX() && b.getX() < p.box.getRight();
                    if (samePoint && side && (above ? b.getBottom() + gap > p.box.getY() : b.getY() - gap < p.box.getBottom()))
                        return true;
                }
                return false;
            };
            const int step = StepOf (mark, above);
            for (int n = 0; n < MAX_STEPS && inTheWay (box); ++n)
            {
                mark.item->SetVOffset (mark.item->GetVOffset() + step);
                box = BoxOf (mark);
            }
            (above ? placedAbove : placedBelow).push_back ({ box, bar, mark.item->m_clock });
        }
    }
}

// The text is found by its staff and words among those whose clock the
// measure's order moved; its horizontal offset takes it from its slot to
// its clock's.
void CImportedWords::PlaceAtTheirBeats (const std::vector<TOffsetWords>& words)
{
    const CChainKeeper keeper;
    for (const TOffsetWords& w : words)
    {
        CTrkBar* trkBar = m_score.GetTrkBar (w.track, w.measure);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (item->m_type != TEXT_OBJ || item->GetStaff() != w.staff || item->m_clock == w.clock
                || static_cast<CText&> (*item).GetText() != w.text)
                continue;
            trkBar->LinkChain();
            const CStaff* staff = gCurStaff;
            const float sixteenth = staff != nullptr ? staff->Scale (1.0f, 0) * 0.0625f : 0.0f;
            if (sixteenth <= 0.0f)
                break;
            const int shift = ChainSlotToX (trkBar->ClockToSlot (w.clock)) - ChainSlotToX (item->m_slot);
            auto& text = static_cast<CText&> (*item);
            text.m_hOffset = static_cast<std::int16_t> (std::clamp (static_cast<int> (text.m_hOffset + shift / sixteenth), -32767, 32767));
            break;
        }
    }
}

// The tempo marks of each measure lead (they are the system's own), then
// its rehearsal marks and system texts, then the measure's texts of every
// track. Texts made at one clock lie in the
// track-bar latest first; they are turned back into the file's order.
std::vector<CImportedWords::TMark> CImportedWords::MarksOf (const CLine& line) const
{
    std::vector<TMark> marks;
    for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
    {
        CBar* bar = m_score.GetBar (b);
        CTrkBar* first = m_score.GetNumTracks() > 0 ? m_score.GetTrkBar (0, b) : nullptr;
        if (bar == nullptr || first == nullptr)
            continue;
        if (CItemArray* items = bar->GetItems())
        {
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == TEMPO_OBJ && ! item->IsHidden())
                    marks.push_back ({ item, first });
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == TEXT_OBJ && ! item->IsHidden())
                    marks.push_back ({ item, first });
        }
        for (int t = 0; t < m_score.GetNumTracks(); ++t)
        {
            CTrkBar* trkBar = m_score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            std::vector<TMark> texts;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (item->m_type == TEXT_OBJ && ! item->IsHidden())
                    texts.push_back ({ item, trkBar });
            std::reverse (texts.begin(), texts.end());
            std::stable_sort (texts.begin(), texts.end(), [] (const TMark& a, const TMark& c) { return a.item->m_clock < c.item->m_clock; });
            marks.insert (marks.end(), texts.begin(), texts.end());
        }
        if (CItemArray* items = bar->GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == TEXTJUMPER_OBJ && ! item->IsHidden())
                    marks.push_back ({ item, first });
    }
    return marks;
}

// Measured with its track-bar current, as the page draws it (a jump sign
// on the staff it is drawn over). A jump mark counts with its drawn ink:
// measured by the music font's box, which reaches far past a sign, two
// stacked signs stood six or seven spaces apart.
juce::Rectangle<int> CImportedWords::BoxOf (const TMark& mark)
{
    mark.trkBar->LinkChain();
    if (mark.item->m_type == TEXTJUMPER_OBJ)
    {
        mark.item->LinkStaff();
        return static_cast<const CTextJumper&> (*mark.item).GetInkBounds();
    }
    juce::Rectangle<int> box;
    mark.item->GetBounds (box);
    return box;
}

// Against the middle line of the row the mark belongs to.
bool CImportedWords::StandsAbove (const TMark& mark, const juce::Rectangle<int>& box)
{
    mark.trkBar->LinkChain();
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return true;
    const int row = mark.item->IsTrackItem() ? std::clamp (mark.item->GetStaff(), 0, staff->GetRowCount() - 1) : 0;
    return box.getCentreY() < staff->GetTop (row);
}

// Texts and tempo marks count their offset down from the staff, a STEP a
// move; a jump sign counts its baseline's height up from its anchor line,
// in sixteenths of the staff's scaled unit: its step is as near a STEP's
// distance as that unit allows.
int CImportedWords::StepOf (const TMark& mark, bool above)
{
    if (mark.item->m_type != TEXTJUMPER_OBJ)
        return above ? -STEP : STEP;
    mark.trkBar->LinkChain();
    mark.item->LinkStaff();
    const CStaff* staff = gCurStaff;
    const float unit = staff != nullptr ? staff->Scale (1.0f, 0) * 0.0625f : 0.0f;
    const float wanted = staff != nullptr ? staff->Scale (static_cast<float> (STEP), 0) * 0.0625f : 0.0f;
    const int step = unit > 0.0f ? std::max (1, static_cast<int> (std::ceil (wanted / unit))) : STEP;
    return above ? step : -step;
}
