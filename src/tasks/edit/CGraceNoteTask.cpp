#include "tasks/edit/CGraceNoteTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEditing.h"
#include "notation/CTrkBarRests.h"
#include "notation/PitchTables.h"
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

// g, then the dots by how far past it the length reaches.
void CGraceNoteTask::LengthToValue (int length, int& index, int& dots)
{
    index = SIXTY_FOURTH_NOTE_INDEX;
    for (int i = 0; i <= SIXTY_FOURTH_NOTE_INDEX; ++i)
        if (gNoteDurations[i] <= length)
        {
            index = i;
            break;
        }
    const int g = gNoteDurations[index];
    dots = length < g + g / 2 ? 0 : length < g + g / 2 + g / 4 ? 1 : 2;
}

// A grace copy of a single note; the note leaves the rhythm.
void CGraceNoteTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ || m_pTrkBar == nullptr)
        return;
    auto& note = *static_cast<CRawNote*> (item);
    if (note.HasFlag (CRawHead::GRACE))
    {
        if (m_cmd == CMD_GRACE || m_cmd == CMD_APPOGGIATURA)
            note.SetNoteFlag (CRawNote::HIDE_SLASH, m_cmd == CMD_APPOGGIATURA);
        m_bAutoDeselect = false;
        return;
    }
    // Chords keep their unselected heads; only single notes are made grace
    // notes here.
    if (note.m_numParts != 1)
        return;
    if (note.HasFlag (CRawHead::HAS_BEAM))
        if (CBeam* beam = FindBeam (*m_pTrkBar, note))
            reinterpret_cast<CBarItem*> (beam)->SetNeedsUpdate (true);

    const bool appoggiatura = m_cmd == CMD_APPOGGIATURA;
    std::vector<std::uint8_t> copy (static_cast<std::size_t> (CDurationTask::NOTE_LENGTH));
    std::memcpy (copy.data(), &note, copy.size());
    auto& grace = *reinterpret_cast<CRawNote*> (copy.data());
    grace.m_length = CDurationTask::NOTE_LENGTH;
    grace.m_valueFlags = static_cast<std::uint8_t> (grace.m_valueFlags & ~(7 << CRawHead::MARKS_SHIFT));
    grace.SetRhythmFlag (CRawHead::GRACE, true);
    grace.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    grace.SetNumDots (0);
    grace.SetNoteFlag (CRawNote::HIDE_SLASH, appoggiatura);
    grace.m_flags = static_cast<std::uint8_t> (grace.m_flags & ~BAR_ITEM_SELECTED);
    grace.GetPart (0)->SetSelected (false);
    grace.m_scalePct = static_cast<std::uint8_t> (std::clamp<int> (m_engraver.gracePct, 0, 255));
    if (! appoggiatura)
        grace.SetValueIndex (EIGHTH_NOTE_INDEX);
    const int d = static_cast<int> (note.GetDuration());
    const int e = grace.GetPart (0)->m_clocks;
    const int own = static_cast<int> (grace.GetDuration());
    const int h = appoggiatura ? own : std::min (d / 2, own);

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
                    part->m_clocks = static_cast<std::uint16_t> (std::max (MIN_CLOCKS, part->m_clocks - e));
                    part->m_offsetTime = static_cast<std::int16_t> (part->m_offsetTime + h);
                }
            }
        }
        else
        {
            if (h < grace.GetPart (0)->m_clocks)
                grace.GetPart (0)->m_clocks = static_cast<std::uint16_t> (h);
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
    if (prev != nullptr && prev->m_type == NOTE_OBJ && PlaybackEnd (*static_cast<CRawNote*> (prev)) + MIN_CLOCKS >= note.m_clock)
    {
        auto& before = *static_cast<CRawNote*> (prev);
        int index = 0;
        int dots = 0;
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
    m_pCurItem = rest;
}

// The copies go in before their notes; the voice is re-clocked, filled,
// laid out, spaced and beamed again.
void CGraceNoteTask::EndPass()
{
    if (! m_bChanged || m_pTrkBar == nullptr)
        return;
    AddUpdateSystem (m_line);
    m_pTrkBar->LinkChain();
    for (std::size_t at = 0; at + CDurationTask::NOTE_LENGTH <= m_copies.size(); at += CDurationTask::NOTE_LENGTH)
    {
        const auto& grace = *reinterpret_cast<const CRawNote*> (m_copies.data() + at);
        const int clock = std::max (0, grace.m_clock + grace.GetPart (0)->m_offsetTime);
        CBarItem* room = CTrkBarEditing (*m_pTrkBar).InsertSpaceAtClock (clock, CDurationTask::NOTE_LENGTH);
        if (room == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
        std::memcpy (static_cast<void*> (room), &grace, CDurationTask::NOTE_LENGTH);
        auto& inserted = *static_cast<CRawNote*> (room);
        if (m_itemSV.voice == 0)
            inserted.SetStemUp (true);
        inserted.ArrangeHeads();
    }
    m_copies.clear();
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    CTrkBarRests (*m_pTrkBar).FillRests (m_itemSV, 0, false, false);
    m_pTrkBar->UpdateMarkedItems (3);
    if (gPrefs.m_space && m_pBar != nullptr)
        m_pBar->BuildBeatChart();
    if (gPrefs.m_beam)
    {
        InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
        AutoBeam (m_curTrack, m_itemSV, 0, BAR_END_CLOCK);
    }
    m_bChanged = false;
}
