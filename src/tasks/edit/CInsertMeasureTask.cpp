#include "tasks/edit/CInsertMeasureTask.h"

#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    constexpr int MEASURE_END_SLOT = 1023;
}

// The range in order; the count is its length.
void CInsertMeasureTask::SetDeleteRange (int first, int last)
{
    m_atBar = first;
    m_endBar = std::max (first, last);
    m_count = m_endBar - m_atBar + 1;
}

// Inserting starts with one measure at the cursor; deleting takes the
// marked measures (the cursor moving to the first) or the current one.
bool CInsertMeasureTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CScore& score = *m_pScore;
    TScoreContext& context = score.GetContext();

    m_count = 1;
    m_bInsert = m_cmd != DELETE_WITH_DIALOG;
    m_bAfter = m_cmd == INSERT_AFTER;
    m_atBar = context.m_measure;
    m_endBar = m_atBar;

    if (! m_bInsert)
    {
        int first = 0;
        int last = 0;
        if (CSelect::Of (score).GetMarkedBarRange (first, last))
        {
            SetDeleteRange (first, last);
            score.SetCurPosition (context.m_track, context.m_staff, m_atBar, 0);
        }
    }

    if (m_cmd == INSERT_BEFORE || m_cmd == INSERT_AFTER)
    {
        if (m_bAfter)
            ++m_atBar;
        m_count = 1;
        return true;
    }

    if (! gLayoutDialogLinks.runAddBarDlg || ! gLayoutDialogLinks.runAddBarDlg (*this))
        return false;

    const int numBars = score.GetNumBars();
    if (m_bInsert)
    {
        if (m_count < 1 || m_count > MAX_INSERTED)
            return false;
        if (m_bAfter)
            ++m_atBar;
        return true;
    }

    // A score keeps at least one measure; a range outside the score is not
    // the dialog's to ask for.
    if (m_atBar < 0 || m_endBar >= numBars || m_count < 1 || m_count >= numBars)
        return false;
    return true;
}

// The whole score is saved from the edit point on, as the measure arrays
// shift under every later track-bar.
void CInsertMeasureTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;

    CSelect::Of (score).Reset();
    if (! SaveAll())
        ThrowMemoryError();
    m_bRepaintAll = true;
    const int firstSaved = m_bInsert ? std::max (0, m_atBar - 1) : 0;
    if (! SaveRange (0, firstSaved, score.GetNumTracks() - 1, score.GetNumBars() - 1))
        ThrowMemoryError();

    if (m_atBar > 0)
        KeepSpanningItems();
    if (! m_bInsert && m_atBar + m_count < score.GetNumBars())
        CarryClefAndKey();

    const bool linear = score.IsLinearView();
    if (linear)
        score.SetLinearView (false, false);

    if (m_bInsert)
    {
        if (score.AddBars (m_atBar, m_count) == nullptr)
            ThrowMemoryError();
        score.ReflowBars (false, false, score.GetContext().m_system, nullptr);
    }
    else
    {
        score.DeleteBars (m_atBar, m_count);
    }

    if (linear)
        score.SetLinearView (true, true);
    score.RecalcBars();
}

// Only items of earlier measures can reach the edit point.
void CInsertMeasureTask::KeepSpanningItems()
{
    CScore& score = *m_pScore;
    for (int track = 0; track < score.GetNumTracks(); ++track)
    {
        for (int bar = 0; bar < m_atBar; ++bar)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, bar);
            if (trkBar == nullptr)
                continue;
            trkBar->LinkChain();
            CBarItem* item = nullptr;
            while (trkBar->FindNextOfType (item, ANY_ITEM_TYPE))
            {
                const int span = item->GetBarSpan();
                if (span <= 0 || bar + span < m_atBar)
                    continue;
                const int lastSaved = std::min (bar + span, score.GetNumBars() - 1);
                for (int b = bar; b <= lastSaved; ++b)
                    if (! SaveBar (b) || ! SaveTrkBar (track, b))
                        ThrowMemoryError();
                // The saves above copy other track-bars only, so the item
                // stays where it is.
                AdjustSpanningItem (*item, bar);
            }
        }
    }
}

// An insertion moves the item's end with the measures after the point; a
// deletion keeps what is left of it outside the range.
void CInsertMeasureTask::AdjustSpanningItem (CBarItem& item, int bar)
{
    // Ties only: slurs and the other tie-shaped items keep their ends.
    if (item.m_type == TIE_OBJ)
    {
        item.Delete();
        return;
    }
    const int span = item.GetBarSpan();
    if (m_bInsert)
        item.SetBarSpan (span + m_count);
    else if (bar + span > m_atBar + m_count - 1)
        item.SetBarSpan (span - m_count);
    else
        item.SetEnd (m_atBar - bar - 1, MEASURE_END_SLOT);
}

// Per track: the range's last clef deleted in its own track-bar (the clef
// before it applies again), and a copy of the last key signature up to the
// range's end put at the start of the first measure after it.
void CInsertMeasureTask::CarryClefAndKey()
{
    CScore& score = *m_pScore;
    const int lastDeleted = m_atBar + m_count - 1;
    const int following = lastDeleted + 1;

    for (int track = 0; track < score.GetNumTracks(); ++track)
    {
        CBarItem* clef = nullptr;
        CTrkBar* clefBar = nullptr;
        for (int bar = m_atBar; bar <= lastDeleted; ++bar)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, bar);
            CBarItem* item = nullptr;
            while (trkBar != nullptr && trkBar->FindNextOfType (item, CLEF_OBJ))
            {
                clef = item;
                clefBar = trkBar;
            }
        }
        if (clef != nullptr)
        {
            clefBar->LinkChain();
            clef->Delete();
        }

        CBarItem* key = nullptr;
        for (int bar = lastDeleted; bar >= 0 && key == nullptr; --bar)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, bar);
            CBarItem* item = nullptr;
            while (trkBar != nullptr && trkBar->FindNextOfType (item, KEYSIG_OBJ))
                key = item;
        }
        CTrkBar* target = score.GetTrkBar (track, following);
        if (key == nullptr || target == nullptr)
            continue;
        // A copy at the measure's start; the original may lie in a measure
        // that stays.
        std::vector<std::uint8_t> bytes (static_cast<std::size_t> (key->GetRecordSize()));
        std::memcpy (bytes.data(), key, bytes.size());
        auto& copy = *reinterpret_cast<CBarItem*> (bytes.data());
        copy.m_clock = 0;
        copy.m_slot = 0;
        copy.m_flags = static_cast<std::uint8_t> (copy.m_flags & ~BAR_ITEM_SELECTED);
        target->LinkChain();
        if (target->InsertItem (copy, false) == nullptr)
            ThrowMemoryError();
    }
}
