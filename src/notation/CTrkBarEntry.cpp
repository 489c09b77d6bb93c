#include "notation/CTrkBarEntry.h"

#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarRests.h"
#include "model/items/CTrkBarSearch.h"
#include "notation/CTrkBarServices.h"
#include "notation/CTrkBarVoices.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/TScoreContext.h"
#include "notation/AutoBeam.h"
#include "notation/CBeatChart.h"
#include "notation/CNote.h"
#include "notation/CRest.h"
#include "notation/NoteLinks.h"
#include "notation/PitchSpelling.h"
#include "notation/PitchTables.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "notation/DragState.h"
#include "notation/TPlacement.h"
#include "notation/TToolState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

int gInsertClock = 0;

// No insertion yet.
void ResetNoteEntryGlobals()
{
    gInsertClock = 0;
}

namespace
{
    constexpr int DRUM_MAP_VOICE_ENTRIES = 16;
    constexpr int GRACE_NEIGHBOUR_SHIFT = 10;

    // The request's insertion position as a new item's placement.
    TPlacement MakePlacement (const TScoreContext& ctx)
    {
        TPlacement p;
        p.voice = ctx.m_voice;
        p.clock = static_cast<int> (std::lround (ctx.m_clock));
        p.slot = ctx.m_hPos;
        p.staff = ctx.m_staff;
        p.staffPos = ctx.m_sPos;
        p.noteValue = ctx.m_valueIndex % NUM_NOTE_VALUES;
        p.numDots = gToolState.m_dots;
        p.tupletTop = ctx.m_tupletTop;
        p.tupletBot = ctx.m_tupletBot;
        p.atPosition = ctx.m_clickPos >= -CTrkBarEntry::CLICK_RANGE && ctx.m_clickPos <= CTrkBarEntry::CLICK_RANGE;
        p.pitch = ctx.m_pitchGiven != 0 ? ctx.m_pitch : -1;
        p.accidental = ctx.m_accidental;
        p.grace = ctx.m_grace != 0;
        p.stemMode = ctx.m_stemDir;
        p.onVelocity = ctx.m_onVelocity;
        p.offVelocity = ctx.m_offVelocity;
        p.clocks = ctx.m_playLength;
        return p;
    }

    // The request's duration: its value with the tool's dots and tuplet.
    double ToolDuration (int valueIndex)
    {
        return DottedDuration (valueIndex % NUM_NOTE_VALUES, gToolState.m_dots, gToolState.m_tupletTop, gToolState.m_tupletBottom);
    }

    // The first note of a staff/voice after a clock in this track-bar.
    CBarItem* FindNextNote (CTrkBar& trkBar, TItemSV sv, int clock)
    {
        CBarItem* item = nullptr;
        while (trkBar.GetNextNote (item, sv))
            if (item->m_clock > clock && ! IsGraceHead (*item))
                return item;
        return nullptr;
    }

    // Sets the stem of a note from the request: 1 up, 2 down, else automatic.
    void SetStemFromRequest (CRawNote& note, int stemDir)
    {
        note.SetStemDir (stemDir == 1 || stemDir == 2 ? stemDir : 0, false);
    }

    // The grace size and stem of a grace note (voices 0-3 up, 4-7 down) and
    // the performed start of a head part just before the main note.
    void MakeGrace (CRawNote& note, THeadPart& part, int voice, int playLength)
    {
        note.SetRhythmFlag (CRawHead::GRACE, true);
        note.SetStemUp (voice < 4);
        note.m_scalePct = static_cast<std::uint8_t> (std::clamp (static_cast<int> (gEngraver.gracePct), 0, 255));
        part.m_scalePct = note.m_scalePct;
        part.m_offsetTime = static_cast<std::int16_t> (-1 - playLength);
    }
}

// The search tolerance in slots (see the header).
int CTrkBarEntry::GetTolerance (bool rest, bool grace) const
{
    // The note area's width in view units; without one a slot counts as a unit.
    const int w = ! gChainView.bars.empty() && gChainView.bars.front().width > 0 ? gChainView.bars.front().width : 1024;
    const CStaff* staff = m_trkBar.GetStaff();
    if (rest)
    {
        const int f = staff != nullptr ? static_cast<int> (staff->GetFontSize (0)) : 25;
        return (f * 1024 + w / 2 - 1) / w;
    }
    const CScore* score = m_trkBar.GetScore();
    double s = gPrinting ? 25.0 : (score != nullptr ? (score->GetZoom() + 25) * 100 / 1600 : 6);
    if (staff != nullptr)
    {
        const int pct = staff->GetScale();
        if (pct != 0 && pct != 100)
            s = s * pct / 100;
        const int size = staff->GetPointSize();
        if (size != 24 && size > 0)
            s = s * size / 24;
    }
    s = std::max (s, 1.0);
    int t = (w / 2 - 1 + static_cast<int> (s * 0.5) * 1024) / w;
    if (grace)
        t /= 4;
    return t;
}

// Inserts a note (see the header).
bool CTrkBarEntry::InsertNote (TScoreContext* ctx, bool select)
{
    if (ctx == nullptr || m_trkBar.GetItems() == nullptr)
        return false;
    CBar* bar = m_trkBar.GetBar();
    CTrack* track = m_trkBar.GetTrack();
    const bool grace = ctx->m_grace != 0;

    // 1.
    const int savedVoice = ctx->m_voice;
    const std::uint8_t savedDrumPending = ctx->m_drumVoicePending;
    auto restoreVoice = [&] {
        ctx->m_voice = savedVoice;
        ctx->m_filterVoice = savedVoice;
        ctx->m_drumVoicePending = savedDrumPending;
    };
    gInsertClock = static_cast<std::int16_t> (static_cast<int> (ctx->m_clock));
    CTrkBarKeys (m_trkBar).GetClefAndKey (ctx->m_hPos, ctx->m_staff, ctx->m_clef, ctx->m_key, nullptr);
    ctx->m_accidental = 0;

    // 2. Ctrl enters into the neighbouring voice.
    if (gCtrlDown)
        ctx->m_voice = ctx->m_voice == 0 ? 1 : 0;

    // 3. On a drum track the drum map decides the voice and the stem.
    if (track != nullptr && track->IsDrumTrack())
        for (int i = 0; i < DRUM_MAP_VOICE_ENTRIES; ++i)
        {
            const TDrumPart& entry = track->m_drumMap[i];
            if (entry.staffPos != ctx->m_sPos)
                continue;
            if (ctx->m_drumVoicePending != 0)
                ctx->m_voice = std::clamp (static_cast<int> (entry.voice), 0, 7);
            ctx->m_drumVoicePending = 0;
            ctx->m_stemDir = track->GetStemDir (std::max (ctx->m_voice, 0));
            break;
        }
    ctx->m_filterVoice = ctx->m_voice;

    // 4.-7. The occupant, the chord test and the voice search.
    const int tolerance = GetTolerance (false, grace);
    std::array<bool, 8> tried {};
    CBarItem* occupant = nullptr;
    bool chord = false;
    for (;;)
    {
        const int voice = std::clamp (ctx->m_voice, 0, 7);
        tried[static_cast<std::size_t> (voice)] = true;
        const TItemSV sv { ctx->m_staff, voice };
        occupant = nullptr;
        if (ctx->m_clickPos >= -CLICK_RANGE && ctx->m_clickPos <= CLICK_RANGE)
        {
            occupant = CTrkBarSearch (m_trkBar).FindHeadAtSlot (sv, ctx->m_hPos, tolerance, false);
            if (occupant != nullptr && IsGraceHead (*occupant) != grace)
                occupant = nullptr;
            if (occupant != nullptr)
            {
                ctx->m_clock = occupant->m_clock;
                ctx->m_hPos = occupant->m_slot;
            }
        }

        chord = false;
        if (occupant != nullptr && occupant->IsNote())
        {
            if ((GetTupletTop (*occupant) != 0) != (ctx->m_tupletTop != 0))
            {
                // A tuplet note and a plain note cannot share a chord.
                PlayAlertSound();
                gToolState.ClearPendingAccidental();
                restoreVoice();
                return false;
            }
            chord = ! (gPrefs.m_bChordSameValue && AsRawHead (*occupant).GetValueIndex() != ctx->m_valueIndex % NUM_NOTE_VALUES);
        }
        if (chord)
            break;

        bool taken = false;
        const int clock = static_cast<int> (ctx->m_clock);
        if (! grace)
        {
            CBarItem* note = nullptr;
            while (! taken && m_trkBar.GetNextNote (note, sv))
                taken = ! IsGraceHead (*note) && note->m_clock <= clock && clock < AsRawHead (*note).GetEndClock();
        }
        if (! taken && occupant != nullptr && occupant->IsRest()
            && AsRawHead (*occupant).GetValueIndex() > ctx->m_valueIndex % NUM_NOTE_VALUES)
        {
            const double length = DottedDuration (ctx->m_valueIndex % NUM_NOTE_VALUES, gToolState.m_dots, ctx->m_tupletTop, ctx->m_tupletBot);
            const CBarItem* next = FindNextNote (m_trkBar, sv, occupant->m_clock - 1);
            taken = next != nullptr && next->m_clock < occupant->m_clock + length;
        }
        if (! taken || ! gPrefs.m_bAutoVoice)
            break;
        const auto freeVoice = std::find (tried.begin(), tried.end(), false);
        if (freeVoice == tried.end())
            break;
        ctx->m_voice = static_cast<int> (freeVoice - tried.begin());
        ctx->m_filterVoice = ctx->m_voice;
        ctx->m_drumVoicePending = 0;
    }

    // 8.-9.
    CBarItem* note = chord ? AddNoteToChord (occupant, ctx, select) : InsertNewNote (occupant, ctx, select);
    if (note == nullptr)
    {
        restoreVoice();
        return false;
    }

    // 10. The note's beam goes for quarters and longer, else is refitted.
    note->SetMarked (true);
    const int voice = note->GetVoice();
    const int staff = ctx->m_staff;
    const int noteClock = note->m_clock;
    const int value = AsRawHead (*note).GetValueIndex();
    bool hadBeam = false;
    if (CBarItem* beam = CTrkBarLayout (m_trkBar).FindLinkedItem (*note, TNoteLink::BEAM))
    {
        hadBeam = true;
        if (value <= QUARTER_NOTE_INDEX)
            beam->m_flags |= BAR_ITEM_DELETED;
        else
            beam->SetNeedsUpdate (true);
    }

    // 11. The note's tuplet, then the rests of the voice.
    if (! grace)
    {
        if (! chord)
            if (CBarItem* tuplet = CTrkBarLayout (m_trkBar).FindLinkedItem (*note, TNoteLink::TUPLET))
            {
                const int tupletEnd = CTrkBarServices (m_trkBar).GetVoiceClockAtSlot (
                    tuplet->GetItemSV(), tuplet->GetRecordInt16 (TieTypeField::END_SLOT));
                if (gPrefs.m_beam && value > QUARTER_NOTE_INDEX && std::lround (AsRawHead (*note).GetEndClock()) > tupletEnd)
                    tuplet->m_flags |= BAR_ITEM_DELETED;
                else
                    tuplet->SetNeedsUpdate (true);
            }
        const bool tablature = track != nullptr && track->IsTablature();
        if (gPrefs.m_rests && (bar == nullptr || ! bar->IsPickup()) && ! tablature)
            CTrkBarRests (m_trkBar).FillRests (TItemSV { staff, voice }, noteClock, false, true);
    }

    // 12. A tuplet note completes its tuplet.
    const TItemSV sv { staff, voice };
    note = FindInsertedNote (staff, voice, noteClock, grace);
    const bool tupletAtSlot = note != nullptr && CTrkBarSearch (m_trkBar).FindTupletAtSlot (note->m_slot, sv) != nullptr;
    if (! grace && ctx->m_tupletTop != 0 && note != nullptr)
    {
        CBarItem* tuplet = CTrkBarSearch (m_trkBar).FindTupletAtSlot (note->m_slot, sv);
        if (! CompleteTuplet (ctx, tuplet, ctx->m_tupletTop, ctx->m_tupletBot))
        {
            restoreVoice();
            return false;
        }
    }

    // 13.
    m_trkBar.RecalcClocks (nullptr, nullptr);
    CTrkBarKeys (m_trkBar).RedoAccidentals();

    // 14.-15. Beams, marked items and stems.
    note = FindInsertedNote (staff, voice, noteClock, grace);
    if ((gPrefs.m_beam || hadBeam) && bar != nullptr)
    {
        const TMeter& meter = bar->m_meter;
        int group = meter.m_botNum != 0 ? CLOCKS_PER_WHOLE / meter.m_botNum : CLOCKS_PER_QUARTER;
        if (meter.m_beamPat[0] != 0)
        {
            group = meter.m_beamPat[0] * 240;
            CBarItem* other = nullptr;
            while (m_trkBar.GetNextNote (other, sv))
            {
                if (IsGraceHead (*other) || other->m_clock >= noteClock)
                    continue;
                const CRawHead& h = AsRawHead (*other);
                if ((h.GetValueIndex() != EIGHTH_NOTE_INDEX && meter.m_botNum == 4)
                    || (! grace && h.GetValueIndex() != ctx->m_valueIndex % NUM_NOTE_VALUES) || h.GetNumDots() > 0
                    || (! grace && GetTupletTop (*other) != 0))
                {
                    group = CLOCKS_PER_QUARTER;
                    break;
                }
            }
        }
        group = std::max (1, group);
        InitAutoBeam (m_trkBar.GetScore(), m_trkBar, true, 0, false);
        AutoBeam (m_trkBar.m_track, TItemSV { staff, voice }, noteClock - noteClock % group, 0x7FFF);
        if (tupletAtSlot || ! chord)
            m_trkBar.UpdateMarkedItems (0);
        if (! hadBeam)
            CTrkBarVoices (m_trkBar).SetStemDirections (staff, false);
    }
    else
    {
        m_trkBar.UpdateMarkedItems (0);
        CTrkBarVoices (m_trkBar).SetStemDirections (staff, false);
    }

    // 16.-18. The arrangement clears the marks of the notes it places; the
    // caller finds the new note by its mark, so it is marked again.
    note = FindInsertedNote (staff, voice, noteClock, grace);
    if (note != nullptr)
        note->SetMarked (true);
    const double duration = note != nullptr ? GetHeadDuration (*note) : ToolDuration (ctx->m_valueIndex);
    restoreVoice();
    if (gPrefs.m_advanceCursor)
    {
        ctx->m_clock = noteClock + duration;
        if (bar != nullptr)
            ctx->m_hPos = bar->ClockToPos (static_cast<int> (ctx->m_clock), true);
    }
    gToolState.ClearPendingAccidental();
    return true;
}

// Adds the request's head to a note (see the header).
CBarItem* CTrkBarEntry::AddNoteToChord (CBarItem* note, TScoreContext* ctx, bool select)
{
    if (note == nullptr || ctx == nullptr)
        return nullptr;
    // 1.
    ctx->m_clock = note->m_clock;
    CBarItem* grown = m_trkBar.AddHeadParts (note, nullptr, 1);
    if (grown == nullptr)
        return nullptr;
    auto& chord = static_cast<CNote&> (*grown);
    const int n = chord.m_numParts - 1;
    THeadPart& part = *chord.GetPart (n);
    const THeadPart& first = *chord.GetPart (0);

    // 2.
    if (select)
    {
        part.SetSelected (true);
        chord.SetSelected (true);
    }
    part.m_slide = static_cast<std::uint8_t> ((part.m_slide & 0x1F) | ((ctx->m_staff & 7) << THeadPart::STAFF_SHIFT));
    part.m_onVelocity = static_cast<std::uint8_t> (std::clamp (ctx->m_onVelocity, 0, 127));
    part.m_offVelocity = static_cast<std::uint8_t> (std::clamp (ctx->m_offVelocity, 0, 127));
    part.m_clocks = static_cast<std::uint16_t> (std::clamp (ctx->m_playLength, 0, 65535));
    part.m_sPos = static_cast<std::int8_t> (std::clamp (ctx->m_sPos, -128, 127));
    const int firstHead = first.GetHeadType();
    const int headType = firstHead >= 32 ? ctx->m_headType : firstHead;
    part.m_flags = static_cast<std::uint8_t> ((part.m_flags & 0x03) | ((headType & 0x3F) << THeadPart::HEAD_TYPE_SHIFT));
    if (firstHead >= 32)
        part.m_pitch = static_cast<std::uint8_t> (std::clamp (ctx->m_pitch, 0, 127));

    // 3. The pending accidental spells the head (Alt treated as held), else the request does.
    if (gToolState.HasPendingAccidental())
    {
        const bool alt = gAltDown;
        gAltDown = true;
        chord.SpellHead (n, gToolState.GetPendingAccidental(), gToolState.m_accidentalFlag != 0, ctx->m_clef, ctx->m_key);
        gAltDown = alt;
        gToolState.ClearPendingAccidental();
    }
    else
        chord.SetHeadFromRaw (n, MakePlacement (*ctx), ctx->m_clef, ctx->m_key);

    // 4.-5.
    THeadPart& spelled = *chord.GetPart (n);
    if (ctx->m_grace != 0)
        MakeGrace (chord, spelled, chord.GetVoice(), ctx->m_playLength);
    else
    {
        chord.SetRhythmFlag (CRawHead::GRACE, false);
        spelled.m_scalePct = 0;
        spelled.m_offsetTime = 0;
    }
    SetStemFromRequest (chord, ctx->m_stemDir);

    // 6.
    ctx->m_hPos = chord.m_slot;
    ctx->m_clock = chord.m_clock;
    chord.SetMarked (true);
    chord.UpdateForNotes();
    CTrkBarKeys (m_trkBar).RedoAccidentals();
    // The ties that start on the note are aligned by the tie code once it is
    // in place (CNote::AlignTies).
    if (CBarItem* tuplet = CTrkBarLayout (m_trkBar).FindLinkedItem (chord, TNoteLink::TUPLET))
        tuplet->SetNeedsUpdate (true);
    return &chord;
}

// Makes a new note (see the header).
CBarItem* CTrkBarEntry::InsertNewNote (CBarItem* occupant, TScoreContext* ctx, bool select)
{
    if (ctx == nullptr)
        return nullptr;
    CBar* bar = m_trkBar.GetBar();
    CTrack* track = m_trkBar.GetTrack();
    const bool grace = ctx->m_grace != 0;
    const int value = ctx->m_valueIndex % NUM_NOTE_VALUES;
    const TItemSV sv { ctx->m_staff, ctx->m_voice };

    // 1.
    const double d = ToolDuration (value);
    double g = d;

    // 2. An occupant is replaced in place; otherwise later items are shifted.
    bool shifting = true;
    if (occupant != nullptr && ! gPrefs.m_bAutoVoice && ! grace)
    {
        shifting = false;
        if (occupant->IsNote())
            NotesToRests (occupant, static_cast<int> (d));
        else if (occupant->IsRest())
        {
            ctx->m_clock = occupant->m_clock;
            if (ctx->m_tupletTop == 0)
            {
                const CRawHead& rest = AsRawHead (*occupant);
                g = DottedDuration (value, rest.GetNumDots(), rest.m_tupletTop, rest.m_tupletBot);
                ctx->m_tupletTop = rest.m_tupletTop;
                ctx->m_tupletBot = rest.m_tupletBot;
            }
            occupant->m_flags |= BAR_ITEM_DELETED;
        }
    }

    // 3.-4. Where a note goes in a voice with room for it.
    if (occupant == nullptr && ! grace)
        ctx->m_clock = PlaceInVoice (sv, ctx->m_clock, value, g, d, ctx->m_tupletTop != 0, ctx->m_hPos);

    // 5.
    if (gPrefs.m_space && ! grace && bar != nullptr)
        ctx->m_hPos = bar->ClockToPos (static_cast<int> (ctx->m_clock), true);

    // 6. Rests of the voice at or over the clock go; later items move on.
    if (! grace)
    {
        const double clock = ctx->m_clock;
        CBarItem* item = nullptr;
        while (m_trkBar.GetNextItem (item, sv))
        {
            const bool covers = item->IsRest() && item->m_clock < clock && AsRawHead (*item).GetEndClock() > clock;
            if (item->m_clock < clock && ! covers)
                continue;
            if (item->IsRest() && gPrefs.m_rests)
                item->m_flags |= BAR_ITEM_DELETED;
            if (shifting && item->m_clock >= clock && (item->m_flags & BAR_ITEM_DELETED) == 0)
            {
                int h = 0;
                if (IsHeadRecord (*item))
                    h = gNoteDurations[std::clamp (AsRawHead (*item).GetValueIndex(), 0, NUM_NOTE_VALUES - 1)] * AsRawHead (*item).m_tupletBot;
                item->m_clock = static_cast<std::int16_t> (item->m_clock + (h != 0 ? h : static_cast<int> (g)));
            }
        }
    }

    // 7. The note.
    CBarItem* created = m_trkBar.CreateItem (NOTE_OBJ, static_cast<int> (std::lround (ctx->m_clock)));
    if (created == nullptr)
        return nullptr;
    auto& note = static_cast<CNote&> (*created);
    TPlacement placement = MakePlacement (*ctx);
    placement.clock = static_cast<int> (std::lround (ctx->m_clock));
    note.InitFromPlacement (placement);
    note.SetMarked (true);
    note.m_tupletTop = static_cast<std::uint8_t> (ctx->m_tupletTop);
    note.m_tupletBot = static_cast<std::uint8_t> (ctx->m_tupletBot);
    note.SetRhythmFlag (CRawHead::HAS_TUPLET, ctx->m_tupletTop != 0);
    note.SetLink (CRawNote::SLUR_IN, false);
    note.SetLink (CRawNote::SLUR_OUT, false);
    if (ctx->m_staff > 2)
        note.SetMute (true);
    if (select)
        note.SetSelected (true);

    // 8. The head from the request; the pending accidental spells it.
    const bool drum = track != nullptr && track->IsDrumTrack();
    if (! drum)
    {
        note.SetHeadFromRaw (0, placement, ctx->m_clef, ctx->m_key);
        if (gToolState.HasPendingAccidental())
        {
            const bool alt = gAltDown;
            gAltDown = false;
            note.SpellHead (0, gToolState.GetPendingAccidental(), gToolState.m_accidentalFlag != 0, ctx->m_clef, ctx->m_key);
            gAltDown = alt;
        }
    }

    // 9.-10.
    SetStemFromRequest (note, ctx->m_stemDir);
    THeadPart& part = *note.GetPart (0);
    if (track != nullptr && track->IsTablature() && ctx->m_headType == 0)
    {
        part.m_pitch = static_cast<std::uint8_t> (std::clamp (ctx->m_pitch, 0, 127));
        part.m_flags = static_cast<std::uint8_t> (part.m_flags & 0x03);
    }

    // 11.
    if (! grace)
    {
        if (CBarItem* tuplet = CTrkBarLayout (m_trkBar).FindLinkedItem (note, TNoteLink::TUPLET))
            tuplet->SetNeedsUpdate (true);
        return &note;
    }
    MakeGrace (note, part, note.GetVoice(), ctx->m_playLength);
    note.SetValueIndex (std::max (note.GetValueIndex(), HALF_NOTE_INDEX));
    if (note.m_clock == 0 && note.m_slot == 0)
    {
        CBarItem* next = &note;
        if (m_trkBar.GetNextNote (next, sv) && IsGraceHead (*next) && next->m_clock == 0)
            note.m_slot = static_cast<std::int16_t> (next->m_slot - GRACE_NEIGHBOUR_SHIFT);
    }
    return &note;
}

// Where a new head of a length goes in its voice (see the header).
double CTrkBarEntry::PlaceInVoice (TItemSV sv, double clock, int valueIndex, double length, double fullLength, bool tuplet,
                                   int slot)
{
    const int barLength = m_trkBar.GetBarLength();
    bool any = false;
    double sum = 0.0;
    double reachedAtLastNote = 0.0;
    CBarItem* head = nullptr;
    while (m_trkBar.GetNextHead (head, sv))
    {
        if (IsGraceHead (*head))
            continue;
        any = true;
        sum += GetHeadDuration (*head);
        if (head->IsNote())
            reachedAtLastNote = sum;
    }

    if (reachedAtLastNote > barLength - length)
        return clock;
    if (any)
    {
        // A head that would end past the bar moves back to end with it.
        if (gPrefs.m_rests && clock + length > barLength && clock >= reachedAtLastNote)
        {
            clock = std::max (0.0, barLength - length);
            if (tuplet)
                clock -= static_cast<int> (clock) % m_trkBar.GetBeatLength();
        }
        return clock;
    }
    if (valueIndex <= WHOLE_NOTE_INDEX)
        clock = 0;
    else if (valueIndex == HALF_NOTE_INDEX)
        clock = std::min (clock, barLength - length);
    if (fullLength > barLength)
        clock = SlotToChartClock (slot);
    return clock;
}

// Turns notes into rests in place (see the header).
CBarItem* CTrkBarEntry::NotesToRests (CBarItem* note, int newDuration)
{
    if (note == nullptr || ! note->IsNote())
        return nullptr;
    const int c0 = note->m_clock;
    const TItemSV sv { note->GetStaff(), note->GetVoice() };

    // 1.
    auto& firstNote = static_cast<CRawNote&> (*note);
    const bool keepSlurOut = firstNote.HasLink (CRawNote::SLUR_OUT) && firstNote.GetDuration() <= newDuration;

    CBarItem* first = nullptr;
    CBarItem* current = note;
    while (current != nullptr)
    {
        auto& raw = static_cast<CRawNote&> (*current);
        const double end = raw.GetEndClock();
        const int staff = raw.GetPart (0) != nullptr ? raw.GetPart (0)->GetStaff() : raw.GetStaff();

        // 2. What hangs on the note is refitted or dropped.
        for (const TNoteLink link : { TNoteLink::BEAM, TNoteLink::SLUR_OUT, TNoteLink::SLUR_IN, TNoteLink::TUPLET })
            if (CBarItem* item = CTrkBarLayout (m_trkBar).FindLinkedItem (raw, link))
                item->SetNeedsUpdate (true);
        for (const TNoteLink link : { TNoteLink::TIE_OUT, TNoteLink::TIE_IN, TNoteLink::GLISS_OUT, TNoteLink::GLISS_IN,
                                      TNoteLink::BEND_OUT, TNoteLink::BEND_IN })
            for (int part = 0; part < raw.m_numParts; ++part)
                if (gNoteLinkFinder != nullptr)
                {
                    CTrkBar* foundIn = nullptr;
                    if (CBarItem* item = gNoteLinkFinder (m_trkBar, raw, link, part, foundIn))
                        item->m_flags |= BAR_ITEM_DELETED;
                }

        // The record becomes a rest on the staff of its first head; the rest
        // keeps the note's rhythm bytes and its slur links.
        const bool slurIn = raw.HasLink (CRawNote::SLUR_IN);
        const bool slurOut = current == note ? keepSlurOut : raw.HasLink (CRawNote::SLUR_OUT);
        ReviveItem (REST_OBJ, current);
        auto& rest = static_cast<CRest&> (*current);
        rest.m_type = REST_OBJ;
        rest.SetStaff (staff);
        rest.m_sPos = 0;
        rest.m_links = static_cast<std::uint8_t> ((slurIn ? CRest::SLUR_IN : 0) | (slurOut ? CRest::SLUR_OUT : 0));
        rest.SetRhythmFlag (CRawHead::HAS_BEAM, false);
        // The note's marks lay behind its head parts: the rest keeps none,
        // so that its mark list does not read head bytes as marks.
        rest.m_valueFlags = static_cast<std::uint8_t> (rest.m_valueFlags & ~(7 << CRawHead::MARKS_SHIFT));
        if (first == nullptr)
            first = current;

        // 3. A note that ended before the new one's end takes the next with it.
        current = nullptr;
        if (end < c0 + newDuration)
        {
            CBarItem* next = &rest;
            if (m_trkBar.GetNextNote (next, sv))
                current = next;
        }
    }
    return first;
}

// Inserts a rest (see the header).
bool CTrkBarEntry::InsertRest (TScoreContext* ctx, bool select)
{
    if (ctx == nullptr || m_trkBar.GetItems() == nullptr)
        return false;
    CBar* bar = m_trkBar.GetBar();
    CTrack* track = m_trkBar.GetTrack();
    const bool grace = ctx->m_grace != 0;

    // 1.
    gInsertClock = static_cast<std::int16_t> (static_cast<int> (ctx->m_clock));
    const int savedVoice = ctx->m_voice;
    const std::uint8_t savedDrumPending = ctx->m_drumVoicePending;
    if (gCtrlDown)
    {
        ctx->m_voice = ctx->m_voice == 0 ? 1 : 0;
        ctx->m_filterVoice = ctx->m_voice;
    }
    auto restoreVoice = [&] {
        ctx->m_voice = savedVoice;
        ctx->m_filterVoice = savedVoice;
        ctx->m_drumVoicePending = savedDrumPending;
    };
    const TItemSV sv { ctx->m_staff, std::clamp (ctx->m_voice, 0, 7) };
    const int value = ctx->m_valueIndex % NUM_NOTE_VALUES;

    // 2.-3. The occupant is replaced; otherwise the note's placement rules apply.
    double d = ToolDuration (value);
    CBarItem* occupant = nullptr;
    if (ctx->m_clickPos >= -CLICK_RANGE && ctx->m_clickPos <= CLICK_RANGE)
        occupant = CTrkBarSearch (m_trkBar).FindHeadAtSlot (sv, ctx->m_hPos, GetTolerance (true, false), false);
    if (occupant != nullptr)
    {
        const CRawHead& head = AsRawHead (*occupant);
        if (occupant->IsNote() && ctx->m_tupletTop == 0)
        {
            ctx->m_tupletTop = head.m_tupletTop;
            ctx->m_tupletBot = head.m_tupletBot;
            d = DottedDuration (value, head.GetNumDots(), head.m_tupletTop, head.m_tupletBot);
        }
        ctx->m_clock = occupant->m_clock;
        occupant->m_flags |= BAR_ITEM_DELETED;
    }
    else if (! grace)
        ctx->m_clock = PlaceInVoice (sv, ctx->m_clock, value, d, d, ctx->m_tupletTop != 0, ctx->m_hPos);

    // 4. Later items of the voice move on; rests among them go.
    const int clock = static_cast<int> (std::lround (ctx->m_clock));
    {
        CBarItem* item = nullptr;
        while (m_trkBar.GetNextItem (item, sv))
            if (item->m_clock >= clock)
            {
                if (item->IsRest())
                    item->m_flags |= BAR_ITEM_DELETED;
                else
                    item->m_clock = static_cast<std::int16_t> (item->m_clock + static_cast<int> (d));
            }
    }

    // 5. The rest.
    CBarItem* created = m_trkBar.CreateItem (REST_OBJ, clock);
    if (created == nullptr)
    {
        restoreVoice();
        return false;
    }
    auto& rest = static_cast<CRest&> (*created);
    TPlacement placement = MakePlacement (*ctx);
    placement.clock = clock;
    placement.voice = sv.voice;
    placement.noteValue = value + NUM_NOTE_VALUES;
    rest.InitFromPlacement (placement);
    rest.m_tupletTop = static_cast<std::uint8_t> (ctx->m_tupletTop);
    rest.m_tupletBot = static_cast<std::uint8_t> (ctx->m_tupletBot);
    rest.SetRhythmFlag (CRawHead::HAS_TUPLET, ctx->m_tupletTop != 0);
    rest.SetMarked (true);
    if (select)
        rest.SetSelected (true);
    if (track != nullptr && track->IsTablature())
        rest.SetHidden (true);

    // 6.-7.
    bool tupletFound = false;
    if (! grace)
        if (CBarItem* tuplet = CTrkBarSearch (m_trkBar).FindTupletAtSlot (rest.m_slot, sv))
        {
            tupletFound = true;
            const double plain = gNoteDurations[std::clamp (rest.GetValueIndex(), 0, NUM_NOTE_VALUES - 1)];
            if (gPrefs.m_beam && rest.GetValueIndex() > QUARTER_NOTE_INDEX
                && std::lround (rest.GetEndClock()) >= tuplet->m_clock + GetTupletBot (*tuplet) * plain)
                tuplet->m_flags |= BAR_ITEM_DELETED;
            else
                tuplet->SetNeedsUpdate (true);
        }
    if (gPrefs.m_rests && (track == nullptr || ! track->IsTablature()))
        CTrkBarRests (m_trkBar).FillRests (sv, clock, false, true);

    // 8.
    if (! grace && ctx->m_tupletTop != 0)
    {
        CBarItem* tuplet = CTrkBarSearch (m_trkBar).FindTupletAtSlot (ctx->m_hPos, sv);
        if (! CompleteTuplet (ctx, tuplet, ctx->m_tupletTop, ctx->m_tupletBot))
        {
            restoreVoice();
            return false;
        }
    }

    // 9.-10.
    m_trkBar.RecalcClocks (nullptr, nullptr);
    if (gPrefs.m_space)
        CTrkBarLayout (m_trkBar).ArrangeItems (0);
    if (tupletFound)
        m_trkBar.UpdateMarkedItems (0);
    if (gPrefs.m_advanceCursor)
    {
        ctx->m_clock = clock + d;
        if (bar != nullptr)
            ctx->m_hPos = bar->ClockToPos (static_cast<int> (ctx->m_clock), true);
    }
    if (gCtrlDown)
    {
        CTrkBarVoices (m_trkBar).SetStemDirections (sv.staff, false);
        restoreVoice();
    }
    return true;
}

// Completes a tuplet (see the header).
bool CTrkBarEntry::CompleteTuplet (TScoreContext* ctx, CBarItem* tuplet, int actual, int normal)
{
    if (ctx == nullptr || actual <= 0)
        return true;
    const TItemSV sv { ctx->m_staff, ctx->m_voice };
    const int startClock = tuplet != nullptr ? tuplet->m_clock : static_cast<int> (ctx->m_clock);
    CBar* bar = m_trkBar.GetBar();

    // 1. The first member.
    CBarItem* first = nullptr;
    {
        CBarItem* head = nullptr;
        while (m_trkBar.GetNextHead (head, sv))
            if (head->m_clock == startClock && GetTupletTop (*head) == actual)
            {
                first = head;
                break;
            }
    }

    // 2. A first member off the group grid leaves things as they are.
    const int unit = first != nullptr ? gNoteDurations[std::clamp (AsRawHead (*first).GetValueIndex(), 0, NUM_NOTE_VALUES - 1)] : 0;
    const int groupSpan = normal * unit;
    const bool onGrid = first != nullptr && groupSpan > 0
                        && (first->m_clock % groupSpan == 0 || (groupSpan / 2 > 0 && first->m_clock % (groupSpan / 2) == 0));
    if (! onGrid)
    {
        if (tuplet != nullptr && ! gPrefs.m_rests && first != nullptr && bar != nullptr)
            tuplet->SetRecordInt16 (TieTypeField::END_SLOT,
                                    bar->ClockToPos (first->m_clock + static_cast<int> (std::lround (GetHeadDuration (*first) * actual)), true));
        return true;
    }

    // 3. The members of the group.
    const int end = first->m_clock + static_cast<int> (std::lround (GetHeadDuration (*first) * actual));
    std::vector<CBarItem*> members;
    {
        CBarItem* head = first;
        members.push_back (first);
        while (m_trkBar.GetNextHead (head, sv) && static_cast<int> (members.size()) < MAX_TUPLET_ITEMS)
        {
            if (IsGraceHead (*head))
                continue;
            if (std::lround (AsRawHead (*head).GetEndClock()) > end)
                break;
            members.push_back (head);
        }
    }
    if (tuplet != nullptr)
    {
        tuplet->SetRecordInt16 (TieTypeField::END_SLOT, members.back()->m_slot);
        return true;
    }
    TTupletInfo info;
    info.voice = sv.voice;
    info.staff = sv.staff;
    info.actual = actual;
    info.normal = normal;
    info.startClock = first->m_clock;
    info.startSlot = first->m_slot;
    info.endSlot = members.size() == 1 && bar != nullptr ? bar->ClockToPos (end, true) : members.back()->m_slot;
    info.numItems = static_cast<int> (members.size());
    return CreateTuplet (info) != nullptr;
}

// Makes a tuplet item over its members (see the header).
CBarItem* CTrkBarEntry::CreateTuplet (const TTupletInfo& info)
{
    CBarItem* tuplet = m_trkBar.CreateItem (TUPLET_OBJ, info.startClock);
    if (tuplet == nullptr)
        return nullptr;
    tuplet->IBarItem (info.voice, info.startClock, info.startSlot);
    tuplet->m_slot = static_cast<std::int16_t> (info.startSlot);
    tuplet->SetStaff (info.staff);
    tuplet->SetRecordInt16 (TieTypeField::END_SLOT, info.endSlot);
    tuplet->SetRecordByte (RhythmField::TUPLET_TOP, info.actual);
    tuplet->SetRecordByte (RhythmField::TUPLET_BOT, info.normal);
    // The tuplet class lays its bracket out from the members when it is refitted.
    tuplet->SetNeedsUpdate (true);
    const int slot = tuplet->m_slot;
    const int endSlot = info.endSlot;

    CBarItem* head = nullptr;
    while (m_trkBar.GetNextHead (head, TItemSV { info.staff, info.voice }))
        if (head->m_slot >= slot && head->m_slot <= endSlot)
        {
            CRawHead& h = AsRawHead (*head);
            h.SetRhythmFlag (CRawHead::HAS_TUPLET, true);
            h.m_tupletTop = static_cast<std::uint8_t> (info.actual);
            h.m_tupletBot = static_cast<std::uint8_t> (info.normal);
        }
    // Find the tuplet again: the walk does not move records, but be exact.
    CBarItem* found = nullptr;
    while (m_trkBar.GetNextItemOfType (found, TUPLET_OBJ, TItemSV { info.staff, info.voice }))
        if (found->m_clock == info.startClock && found->m_slot == slot && found->NeedsUpdate())
            return found;
    return nullptr;
}

// The note this call inserted (see the header): the note of the staff and
// voice at the clock with the grace state asked for, a marked one first.
CBarItem* CTrkBarEntry::FindInsertedNote (int staff, int voice, int clock, bool grace)
{
    CBarItem* note = nullptr;
    CBarItem* unmarked = nullptr;
    while (m_trkBar.GetNextNote (note, TItemSV { staff, voice }))
        if (note->m_clock == clock && IsGraceHead (*note) == grace)
        {
            if (note->IsMarked())
                return note;
            if (unmarked == nullptr)
                unmarked = note;
        }
    return unmarked;
}

// The clock of a slot on the beat chart (notes longer than the bar): the
// chart's snapped clock, never past its last slot.
int CTrkBarEntry::SlotToChartClock (int slot) const
{
    CBar* bar = m_trkBar.GetBar();
    const CBeatChart* chart = bar != nullptr ? bar->GetBeatChart() : nullptr;
    if (chart == nullptr || chart->GetNumPulses() == 0)
        return 0;
    const int last = chart->GetPulse (chart->GetNumPulses() - 1).clock;
    return std::min (chart->SlotToClock (slot, m_trkBar.GetBarLength(), true), last);
}
