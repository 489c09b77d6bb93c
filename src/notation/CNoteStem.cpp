#include "notation/CNoteStem.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CStaff.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarVoices.h"
#include "notation/NoteLinks.h"
#include "music/PitchTables.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // The lowest and highest head positions.
    void HeadRange (const CRawNote& note, int& lowest, int& highest)
    {
        lowest = 127;
        highest = -128;
        for (int n = 0; n < note.m_numParts; ++n)
            if (const THeadPart* h = note.GetPart (n))
            {
                lowest = std::min (lowest, static_cast<int> (h->m_sPos));
                highest = std::max (highest, static_cast<int> (h->m_sPos));
            }
    }

    // Whether a voice other than `voice` holds items in the track-bar.
    bool OtherVoiceUsed (const CTrkBar* trkBar, int voice)
    {
        if (trkBar == nullptr)
            return false;
        for (int v = 0; v < 8; ++v)
            if (v != voice && trkBar->m_voiceUsed[v] != 0)
                return true;
        return false;
    }

    // The upper and lower voices of a staff in the track-bar (notes and
    // rests): the used voice with the highest top (the first on equal
    // heights) and the next used voice after it; -1 where there is none.
    // False when the staff holds fewer than two voices.
    bool FindUpperAndLowerVoices (CTrkBar& trkBar, int staff, int& upper, int& lower)
    {
        TVoiceRanges ranges;
        upper = -1;
        lower = -1;
        if (CTrkBarVoices (trkBar).GetVoiceRanges (staff, ranges, false) < 2)
            return false;
        for (int v = 0; v < CTrkBarVoices::NUM_VOICES; ++v)
            if (ranges.voices[v].count > 0 && (upper < 0 || ranges.voices[v].highest > ranges.voices[upper].highest))
                upper = v;
        for (int v = upper + 1; upper >= 0 && v < CTrkBarVoices::NUM_VOICES; ++v)
            if (ranges.voices[v].count > 0)
            {
                lower = v;
                break;
            }
        return upper >= 0;
    }
}

// Slash notes keep their stem; the track's voice setting, then the heads'
// distances from the middle line decide.
void CNoteStem::SetStemDir (int mode, bool refindTies)
{
    if (m_note.HasFlag (CRawNote::RHYTHMIC))
        return;
    const int voice = std::max (0, m_note.GetVoice());
    if (mode == 3)
    {
        mode = gCurTrack != nullptr ? gCurTrack->GetStemDir (voice) : 0;
        if (OtherVoiceUsed (gCurTrkBar, voice))
            return;
    }
    const bool wasUp = m_note.StemIsUp();
    const THeadPart* head0 = m_note.GetPart (0);
    if (mode == 1 || m_note.IsGrace())
        m_note.SetStemUp (true);
    else if (mode == 2)
        m_note.SetStemUp (false);
    else if (head0 != nullptr)
    {
        int lowest = 0;
        int highest = 0;
        HeadRange (m_note, lowest, highest);
        if (gCurTrack != nullptr && gCurTrack->IsDrumTrack())
            m_note.SetStemUp (head0->m_sPos >= 0);
        else if (m_note.m_numParts == 1)
            m_note.SetStemUp (head0->m_sPos < 0);
        else
            m_note.SetStemUp (std::abs (lowest) > std::abs (highest));
    }
    m_note.ArrangeHeads();

    if (refindTies && gCurTrkBar != nullptr && gNoteLinkFinder != nullptr)
    {
        const int trackDir = gCurTrack != nullptr ? gCurTrack->GetStemDir (voice) : 0;
        for (int n = 0; n < m_note.m_numParts; ++n)
        {
            THeadPart* h = m_note.GetPart (n);
            if (h == nullptr || (h->m_links & THeadPart::TIE_OUT) == 0)
                continue;
            CTrkBar* where = nullptr;
            CBarItem* tie = gNoteLinkFinder (*gCurTrkBar, m_note, TNoteLink::TIE_OUT, n, where);
            if (tie == nullptr)
            {
                h->SetLinkBits (THeadPart::TIE_OUT, false);
                continue;
            }
            const bool above = trackDir == 1 ? true : (trackDir == 2 ? false : GetTieDir (h->m_sPos, 0));
            if (((tie->GetRecordByte (TieTypeField::FLAGS) & 1) != 0) != above)
                tie->Flip (false);
        }
    }
    if (m_note.StemIsUp() != wasUp)
        FlagAttachedItemsOfNote();
}

// Flags the items hanging on a pitched note for re-layout.
void CNoteStem::FlagAttachedItemsOfNote()
{
    if (m_note.m_type == NOTE_OBJ)
        static_cast<CNote*> (&m_note)->FlagAttachedItems();
}

// The slash row moved out by non-slash heads, a drum chord's outer head, or head 0.
int CNoteStem::GetBasePos() const
{
    const THeadPart* head0 = m_note.GetPart (0);
    if (head0 == nullptr)
        return 0;
    const bool up = m_note.StemIsUp();
    if (m_note.HasFlag (CRawNote::RHYTHMIC))
    {
        int pos = gCurStaff != nullptr ? gCurStaff->m_slashSPos : 0;
        for (int n = 0; n < m_note.m_numParts; ++n)
            if (const THeadPart* h = m_note.GetPart (n); h != nullptr && h->GetHeadType() != 2 && h->GetHeadType() != 3)
                pos = up ? std::min (pos, static_cast<int> (h->m_sPos)) : std::max (pos, static_cast<int> (h->m_sPos));
        return pos;
    }
    if (m_note.m_numParts > 1 && gCurTrack != nullptr && gCurTrack->IsDrumTrack())
    {
        int lowest = 0;
        int highest = 0;
        HeadRange (m_note, lowest, highest);
        return up ? lowest : highest;
    }
    return head0->m_sPos;
}

// From the base to the outer visible head, an octave at least, kept near
// the middle line for far heads, longer for many flags, scaled, plus the
// stored height.
int CNoteStem::GetStemLength (bool storedOnly) const
{
    if (storedOnly)
        return m_note.GetStemHeight();
    const int index = m_note.GetValueIndex();
    if (index <= WHOLE_NOTE_INDEX)
        return 0;
    const bool grace = m_note.IsGrace();
    int length = 14;
    if (! m_note.HasFlag (CRawNote::RHYTHMIC))
    {
        int last = std::max (0, m_note.m_numParts - 1);
        while (last > 0 && m_note.GetPart (last) != nullptr && m_note.GetPart (last)->IsHidden())
            --last;
        const THeadPart* outer = m_note.GetPart (last);
        const THeadPart* head0 = m_note.GetPart (0);
        if (outer == nullptr || head0 == nullptr)
            return m_note.GetStemHeight();
        int e = outer->m_sPos;
        const int b = GetBasePos();
        bool extend = true;
        if (m_note.StemIsUp())
        {
            if (! grace && e <= -8)
            {
                e = -7;
                extend = false;
            }
            length = 2 * (e - b) + 14 - (e > 0 && ! grace ? 1 : 0);
        }
        else
        {
            if (! grace && e >= 8)
            {
                e = 7;
                extend = false;
            }
            length = 2 * (b - e) + 14 - (e < 0 && ! grace ? 1 : 0);
        }
        if (index >= 6 && ! grace && extend)
            length += 3 * (index - 5);
        if (outer->GetStaff() != head0->GetStaff() && gCurStaff != nullptr)
        {
            const float distance = static_cast<float> (std::abs (gCurStaff->GetTop (outer->GetStaff()) - gCurStaff->GetTop (head0->GetStaff())));
            length += 4 * static_cast<int> (distance / gCurStaff->GetFontSize (head0->GetStaff()));
        }
    }
    const int pct = m_note.m_scalePct;
    if (pct != 0)
    {
        if (pct < 100 && ! grace)
            length -= 4;
        else
            length = (pct * length + 49) / 100;
    }
    return length + m_note.GetStemHeight();
}

// The upper voice bows above and the lower below; one voice by the stem,
// the track's setting and the chord's shape.
bool CNoteStem::GetTieDir (int position, int voiceStemDir) const
{
    const bool up = m_note.StemIsUp();
    int upper = -1;
    int lower = -1;
    // Every voice but the upper one lies under it: its ties bow below (the
    // lower voice's, and those of a third or fourth voice between them).
    if (gCurTrkBar != nullptr && FindUpperAndLowerVoices (*gCurTrkBar, m_note.GetStaff(), upper, lower))
        return m_note.GetVoice() == upper;

    const int n = m_note.m_numParts;
    if (n <= 1)
    {
        // A stem-up note whose tie leads to a head right of the stem bows above.
        if (up && m_note.m_type == NOTE_OBJ && gCurTrkBar != nullptr)
        {
            CTrkBar* savedFound = gFoundTrkBar;
            int head = 0;
            CBarItem* next = CTrkBarSearch (*gCurTrkBar).FindNextTiedNote (m_note, head);
            gFoundTrkBar = savedFound;
            if (next != nullptr && next->m_type == NOTE_OBJ)
                if (const THeadPart* p = static_cast<const CRawNote*> (next)->GetPart (head); p != nullptr && p->GetHOffset() == 1)
                    return true;
        }
        if (voiceStemDir == 1)
            return false;
        if (voiceStemDir == 2)
            return true;
        return ! up;
    }

    if (m_note.GetPart (n - 1) == nullptr)
        return ! up;
    int i = 0;
    while (i < n - 1 && m_note.GetPart (i)->m_sPos != position)
        ++i;
    int ties = 0;
    int displaced = 0;
    for (int k = 0; k < n; ++k)
    {
        const THeadPart* h = m_note.GetPart (k);
        ties += (h->m_links & THeadPart::TIE_OUT) != 0 ? 1 : 0;
        displaced += h->GetHOffset() != 0 ? 1 : 0;
    }
    const int highest = up ? n - 1 : 0;
    const int lowest = up ? 0 : n - 1;
    const THeadPart& h = *m_note.GetPart (i);
    const auto hOffset = [&] (int k) { return k >= 0 && k < n ? m_note.GetPart (k)->GetHOffset() : 0; };
    const bool outer = displaced < 2 || (displaced == 2 && n == 4) || i == 0 || i == n - 1;

    bool above = position > 0 || (position == 0 && ! up);
    if (i == highest)
        return true;
    if (i == lowest)
        return false;
    if (ties == 4)
    {
        if (displaced == 2 && n == 4)
            above = true;
        else if (i == 1)
            above = ! up;
        else if (i == 2)
            above = up;
    }
    else if (ties == 5)
        above = i > 2 ? up : ! up;

    if (above && outer && h.GetHOffset() < 0 && i + 1 < n)
    {
        const int next = m_note.GetPart (i + 1)->m_sPos;
        if (next < 0 || next > position + 3)
            above = false;
    }
    else if (! above)
    {
        if (up && hOffset (i - 1) == 1 && outer)
            above = true;
        else if (! up && hOffset (i + 1) < 0 && outer)
            above = true;
    }
    if (h.GetHOffset() == 1 && ! above && outer)
        return ties > 2 && i != n - 1 && i + 1 < n && m_note.GetPart (i + 1)->m_sPos > position + 1;
    if (n > 2)
    {
        if (up && i == n - 2 && hOffset (i + 1) == 1)
            return false;
        if (! up && i == 1 && hOffset (i - 1) == 1)
            return false;
    }
    return above;
}
