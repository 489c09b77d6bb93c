#include "tasks/edit/CPasteTask.h"
#include "tasks/edit/CPasteRepair.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "render/TFontInfo.h"
#include "items/CChord.h"
#include "items/CData.h"
#include "items/CGuitarFrame.h"
#include "items/CText.h"
#include "items/CTieType.h"
#include "items/CTrkBarRepair.h"
#include "items/CTrkBarStems.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/TError.h"
#include "model/items/ItemFactory.h"
#include "notation/CClef.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CTrkBarEditing.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarServices.h"
#include "notation/CTrkBarVoices.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchTables.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTieTask.h"
#include "tasks/edit/PasteOptions.h"
#include "tasks/edit/SystemRespacing.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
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
    // What is pasted becomes the selection.
    CSelect::Of (*m_pScore).DeselectItems();
    SetAutoDeselect (false);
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

    // The paste places by clock and works in whichever view is shown: a
    // switch to the pages and back would lay the linear system out anew
    // outside what undo brings back.
    bool ok = EnsureBars();
    if (ok && ! m_bMerge && ! m_bCue && (! m_bSpecial || gPasteOptions[0] != 0))
        ok = ClearTarget();
    if (ok && ! m_bMerge)
        ok = PasteBarItems();
    if (ok)
        ok = PasteTracks();
    if (ok)
        ok = RelayoutTargetBars();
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
    if (m_bCue && ! InsertCueName (firstTrack))
        return false;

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
            const int lastBarIndex = std::min<int> (m_lastSavedBar, m_pScore->GetNumBars() - 1);
            for (int bar = m_dstBar; bar <= lastBarIndex; ++bar)
            {
                if (! SaveTrkBar (dstTrack, bar))
                    return false;
                if (CTrkBar* trkBar = m_pScore->GetTrkBar (dstTrack, bar))
                    trkBar->PurgeDeletedItems();
            }
            BeginStaffPair (srcTrack, srcStaff, dstTrack, dstStaff);
            trkBarAt = recordStart;
            int srcSum = 0;
            for (int index = 0; index < numBars && trkBarAt + L::TRKBAR_ITEMS <= trkBarEnd; ++index)
            {
                const int itemBytes = BlockInt (trkBarAt + L::TRKBAR_ITEM_BYTES);
                const int itemsEnd = std::min (trkBarAt + L::TRKBAR_ITEMS + itemBytes, trkBarEnd);
                const int srcLength = index < static_cast<int> (srcLengths.size()) ? srcLengths[size_t (index)] : 0;
                if (const CBar* target = m_pScore->GetBar (m_dstBar); target != nullptr && srcLength > 0 && target->GetLength() > 0)
                    if (srcSum % srcLength != 0 || (m_dstClock - firstClock) % target->GetLength() != 0)
                        m_bShifted = true;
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
                        if (item->m_type == CLEF_OBJ)
                            m_srcClef = ValidClefIndex (item->GetValue());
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
                        // A clef closing its source bar closes the bar before too.
                        if (item->m_type == CLEF_OBJ && clock == 0 && bar > 0 && bar > m_dstBar
                            && item->m_clock >= m_pScore->GetBar (bar)->GetLength())
                        {
                            --bar;
                            clock = item->m_clock;
                        }
                        CTrkBar* trkBar = m_pScore->GetTrkBar (dstTrack, bar);
                        if (trkBar == nullptr)
                            continue;
                        m_itemBar = bar;
                        if (! PasteItem (*item, srcTrack, dstTrack, dstStaff, voice, clock, *trkBar))
                            return false;
                        // The paste ends where its last note or rest ends,
                        // in the bar that clock falls in.
                        int endBar = bar;
                        int endClock = std::max (clock, 0);
                        if (item->IsNoteOrRest())
                            endClock += static_cast<int> (reinterpret_cast<const CRawHead&> (*item).GetDuration()) - 1;
                        while (endBar + 1 < m_pScore->GetNumBars() && endClock >= m_pScore->GetBar (endBar)->GetLength())
                            endClock -= m_pScore->GetBar (endBar++)->GetLength();
                        if (endBar > m_lastDstBar || (endBar == m_lastDstBar && endClock > m_endClock))
                        {
                            m_lastDstBar = endBar;
                            m_endClock = endClock;
                        }
                    }
                srcSum += srcLength;
                trkBarAt = itemsEnd;
            }
            for (int bar = m_dstBar; bar <= m_lastDstBar && bar < m_pScore->GetNumBars(); ++bar)
                if (CTrkBar* trkBar = m_pScore->GetTrkBar (dstTrack, bar))
                    trkBar->SortItems();

            AdjustClefs (dstTrack, dstStaff);
            RepairStaff (dstTrack, dstStaff);
            if (m_bMerge)
                MergeIntoChords (dstTrack, dstStaff);
            if (const CTrack* track = m_pScore->GetTrack (dstTrack); track != nullptr && track->IsTablature())
                AssignTabStrings (dstTrack, dstStaff);

            // The markers and what the passes dropped leave the buffers,
            // which are put in order again.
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

    // Content written for another clef than the target's gets a marker
    // first. Both go after what the target holds at the clock, so that a
    // clef of the target there comes before them.
    int targetClef = m_runClef;
    const bool followsClefs = item.m_type != CLEF_OBJ && item.m_type != TEMPO_OBJ && ! m_bMerge && ! CTrkBar::IsMidiDataItem (item);
    if (followsClefs)
    {
        int key = 0;
        CTrkBarKeys (trkBar).GetClefAndKey (trkBar.ClockToSlot (std::max (clock, 0)), dstStaff, targetClef, key, nullptr);
        if (targetClef != m_runClef && targetClef != m_srcClef && ! InsertMarkerClef (trkBar, dstStaff, std::max (clock, 0)))
            return false;
        m_runClef = targetClef;
    }

    CBarItem* copy = trkBar.GetItems()->InsertSpace (std::max (clock, 0), item.m_length, true);
    if (copy == nullptr)
        return false;
    std::memcpy (static_cast<void*> (copy), &item, size_t (item.m_length));
    // Pasted and selected: the repairs work on what carries the mark.
    copy->m_flags = static_cast<std::uint8_t> ((copy->m_flags & ~BAR_ITEM_DELETED) | BAR_ITEM_MARKED | BAR_ITEM_SELECTED);
    copy->m_clock = static_cast<std::int16_t> (std::max (clock, 0));
    // A data item's slot field holds its message; the others take the slot
    // of their clock.
    if (static_cast<int> (copy->m_type) < static_cast<int> (AFTERTOUCH_OBJ) || static_cast<int> (copy->m_type) > static_cast<int> (DATA_LAST_OBJ))
        copy->m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (copy->m_clock));
    // A note pasted onto its own staff keeps the staffs of its heads.
    // A two-ended item moved to another staff ends on that staff too.
    if (copy->GetStaff() != dstStaff)
    {
        copy->SetStaff (dstStaff);
        if (CarriesEndDistance (*copy))
            copy->SetEndStaff (dstStaff);
    }
    // The copied heads were the selected ones and stay so.
    if (copy->IsNoteOrRawNote())
    {
        auto& note = reinterpret_cast<CRawNote&> (*copy);
        for (int part = 0; part < note.m_numParts; ++part)
            if (THeadPart* head = note.GetPart (part))
                head->SetSelected (true);
    }
    if (m_bCue)
        copy->SetCue (true);
    // A slur that changes voice may bow the other way: its ends lose their
    // hand-set heights.
    if (copy->m_type == SLUR_OBJ && copy->GetVoice() != voice)
    {
        auto& slur = static_cast<CTieType&> (*copy);
        slur.m_startVOffset = 0;
        slur.m_endVOffset = 0;
    }
    copy->SetVoice (voice);
    if (dstTrack != srcTrack)
        if (const CTrack* target = m_pScore->GetTrack (dstTrack))
            copy->ChangeTrack (*target);
    if (CarriesEndDistance (*copy))
        PlaceEnd (*copy, trkBar);

    if (copy->m_type == TEMPO_OBJ)
    {
        // One tempo mark a clock: the pasted one replaces the others.
        copy->m_flags = static_cast<std::uint8_t> (copy->m_flags & ~BAR_ITEM_SELECTED);
        for (CBarItem* other : trkBar.GetItems()->GetLiveRecords())
            if (other != copy && other->m_type == TEMPO_OBJ && other->m_clock == copy->m_clock)
                other->MarkDeleted();
        return true;
    }
    if (copy->m_type == CLEF_OBJ)
    {
        m_runClef = m_srcClef = ValidClefIndex (copy->GetValue());
        m_bRepaintAll = true;
        return true;
    }
    return true;
}

// The copy holds the clock distance to its end: the target bars from the
// item's own on take it until it falls inside one, which is the end bar.
void CPasteTask::PlaceEnd (CBarItem& item, const CTrkBar& trkBar)
{
    int end = item.m_clock + item.GetEndSlot();
    int bar = m_itemBar;
    while (bar + 1 < m_pScore->GetNumBars() && end >= m_pScore->GetBar (bar)->GetLength())
        end -= m_pScore->GetBar (bar++)->GetLength();
    const CTrkBar* endBar = trkBar.GetSibling (bar);
    item.SetBarSpan (bar - m_itemBar);
    item.SetEndSlot (endBar != nullptr ? endBar->ClockToSlot (end) : MAX_SLOT);
}

// A measure text at the target position naming the copied instrument,
// above the staff, cue-sized and muted like the cue it names.
bool CPasteTask::InsertCueName (int srcTrack)
{
    constexpr int CUE_NAME_V_OFFSET = -500;
    CTrkBar* trkBar = m_pScore->GetTrkBar (m_dstTrack, m_dstBar);
    if (trkBar == nullptr || trkBar->GetItems() == nullptr || srcTrack < 0 || srcTrack >= L::MAX_TRACKS)
        return true;
    const int nameAt = L::TRACK_RECORDS + srcTrack * L::TRACK_RECORD_SIZE + L::TR_NAME;
    const char* start = reinterpret_cast<const char*> (m_block.data() + nameAt);
    const juce::String name = juce::String::fromUTF8 (start, static_cast<int> (strnlen (start, L::TR_NAME_SIZE - 1)));
    const int textBytes = (static_cast<int> (std::strlen (name.toRawUTF8())) + 2) & ~1;

    CBarItem* item = trkBar->CreateItem (TEXT_OBJ, m_dstClock);
    if (item == nullptr)
        return false;
    item = CTrkBarEditing (*trkBar).ResizeItemBy (item, CText::RECORD_LENGTH + textBytes + static_cast<int> (sizeof (TFontInfo)) - item->m_length);
    if (item == nullptr)
        return false;
    auto& text = static_cast<CText&> (*item);
    text.m_textKind = CText::MEASURE_TEXT;
    text.m_noStyles = 1;
    text.SetText (name);
    const TFontInfo font = m_pScore->GetActiveFont (TFontSet::INSTRUMENT);
    std::memcpy (text.GetBytes() + CText::RECORD_LENGTH + text.m_dataLength, &font, sizeof (TFontInfo));
    text.m_vOffset = CUE_NAME_V_OFFSET;
    text.m_slot = static_cast<std::int16_t> (trkBar->ClockToSlot (m_dstClock));
    text.SetStaff (m_dstStaff);
    text.SetVoice (m_dstVoice);
    text.SetCue (true);
    return true;
}

// A marker: deleted, pasted and selected at once, written after what the
// target holds at the clock and before the item it stands for.
bool CPasteTask::InsertMarkerClef (CTrkBar& trkBar, int staff, int clock)
{
    CBarItem* marker = trkBar.GetItems()->InsertSpace (clock, CClef::RECORD_LENGTH, true);
    if (marker == nullptr)
        return false;
    ReviveItem (CLEF_OBJ, marker);
    marker->m_type = CLEF_OBJ;
    marker->SetLength (CClef::RECORD_LENGTH);
    marker->SetClock (clock);
    marker->SetStaff (staff);
    marker->SetValue (m_srcClef);
    marker->m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (clock));
    marker->m_flags = static_cast<std::uint8_t> (marker->m_flags | BAR_ITEM_DELETED | BAR_ITEM_MARKED | BAR_ITEM_SELECTED);
    return true;
}

// No other item is deleted, pasted and selected at once.
bool CPasteTask::IsMarkerClef (const CBarItem& item)
{
    constexpr std::uint8_t bits = BAR_ITEM_DELETED | BAR_ITEM_MARKED | BAR_ITEM_SELECTED;
    return item.m_type == CLEF_OBJ && (item.m_flags & bits) == bits;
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

// Each copied page item joins the score's list on the current page; a page
// text is set at the current position's page point, a centred one half
// and a right-aligned one the whole text width to the left of it, and a
// quarter of its box width up.
bool CPasteTask::PastePageItems()
{
    const int start = L::HEADER_SIZE + BlockInt (L::BAR_BLOCK_SIZE) + BlockInt (L::TRKBAR_BLOCK_SIZE);
    const int end = std::min (start + BlockInt (L::PAGE_BLOCK_SIZE), static_cast<int> (m_block.size()));
    if (start >= end || m_pScore->m_pPageItems == nullptr)
        return true;
    const TScoreContext& context = m_pScore->GetContext();
    for (int at = start; at + BAR_ITEM_HEADER_SIZE <= end;)
    {
        const auto* record = reinterpret_cast<const CBarItem*> (m_block.data() + at);
        if (record->m_type == EOB_OBJ || record->m_length < BAR_ITEM_HEADER_SIZE || at + record->m_length > end)
            break;
        at += record->m_length;
        std::vector<std::uint8_t> bytes (record->GetBytes(), record->GetBytes() + record->m_length);
        auto& copy = *reinterpret_cast<CBarItem*> (bytes.data());
        CScore::SetPageItemPage (copy, context.m_page);
        if (copy.m_type == PAGETEXT_OBJ && copy.m_length >= CText::RECORD_LENGTH)
        {
            auto& text = static_cast<CText&> (copy);
            int h = context.m_point[0] - m_pScore->GetPageLeftMargin (context.m_page);
            const int v = context.m_point[1] - m_pScore->GetTopMargin() - text.m_boxWidth / 4;
            if (text.m_pageAlign == 1)
                h -= m_pScore->GetTextWidth (false) / 2;
            else if (text.m_pageAlign == 2)
                h -= m_pScore->GetTextWidth (false);
            text.m_hOffset = static_cast<std::int16_t> (std::clamp (h, -32768, 32767));
            text.m_vOffset = static_cast<std::int16_t> (std::clamp (v, -32768, 32767));
        }
        const int before = m_pScore->GetNumPageItems();
        m_pScore->AddPageItem (copy);
        if (m_pScore->GetNumPageItems() != before + 1)
            return false;
        m_bRepaintAll = true;
    }
    return true;
}

// Each target bar's beat chart anew and the target track-bars laid onto
// it; with "Space" each touched system is respaced once, and when any of
// them no longer holds its bars, the bars flow into systems again from the
// last such system.
bool CPasteTask::RelayoutTargetBars()
{
    const int last = std::min (m_lastDstBar, m_pScore->GetNumBars() - 1);
    // A new chart moves the items of every track of its bar.
    if (! SaveBarRange (m_dstBar, last))
        return false;
    std::vector<int> lines;
    int overfull = -1;
    for (int bar = m_dstBar; bar <= last; ++bar)
    {
        CBar* record = m_pScore->GetBar (bar);
        if (record == nullptr || ! record->BuildBeatChart())
            return false;
        for (int track = m_dstTrack; track <= m_lastDstTrack; ++track)
            if (CTrkBar* trkBar = m_pScore->GetTrkBar (track, bar); trkBar != nullptr && trkBar->GetItems() != nullptr)
            {
                trkBar->LinkChain();
                CTrkBarLayout (*trkBar).ArrangeItems (-1);
                FitGraceBeams (*trkBar);
                trkBar->LinkChain();
                CTrkBarLayout (*trkBar).ArrangeItems (-1);
            }
        if (std::find (lines.begin(), lines.end(), record->m_lineIndex) == lines.end())
        {
            lines.push_back (record->m_lineIndex);
            if (RespaceSystemOfBar (*this, *m_pScore, bar))
                overfull = record->m_lineIndex;
        }
    }
    if (overfull >= 0)
    {
        if (! ReflowSystemsFrom (*this, *m_pScore, overfull))
            return false;
        m_bRepaintAll = true;
    }
    m_pScore->SetCurPosition (m_dstTrack, m_dstStaff, m_dstBar, m_dstClock);
    return true;
}

// A grace-note beam spans the grace notes that follow it in its staff and
// voice: they carry the beam and every level runs from the first to the
// last (with fewer than two, from the beam's slot a quarter of the bar on).
void CPasteTask::FitGraceBeams (CTrkBar& trkBar)
{
    constexpr int LONE_GRACE_REACH = 256;
    std::vector<CBarItem*> records = trkBar.GetItems()->GetLiveRecords();
    for (std::size_t b = 0; b < records.size(); ++b)
    {
        if (records[b]->m_type != BEAM_OBJ || ! static_cast<const CBeam&> (*records[b]).Has (CBeam::GRACE))
            continue;
        auto& beam = static_cast<CBeam&> (*records[b]);
        std::vector<CBarItem*> graces;
        for (std::size_t k = 0; k < records.size(); ++k)
        {
            CBarItem* item = records[k];
            if (k == b || item->GetStaff() != beam.GetStaff() || item->GetVoice() != beam.GetVoice() || ! item->IsNoteOrRest())
                continue;
            if (item->m_slot < beam.m_slot || (! graces.empty() && item->m_slot < graces.back()->m_slot))
                continue;
            if (! item->IsGrace())
            {
                if (! graces.empty())
                    break;
                continue;
            }
            graces.push_back (item);
        }
        const int first = graces.size() >= 2 ? graces.front()->m_slot : beam.m_slot;
        const int last = graces.size() >= 2 ? graces.back()->m_slot : beam.m_slot + LONE_GRACE_REACH;
        for (CBarItem* grace : graces)
            static_cast<CRawHead&> (*grace).SetRhythmFlag (CRawHead::HAS_BEAM, true);
        for (int n = 0; n < beam.GetLevelCount(); ++n)
            if (TBeamLevel* level = beam.GetLevel (n))
            {
                level->m_startSlot = static_cast<std::int16_t> (first);
                level->m_endSlot = static_cast<std::int16_t> (last);
            }
    }
}

// One clock past the paste's end, in the next bar when that lies past the
// last target bar's end; the cursor goes to the first target track there
// and the views show the last one.
void CPasteTask::AdvanceCursor()
{
    int bar = std::min (m_lastDstBar, m_pScore->GetNumBars() - 1);
    int clock = m_endClock + 1;
    if (CBar* record = m_pScore->GetBar (bar); record != nullptr && clock >= record->GetLength() && bar + 1 < m_pScore->GetNumBars())
    {
        clock -= record->GetLength();
        ++bar;
    }
    CBar* record = m_pScore->GetBar (bar);
    if (record == nullptr)
        return;
    TScoreContext& context = m_pScore->GetContext();
    context.m_measure = bar;
    context.m_clock = clock;
    context.m_hPos = record->ClockToPos (clock, false);
    if (gPasteCursorLinks.moveCursor != nullptr)
        gPasteCursorLinks.moveCursor (false, m_dstTrack, bar, m_dstStaff);
    if (gPasteCursorLinks.scrollViewsTo != nullptr)
        gPasteCursorLinks.scrollViewsTo (m_lastDstTrack, bar, 0, context.m_hPos);
}

// The block copy freed, the score marked changed and its bars retimed.
void CPasteTask::FinishPaste()
{
    const bool barsCopied = BlockInt (L::BAR_BLOCK_SIZE) > 0;
    m_block.clear();
    // What was pasted is the selection now.
    CSelect& selection = CSelect::Of (*m_pScore);
    for (int track = m_dstTrack; track <= m_lastDstTrack; ++track)
        for (int bar = m_dstBar; bar <= m_lastDstBar && bar < m_pScore->GetNumBars(); ++bar)
            if (CTrkBar* trkBar = m_pScore->GetTrkBar (track, bar); trkBar != nullptr && trkBar->GetItems() != nullptr)
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                {
                    if (! item->IsSelected())
                        continue;
                    if (! item->IsNoteOrRawNote())
                    {
                        selection.ExtendRange (item, CSelect::ALL_PARTS, trkBar);
                        continue;
                    }
                    auto& note = static_cast<CRawNote&> (*item);
                    for (int n = 0; n < note.m_numParts; ++n)
                        if (note.GetPart (n)->IsSelected())
                            selection.ExtendRange (item, n, trkBar);
                }
    selection.CountItems();
    m_pScore->m_bModified = true;
    m_pScore->RecalcBars();
    if (gPrefs.m_advanceAfterPaste && barsCopied)
    {
        AdvanceCursor();
        return;
    }
    m_pScore->SetCurPosition (m_dstTrack, m_dstStaff, m_dstBar, m_dstClock);
}

// The target's clef and key at the start of its track-bar against the
// source staff's, and the transposition difference of the two tracks.
void CPasteTask::BeginStaffPair (int srcTrack, int srcStaff, int dstTrack, int dstStaff)
{
    const int entry = std::clamp (srcStaff, 0, L::TR_NUM_ENTRIES - 1);
    const int srcClef = ValidClefIndex (TrackInt (srcTrack, L::TR_CLEFS + 4 * entry));
    const int srcKey = TrackInt (srcTrack, L::TR_KEYS + 4 * entry);
    int dstClef = srcClef;
    m_dstKey = srcKey;
    if (CTrkBar* trkBar = m_pScore->GetTrkBar (dstTrack, m_dstBar))
        CTrkBarKeys (*trkBar).GetClefAndKey (0, dstStaff, dstClef, m_dstKey, nullptr);
    const bool singleVoice = srcTrack >= 0 && srcTrack < L::MAX_TRACKS
                             && m_block[size_t (L::TRACK_RECORDS + srcTrack * L::TRACK_RECORD_SIZE + L::TR_SEVERAL_VOICES)] == 0;
    m_bRestemNotes = singleVoice && (dstClef != srcClef || m_dstKey != srcKey);
    m_runClef = m_srcClef = srcClef;
    const CTrack* target = m_pScore->GetTrack (dstTrack);
    m_transposeDiff = (target != nullptr ? -target->GetDisplayTransposition() : 0) - TrackInt (srcTrack, L::TR_TRANSPOSITION);
    m_bSameLayout = srcStaff == dstStaff && target != nullptr && dstTrack < L::MAX_TRACKS
                    && TrackInt (dstTrack, L::TR_STAVES) == TrackInt (srcTrack, L::TR_STAVES);
    m_bShifted = false;
}

// The clefs of the pasted staff; the work is CPasteRepair's.
void CPasteTask::AdjustClefs (int track, int staff) { CPasteRepair (*this).AdjustClefs (track, staff); }
// The pasted staff made whole again; the work is CPasteRepair's.
void CPasteTask::RepairStaff (int track, int staff) { CPasteRepair (*this).RepairStaff (track, staff); }
// The pasted notes merged into the target's chords; the work is CPasteRepair's.
void CPasteTask::MergeIntoChords (int track, int staff) { CPasteRepair (*this).MergeIntoChords (track, staff); }
// The strings of a pasted tablature staff; the work is CPasteRepair's.
void CPasteTask::AssignTabStrings (int track, int staff) { CPasteRepair (*this).AssignTabStrings (track, staff); }
