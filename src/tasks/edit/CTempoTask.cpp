/*
 * Sets one tempo mark over a range of measures, or rewrites a mark that is already there.
 * PrepareTask fills m_tempo, finds the mark being edited (if there is one) and the range, and
 * hands them to the dialog; ShowLive copies m_tempo into the score while that dialog is open. DoIt
 * then saves, changes the items and has the timing recomputed. m_pMark steers all of it: null
 * means a new mark, otherwise it points into the score. The range is zero-based again only once
 * PrepareTask has returned true, so DoIt must follow a successful PrepareTask.
 */
#include "tasks/edit/CTempoTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TTempoMap.h"
#include "notation/CTrkBarServices.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr int NUM_VOICES = 8;
    constexpr int METRO_H_OFFSET = 50;

    // A live system-wide mark of the full record: the marks that set the
    // score's tempo, the only ones a range starts or ends at.
    CTempo* AsScoreTempo (CBarItem* item)
    {
        // The type and size tests come before the cast, since a shorter record lacks the full
        // mark's fields and its flag may not be read.
        if (item == nullptr || item->m_type != TEMPO_OBJ || item->IsMarkedDeleted()
            || item->GetRecordSize() < CTempo::RECORD_LENGTH)
            return nullptr;
        auto* mark = static_cast<CTempo*> (item);
        return mark->HasFlag2 (CTempo::IS_REAL) ? mark : nullptr;
    }
}

// By its value, beat note and dot.
int CTempoTask::QuarterTempoOf (const CTempo& mark)
{
    return TempoToQuarterBpm (mark.m_displayedValue, mark.GetNoteHead(), mark.HasFlag1 (CTempo::HAS_DOT));
}

// The later measures scanned for a mark of another tempo.
int CTempoTask::FindRangeEnd (CScore& score, int first, int rememberedTempo)
{
    const int numBars = score.GetNumBars();
    // The first measure's own marks are not looked at. With first 2 and a remembered tempo of 120,
    // a mark of 120 in measure 4 is passed over and one of 90 in measure 6 gives 5. When first is
    // the last measure, the loop does not run and that measure is returned.
    for (int b = first + 1; b < numBars; ++b)
    {
        CBar* bar = score.GetBar (b);
        if (bar == nullptr || bar->GetItems() == nullptr)
            continue;
        for (CBarItem* item : bar->GetItems()->GetLiveRecords())
            if (CTempo* mark = AsScoreTempo (item); mark != nullptr
                && (rememberedTempo < 0 || QuarterTempoOf (*mark) != rememberedTempo))
                return b - 1;
    }
    return numBars - 1;
}

// The voices (of the cursor's staff, or of every staff) at the slot.
int CTempoTask::CursorClock (bool allStaves) const
{
    const TScoreContext& context = m_pScore->GetContext();
    CTrkBar* trkBar = m_pScore->GetTrkBar (context.m_track, context.m_measure);
    if (trkBar == nullptr)
        return 0;
    int clock = 0;
    for (int voice = 0; voice < NUM_VOICES; ++voice)
    {
        const TItemSV filter { allStaves ? -1 : context.m_staff, voice };
        clock = std::max (clock, CTrkBarServices (*trkBar).GetVoiceClockAtSlot (filter, context.m_hPos));
    }
    return clock;
}

// The first matching mark of the list.
CTempo* CTempoTask::MarkAt (int bar, int clock) const
{
    CBar* measure = m_pScore->GetBar (bar);
    if (measure == nullptr || measure->GetItems() == nullptr)
        return nullptr;
    for (CBarItem* item : measure->GetItems()->GetLiveRecords())
        if (CTempo* mark = AsScoreTempo (item); mark != nullptr && mark->m_clock == clock)
            return mark;
    return nullptr;
}

// New mark, or the clicked one, or the one at the cursor's clock; range;
// dialog.
bool CTempoTask::PrepareTask()
{
    if (m_pScore == nullptr || m_pScore->GetNumBars() <= 0)
        return false;
    TScoreContext& context = m_pScore->GetContext();
    const int cursorBar = std::clamp (context.m_measure, 0, m_pScore->GetNumBars() - 1);
    CBar* bar = m_pScore->GetBar (cursorBar);
    if (bar == nullptr)
        return false;

    // Defaults for a new mark; copying a found mark below replaces them all, flags and position
    // included.
    m_tempo.InitTempo (std::clamp (static_cast<int> (bar->m_tempo), CTempo::MIN_VALUE, CTempo::MAX_VALUE),
                       bar->m_tempoNoteHead, bar->m_tempoNoteDot != 0);
    m_tempo.m_metroHOffset = METRO_H_OFFSET;
    m_tempo.SetFlag1 (CTempo::SHOW_TEXT, gPrefs.m_showTempoText);
    m_tempo.SetFlag1 (CTempo::SHOW_METRO, gPrefs.m_showTempoValue);
    m_tempo.SetClock (std::max (0, static_cast<int> (context.m_clock)));
    m_tempo.SetSlot (std::clamp (context.m_hPos, 0, MAX_SLOT));

    if (CBarItem* clicked = CLiveItemCopy::CurrentItem (*m_pScore, TEMPO_OBJ, CTempo::RECORD_LENGTH, CTempo::RECORD_LENGTH))
    {
        m_pMark = static_cast<CTempo*> (clicked);
        std::memcpy (static_cast<void*> (&m_tempo), m_pMark, sizeof (CTempo));
        m_quarterTempo = QuarterTempoOf (*m_pMark);
    }
    else
    {
        // Nothing clicked: the clock reached by the voices of the cursor's staff replaces the
        // context's clock, and the slot is derived from it so that the two agree.
        const int clock = CursorClock (false);
        m_tempo.SetClock (clock);
        m_tempo.SetSlot (std::clamp (bar->ClockToFraction (clock), 0, MAX_SLOT));
        // A mark already at this clock is edited instead of a second one being put on top of it.
        // Only the copy is unhidden here; the score's mark keeps its flag until the copy is
        // written back.
        if (CTempo* same = MarkAt (cursorBar, clock))
        {
            std::memcpy (static_cast<void*> (&m_tempo), same, sizeof (CTempo));
            m_pMark = same;
            m_quarterTempo = QuarterTempoOf (*same);
            m_tempo.SetHidden (false);
        }
    }

    m_firstBar = cursorBar;
    // For a new mark m_quarterTempo is still -1, so the next system-wide mark of whatever tempo
    // ends the range.
    m_lastBar = FindRangeEnd (*m_pScore, cursorBar, m_quarterTempo);
    if (CSelect* selection = m_pScore->GetSelection(); selection != nullptr
        && selection->m_firstBar <= selection->m_lastBar && selection->m_firstBar != selection->m_lastBar)
    {
        m_firstBar = selection->m_firstBar;
        m_lastBar = selection->m_lastBar;
    }
    ++m_firstBar;
    ++m_lastBar;

    auto& run = gPlaybackEditDialogLinks.runTempoDlg;
    if (! run)
        return false;
    bool done = false;
    if (m_pMark != nullptr)
    {
        // The dialog may change the mark live; anything but Done puts it back.
        CTempo* mark = m_pMark;
        done = m_kept.RunLiveEdit (*mark, [&] { return run (*this); });
        if (done)
        {
            // The mark as it was before the dialog, so that the edit's
            // snapshot (and Undo) holds the old mark, not the one shown live.
            m_kept.Restore (*mark);
        }
        else
        {
            AddItemRect (*mark, nullptr);
            if (gTaskLinks.repaintScoreView != nullptr)
                gTaskLinks.repaintScoreView();
        }
    }
    else
    {
        done = run (*this);
    }
    if (! done)
        return false;

    // Back to zero-based and into the score: with 10 measures an entered 12 becomes 9. Each end is
    // clamped by itself, so first can still exceed last; DoIt sorts them.
    const int last = m_pScore->GetNumBars() - 1;
    m_firstBar = std::clamp (m_firstBar - 1, 0, last);
    m_lastBar = std::clamp (m_lastBar - 1, 0, last);
    return true;
}

// The live change shown on the page.
void CTempoTask::ShowLive()
{
    if (m_pMark == nullptr)
        return;
    std::memcpy (static_cast<void*> (m_pMark), &m_tempo, sizeof (CTempo));
    AddItemRect (*m_pMark, nullptr);
    if (gTaskLinks.repaintScoreView != nullptr)
        gTaskLinks.repaintScoreView();
}

// One measure's mark rewritten, or the range cleared and the mark added;
// then the timing of every measure.
void CTempoTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const int first = std::min (m_firstBar, m_lastBar);
    const int last = std::max (m_firstBar, m_lastBar);
    if (! SaveBars (first, last))
        throw TError { ERROR_OUT_OF_MEMORY };
    SetRepaintAll (true);
    m_bRepaintViews = true;

    if (m_pMark != nullptr && m_firstBar >= m_lastBar)
    {
        int track = -1;
        int bar = -1;
        // A holder means the mark sits in a track-bar; null with a valid bar means the measure's
        // bar-level items. The matching one is saved, and if bar is still -1 nothing can be saved
        // and the edit stops before the write.
        CTrkBar* holder = CLiveItemCopy::FindHolder (score, *m_pMark, track, bar);
        const bool saved = holder != nullptr ? SaveTrkBar (track, bar) : (bar >= 0 && SaveBar (bar));
        if (! saved)
            throw TError { ERROR_OUT_OF_MEMORY };
        std::memcpy (static_cast<void*> (m_pMark), &m_tempo, sizeof (CTempo));
    }
    else
    {
        const int keepBefore = CursorClock (true);
        for (int b = first; b <= last; ++b)
        {
            CBar* bar = score.GetBar (b);
            if (bar == nullptr || bar->GetItems() == nullptr)
                continue;
            // Every live tempo mark is considered here, not just the system-wide ones the range
            // search heeds. With keepBefore 960, the first measure keeps a mark at clock 480 and
            // loses one at 960; later measures lose theirs whatever the clock.
            for (CBarItem* item : bar->GetItems()->GetLiveRecords())
                if (item->m_type == TEMPO_OBJ && ! (b == first && item->m_clock < keepBefore))
                    item->m_flags |= BAR_ITEM_DELETED;
        }
        // The edited mark may lie outside what the loop cleared, in a track-bar or before
        // keepBefore. It is deleted too, or the score would hold both it and the new mark.
        if (m_pMark != nullptr && ! m_pMark->IsMarkedDeleted())
        {
            int track = -1;
            int bar = -1;
            if (CLiveItemCopy::FindHolder (score, *m_pMark, track, bar) != nullptr && ! SaveTrkBar (track, bar))
                throw TError { ERROR_OUT_OF_MEMORY };
            m_pMark->m_flags |= BAR_ITEM_DELETED;
        }
        CBar* firstBar = score.GetBar (first);
        // m_tempo may be a copy of a selected mark, so both state bits are dropped before it is
        // added as a live, unselected item.
        m_tempo.m_flags &= static_cast<std::uint8_t> (~(BAR_ITEM_DELETED | BAR_ITEM_SELECTED));
        CBarItem* added = firstBar != nullptr ? firstBar->AddBarItem (m_tempo) : nullptr;
        if (added == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
        m_pMark = static_cast<CTempo*> (added);
    }
    score.RecalcBars();
}
