/*
 * Turns a run of notes and rests into the numbers a tuplet is drawn from, in one pass that also
 * writes the ratio into each member. The caller must therefore set top and bottom first. Start and
 * end positions are gathered along the way and adjusted after the loop.
 */
#include "notation/TTupletInfo.h"

#include "notation/CNote.h"
#include "notation/CRest.h"
#include "music/PitchTables.h"

#include <algorithm>

TTupletLinks gTupletLinks;

// See the header: the mean value, the start and end positions above the
// group, and every member marked.
void CalcTupletInfo (CBarItem* const* items, int count, TTupletInfo& info)
{
    if (items == nullptr || count <= 0)
        return;
    constexpr int UNSET = -32767;
    int start = UNSET;
    int end = 0;
    int highest = UNSET;
    long long total = 0;
    info.endStaff = 0;
    info.height = 100;
    info.stemUp = true;
    info.staff = 0;
    bool first = true;
    for (int i = 0; i < count; ++i)
    {
        CBarItem* item = items[i];
        if (item == nullptr || ! item->IsNoteOrRest())
            continue;
        auto& head = static_cast<CRawHead&> (*item);
        total += gNoteDurations[std::clamp (head.GetValueIndex(), 0, NUM_NOTE_VALUES - 1)];
        if (item->IsNote())
        {
            const auto& note = static_cast<const CNote&> (*item);
            const int outer = note.GetOuterSPos (true, false);
            // Still unset only if no rest came earlier; a leading rest has already fixed the start
            // and stemUp.
            if (start == UNSET)
            {
                info.stemUp = note.StemIsUp();
                start = outer;
            }
            info.endStaff = note.GetStaff();
            end = outer;
            highest = std::max (highest, outer);
        }
        else
        {
            const int outer = static_cast<const CRest&> (*item).GetDrawnPos() + 3;
            if (first)
            {
                info.stemUp = true;
                start = end = std::max (start, outer);
            }
            else
                end = std::max (end, outer);
        }
        if (first)
        {
            info.clock = item->m_clock;
            info.slot = item->m_slot;
            info.staff = item->GetStaff();
            first = false;
        }
        info.voice = item->GetVoice();
        info.endSlot = item->m_slot;
        head.SetRhythmFlag (CRawHead::HAS_TUPLET, true);
        head.m_tupletTop = static_cast<std::uint8_t> (info.top);
        head.m_tupletBot = static_cast<std::uint8_t> (info.bottom);
    }
    if (start == UNSET)
        start = 0;
    // An inner note above the end flattens the line: outer positions 4, 9, 6 give 9 and 9, while
    // 4, 6, 9 keep their slope.
    if (end < highest)
        start = end = highest;
    if (start == 2 && end == 2)
        start = end = 3;
    info.startSPos = start;
    info.endSPos = end;
    const long long mean = total / count;
    info.valueIndex = 7;
    // Takes the first table value not above the mean: a quarter (480) and an eighth (240) average
    // 360, which gives the eighth.
    for (int n = 0; n < NUM_NOTE_VALUES; ++n)
        if (gNoteDurations[n] <= mean)
        {
            info.valueIndex = n;
            break;
        }
}
