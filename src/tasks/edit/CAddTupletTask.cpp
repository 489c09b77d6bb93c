/*
 * Turns the notes and rests collected from a track-bar into a tuplet and writes the result back
 * into its item buffer. PrepareTask settles the ratio in gTupletInfo, DoItem gathers the members
 * of a pass, and EndPass hands them to ApplyRatio, which first has chords and raw notes rebuilt.
 * m_members holds plain pointers into the item buffer, so they are fetched again after a rebuild
 * and dropped once the tuplet item is in. Clocks are recalculated before and after that item is
 * made, and beaming, rests and spacing follow the second round.
 */
#include "tasks/edit/CAddTupletTask.h"

#include "items/CTrkBarRepair.h"
#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEntry.h"
#include "notation/CTrkBarRests.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/EditTaskGlobals.h"
#include "tasks/edit/SystemRespacing.h"

#include <algorithm>

// PrepareTask leaves its ratio here, so the dialog next opens with the ratio last used unless the
// selection's size picks a preset.
TTupletInfo gTupletInfo;
TTupletDialogLinks gTupletDialogLinks;

// Start values.
void ResetTupletTaskGlobals()
{
    gTupletInfo = TTupletInfo {};
    gTupletInfo.changePlayback = true;
    gTupletInfo.unit = 0;
    gTupletInfo.style = 4;
    gTupletInfo.top = 3;
    gTupletInfo.bottom = 2;
    gTupletDialogLinks = {};
}

// The dialog with the preset of the selection's size, or a fixed ratio.
bool CAddTupletTask::PrepareTask()
{
    m_members.clear();
    m_firstBeamClock = -1;
    if (m_cmd == CMD_TUPLET)
    {
        // A count of 3 presets 3:2, and 5, 6 or 7 presets that count over 4. Another count, 4 for
        // example, leaves the ratio of the last use in place.
        const int count = m_pScore != nullptr ? CSelect::Of (*m_pScore).m_numNotes : 0;
        if (count == 3)
        {
            gTupletInfo.top = 3;
            gTupletInfo.bottom = 2;
        }
        else if (count >= 5 && count <= 7)
        {
            gTupletInfo.top = count;
            gTupletInfo.bottom = 4;
        }
        // The copy is taken after the preset, so a cancelled dialog loses its edits while the
        // preset ratio stays.
        const TTupletInfo kept = gTupletInfo;
        if (gTupletDialogLinks.runTupletDlg == nullptr || ! gTupletDialogLinks.runTupletDlg (gTupletInfo))
        {
            gTupletInfo = kept;
            return false;
        }
    }
    else
    {
        // Just the two numbers are set; the playback choice in gTupletInfo carries over to the
        // fixed ratios.
        gTupletInfo.bottom = m_cmd == CMD_TRIPLET ? 2 : 4;
        gTupletInfo.top = m_cmd == CMD_QUINTUPLET ? 5 : m_cmd == CMD_SEXTUPLET ? 6 : m_cmd == CMD_SEPTUPLET ? 7 : 3;
    }
    // Both numbers divide the members' values: a ratio without one is
    // refused before anything changes.
    return gTupletInfo.top >= 1 && gTupletInfo.bottom >= 1;
}

// The views repaint with the score.
void CAddTupletTask::DoIt()
{
    m_bRepaintViews = true;
    CCruise::DoIt();
}

// Notes and rests of the grace status of the first are collected and
// deselected; everything else is only deselected.
void CAddTupletTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr)
        return;
    const bool head = item->m_type == NOTE_OBJ || item->m_type == REST_OBJ || item->m_type == RAWNOTE_OBJ;
    // The type test comes first because the flag is read through a cast to CRawHead, which other
    // items are not.
    const bool grace = head && static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE);
    const bool otherGrace = ! m_members.empty() && grace != static_cast<CRawHead*> (m_members.front())->HasFlag (CRawHead::GRACE);
    // Grace notes fail this test even when they come first. Once 128 members are held, further
    // heads are deselected without being collected.
    if (head && ! grace && ! otherGrace && static_cast<int> (m_members.size()) < MAX_MEMBERS)
    {
        m_members.push_back (item);
        // The first member with a beam decides where beaming starts again later. That beam may
        // begin before the tuplet, so its own clock is kept and not the member's.
        if (m_firstBeamClock < 0 && static_cast<CRawHead*> (item)->HasFlag (CRawHead::HAS_BEAM))
            if (CBeam* beam = FindBeam (*m_pTrkBar, *item))
                m_firstBeamClock = beam->m_clock;
    }
    item->DeSelect();
}

// The tuplets this one replaces.
void CAddTupletTask::DeleteCoveredTuplets()
{
    const int firstSlot = m_members.front()->m_slot;
    const int lastSlot = m_members.back()->m_slot;
    for (CBarItem* item : m_pTrkBar->GetItems()->GetLiveRecords())
        if (item->m_type == TUPLET_OBJ && item->GetItemSV() == m_itemSV)
        {
            // Both ends must match: with members from slot 0 to 512, a tuplet from 0 to 512 goes,
            // while one from 0 to 256 stays.
            const auto& tuplet = *static_cast<CTuplet*> (item);
            if (tuplet.m_slot == firstSlot && tuplet.m_endSlot == lastSlot)
                item->MarkDeleted();
        }
}

// The members take the ratio and the unit, the tuplet item is made over
// them and the voice beamed again; raw notes are written out first.
void CAddTupletTask::EndPass()
{
    // A pass without members changes nothing, so what earlier passes did
    // stays undoable.
    if (m_members.empty() || m_pTrkBar == nullptr)
        return;
    // This global is zero while the ratio is applied and gets its value back afterwards.
    const std::uint8_t hold = gHoldNoteValues;
    gHoldNoteValues = 0;
    m_pTrkBar->LinkChain();
    // One raw note puts the whole pass on the raw path; RebuildMembers then copies the written
    // notes and rests among the members whole.
    const bool raw = std::any_of (m_members.begin(), m_members.end(),
                                  [] (const CBarItem* member) { return member->m_type == RAWNOTE_OBJ; });
    if (raw)
        MakeRawTuplet();
    else
        ApplyRatio (false);
    gHoldNoteValues = hold;
}

// Played notes have no written rhythm yet: they are written out as the
// tuplet's notes while the ratio is applied.
void CAddTupletTask::MakeRawTuplet()
{
    ApplyRatio (true);
}

// See the header.
void CAddTupletTask::ApplyRatio (bool raw)
{
    const int top = gTupletInfo.top;
    const int bottom = gTupletInfo.bottom;
    int sum = 0;
    // The total is taken before any rebuild, so later comparisons with sum refer to the members as
    // they were collected.
    for (CBarItem* member : m_members)
        sum += static_cast<int> (static_cast<CRawHead*> (member)->GetDuration());
    // The first table value that fits wins. A total of 720 over a bottom of 2 allows up to 360; if
    // the first fitting value is 240, the span is 480 and a top of 3 gives each member 160. When
    // nothing fits, the sixty-fourth stands.
    int unitIndex = SIXTY_FOURTH_NOTE_INDEX;
    for (int i = 0; i < SIXTY_FOURTH_NOTE_INDEX + 1; ++i)
        if (gNoteDurations[i] <= sum / bottom)
        {
            unitIndex = i;
            break;
        }
    gTupletInfo.unit = unitIndex;
    const int unit = gNoteDurations[unitIndex];
    const int span = bottom * unit;
    // At least 1, because SplitByOnset divides by this step.
    const int memberClocks = std::max (1, span / top);
    // Lengths are rewritten only when the tuplet takes less time than the members did: a span of
    // 480 against a total of 720 qualifies, 480 against 480 does not.
    const bool changePlayback = span < sum && gTupletInfo.changePlayback;

    // This must precede the rebuild, as the slots compared are those of the original first and
    // last members. One call covers the whole group, hence the break.
    for (CBarItem* member : m_members)
        if (static_cast<CRawHead*> (member)->HasFlag (CRawHead::HAS_TUPLET))
        {
            DeleteCoveredTuplets();
            break;
        }
    const bool chords = std::any_of (m_members.begin(), m_members.end(), [] (const CBarItem* member) {
        return member->m_type == NOTE_OBJ && static_cast<const CRawNote*> (member)->m_numParts > 1;
    });
    if (raw || chords)
        RebuildMembers (raw, unitIndex, memberClocks);

    // Three members totalling 480 over a span of 480 each take the unit's value in a 3:2 tuplet;
    // three totalling 720 keep their written values.
    const bool exact = static_cast<int> (m_members.size()) == top && sum == span;
    bool slash = false;
    // Without new playback lengths each note keeps sounding when it did:
    // its start (clock and the heads' offsets) is remembered here. Written
    // out raw notes already sound when they did.
    std::vector<int> soundedClocks;
    for (CBarItem* member : m_members)
    {
        slash = slash || static_cast<CRawHead*> (member)->HasFlag (CRawHead::RHYTHMIC);
        if (member->m_type == NOTE_OBJ && ! changePlayback && ! raw)
            soundedClocks.push_back (member->m_clock);
        auto& rhythm = *static_cast<CRawHead*> (member);
        // The mark identifies the members after the tuplet item goes in, when the pointers to them
        // no longer hold.
        member->m_flags = static_cast<std::uint8_t> (member->m_flags | BAR_ITEM_MARKED);
        if (exact)
            rhythm.SetValueIndex (unitIndex);
        rhythm.m_tupletTop = static_cast<std::uint8_t> (top);
        rhythm.m_tupletBot = static_cast<std::uint8_t> (bottom);
        rhythm.SetRhythmFlag (CRawHead::HAS_TUPLET, true);
        if (member->m_type == NOTE_OBJ && changePlayback)
        {
            auto& note = static_cast<CRawNote&> (rhythm);
            // A written note's value is scaled by the ratio, 240 * 2 / 3 = 160 for 3:2, while a
            // raw one gets the step length. Raw heads keep their offsets, which carry the played
            // timing.
            const int length = raw ? memberClocks : gNoteDurations[note.GetValueIndex()] * bottom / top;
            for (int n = 0; n < note.m_numParts; ++n)
            {
                note.GetPart (n)->m_clocks = static_cast<std::uint16_t> (length);
                if (! raw)
                    note.GetPart (n)->m_offsetTime = 0;
            }
        }
    }

    CalcTupletInfo (m_members.data(), static_cast<int> (m_members.size()), gTupletInfo);
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    // Read before CreateTuplet, whose insertion makes the pointers in m_members stale.
    const int firstClock = m_members.front()->m_clock;
    if (CTrkBarEntry (*m_pTrkBar).CreateTuplet (gTupletInfo) != nullptr)
        m_pTrkBar->RecalcClocks (nullptr, nullptr);
    // The marked notes of the voice are the members, in order; their new
    // clocks are known only now that the tuplet stands over them.
    std::size_t k = 0;
    for (CBarItem* item : m_pTrkBar->GetItems()->GetLiveRecords())
    {
        if (item->m_type != NOTE_OBJ || (item->m_flags & BAR_ITEM_MARKED) == 0 || item->GetItemSV() != m_itemSV
            || k >= soundedClocks.size())
            continue;
        auto& note = *static_cast<CRawNote*> (item);
        // A note that stood at 480 and now stands at 320 adds 160 to each head's offset and is
        // still heard when it was. soundedClocks is empty after new playback lengths or a raw
        // rebuild, and the loop then passes over the items.
        const int shift = soundedClocks[k++] - note.m_clock;
        for (int n = 0; n < note.m_numParts; ++n)
        {
            THeadPart& part = *note.GetPart (n);
            part.m_offsetTime = static_cast<std::int16_t> (std::clamp (part.m_offsetTime + shift, -32768, 32767));
        }
    }

    // Every pointer into the buffer is stale after the insertion.
    m_members.clear();
    gBatchRelayout = true;
    InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
    // Beaming starts at the old beam's clock if a member had one, else at the first member, and
    // runs to the end of the measure.
    AutoBeam (m_curTrack, m_itemSV, m_firstBeamClock >= 0 ? m_firstBeamClock : firstClock, BAR_END_CLOCK);
    gBatchRelayout = false;
    if (gPrefs.m_rests)
        CTrkBarRests (*m_pTrkBar).FillRests (m_itemSV, firstClock, false, false);
    if (m_pBar != nullptr && m_pScore != nullptr)
        RespaceSystemOfBar (*this, *m_pScore, m_pBar->m_number);
    if (slash)
        CTrkBarRepair (*m_pTrkBar).RepairSlashNotes();
    // What the tuplet and the beaming left marked for re-layout is laid out
    // now, and the work marks go before the task finishes.
    m_pTrkBar->UpdateMarkedItems (0);
    for (CBarItem* item : m_pTrkBar->GetItems()->GetLiveRecords())
        item->m_flags = static_cast<std::uint8_t> (item->m_flags & ~BAR_ITEM_MARKED);
    // Cleared so that the next pass does not start beaming at this pass's clock.
    m_firstBeamClock = -1;
}

// See the header.
void CAddTupletTask::RebuildMembers (bool raw, int unitIndex, int memberClocks)
{
    CItemArray& items = *m_pTrkBar->GetItems();
    // An index is counted because a position survives the insertions below, where a pointer would
    // not.
    int index = 0;
    for (CBarItem* record = items.GetFirstRecord(); record != nullptr && record != m_members.front();
         record = items.GetRecordAfter (record))
        ++index;
    // All members share this origin, so heads from different notes are rounded to the same grid.
    const int origin = m_members.front()->m_clock;
    std::vector<std::vector<std::uint8_t>> records;
    for (CBarItem* member : m_members)
    {
        // A raw pass splits the raw notes and gives them the unit's value; a chord pass splits the
        // written notes, and -1 leaves their value alone.
        const bool split = member->m_type == RAWNOTE_OBJ || (! raw && member->m_type == NOTE_OBJ);
        if (split)
            for (std::vector<std::uint8_t>& note :
                 SplitByOnset (*static_cast<CRawNote*> (member), origin, memberClocks, raw ? unitIndex : -1))
                records.push_back (std::move (note));
        else
        {
            records.emplace_back (member->GetBytes(), member->GetBytes() + member->m_length);
            auto& copy = *reinterpret_cast<CBarItem*> (records.back().data());
            copy.m_slot = static_cast<std::int16_t> (m_pTrkBar->ClockToSlot (copy.m_clock));
        }
        member->MarkDeleted();
    }
    const int count = static_cast<int> (records.size());
    // The records are separate copies, so a buffer that moves during an insertion does not harm
    // those still waiting. They go in ahead of the originals, which are marked deleted.
    for (int n = 0; n < count; ++n)
        if (items.InsertItemAt (index + n, *reinterpret_cast<const CBarItem*> (records[n].data())) == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
    m_members.clear();
    // Fetched after the last insertion, when the addresses no longer change.
    for (int n = 0; n < count; ++n)
        m_members.push_back (items.GetItemAt (index + n));
    m_pTrkBar->LinkChain();
    for (CBarItem* member : m_members)
        if (member->m_type == NOTE_OBJ)
            member->ArrangeHeads();
}

// See the header. A head whose onset lies in the second half of its step
// stays with the note of that step: no head is dropped.
std::vector<std::vector<std::uint8_t>> CAddTupletTask::SplitByOnset (const CRawNote& source, int origin,
                                                                     int memberClocks, int asUnit) const
{
    const int parts = source.m_numParts;
    const auto onset = [&] (int n) { return source.m_clock + source.GetPart (n)->m_offsetTime; };
    // Rounds to the nearest step, an exact half going down. With origin 0 and a step of 160, 80
    // gives (80 + 79) / 160 = 0 steps and 81 gives one, so clock 160. The negative branch rounds
    // down as well: -80 gives -160.
    const auto rounded = [&] (int clock) {
        const int from = clock - origin + memberClocks / 2 - 1;
        const int steps = from >= 0 ? from / memberClocks : -((-from + memberClocks - 1) / memberClocks);
        return origin + steps * memberClocks;
    };
    std::vector<int> order (static_cast<std::size_t> (parts));
    for (int n = 0; n < parts; ++n)
        order[static_cast<std::size_t> (n)] = n;
    // Sorting puts heads with the same rounded clock side by side, as the grouping loop needs;
    // equal onsets keep their order in the chord.
    std::stable_sort (order.begin(), order.end(), [&] (int a, int b) { return onset (a) < onset (b); });

    const int fixed = CRawNote::FIXED_SIZE + CRawNote::PART_SIZE * parts;
    // What lies behind the last head belongs to the marks and goes to the first new note.
    const int marks = std::max (0, static_cast<int> (source.m_length) - fixed);
    std::vector<std::vector<std::uint8_t>> notes;
    std::size_t first = 0;
    while (first < order.size())
    {
        const int clock = rounded (onset (order[first]));
        std::size_t last = first;
        while (last < order.size() && rounded (onset (order[last])) == clock)
            ++last;
        const bool keepsMarks = notes.empty();
        const int heads = static_cast<int> (last - first);
        std::vector<std::uint8_t> bytes (source.GetBytes(), source.GetBytes() + CRawNote::FIXED_SIZE);
        for (std::size_t h = first; h < last; ++h)
        {
            const auto* part = reinterpret_cast<const std::uint8_t*> (source.GetPart (order[h]));
            bytes.insert (bytes.end(), part, part + CRawNote::PART_SIZE);
        }
        if (keepsMarks)
            bytes.insert (bytes.end(), source.GetBytes() + fixed, source.GetBytes() + fixed + marks);
        // The reference is taken after the last insert, since growing the vector can move its
        // bytes.
        auto& note = *reinterpret_cast<CRawNote*> (bytes.data());
        note.m_length = static_cast<std::int16_t> (bytes.size());
        note.m_numParts = static_cast<std::uint8_t> (heads);
        // The bits for the marks must go too, as this record carries no mark bytes.
        if (! keepsMarks)
            note.m_valueFlags = static_cast<std::uint8_t> (note.m_valueFlags & ~(7 << CRawHead::MARKS_SHIFT));
        for (int n = 0; n < heads; ++n)
        {
            THeadPart& part = *note.GetPart (n);
            // A head at offset 150 of a note at clock 0, moved to a note at 160, gets -10 and
            // still sounds at 150.
            part.m_offsetTime = static_cast<std::int16_t> (
                std::clamp (part.m_offsetTime + source.m_clock - clock, -32768, 32767));
        }
        note.m_clock = static_cast<std::int16_t> (clock);
        note.m_slot = static_cast<std::int16_t> (m_pTrkBar->ClockToSlot (clock));
        if (asUnit >= 0)
        {
            note.m_type = NOTE_OBJ;
            note.SetValueIndex (asUnit);
            note.SetNumDots (0);
        }
        notes.push_back (std::move (bytes));
        first = last;
    }
    return notes;
}
