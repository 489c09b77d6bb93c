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
#include "model/score/CBeatChart.h"
#include "notation/CNote.h"
#include "notation/CRest.h"
#include "notation/NoteLinks.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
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
    gTupletLinks = TTupletLinks {};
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
        return DottedDuration (valueIndex % NUM_NOTE_VALUES, gToolState.m_dots, gToolState.m_tupletNum, gToolState.m_tupletIn);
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

// The width of this measure's note area in view units; without one, that of
// the measure being drawn, and without that a slot counts as a unit.
int CTrkBarEntry::GetNoteAreaWidth() const
{
    if (const CBar* bar = m_trkBar.GetBar(); bar != nullptr && bar->GetNotesSpan() > 0)
        return bar->GetNotesSpan();
    return ! gChainView.bars.empty() && gChainView.bars.front().width > 0 ? gChainView.bars.front().width : 1024;
}

// The search tolerance in slots (see the header).
int CTrkBarEntry::GetTolerance (bool rest, bool grace) const
{
    const int w = GetNoteAreaWidth();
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
    const TVoiceState saved = SaveVoice (*ctx);
    PrepareNoteRequest (*ctx);

    TNoteEntry entry;
    entry.grace = ctx->m_grace != 0;
    CBarItem* occupant = nullptr;
    if (! ChooseVoice (*ctx, entry.grace, occupant, entry.chord))
    {
        // A tuplet note and a plain note cannot share a chord.
        PlayAlertSound();
        gToolState.ClearPendingAccidental();
        RestoreVoice (*ctx, saved);
        return false;
    }

    CBarItem* note = entry.chord ? AddNoteToChord (occupant, ctx, select) : InsertNewNote (occupant, ctx, select);
    if (note == nullptr)
    {
        RestoreVoice (*ctx, saved);
        return false;
    }
    note->SetMarked (true);
    entry.staff = ctx->m_staff;
    entry.voice = note->GetVoice();
    entry.clock = note->m_clock;
    entry.value = AsRawHead (*note).GetValueIndex();
    entry.hadBeam = ReleaseBeam (*note, entry.value);
    if (! entry.grace)
        RefitTupletAndRests (*note, entry);
    if (! CompleteNoteTuplet (ctx, entry))
    {
        RestoreVoice (*ctx, saved);
        return false;
    }

    m_trkBar.RecalcClocks (nullptr, nullptr);
    CTrkBarKeys (m_trkBar).RedoAccidentals();
    RebeamAfterEntry (*ctx, entry);

    // The arrangement clears the marks of the notes it places; the caller
    // finds the new note by its mark, so it is marked again.
    note = FindInsertedNote (entry.staff, entry.voice, entry.clock, entry.grace);
    if (note != nullptr)
        note->SetMarked (true);
    const double duration = note != nullptr ? GetHeadDuration (*note) : ToolDuration (ctx->m_valueIndex);
    RestoreVoice (*ctx, saved);
    AdvanceCursor (*ctx, entry.clock + duration);
    gToolState.ClearPendingAccidental();
    return true;
}

// The request's voice and drum-map state, to be given back when the entry ends.
CTrkBarEntry::TVoiceState CTrkBarEntry::SaveVoice (const TScoreContext& ctx)
{
    return TVoiceState { ctx.m_voice, ctx.m_drumVoicePending };
}

// Gives the request back the voice and drum-map state it came with.
void CTrkBarEntry::RestoreVoice (TScoreContext& ctx, const TVoiceState& saved)
{
    ctx.m_voice = saved.voice;
    ctx.m_filterVoice = saved.voice;
    ctx.m_drumVoicePending = static_cast<std::uint8_t> (saved.drumPending);
}

// Readies a note request: the insertion clock, the clef and key at its slot,
// no accidental yet; Ctrl enters into the neighbouring voice, and on a drum
// track the drum map decides the voice and the stem.
void CTrkBarEntry::PrepareNoteRequest (TScoreContext& ctx)
{
    gInsertClock = static_cast<std::int16_t> (static_cast<int> (ctx.m_clock));
    CTrkBarKeys (m_trkBar).GetClefAndKey (ctx.m_hPos, ctx.m_staff, ctx.m_clef, ctx.m_key, nullptr);
    ctx.m_accidental = 0;
    if (gCtrlDown)
        ctx.m_voice = ctx.m_voice == 0 ? 1 : 0;

    CTrack* track = m_trkBar.GetTrack();
    if (track != nullptr && track->IsDrumTrack())
        for (int i = 0; i < DRUM_MAP_VOICE_ENTRIES; ++i)
        {
            const TDrumPart& entry = track->m_drumMap[i];
            if (entry.staffPos != ctx.m_sPos)
                continue;
            if (ctx.m_drumVoicePending != 0)
                ctx.m_voice = std::clamp (static_cast<int> (entry.voice), 0, 7);
            ctx.m_drumVoicePending = 0;
            ctx.m_stemDir = track->GetStemDir (std::max (ctx.m_voice, 0));
            break;
        }
    ctx.m_filterVoice = ctx.m_voice;
}

// Chooses the voice a note goes into: finds the occupant at the click and
// whether the note joins it as a chord; with automatic voices a taken voice
// gives way to the next voice not tried yet. False when a tuplet note and a
// plain note would share a chord.
bool CTrkBarEntry::ChooseVoice (TScoreContext& ctx, bool grace, CBarItem*& occupant, bool& chord)
{
    const int tolerance = GetTolerance (false, grace);
    std::array<bool, 8> tried {};
    for (;;)
    {
        const int voice = std::clamp (ctx.m_voice, 0, 7);
        tried[static_cast<std::size_t> (voice)] = true;
        const TItemSV sv { ctx.m_staff, voice };
        occupant = FindOccupant (ctx, sv, tolerance, grace);

        chord = false;
        if (occupant != nullptr && occupant->IsNote())
        {
            if ((GetTupletTop (*occupant) != 0) != (ctx.m_tupletTop != 0))
                return false;
            chord = ! (gPrefs.m_bChordSameValue && AsRawHead (*occupant).GetValueIndex() != ctx.m_valueIndex % NUM_NOTE_VALUES);
        }
        if (chord)
            return true;
        if (! IsVoiceTaken (ctx, sv, occupant, grace) || ! gPrefs.m_bAutoVoice)
            return true;
        const auto freeVoice = std::find (tried.begin(), tried.end(), false);
        if (freeVoice == tried.end())
            return true;
        ctx.m_voice = static_cast<int> (freeVoice - tried.begin());
        ctx.m_filterVoice = ctx.m_voice;
        ctx.m_drumVoicePending = 0;
    }
}

// The head of the voice at the clicked slot with the request's grace state,
// when the click lies on or near the staff; the request takes its clock and slot.
CBarItem* CTrkBarEntry::FindOccupant (TScoreContext& ctx, TItemSV sv, int tolerance, bool grace)
{
    if (ctx.m_clickPos < -CLICK_RANGE || ctx.m_clickPos > CLICK_RANGE)
        return nullptr;
    CBarItem* occupant = CTrkBarSearch (m_trkBar).FindHeadAtSlot (sv, ctx.m_hPos, tolerance, false);
    if (occupant == nullptr || IsGraceHead (*occupant) != grace)
        return nullptr;
    ctx.m_clock = occupant->m_clock;
    ctx.m_hPos = occupant->m_slot;
    return occupant;
}

// A head is drawn from its slot rightwards, one head (1.18 staff spaces at
// the head's own scale) wide: the first head of the voice and grace state
// whose drawing covers the slot.
CBarItem* CTrkBarEntry::FindHeadUnderSlot (TItemSV sv, int slot, bool grace)
{
    const CStaff* staff = m_trkBar.GetStaff();
    if (staff == nullptr || m_trkBar.GetItems() == nullptr)
        return nullptr;
    const int w = GetNoteAreaWidth();
    const float space = staff->GetSpaceSize (std::max (sv.staff, 0));
    CBarItem* head = nullptr;
    while (m_trkBar.GetNextHead (head, sv))
    {
        if (head->GetStaff() != sv.staff || IsGraceHead (*head) != grace)
            continue;
        const int pct = head->m_scalePct != 0 ? head->m_scalePct : 100;
        const int width = std::max (1, static_cast<int> (space * HEAD_WIDTH_IN_SPACES * static_cast<float> (pct) / 100.0f));
        const int slots = (width * 1024 + w / 2 - 1) / w;
        if (slot >= head->m_slot && slot <= head->m_slot + slots)
            return head;
    }
    return nullptr;
}

// Whether the voice has no room for the note: a note of it sounds at the
// request's clock, or the longer rest it clicked gives way to a note that
// starts before the new note would end.
bool CTrkBarEntry::IsVoiceTaken (const TScoreContext& ctx, TItemSV sv, const CBarItem* occupant, bool grace)
{
    bool taken = false;
    const int clock = static_cast<int> (ctx.m_clock);
    if (! grace)
    {
        CBarItem* note = nullptr;
        while (! taken && m_trkBar.GetNextNote (note, sv))
            taken = ! IsGraceHead (*note) && note->m_clock <= clock && clock < AsRawHead (*note).GetEndClock();
    }
    if (! taken && occupant != nullptr && occupant->IsRest()
        && AsRawHead (*occupant).GetValueIndex() > ctx.m_valueIndex % NUM_NOTE_VALUES)
    {
        const double length = DottedDuration (ctx.m_valueIndex % NUM_NOTE_VALUES, gToolState.m_dots, ctx.m_tupletTop, ctx.m_tupletBot);
        const CBarItem* next = FindNextNote (m_trkBar, sv, occupant->m_clock - 1);
        taken = next != nullptr && next->m_clock < occupant->m_clock + length;
    }
    return taken;
}

// The new note's beam goes for quarters and longer, else is refitted;
// whether the note had a beam.
bool CTrkBarEntry::ReleaseBeam (CBarItem& note, int valueIndex)
{
    CBarItem* beam = CTrkBarLayout (m_trkBar).FindLinkedItem (note, TNoteLink::BEAM);
    if (beam == nullptr)
        return false;
    if (valueIndex <= QUARTER_NOTE_INDEX)
        beam->m_flags |= BAR_ITEM_DELETED;
    else
        beam->SetNeedsUpdate (true);
    return true;
}

// The new note's tuplet goes when a beamed short note runs past its end,
// else is refitted; then the rests of the voice are filled in again.
void CTrkBarEntry::RefitTupletAndRests (CBarItem& note, const TNoteEntry& entry)
{
    if (! entry.chord)
        if (CBarItem* tuplet = CTrkBarLayout (m_trkBar).FindLinkedItem (note, TNoteLink::TUPLET))
        {
            const int tupletEnd = CTrkBarServices (m_trkBar).GetVoiceClockAtSlot (
                tuplet->GetItemSV(), tuplet->GetRecordInt16 (TieTypeField::END_SLOT));
            if (gPrefs.m_beam && entry.value > QUARTER_NOTE_INDEX && std::lround (AsRawHead (note).GetEndClock()) > tupletEnd)
                tuplet->m_flags |= BAR_ITEM_DELETED;
            else
                tuplet->SetNeedsUpdate (true);
        }
    CBar* bar = m_trkBar.GetBar();
    CTrack* track = m_trkBar.GetTrack();
    const bool tablature = track != nullptr && track->IsTablature();
    if (gPrefs.m_rests && (bar == nullptr || ! bar->IsPickup()) && ! tablature)
        CTrkBarRests (m_trkBar).FillRests (TItemSV { entry.staff, entry.voice }, entry.clock, false, true);
}

// Notes whether the new note lies under a tuplet and, for a tuplet note,
// completes its tuplet; false when a needed tuplet could not be made.
bool CTrkBarEntry::CompleteNoteTuplet (TScoreContext* ctx, TNoteEntry& entry)
{
    const TItemSV sv { entry.staff, entry.voice };
    const CBarItem* note = FindInsertedNote (entry.staff, entry.voice, entry.clock, entry.grace);
    entry.tupletAtSlot = note != nullptr && CTrkBarSearch (m_trkBar).FindTupletAtSlot (note->m_slot, sv) != nullptr;
    if (entry.grace || ctx->m_tupletTop == 0 || note == nullptr)
        return true;
    return CompleteTupletAtSlot (ctx, note->m_slot, sv);
}

// Completes the request's tuplet found at a slot of the voice (see CompleteTuplet).
bool CTrkBarEntry::CompleteTupletAtSlot (TScoreContext* ctx, int slot, TItemSV sv)
{
    CBarItem* tuplet = CTrkBarSearch (m_trkBar).FindTupletAtSlot (slot, sv);
    return CompleteTuplet (ctx, tuplet, ctx->m_tupletTop, ctx->m_tupletBot);
}

// Beams the voice again from the beam group holding the new note, refits
// the marked items and sets the stems of the staff.
void CTrkBarEntry::RebeamAfterEntry (const TScoreContext& ctx, const TNoteEntry& entry)
{
    CBar* bar = m_trkBar.GetBar();
    if ((gPrefs.m_beam || entry.hadBeam) && bar != nullptr)
    {
        const int group = BeamGroupLength (bar->m_meter.m_botNum, bar->m_meter.m_beamPat[0], entry, ctx.m_valueIndex);
        InitAutoBeam (m_trkBar.GetScore(), m_trkBar, true, 0, false);
        AutoBeam (m_trkBar.m_track, TItemSV { entry.staff, entry.voice }, entry.clock - entry.clock % group, 0x7FFF);
        if (entry.tupletAtSlot || ! entry.chord)
            m_trkBar.UpdateMarkedItems (0);
        if (! entry.hadBeam)
            CTrkBarVoices (m_trkBar).SetStemDirections (entry.staff, false);
    }
    else
    {
        m_trkBar.UpdateMarkedItems (0);
        CTrkBarVoices (m_trkBar).SetStemDirections (entry.staff, false);
    }
}

// The length of the beam group the new note starts from: the meter's beat,
// or its first beam pattern group when the earlier notes of the voice are
// plain eighths (in a quarter meter) of the request's value; at least 1.
int CTrkBarEntry::BeamGroupLength (int botNum, int firstPattern, const TNoteEntry& entry, int requestValue)
{
    int group = botNum != 0 ? CLOCKS_PER_WHOLE / botNum : CLOCKS_PER_QUARTER;
    if (firstPattern != 0)
    {
        group = firstPattern * 240;
        CBarItem* other = nullptr;
        while (m_trkBar.GetNextNote (other, TItemSV { entry.staff, entry.voice }))
        {
            if (IsGraceHead (*other) || other->m_clock >= entry.clock)
                continue;
            const CRawHead& h = AsRawHead (*other);
            if ((h.GetValueIndex() != EIGHTH_NOTE_INDEX && botNum == 4)
                || (! entry.grace && h.GetValueIndex() != requestValue % NUM_NOTE_VALUES) || h.GetNumDots() > 0
                || (! entry.grace && GetTupletTop (*other) != 0))
            {
                group = CLOCKS_PER_QUARTER;
                break;
            }
        }
    }
    return std::max (1, group);
}

// With the cursor advancing, the request moves on to a clock and its slot.
void CTrkBarEntry::AdvanceCursor (TScoreContext& ctx, double clock)
{
    if (! gPrefs.m_advanceCursor)
        return;
    ctx.m_clock = clock;
    if (CBar* bar = m_trkBar.GetBar())
        ctx.m_hPos = bar->ClockToPos (static_cast<int> (ctx.m_clock), true);
}

// Adds the request's head to a note (see the header).
CBarItem* CTrkBarEntry::AddNoteToChord (CBarItem* note, TScoreContext* ctx, bool select)
{
    if (note == nullptr || ctx == nullptr)
        return nullptr;
    // The note grows by one head part.
    ctx->m_clock = note->m_clock;
    CBarItem* grown = m_trkBar.AddHeadParts (note, nullptr, 1);
    if (grown == nullptr)
        return nullptr;
    auto& chord = static_cast<CNote&> (*grown);
    const int n = chord.m_numParts - 1;
    THeadPart& part = *chord.GetPart (n);
    const THeadPart& first = *chord.GetPart (0);

    // The new part takes the request's staff, velocities, play length, staff
    // position and head type (a drum head of the first part wins).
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

    // The pending accidental spells the head (Alt treated as held), else the request does.
    if (gToolState.HasPendingAccidental())
    {
        const bool alt = gAltDown;
        gAltDown = true;
        chord.SpellHead (n, gToolState.GetPendingAccidental(), gToolState.m_bCautionary != 0, ctx->m_clef, ctx->m_key);
        gAltDown = alt;
        gToolState.ClearPendingAccidental();
    }
    else
        chord.SetHeadFromRaw (n, MakePlacement (*ctx), ctx->m_clef, ctx->m_key);

    // Grace state and stem from the request.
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

    // The request follows the note; its accidentals and tuplet are redone.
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
    const bool grace = ctx->m_grace != 0;
    const int value = ctx->m_valueIndex % NUM_NOTE_VALUES;
    const TItemSV sv { ctx->m_staff, ctx->m_voice };

    // The request's length, and how far later items move on for it.
    const double d = ToolDuration (value);
    double g = d;
    bool shifting = true;
    if (occupant != nullptr && ! gPrefs.m_bAutoVoice && ! grace)
    {
        shifting = false;
        g = ReplaceOccupant (*occupant, *ctx, value, d);
    }
    if (occupant == nullptr && ! grace)
        ctx->m_clock = PlaceInVoice (sv, ctx->m_clock, value, g, d, ctx->m_tupletTop != 0, ctx->m_hPos);
    if (gPrefs.m_space && ! grace && bar != nullptr)
        ctx->m_hPos = bar->ClockToPos (static_cast<int> (ctx->m_clock), true);
    if (! grace)
        MakeRoomForNote (sv, ctx->m_clock, shifting, g);

    CBarItem* created = CreateNote (*ctx, select);
    if (created == nullptr)
        return nullptr;
    auto& note = static_cast<CNote&> (*created);
    if (! grace)
    {
        if (CBarItem* tuplet = CTrkBarLayout (m_trkBar).FindLinkedItem (note, TNoteLink::TUPLET))
            tuplet->SetNeedsUpdate (true);
        return &note;
    }

    // A grace note is at least a half note; one at the start of the bar
    // stands left of the grace note already there.
    MakeGrace (note, *note.GetPart (0), note.GetVoice(), ctx->m_playLength);
    note.SetValueIndex (std::max (note.GetValueIndex(), HALF_NOTE_INDEX));
    if (note.m_clock == 0 && note.m_slot == 0)
    {
        CBarItem* next = &note;
        if (m_trkBar.GetNextNote (next, sv) && IsGraceHead (*next) && next->m_clock == 0)
            note.m_slot = static_cast<std::int16_t> (next->m_slot - GRACE_NEIGHBOUR_SHIFT);
    }
    return &note;
}

// Replaces the occupant of a new note's time in place: a note turns into
// rests, a rest goes and lends the request its clock and tuplet. Answers how
// far later items move on: the request's length, or for a replaced rest the
// note's value with the rest's dots and tuplet.
double CTrkBarEntry::ReplaceOccupant (CBarItem& occupant, TScoreContext& ctx, int valueIndex, double length)
{
    double shift = length;
    if (occupant.IsNote())
        NotesToRests (&occupant, static_cast<int> (length));
    else if (occupant.IsRest())
    {
        ctx.m_clock = occupant.m_clock;
        if (ctx.m_tupletTop == 0)
        {
            const CRawHead& rest = AsRawHead (occupant);
            shift = DottedDuration (valueIndex, rest.GetNumDots(), rest.m_tupletTop, rest.m_tupletBot);
            ctx.m_tupletTop = rest.m_tupletTop;
            ctx.m_tupletBot = rest.m_tupletBot;
        }
        occupant.m_flags |= BAR_ITEM_DELETED;
    }
    return shift;
}

// Clears a new note's clock in its voice: rests at or over the clock go (with
// rest filling on); when shifting, later items move on by their own value
// times their tuplet, or by the shift for items without a head.
void CTrkBarEntry::MakeRoomForNote (TItemSV sv, double clock, bool shifting, double shift)
{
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
            item->m_clock = static_cast<std::int16_t> (item->m_clock + (h != 0 ? h : static_cast<int> (shift)));
        }
    }
}

// Makes the note record of the request at its clock, marked (and selected
// when asked): its head from the request, spelled by a pending accidental
// (drum notes keep the placement's head), its stem, and on tablature the
// requested pitch with the plain head.
CBarItem* CTrkBarEntry::CreateNote (const TScoreContext& ctx, bool select)
{
    CBarItem* created = m_trkBar.CreateItem (NOTE_OBJ, static_cast<int> (std::lround (ctx.m_clock)));
    if (created == nullptr)
        return nullptr;
    auto& note = static_cast<CNote&> (*created);
    TPlacement placement = MakePlacement (ctx);
    placement.clock = static_cast<int> (std::lround (ctx.m_clock));
    note.InitFromPlacement (placement);
    note.SetMarked (true);
    note.m_tupletTop = static_cast<std::uint8_t> (ctx.m_tupletTop);
    note.m_tupletBot = static_cast<std::uint8_t> (ctx.m_tupletBot);
    note.SetRhythmFlag (CRawHead::HAS_TUPLET, ctx.m_tupletTop != 0);
    note.SetLink (CRawNote::SLUR_IN, false);
    note.SetLink (CRawNote::SLUR_OUT, false);
    if (ctx.m_staff > 2)
        note.SetMute (true);
    if (select)
        note.SetSelected (true);

    CTrack* track = m_trkBar.GetTrack();
    const bool drum = track != nullptr && track->IsDrumTrack();
    if (! drum)
    {
        note.SetHeadFromRaw (0, placement, ctx.m_clef, ctx.m_key);
        if (gToolState.HasPendingAccidental())
        {
            const bool alt = gAltDown;
            gAltDown = false;
            note.SpellHead (0, gToolState.GetPendingAccidental(), gToolState.m_bCautionary != 0, ctx.m_clef, ctx.m_key);
            gAltDown = alt;
        }
    }

    SetStemFromRequest (note, ctx.m_stemDir);
    THeadPart& part = *note.GetPart (0);
    if (track != nullptr && track->IsTablature() && ctx.m_headType == 0)
    {
        part.m_pitch = static_cast<std::uint8_t> (std::clamp (ctx.m_pitch, 0, 127));
        part.m_flags = static_cast<std::uint8_t> (part.m_flags & 0x03);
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

    // The first note keeps its outgoing slur when the new note outlasts it.
    auto& firstNote = static_cast<CRawNote&> (*note);
    const bool keepSlurOut = firstNote.HasLink (CRawNote::SLUR_OUT) && firstNote.GetDuration() <= newDuration;

    CBarItem* first = nullptr;
    CBarItem* current = note;
    while (current != nullptr)
    {
        auto& raw = static_cast<CRawNote&> (*current);
        const double end = raw.GetEndClock();
        const int staff = raw.GetPart (0) != nullptr ? raw.GetPart (0)->GetStaff() : raw.GetStaff();

        // What hangs on the note is refitted or dropped.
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

        // A note that ended before the new one's end takes the next with it.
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
    CTrack* track = m_trkBar.GetTrack();
    const bool grace = ctx->m_grace != 0;

    // Ctrl enters into the neighbouring voice.
    gInsertClock = static_cast<std::int16_t> (static_cast<int> (ctx->m_clock));
    const TVoiceState saved = SaveVoice (*ctx);
    if (gCtrlDown)
    {
        ctx->m_voice = ctx->m_voice == 0 ? 1 : 0;
        ctx->m_filterVoice = ctx->m_voice;
    }
    const TItemSV sv { ctx->m_staff, std::clamp (ctx->m_voice, 0, 7) };
    const int value = ctx->m_valueIndex % NUM_NOTE_VALUES;

    const double d = PlaceRest (*ctx, sv, value, grace);
    const int clock = static_cast<int> (std::lround (ctx->m_clock));
    ShiftLaterItems (sv, clock, d);
    CBarItem* rest = CreateRest (*ctx, sv, clock, select);
    if (rest == nullptr)
    {
        RestoreVoice (*ctx, saved);
        return false;
    }
    const bool tupletFound = ! grace && RefitRestTuplet (*rest, sv);
    if (gPrefs.m_rests && (track == nullptr || ! track->IsTablature()))
        CTrkBarRests (m_trkBar).FillRests (sv, clock, false, true);
    if (! grace && ctx->m_tupletTop != 0 && ! CompleteTupletAtSlot (ctx, ctx->m_hPos, sv))
    {
        RestoreVoice (*ctx, saved);
        return false;
    }

    m_trkBar.RecalcClocks (nullptr, nullptr);
    if (gPrefs.m_space)
        CTrkBarLayout (m_trkBar).ArrangeItems (0);
    if (tupletFound)
        m_trkBar.UpdateMarkedItems (0);
    AdvanceCursor (*ctx, clock + d);
    if (gCtrlDown)
    {
        CTrkBarVoices (m_trkBar).SetStemDirections (sv.staff, false);
        RestoreVoice (*ctx, saved);
    }
    return true;
}

// Where a new rest goes and how long it is: a head at the clicked slot is
// replaced (a note lends its dots and tuplet to a plain request), otherwise
// the note placement rules set the clock. Answers the rest's length.
double CTrkBarEntry::PlaceRest (TScoreContext& ctx, TItemSV sv, int valueIndex, bool grace)
{
    double d = ToolDuration (valueIndex);
    CBarItem* occupant = nullptr;
    if (ctx.m_clickPos >= -CLICK_RANGE && ctx.m_clickPos <= CLICK_RANGE)
        occupant = CTrkBarSearch (m_trkBar).FindHeadAtSlot (sv, ctx.m_hPos, GetTolerance (true, false), false);
    if (occupant != nullptr)
    {
        const CRawHead& head = AsRawHead (*occupant);
        if (occupant->IsNote() && ctx.m_tupletTop == 0)
        {
            ctx.m_tupletTop = head.m_tupletTop;
            ctx.m_tupletBot = head.m_tupletBot;
            d = DottedDuration (valueIndex, head.GetNumDots(), head.m_tupletTop, head.m_tupletBot);
        }
        ctx.m_clock = occupant->m_clock;
        occupant->m_flags |= BAR_ITEM_DELETED;
    }
    else if (! grace)
        ctx.m_clock = PlaceInVoice (sv, ctx.m_clock, valueIndex, d, d, ctx.m_tupletTop != 0, ctx.m_hPos);
    return d;
}

// Items of the voice at or after a new rest's clock move on by its length;
// rests among them go.
void CTrkBarEntry::ShiftLaterItems (TItemSV sv, int clock, double length)
{
    CBarItem* item = nullptr;
    while (m_trkBar.GetNextItem (item, sv))
        if (item->m_clock >= clock)
        {
            if (item->IsRest())
                item->m_flags |= BAR_ITEM_DELETED;
            else
                item->m_clock = static_cast<std::int16_t> (item->m_clock + static_cast<int> (length));
        }
}

// Makes the rest record of the request at a clock, marked (and selected when
// asked), with the request's tuplet; hidden on tablature.
CBarItem* CTrkBarEntry::CreateRest (const TScoreContext& ctx, TItemSV sv, int clock, bool select)
{
    CBarItem* created = m_trkBar.CreateItem (REST_OBJ, clock);
    if (created == nullptr)
        return nullptr;
    auto& rest = static_cast<CRest&> (*created);
    TPlacement placement = MakePlacement (ctx);
    placement.clock = clock;
    placement.voice = sv.voice;
    placement.noteValue = ctx.m_valueIndex % NUM_NOTE_VALUES + NUM_NOTE_VALUES;
    rest.InitFromPlacement (placement);
    rest.m_tupletTop = static_cast<std::uint8_t> (ctx.m_tupletTop);
    rest.m_tupletBot = static_cast<std::uint8_t> (ctx.m_tupletBot);
    rest.SetRhythmFlag (CRawHead::HAS_TUPLET, ctx.m_tupletTop != 0);
    rest.SetMarked (true);
    if (select)
        rest.SetSelected (true);
    CTrack* track = m_trkBar.GetTrack();
    if (track != nullptr && track->IsTablature())
        rest.SetHidden (true);
    return &rest;
}

// The tuplet at a new rest's slot goes when a beamed short rest reaches its
// end, else is refitted; whether there was one.
bool CTrkBarEntry::RefitRestTuplet (CBarItem& rest, TItemSV sv)
{
    CBarItem* tuplet = CTrkBarSearch (m_trkBar).FindTupletAtSlot (rest.m_slot, sv);
    if (tuplet == nullptr)
        return false;
    const auto& head = static_cast<const CRest&> (rest);
    const double plain = gNoteDurations[std::clamp (head.GetValueIndex(), 0, NUM_NOTE_VALUES - 1)];
    if (gPrefs.m_beam && head.GetValueIndex() > QUARTER_NOTE_INDEX
        && std::lround (head.GetEndClock()) >= tuplet->m_clock + GetTupletBot (*tuplet) * plain)
        tuplet->m_flags |= BAR_ITEM_DELETED;
    else
        tuplet->SetNeedsUpdate (true);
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
    CBarItem* first = FindFirstTupletMember (sv, startClock, actual);

    // A first member off the group grid leaves things as they are.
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

    const int end = first->m_clock + static_cast<int> (std::lround (GetHeadDuration (*first) * actual));
    const TTupletMembers members = CollectTupletMembers (*first, sv, end);
    if (tuplet != nullptr)
    {
        tuplet->SetRecordInt16 (TieTypeField::END_SLOT, members.last->m_slot);
        return true;
    }
    TTupletInfo info;
    info.voice = sv.voice;
    info.staff = sv.staff;
    info.endStaff = sv.staff;
    info.top = actual;
    info.bottom = normal;
    info.clock = first->m_clock;
    info.slot = first->m_slot;
    info.endSlot = members.count == 1 && bar != nullptr ? bar->ClockToPos (end, true) : members.last->m_slot;
    info.valueIndex = AsRawHead (*first).GetValueIndex();
    return CreateTuplet (info) != nullptr;
}

// The first head of the voice at a tuplet's start clock carrying its actual
// count, or null.
CBarItem* CTrkBarEntry::FindFirstTupletMember (TItemSV sv, int startClock, int actual)
{
    CBarItem* head = nullptr;
    while (m_trkBar.GetNextHead (head, sv))
        if (head->m_clock == startClock && GetTupletTop (*head) == actual)
            return head;
    return nullptr;
}

// The heads of a tuplet group: the first member and the plain heads after it
// that end by the group's end clock, at most MAX_TUPLET_ITEMS.
CTrkBarEntry::TTupletMembers CTrkBarEntry::CollectTupletMembers (CBarItem& first, TItemSV sv, int end)
{
    TTupletMembers members { &first, 1 };
    CBarItem* head = &first;
    while (m_trkBar.GetNextHead (head, sv) && members.count < MAX_TUPLET_ITEMS)
    {
        if (IsGraceHead (*head))
            continue;
        if (std::lround (AsRawHead (*head).GetEndClock()) > end)
            break;
        members.last = head;
        ++members.count;
    }
    return members;
}

// Makes a tuplet item over its members (see the header).
CBarItem* CTrkBarEntry::CreateTuplet (const TTupletInfo& info)
{
    CBarItem* tuplet = m_trkBar.CreateItem (TUPLET_OBJ, info.clock);
    if (tuplet == nullptr)
        return nullptr;
    tuplet->IBarItem (info.voice, info.clock, info.slot);
    tuplet->SetStaff (info.staff);
    tuplet->SetEnd (0, info.endSlot);
    if (gTupletLinks.initFromInfo != nullptr)
        gTupletLinks.initFromInfo (*tuplet, info);
    if (gTupletLinks.updateMembers != nullptr)
    {
        // The members' new clocks reorder the buffer: the tuplet is found
        // again by a mark rather than trusted where it was.
        tuplet->SetMarked (true);
        gTupletLinks.updateMembers (m_trkBar, *tuplet);
        CBarItem* found = nullptr;
        for (CBarItem* cursor = nullptr; found == nullptr && m_trkBar.GetNextItemOfType (cursor, TUPLET_OBJ, TItemSV { -1, -1 });)
            if (cursor->IsMarked())
                found = cursor;
        if (found == nullptr)
            return nullptr;
        tuplet = found;
        tuplet->SetMarked (false);
    }
    if (gTupletLinks.fitToNotes != nullptr)
        gTupletLinks.fitToNotes (m_trkBar, *tuplet, gEngraver.tupletSide);
    return tuplet;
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
