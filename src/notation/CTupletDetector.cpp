#include "notation/CTupletDetector.h"

#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "notation/CNoteWriter.h"
#include "notation/CRawNote.h"
#include "notation/TNotationSettings.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
    // One raw note of a window with its mean start and length.
    struct TMember
    {
        CRawNote* note = nullptr;
        int start = 0;     // mean start of its heads, clocks in the bar
        int length = 0;    // mean performed length
    };

    // The nearest multiple of step.
    int NearestMultiple (int value, int step)
    {
        return step > 0 ? ((value + step / 2) / step) * step : value;
    }
}

// Windows from the longest down to just above the grid, each tried from the bar's start.
bool CTupletDetector::DetectTuplets (CTrkBar& trkBar)
{
    const CBar* bar = trkBar.GetBar();
    if (bar == nullptr)
        return true;
    const int bottom = bar->m_meter.m_botNum;
    const int barClocks = trkBar.GetBarLength();
    if (bottom != 2 && bottom != 4 && bottom != 8)
        return true;
    int window = 720;
    if (bottom != 8)
        for (window = 1920; window > barClocks && window > 1; window /= 2) {}
    while (window > gNotation.grid)
    {
        for (int start = 0; start + window <= barClocks; start += window)
            TryWindow (trkBar, start, window);
        if (bottom == 8)
            break;
        window /= 2;
    }
    trkBar.SortItems();
    return true;
}

// Three raw notes on the window's thirds become a triplet of its halves.
bool CTupletDetector::TryWindow (CTrkBar& trkBar, int start, int window)
{
    const int quarter = window / 4;
    const int grid = gNotation.grid;
    std::vector<TMember> members;
    CBarItem* cursor = nullptr;
    CBarItem* before = nullptr;
    while (trkBar.GetNextNoteOrRaw (cursor, { gNotation.staff, gNotation.voice }))
    {
        auto& note = static_cast<CRawNote&> (*cursor);
        const int meanStart = note.m_clock + CNoteWriter::MeanStartOffset (note);
        const int rounded = NearestMultiple (meanStart, quarter);
        if (rounded < start)
        {
            before = cursor;
            continue;
        }
        if (rounded >= start + window)
            break;
        if (! note.IsRawNote() || ! gNotation.IsTreated (note))
            return false;
        const int length = CNoteWriter::MeanEndOffset (note) - CNoteWriter::MeanStartOffset (note);
        if (NearestMultiple (length, quarter) > window / 2 || members.size() == 9)
            return false;
        members.push_back ({ &note, meanStart, length });
    }
    if (members.size() != 3)
        return false;
    if (before != nullptr)
    {
        const auto& previous = static_cast<CRawNote&> (*before);
        if (previous.m_clock + CNoteWriter::MeanEndOffset (previous) > start + grid)
            return false;
    }

    // Each member near its third, within a quarter of a slot and no farther than from the grid.
    const int third = window / 3;
    const int tolerance = (2 * gNotation.offset) / 3;
    for (std::size_t i = 0; i < 3; ++i)
    {
        const int slotClock = start + static_cast<int> (i) * third;
        const int offset = members[i].start - slotClock;
        if (std::abs (offset % third) >= tolerance || std::abs (offset) > third / 4
            || std::abs (offset) > std::abs (members[i].start - gNotation.Round (members[i].start)))
            return false;
    }

    for (std::size_t i = 0; i < 3; ++i)
    {
        CRawNote& note = *members[i].note;
        const int slotClock = start + static_cast<int> (i) * third;
        const int old = note.m_clock;
        for (int k = 0; k < note.m_numParts; ++k)
            if (THeadPart* part = note.GetPart (k))
                part->m_offsetTime = static_cast<std::int16_t> (part->m_offsetTime + old - slotClock);
        CNoteWriter::SetNoteValue (trkBar, note, slotClock, window / 2);
        note.m_tupletTop = 3;
        note.m_tupletBot = 2;
        note.SetRhythmFlag (CRawHead::HAS_TUPLET, note.GetValueIndex() <= QUARTER_NOTE_INDEX);
        note.ArrangeHeads();
    }
    gNotation.lastBarTouched = std::max (gNotation.lastBarTouched, trkBar.GetBarIndex());
    return true;
}
