#include "items/CLineClearance.h"

#include "items/COttava.h"
#include "items/CPedal.h"
#include "items/CTrkBarCollisions.h"
#include "model/items/CChainKeeper.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/CurrentChain.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cmath>

namespace
{
    // How far a music-font sign's ink reaches above and below its baseline
    // and right of its origin at a music size, page units; without the
    // font, two font units above and three along.
    struct TSignReach
    {
        float up;
        float down;
        float width;
    };
    TSignReach SignReach (std::uint16_t code, float musicSize, float fontUnit)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (MakeArtistFont (gMusicFont.m_id, musicSize, 0), juce::String::charToString (static_cast<juce::juce_wchar> (code)), 0.0f,
                              0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        const juce::Rectangle<float> ink = outline.getBounds();
        if (ink.isEmpty())
            return { 2.0f * fontUnit, 0.0f, 3.0f * fontUnit };
        return { std::max (0.0f, -ink.getY()), std::max (0.0f, ink.getBottom()), std::max (0.0f, ink.getRight()) };
    }
}

// The measures from the line's own to its end (no further than the score
// goes), a new group wherever the system changes; the x of the line's
// slot and end slot measured in their own measures.
std::vector<CLineClearance::TSystemSpan> CLineClearance::SystemsUnder (const CBarItem& line, int row)
{
    std::vector<TSystemSpan> systems;
    const int here = m_trkBar.GetResolvedBarIndex();
    const int endBar = here + std::max (0, line.GetBarSpan());
    const CLine* system = nullptr;
    for (int b = here; b <= endBar; ++b)
    {
        CTrkBar* trkBar = b == here ? &m_trkBar : m_trkBar.GetSibling (b);
        if (trkBar == nullptr)
            break;
        trkBar->LinkChain();
        if (gCurBar == nullptr)
            break;
        if (systems.empty() || trkBar->GetLine() != system)
        {
            system = trkBar->GetLine();
            systems.push_back ({ {}, trkBar, b == here ? ChainSlotToX (line.m_slot) : gCurBar->GetLeft(), 0 });
        }
        systems.back().right = b == endBar ? ChainSlotToX (line.GetEndSlot()) : gCurBar->GetRight();
        for (CBarItem* note = nullptr; trkBar->GetItems() != nullptr && trkBar->GetNextNote (note, { row, -1 });)
            if (! note->IsHidden())
                systems.back().heads.emplace_back (note, trkBar);
        if (trkBar->IsLastBar())
            break;
    }
    return systems;
}

// Each note's ink boxes with its own track-bar current, against the
// staff's outer line; a box counts where it reaches between the line's
// start and its reach.
int CLineClearance::OuterInk (const TSystemSpan& span, int row, bool below, int reach)
{
    span.first->LinkChain();
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return 0;
    const int reference = staff->GetTop (row);
    int outer = below ? staff->GetBottomLineY (row) - reference : staff->GetTopLineY (row) - reference;
    for (const auto& [head, trkBar] : span.heads)
        for (const juce::Rectangle<int>& box : CTrkBarCollisions::InkBoxesOf (*head, *trkBar).boxes)
            if (box.getRight() > span.left && box.getX() < reach)
                outer = below ? std::max (outer, box.getBottom() - reference) : std::min (outer, box.getY() - reference);
    span.first->LinkChain();
    return outer;
}

// The sign's ink and, with brackets, the line and its hook measured from
// the baseline; the baseline of each segment then put a gap beyond the
// notes, never nearer the staff than it stands.
void CLineClearance::PlaceOttava (COttava& ottava)
{
    const CChainKeeper keeper;
    m_trkBar.LinkChain();
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gArtist == nullptr)
        return;
    const int type = ottava.GetOttavaType();
    const bool below = (type & 1) != 0;
    const int row = ottava.GetStaff();
    const float f = staff->GetFontSize (0);
    // The ottava's geometry takes the row's font size in whole units.
    const float s = static_cast<float> (static_cast<int> (staff->GetFontSize (row)));
    if (s <= 0.0f)
        return;
    auto [up, down, width] = SignReach (COttava::SignOf (type, ottava.HasFlag (COttava::SHOW_VA)), 3.0f * f, f);
    if (ottava.HasFlag (COttava::SHOW_BRACKETS))
    {
        // The line stands half a font unit over the baseline, its hook a
        // unit up from it (under the staff) or down (over it).
        up = std::max (up, below ? 1.5f * f : 0.5f * f);
        down = std::max (down, below ? 0.0f : 0.5f * f);
    }
    const float gap = staff->HundredthsOfSpace (row, static_cast<float> (GAP));
    const std::vector<TSystemSpan> systems = SystemsUnder (ottava, row);
    for (int segment = 0; segment < static_cast<int> (systems.size()) && segment < COttava::NUM_SEGMENTS; ++segment)
    {
        // A short line's sign reaches on past its end, over the notes there.
        const TSystemSpan& span = systems[static_cast<std::size_t> (segment)];
        const int reach = std::max (span.right, span.left + static_cast<int> (std::ceil (width)));
        const float outer = static_cast<float> (OuterInk (span, row, below, reach));
        const float baseline = below ? outer + gap + up : outer - gap - down;
        // The baseline lies at the reference line plus offset x s / 100.
        const double wanted = baseline * 100.0 / s;
        const int needed = static_cast<int> (below ? std::ceil (wanted) : std::floor (wanted));
        const int stored = ottava.GetSegmentVOffset (segment);
        ottava.SetSegmentVOffset (segment, std::clamp (below ? std::max (stored, needed) : std::min (stored, needed), -32768, 32767));
    }
}

// The mark's box on its own system tells its reach from its line; both
// ends' offsets then move by the most any system needs.
void CLineClearance::PlacePedal (CPedal& pedal)
{
    const CChainKeeper keeper;
    m_trkBar.LinkChain();
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    const int row = pedal.GetStaff();
    juce::Point<int> start, end;
    pedal.GetEndPoints (start, end);
    const juce::Rectangle<int> box = pedal.GetInkBounds();
    if (box.isEmpty())
        return;
    const int reference = staff->GetTop (row);
    const int line = start.y - reference;
    const bool below = start.y > staff->PosToY (0, row, 0);
    const int up = line - (box.getY() - reference);
    const int down = box.getBottom() - reference - line;
    const int gap = static_cast<int> (std::ceil (staff->HundredthsOfSpace (row, static_cast<float> (GAP))));
    int shift = 0;
    const std::vector<TSystemSpan> systems = SystemsUnder (pedal, row);
    for (const TSystemSpan& span : systems)
    {
        // On its own system the mark's ink (a "Tre Corde") may run on.
        const int outer = OuterInk (span, row, below, &span == &systems.front() ? std::max (span.right, box.getRight()) : span.right);
        shift = below ? std::max (shift, outer + gap + up - line) : std::min (shift, outer - gap - down - line);
    }
    m_trkBar.LinkChain();
    const float unit = staff->Scale (1.0f, 0) * 0.0625f;
    if (shift == 0 || unit <= 0.0f)
        return;
    // Page units to the offsets' sixteenths of a scaled unit, away from
    // the staff.
    const int fine = static_cast<int> (std::ceil (std::abs (shift) / unit)) * (shift > 0 ? 1 : -1);
    pedal.m_startVOffset = static_cast<std::int16_t> (std::clamp (pedal.m_startVOffset + fine, -32768, 32767));
    pedal.m_endVOffset = static_cast<std::int16_t> (std::clamp (pedal.m_endVOffset + fine, -32768, 32767));
}

// Track by track, measure by measure.
void CLineClearance::PlaceAll (CScore& score)
{
    const CChainKeeper keeper;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (item->IsOttava() && item->m_length >= COttava::RECORD_LENGTH)
                    CLineClearance (*trkBar).PlaceOttava (static_cast<COttava&> (*item));
                else if (item->m_type == PEDAL_OBJ && item->m_length >= CPedal::RECORD_LENGTH)
                    CLineClearance (*trkBar).PlacePedal (static_cast<CPedal&> (*item));
            }
        }
}
