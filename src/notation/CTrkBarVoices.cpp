#include "notation/CTrkBarVoices.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarLinks.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "notation/AutoBeam.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
    // Rest places never go further than this from the middle line.
    constexpr int REST_LIMIT = 8;
    // No staff position lies beyond this; the clearing walk stops there.
    constexpr int POSITION_LIMIT = 128;
    // The most items one stem pass redoes.
    constexpr std::size_t REFIT_CAPACITY = 1204;

    // The highest and lowest staff positions of a note, or a rest's own.
    void GetExtent (const CBarItem& item, int& high, int& low)
    {
        if (item.m_type == REST_OBJ)
        {
            high = low = item.GetStaffPos();
            return;
        }
        const auto& note = static_cast<const CRawHead&> (item);
        high = note.GetTopScalePos();
        low = note.GetBottomScalePos();
    }

    // Half of a sum rounded half away from zero.
    int HalfAwayFromZero (int sum)
    {
        return sum >= 0 ? (sum + 1) / 2 : -((-sum + 1) / 2);
    }

    // Whether a tie-like item bows above: ties and tuplets by the sign of
    // their height, the others by their above bit.
    bool IsAbove (const CBarItem& item)
    {
        if (item.m_type == TIE_OBJ)
            return item.GetRecordInt16 (TieTypeField::TIE_HEIGHT) >= 0;
        if (item.m_type == TUPLET_OBJ)
            return item.GetRecordInt16 (TieTypeField::TUPLET_HEIGHT) >= 0;
        return (item.GetRecordByte (TieTypeField::FLAGS) & 1) != 0;
    }

    // The end clock of a head, truncated.
    int EndClockOf (const CBarItem& head)
    {
        return static_cast<int> (static_cast<const CRawHead&> (head).GetEndClock());
    }
}

// The voice statistics of a staff.
int CTrkBarVoices::GetVoiceRanges (int staff, TVoiceRanges& out, bool restsExcluded)
{
    out = TVoiceRanges {};
    std::fill (std::begin (m_trkBar.m_voiceUsed), std::end (m_trkBar.m_voiceUsed), std::uint8_t { 0 });
    int sums[NUM_VOICES] = {};
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextHead (cursor, TItemSV { staff, -1 }))
    {
        if (restsExcluded && cursor->m_type == REST_OBJ)
            continue;
        const int v = std::clamp (cursor->GetVoice(), 0, NUM_VOICES - 1);
        int high = 0;
        int low = 0;
        GetExtent (*cursor, high, low);
        m_trkBar.m_voiceUsed[v] = 1;
        TVoiceRanges::TVoice& voice = out.voices[v];
        if (voice.count > 0)
        {
            voice.highest = std::max (voice.highest, high);
            voice.lowest = std::min (voice.lowest, low);
        }
        else
        {
            voice.highest = high;
            voice.lowest = low;
        }
        sums[v] += HalfAwayFromZero (high + low);
        ++voice.count;
    }
    int used = 0;
    for (int v = 0; v < NUM_VOICES; ++v)
    {
        TVoiceRanges::TVoice& voice = out.voices[v];
        if (voice.count == 0)
            continue;
        ++used;
        const int c = voice.count;
        if (c > 1)
            voice.middle = sums[v] >= 0 ? (sums[v] + c / 2 - 1) / c : (sums[v] + 1 - c / 2) / c;
        else
            voice.middle = sums[v];
    }
    if (used == 0)
    {
        out.voices[0].count = 1;
        used = 1;
    }
    out.numVoices = static_cast<std::int16_t> (used);
    return used;
}

// The voices holding notes or rests on any staff.
int CTrkBarVoices::CountVoices()
{
    std::fill (std::begin (m_trkBar.m_voiceUsed), std::end (m_trkBar.m_voiceUsed), std::uint8_t { 0 });
    int count = 0;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextAnyHead (cursor))
    {
        const int v = std::clamp (cursor->GetVoice(), 0, NUM_VOICES - 1);
        if (m_trkBar.m_voiceUsed[v] == 0)
        {
            m_trkBar.m_voiceUsed[v] = 1;
            ++count;
        }
    }
    return count;
}

// Stem directions of a staff.
void CTrkBarVoices::SetStemDirections (int staff, bool fromTrack)
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    m_trkBar.LinkChain();
    const TItemSV filter { staff, -1 };
    TVoiceStems dir {};
    CBarItem* cursor = nullptr;
    if (fromTrack)
    {
        const CTrack* track = m_trkBar.GetTrack();
        for (int v = 0; v < NUM_VOICES; ++v)
            dir[static_cast<std::size_t> (v)] = track != nullptr ? track->GetStemDir (v) : STEM_AUTO;
        bool allSet = true;
        while (allSet && m_trkBar.GetNextNote (cursor, filter))
        {
            const int d = dir[static_cast<std::size_t> (std::clamp (cursor->GetVoice(), 0, NUM_VOICES - 1))];
            const bool up = static_cast<CRawNote&> (*cursor).StemIsUp();
            if ((d == STEM_UP && ! up) || (d == STEM_DOWN && up) || d == STEM_AUTO)
                allSet = false;
        }
        if (allSet)
            return;
    }
    else
    {
        TVoiceRanges ranges;
        const int n = GetVoiceRanges (staff, ranges, true);
        if (n < 2)
            return;
        int highest = 0;
        for (int v = 1; v < n; ++v)
            if (ranges.voices[v].middle > ranges.voices[highest].middle)
                highest = v;
        int lowest = n - 1;
        for (int v = n - 2; v >= 0; --v)
            if (ranges.voices[v].middle < ranges.voices[lowest].middle)
                lowest = v;
        dir[static_cast<std::size_t> (highest)] = STEM_UP;
        dir[static_cast<std::size_t> (lowest)] = STEM_DOWN;
    }
    TurnStems (staff, dir, {}, false);
}

// Stem directions of a staff from the caller's settings.
void CTrkBarVoices::SetStemDirections (int staff, const TVoiceStems& voices, const TNoteStem& noteStem)
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    m_trkBar.LinkChain();
    TurnStems (staff, voices, noteStem, true);
}

// Each note by its own fixed setting or its voice's; the slurs over turned
// notes, their beams and tuplets refitted, the rests placed again, the
// tie-type items turned to their voice's side and the ties realigned.
void CTrkBarVoices::TurnStems (int staff, const TVoiceStems& dir, const TNoteStem& noteStem, bool restsBySettings)
{
    const TItemSV filter { staff, -1 };
    const auto voiceDir = [&dir] (const CBarItem& item) { return dir[static_cast<std::size_t> (std::clamp (item.GetVoice(), 0, NUM_VOICES - 1))]; };

    // Notes whose stem turned, or that carry the marked bit, have the slurs
    // over them, their beam and their tuplet redone.
    bool changed = false;
    std::vector<CBarItem*> refit;
    std::vector<TSlurOver> slurs;
    CTrkBarLinks links (m_trkBar);
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextNote (cursor, filter))
    {
        auto& note = static_cast<CRawNote&> (*cursor);
        const bool wasUp = note.StemIsUp();
        const int fixed = noteStem ? noteStem (*cursor) : STEM_AUTO;
        note.SetStemDir (fixed != STEM_AUTO ? fixed : voiceDir (*cursor), true);
        const bool turned = note.StemIsUp() != wasUp;
        if (turned)
        {
            changed = true;
            cursor->SetNeedsUpdate (true);
        }
        if (turned || (cursor->m_flags & BAR_ITEM_MARKED) != 0)
        {
            slurs.clear();
            CTrkBarSearch (m_trkBar).CollectSlursOver (*cursor, slurs, REFIT_CAPACITY);
            for (const TSlurOver& entry : slurs)
                if (refit.size() < REFIT_CAPACITY && std::find (refit.begin(), refit.end(), entry.slur) == refit.end())
                    refit.push_back (entry.slur);
            for (const int kind : { CTrkBarLinks::BEAMS, CTrkBarLinks::TUPLETS })
                links.CollectLinkedItems (*cursor, refit, kind);
        }
    }
    refit.resize (std::min (refit.size(), REFIT_CAPACITY));
    if (changed)
    {
        cursor = nullptr;
        while (m_trkBar.GetNextHead (cursor, filter))
            if (cursor->m_type == REST_OBJ && restsBySettings)
                PositionRest (*cursor, dir);
            else if (cursor->m_type == REST_OBJ)
                PositionRest (*cursor);
    }
    for (CBarItem* item : refit)
        item->SetNeedsUpdate (true);

    // Ties of a voice with a set direction bow to its side.
    cursor = nullptr;
    while (m_trkBar.GetNextItem (cursor, filter))
    {
        if (! cursor->IsTieType())
            continue;
        const int d = voiceDir (*cursor);
        const bool above = IsAbove (*cursor);
        if ((d == STEM_UP && ! above) || (d == STEM_DOWN && above))
            cursor->Flip (false);
    }
    m_trkBar.UpdateMarkedItems (3);

    // The ties starting on the notes are placed again for their new stems.
    m_trkBar.LinkChain();
    cursor = nullptr;
    while (m_trkBar.GetNextNote (cursor, filter))
        if (static_cast<CRawNote&> (*cursor).HasTieOut())
            static_cast<CNote&> (*cursor).AlignTies (m_trkBar.m_track, true);
}

// Redoes the head layout of the current track-bar's notes from a slot on.
void CTrkBarVoices::RefreshNotesFrom (TItemSV sv, int slot)
{
    if (gCurTrkBar == nullptr)
        return;
    CBarItem* cursor = nullptr;
    while (gCurTrkBar->GetNextNote (cursor, sv))
        if (cursor->m_slot >= slot)
            cursor->UpdateForNotes();
}

// Automatic beaming of the filter from the clock to the bar's end.
void CTrkBarVoices::AutoBeamFrom (TItemSV sv, int clock)
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    InitAutoBeam (m_trkBar.GetScore(), m_trkBar, true, 0, false);
    AutoBeam (m_trkBar.GetResolvedTrackIndex(), sv, clock, 0x7FFF);
}

// The vertical place of a rest.
void CTrkBarVoices::PositionRest (CBarItem& rest)
{
    TVoiceRanges ranges;
    const int n = GetVoiceRanges (rest.GetStaff(), ranges, true);
    if (n < 2)
    {
        rest.SetStaffPos (0);
        return;
    }
    const int upper = ranges.voices[1].middle > ranges.voices[0].middle ? 1 : 0;
    PlaceRest (rest, ranges, upper, 1 - upper);
}

// A rest placed as the voices' settings say: a rest of a voice set up
// above the first voice set down, one of a voice set down below the first
// voice set up.
void CTrkBarVoices::PositionRest (CBarItem& rest, const TVoiceStems& stems)
{
    TVoiceRanges ranges;
    const int n = GetVoiceRanges (rest.GetStaff(), ranges, true);
    const int own = std::clamp (rest.GetVoice(), 0, NUM_VOICES - 1);
    const bool up = stems[static_cast<std::size_t> (own)] == STEM_UP;
    int other = -1;
    for (int v = 0; v < NUM_VOICES && other < 0; ++v)
        if (ranges.voices[static_cast<std::size_t> (v)].count > 0 && stems[static_cast<std::size_t> (v)] == (up ? STEM_DOWN : STEM_UP))
            other = v;
    if (n < 2 || other < 0 || stems[static_cast<std::size_t> (own)] == STEM_AUTO)
    {
        PositionRest (rest);
        return;
    }
    PlaceRest (rest, ranges, up ? own : other, up ? other : own);
}

// The rest above the lower voice when it is of the upper voice, else below
// the upper voice; then clear of every head at its slot.
void CTrkBarVoices::PlaceRest (CBarItem& rest, const TVoiceRanges& ranges, int upper, int lower)
{
    const TVoiceRanges::TVoice& u = ranges.voices[upper];
    const TVoiceRanges::TVoice& l = ranges.voices[lower];
    const int value = static_cast<const CRawHead&> (rest).GetValueIndex();
    // Quarter, thirty-second and sixty-fourth rests stand three steps tall.
    const int h = (value == QUARTER_NOTE_INDEX || value == THIRTY_SECOND_NOTE_INDEX || value == SIXTY_FOURTH_NOTE_INDEX) ? 3 : 2;
    const bool above = rest.GetVoice() == upper;

    int d = 0;
    if (above)
    {
        if (l.highest < -4)
            d = u.middle >= 4 ? 4 : (u.lowest >= -2 ? 2 : 0);
        else if (u.lowest < 2)
            d = 2;
        else if (u.lowest < 4)
            d = 0;
        else
        {
            d = std::max (l.highest + 4, 4);
            d += std::abs (d % 2);
        }
        d = std::min (d, REST_LIMIT);
    }
    else
    {
        if (u.lowest > 4)
            d = l.middle <= -4 ? -4 : (l.lowest <= -2 ? -2 : 0);
        else if (l.highest > 2)
            d = -2;
        else
        {
            d = std::min (u.lowest - 4, -4);
            d -= std::abs (d % 2);
        }
        d = std::max (d, -REST_LIMIT);
    }

    // Step away from every head at the rest's slot until none is met.
    const int step = above ? 1 : -1;
    bool moved = true;
    while (moved && std::abs (d) < POSITION_LIMIT)
    {
        moved = false;
        CBarItem* cursor = nullptr;
        while (m_trkBar.GetNextAnyNote (cursor))
        {
            if (cursor->m_slot != rest.m_slot)
                continue;
            const auto& note = static_cast<const CRawNote&> (*cursor);
            int i = d + h;
            const int parts = GetNumHeadParts (note);
            for (int k = 0; k < parts; ++k)
            {
                const int pos = note.GetPart (k)->m_sPos;
                if (i - 2 * h <= pos && pos <= i)
                {
                    i += step;
                    d += step;
                    moved = true;
                }
            }
        }
    }
    rest.SetStaffPos (d);
}

// Hides the secondary voices' rests that repeat voice 0.
void CTrkBarVoices::HideDuplicateRests (int staff)
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    auto hideRests = [&] (int voice, int from, int to) {
        CBarItem* rest = nullptr;
        while (m_trkBar.GetNextHead (rest, TItemSV { staff, voice }))
            if (rest->m_type == REST_OBJ && rest->m_clock >= from && rest->m_clock < to)
                rest->SetHidden (true);
    };
    for (int v = 1; v < NUM_VOICES; ++v)
    {
        int e = 0;
        CBarItem* note = nullptr;
        while (m_trkBar.GetNextNote (note, TItemSV { staff, v }))
        {
            CBarItem* head = nullptr;
            while (m_trkBar.GetNextHead (head, TItemSV { staff, 0 }))
                if (head->m_clock == note->m_clock)
                    hideRests (v, e, head->m_clock);
            e = EndClockOf (*note);
        }
        hideRests (v, e, 0x7FFFFFFF);
    }

    CBarItem* rest = nullptr;
    while (m_trkBar.GetNextHead (rest, TItemSV { staff, 0 }))
    {
        if (rest->m_type != REST_OBJ)
            continue;
        bool shared = false;
        CBarItem* other = nullptr;
        while (! shared && m_trkBar.GetNextHead (other, TItemSV { staff, -1 }))
            shared = other->GetVoice() >= 1 && ! other->IsHidden() && other->m_clock == rest->m_clock;
        if (! shared)
            rest->SetStaffPos (0);
    }
}

// Every rest of an upper voice against every note of the other voices.
void CTrkBarVoices::ResolveVoiceOverlaps (int staff)
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    CBarItem* rest = nullptr;
    while (m_trkBar.GetNextHead (rest, TItemSV { staff, -1 }))
    {
        if (rest->m_type != REST_OBJ || rest->GetVoice() < 1 || rest->IsHidden())
            continue;
        bool covered = false;
        CBarItem* note = nullptr;
        while (! covered && m_trkBar.GetNextNote (note, TItemSV { staff, -1 }))
            covered = note->GetVoice() != rest->GetVoice() && note->m_clock <= rest->m_clock
                      && EndClockOf (*note) > rest->m_clock;
        if (covered)
            rest->SetHidden (true);
        else
            PositionRest (*rest);
    }
}

// Whether another voice is in use.
bool CTrkBarVoices::HasOtherVoice (TItemSV sv) const
{
    for (int v = 0; v < NUM_VOICES; ++v)
        if (v != sv.voice && m_trkBar.m_voiceUsed[v] != 0)
            return true;
    return false;
}
