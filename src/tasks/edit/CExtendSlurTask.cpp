/*
 * Moves the end of a slur to the next note of its voice, or, when given a note, adds a solid slur
 * there and selects it. ExtendSlur chooses by item type, hands a new task to the score and reports
 * success when that task is the score's last one afterwards. The extending task works in two
 * halves: it first finds the old and new end notes and saves the measures, then changes the slur.
 * The searches pass the track-bar they end in through the global gFoundTrkBar.
 */
#include "tasks/edit/CExtendSlurTask.h"

#include "items/CSlur.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddSlurTask.h"

namespace
{
    // The track-bar of the score whose buffer holds the item, or null.
    CTrkBar* TrkBarHolding (CScore& score, const CBarItem& item)
    {
        // Matches by address, so an equal copy of the item elsewhere in the score does not count.
        for (int t = 0; t < score.GetNumTracks(); ++t)
            for (int b = 0; b < score.GetNumBars(); ++b)
                if (CTrkBar* trkBar = score.GetTrkBar (t, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
                    for (CBarItem* record : trkBar->GetItems()->GetLiveRecords())
                        if (record == &item)
                            return trkBar;
        return nullptr;
    }
}

// Named as the undo list shows it.
CExtendSlurTask::CExtendSlurTask (CBarItem& slur, CTrkBar& trkBar) : m_slur (slur), m_trkBar (trkBar)
{
    BeginTask (gScore, "Extend slur");
}

// End note of the slur's voice, the next note after it, then the save of
// every track-bar between them and the move of the end.
void CExtendSlurTask::DoIt()
{
    // Stays false on every early return and is raised only after the save has succeeded.
    m_bAddToUndo = false;
    if (m_pScore == nullptr || ! m_slur.IsSlur())
        return;
    CScore& score = *m_pScore;
    auto& slur = static_cast<CSlur&> (m_slur);
    const int track = m_trkBar.GetResolvedTrackIndex();
    const int bar = m_trkBar.GetBarIndex();

    m_trkBar.LinkChain();
    CBarItem* endNote = CTrkBarSearch (m_trkBar).FindEndNote (slur);
    CTrkBar* endTrkBar = gFoundTrkBar;
    if (endNote == nullptr || endTrkBar == nullptr || endNote->GetItemSV().voice != slur.GetItemSV().voice)
        return;
    // Goes in as the end note's measure and is read back as the measure of the note found.
    int nextBar = endTrkBar->GetBarIndex();
    CBarItem* next = CTrkBarSearch (*endTrkBar).FindNextNote (endNote->GetItemSV(), endNote->m_slot, &nextBar);
    m_trkBar.LinkChain();
    if (next == nullptr || nextBar < bar)
        return;

    // The slur is still untouched here, so a failed save can return with nothing to put back.
    if (! SaveTrkBars (track, bar, track, nextBar) || ! IsUndoValid())
        return;
    m_bAddToUndo = true;
    const TScoreContext context = score.m_context;
    slur.SetNoteLinkIn (*endNote, false, 0);
    slur.SetNoteLinkIn (*next, true, 0);
    slur.m_endSlot = next->m_slot;
    // Counted from the slur's own measure: a slur starting in bar 4 with its new end in bar 6
    // stores 2, and 0 means the same bar. The check on nextBar above keeps it from going negative.
    slur.m_endBar = static_cast<std::int16_t> (nextBar - bar);
    AddUpdateTrkBar (track, nextBar);
    AddUpdateTrkBar (m_trkBar);
    m_trkBar.LinkChain();
    slur.FitToNotes (true, true);
    // Undoes any change the steps since the copy made to the score's context.
    score.m_context = context;
    score.RecalcBars();
    m_trkBar.LinkChain();
    m_bExtended = true;
}

// A slur extended in its own task; a note slurred and the new slur selected.
bool ExtendSlur (TScoreContext&, CBarItem& item)
{
    if (gScore == nullptr)
        return false;
    CScore& score = *gScore;
    bool filed = false;
    if (item.IsSlur())
    {
        CTrkBar* trkBar = TrkBarHolding (score, item);
        if (trkBar == nullptr)
            return false;
        auto* task = new CExtendSlurTask (item, *trkBar);
        score.DoTask (task);
        filed = score.GetLastTask() == task;
    }
    else if (item.m_type == NOTE_OBJ)
    {
        auto* task = new CAddSlurTask;
        task->CommandTask (&score, "Add Slur", CAddSlurTask::SOLID_COMMAND, 0);
        score.DoTask (task);
        filed = score.GetLastTask() == task;
        // The task is read only once the score is known to hold it.
        if (filed && task->GetInserted() != nullptr)
        {
            CBarItem* slur = task->GetInserted();
            CSelect& selection = CSelect::Of (score);
            selection.DeselectItems();
            selection.AddItem (slur, -1, TrkBarHolding (score, *slur), true);
        }
    }
    else
        return false;
    if (gTaskLinks.repaintScoreView != nullptr)
        gTaskLinks.repaintScoreView();
    return filed;
}
