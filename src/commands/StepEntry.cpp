#include "commands/StepEntry.h"

#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TScoreContext.h"
#include "items/CTieJoin.h"
#include "items/CTrkBarRepair.h"
#include "notation/AutoBeam.h"
#include "notation/CNote.h"
#include "notation/CRawHead.h"
#include "notation/CTrkBarEntry.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "music/NoteNames.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "model/items/TSoundMap.h"
#include "notation/TNoteMark.h"
#include "notation/TPlacement.h"
#include "notation/TToolState.h"
#include "notation/TTupletInfo.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr int WHOLE_STEP_BASE = 3840;       // the double whole note
    constexpr int END_OF_BAR_CLOCK = 0x7FFF;
    // Articulation mark codes start here; their playback is the track's
    // articulation entry of the code less this.
    constexpr int FIRST_ARTICULATION_CODE = 16;

    // The nominal length of a measure, clocks (1920 when it has none).
    int NominalLength (CScore& score, int bar)
    {
        const CBar* measure = score.GetBar (bar);
        const int length = measure != nullptr ? measure->m_meter.m_barClocks : 0;
        return length > 0 ? length : CLOCKS_PER_WHOLE;
    }

    // The live note or rest (not a grace note) of a staff/voice at a clock;
    // notesOnly skips rests.
    CBarItem* HeadAtClock (CTrkBar& trkBar, TItemSV sv, int clock, bool notesOnly)
    {
        CBarItem* item = nullptr;
        while (trkBar.GetNextHead (item, sv))
            if (item->m_clock == clock && ! IsGraceHead (*item) && (! notesOnly || item->IsNote()))
                return item;
        return nullptr;
    }

    // Where an entry at a slot begins: the end of the last note or rest of
    // the staff/voice left of the slot when it ends by the slot's clock,
    // else the slot's clock rounded down to the beat.
    int InsertClockAt (CTrkBar& trkBar, TItemSV sv, int slotClock)
    {
        int end = -1;
        CBarItem* item = nullptr;
        while (trkBar.GetNextHead (item, sv))
        {
            if (IsGraceHead (*item) || item->m_clock >= slotClock)
                continue;
            const int itemEnd = item->m_clock + static_cast<int> (GetHeadDuration (*item));
            if (itemEnd <= slotClock)
                end = std::max (end, itemEnd);
        }
        if (end >= 0)
            return end;
        const int beat = std::max (1, trkBar.GetBeatLength());
        return slotClock - slotClock % beat;
    }

    // Makes the time from clock to end of a staff/voice free: notes and rests
    // that start in it go, and so does a rest that covers the clock.
    void ClearSpan (CTrkBar& trkBar, TItemSV sv, int clock, int end)
    {
        CBarItem* item = nullptr;
        while (trkBar.GetNextHead (item, sv))
        {
            if (IsGraceHead (*item))
                continue;
            const int itemEnd = item->m_clock + static_cast<int> (GetHeadDuration (*item));
            const bool starts = item->m_clock >= clock && item->m_clock < end;
            const bool coversRest = item->IsRest() && item->m_clock < clock && itemEnd > clock;
            if (starts || coversRest)
                item->m_flags |= BAR_ITEM_DELETED;
        }
    }

    // The stem setting of entered notes: the preference, or the track's
    // setting for the voice.
    int StepStemDir (const CTrack* track, int voice)
    {
        if (gPrefs.m_stepStemDir != 0 || track == nullptr)
            return gPrefs.m_stepStemDir;
        return track->GetStemDir (std::max (voice, 0));
    }

    // The pitch a head is entered at: raised by the track's transposition
    // when the score is shown transposed (not on drum or tablature tracks).
    int EnteredPitch (CScore& score, const CTrack* track, int pitch)
    {
        if (gPrefs.m_stepTranspose && score.m_settings.transposed && track != nullptr && ! track->IsDrumTrack()
            && ! track->IsTablature())
            pitch += track->GetTransposition();
        return std::clamp (pitch, 0, 127);
    }

    // The request of one staff of an entry: the context's insertion fields
    // from the step settings at the insert clock.
    struct TStepRequest
    {
        int track = 0;
        int bar = 0;
        int staff = 0;
        int voice = 0;
        int clock = 0;
        int duration = 0;
        int sounding = 0;
        int spelling = 0;
        bool grace = false;     // a grace note: it takes no time of the measure
        int accidental = 0;
        bool cautionary = false;
    };

    // The heads of a chord that lie on a staff.
    std::vector<TStepHead> HeadsOfStaff (const TStepChord& chord, int staff)
    {
        std::vector<TStepHead> heads;
        const int count = std::clamp (static_cast<int> (chord.count), 0, TStepChord::MAX_HEADS);
        for (int k = 0; k < count; ++k)
            if ((chord.heads[k].staff != 0 ? 1 : 0) == staff)
                heads.push_back (chord.heads[k]);
        return heads;
    }

    // The velocities and sounding length a head part takes from its chord head.
    void FillPart (THeadPart& part, const TStepHead& head, int sounding, int staff)
    {
        part.m_onVelocity = static_cast<std::uint8_t> (gPrefs.m_stepVelocityAsPlayed ? head.velocity
                                                                                     : std::clamp (gPrefs.m_stepVelocity, 0, 127));
        part.m_offVelocity = static_cast<std::uint8_t> (gPrefs.m_stepVelocityAsPlayed ? head.releaseVelocity : 64);
        part.m_clocks = static_cast<std::uint16_t> (std::clamp (sounding, 0, 65535));
        part.m_slide = static_cast<std::uint8_t> ((part.m_slide & 0x1F) | ((staff & 7) << THeadPart::STAFF_SHIFT));
        if (gPrefs.m_leaveHilighted)
            part.m_flags = static_cast<std::uint8_t> (part.m_flags | THeadPart::SELECTED);
    }

    // The typed pitch written on the letter that the note box's accidental
    // alters into it (A flat, not G sharp); a pitch the accidental cannot
    // spell (a natural on a black key) keeps the key's spelling.
    void WriteWithAccidental (CNote& note, const TStepRequest& request, const TScoreContext& ctx)
    {
        THeadPart* head = note.GetPart (0);
        if (request.accidental == ACC_NONE || head == nullptr)
            return;
        const TSpelledPitch spelled = SpellPitchWithAccidental (ctx.m_pitch, ctx.m_key, request.accidental);
        if (spelled.accidental != request.accidental)
            return;
        const int plain = ctx.m_pitch - gAccidentalOffset[spelled.accidental];
        head->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (plain, ctx.m_clef, 0), -128, 127));
        note.SpellHead (0, request.accidental, request.cautionary, ctx.m_clef, ctx.m_key);
    }

    // The insertion context of a request: clock, slot, staff, voice, the
    // clef and key there and the step settings.
    TScoreContext MakeContext (CScore& score, CTrkBar& trkBar, const TStepRequest& request, int pitch)
    {
        TScoreContext ctx = score.GetContext();
        ctx.m_staff = request.staff;
        ctx.m_voice = request.voice;
        ctx.m_filterStaff = request.staff;
        ctx.m_filterVoice = request.voice;
        ctx.m_clock = request.clock;
        CBar* bar = score.GetBar (request.bar);
        ctx.m_hPos = bar != nullptr ? bar->ClockToPos (request.clock, true) : 0;
        CTrkBarKeys (trkBar).GetClefAndKey (ctx.m_hPos, request.staff, ctx.m_clef, ctx.m_key, nullptr);
        ctx.m_valueIndex = NormaliseNoteValue (gToolState.m_noteCell);
        ctx.m_grace = gToolState.m_bGrace;
        ctx.m_tupletTop = gToolState.m_tupletNum;
        ctx.m_tupletBot = gToolState.m_tupletIn;
        ctx.m_duration = request.duration;
        ctx.m_playLength = request.sounding;
        ctx.m_pitch = pitch;
        ctx.m_pitchGiven = 1;
        ctx.m_clickPos = 0;
        ctx.m_accidental = std::clamp (request.spelling, 0, 2);
        ctx.m_headType = 0;
        ctx.m_onVelocity = std::clamp (gPrefs.m_stepVelocity, 0, 127);
        ctx.m_offVelocity = 64;
        ctx.m_stemDir = StepStemDir (trkBar.GetTrack(), request.voice);
        return ctx;
    }

    // A new note of the request's heads at its clock; null when a record
    // could not be made.
    CBarItem* CreateStepNote (CScore& score, CTrkBar& trkBar, const TStepRequest& request, const std::vector<TStepHead>& heads)
    {
        const CTrack* track = trkBar.GetTrack();
        TScoreContext ctx = MakeContext (score, trkBar, request, EnteredPitch (score, track, heads.front().pitch));
        CBarItem* created = trkBar.CreateItem (NOTE_OBJ, request.clock);
        if (created == nullptr)
            return nullptr;
        auto& note = static_cast<CNote&> (*created);
        TPlacement placement;
        placement.voice = request.voice;
        placement.clock = request.clock;
        placement.slot = ctx.m_hPos;
        placement.staff = request.staff;
        placement.noteValue = ctx.m_valueIndex;
        placement.numDots = gToolState.m_dots;
        placement.tupletTop = ctx.m_tupletTop;
        placement.tupletBot = ctx.m_tupletBot;
        placement.pitch = ctx.m_pitch;
        placement.accidental = ctx.m_accidental;
        placement.grace = ctx.m_grace != 0;
        placement.stemMode = ctx.m_stemDir;
        placement.onVelocity = ctx.m_onVelocity;
        placement.offVelocity = ctx.m_offVelocity;
        placement.clocks = request.sounding;
        note.InitFromPlacement (placement);
        note.m_slot = static_cast<std::int16_t> (ctx.m_hPos);
        note.m_tupletTop = static_cast<std::uint8_t> (ctx.m_tupletTop);
        note.m_tupletBot = static_cast<std::uint8_t> (ctx.m_tupletBot);
        note.SetRhythmFlag (CRawHead::HAS_TUPLET, ctx.m_tupletTop != 0);
        note.SetHeadFromRaw (0, placement, ctx.m_clef, ctx.m_key);
        if (heads.front().pitch == ctx.m_pitch && track != nullptr && ! track->IsDrumTrack() && ! track->IsTablature())
            WriteWithAccidental (note, request, ctx);
        note.SetMarked (true);

        CBarItem* grown = &note;
        CTrkBarEntry entry (trkBar);
        for (std::size_t k = 1; k < heads.size() && grown != nullptr; ++k)
        {
            ctx.m_pitch = EnteredPitch (score, track, heads[k].pitch);
            grown = entry.AddNoteToChord (grown, &ctx, false);
        }
        return grown;
    }

    // A grace note stands before the note that follows it in time: the note
    // just made at its clock (placed before every record of that clock) is
    // moved behind the grace notes of its staff and voice that stand there,
    // so that a grace typed after a grace follows it and the note typed
    // after the graces ends them. The moved record is fresh and linked to
    // nothing yet; the records it passes keep their order.
    CBarItem* PlaceAfterGraces (CBarItem& created, const TItemSV sv)
    {
        std::uint8_t* const start = created.GetBytes();
        std::uint8_t* end = start + created.GetRecordSize();
        for (;;)
        {
            auto& next = *reinterpret_cast<CBarItem*> (end);
            if (next.m_type == EOB_OBJ || next.GetRecordSize() <= 0 || next.m_clock != created.m_clock || next.IsDeleted()
                || next.m_type != NOTE_OBJ || ! next.IsGrace() || next.GetStaff() != sv.staff || next.GetVoice() != sv.voice)
                break;
            end += next.GetRecordSize();
        }
        const int length = created.GetRecordSize();
        if (end == start + length)
            return &created;
        std::rotate (start, start + length, end);
        return reinterpret_cast<CBarItem*> (end - length);
    }

    // Gives each head part of a note the velocities, length, staff and
    // selection of the chord head of its pitch.
    void FillNoteParts (CScore& score, CRawNote& note, const std::vector<TStepHead>& heads, int sounding, int staff)
    {
        const CTrack* track = nullptr;
        if (CTrkBar* trkBar = score.GetContext().GetTrkBar (score))
            track = trkBar->GetTrack();
        for (int n = 0; n < note.m_numParts; ++n)
        {
            THeadPart& part = *note.GetPart (n);
            for (const TStepHead& head : heads)
                if (EnteredPitch (score, track, head.pitch) == part.m_pitch)
                {
                    FillPart (part, head, sounding, staff);
                    break;
                }
        }
        if (gPrefs.m_leaveHilighted)
            note.SetSelected (true);
    }

    // Adds the heads of the chord that the note at the clock lacks; heads it
    // has are selected with "LeaveHilighted". The note where it now lies, or
    // null when it could not grow.
    CBarItem* ExtendNote (CScore& score, CTrkBar& trkBar, CBarItem& existing, const TStepRequest& request,
                          const std::vector<TStepHead>& heads)
    {
        const CTrack* track = trkBar.GetTrack();
        std::vector<TStepHead> added;
        auto& note = static_cast<CRawNote&> (existing);
        for (const TStepHead& head : heads)
        {
            const int pitch = EnteredPitch (score, track, head.pitch);
            bool present = false;
            for (int n = 0; n < note.m_numParts; ++n)
            {
                THeadPart& part = *note.GetPart (n);
                if (part.m_pitch != pitch)
                    continue;
                present = true;
                if (gPrefs.m_leaveHilighted)
                {
                    part.m_flags = static_cast<std::uint8_t> (part.m_flags | THeadPart::SELECTED);
                    note.SetSelected (true);
                }
            }
            if (! present)
                added.push_back (head);
        }
        CBarItem* grown = &existing;
        CTrkBarEntry entry (trkBar);
        for (const TStepHead& head : added)
        {
            TScoreContext ctx = MakeContext (score, trkBar, request, EnteredPitch (score, track, head.pitch));
            grown = entry.AddNoteToChord (grown, &ctx, false);
            if (grown == nullptr)
                return nullptr;
            auto& chord = static_cast<CRawNote&> (*grown);
            for (int n = 0; n < chord.m_numParts; ++n)
                if (chord.GetPart (n)->m_pitch == ctx.m_pitch)
                    FillPart (*chord.GetPart (n), head, request.sounding, request.staff);
        }
        return grown;
    }

    // Attaches the articulation armed in the note tools to a new note, with
    // the track's playback of it; the note where it now lies (it stays as
    // it was when its record cannot grow).
    CBarItem* AttachArmedMark (CTrkBar& trkBar, CBarItem& note)
    {
        TNoteMark mark = TNoteMark::Make();
        mark.SetSymbol (gToolState.m_stepArticulation, 0);
        const int articulation = gToolState.m_stepArticulation - FIRST_ARTICULATION_CODE;
        if (const CTrack* track = trkBar.GetTrack(); track != nullptr && articulation >= 0 && articulation < TSoundMap::NUM_ENTRIES)
        {
            TSoundMap map {};
            track->GetArticulationMap (map);
            mark.m_playback = map.m_entries[articulation];
        }
        CRawHead* grown = AsRawHead (note).ToggleMark (*trkBar.GetItems(), mark);
        return grown != nullptr ? static_cast<CBarItem*> (grown) : &note;
    }

    // Adds every selected head part of a note to the score's selection.
    void SelectMarkedParts (CScore& score, CTrkBar& trkBar, CBarItem& item)
    {
        auto& note = static_cast<CRawNote&> (item);
        for (int n = 0; n < note.m_numParts; ++n)
            if (note.GetPart (n)->IsSelected())
                CSelect::Of (score).AddItem (&item, n, &trkBar, true);
    }

    // Joins the notes and rests of the setting's tuplet that the entry
    // completed into one tuplet: the group since the last beat up to the
    // clock, when it has more than one member and one is an eighth or
    // longer. False when the tuplet could not be made.
    bool CompleteStepTuplet (CTrkBar& trkBar, TItemSV sv, int clock, int top, int bottom)
    {
        if (top == 0 || clock % CLOCKS_PER_QUARTER == 0)
            return true;
        std::vector<CBarItem*> members;
        bool longEnough = false;
        CBarItem* tuplet = nullptr;
        CBarItem* item = nullptr;
        while (trkBar.GetNextItem (item, sv))
        {
            if (item->m_clock > clock)
                break;
            if (item->m_type == TUPLET_OBJ)
            {
                tuplet = item;
                continue;
            }
            if (! item->IsNoteOrRest() || IsGraceHead (*item))
                continue;
            if (item->m_clock % CLOCKS_PER_QUARTER == 0)
            {
                members.clear();
                longEnough = false;
                if (tuplet != nullptr && tuplet->m_clock < item->m_clock)
                    tuplet = nullptr;
            }
            if (GetTupletTop (*item) == top)
            {
                members.push_back (item);
                longEnough = longEnough || AsRawHead (*item).GetValueIndex() <= EIGHTH_NOTE_INDEX;
            }
        }
        if (members.size() < 2 || ! longEnough)
            return true;
        if (tuplet != nullptr)
            tuplet->m_flags |= BAR_ITEM_DELETED;
        TTupletInfo info;
        info.top = top;
        info.bottom = bottom;
        CalcTupletInfo (members.data(), static_cast<int> (members.size()), info);
        if (CTrkBarEntry (trkBar).CreateTuplet (info) == nullptr)
            return false;
        trkBar.RecalcClocks (nullptr, nullptr);
        return true;
    }

    // Beams a staff/voice of a track-bar again from the beat of a clock on,
    // with the stem preference standing in for the track's while it runs.
    void BeamFrom (CScore& score, CTrkBar& trkBar, TItemSV sv, int clock)
    {
        if (! gPrefs.m_beam)
        {
            trkBar.UpdateMarkedItems (0);
            return;
        }
        CTrack* track = trkBar.GetTrack();
        const int beat = std::max (1, trkBar.GetBeatLength());
        InitAutoBeam (&score, trkBar, true, 0, false);
        AutoBeam (track != nullptr ? trkBar.m_track : 0, sv, clock - clock % beat, END_OF_BAR_CLOCK);
        trkBar.UpdateMarkedItems (0);
    }

    // Moves from a clock past the end of a measure into the following ones:
    // each one reached has its track-bar saved, a measure is appended at the
    // end of the score. The measure reached and the clock in it; false when
    // a measure could not be appended.
    bool MoveOn (CScore& score, CScoreTask& task, int track, int& bar, int& clock, bool repaintAppended)
    {
        while (clock >= NominalLength (score, bar))
        {
            clock -= NominalLength (score, bar);
            if (bar >= score.GetNumBars() - 1)
            {
                if (score.AppendBar() == nullptr)
                    return false;
                ++bar;
                task.SaveTrkBar (track, bar);
                if (repaintAppended)
                    task.AddUpdateTrkBar (track, bar);
                continue;
            }
            task.SaveTrkBar (track, bar + 1);
            task.AddUpdateTrkBar (track, bar + 1);
            ++bar;
        }
        return true;
    }

    // The request's track-bar made current, with the time of the entry
    // cleared in its staff and voice for a new item; null without one.
    CTrkBar* OpenRequestTrkBar (CScore& score, const TStepRequest& request, bool insertNew)
    {
        CTrkBar* trkBar = score.GetTrkBar (request.track, request.bar);
        if (trkBar == nullptr)
            return nullptr;
        trkBar->LinkChain();
        if (insertNew && ! request.grace)
            ClearSpan (*trkBar, TItemSV { request.staff, request.voice }, request.clock, request.clock + request.duration);
        return trkBar;
    }

    // Keeps "Rests" and "AdvanceCursor" off while it lives and gives them
    // back however the entry ends.
    struct TRestEntryPrefs
    {
        bool rests = gPrefs.m_rests;
        bool advance = gPrefs.m_advanceCursor;
        TRestEntryPrefs()
        {
            gPrefs.m_rests = false;
            gPrefs.m_advanceCursor = false;
        }
        ~TRestEntryPrefs()
        {
            gPrefs.m_rests = rests;
            gPrefs.m_advanceCursor = advance;
        }
        TRestEntryPrefs (const TRestEntryPrefs&) = delete;
        TRestEntryPrefs& operator= (const TRestEntryPrefs&) = delete;
    };

    // A tie left waiting by the note before (the tie key pressed after it)
    // ends on the entered note: the note before's track-bar is saved for
    // undo first, and the measures' reach is recomputed for a tie that now
    // crosses a barline.
    void JoinWaitingTies (CScore& score, CScoreTask& task, CTrkBar& trkBar, CBarItem& note)
    {
        CTieJoin join (trkBar, note);
        CTrkBar* before = join.PreviousTrkBar();
        if (before == nullptr)
            return;
        task.SaveTrkBar (*before);
        trkBar.LinkChain();
        if (join.Join() > 0 && before != &trkBar)
            score.RecalcBars();
        trkBar.LinkChain();
    }

    // Enters the heads of one staff: a new note, or heads added to the note
    // at the clock; then stems, rests, clocks, spacing, beams and tuplets.
    bool EnterStaff (CScore& score, CScoreTask& task, const TStepRequest& request, const std::vector<TStepHead>& heads,
                     bool insertNew)
    {
        CTrkBar* trkBar = OpenRequestTrkBar (score, request, insertNew);
        if (trkBar == nullptr)
            return false;
        const TItemSV sv { request.staff, request.voice };

        bool newNote = insertNew;
        CBarItem* note = nullptr;
        if (! insertNew)
        {
            CBarItem* existing = HeadAtClock (*trkBar, sv, request.clock, false);
            if (existing != nullptr && existing->IsRest())
                existing->m_flags |= BAR_ITEM_DELETED;
            if (existing != nullptr && existing->IsNote())
            {
                note = ExtendNote (score, *trkBar, *existing, request, heads);
                if (note == nullptr)
                    return false;
            }
            else
                newNote = true;     // no note to join: a new one, as for a rest there
        }
        if (newNote)
        {
            note = CreateStepNote (score, *trkBar, request, heads);
            if (note == nullptr)
                return false;
            note = PlaceAfterGraces (*note, sv);
            FillNoteParts (score, static_cast<CRawNote&> (*note), heads, request.sounding, request.staff);
            if (gToolState.m_bStepArticulation != 0)
                note = AttachArmedMark (*trkBar, *note);
        }
        if (gPrefs.m_leaveHilighted)
            SelectMarkedParts (score, *trkBar, *note);
        JoinWaitingTies (score, task, *trkBar, *note);

        static_cast<CRawNote&> (*note).SetStemDir (StepStemDir (trkBar->GetTrack(), request.voice), false);
        if (gPrefs.m_stepStemDir == 0)
            CTrkBarVoices (*trkBar).SetStemDirections (request.staff, true);

        CTrkBarRests (*trkBar).FillRests (sv, request.clock, false, false);
        trkBar->RecalcClocks (nullptr, nullptr);
        CTrkBarKeys (*trkBar).RedoAccidentals();
        if (gPrefs.m_space)
        {
            task.AddUpdateSystem (score.GetContext().m_system);
            score.RespaceBar (request.bar);
        }
        BeamFrom (score, *trkBar, sv, request.clock);
        return CompleteStepTuplet (*trkBar, sv, request.clock, gToolState.m_tupletNum, gToolState.m_tupletIn);
    }

    // Splits a note that runs past its measure into tied notes over the
    // following ones (already saved by MoveOn), with rests after it and beams.
    void SplitOverBarLines (CScore& score, const TStepRequest& request)
    {
        CTrkBar* trkBar = score.GetTrkBar (request.track, request.bar);
        if (trkBar == nullptr || request.grace || request.clock + request.duration <= trkBar->GetBarLength())
            return;
        // The ties now reach into later measures, which the measures' spans
        // must know before the next layout.
        struct TRecalcAfter
        {
            CScore& score;
            ~TRecalcAfter() { score.RecalcBars(); }
        } recalc { score };
        for (int staff = 0; staff < 2; ++staff)
        {
            const TItemSV sv { staff, request.voice };
            CBarItem* note = HeadAtClock (*trkBar, sv, request.clock, true);
            if (note == nullptr)
                continue;
            trkBar->LinkChain();
            CTrkBarRepair (*trkBar).FitItemToBar (note);
            int end = request.clock + request.duration;
            for (int bar = request.bar + 1; end > NominalLength (score, bar - 1) && bar < score.GetNumBars(); ++bar)
            {
                end -= NominalLength (score, bar - 1);
                CTrkBar* next = score.GetTrkBar (request.track, bar);
                if (next == nullptr)
                    break;
                next->LinkChain();
                CTrkBarRests (*next).FillRests (sv, std::min (end, NominalLength (score, bar)), false, false);
                next->RecalcClocks (nullptr, nullptr);
                BeamFrom (score, *next, sv, 0);
            }
            trkBar->LinkChain();
            BeamFrom (score, *trkBar, sv, request.clock);
        }
    }

    // Enters a rest of the step settings at the request's clock.
    bool EnterRest (CScore& score, const TStepRequest& request, bool insertNew)
    {
        CTrkBar* trkBar = OpenRequestTrkBar (score, request, insertNew);
        if (trkBar == nullptr)
            return false;
        const TItemSV sv { request.staff, request.voice };
        TScoreContext ctx = MakeContext (score, *trkBar, request, 60);
        ctx.m_valueIndex += NUM_NOTE_VALUES;
        ctx.m_accidental = 0;
        {
            const TRestEntryPrefs prefsOff;
            if (! CTrkBarEntry (*trkBar).InsertRest (&ctx, false))
                return false;
        }
        CTrkBarRests (*trkBar).FillRests (sv, request.clock + request.duration, false, true);
        return true;
    }
}

// Adds a head while there is room.
bool TStepChord::Add (int pitch, int velocity, int staff)
{
    if (count < 0 || count >= MAX_HEADS)
        return false;
    TStepHead& head = heads[count++];
    head.pitch = static_cast<std::uint8_t> (std::clamp (pitch, 0, 127));
    head.velocity = static_cast<std::uint8_t> (std::clamp (velocity, 0, 127));
    head.staff = static_cast<std::uint8_t> (staff != 0 ? 1 : 0);
    return true;
}

// A modulo that stays non-negative.
int NormaliseNoteValue (int value)
{
    return ((value % NUM_NOTE_VALUES) + NUM_NOTE_VALUES) % NUM_NOTE_VALUES;
}

// Base, dots and tuplet, truncated once at the end.
int StepDuration (int valueIndex, int dots, int tupletTop, int tupletBottom)
{
    const double base = static_cast<double> (WHOLE_STEP_BASE >> NormaliseNoteValue (valueIndex));
    double total = base;
    double addition = base;
    for (int k = 0; k < std::max (dots, 0); ++k)
    {
        addition /= 2.0;
        total += addition;
    }
    if (tupletTop != 0)
        total = total * tupletBottom / tupletTop;
    return static_cast<int> (total);
}

// The note tools' value, dots and tuplet.
int CurrentStepDuration()
{
    return StepDuration (gToolState.m_noteCell, gToolState.m_dots, gToolState.m_tupletNum, gToolState.m_tupletIn);
}

// Integer rounding as the entry has always done it.
int SoundingLength (int duration, int percent)
{
    return (duration * percent + 49) / 100;
}

// Forward past the last measure's end and back before the first measure
// stop there; the views follow the cursor.
void StepCursor (bool forward)
{
    if (gScore == nullptr || gScore->GetNumBars() == 0)
        return;
    CScore& score = *gScore;
    TScoreContext& context = score.GetContext();
    const int d = CurrentStepDuration();
    context.m_entryValues[9] = d;
    int bar = std::clamp (static_cast<int> (context.m_measure), 0, score.GetNumBars() - 1);
    int clock = static_cast<int> (context.m_clock);
    if (forward)
    {
        clock += d;
        while (clock >= NominalLength (score, bar))
        {
            if (bar >= score.GetNumBars() - 1)
            {
                clock = NominalLength (score, bar);
                break;
            }
            clock -= NominalLength (score, bar);
            ++bar;
        }
    }
    else
    {
        clock -= d;
        while (clock < 0)
        {
            if (bar == 0)
            {
                clock = 0;
                break;
            }
            --bar;
            clock += NominalLength (score, bar);
        }
    }
    const int track = context.m_track;
    const int staff = context.m_staff;
    score.SetCurPosition (track, staff, bar, -1);
    TScoreContext& moved = score.GetContext();
    moved.m_clock = clock;
    CBar* measure = score.GetBar (bar);
    moved.m_hPos = measure != nullptr ? measure->ClockToPos (clock, true) : 0;
    ScrollViewsTo (track, bar, staff, moved.m_hPos);
}

// The steps: deselect, the insert clock, the undo step, each staff of the
// chord (or the rest), moving on, splitting over bar lines, the cursor.
bool InsertAtCursor (const TStepChord& chord, bool note, bool insertNew)
{
    if (gScore == nullptr)
        return false;
    CScore& score = *gScore;
    DeselectAll();
    TScoreContext& context = score.GetContext();
    TStepRequest request;
    request.track = context.m_track;
    request.bar = context.m_measure;
    request.staff = context.m_staff;
    request.voice = std::clamp (static_cast<int> (context.m_voice), 0, 7);
    CTrkBar* trkBar = score.GetTrkBar (request.track, request.bar);
    CBar* bar = score.GetBar (request.bar);
    if (trkBar == nullptr || bar == nullptr)
        return false;
    const int slotClock = static_cast<int> (context.m_clock);
    request.clock = InsertClockAt (*trkBar, TItemSV { request.staff, request.voice }, slotClock);
    request.duration = CurrentStepDuration();
    request.sounding = SoundingLength (request.duration, gPrefs.m_stepDurationPct);
    request.spelling = chord.spelling;
    request.grace = note && gToolState.m_bGrace;
    request.accidental = ValidAccidentalKind (chord.accidental);
    request.cautionary = chord.cautionary;
    context.m_entryValues[9] = request.duration;

    if (note && ! insertNew && HeadAtClock (*trkBar, TItemSV { request.staff, request.voice }, request.clock, true) == nullptr
        && HeadAtClock (*trkBar, TItemSV { request.staff, request.voice }, request.clock, false) == nullptr)
        insertNew = true;

    CScoreTask* task = CreateUndoTask (note ? "Insert Note" : "Insert Rest", request.track, request.bar, request.track,
                                       request.bar);
    if (task == nullptr)
        return false;
    task->SaveAll();

    // A grace note stands before the note entered next at the same place,
    // so the cursor stays where it is and nothing of the measure is cleared.
    int reachedBar = request.bar;
    int clock = request.clock + (request.grace ? 0 : request.duration);
    if (note)
    {
        for (int staff = 0; staff < 2; ++staff)
        {
            const std::vector<TStepHead> heads = HeadsOfStaff (chord, staff);
            if (heads.empty())
                continue;
            TStepRequest staffRequest = request;
            staffRequest.staff = staff;
            if (! EnterStaff (score, *task, staffRequest, heads, insertNew))
                return false;
        }
        if (! MoveOn (score, *task, request.track, reachedBar, clock, false))
            return false;
        SplitOverBarLines (score, request);
        // The note box's accidental serves one note.
        if (request.accidental != ACC_NONE)
            gToolState.ClearPendingAccidental();
    }
    else
    {
        if (! EnterRest (score, request, insertNew))
            return false;
        if (! MoveOn (score, *task, request.track, reachedBar, clock, true))
            return false;
    }

    score.SetCurPosition (request.track, request.staff, reachedBar, -1);
    TScoreContext& moved = score.GetContext();
    if (CTrkBar* reached = score.GetTrkBar (request.track, reachedBar))
    {
        for (int v = 0; v < CTrkBarVoices::NUM_VOICES; ++v)
            if (v != request.voice && reached->m_voiceUsed[v] != 0)
            {
                reached->LinkChain();
                CTrkBarVoices (*reached).SetStemDirections (request.staff, false);
                break;
            }
    }
    if (gPrefs.m_space)
    {
        task->AddUpdateSystem (moved.m_system);
        score.RespaceBar (reachedBar);
    }
    moved.m_clock = clock;
    if (CBar* measure = score.GetBar (reachedBar))
        moved.m_hPos = measure->ClockToPos (clock, true);
    moved.m_entryValues[10] = 100;
    moved.m_noteEntryValue = 60;
    task->FinishTask();
    RepaintEditViews();
    return true;
}

// One note of the step settings at the clock, through note entry.
bool InsertFromLane (int clock, CScoreTask* task)
{
    if (gScore == nullptr)
        return true;
    CScore& score = *gScore;
    TScoreContext& context = score.GetContext();
    CTrkBar* trkBar = score.GetTrkBar (context.m_track, context.m_measure);
    if (trkBar == nullptr)
        return true;
    const int d = std::max (1, CurrentStepDuration());
    TStepRequest request;
    request.track = context.m_track;
    request.bar = context.m_measure;
    request.staff = context.m_staff;
    request.voice = std::clamp (static_cast<int> (context.m_voice), 0, 7);
    request.clock = clock;
    if (clock < 0)
    {
        const int at = InsertClockAt (*trkBar, TItemSV { request.staff, request.voice }, static_cast<int> (context.m_clock));
        request.clock = at - at % d;
    }
    request.duration = d;
    request.sounding = SoundingLength (d, gPrefs.m_stepDurationPct);
    if (task != nullptr)
    {
        task->SaveLine (-1);
        task->AddUpdateSystem (context.m_system);
    }
    trkBar->LinkChain();
    TScoreContext ctx = MakeContext (score, *trkBar, request, std::clamp (gToolState.m_stepPitch, 0, 127));
    CTrkBarEntry (*trkBar).InsertNote (&ctx, false);
    RepaintEditViews();
    return true;
}

// The key at the cursor's slot spells the pitch.
juce::String GetPitchNameAtCursor (int pitch)
{
    if (gScore == nullptr)
        return {};
    CScore& score = *gScore;
    const TScoreContext& context = score.GetContext();
    int clef = 0;
    int key = 0;
    if (CTrkBar* trkBar = score.GetTrkBar (context.m_track, context.m_measure))
        CTrkBarKeys (*trkBar).GetClefAndKey (context.m_hPos, context.m_staff, clef, key, nullptr);
    return GetPitchName (std::clamp (pitch, 0, 127), key, gPrefs.m_noteNameType, MIDDLE_C_IS_C4);
}
