#include "tasks/edit/CPasteTask.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "items/CData.h"
#include "notation/CRawNote.h"
#include "tasks/edit/PasteOptions.h"

#include <algorithm>
#include <cstring>

namespace L = ClipboardLayout;

// The block copy goes with the task.
CPasteTask::~CPasteTask() = default;

// Only Paste Special asks; a cancelled dialog (or none) cancels the task.
bool CPasteTask::PrepareTask()
{
    if (m_param != PARAM_SPECIAL)
        return true;
    return gRunPasteDialog != nullptr && gRunPasteDialog() == 1;
}

// Load with the snapshot, then paste; a refused load files nothing.
void CPasteTask::DoIt()
{
    m_bRepaintAll = true;
    if (! LoadClipboard (true))
    {
        m_block.clear();
        m_bUndoValid = false;
        return;
    }
    Paste();
}

// A value of the block copy, little-endian.
std::int32_t CPasteTask::BlockInt (int offset) const
{
    if (offset < 0 || offset + 4 > static_cast<int> (m_block.size()))
        return 0;
    return static_cast<std::int32_t> (std::uint32_t (m_block[size_t (offset)]) | std::uint32_t (m_block[size_t (offset + 1)]) << 8
                                      | std::uint32_t (m_block[size_t (offset + 2)]) << 16
                                      | std::uint32_t (m_block[size_t (offset + 3)]) << 24);
}

// A field of the record of a copied track (0 for a track outside the records).
std::int32_t CPasteTask::TrackInt (int track, int field) const
{
    if (track < 0 || track >= L::MAX_TRACKS)
        return 0;
    return BlockInt (L::TRACK_RECORDS + track * L::TRACK_RECORD_SIZE + field);
}

// The block copied, its header checked, the target taken from the current
// position and, when saving, the target area saved.
bool CPasteTask::LoadClipboard (bool save)
{
    m_block.clear();
    if (m_pScore == nullptr || gClipboard.IsEmpty() || gClipboard.m_size < L::HEADER_SIZE)
        return false;
    m_block.assign (gClipboard.m_pData, gClipboard.m_pData + gClipboard.m_size);
    m_header.assign (m_block.begin(), m_block.begin() + L::HEADER_SIZE);
    if (m_block[L::HAS_ITEMS] == 0)
    {
        m_block.clear();
        return false;
    }

    TScoreContext& context = m_pScore->GetContext();
    m_dstTrack = context.m_track;
    m_dstStaff = context.m_staff;
    m_dstBar = context.m_measure;
    m_dstVoice = context.m_voice;
    m_dstClock = static_cast<int> (context.m_clock);
    if (const CBar* bar = m_pScore->GetBar (m_dstBar); bar != nullptr && m_dstClock == 0 && bar->IsPickup())
        m_dstClock = bar->GetPickupGap();

    const int firstVoice = BlockInt (L::FIRST_VOICE);
    m_lastDstVoice = std::min (BlockInt (L::LAST_VOICE) + m_dstVoice - firstVoice, MAX_TARGET_VOICE);

    const int firstTrack = BlockInt (L::FIRST_TRACK);
    const int lastTrack = BlockInt (L::LAST_TRACK);
    m_numSrcStaves = 0;
    for (int track = firstTrack; track < lastTrack; ++track)
        m_numSrcStaves += TrackInt (track, L::TR_STAVES);
    m_numSrcStaves += BlockInt (L::LAST_STAFF) - BlockInt (L::FIRST_STAFF) + 1;
    m_controllerRuns.assign (size_t (RUN_TRACKS * RUN_CONTROLLERS), TControllerRun {});

    const TPasteRange range = GetPasteRange();
    m_lastDstTrack = range.lastTrack;
    m_lastSavedBar = range.lastBar;
    if (save)
    {
        if (! SaveRange (range.firstTrack, range.firstBar, range.lastTrack, range.lastBar) || ! SavePageItems())
        {
            m_block.clear();
            return false;
        }
        m_bUndoValid = true;
    }
    m_bRepaintViews = true;
    return true;
}

// The tracks that receive the source staves and the bars that cover the
// content's length, clamped to the score.
CPasteTask::TPasteRange CPasteTask::GetPasteRange() const
{
    TPasteRange range;
    range.firstTrack = m_dstTrack;
    range.firstBar = m_dstBar;
    if (m_pScore == nullptr)
        return range;

    const int lastTrackIndex = m_pScore->GetNumTracks() - 1;
    int track = m_dstTrack;
    int staff = m_dstStaff;
    for (int n = 1; n < m_numSrcStaves && track <= lastTrackIndex; ++n)
    {
        NextStaff (track, staff);
    }
    range.lastTrack = std::min (track, lastTrackIndex);

    const int length = BlockInt (L::TOTAL_SPAN);
    const int lastBarIndex = m_pScore->GetNumBars() - 1;
    int bar = m_dstBar;
    int sum = 0;
    while (bar < lastBarIndex)
    {
        const CBar* b = m_pScore->GetBar (bar);
        sum += b != nullptr ? b->GetLength() : 0;
        if (sum >= m_dstClock + length)
        {
            ++bar;
            break;
        }
        ++bar;
    }
    range.lastBar = std::min (bar, lastBarIndex);
    return range;
}

// The staff after a track's staff: staff 0 of the next track past its last.
void CPasteTask::NextStaff (int& track, int& staff) const
{
    const CTrack* t = m_pScore->GetTrack (track);
    if (++staff >= (t != nullptr ? t->GetNumStaves() : 1))
    {
        staff = 0;
        ++track;
    }
}

// Whether Paste Special keeps a kind of item.
bool CPasteTask::IsChosen (TItemType type) const
{
    if (! m_bSpecial)
        return true;
    switch (type)
    {
        case LYRIC_OBJ: return gPasteOptions[2] != 0;
        case GUITARFRAME_OBJ: return gPasteOptions[1] != 0;
        case TEMPO_OBJ: return gPasteOptions[4] != 0;
        case TEXT_OBJ:
        case PAGETEXT_OBJ: return gPasteOptions[5] != 0;
        case RAWNOTE_OBJ:
        case REST_OBJ:
        case NOTE_OBJ:
        case BEAM_OBJ:
        case HAIRPIN_OBJ:
        case GLISSANDO_OBJ:
        case SLUR_OBJ:
        case TIE_OBJ:
        case TUPLET_OBJ: return gPasteOptions[0] != 0;
        default: return false;
    }
}

// The mode flags, then the steps in order; the block copy is freed however
// it ends.
bool CPasteTask::Paste()
{
    m_bMerge = m_param == PARAM_MERGE;
    m_bSpecial = m_param == PARAM_SPECIAL;
    m_bCue = m_param == PARAM_CUE;

    bool ok = EnsureBars();
    if (ok && ! m_bMerge && ! m_bCue && (! m_bSpecial || gPasteOptions[0] != 0))
        ok = ClearTarget();
    if (ok && ! m_bMerge)
        ok = PasteBarItems();
    if (ok)
        ok = PasteTracks();
    if (ok)
        ok = PastePageItems();
    FinishPaste();
    return ok;
}

// Every track from the first target bar saved, then one empty bar at the end.
bool CPasteTask::AppendOneBar()
{
    if (! SaveAll())
        return false;
    for (int track = 0; track < m_pScore->GetNumTracks(); ++track)
        for (int bar = m_dstBar; bar < m_pScore->GetNumBars(); ++bar)
            if (! SaveTrkBar (track, bar))
                return false;
    for (int bar = m_dstBar; bar < m_pScore->GetNumBars(); ++bar)
        if (! SaveBar (bar))
            return false;
    if (m_pScore->AppendBar() == nullptr)
        return false;
    m_bRepaintAll = true;
    return true;
}

// A target at its bar's end starts the next bar; bars are appended one at
// a time until they cover the content.
bool CPasteTask::EnsureBars()
{
    const CBar* bar = m_pScore->GetBar (m_dstBar);
    if (bar != nullptr && m_dstClock >= bar->GetLength())
    {
        if (m_dstBar + 1 >= m_pScore->GetNumBars() && ! AppendOneBar())
            return false;
        ++m_dstBar;
        m_dstClock = 0;
    }

    const int need = m_dstClock + BlockInt (L::TOTAL_SPAN);
    int sum = 0;
    for (int index = m_dstBar;; ++index)
    {
        if (index >= m_pScore->GetNumBars() && ! AppendOneBar())
            return false;
        sum += m_pScore->GetBar (index)->GetLength();
        if (sum >= need)
            break;
    }
    m_pScore->SetCurPosition (m_dstTrack, m_dstStaff, m_dstBar, m_dstClock);
    return true;
}

// The target voices' notes, rests and voice items inside the pasted notes'
// window are marked deleted on each receiving staff.
bool CPasteTask::ClearTarget()
{
    const int firstPos = BlockInt (L::FIRST_NOTE_POS);
    if (firstPos == L::UNSET_FIRST)
        return true;
    const int end = m_dstClock + BlockInt (L::NOTES_SPAN);

    int track = m_dstTrack;
    int staff = m_dstStaff;
    for (int n = 0; n < m_numSrcStaves && track < m_pScore->GetNumTracks(); ++n)
    {
        int barStart = 0;
        for (int bar = m_dstBar; bar < m_pScore->GetNumBars() && barStart < end; ++bar)
        {
            CTrkBar* trkBar = m_pScore->GetTrkBar (track, bar);
            if (trkBar != nullptr && trkBar->GetItems() != nullptr)
            {
                CItemArray& items = *trkBar->GetItems();
                for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
                     item = items.GetRecordAfter (item))
                {
                    const TItemType type = item->m_type;
                    if (type == CLEF_OBJ || type == KEYSIG_OBJ || type == TEMPO_OBJ || type == TEXT_OBJ || type == PAGETEXT_OBJ)
                        continue;
                    const bool data = static_cast<int> (type) >= 170 && static_cast<int> (type) <= 175;
                    if (! data && item->GetStaff() != staff)
                        continue;
                    if (item->GetVoice() < m_dstVoice || item->GetVoice() > m_lastDstVoice)
                        continue;
                    const int pos = barStart + item->m_clock;
                    if ((bar == m_dstBar && pos < m_dstClock) || pos > end)
                        continue;
                    item->Delete();
                }
            }
            barStart += m_pScore->GetBar (bar)->GetLength();
        }
        NextStaff (track, staff);
    }
    return true;
}

// Selected texts and expressions of each copied bar join the paired target
// bar's items; Paste Special adds the meter, beat chart and tempo marks
// when chosen. The added items are not selected.
bool CPasteTask::PasteBarItems()
{
    const bool meters = m_bSpecial && gPasteOptions[3] != 0;
    const bool tempos = m_bSpecial && gPasteOptions[4] != 0;
    int at = L::HEADER_SIZE;
    const int end = at + BlockInt (L::BAR_BLOCK_SIZE);
    for (int index = m_dstBar; at + L::BAR_ITEMS <= end && index < m_pScore->GetNumBars(); ++index)
    {
        CBar& bar = *m_pScore->GetBar (index);
        if (meters)
            std::memcpy (&bar.m_meter, &reinterpret_cast<const CBar*> (m_block.data() + at)->m_meter, sizeof (bar.m_meter));
        const int itemBytes = BlockInt (at + L::BAR_ITEM_BYTES);
        int item = at + L::BAR_ITEMS;
        const int itemsEnd = std::min (item + itemBytes, end);
        while (item + 20 <= itemsEnd)
        {
            const auto* record = reinterpret_cast<const CBarItem*> (m_block.data() + item);
            if (record->m_length < 20 || item + record->m_length > itemsEnd)
                break;
            item += record->m_length;
            const TItemType type = record->m_type;
            const bool text = (type == PAGETEXT_OBJ || type == TEXT_OBJ || type == EXPRESSION_OBJ) && (record->m_flags & 1) != 0;
            if (! text && ! (tempos && type == TEMPO_OBJ) && ! (meters && type == BEATCHART_OBJ))
                continue;
            std::vector<std::uint8_t> copy (reinterpret_cast<const std::uint8_t*> (record),
                                            reinterpret_cast<const std::uint8_t*> (record) + record->m_length);
            auto& added = *reinterpret_cast<CBarItem*> (copy.data());
            added.m_flags = static_cast<std::uint8_t> (added.m_flags & ~1u);
            if (bar.AddBarItem (added) == nullptr)
                return false;
        }
        at += L::BAR_ITEMS + itemBytes;
    }
    return true;
}

// Each copied staff into the next target staff, each copied bar's items by
// clock into the target bars.
bool CPasteTask::PasteTracks()
{
    const int firstTrack = BlockInt (L::FIRST_TRACK);
    const int lastTrack = BlockInt (L::LAST_TRACK);
    const int firstBar = BlockInt (L::FIRST_BAR);
    const int lastBar = BlockInt (L::LAST_BAR);
    const int firstClock = BlockInt (L::FIRST_CLOCK);
    const int firstVoice = BlockInt (L::FIRST_VOICE);
    const int numBars = lastBar - firstBar + 1;
    const bool allVoices = m_pScore->GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;

    // The source bar lengths, from the bar block.
    std::vector<int> srcLengths;
    {
        int at = L::HEADER_SIZE;
        const int end = at + BlockInt (L::BAR_BLOCK_SIZE);
        while (at + L::BAR_ITEMS <= end)
        {
            srcLengths.push_back (reinterpret_cast<const CBar*> (m_block.data() + at)->GetLength());
            at += L::BAR_ITEMS + BlockInt (at + L::BAR_ITEM_BYTES);
        }
    }

    int trkBarAt = L::HEADER_SIZE + BlockInt (L::BAR_BLOCK_SIZE);
    const int trkBarEnd = trkBarAt + BlockInt (L::TRKBAR_BLOCK_SIZE);
    int dstTrack = m_dstTrack;
    int dstStaff = m_dstStaff;
    m_lastDstBar = m_dstBar;
    m_endClock = m_dstClock;

    for (int srcTrack = firstTrack; srcTrack <= lastTrack; ++srcTrack)
    {
        const int staves = std::max (1, TrackInt (srcTrack, L::TR_STAVES));
        const int recordStart = trkBarAt;
        for (int srcStaff = srcTrack == firstTrack ? BlockInt (L::FIRST_STAFF) : 0;
             srcStaff < staves && (srcTrack < lastTrack || srcStaff <= BlockInt (L::LAST_STAFF)); ++srcStaff)
        {
            if (dstTrack >= m_pScore->GetNumTracks())
                return true;
            trkBarAt = recordStart;
            int srcSum = 0;
            for (int index = 0; index < numBars && trkBarAt + L::TRKBAR_ITEMS <= trkBarEnd; ++index)
            {
                const int itemBytes = BlockInt (trkBarAt + L::TRKBAR_ITEM_BYTES);
                const int itemsEnd = std::min (trkBarAt + L::TRKBAR_ITEMS + itemBytes, trkBarEnd);
                for (int pass = 0; pass < 2; ++pass)
                    for (int at = trkBarAt + L::TRKBAR_ITEMS; at + 20 <= itemsEnd;)
                    {
                        const auto* item = reinterpret_cast<const CBarItem*> (m_block.data() + at);
                        if (item->m_type == EOB_OBJ || item->m_length < 20 || at + item->m_length > itemsEnd)
                            break;
                        at += item->m_length;
                        if (item->IsGrace() != (pass == 1))
                            continue;
                        const bool data = static_cast<int> (item->m_type) >= 170 && static_cast<int> (item->m_type) <= 175;
                        if (! data && item->GetStaff() != srcStaff)
                            continue;
                        if (! IsChosen (item->m_type))
                            continue;
                        const int voice = allVoices ? item->GetVoice() : item->GetVoice() + m_dstVoice - firstVoice;
                        if (voice < 0 || voice > MAX_TARGET_VOICE)
                            continue;

                        int clock = m_dstClock + item->m_clock + srcSum - firstClock;
                        int bar = m_dstBar;
                        while (clock >= m_pScore->GetBar (bar)->GetLength())
                        {
                            clock -= m_pScore->GetBar (bar)->GetLength();
                            if (++bar >= m_pScore->GetNumBars() && ! AppendOneBar())
                                return false;
                        }
                        CTrkBar* trkBar = m_pScore->GetTrkBar (dstTrack, bar);
                        if (trkBar == nullptr)
                            continue;
                        m_itemBar = bar;
                        if (! PasteItem (*item, srcTrack, dstTrack, dstStaff, voice, clock, *trkBar))
                            return false;
                        if (bar > m_lastDstBar || (bar == m_lastDstBar && clock > m_endClock))
                        {
                            m_lastDstBar = bar;
                            m_endClock = clock;
                        }
                    }
                srcSum += index < static_cast<int> (srcLengths.size()) ? srcLengths[size_t (index)] : 0;
                trkBarAt = itemsEnd;
            }
            // The target track-bars put in order again.
            for (int bar = m_dstBar; bar <= m_lastDstBar && bar < m_pScore->GetNumBars(); ++bar)
                if (CTrkBar* trkBar = m_pScore->GetTrkBar (dstTrack, bar))
                {
                    trkBar->PurgeDeletedItems();
                    trkBar->SortItems();
                    trkBar->RecalcClocks (nullptr, nullptr);
                }

            NextStaff (dstTrack, dstStaff);
        }
    }
    return true;
}

// One record into the track-bar at its clock, on the target staff and voice.
bool CPasteTask::PasteItem (const CBarItem& item, int srcTrack, int dstTrack, int dstStaff, int voice, int clock,
                            CTrkBar& trkBar)
{
    juce::ignoreUnused (srcTrack);
    if (item.m_type == KEYSIG_OBJ || dstTrack >= m_pScore->GetNumTracks() || trkBar.GetItems() == nullptr)
        return true;
    if (const CTrack* track = m_pScore->GetTrack (dstTrack); track != nullptr && dstStaff >= track->GetNumStaves())
        return true;
    if (m_bMerge && item.m_type != NOTE_OBJ && item.m_type != TIE_OBJ && item.m_type != PICTURE_OBJ)
        return true;
    if (m_bMerge)
        voice = MAX_TARGET_VOICE;
    else if (item.m_type == CONTROLLER_OBJ)
        ReplaceControllerRun (item, dstTrack, std::max (clock, 0));

    CBarItem* copy = trkBar.GetItems()->InsertSpace (std::max (clock, 0), item.m_length, false);
    if (copy == nullptr)
        return false;
    std::memcpy (static_cast<void*> (copy), &item, size_t (item.m_length));
    copy->m_flags = static_cast<std::uint8_t> (copy->m_flags & ~1u);
    copy->m_clock = static_cast<std::int16_t> (std::max (clock, 0));
    // A data item's slot field holds its message; the others take the slot
    // of their clock.
    if (static_cast<int> (copy->m_type) < static_cast<int> (AFTERTOUCH_OBJ) || static_cast<int> (copy->m_type) > static_cast<int> (DATA_LAST_OBJ))
        copy->m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (copy->m_clock));
    // A note pasted onto its own staff keeps the staffs of its heads.
    if (copy->GetStaff() != dstStaff)
        copy->SetStaff (dstStaff);
    // The copied heads were the selected ones; the pasted ones are not.
    if (copy->IsNoteOrRawNote())
    {
        auto& note = reinterpret_cast<CRawNote&> (*copy);
        for (int part = 0; part < note.m_numParts; ++part)
            if (THeadPart* head = note.GetPart (part))
                head->SetSelected (false);
    }
    if (m_bCue)
        copy->SetCue (true);
    copy->SetVoice (voice);
    return true;
}

// Pasted runs of one controller replace the target's own events between
// them: those after the previous pasted event and at or before this one.
void CPasteTask::ReplaceControllerRun (const CBarItem& item, int dstTrack, int clock)
{
    const int controller = reinterpret_cast<const CData&> (item).GetData1() & 0x7f;
    if (dstTrack < 0 || dstTrack >= RUN_TRACKS || m_controllerRuns.empty())
        return;
    TControllerRun& run = m_controllerRuns[size_t (dstTrack * RUN_CONTROLLERS + controller)];
    if (run.bar >= 0)
        for (int bar = run.bar; bar <= m_itemBar; ++bar)
        {
            CTrkBar* trkBar = m_pScore->GetTrkBar (dstTrack, bar);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (CBarItem* other : trkBar->GetItems()->GetLiveRecords())
            {
                if (other->m_type != CONTROLLER_OBJ || (reinterpret_cast<const CData&> (*other).GetData1() & 0x7f) != controller)
                    continue;
                if ((bar == run.bar && other->m_clock <= run.clock) || (bar == m_itemBar && other->m_clock > clock))
                    continue;
                other->Delete();
            }
        }
    run.bar = m_itemBar;
    run.clock = clock;
}

// The copied page items are not placed yet: the page-item block is left as
// it is.
bool CPasteTask::PastePageItems()
{
    return true;
}

// The block copy freed, the score marked changed and its bars retimed.
void CPasteTask::FinishPaste()
{
    m_block.clear();
    m_pScore->m_bModified = true;
    m_pScore->RecalcBars();
    m_pScore->SetCurPosition (m_dstTrack, m_dstStaff, m_dstBar, m_dstClock);
}
