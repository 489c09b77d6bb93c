#include "notation/MergeNotePair.h"

#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"

#include <algorithm>

namespace
{
    // The sums a plain merge may make: sixty-fourth... whole, by halves.
    constexpr int kPlainMergeSums[] = { 60, 120, 240, 480, 960, 1920 };
    constexpr int MERGE_QUARTER = 480;
    constexpr int MERGE_HALF = 960;

    int WholeClocks (const CBarItem& item)
    {
        return static_cast<int> (static_cast<const CRawHead&> (item).GetDuration());
    }

    // Every head of the note carries its tie-out bit.
    bool AllHeadsTiedOut (const CRawNote& note)
    {
        for (int n = 0; n < note.m_numParts; ++n)
            if (const THeadPart* head = note.GetPart (n); head == nullptr || (head->m_links & THeadPart::TIE_OUT) == 0)
                return false;
        return note.m_numParts > 0;
    }

    // Whether the merged note of m clocks at clock c sits where the beats
    // allow it (the dotted form of the longer value, or a plain value).
    bool MergeFitsBeats (int c, int m, int h, int beat, int shortClock)
    {
        if (m * 2 == h * 3)
        {
            if (c % m == 0 || (beat > 0 && c % beat == 0))
                return true;
            return (c + m) % MERGE_QUARTER == 0 && (m <= MERGE_QUARTER || (c + m) % MERGE_HALF == 0);
        }
        if (beat > 0 && shortClock % beat == 0 && c / beat != (c + m) / beat && (c + m) % beat != 0)
            return false;
        if (m / 2 == 0 || c % (m / 2) != 0)
            return false;
        return std::find (std::begin (kPlainMergeSums), std::end (kPlainMergeSums), m) != std::end (kPlainMergeSums);
    }
}

// The first value not longer than the clocks, then the dots the rest needs.
void MergedValueOf (int clocks, int& index, int& dots)
{
    index = SIXTY_FOURTH_NOTE_INDEX;
    for (int t = 0; t < NUM_NOTE_VALUES - 1; ++t)
        if (gNoteDurations[t] <= clocks)
        {
            index = t;
            break;
        }
    const int u = gNoteDurations[index];
    if (clocks == u || clocks < u + u / 2)
        dots = 0;
    else if (clocks - u - u / 2 < u / 4)
        dots = 1;
    else
        dots = 2;
}

// The checks, the new value, the second item gone, and a note tied into
// the first joined with it when their sum is one value too.
bool MergeNotePair (CTrkBar& trkBar, CBarItem& first, CBarItem& second)
{
    if (first.m_type != NOTE_OBJ || (second.m_type != NOTE_OBJ && second.m_type != REST_OBJ))
        return false;
    auto& note = reinterpret_cast<CRawNote&> (first);
    const bool secondIsNote = second.m_type == NOTE_OBJ;
    if (secondIsNote && (note.m_tupletTop != 0 || ! AllHeadsTiedOut (note)))
        return false;

    const int d1 = WholeClocks (first);
    const int d2 = WholeClocks (second);
    const CRawHead& longer = d2 > d1 ? static_cast<const CRawHead&> (second) : static_cast<const CRawHead&> (first);
    const CBarItem& shorter = d2 > d1 ? first : second;
    const int m = d1 + d2;
    const int h = gNoteDurations[std::clamp (longer.GetValueIndex(), 0, NUM_NOTE_VALUES - 1)];
    const int c = first.m_clock;
    if (m <= 0 || ! MergeFitsBeats (c, m, h, trkBar.GetBeatLength(), shorter.m_clock))
        return false;

    int index = 0;
    int dots = 0;
    MergedValueOf (m, index, dots);
    if (index == QUARTER_NOTE_INDEX)
        note.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    note.SetValueIndex (index);
    note.SetNumDots (dots);
    trkBar.LinkChain();
    second.Delete();
    if (secondIsNote)
        for (int n = 0; n < note.m_numParts; ++n)
            note.GetPart (n)->SetLinkBits (THeadPart::TIE_OUT, false);

    if (! secondIsNote || (note.GetPart (0)->m_links & THeadPart::TIE_IN) == 0)
        return true;

    // A note tied into the first one takes the sum when it makes one value.
    CTrkBar* found = gFoundTrkBar;
    gFoundTrkBar = &trkBar;
    int head = 0;
    CBarItem* previous = CTrkBarSearch (trkBar).FindPrevTiedNote (first, head);
    CTrkBar* where = gFoundTrkBar;
    gFoundTrkBar = found;
    if (previous == nullptr || where != &trkBar || previous->m_type != NOTE_OBJ)
        return true;
    auto& before = reinterpret_cast<CRawNote&> (*previous);
    const int sum = WholeClocks (before) + WholeClocks (first);
    if (2 * gNoteDurations[std::clamp (before.GetValueIndex(), 0, NUM_NOTE_VALUES - 1)] != sum)
        return true;
    MergedValueOf (sum, index, dots);
    before.SetValueIndex (index);
    before.SetNumDots (dots);
    for (int n = 0; n < before.m_numParts && n < note.m_numParts; ++n)
        before.GetPart (n)->m_clocks = static_cast<std::uint16_t> (
            std::min (65535, before.GetPart (n)->m_clocks + note.GetPart (n)->m_clocks));
    trkBar.LinkChain();
    first.Delete();
    for (int n = 0; n < before.m_numParts; ++n)
        before.GetPart (n)->SetLinkBits (THeadPart::TIE_OUT, false);
    return true;
}
