/*
 * Swaps pitches between mirrored notes of one voice while each note keeps its own rhythm and
 * place. Reverse runs once the base class has collected the notes; it builds a new record from two
 * copies, hands it to InsertNote, and has RepairBars finish the measures.
 */
#include "tasks/edit/CReversePitchTask.h"

#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"

#include <cstring>

// Note k: its unselected heads first, then a head for each selected head of
// note n - 1 - k with that head's position, accidental and pitch on the
// rest of note k's first head; its marks follow.
void CReversePitchTask::Reverse()
{
    const std::size_t n = m_copies.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        const CRawNote& own = Copy (k);
        // With five notes, k = 0 reads note 4 and k = 2 reads itself. Reading from the copies
        // keeps notes already inserted from affecting later pairs.
        const CRawNote& other = Copy (n - 1 - k);
        std::vector<THeadPart> heads;
        for (int h = 0; h < own.m_numParts; ++h)
            if (! own.GetPart (h)->IsSelected())
                heads.push_back (*own.GetPart (h));
        // When all heads are selected, heads is still empty and head 0 serves as the pattern.
        const THeadPart base = heads.empty() ? *own.GetPart (0) : heads.front();
        for (int h = 0; h < other.m_numParts; ++h)
        {
            const THeadPart& from = *other.GetPart (h);
            if (! from.IsSelected())
                continue;
            THeadPart head = base;
            head.m_sPos = from.m_sPos;
            head.m_pitch = from.m_pitch;
            head.SetAccidental (from.GetAccidental());
            head.SetSelected (true);
            heads.push_back (head);
        }
        if (heads.empty() || heads.size() > CRawNote::MAX_PARTS)
            continue;

        const int marksStart = CRawNote::FIXED_SIZE + own.m_numParts * CRawNote::PART_SIZE;
        const int marksEnd = std::max (marksStart, own.GetMarksEnd());
        std::vector<std::uint8_t> bytes (own.GetBytes(), own.GetBytes() + CRawNote::FIXED_SIZE);
        const auto* first = reinterpret_cast<const std::uint8_t*> (heads.data());
        // The raw copy relies on THeadPart being exactly PART_SIZE bytes.
        bytes.insert (bytes.end(), first, first + heads.size() * CRawNote::PART_SIZE);
        bytes.insert (bytes.end(), own.GetBytes() + marksStart, own.GetBytes() + marksEnd);
        auto& note = *reinterpret_cast<CRawNote*> (bytes.data());
        // The head count may differ from the original's, so count and length are both rewritten.
        note.m_numParts = static_cast<std::uint8_t> (heads.size());
        note.m_length = static_cast<std::int16_t> (bytes.size());
        if (! InsertNote (m_bars[k], note))
            break;
        if (CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, m_bars[k]))
            CTrkBarKeys (*trkBar).RedoAccidentals();
    }
    // Rhythm is unchanged, so clocks and widths need no recalculation.
    RepairBars (m_bars, 1, false);
}
