/*
 * Gives each collected note the rhythm of its mirrored partner and lays the notes end to end. A
 * running clock and measure number decide where InsertNote puts each one, and RepairBars then
 * recalculates the measures involved.
 */
#include "tasks/edit/CReverseRhythmTask.h"

#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"

#include <algorithm>

// Note j with the value, dots, tuplet and played length of note n - 1 - j,
// each placed at the running clock.
void CReverseRhythmTask::Reverse()
{
    const std::size_t n = m_copies.size();
    int bar = m_bars.front();
    int running = Copy (0).m_clock;
    // Measures that only lost notes need repair too; duplicates are dropped in RepairBars.
    std::vector<int> touched = m_bars;
    for (std::size_t j = 0; j < n; ++j)
    {
        // A working copy, because note 0's own rhythm is still needed when j reaches n - 1.
        std::vector<std::uint8_t> bytes = m_copies[j];
        auto& note = *reinterpret_cast<CRawNote*> (bytes.data());
        const CRawNote& rhythm = Copy (n - 1 - j);
        note.m_valueFlags = static_cast<std::uint8_t> ((note.m_valueFlags & ~(0x0F << CRawHead::VALUE_SHIFT))
                                                       | (rhythm.m_valueFlags & (0x0F << CRawHead::VALUE_SHIFT)));
        note.SetNumDots (rhythm.GetNumDots());
        note.m_tupletTop = rhythm.m_tupletTop;
        note.m_tupletBot = rhythm.m_tupletBot;
        note.SetRhythmFlag (CRawHead::HAS_TUPLET, rhythm.HasFlag (CRawHead::HAS_TUPLET));
        const int clocks = rhythm.GetPerformedLength (WHOLE_ITEM_PART);
        for (int h = 0; h < note.m_numParts; ++h)
            note.GetPart (h)->m_clocks = static_cast<std::uint16_t> (std::clamp (clocks, 0, 65535));

        note.m_clock = static_cast<std::int16_t> (running);
        if (! InsertNote (bar, note))
            break;
        touched.push_back (bar);
        CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, bar);
        running += static_cast<int> (note.GetDuration());
        const int length = trkBar != nullptr ? trkBar->GetBarLength() : 1920;
        // In a 1920-clock measure, a note at 1440 lasting 960 brings running to 2400, so the next
        // one starts at 480 in the following measure.
        if (running >= length && m_pScore->GetTrkBar (m_curTrack, bar + 1) != nullptr)
        {
            running -= length;
            ++bar;
        }
    }
    RepairBars (touched, 1, true);
}
