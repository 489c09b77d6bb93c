/*
 * Runs as a walk over the selection: DoItem changes one note or rest at a time, and EndPass then
 * repairs the track-bar around what changed. The command decides whether an item takes the value
 * set up by SetNoteValue or swaps between note and rest. m_firstClock ties the two stages
 * together: the first handled item sets it, EndPass does nothing while it is -1, and rest filling
 * starts from it. Tuplets are only flagged while items change and are laid out again in EndPass,
 * once the clocks are settled. Conversions rebuild the record, so they put the new pointer into
 * m_pCurItem.
 */
#include "tasks/edit/CDurationTask.h"

#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "notation/CTrkBarEntry.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "notation/NoteLinks.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/EditTaskGlobals.h"
#include "tasks/edit/SystemRespacing.h"

#include <cstring>
#include <vector>

// The fields of a value change.
void CDurationTask::SetNoteValue (int index)
{
    m_noteValue = index;
    m_dots = 0;
    m_tuplet = 0;
    m_percent = 0;
    m_firstClock = -1;
    m_bAutoDeselect = false;
    m_bRepaintViews = true;
    // Adding 49 before the division rounds to the nearest clock, with an exact half going down:
    // 240 clocks at 90 percent give 21649 / 100 = 216, and 30 at 75 percent give 2299 / 100 = 22.
    // An index outside the table never reads it and gives 1.
    m_playLength = index < 0 || index >= NUM_NOTE_VALUES ? 1 : (gNoteDurations[index] * gPrefs.m_stepDurationPct + 49) / 100;
}

// Rests and notes take the value; their beams go; the range widens.
void CDurationTask::DoItem()
{
    if (m_cmd == CMD_CONVERT_REST)
    {
        ConvertRest();
        return;
    }
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
        return;
    const TItemType type = item->m_type;
    if (type != REST_OBJ && type != NOTE_OBJ && type != RAWNOTE_OBJ)
        return;
    // Only the first handled item sets this, so later items can't move the start of the rest
    // filling.
    if (m_firstClock < 0)
        m_firstClock = item->m_clock;
    auto& head = *static_cast<CRawHead*> (item);
    if (type == REST_OBJ)
    {
        if (m_noteValue >= 0)
            head.SetValueIndex (m_noteValue);
        // A tuplet of 0 leaves the rest's own numbers alone, whereas a value change on a note
        // overwrites them. RepairRestTuplets depends on the numbers kept here.
        if (m_tuplet != 0)
            head.m_tupletTop = static_cast<std::uint8_t> (m_tuplet);
        head.SetNumDots (m_dots);
        if (m_pScore != nullptr)
            CSelect::Of (*m_pScore).AddItem (item, ALL_HEADS, m_pTrkBar, false);
        CTrkBarVoices (*m_pTrkBar).PositionRest (*item);
    }
    else
        ChangeNote (*static_cast<CRawNote*> (item));

    // The old beam no longer fits the new value. It is marked before LinkChain runs, and EndPass
    // beams the voice again when that preference is on.
    if (head.HasFlag (CRawHead::HAS_BEAM))
        if (CBarItem* beam = CTrkBarSearch (*m_pTrkBar).FindBeam (*item))
            beam->MarkDeleted();
    m_pTrkBar->LinkChain();
    if (m_pScore != nullptr)
        CSelect::Of (*m_pScore).ExtendRange (item, ALL_HEADS, m_pTrkBar);
}

// The value, the tuplet numbers, the dots and the heads' playback lengths.
void CDurationTask::ChangeNote (CRawNote& note)
{
    // This has to come before the numbers are overwritten, because the test reads the old tuplet
    // number. EndPass looks for the flag and lays the tuplet out again.
    if (note.m_tupletTop != 0)
        if (CBarItem* tuplet = CTrkBarSearch (*m_pTrkBar).FindTuplet (note))
            tuplet->SetNeedsUpdate (true);
    const bool keepsLength = note.HasNoteFlag (CRawNote::RECORDED) || gHoldNoteValues != 0 || note.HasFlag (CRawHead::GRACE);
    if (m_noteValue >= 0)
    {
        // A raw note becomes a full note in place before its fields are written; the same
        // reference is used afterwards.
        if (note.m_type == RAWNOTE_OBJ)
            ReviveItem (NOTE_OBJ, &note);
        // A plain value clears both tuplet numbers. A nonzero tuplet replaces just the top one and
        // leaves the bottom as it was.
        note.m_tupletTop = static_cast<std::uint8_t> (m_tuplet);
        if (m_tuplet == 0)
            note.m_tupletBot = 0;
        note.SetValueIndex (m_noteValue);
        note.SetNumDots (m_dots);
        note.SetRhythmFlag (CRawHead::DOTS_RIGHT, false);
        // Value and dots belong to the whole chord, but dot offset and playback length belong to a
        // head, so unselected heads keep theirs.
        for (int n = 0; n < note.m_numParts; ++n)
        {
            THeadPart* part = note.GetPart (n);
            if (! part->IsSelected())
                continue;
            part->SetDotVOffset (0);
            if (! keepsLength)
                part->m_clocks = static_cast<std::uint16_t> (m_playLength);
        }
        note.ArrangeHeads();
        return;
    }
    // Without a new value the dots and playback lengths stay; the tuplet number may change and the
    // selected heads lose their time offset. Grace notes are not exempt here, unlike in the length
    // rule above.
    if (m_tuplet != 0)
        note.m_tupletTop = static_cast<std::uint8_t> (m_tuplet);
    if (! note.HasNoteFlag (CRawNote::RECORDED) && gHoldNoteValues == 0)
        for (int n = 0; n < note.m_numParts; ++n)
            if (note.GetPart (n)->IsSelected())
                note.GetPart (n)->m_offsetTime = 0;
}

// Notes to rests and rests to notes.
void CDurationTask::ConvertRest()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
        return;
    // The else matters: a note just turned into a rest must not be turned back in the same call.
    // Raw notes match neither branch and stay unchanged.
    if (item->m_type == NOTE_OBJ)
        NoteToRest (*item);
    else if (item->m_type == REST_OBJ)
        RestToNote (*item);
}

// What hangs on the note is repainted; beams and tuplets are re-laid out,
// ties, glissandi and bends deleted; the record shrinks to a rest of the
// same value and dots at its first head's staff.
void CDurationTask::NoteToRest (CBarItem& item)
{
    auto& note = static_cast<CNote&> (item);
    if (m_firstClock < 0)
        m_firstClock = item.m_clock;
    TAttachedItems attached;
    // Collected while the record is still a note, since its heads are gone after MakeRestOf.
    note.CollectAttachedItems (attached, ALL_HEADS);
    for (const TAttachedItem& entry : attached.entries)
    {
        if (entry.item == nullptr || entry.trkBar == nullptr)
            continue;
        // An attached item may lie in another track-bar, so its own holder is saved before the
        // item is flagged or deleted.
        if (! SaveTrkBar (*entry.trkBar))
            throw TError { ERROR_OUT_OF_MEMORY };
        AddItemRect (*entry.item, entry.trkBar);
        const TItemType type = entry.item->m_type;
        if (type == BEAM_OBJ || type == TUPLET_OBJ)
            entry.item->SetNeedsUpdate (true);
        else if (type == GLISSANDO_OBJ || type == TIE_OBJ || type == BEND_OBJ)
            entry.item->MarkDeleted();
    }
    m_pTrkBar->LinkChain();
    CBarItem* rest = MakeRestOf (*m_pTrkBar, item);
    if (rest == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    // Resizing can hand back a different address, so the walk must go on from the new record.
    m_pCurItem = rest;
}

// The ties' and glissandi's bits go with the heads; the marks move up
// behind the rest's fixed part.
CBarItem* CDurationTask::MakeRestOf (CTrkBar& trkBar, CBarItem& item)
{
    auto& note = static_cast<CRawNote&> (item);
    // Read first, because the move below overwrites the head's bytes.
    const int sPos = note.GetPart (0)->m_sPos;
    const int staff = note.GetPart (0)->GetStaff();
    auto* bytes = reinterpret_cast<std::uint8_t*> (&item);
    const int partsEnd = CRawNote::FIXED_SIZE + CRawNote::PART_SIZE * note.m_numParts;
    const int tail = std::max (0, item.m_length - partsEnd);
    // The tail has to move before the record shrinks, or the cut would take it. A one-headed note
    // of 52 bytes has 8 behind its head: they move from 44 to 26, and the size changes by 26 + 8 -
    // 52 = -18, to 34.
    std::memmove (bytes + REST_LENGTH, bytes + partsEnd, static_cast<std::size_t> (tail));
    CBarItem* shrunk = trkBar.GetItems()->ResizeItem (&item, REST_LENGTH + tail - item.m_length);
    if (shrunk == nullptr)
        return nullptr;
    auto& rest = *static_cast<CRest*> (ReviveItem (REST_OBJ, shrunk));
    // A rest carries no grace or beam state, so the note's bits are cleared, and its link bits
    // with them.
    rest.SetRhythmFlag (CRawHead::RHYTHMIC | CRawHead::GRACE | CRawHead::HAS_BEAM, false);
    rest.m_sPos = static_cast<std::int8_t> (sPos);
    rest.m_links = 0;
    rest.SetStaff (staff);
    CTrkBarVoices (trkBar).PositionRest (rest);
    return &rest;
}

// The record grows by one zeroed head; the head takes the rest's staff
// position, the pitch the clef and key give it, 90 percent of the value
// and the score's default velocities.
void CDurationTask::RestToNote (CBarItem& item)
{
    if (m_firstClock < 0)
        m_firstClock = item.m_clock;
    auto& rest = static_cast<CRest&> (item);
    const int sPos = rest.m_sPos;
    const int oldLength = item.m_length;
    const int tail = std::max (0, oldLength - REST_LENGTH);
    // Growing comes before moving, the reverse of MakeRestOf, since the tail needs the new room. A
    // rest of 34 bytes becomes 52, and its 8 tail bytes move from 26 to 44.
    CBarItem* grown = m_pTrkBar->GetItems()->ResizeItem (&item, NOTE_LENGTH - REST_LENGTH);
    if (grown == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    auto* bytes = reinterpret_cast<std::uint8_t*> (grown);
    std::memmove (bytes + NOTE_LENGTH, bytes + REST_LENGTH, static_cast<std::size_t> (tail));
    // Bytes 24 to 43 are zeroed only after the tail has left them; the first 24 bytes, common to
    // both records, are kept.
    std::memset (bytes + 24, 0, NOTE_LENGTH - 24);
    auto& note = *static_cast<CRawNote*> (ReviveItem (NOTE_OBJ, grown));
    note.m_numParts = 1;
    THeadPart& head = *note.GetPart (0);
    // The zeroed head would otherwise count as unselected, and ChangeNote skips such heads.
    head.SetSelected (true);
    head.m_sPos = static_cast<std::int8_t> (sPos);
    int clef = 0;
    int key = 0;
    CTrkBarKeys (*m_pTrkBar).GetClefAndKey (note.m_slot, note.GetStaff(), clef, key, nullptr);
    head.m_pitch = static_cast<std::uint8_t> (ScalePosToPitch (sPos, clef, key));
    // Rounded like the value's playback length: a duration of 240 gives 216.
    head.m_clocks = static_cast<std::uint16_t> ((static_cast<int> (note.GetDuration()) * CONVERTED_PERCENT + 49) / 100);
    const TScoreContext* context = m_pScore != nullptr ? &m_pScore->m_context : nullptr;
    head.m_onVelocity = static_cast<std::uint8_t> (context != nullptr ? context->m_onVelocity : 100);
    head.m_offVelocity = static_cast<std::uint8_t> (context != nullptr ? context->m_offVelocity : 64);
    m_pTrkBar->LinkChain();
    CTrkBarVoices voices (*m_pTrkBar);
    // A lone voice needs just this note's stem set; with two or more, the stems of the whole staff
    // are set again.
    if (voices.CountVoices() < 2)
        note.SetStemDir (0, true);
    else
        voices.SetStemDirections (note.GetStaff(), true);
    m_pCurItem = &note;
}

// Rests without their tuplet get one over their group (each clock looked
// at once).
void CDurationTask::RepairRestTuplets()
{
    CTrkBarRests rests (*m_pTrkBar);
    CTrkBarSearch search (*m_pTrkBar);
    int lastClock = -1;
    CBarItem* cursor = nullptr;
    while (rests.GetNextRest (cursor, m_itemSV))
    {
        // Creating a tuplet restarts the walk from the beginning. Skipping clocks up to the last
        // one looked at keeps earlier rests from being handled twice and lets the loop end.
        if (cursor->m_clock <= lastClock)
            continue;
        lastClock = cursor->m_clock;
        const auto& rest = *static_cast<CRawHead*> (cursor);
        if (rest.m_tupletTop == 0 || rest.m_tupletBot == 0 || search.FindTuplet (*cursor) != nullptr)
            continue;
        TTupletInfo info;
        // At least 1, so that the remainder below never divides by zero.
        const int duration = std::max (1, static_cast<int> (rest.GetDuration()));
        info.top = rest.m_tupletTop;
        info.bottom = rest.m_tupletBot;
        info.valueIndex = rest.GetValueIndex();
        info.voice = m_itemSV.voice;
        info.staff = m_itemSV.staff;
        // Rounds down to a multiple of the group's length. With duration 80 and top number 3 a
        // group spans 240 clocks, so a rest at 320 gives 320 - 80 = 240.
        info.clock = rest.m_clock - rest.m_clock % (duration * rest.m_tupletTop);
        info.slot = rest.m_slot;
        info.endSlot = rest.m_slot;
        if (CTrkBarEntry (*m_pTrkBar).CreateTuplet (info) != nullptr)
            cursor = nullptr;
    }
}

// Tuplets, rests, clocks, beams and the beat chart of the walked voice.
void CDurationTask::EndPass()
{
    if (m_pTrkBar == nullptr || m_firstClock < 0)
        return;
    m_pTrkBar->LinkChain();
    AddUpdateTrkBar (*m_pTrkBar);
    // Stays set through all the steps below and is cleared at the very end.
    gBatchRelayout = true;
    if (m_cmd != CMD_CONVERT_REST)
        RepairRestTuplets();
    if (m_pBar != nullptr)
        m_pBar->UpdateMarkedItems();
    if (gPrefs.m_rests)
        CTrkBarRests (*m_pTrkBar).FillRests (m_itemSV, m_firstClock, false, false);
    else
        m_pTrkBar->RecalcClocks (nullptr, nullptr);
    // Reset only after FillRests has used it, so that the next track-bar starts with no handled
    // item.
    m_firstClock = -1;
    if (m_pBar != nullptr)
        m_pBar->Recalc();
    // Picks up the tuplets flagged by ChangeNote and NoteToRest.
    for (CBarItem* item : m_pTrkBar->GetItems()->GetLiveRecords())
        if (item->m_type == TUPLET_OBJ && item->NeedsUpdate())
        {
            item->SetNeedsUpdate (false);
            static_cast<CTuplet*> (item)->UpdateMembers (*m_pTrkBar);
        }
    if (gPrefs.m_beam && m_cmd != CMD_CONVERT_REST)
    {
        // The set-up for this track-bar has to precede the beaming, which covers the voice from
        // clock 0 to the bar's end.
        InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
        AutoBeam (m_curTrack, m_itemSV, 0, BAR_END_CLOCK);
    }
    if (m_pBar != nullptr && m_pScore != nullptr)
        RespaceSystemOfBar (*this, *m_pScore, m_pBar->m_number);
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    gBatchRelayout = false;
}
