#include "tasks/core/CCruise.h"

#include "model/items/AlertLinks.h"
#include "model/items/CArray.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarVoices.h"
#include "tasks/core/CSelect.h"

#include <algorithm>

namespace
{
    // An unset first value of the selection's range.
    constexpr std::int32_t CRUISE_UNSET = 0x7fff;

    // Clears the selected marks of an item and of its heads, without repainting.
    void ClearSelectedBits (CBarItem& item)
    {
        item.m_flags = static_cast<std::uint8_t> (item.m_flags & ~BAR_ITEM_SELECTED);
        if (item.m_type == NOTE_OBJ || item.m_type == RAWNOTE_OBJ)
        {
            auto& note = static_cast<CRawNote&> (item);
            for (int p = 0; p < note.m_numParts; ++p)
                note.GetPart (p)->SetSelected (false);
        }
    }

    // Deselects every selected record of a buffer.
    void DeselectBuffer (CItemArray* items)
    {
        if (items == nullptr)
            return;
        std::vector<CBarItem*> records;
        items->GetRecords (records);
        for (CBarItem* item : records)
            ClearSelectedBits (*item);
    }
}

// ---------------------------------------------------------------------------
// Starting.

// Begun, then the command and the range.
bool CCruise::CommandTask (CScore* score, const juce::String& name, int command, int parameter)
{
    BeginTask (score, name);
    SetCommand (command, parameter);
    return true;
}

// The command, the range and the walk's flags.
void CCruise::SetCommand (int command, int parameter)
{
    m_cmd = command;
    m_param = parameter;
    CopyRange();
    m_bAddItemRects = true;
    m_bRepairTrkBar = true;
    m_bRecalcBars = 0;
    m_bByVoice = false;
}

// The fourteen values from m_firstPage to m_lastSlot.
void CCruise::CopyRange()
{
    if (m_pScore == nullptr)
        return;
    const CSelect& s = CSelect::Of (*m_pScore);
    const std::int32_t values[RANGE_SIZE] = {
        s.m_firstPage, s.m_firstTrack, s.m_firstStaff, s.m_firstLine, s.m_firstBar, s.m_firstClock, s.m_firstSlot,
        s.m_lastPage,  s.m_lastTrack,  s.m_lastStaff,  s.m_lastLine,  s.m_lastBar,  s.m_lastClock,  s.m_lastSlot,
    };
    std::copy (std::begin (values), std::end (values), m_range);
}

// The walk.
void CCruise::DoIt()
{
    CruiseSelection();
}

// The base only notes that a selected item was met.
void CCruise::DoItem()
{
    m_bFound = true;
}

// Nothing after a pass.
void CCruise::EndPass() {}

// The deleted items of the track-bar, then those of its measure.
void CCruise::RepairTrkBar()
{
    if (m_pTrkBar != nullptr)
        m_pTrkBar->PurgeDeletedItems();
    if (m_pBar != nullptr)
        m_pBar->PurgeItems();
}

// ---------------------------------------------------------------------------
// The walk.

// Range, snapshot, walk, selection, snapshots without selection, filing.
void CCruise::CruiseSelection()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    CopyRange();
    for (const int i : { FIRST_TRACK, FIRST_STAFF, FIRST_LINE, FIRST_BAR, LAST_TRACK, LAST_STAFF, LAST_LINE, LAST_BAR })
        if (m_range[i] < 0 || m_range[i] == CRUISE_UNSET)
            m_range[i] = 0;
    m_range[LAST_BAR] = std::min (m_range[LAST_BAR], score.GetNumBars() - 1);
    m_range[LAST_TRACK] = std::min (m_range[LAST_TRACK], score.GetNumTracks() - 1);
    m_range[LAST_LINE] = std::min (m_range[LAST_LINE], score.GetNumLines() - 1);

    const bool saved = SaveRange (m_range[FIRST_TRACK], m_range[FIRST_BAR], m_range[LAST_TRACK], m_range[LAST_BAR]);
    if (! saved)
        FreeUndoData();

    if (! score.IsEmpty())
    {
        if (m_bByVoice)
            CruiseByVoice();
        else
            CruiseTracks();
    }

    CSelect& selection = CSelect::Of (score);
    if (m_bAutoDeselect)
    {
        selection.Reset();
        selection.DeselectItems();
    }
    else
        selection.CountItems();

    if (! saved)
    {
        FreeUndoData();
        m_bUndoValid = false;
        // The edit stays in the score; the user learns it cannot be undone.
        ShowAlert ("Memory Error!");
    }
    else if (m_bAutoDeselect)
        DeselectSnapshots();

    // On a part the step goes to the main score's list through the shadow
    // task, which keeps what the main score holds for the part. A walk
    // without one edited only the part's copy: its step stays asked for, and
    // the score's list puts such an edit back rather than file it.
    if (score.m_pParent != nullptr && m_pShadowTask != nullptr)
    {
        if (m_bAddToUndo && m_pShadowScore != nullptr)
            m_pShadowScore->AddUndoTask (m_pShadowTask.release());
        m_pShadowTask.reset();
        m_bAddToUndo = false;
    }
}

// Each track of the range.
void CCruise::CruiseTracks()
{
    for (int t = m_range[FIRST_TRACK]; t <= m_range[LAST_TRACK]; ++t)
    {
        m_curTrack = t;
        m_pTrack = m_pScore->GetTrack (t);
        if (m_pTrack != nullptr)
            CruiseTrack();
    }
    if (m_bRecalcBars != 0)
        m_pScore->RecalcBars();
}

// The measure m_bar of the current track made current with its system and
// page; false when the score has no such track-bar.
bool CCruise::EnterBar()
{
    m_pBar = m_pScore->GetBar (m_bar);
    m_pTrkBar = m_pScore->GetTrkBar (m_curTrack, m_bar);
    if (m_pTrkBar == nullptr || m_pBar == nullptr)
        return false;
    m_pTrkBar->LinkChain();
    LinkBar();
    return true;
}

// The system and page of the current measure.
void CCruise::LinkBar()
{
    m_pLine = m_pBar != nullptr ? m_pBar->GetLine() : nullptr;
    m_line = m_pLine != nullptr ? m_pLine->m_number : 0;
    if (m_pScore->IsLinearView())
    {
        m_pPage = &m_pScore->m_linePage;
        m_page = 0;
    }
    else
    {
        m_page = m_pLine != nullptr ? m_pLine->m_pageNumber : 0;
        m_pPage = m_pScore->GetPage (m_page);
    }
}

// The measures of the range for the current track.
void CCruise::CruiseTrack()
{
    if (m_curTrack < 0)
        m_curTrack = m_pScore->m_context.m_track;
    m_pTrack = m_pScore->GetTrack (m_curTrack);
    for (m_bar = m_range[FIRST_BAR]; m_bar <= m_range[LAST_BAR]; ++m_bar)
        if (EnterBar())
            CruiseTrkBar();
    ClearTrackMarks();
}

// The whole-selection marks of the track go, each marked track-bar repainted.
void CCruise::ClearTrackMarks()
{
    for (int b = 0; b < m_pScore->GetNumBars(); ++b)
    {
        m_pScore->GetBar (b)->LinkChain();
        CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, b);
        if (trkBar == nullptr || ! trkBar->IsAnyStaffSelected())
            continue;
        trkBar->AddUpdateRect();
        trkBar->SetStaffSelected (CTrkBar::ALL_STAVES, 0);
    }
}

// 8 with an ossia, else the track's staves.
int CCruise::CountStaffPasses() const
{
    if (m_pTrkBar == nullptr)
        return 1;
    if (m_pTrkBar->m_ossiaAbove > 0 || m_pTrkBar->m_ossiaBelow > 0)
        return OSSIA_PASSES;
    return std::clamp (m_pTrkBar->GetTrackStaffCount(), 1, 3);
}

// One pass over the buffer in order: transient marks cleared, voices noted,
// each selected item of the pass's staff and voice handed to DoItem.
bool CCruise::WalkItems (bool anyStaff)
{
    bool deleted = false;
    CItemArray* items = m_pTrkBar->GetItems();
    CBarItem* item = items != nullptr ? items->GetFirstRecord() : nullptr;
    while (item != nullptr && item->m_type != EOB_OBJ)
    {
        if (! item->IsMarkedDeleted())
        {
            item->m_flags = static_cast<std::uint8_t> (item->m_flags & ~BAR_ITEM_MARKED);
            const TItemSV sv = item->GetItemSV();
            const int voice = std::clamp (sv.voice, 0, NUM_VOICES - 1);
            if (item->m_type == NOTE_OBJ || item->m_type == REST_OBJ)
                m_pTrkBar->m_voiceUsed[voice] = 1;
            gHitPart = 0;
            m_voiceUsed[voice] = true;
            if (item->IsSelected() && sv.voice == m_itemSV.voice && (anyStaff || sv.staff == m_itemSV.staff))
            {
                m_staffUsed[std::clamp (sv.staff, 0, NUM_VOICES - 1)] = true;
                if (m_pLine != nullptr)
                    m_pStaff = m_pLine->GetStaff (m_curTrack);
                if ((m_bAddItemRects || m_bAutoDeselect) && ! CTrkBar::IsMidiDataItem (*item))
                    item->AddUpdateRect();
                m_pCurItem = item;
                DoItem();
                item = static_cast<CBarItem*> (m_pCurItem);
                if (item == nullptr)
                    break;
                if (m_bAutoDeselect)
                    item->DeSelect();
            }
            if (item->IsMarkedDeleted())
                deleted = true;
        }
        items = m_pTrkBar->GetItems();
        item = items != nullptr ? items->GetRecordAfter (item) : nullptr;
    }
    return deleted;
}

// Voice loop under the all-voices flag, staff passes, repair, stems.
void CCruise::CruiseTrkBar()
{
    std::fill (std::begin (m_voiceUsed), std::end (m_voiceUsed), false);
    std::fill (std::begin (m_staffUsed), std::end (m_staffUsed), false);
    m_voice = std::clamp (m_pScore->m_context.m_voice, 0, NUM_VOICES - 1);
    m_voiceUsed[m_voice] = true;
    const int before = CTrkBarVoices (*m_pTrkBar).CountVoices();
    const bool allVoices = m_pScore->m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;
    bool deleted = false;
    do
    {
        m_pTrkBar->LinkChain();
        m_pLine = m_pTrkBar->GetLine();
        m_pStaff = m_pLine != nullptr ? m_pLine->GetStaff (m_curTrack) : nullptr;
        if (m_voiceUsed[m_voice])
        {
            const int passes = CountStaffPasses();
            for (m_staff = 0; m_staff < passes; ++m_staff)
            {
                m_itemSV = { m_staff, m_voice };
                deleted = WalkItems (false) || deleted;
                EndPass();
            }
        }
        ++m_voice;
    } while (m_voice < NUM_VOICES && allVoices);

    if (deleted && m_bRepairTrkBar)
        RepairTrkBar();
    FixStems (before, -1);
}

// The stems of the touched staves (or of one staff) when the number of
// voices holding notes changed.
void CCruise::FixStems (int voicesBefore, int staff)
{
    CTrkBarVoices voices (*m_pTrkBar);
    const int after = voices.CountVoices();
    if (after == voicesBefore)
        return;
    for (int s = 0; s < NUM_VOICES; ++s)
        if ((staff < 0 && m_staffUsed[s]) || s == staff)
            voices.SetStemDirections (s, after == 1);
}

// Voice 0, then each voice met, over every track of the range.
void CCruise::CruiseByVoice()
{
    for (m_curTrack = m_range[FIRST_TRACK]; m_curTrack <= m_range[LAST_TRACK]; ++m_curTrack)
    {
        std::fill (std::begin (m_voiceUsed), std::end (m_voiceUsed), false);
        for (m_voice = 0; m_voice < NUM_VOICES; ++m_voice)
        {
            if (m_voice > 0 && ! m_voiceUsed[m_voice])
                continue;
            m_staff = 0;
            CruiseVoiceTrack();
        }
        ClearTrackMarks();
    }
    if (m_bRecalcBars != 0)
        m_pScore->RecalcBars();
}

// The measures of the range for the current voice and staff.
void CCruise::CruiseVoiceTrack()
{
    m_pTrack = m_pScore->GetTrack (m_curTrack);
    m_itemSV = { m_staff, m_voice };
    for (m_bar = m_range[FIRST_BAR]; m_bar <= m_range[LAST_BAR]; ++m_bar)
        if (EnterBar() && m_staff < CountStaffPasses())
            CruiseVoiceTrkBar();
}

// One pass over the track-bar for the voice, any staff; repair and stems.
void CCruise::CruiseVoiceTrkBar()
{
    std::fill (std::begin (m_staffUsed), std::end (m_staffUsed), false);
    const int before = CTrkBarVoices (*m_pTrkBar).CountVoices();
    m_pStaff = m_pLine != nullptr ? m_pLine->GetStaff (m_curTrack) : nullptr;
    const bool deleted = WalkItems (true);
    EndPass();
    if (deleted && m_bRepairTrkBar)
        RepairTrkBar();
    FixStems (before, -1);
}

// Every selected staff record of the page's systems, each deselected and
// handed to DoItem.
void CCruise::CruiseStaves()
{
    if (! SaveAll())
        FreeUndoData();
    m_pPage = m_pScore->GetPage (m_pScore->m_context.m_page);
    if (m_pPage != nullptr)
        for (int i = 0; i < m_pPage->m_numLines; ++i)
        {
            m_line = m_pPage->m_topLine + i;
            m_pLine = m_pScore->GetLine (m_line);
            if (m_pLine == nullptr || m_pLine->GetStaves() == nullptr)
                continue;
            for (CStaff& staff : *m_pLine->GetStaves())
                if (staff.IsSelected())
                {
                    staff.SetSelected (false);
                    m_pCurItem = &staff;
                    DoItem();
                }
        }
    if (! m_bUndoValid)
        FreeUndoData();
}

// ---------------------------------------------------------------------------
// Selection helpers.

// The saved buffers of the snapshots deselected, the track-bar marks of the
// track snapshot cleared, the selection copy reset.
void CCruise::DeselectSnapshots()
{
    if (m_pSavedBars != nullptr)
        for (CBar& bar : *m_pSavedBars)
            DeselectBuffer (bar.GetItems());
    if (m_pSavedTracks != nullptr)
        for (CTrack& track : *m_pSavedTracks)
            for (int b = 0; b < track.GetNumTrkBars(); ++b)
            {
                CTrkBar& trkBar = *track.GetTrkBar (b);
                trkBar.SetStaffSelected (CTrkBar::ALL_STAVES, 0);
                DeselectBuffer (trkBar.GetItems());
            }
    if (m_pSavedSelection != nullptr && gTaskLinks.resetSelection != nullptr)
        gTaskLinks.resetSelection (m_pSavedSelection);
}

// Alterations of the current measure whose altered item is gone.
void CCruise::PurgePartAlterations()
{
    if (m_pScore == nullptr || m_pScore->m_pParent != nullptr || m_pBar == nullptr)
        return;
    const int bar = m_pBar->m_number;
    std::vector<CBarItem*> barItems;
    if (CItemArray* list = m_pBar->GetItems())
        barItems = list->GetLiveRecords();
    for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = m_pScore->GetTrkBar (t, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (item->m_type != ITEMALTERED_OBJ)
                continue;
            const int kind = item->GetRecordInt16 (ItemAlteredField::KIND);
            const bool found = std::any_of (barItems.begin(), barItems.end(), [&] (const CBarItem* other) {
                return static_cast<int> (other->m_type) == kind && other->GetAlterId() == item->GetAlterId();
            });
            if (found)
                continue;
            SaveTrkBar (t, bar);
            item->m_flags |= BAR_ITEM_DELETED;
        }
    }
}

// The tied notes of the range joined to the selection; the range widens.
void CCruise::SelectTiedRange()
{
    SelectTiedNotes (m_range[FIRST_TRACK], m_range[FIRST_BAR], m_range[LAST_TRACK], m_range[LAST_BAR]);
}

// The range's items deselected; the counts zeroed.
void CCruise::DeselectRange()
{
    if (m_pScore == nullptr)
        return;
    for (int t = std::max (0, m_range[FIRST_TRACK]); t <= m_range[LAST_TRACK]; ++t)
        for (int b = std::max (0, m_range[FIRST_BAR]); b <= m_range[LAST_BAR]; ++b)
            if (CTrkBar* trkBar = m_pScore->GetTrkBar (t, b))
                DeselectBuffer (trkBar->GetItems());
    CSelect& s = CSelect::Of (*m_pScore);
    s.m_numSelected = s.m_numNotes = s.m_numRawNotes = s.m_numTabNotes = 0;
    s.m_numBeams = s.m_numFrames = s.m_numLyrics = 0;
}
