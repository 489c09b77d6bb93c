#include "interchange/CImportedChordRow.h"

#include "items/CTextJumper.h"
#include "model/items/CChainKeeper.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A quarter of the staff space, page units; at least one unit.
    int QuarterSpace (const CStaff& staff) { return std::max (1, static_cast<int> (staff.GetSpaceSize (0) / 4.0f)); }

    // Whether two boxes, the first grown by the clearance, share area.
    bool Touches (const juce::Rectangle<int>& box, const juce::Rectangle<int>& other, int clearance)
    {
        return ! box.isEmpty() && ! other.isEmpty() && box.expanded (clearance).intersects (other);
    }
}

// System by system; the pages follow the marks' new heights.
void CImportedChordRow::KeepClear()
{
    if (! gPrefs.m_collisions)
        return;
    const CChainKeeper keeper;
    CMeasureGraphics::Scope measuring;
    bool moved = false;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        if (CLine* line = m_score.GetLine (l))
            moved = KeepSystemClear (*line) || moved;
    if (moved)
        m_score.RelayoutAllPages();
}

// Words measure by measure on each staff against that staff's chord row;
// the jump signs against the first staff's chord row and words, which they
// are drawn over.
bool CImportedChordRow::KeepSystemClear (CLine& line)
{
    line.LinkChain();
    if (line.m_numStaves <= 0 || line.m_numBars <= 0)
        return false;
    bool moved = false;
    const int first = std::clamp (line.GetFirstStaff(), 0, line.m_numStaves - 1);
    std::vector<juce::Rectangle<int>> firstTaken;
    for (int t = 0; t < std::min (line.m_numStaves, m_score.GetNumTracks()); ++t)
    {
        if (! line.IsStaffShown (t))
            continue;
        std::vector<juce::Rectangle<int>> taken = ChordBoxes (line, t);
        if (taken.empty())
            continue;
        const CStaff* staff = line.GetStaff (t);
        if (staff == nullptr)
            continue;
        const int clearance = QuarterSpace (*staff);
        for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
            if (CTrkBar* trkBar = m_score.GetTrkBar (t, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
                for (const TMark& mark : WordsOver (*trkBar))
                    moved = Lift (mark, taken, clearance) || moved;
        if (t == first)
            firstTaken = std::move (taken);
    }

    const CStaff* staff = line.GetStaff (first);
    if (staff == nullptr || firstTaken.empty())
        return moved;
    const int clearance = QuarterSpace (*staff);
    // A jump sign's height counts in sixteenths of the staff's scaled
    // sixteenth: its step is as many as make a quarter space.
    const float unit = staff->Scale (1.0f, 0) * 0.0625f;
    m_jumpStep = std::max (1, static_cast<int> (std::ceil (static_cast<float> (clearance) / std::max (unit, 0.001f))));
    for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
    {
        CBar* bar = m_score.GetBar (b);
        CTrkBar* trkBar = m_score.GetTrkBar (first, b);
        if (bar == nullptr || trkBar == nullptr || bar->GetItems() == nullptr)
            continue;
        for (CBarItem* item : bar->GetItems()->GetLiveRecords())
            if (item->m_type == TEXTJUMPER_OBJ && ! item->IsHidden())
            {
                const TMark mark { item, trkBar, true };
                const juce::Rectangle<int> box = Measure (mark);
                if (! box.isEmpty() && box.getCentreY() < staff->GetTop (0))
                    moved = Lift (mark, firstTaken, clearance) || moved;
            }
    }
    return moved;
}

// Measured with each track-bar of the system current.
std::vector<juce::Rectangle<int>> CImportedChordRow::ChordBoxes (CLine& line, int track)
{
    std::vector<juce::Rectangle<int>> boxes;
    for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
    {
        CTrkBar* trkBar = m_score.GetTrkBar (track, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            if (item->m_type == GUITARFRAME_OBJ && item->IsVisible())
            {
                juce::Rectangle<int> box;
                item->GetBounds (box);
                if (! box.isEmpty())
                    boxes.push_back (box);
            }
    }
    return boxes;
}

// Texts of the track-bar whose box ends above the staff's middle line.
std::vector<CImportedChordRow::TMark> CImportedChordRow::WordsOver (CTrkBar& trkBar)
{
    std::vector<TMark> words;
    trkBar.LinkChain();
    const CStaff* staff = trkBar.GetStaff();
    if (staff == nullptr)
        return words;
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        if (item->m_type == TEXT_OBJ && item->IsVisible())
        {
            const TMark mark { item, &trkBar, false };
            const juce::Rectangle<int> box = Measure (mark);
            if (! box.isEmpty() && box.getCentreY() < staff->GetTop (item->GetStaff()))
                words.push_back (mark);
        }
    return words;
}

// A jump sign is drawn on the first staff with its measure's chain current,
// as the measure draws it; its signs count with their ink.
juce::Rectangle<int> CImportedChordRow::Measure (const TMark& mark)
{
    mark.trkBar->LinkChain();
    if (mark.jump)
        mark.item->LinkStaff();
    juce::Rectangle<int> box;
    mark.item->GetBounds (box);
    return mark.jump ? box.getUnion (static_cast<const CTextJumper&> (*mark.item).GetInkBounds()) : box;
}

// Words go up by lowering their offset (hundredths of a space, down
// positive); a jump sign by raising its baseline's height over its anchor
// line (up positive). Both steps are a quarter space.
bool CImportedChordRow::Lift (const TMark& mark, std::vector<juce::Rectangle<int>>& taken, int clearance)
{
    const auto crowded = [&] (const juce::Rectangle<int>& box) {
        return std::any_of (taken.begin(), taken.end(), [&] (const juce::Rectangle<int>& other) { return Touches (box, other, clearance); });
    };
    juce::Rectangle<int> box = Measure (mark);
    bool moved = false;
    for (int n = 0; n < MAX_LIFT_STEPS && crowded (box); ++n)
    {
        const int offset = mark.item->GetVOffset();
        mark.item->SetVOffset (mark.jump ? offset + m_jumpStep : offset - 25);
        box = Measure (mark);
        moved = true;
    }
    taken.push_back (box);
    return moved;
}
