#include "notation/CTrkBarServices.h"
#include "notation/CTrkBarEditing.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarKeys.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/items/TMidiPendingNote.h"
#include "model/items/TPlayback.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/ScoreLinks.h"
#include "model/score/CBeatChart.h"
#include "notation/CRawNote.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "render/TFontInfo.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

TCollisionLinks gCollisionLinks;

// No collision entries installed.
void ResetCollisionLinks()
{
    gCollisionLinks = TCollisionLinks {};
}

TTechniqueLinks gTechniqueLinks;

// No technique entries installed.
void ResetTechniqueLinks()
{
    gTechniqueLinks = TTechniqueLinks {};
}

TOttavaLinks gOttavaLinks;

// No ottava entries installed.
void ResetOttavaLinks()
{
    gOttavaLinks = TOttavaLinks {};
}

namespace
{
    // Hairpin fields behind the bar-item header.
    constexpr int HAIRPIN_IS_BOTH = 22;      // byte: crescendo then decrescendo, or the reverse
    constexpr int HAIRPIN_VALUES = 46;       // 7 × int16 playback levels
    constexpr int START_VALUE = 0;
    constexpr int MIDDLE_VALUE = 3;
    constexpr int END_VALUE = 6;
    constexpr int TWO_STAVES = 1;
    constexpr int CELL_SPAN = 65536;

    // A level of a hairpin.
    int GetHairpinValue (const CBarItem& hairpin, int index)
    {
        return hairpin.GetRecordInt16 (HAIRPIN_VALUES + 2 * index);
    }

    // Stores a level of a hairpin.
    void SetHairpinValue (CBarItem& hairpin, int index, int value)
    {
        hairpin.SetRecordInt16 (HAIRPIN_VALUES + 2 * index, value);
    }

    // Whether a hairpin gets softer.
    bool IsDecrescendo (const CBarItem& hairpin)
    {
        return hairpin.GetRecordInt16 (HairpinField::KIND) != 0;
    }

    // Measures from a hairpin's own to its end measure.
    int HairpinBarSpan (const CBarItem& hairpin)
    {
        return std::max (0, static_cast<int> (hairpin.GetRecordInt16 (HairpinField::BAR_SPAN)));
    }

    // A hairpin's end slot in its end measure.
    int HairpinEndSlot (const CBarItem& hairpin)
    {
        return hairpin.GetRecordInt16 (HairpinField::END_SLOT);
    }

    // Whether a hairpin runs both ways.
    bool IsTwoWay (const CBarItem& hairpin)
    {
        return hairpin.GetRecordByte (HAIRPIN_IS_BOTH) != 0;
    }

    // The placement (all voices or one) of a dynamic or a hairpin.
    int PlacementOf (const CBarItem& item)
    {
        return item.m_type == DYNAMIC_OBJ ? item.GetRecordByte (DynamicField::OPTION)
                                          : item.GetRecordByte (HairpinField::OPTION);
    }

    // A level kept to its low byte, signed.
    int LowByte (int level)
    {
        return static_cast<std::int8_t> (static_cast<std::uint8_t> (level & 0xFF));
    }

    // The pitch of a raw note (its first head).
    int PitchOf (const CBarItem& note)
    {
        const THeadPart* part = static_cast<const CRawNote&> (note).GetPart (0);
        return part != nullptr ? part->m_pitch : 0;
    }

    // The length of a raw note (its first head's).
    int LengthOf (const CBarItem& note)
    {
        const THeadPart* part = static_cast<const CRawNote&> (note).GetPart (0);
        return part != nullptr ? part->m_clocks : 0;
    }
}

// The clock a voice has reached at a slot.
int CTrkBarServices::GetVoiceClockAtSlot (TItemSV filter, int slot)
{
    const CBar* bar = m_trkBar.GetBar();
    const int barLength = m_trkBar.GetBarLength();
    int result = 0;
    if (bar != nullptr && bar->IsPickup() && bar->m_actualLength < barLength)
        result = barLength - bar->m_actualLength;

    const CTrkBarSearch search (m_trkBar);
    const int shift = std::max (1, search.GetRightShift());
    CBarItem* head = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextHead (head, filter))
    {
        if (IsGraceHead (*head))
            continue;
        const int x = head->m_slot + (CTrkBarSearch::IsDrawnRight (*head) ? shift : 0);
        if (x >= slot)
            return result;
        result = static_cast<int> (static_cast<const CRawHead&> (*head).GetEndClock() + 0.9);
    }
    if (result != 0)
        return result;
    CBar* chartBar = m_trkBar.GetBar();
    const CBeatChart* chart = chartBar != nullptr ? chartBar->GetBeatChart() : nullptr;
    const int clock = chart != nullptr ? chart->SlotToClock (slot, barLength, false) : 0;
    const int beat = m_trkBar.GetBeatLength();
    return clock / beat * beat;
}

// Straight lines between the start, middle and end levels.
void CTrkBarServices::InterpolateHairpin (CBarItem& hairpin)
{
    if (gMarkedItemServices.interpolateHairpin != nullptr)
        gMarkedItemServices.interpolateHairpin (hairpin);
}

// A hairpin's levels from the dynamics around it.
void CTrkBarServices::SetHairpinDynamics (CBarItem& hairpin)
{
    const int here = m_trkBar.GetResolvedBarIndex();
    const int start = here * 1024 + hairpin.m_slot;
    const int endBar = here + HairpinBarSpan (hairpin);
    const int end = endBar * 1024 + HairpinEndSlot (hairpin);
    const int numBars = std::max (GetScoreNumBars (m_trkBar.GetScore()), here + 1);
    const int lastBar = std::min (endBar + 1, numBars - 1);
    const bool decrescendo = IsDecrescendo (hairpin);
    const bool twoWay = IsTwoWay (hairpin);
    const TItemSV filter = hairpin.GetItemSV();
    const int placement = PlacementOf (hairpin);

    int startLevel = -1;
    int endLevel = -1;
    const CBarItem* lastSeen = nullptr;
    for (int b = 0; b <= lastBar; ++b)
    {
        CTrkBar* trkBar = TrkBarAt (b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        CBarItem* item = nullptr;
        while (trkBar->GetNextItem (item, filter))
        {
            if (item == &hairpin || (item->m_type != DYNAMIC_OBJ && item->m_type != HAIRPIN_OBJ)
                || PlacementOf (*item) != placement)
                continue;
            lastSeen = item;
            const int position = b * 1024 + item->m_slot;
            bool skipRest = false;
            if (item->m_type == DYNAMIC_OBJ)
            {
                const int level = item->GetRecordInt16 (DynamicField::VALUE);
                if (position <= start)
                {
                    startLevel = level;
                    endLevel = twoWay ? startLevel : (decrescendo ? startLevel - 10 : startLevel + 10);
                }
                else if (position >= end)
                {
                    if (position - end < NEAR_DISTANCE)
                        endLevel = level;
                    else
                        endLevel += std::max (0, level - startLevel) / 2;
                    skipRest = true;
                }
            }
            else
            {
                const int itemEnd = (b + HairpinBarSpan (*item)) * 1024 + HairpinEndSlot (*item);
                if (itemEnd <= start)
                    startLevel = GetHairpinValue (*item, END_VALUE);
                else if (position >= end)
                {
                    if (position - end < NEAR_DISTANCE)
                        endLevel = GetHairpinValue (*item, START_VALUE);
                    else
                        endLevel += std::max (0, GetHairpinValue (*item, START_VALUE) - startLevel) / 2;
                    skipRest = true;
                }
            }
            if (skipRest)
                break;
        }
    }

    if (lastSeen != nullptr && lastSeen->m_type == HAIRPIN_OBJ && IsDecrescendo (*lastSeen) == decrescendo)
        return;
    if (startLevel == -1 && endLevel == -1)
        return;
    if (startLevel != -1)
        SetHairpinValue (hairpin, START_VALUE, LowByte (startLevel));
    if (endLevel != -1)
        SetHairpinValue (hairpin, END_VALUE, LowByte (endLevel));
    if (twoWay)
    {
        const int s = GetHairpinValue (hairpin, START_VALUE);
        const int e = GetHairpinValue (hairpin, END_VALUE);
        int middle = std::min (127, 2 * e - s + 20);
        if (decrescendo)
            middle = 2 * s - middle;
        SetHairpinValue (hairpin, MIDDLE_VALUE, std::min (127, middle));
    }
    InterpolateHairpin (hairpin);
}

// The track-bar of a measure of the track.
CTrkBar* CTrkBarServices::TrkBarAt (int bar) const
{
    return bar == m_trkBar.GetResolvedBarIndex() ? &m_trkBar : m_trkBar.GetSibling (bar);
}

// The key's accidental and the staff position under the clef of the note's staff.
void CTrkBarServices::SpellFirstHead (CBarItem& note)
{
    THeadPart* part = static_cast<CRawNote&> (note).GetPart (0);
    if (part == nullptr)
        return;
    int clef = 0;
    int key = 0;
    CTrkBarKeys (m_trkBar).GetClefAndKey (note.m_slot, note.GetStaff(), clef, key, nullptr);
    // A drum sound stands where the drum map writes it, with its head and no accidental.
    if (const CTrack* track = m_trkBar.GetTrack(); track != nullptr && track->IsDrumTrack())
    {
        const int voice = note.GetVoice();
        part->SetAccidental (0);
        part->m_sPos = static_cast<std::int8_t> (std::clamp (track->MapPitchToStaff (part->m_pitch, voice, clef, key), -128, 127));
        const int head = track->GetDrumHead (part->m_pitch, voice, 0);
        part->m_flags = static_cast<std::uint8_t> ((part->m_flags & 0x03) | ((head & 0x3F) << THeadPart::HEAD_TYPE_SHIFT));
        return;
    }
    part->SetAccidental (KeyAccidentalOf (part->m_pitch, key));
    part->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (part->m_pitch, clef, key), -128, 127));
}

// A raw note to staff 1, spelled for that staff's clef and key.
void CTrkBarServices::MoveToLowerStaff (CBarItem& note)
{
    note.SetStaff (1);
    SpellFirstHead (note);
}

// A position from the x, then the heads around it.
int CTrkBarServices::XToClock (int x)
{
    const CBar* bar = m_trkBar.GetBar();
    const int p = bar != nullptr ? bar->XToPos (x, true) : 0;
    int next = m_trkBar.GetBarLength();
    int previous = 0;
    const int staves = m_trkBar.GetTrackStaffCount();
    for (int s = 0; s < staves && m_trkBar.GetItems() != nullptr; ++s)
    {
        CBarItem* head = nullptr;
        while (m_trkBar.GetNextHead (head, TItemSV { s, -1 }))
        {
            if (head->m_slot == p)
                return head->m_clock;
            if (head->m_slot > p)
            {
                next = head->m_clock;
                break;
            }
            previous = head->m_clock;
        }
    }
    const int nextPos = m_trkBar.ClockToSlot (next);
    const int previousPos = m_trkBar.ClockToSlot (previous);
    if (nextPos == previousPos)
        return next;
    if (p < 0)
        return m_trkBar.GetResolvedBarIndex() == 0 ? 0 : p;
    const int span = nextPos - previousPos;
    return previous + ((p - previousPos) * (next - previous) + span / 2 - 1) / span;
}

// The pitch offset of the ottava over this measure.
int CTrkBarServices::GetOttavaShift (const CBarItem& item)
{
    const int here = m_trkBar.GetResolvedBarIndex();
    const TItemSV filter = item.GetItemSV();
    for (int b = 0; b <= here; ++b)
    {
        CTrkBar* trkBar = TrkBarAt (b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        CBarItem* ottava = nullptr;
        while (trkBar->GetNextItemOfType (ottava, OTTAVA_OBJ, filter))
            if (b + ottava->GetBarSpan() >= here)
                return gOttavaLinks.pitchOffset != nullptr ? gOttavaLinks.pitchOffset (*ottava) : 0;
    }
    return 0;
}

namespace
{
    // Lyric fields behind the bar-item header.
    constexpr int LYRIC_FLAGS = 20;
    constexpr int LYRIC_VERSE = 32;
    constexpr int LYRIC_FONT = 34;
    constexpr int LYRIC_TEXT = 44;
    // Syllables with an extender, a verse number or a tie start at the
    // note's x; the others are centred under the head.
    constexpr std::uint8_t LYRIC_NOT_CENTRED = 0x02 | 0x10 | 0x20;

    // The width of a syllable's text in the artist's measure, in its own
    // font when it names one.
    int MeasureLyricText (const CBarItem& lyric)
    {
        if (gArtist == nullptr)
            return 0;
        TFontInfo font;
        if (lyric.m_length >= LYRIC_FONT + static_cast<int> (sizeof font))
        {
            std::memcpy (&font, lyric.GetBytes() + LYRIC_FONT, sizeof font);
            if (font.m_size != 0)
                lyric.SetFont (font);
        }
        return gArtist->GetStringWidth (lyric.GetRecordText (LYRIC_TEXT));
    }

    // A system's width in view units.
    int SystemWidthView (const CLine& line, int zoom)
    {
        const std::int64_t width = line.m_width;
        return static_cast<int> (gPrinting ? width * 4 / 16 : (zoom + 25) * width / 1600);
    }
}

// The first lyric of the verse ahead, with the x the cursor stands at.
CTrkBar* CTrkBarServices::FindNextLyricPos (TItemSV filter, int slot, int verse, int& outX, int& outCount)
{
    outCount = 0;
    const int here = m_trkBar.GetResolvedBarIndex();
    const int numBars = std::max (GetScoreNumBars (m_trkBar.GetScore()), here + 1);
    for (int b = here; b < numBars; ++b)
    {
        CTrkBar* trkBar = TrkBarAt (b);
        if (trkBar == nullptr)
            break;
        const int limit = b == here ? slot : -32767;
        CBarItem* item = nullptr;
        while (trkBar->GetItems() != nullptr && trkBar->GetNextItem (item, filter))
        {
            if (item->m_slot <= limit)
                continue;
            if (item->m_type == NOTE_OBJ)
                ++outCount;
            if (item->m_type != LYRIC_OBJ || item->GetRecordInt16 (LYRIC_VERSE) != verse)
                continue;

            const CBar* bar = trkBar->GetBar();
            int x = bar != nullptr ? bar->PosToX (item->m_slot) : 0;
            const CStaff* staff = trkBar->GetStaff();
            const int hOffset = item->GetRecordInt16 (LyricField::H_OFFSET);
            if (hOffset != 0 && staff != nullptr)
                x += static_cast<int> (staff->Scale (static_cast<float> (hOffset), 0) / 16.0f);
            if ((item->GetRecordByte (LYRIC_FLAGS) & LYRIC_NOT_CENTRED) == 0)
                x += (staff != nullptr ? (staff->m_headWidth + 1) / 2 : 0) - MeasureLyricText (*item) / 2;

            // Systems before the lyric's own lie to the left of it.
            const CLine* firstLine = m_trkBar.GetLine();
            const CLine* lyricLine = trkBar->GetLine();
            CScore* score = m_trkBar.GetScore();
            if (firstLine != nullptr && lyricLine != nullptr && score != nullptr)
                for (int l = firstLine->m_number; l < lyricLine->m_number; ++l)
                {
                    const CLine* line = score->GetLine (l);
                    if (line == nullptr)
                        break;
                    x += SystemWidthView (*line, score->GetZoom());
                    if (line->IsLastElement())
                        break;
                }
            outX = x;
            return trkBar;
        }
    }
    return nullptr;
}

// The switches of the expressions and symbols up to the slot.
void CTrkBarServices::ApplyTechniques (int slot, TItemSV filter)
{
    const TTechniqueLinks& links = gTechniqueLinks;
    CTrack* track = m_trkBar.GetTrack();
    if (links.getPlayback == nullptr || links.sendSwitches == nullptr || track == nullptr)
        return;
    CBarItem* item = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextItem (item, filter))
    {
        if ((item->m_type != EXPRESSION_OBJ && item->m_type != SYMBOL_OBJ) || item->m_slot > slot)
            continue;
        TPlayback record {};
        if (links.getPlayback (*item, record))
            links.sendSwitches (*track, record);
    }
}

// The avoidance again over the linked track-bars up to this one.
void CTrkBarServices::RedoCollisions()
{
    const TCollisionLinks& links = gCollisionLinks;
    if (links.isAutomatic == nullptr || ! links.isAutomatic() || (gScore != nullptr && gScore->IsLinearView()))
        return;
    const int here = m_trkBar.GetResolvedBarIndex();
    int first = std::max (0, here - 1);
    while (first > 0)
    {
        const CTrkBar* start = TrkBarAt (first);
        if (start == nullptr || start->m_linkedToPrevious == 0)
            break;
        --first;
    }

    CTrkBar* const current = gCurTrkBar;
    for (int b = first; b <= here; ++b)
    {
        CTrkBar* trkBar = TrkBarAt (b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        if (gScore != nullptr && links.saveTrkBar != nullptr)
            links.saveTrkBar (gScore, m_trkBar.GetResolvedTrackIndex(), b);
        // Whether an item is shown is its own system's answer (an earlier
        // measure may stand on the system before).
        trkBar->LinkChain();
        std::vector<CBarItem*> aware;
        CBarItem* item = nullptr;
        while (trkBar->FindNextOfType (item, ANY_ITEM_TYPE))
            if (item->IsCollisionAware())
                aware.push_back (item);
        if (current != nullptr)
            current->LinkChain();
        for (CBarItem* a : aware)
            a->ClearRepel();
        if (links.avoidCollisions != nullptr)
            for (CBarItem* a : aware)
                links.avoidCollisions (*trkBar, *a);
    }
    if (gCurPage != nullptr && links.fitSystems != nullptr)
        links.fitSystems (*gCurPage);
}

// A recorded raw note, spelled and stemmed.
bool CTrkBarServices::AddRawNote (const TMidiPendingNote& event, int staff)
{
    CBarItem* item = m_trkBar.CreateItem (RAWNOTE_OBJ, event.clock);
    if (item == nullptr)
        return false;
    item->IBarItem (0, event.clock, m_trkBar.ClockToSlot (event.clock));
    item->SetVoice (event.voice);
    m_trkBar.LinkChain();

    auto& note = static_cast<CRawNote&> (*item);
    note.m_numParts = 1;
    note.SetValueIndex (QUARTER_NOTE_INDEX);
    note.m_flags = static_cast<std::uint8_t> (note.m_flags | BAR_ITEM_MARKED);
    note.SetNoteFlag (CRawNote::RECORDED, true);
    THeadPart& part = *note.GetPart (0);
    int pitch = event.pitch;
    const CTrack* track = m_trkBar.GetTrack();
    const CScore* score = m_trkBar.GetScore();
    if (score != nullptr && score->m_settings.transposed && track != nullptr)
        pitch += track->GetTransposition();
    part.m_pitch = static_cast<std::uint8_t> (std::clamp (pitch, 0, 127));
    part.m_onVelocity = event.velocity;
    part.m_offVelocity = event.releaseVelocity;
    part.m_clocks = static_cast<std::uint16_t> (std::clamp (event.duration, 0, 65535));
    part.m_flags = static_cast<std::uint8_t> (part.m_flags & ~0x30);
    part.m_slide = static_cast<std::uint8_t> (part.m_slide & 0x1F);
    note.SetStaff (staff == -1 ? 0 : staff);
    part.SetAccBits (THeadPart::SHOW_ACC, true);

    SpellFirstHead (note);
    note.SetStemHeight (0);
    note.SetStemDir (3, false);
    return true;
}

// Low raw notes to the lower staff.
void CTrkBarServices::SplitStaves (int trackIndex, int quantizeIndex, int splitPoint)
{
    CScore* score = m_trkBar.GetScore();
    if (trackIndex == -1 && score != nullptr)
        trackIndex = score->GetContext().m_track;
    const CTrack* track = GetScoreTrack (score, trackIndex);
    if (track == nullptr || track->m_trackType != TWO_STAVES || m_trkBar.GetItems() == nullptr)
        return;
    const int grid = std::max (1, static_cast<int> (gNoteDurations[ValidNoteValueIndex (quantizeIndex)]));

    MoveLowNotesPerCell (grid, splitPoint);
    MoveNotesUnderOctaves();
}

// Per grid cell, the raw notes below the split pitch go to the lower staff;
// a wide gap between the cell's pitches from the top (over an octave, or
// from the fourth pitch on a fourth or more) moves the split up to it.
void CTrkBarServices::MoveLowNotesPerCell (int grid, int splitPoint)
{
    std::map<int, std::vector<CBarItem*>> cells;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextAnyRawNote (cursor))
        cells[FloorDiv (cursor->m_clock + grid / 2 - 1, grid) * grid].push_back (cursor);
    for (auto& [cell, notes] : cells)
    {
        std::vector<int> pitches;
        for (const CBarItem* note : notes)
            pitches.push_back (PitchOf (*note));
        const int split = FindSplitPitch (std::move (pitches), splitPoint);
        for (CBarItem* note : notes)
            if (PitchOf (*note) < split)
                MoveToLowerStaff (*note);
    }
}

// Raw notes that sound under a note more than an octave above them, in this
// measure or its neighbours, go to the lower staff.
void CTrkBarServices::MoveNotesUnderOctaves()
{
    const int here = m_trkBar.GetResolvedBarIndex();
    CTrkBar* neighbours[3] = { here > 0 ? m_trkBar.GetSibling (here - 1) : nullptr, &m_trkBar,
                               m_trkBar.IsLastBar() ? nullptr : m_trkBar.GetSibling (here + 1) };
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextAnyRawNote (cursor))
    {
        const long long from = static_cast<long long> (here) * CELL_SPAN + cursor->m_clock;
        const long long to = from + LengthOf (*cursor);
        bool lower = false;
        for (int k = 0; k < 3 && ! lower; ++k)
        {
            CTrkBar* other = neighbours[k];
            if (other == nullptr || other->GetItems() == nullptr)
                continue;
            const int bar = here - 1 + k;
            CBarItem* o = nullptr;
            while (other->GetNextAnyRawNote (o))
            {
                if (o == cursor)
                    continue;
                const long long oFrom = static_cast<long long> (bar) * CELL_SPAN + o->m_clock;
                const long long oTo = oFrom + LengthOf (*o);
                const bool overlaps = (oFrom >= from && oFrom <= to) || (oTo >= from && oTo <= to)
                                      || (from >= oFrom && from <= oTo);
                if (overlaps && PitchOf (*o) > PitchOf (*cursor) + 12)
                {
                    lower = true;
                    break;
                }
            }
        }
        if (lower)
            MoveToLowerStaff (*cursor);
    }
}
