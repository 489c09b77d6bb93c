#include "tasks/core/CClipboardWriter.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/Utf8Field.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CClef.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/ClipboardBlock.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace L = ClipboardLayout;

namespace
{
    // Whether a record is one of the MIDI data items.
    bool IsClipDataItem (const CBarItem& item)
    {
        return item.m_type >= AFTERTOUCH_OBJ && item.m_type <= DATA_LAST_OBJ;
    }

    // The duration of a note or rest in whole clocks.
    int ClipDuration (const CBarItem& item)
    {
        return static_cast<int> (reinterpret_cast<const CRawHead&> (item).GetDuration());
    }
}

// Runs the steps of a copy; a refused allocation anywhere gives false.
bool CClipboardWriter::Build()
{
    try
    {
        InitHeader();

        if (m_firstBar != L::UNSET_FIRST)
        {
            FillTrackRecords();
            WriteBarBlock();
            WriteTrkBarBlock();
        }
        else
        {
            PutInt (L::BAR_BLOCK_SIZE, 0);
            PutInt (L::TRKBAR_BLOCK_SIZE, 0);
        }

        WritePageItemBlock();
        FinishHeader();
        return true;
    }
    catch (const std::bad_alloc&)
    {
        m_bytes.clear();
        m_bytes.shrink_to_fit();
        return false;
    }
}

// The header cleared, its mark, the selection's first bar and every
// first/last field unset.
void CClipboardWriter::InitHeader()
{
    CSelect& selection = CSelect::Of (m_score);
    m_firstTrack = std::max (0, selection.m_firstTrack);
    m_lastTrack = std::min (selection.m_lastTrack, std::min (m_score.GetNumTracks(), L::MAX_TRACKS) - 1);
    m_firstSlot = selection.m_firstSlot;
    m_lastSlot = selection.m_lastSlot;
    m_firstBar = selection.m_firstBar;
    m_lastBar = std::min (selection.m_lastBar, m_score.GetNumBars() - 1);
    if (m_firstBar != L::UNSET_FIRST)
        m_firstBar = std::max (0, m_firstBar);

    m_bytes.assign (L::HEADER_SIZE, 0);
    PutInt (L::SIZE, L::HEADER_SIZE);
    PutInt (L::MARK, L::HEADER_MARK);
    PutInt (L::FIRST_BAR, m_firstBar);
    for (int offset : { L::FIRST_TRACK, L::FIRST_STAFF, L::FIRST_CLOCK, L::FIRST_VOICE, L::FIRST_NOTE_POS })
        PutInt (offset, L::UNSET_FIRST);
    for (int offset : { L::LAST_TRACK, L::LAST_STAFF, L::LAST_BAR, L::LAST_CLOCK, L::LAST_VOICE })
        PutInt (offset, L::UNSET_LAST);
}

// Staves, shown transposition, clefs and keys at the first bar and the
// name of every track of the score.
void CClipboardWriter::FillTrackRecords()
{
    const int numTracks = std::min (m_score.GetNumTracks(), L::MAX_TRACKS);

    for (int t = 0; t < numTracks; ++t)
    {
        CTrack* track = m_score.GetTrack (t);
        if (track == nullptr)
            continue;

        const int record = L::TRACK_RECORDS + t * L::TRACK_RECORD_SIZE;
        const int staves = track->GetNumStaves();
        PutInt (record + L::TR_STAVES, staves);
        PutInt (record + L::TR_TRANSPOSITION, -track->GetDisplayTransposition());

        if (CTrkBar* trkBar = m_score.GetTrkBar (t, m_firstBar))
        {
            for (int s = 0; s < std::min (staves, L::TR_REPEAT_ENTRY); ++s)
            {
                int clef = 0, key = 0;
                CTrkBarKeys (*trkBar).GetClefAndKey (0, s, clef, key, nullptr);
                PutInt (record + L::TR_CLEFS + 4 * s, clef);
                PutInt (record + L::TR_KEYS + 4 * s, key);
            }
        }
        PutInt (record + L::TR_CLEFS + 4 * L::TR_REPEAT_ENTRY, GetInt (record + L::TR_CLEFS));
        PutInt (record + L::TR_KEYS + 4 * L::TR_REPEAT_ENTRY, GetInt (record + L::TR_KEYS));

        // Cut on a whole character and always closed by its zero.
        StoreUtf8Field (reinterpret_cast<char*> (m_bytes.data() + record + L::TR_NAME), L::TR_NAME_SIZE,
                        CTrackNames::GetName (*track, true));
    }
}

// Every bar of the range: its record, its bar-level item count and buffer.
// A selected text, page text, tempo mark or expression among them counts
// as copied content.
void CClipboardWriter::WriteBarBlock()
{
    const std::size_t start = m_bytes.size();

    for (int b = m_firstBar; b <= m_lastBar; ++b)
    {
        CBar* bar = m_score.GetBar (b);
        if (bar == nullptr)
            continue;

        AppendBytes (bar, CBar::RECORD_SIZE);
        CItemArray* items = bar->GetItems();
        if (items == nullptr || items->GetData() == nullptr)
        {
            AppendInt (0);
            AppendInt (0);
            continue;
        }

        int count = 0;
        for (CBarItem* item = items->GetFirstRecord(); item != nullptr; item = items->GetRecordAfter (item))
        {
            if (item->m_type == EOB_OBJ)
                break;
            ++count;
            const bool content = item->m_type == TEXT_OBJ || item->m_type == PAGETEXT_OBJ
                              || item->m_type == TEMPO_OBJ || item->m_type == EXPRESSION_OBJ;
            if (content && item->IsSelected() && ! item->IsDeleted())
            {
                m_bytes[L::HAS_ITEMS] = 1;
                PutInt (L::LAST_BAR, std::max (GetInt (L::LAST_BAR), b));
            }
        }
        AppendInt (count);
        AppendInt (static_cast<std::int32_t> (items->GetSize()));
        AppendBytes (items->GetData(), static_cast<std::size_t> (items->GetSize()));
    }

    PutInt (L::BAR_BLOCK_SIZE, static_cast<std::int32_t> (m_bytes.size() - start));
}

// For each track and bar of the range: the track-bar record, the size of
// its copied items and the items, closed by an end item.
void CClipboardWriter::WriteTrkBarBlock()
{
    const std::size_t start = m_bytes.size();

    for (int t = m_firstTrack; t <= m_lastTrack; ++t)
    {
        m_barOffset = 0;
        m_lastNoteVoice = -1;
        PutInt (L::LAST_STAFF, 0);
        PutInt (L::LAST_VOICE, L::UNSET_LAST);

        for (int b = m_firstBar; b <= m_lastBar; ++b)
        {
            CTrkBar* trkBar = m_score.GetTrkBar (t, b);
            if (trkBar == nullptr)
                continue;

            AppendBytes (trkBar, CTrkBar::RECORD_SIZE);
            const std::size_t sizeAt = m_bytes.size();
            AppendInt (0);
            WriteTrkBarItems (t, b, *trkBar);
            AppendEndItem();
            PutInt (static_cast<int> (sizeAt), static_cast<std::int32_t> (m_bytes.size() - sizeAt - 4));

            if (CBar* bar = m_score.GetBar (b))
                m_barOffset += bar->GetLength();
        }
    }

    PutInt (L::TRKBAR_BLOCK_SIZE, static_cast<std::int32_t> (m_bytes.size() - start));
}

// The live items of one track-bar in buffer order: clefs and keys inside
// the range (selected or not), the other items when selected.
void CClipboardWriter::WriteTrkBarItems (int track, int bar, CTrkBar& trkBar)
{
    CItemArray* items = trkBar.GetItems();
    if (items == nullptr)
        return;

    for (CBarItem* item = items->GetFirstRecord(); item != nullptr; item = items->GetRecordAfter (item))
    {
        if (item->m_type == EOB_OBJ)
            break;
        if (item->IsDeleted())
            continue;

        const bool clefOrKey = item->m_type == CLEF_OBJ || item->m_type == KEYSIG_OBJ;
        if (clefOrKey)
        {
            const int staff = std::clamp (item->GetStaff(), 0, L::TR_NUM_ENTRIES - 1);
            if (GetInt (L::FIRST_CLOCK) == L::UNSET_FIRST && track < L::MAX_TRACKS)
            {
                const int record = L::TRACK_RECORDS + track * L::TRACK_RECORD_SIZE;
                if (item->m_type == CLEF_OBJ)
                    PutInt (record + L::TR_CLEFS + 4 * staff, reinterpret_cast<const CClef&> (*item).m_index);
                else
                    PutInt (record + L::TR_KEYS + 4 * staff, reinterpret_cast<const CKeySig&> (*item).m_key);
            }
            if (! InsideRange (bar, item->m_slot))
                continue;
        }
        else if (! item->IsSelected())
            continue;

        const std::size_t at = m_bytes.size();
        AppendItem (*item);
        if (CarriesEndDistance (*item))
            StoreEndDistance (at, *item, trkBar, track, bar);
        CountItem (*item, track, bar);
    }
}

// A hairpin ends on the note nearest its end slot in the bar its span
// reaches, the others on their end note; without one, at the clock of the
// end slot in the item's own bar, that many bars on.
void CClipboardWriter::StoreEndDistance (std::size_t at, const CBarItem& item, CTrkBar& trkBar, int track, int bar)
{
    auto& source = const_cast<CBarItem&> (item);
    const int lastBar = m_score.GetNumBars() - 1;
    const int span = std::clamp (item.GetBarSpan(), 0, std::max (0, lastBar - bar));
    const auto lengthsFrom = [&] (int count) {
        int sum = 0;
        for (int b = bar; b < bar + count; ++b)
            if (const CBar* record = m_score.GetBar (b))
                sum += record->GetLength();
        return sum;
    };

    const CBarItem* end = nullptr;
    int endBar = bar;
    if (item.m_type == HAIRPIN_OBJ)
    {
        endBar = bar + span;
        if (CTrkBar* there = m_score.GetTrkBar (track, endBar); there != nullptr && there->GetItems() != nullptr)
            end = CTrkBarSearch (*there).FindNearestHead (TItemSV { item.GetStaff(), item.GetVoice() }, item.GetEndSlot(), true);
    }
    else
    {
        end = CTrkBarSearch (trkBar).FindEndNote (source);
        if (end != nullptr && gFoundTrkBar != nullptr)
            endBar = gFoundTrkBar->GetResolvedBarIndex();
        else
            end = nullptr;
    }

    int distance = 0;
    if (end != nullptr)
        distance = end->m_clock + lengthsFrom (endBar - bar) - item.m_clock;
    else if (CBar* own = m_score.GetBar (bar))
    {
        int clock = own->PosToClock (item.GetEndSlot());
        if (clock == own->GetLength())
            --clock;
        distance = clock + lengthsFrom (span) - item.m_clock;
    }
    auto& copy = *reinterpret_cast<CBarItem*> (m_bytes.data() + at);
    copy.SetBarSpan (0);
    copy.SetEndSlot (std::clamp (distance, 0, 32767));
}

// Selected, live page items back to back with an end item; empty when
// there is none.
void CClipboardWriter::WritePageItemBlock()
{
    const std::size_t start = m_bytes.size();

    for (int n = 0; n < m_score.GetNumPageItems(); ++n)
    {
        CBarItem* item = m_score.GetPageItem (n);
        if (item != nullptr && item->IsSelected() && ! item->IsDeleted())
            AppendItem (*item);
    }

    if (m_bytes.size() > start)
    {
        m_bytes[L::HAS_ITEMS] = 1;
        AppendEndItem();
    }
    PutInt (L::PAGE_BLOCK_SIZE, static_cast<std::int32_t> (m_bytes.size() - start));
}

// The two spans made relative to their starts.
void CClipboardWriter::FinishHeader()
{
    PutInt (L::TOTAL_SPAN, m_totalEnd - GetInt (L::FIRST_CLOCK));
    PutInt (L::NOTES_SPAN, m_notesEnd - GetInt (L::FIRST_NOTE_POS));
}

// A partial chord keeps its 28-byte front, the selected heads and its
// marks, with the head count and length counting only what was kept.
void CClipboardWriter::AppendItem (const CBarItem& item)
{
    const std::size_t at = m_bytes.size();
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (&item);
    const int length = std::max<int> (item.m_length, 0);

    if (item.IsNoteOrRawNote())
    {
        const auto& note = reinterpret_cast<const CRawNote&> (item);
        const int parts = note.m_numParts;
        const int selected = note.CountSelectedParts();
        const int marksStart = CRawNote::FIXED_SIZE + parts * CRawNote::PART_SIZE;

        if (parts > 1 && selected > 0 && selected < parts && marksStart <= length)
        {
            AppendBytes (bytes, CRawNote::FIXED_SIZE);
            for (int p = 0; p < parts; ++p)
                if (note.GetPart (p)->IsSelected())
                    AppendBytes (note.GetPart (p), CRawNote::PART_SIZE);
            AppendBytes (bytes + marksStart, static_cast<std::size_t> (length - marksStart));

            auto& copy = *reinterpret_cast<CRawNote*> (m_bytes.data() + at);
            copy.m_numParts = static_cast<std::uint8_t> (selected);
            copy.m_length = static_cast<std::int16_t> (m_bytes.size() - at);
            return;
        }
    }

    AppendBytes (bytes, static_cast<std::size_t> (length));

    if (item.m_type == TEMPO_OBJ)
        reinterpret_cast<CBarItem*> (m_bytes.data() + at)->m_flags |= BAR_ITEM_MARKED | BAR_ITEM_SELECTED;
}

// The 20-byte end item (type 255).
void CClipboardWriter::AppendEndItem()
{
    const CBarItem end;
    AppendBytes (&end, sizeof (CBarItem));
}

// Raises or lowers the header's first and last values for a copied item,
// and marks the track as holding several voices when a note or rest
// changes voice from the previous one copied from the track.
void CClipboardWriter::CountItem (const CBarItem& item, int track, int bar)
{
    const bool noteOrRest = item.IsNoteOrRest();
    const int voice = item.GetVoice();
    const int clock = item.m_clock;

    m_bytes[L::HAS_ITEMS] = 1;
    PutInt (L::FIRST_TRACK, std::min (GetInt (L::FIRST_TRACK), track));
    PutInt (L::LAST_TRACK, std::max (GetInt (L::LAST_TRACK), track));
    PutInt (L::LAST_BAR, std::max (GetInt (L::LAST_BAR), bar));
    PutInt (L::FIRST_VOICE, std::min (GetInt (L::FIRST_VOICE), voice));
    PutInt (L::LAST_VOICE, std::max (GetInt (L::LAST_VOICE), voice));

    // Staves: the item's, and those of every head a note keeps.
    int lowStaff = item.GetStaff(), highStaff = lowStaff;
    if (item.IsNoteOrRawNote())
    {
        const auto& note = reinterpret_cast<const CRawNote&> (item);
        const bool partial = note.CountSelectedParts() > 0;
        for (int p = 0; p < note.m_numParts; ++p)
            if (const THeadPart* head = note.GetPart (p); head != nullptr && (! partial || head->IsSelected()))
            {
                lowStaff = std::min (lowStaff, head->GetStaff());
                highStaff = std::max (highStaff, head->GetStaff());
            }
    }
    PutInt (L::FIRST_STAFF, std::min (GetInt (L::FIRST_STAFF), lowStaff));
    PutInt (L::LAST_STAFF, std::max (GetInt (L::LAST_STAFF), highStaff));

    if (bar == m_firstBar)
    {
        if (noteOrRest && ! m_notesCopied)
            PutInt (L::FIRST_CLOCK, clock);
        else
            PutInt (L::FIRST_CLOCK, std::min (GetInt (L::FIRST_CLOCK), clock));
    }

    const int position = m_barOffset + clock;
    if (noteOrRest)
    {
        const int endClock = clock + ClipDuration (item) - 1;
        if (! m_notesCopied)
        {
            PutInt (L::FIRST_NOTE_POS, position);
            PutInt (L::LAST_CLOCK, endClock);
            m_totalEnd = m_barOffset + endClock;
        }
        m_bytes[L::HAS_NOTES] = 1;
        m_notesCopied = true;
        PutInt (L::LAST_CLOCK, std::max (GetInt (L::LAST_CLOCK), endClock));
        m_notesEnd = std::max (m_notesEnd, m_barOffset + endClock);
        m_totalEnd = std::max (m_totalEnd, m_barOffset + endClock);

        if (m_lastNoteVoice >= 0 && m_lastNoteVoice != voice && track < L::MAX_TRACKS)
            m_bytes[static_cast<std::size_t> (L::TRACK_RECORDS + track * L::TRACK_RECORD_SIZE + L::TR_SEVERAL_VOICES)] = 1;
        m_lastNoteVoice = voice;
    }
    else
    {
        if (IsClipDataItem (item) && GetInt (L::FIRST_NOTE_POS) == L::UNSET_FIRST)
            PutInt (L::FIRST_NOTE_POS, position);
        if (! m_notesCopied)
        {
            PutInt (L::LAST_CLOCK, std::max (GetInt (L::LAST_CLOCK), clock));
            m_totalEnd = std::max (m_totalEnd, position);
        }
    }
}

// At or after the first bar and slot, not after the last bar and slot.
bool CClipboardWriter::InsideRange (int bar, int slot) const
{
    if (bar < m_firstBar || (bar == m_firstBar && slot < m_firstSlot))
        return false;
    return bar < m_lastBar || (bar == m_lastBar && slot <= m_lastSlot);
}

// A 32-bit little-endian value into the buffer.
void CClipboardWriter::PutInt (int offset, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t> (value);
    for (int i = 0; i < 4; ++i)
        m_bytes[static_cast<std::size_t> (offset + i)] = static_cast<std::uint8_t> (bits >> (8 * i));
}

// A 32-bit little-endian value from the buffer.
std::int32_t CClipboardWriter::GetInt (int offset) const
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | m_bytes[static_cast<std::size_t> (offset + i)];
    return static_cast<std::int32_t> (bits);
}

// A 32-bit little-endian value at the end.
void CClipboardWriter::AppendInt (std::int32_t value)
{
    m_bytes.resize (m_bytes.size() + 4);
    PutInt (static_cast<int> (m_bytes.size() - 4), value);
}

// Raw bytes at the end.
void CClipboardWriter::AppendBytes (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    m_bytes.insert (m_bytes.end(), bytes, bytes + size);
}

// The copy replaces the block even when it holds nothing; without memory
// the clipboard is left empty.
bool CopySelectionToClipboard()
{
    FreeClipboard();
    if (gScore == nullptr)
        return false;

    CClipboardWriter writer (*gScore);
    if (! writer.Build())
        return false;

    const auto& bytes = writer.GetBytes();
    return StoreClipboardBlock (bytes.data(), static_cast<int> (bytes.size()));
}
