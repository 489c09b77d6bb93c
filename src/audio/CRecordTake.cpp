#include "audio/CRecordTake.h"

#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "audio/RecordFilter.h"
#include "audio/TapeDeckSeams.h"
#include "items/CData.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarServices.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"

#include <algorithm>

// The grid of "QuantizeIndex", the range and the place where ticks begin;
// every slot free and the queue empty.
void CRecordTake::Init (const TPlayerRange& range, int track, int voice, int bar, int byte)
{
    m_pScore = gScore;
    m_track = track >= 0 || m_pScore == nullptr ? track : m_pScore->GetContext().m_track;
    m_voice = std::clamp (voice, 0, 7);
    m_byte = static_cast<std::uint8_t> (byte & 0xFF);
    m_grid = gNoteDurations[std::clamp (gPrefs.m_quantizeIndex, 0, NUM_NOTE_VALUES - 1)];
    m_halfGrid = m_grid / 2 - 1;
    m_bar = bar;
    m_barStart = 0;
    m_eventTick = 0;
    m_range = range;
    m_slots.fill (TMidiPendingNote {});
    if (gMidiInQueue != nullptr)
        gMidiInQueue->Clear();
}

// Walks the queue in time order. A record past lastBar stays queued for the
// next call; the measure is moved on before the record is taken, so that
// each record lands in the measure that holds its tick.
bool CRecordTake::TakeInput (int lastBar)
{
    if (gPlayState != 2 || m_pScore == nullptr || gMidiInQueue == nullptr)
        return true;
    if (gPrefs.m_filterType < 0 || gPrefs.m_filterType > 2)
        return true;
    const bool notesWanted = AreRecordedNotesWanted();

    while (const TMidiInRecord* next = gMidiInQueue->Peek())
    {
        m_eventTick = next->time;
        CBar* bar = m_pScore->GetBar (m_bar);
        while (bar != nullptr && m_eventTick >= m_barStart + bar->GetLength())
        {
            bool stop = false;
            if (! NextBar (lastBar, stop))
                return false;
            if (stop)
                return true;
            bar = m_pScore->GetBar (m_bar);
        }
        if (bar == nullptr || m_bar > lastBar)
            return true;

        TMidiInRecord record {};
        if (! gMidiInQueue->Pop (record))
            return true;
        // The interpreter's ticks already count a pickup measure from its
        // full length's start (its notes begin after the gap), so the gap
        // is not added again.
        const int tick = m_eventTick - m_barStart;
        if (record.kind == 0x80 || record.kind == 0x90)
        {
            if (! notesWanted)
                continue;
            if (record.kind == 0x90 && record.data2 != 0)
                NoteOn (m_bar, tick, record);
            else if (! NoteOff (m_bar, tick, record))
                return false;
        }
        else if (! AddData (tick, record))
            return false;
    }
    Redo (m_bar);
    return true;
}

// The finished measure gets its accidentals; past the score's last measure
// a new one is appended while the range and lastBar still reach it.
bool CRecordTake::NextBar (int lastBar, bool& stop)
{
    Redo (m_bar);
    m_barStart += m_pScore->GetBar (m_bar)->GetLength();
    ++m_bar;
    if (m_bar < m_pScore->GetNumBars())
        return true;
    if (m_bar > m_range.endBar || m_bar > lastBar)
    {
        stop = true;
        return true;
    }
    try
    {
        return m_pScore->AppendBar() != nullptr;
    }
    catch (const TError&)
    {
        return false;
    }
}

// Exact timing, except near the start: a note played just before the
// start measure that rounds to its downbeat, or just before the start tick
// that rounds to it, begins there.
void CRecordTake::NoteOn (int bar, int tick, const TMidiInRecord& event)
{
    auto free = std::find_if (m_slots.begin(), m_slots.end(), [] (const TMidiPendingNote& n) { return n.inUse == 0; });
    if (free == m_slots.end())
        return;
    const int rounded = (tick + m_halfGrid) - (tick + m_halfGrid) % std::max (1, m_grid);
    const CBar* measure = m_pScore->GetBar (bar);
    if (bar == m_range.startBar - 1 && measure != nullptr && rounded >= measure->GetLength())
    {
        ++bar;
        tick = 0;
    }
    else if (bar == m_range.startBar && tick < m_range.startTick && rounded >= m_range.startTick)
        tick = m_range.startTick;

    TMidiPendingNote& note = *free;
    note = TMidiPendingNote {};
    note.inUse = 1;
    note.track = m_track;
    note.bar = bar;
    note.clock = tick;
    note.channel = static_cast<std::uint8_t> (event.kind & 0x0F);
    note.voice = static_cast<std::uint8_t> (m_voice);
    note.startTick = m_eventTick;
    note.splitPoint = m_byte;
    note.pitch = event.data1;
    note.velocity = event.data2;
}

// A release past the take's end shortens the note to the end; what is then
// shorter than the grid, and what is released later still, is dropped.
bool CRecordTake::NoteOff (int bar, int tick, const TMidiInRecord& event)
{
    const auto channel = static_cast<std::uint8_t> (event.kind & 0x0F);
    auto open = std::find_if (m_slots.begin(), m_slots.end(), [&] (const TMidiPendingNote& n)
                              { return n.inUse != 0 && n.pitch == event.data1 && n.channel == channel; });
    if (open == m_slots.end())
        return true;
    TMidiPendingNote note = *open;
    open->inUse = 0;
    note.inUse = 0;
    note.releaseVelocity = event.data2 != 0 ? event.data2 : 64;

    CTrack* track = m_pScore->GetTrack (note.track);
    if (track != nullptr && track->m_trackType == CTrack::TYPE_DRUM)
        note.voice = static_cast<std::uint8_t> (std::clamp (track->GetDrumVoiceForPitch (note.pitch), 0, 7));
    if (BeforeStart (note.bar, note.clock))
        return true;
    note.duration = CutAtEnd (bar, tick, m_eventTick - note.startTick);
    if (note.duration <= 0)
        return true;
    return FlushNote (note);
}

// Inside [start, end) of the range and taken by the filter: a data item of
// the message's kind with its two bytes.
bool CRecordTake::AddData (int tick, const TMidiInRecord& event)
{
    if (BeforeStart (m_bar, tick) || m_bar > m_range.endBar || (m_bar == m_range.endBar && tick >= m_range.endTick))
        return true;
    const int kind = event.kind & 0xF0;
    if (kind < 0xA0 || kind > 0xE0 || ! IsRecordedDataWanted (kind, event.data1))
        return true;
    CTrkBar* trkBar = m_pScore->GetTrkBar (m_track, m_bar);
    CBar* bar = m_pScore->GetBar (m_bar);
    if (trkBar == nullptr || bar == nullptr)
        return false;
    try
    {
        CBarItem* item = trkBar->CreateItem (static_cast<TItemType> (0xA0 + (kind >> 4)), tick);
        if (item == nullptr)
            return false;
        item->IBarItem (m_voice, tick, std::clamp (bar->ClockToPos (tick, false), 0, 1023));
        static_cast<CData&> (*item).SetData (event.data1, event.data2);
    }
    catch (const TError&)
    {
        return false;
    }
    return true;
}

// Into the track-bar of the note's start measure, spelled there.
bool CRecordTake::FlushNote (const TMidiPendingNote& note)
{
    CTrkBar* trkBar = m_pScore != nullptr ? m_pScore->GetTrkBar (note.track, note.bar) : nullptr;
    if (trkBar == nullptr)
        return false;
    try
    {
        trkBar->LinkChain();
        return CTrkBarServices (*trkBar).AddRawNote (note, -1);
    }
    catch (const TError&)
    {
        return false;
    }
}

// The take's track-bar of the measure, when there is one.
void CRecordTake::Redo (int bar)
{
    if (m_pScore == nullptr)
        return;
    if (CTrkBar* trkBar = m_pScore->GetTrkBar (m_track, bar))
        CTrkBarKeys (*trkBar).RedoAccidentals();
}

// Before the range's start measure, or in it before its start tick.
bool CRecordTake::BeforeStart (int bar, int tick) const
{
    return bar < m_range.startBar || (bar == m_range.startBar && tick < m_range.startTick);
}

// The end measure cuts a release beyond its end tick by the overhang; a
// release in the measure after it ends the note at the end tick.
int CRecordTake::CutAtEnd (int bar, int tick, int duration) const
{
    if (bar <= m_range.endBar - 1 || m_range.endBar >= 0x7fff)
        return duration;
    int overhang = 0;
    if (bar == m_range.endBar)
        overhang = std::max (0, tick - m_range.endTick);
    else if (bar == m_range.endBar + 1)
    {
        const CBar* endBar = m_pScore->GetBar (m_range.endBar);
        const int endTick = m_barStart - (endBar != nullptr ? endBar->GetLength() : 0) + m_range.endTick;
        overhang = m_eventTick - endTick;
    }
    else
        return -1;
    if (overhang <= 0)
        return duration;
    const int cut = duration - overhang;
    return cut < m_grid ? -1 : cut;
}
