/*
 * Turns selected notes into grace notes in two stages. During the walk DoItem builds a grace copy
 * of each note or of a chord's selected heads, takes a single note out of the rhythm and appends
 * the copy to m_copies. EndPass then inserts the copies, recomputes the voice's clocks, fills its
 * gaps, and respaces and beams it. None of the copies enters the track-bar while the walk is
 * running, and m_bChanged tells EndPass whether there is work to do.
 */
#include "tasks/edit/CGraceNoteTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/MergeNotePair.h"
#include "notation/AutoBeam.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEditing.h"
#include "notation/CTrkBarRests.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/CDurationTask.h"
#include "tasks/edit/EditTaskGlobals.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Where a note's heads stop sounding, clocks from the measure's start.
    int PlaybackEnd (const CRawNote& note)
    {
        // Starting from the note's own clock means the result is never before the note, even when
        // its heads have negative offsets.
        int end = note.m_clock;
        for (int n = 0; n < note.m_numParts; ++n)
            end = std::max (end, note.m_clock + note.GetPart (n)->m_offsetTime + note.GetPart (n)->m_clocks);
        return end;
    }
}

// The views repaint with the score; the walk.
void CGraceNoteTask::DoIt()
{
    m_bRepaintViews = true;
    CCruise::DoIt();
}

// The same rule that writes a merged note's length.
void CGraceNoteTask::LengthToValue (int length, int& index, int& dots)
{
    MergedValueOf (length, index, dots);
}

// A grace copy of a single note; the note leaves the rhythm.
void CGraceNoteTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ || m_pTrkBar == nullptr)
        return;
    auto& note = *static_cast<CRawNote*> (item);
    // A note that is already a grace note is not copied again: the command can only switch its
    // slash, and it stays selected.
    if (note.HasFlag (CRawHead::GRACE))
    {
        if (m_cmd == CMD_GRACE || m_cmd == CMD_APPOGGIATURA)
            note.SetNoteFlag (CRawNote::HIDE_SLASH, m_cmd == CMD_APPOGGIATURA);
        m_bAutoDeselect = false;
        return;
    }
    // The note is about to leave the beam's rhythm, so the beam is flagged while it can still be
    // found through the note.
    if (note.HasFlag (CRawHead::HAS_BEAM))
        if (CBeam* beam = FindBeam (*m_pTrkBar, note))
            reinterpret_cast<CBarItem*> (beam)->SetNeedsUpdate (true);

    const bool appoggiatura = m_cmd == CMD_APPOGGIATURA;
    const bool chord = note.m_numParts > 1;
    const int d = static_cast<int> (note.GetDuration());
    // The copy is built as raw bytes, the fixed part followed by head parts, so its length and
    // head count can be worked out from its size later.
    std::vector<std::uint8_t> copy (static_cast<std::size_t> (CRawNote::FIXED_SIZE));
    std::memcpy (copy.data(), &note, copy.size());
    if (! chord)
    {
        const auto* head = reinterpret_cast<const std::uint8_t*> (note.GetPart (0));
        copy.insert (copy.end(), head, head + CRawNote::PART_SIZE);
    }
    else
    {
        // The selected heads, last to first, move into the copy.
        int moved = 0;
        // Going backwards keeps the indexes of the heads still to be tested valid after a
        // deletion. The copy receives the heads in reverse order.
        for (int n = note.m_numParts - 1; n >= 0; --n)
        {
            if (! note.GetPart (n)->IsSelected())
                continue;
            THeadPart part = *note.GetPart (n);
            part.SetSelected (false);
            part.m_scalePct = 0;
            const auto* bytes = reinterpret_cast<const std::uint8_t*> (&part);
            copy.insert (copy.end(), bytes, bytes + CRawNote::PART_SIZE);
            note.DeleteHeadPart (n);
            ++moved;
        }
        if (moved == 0)
            return;
        // The record may come back at another address, so the chord path no longer uses note after
        // this and works on the copy alone.
        CBarItem* shrunk = m_pTrkBar->GetItems()->ResizeItem (&note, -CRawNote::PART_SIZE * moved);
        if (shrunk == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
        m_pCurItem = shrunk;
    }
    auto& grace = *reinterpret_cast<CRawNote*> (copy.data());
    grace.m_length = static_cast<std::int16_t> (copy.size());
    grace.m_numParts = static_cast<std::uint8_t> ((copy.size() - CRawNote::FIXED_SIZE) / CRawNote::PART_SIZE);
    // Only the fixed part and the heads were copied, so the three mark bits must not announce
    // marks that the copy lacks.
    grace.m_valueFlags = static_cast<std::uint8_t> (grace.m_valueFlags & ~(7 << CRawHead::MARKS_SHIFT));
    grace.SetRhythmFlag (CRawHead::GRACE, true);
    grace.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    grace.SetNumDots (0);
    grace.SetNoteFlag (CRawNote::HIDE_SLASH, appoggiatura);
    grace.m_flags = static_cast<std::uint8_t> (grace.m_flags & ~BAR_ITEM_SELECTED);
    grace.GetPart (0)->SetSelected (false);
    grace.m_scalePct = static_cast<std::uint8_t> (std::clamp<int> (m_engraver.gracePct, 0, 255));
    // An appoggiatura keeps the note's value, though without its dots; the other grace notes
    // become eighths.
    if (! appoggiatura)
        grace.SetValueIndex (EIGHTH_NOTE_INDEX);
    const int e = grace.GetPerformedLength (WHOLE_ITEM_PART);
    const int own = static_cast<int> (grace.GetDuration());
    // An acciaccatura takes at most half the note: with d 200 and own 240, h is 100; with d 1000
    // it is 240.
    const int h = appoggiatura ? own : std::min (d / 2, own);

    if (chord)
    {
        // The chord keeps its other heads; an acciaccatura's heads sound
        // just before it.
        m_bPrincipalGone = false;
        // Heads that already have an offset keep it; with h 60, a head at offset 0 moves to -60.
        if (! appoggiatura)
            for (int n = 0; n < grace.m_numParts; ++n)
                if (grace.GetPart (n)->m_offsetTime == 0)
                    grace.GetPart (n)->m_offsetTime = static_cast<std::int16_t> (-h);
        m_copies.insert (m_copies.end(), copy.begin(), copy.end());
        m_bChanged = true;
        return;
    }

    // Read before TakeOutOfRhythm, which may replace the note with a rest and leave the reference
    // unusable.
    const TItemSV sv = note.GetItemSV();
    const int clock = note.m_clock;
    TakeOutOfRhythm (note);
    m_bPrincipalGone = true;
    if (gHoldNoteValues == 0)
    {
        if (appoggiatura)
        {
            CBarItem* cursor = nullptr;
            while (m_pTrkBar->GetNextNote (cursor, sv))
            {
                if (cursor->m_clock <= clock || cursor->IsSelected() || cursor->IsMarkedDeleted())
                    continue;
                auto& later = *static_cast<CRawNote*> (cursor);
                for (int n = 0; n < later.m_numParts; ++n)
                {
                    THeadPart* part = later.GetPart (n);
                    // The head starts h later and loses e clocks, but keeps at least MIN_CLOCKS.
                    // When e and h are both 120, a head of 480 clocks shrinks to 360 and, unless
                    // that minimum is reached, still ends where it did.
                    part->m_clocks = static_cast<std::uint16_t> (std::max (MIN_CLOCKS, part->m_clocks - e));
                    part->m_offsetTime = static_cast<std::int16_t> (part->m_offsetTime + h);
                }
            }
        }
        else
        {
            if (h < grace.GetPart (0)->m_clocks)
                grace.GetPart (0)->m_clocks = static_cast<std::uint16_t> (h);
            // Clock and offset move by opposite amounts, so the sounding time stays: clock 480
            // with d 480 becomes clock 960 with offset -480, which still sounds at 480.
            grace.m_clock = static_cast<std::int16_t> (grace.m_clock + d);
            grace.GetPart (0)->m_offsetTime = static_cast<std::int16_t> (grace.GetPart (0)->m_offsetTime - d);
        }
    }
    m_copies.insert (m_copies.end(), copy.begin(), copy.end());
    m_bChanged = true;
}

// The note before, when it sounds up to this one, takes the time through
// the note's end; otherwise the note becomes a rest of its value.
void CGraceNoteTask::TakeOutOfRhythm (CBarItem& item)
{
    auto& note = static_cast<CRawNote&> (item);
    CBarItem* prev = CTrkBarSearch (*m_pTrkBar).FindPrevNote (note.GetItemSV(), note.m_slot, nullptr);
    // A gap of up to MIN_CLOCKS before the note still counts as sounding up to it.
    if (prev != nullptr && prev->m_type == NOTE_OBJ && PlaybackEnd (*static_cast<CRawNote*> (prev)) + MIN_CLOCKS >= note.m_clock)
    {
        auto& before = *static_cast<CRawNote*> (prev);
        int index = 0;
        int dots = 0;
        // The new value spans both notes: a note at 0 before one that ends at 960 is given the
        // value for 960 clocks.
        LengthToValue (static_cast<int> (note.GetEndClock()) - before.m_clock, index, dots);
        before.SetValueIndex (index);
        before.SetNumDots (dots);
        note.MarkDeleted();
        m_pCurItem = &note;
        return;
    }
    CBarItem* rest = CDurationTask::MakeRestOf (*m_pTrkBar, note);
    if (rest == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    // The walk's current item must follow the record that took the note's place.
    m_pCurItem = rest;
}

// The grace notes widen their measure: its beat chart is rebuilt and the
// system's measures take their natural widths and share its width again.
// Every measure of the system is saved first, as all of them move.
void CGraceNoteTask::RespaceSystem()
{
    if (m_pScore == nullptr || m_pBar == nullptr)
        return;
    m_pBar->BuildBeatChart();
    // The linear view has one line of its own, held by the score; it is saved under -1 instead of
    // a system number.
    CLine* line = m_pScore->IsLinearView() ? &m_pScore->m_line : m_pScore->GetLine (m_line);
    if (line == nullptr)
        return;
    if (! SaveLine (line == &m_pScore->m_line ? -1 : m_line))
        throw TError { ERROR_OUT_OF_MEMORY };
    line->ResetBarWidths (false, false);
    AddUpdateSystem (m_line);
    m_pTrkBar->LinkChain();
}

// The copies go in before their notes; the voice is re-clocked, filled,
// laid out, spaced and beamed again.
void CGraceNoteTask::EndPass()
{
    // Switching only the slash of existing grace notes leaves m_bChanged false, so nothing is laid
    // out again.
    if (! m_bChanged || m_pTrkBar == nullptr)
        return;
    AddUpdateSystem (m_line);
    m_pTrkBar->LinkChain();
    std::size_t at = 0;
    // The records lie back to back and differ in length, so each one's m_length leads to the next;
    // a remainder too short for one head ends the loop.
    while (at + CRawNote::FIXED_SIZE + CRawNote::PART_SIZE <= m_copies.size())
    {
        const auto& grace = *reinterpret_cast<const CRawNote*> (m_copies.data() + at);
        const int length = grace.m_length;
        // Inserted by sounding time, never before the measure: clock 0 with offset -60 gives 0.
        const int clock = std::max (0, grace.m_clock + grace.GetPart (0)->m_offsetTime);
        CBarItem* room = CTrkBarEditing (*m_pTrkBar).InsertSpaceAtClock (clock, length);
        if (room == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
        // The source lies in m_copies, not in the track-bar, so making room there cannot move it.
        std::memcpy (static_cast<void*> (room), &grace, static_cast<std::size_t> (length));
        at += static_cast<std::size_t> (length);
        auto& inserted = *static_cast<CRawNote*> (room);
        // Grace notes of voice 0 are turned stem up; in other voices they keep the direction
        // copied from their note.
        if (m_itemSV.voice == 0)
            inserted.SetStemUp (true);
        inserted.ArrangeHeads();
    }
    m_copies.clear();
    // The clocks must be current before the gaps are measured, as the insertions and the notes
    // taken out have changed the voice.
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    CTrkBarRests (*m_pTrkBar).FillRests (m_itemSV, 0, false, false);
    m_pTrkBar->UpdateMarkedItems (3);
    if (gPrefs.m_space && m_pBar != nullptr)
        RespaceSystem();
    // Set only around the beaming and put back at once, since it is a global that other layout
    // code shares.
    gBatchRelayout = true;
    InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
    AutoBeam (m_curTrack, m_itemSV, 0, BAR_END_CLOCK);
    gBatchRelayout = false;
    m_bChanged = false;
}
