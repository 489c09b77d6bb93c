#include "model/score/CLyricSnap.h"

#include "model/items/CChainKeeper.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace
{
    // The offset unit the syllable is brought back by: one staff unit.
    constexpr int SNAP_STEP = 16;
    // More steps than any 16-bit offset needs.
    constexpr int MAX_SNAP_STEPS = 0x8000 / SNAP_STEP + 1;

    // The vertical offset step of a syllable kept clear of a note.
    constexpr int AVOID_STEP = 16;

    // The syllable's box on the current staff; empty without one.
    juce::Rectangle<int> LyricBox (const CBarItem& lyric)
    {
        juce::Rectangle<int> box;
        lyric.GetBounds (box);
        return box;
    }

    // Moves the syllable's vertical offset in steps (down for a positive
    // step) until done answers true for its box, within the 16-bit range.
    template <typename TDone>
    void StepVertically (CBarItem& lyric, int step, TDone done)
    {
        juce::Rectangle<int> box = LyricBox (lyric);
        for (int i = 0; i < MAX_SNAP_STEPS && ! done (box); ++i)
        {
            const int v = lyric.GetRecordInt16 (LyricField::V_OFFSET) + step;
            if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
                return;
            lyric.SetRecordInt16 (LyricField::V_OFFSET, static_cast<std::int16_t> (v));
            box = LyricBox (lyric);
        }
    }

    // The page length of a horizontal offset on the current staff.
    int OffsetToPage (int offset)
    {
        return gCurStaff != nullptr ? static_cast<int> (gCurStaff->Scale (static_cast<float> (offset), 0) * 0.0625f) : 0;
    }
}

// The track-bars of every track and measure; the current position is
// kept for the edit that asked.
void CLyricSnap::SnapAll()
{
    ForEachTrkBar ([this] (CTrkBar& trkBar) { SnapTrkBar (trkBar); });
}

// Each track-bar with items, track by track, the chain kept for the caller.
void CLyricSnap::ForEachTrkBar (const std::function<void (CTrkBar&)>& visit)
{
    const CChainKeeper keeper;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        for (int b = 0; b < m_score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = m_score.GetTrkBar (t, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
                visit (*trkBar);
}

// Each live syllable in turn; the records are put in clock order again
// once a syllable changed its slot and clock.
bool CLyricSnap::SnapTrkBar (CTrkBar& trkBar)
{
    trkBar.LinkChain();
    bool moved = false;
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextItemOfType (cursor, LYRIC_OBJ, TItemSV { -1, -1 }))
        if (cursor->m_length >= LyricField::RECORD_LENGTH)
            moved = SnapSyllable (trkBar, *cursor) || moved;
    if (moved)
        trkBar.SortItems();
    return moved;
}

// The note whose head column the syllable's text overlaps, the nearest to
// where the syllable stands when it overlaps several; when that is not its
// own note, the syllable takes the note's slot and clock and its offset
// steps back towards the note.
bool CLyricSnap::SnapSyllable (CTrkBar& trkBar, CBarItem& lyric)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return false;
    juce::Rectangle<int> box;
    lyric.GetBounds (box);
    const int headWidth = std::max (1, static_cast<int> (staff->m_headWidth));
    const int hOffset = lyric.GetRecordInt16 (LyricField::H_OFFSET);
    const int anchor = ChainSlotToX (lyric.m_slot) + OffsetToPage (hOffset) + (headWidth + 1) / 2;
    const int left = box.isEmpty() ? anchor - headWidth / 2 : box.getX();
    const int right = box.isEmpty() ? anchor + headWidth / 2 : box.getRight();

    const CBarItem* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    CBarItem* note = nullptr;
    while (trkBar.GetNextNote (note, lyric.GetItemSV()))
    {
        const int x = ChainSlotToX (note->m_slot);
        if (x + headWidth <= left || x >= right)
            continue;
        const int distance = std::abs (x + (headWidth + 1) / 2 - anchor);
        if (distance < bestDistance)
        {
            best = note;
            bestDistance = distance;
        }
    }
    // A note standing where the syllable's own slot stands (measures not
    // laid out yet put every slot at one x) is no reason to move it.
    if (best == nullptr || best->m_slot == lyric.m_slot || ChainSlotToX (best->m_slot) == ChainSlotToX (lyric.m_slot))
        return false;

    lyric.m_slot = best->m_slot;
    lyric.m_clock = best->m_clock;
    const int noteX = ChainSlotToX (best->m_slot);
    const int step = std::max (1, OffsetToPage (SNAP_STEP));
    int h = hOffset;
    for (int i = 0; i < MAX_SNAP_STEPS; ++i)
    {
        const int off = ChainSlotToX (lyric.m_slot) + OffsetToPage (h) - noteX;
        if (std::abs (off) < step)
            break;
        h += off > 0 ? -SNAP_STEP : SNAP_STEP;
    }
    lyric.SetRecordInt16 (LyricField::H_OFFSET, static_cast<std::int16_t> (h));
    return true;
}

// Every track-bar of every track and measure; the current position is kept
// for the caller.
void CLyricSnap::AvoidCollisions()
{
    ForEachTrkBar ([this] (CTrkBar& trkBar) { AvoidInTrkBar (trkBar); });
}

// The syllables in verse order, so that a verse pushed down by its note
// pushes the later verses under it in turn.
bool CLyricSnap::AvoidInTrkBar (CTrkBar& trkBar)
{
    trkBar.LinkChain();
    std::vector<CBarItem*> lyrics;
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextItemOfType (cursor, LYRIC_OBJ, TItemSV { -1, -1 }))
        if (cursor->m_length >= LyricField::RECORD_LENGTH && ! cursor->IsDeleted())
            lyrics.push_back (cursor);
    std::stable_sort (lyrics.begin(), lyrics.end(), [] (const CBarItem* a, const CBarItem* b) {
        return a->GetRecordInt16 (LyricField::VERSE) < b->GetRecordInt16 (LyricField::VERSE);
    });

    bool moved = false;
    std::vector<const CBarItem*> lowered;
    for (CBarItem* lyric : lyrics)
    {
        const int before = lyric->GetRecordInt16 (LyricField::V_OFFSET);
        const bool changed = AvoidNotes (trkBar, *lyric);
        for (const CBarItem* above : lowered)
        {
            if (above->m_slot != lyric->m_slot || above->GetStaff() != lyric->GetStaff()
                || above->GetVoice() != lyric->GetVoice()
                || above->GetRecordInt16 (LyricField::VERSE) >= lyric->GetRecordInt16 (LyricField::VERSE))
                continue;
            const juce::Rectangle<int> aboveBox = LyricBox (*above);
            const juce::Rectangle<int> box = LyricBox (*lyric);
            if (box.isEmpty() || box.getRight() <= aboveBox.getX() || box.getX() >= aboveBox.getRight())
                continue;
            StepVertically (*lyric, AVOID_STEP, [&aboveBox] (const juce::Rectangle<int>& b) { return b.getY() > aboveBox.getBottom(); });
        }
        const int after = lyric->GetRecordInt16 (LyricField::V_OFFSET);
        if (after > before || (changed && after > 0))
            lowered.push_back (lyric);
        moved = changed || after != before || moved;
    }
    if (moved)
        trkBar.SortItems();
    return moved;
}

// The notes the syllable belongs to (its staff and voice, at its clock or
// slot) whose vertical middle lies inside its height. The first such note
// starts the syllable again from its verse row and gives it the note's
// slot and clock; the syllable then moves off each such note, below it
// when it stands lower than the note's middle, above it otherwise.
bool CLyricSnap::AvoidNotes (CTrkBar& trkBar, CBarItem& lyric)
{
    juce::Rectangle<int> box = LyricBox (lyric);
    if (box.isEmpty())
        return false;
    bool changed = false;
    CBarItem* note = nullptr;
    while (trkBar.GetNextNote (note, lyric.GetItemSV()))
    {
        if (note->IsDeleted() || (note->m_clock != lyric.m_clock && note->m_slot != lyric.m_slot))
            continue;
        juce::Rectangle<int> noteBox;
        note->GetBounds (noteBox);
        const int middle = noteBox.getCentreY();
        if (noteBox.isEmpty() || middle < box.getY() || middle > box.getBottom())
            continue;
        if (! changed)
        {
            lyric.SetRecordInt16 (LyricField::V_OFFSET, 0);
            lyric.m_slot = note->m_slot;
            lyric.m_clock = note->m_clock;
            changed = true;
            box = LyricBox (lyric);
        }
        if (box.getCentreY() >= middle)
            StepVertically (lyric, AVOID_STEP, [&noteBox] (const juce::Rectangle<int>& b) { return b.getY() > noteBox.getBottom(); });
        else
            StepVertically (lyric, -AVOID_STEP, [&noteBox] (const juce::Rectangle<int>& b) { return b.getBottom() < noteBox.getY(); });
        box = LyricBox (lyric);
    }
    return changed;
}
