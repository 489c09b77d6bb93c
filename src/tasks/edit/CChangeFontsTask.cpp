/*
 * Replaces the score's font sets as one undoable step. RunChangeFontsDlg lets the dialog edit a
 * copy of the sets and hands it to ApplyScoreFonts, which begins the task, files it and only then
 * changes the score. The task keeps the sets, title blocks, headers and footers of the other
 * state, and SwapUndoState exchanges them with the score's, so the same method serves undo and
 * redo.
 */
#include "tasks/edit/CChangeFontsTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "render/FontTable.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <memory>

bool gReplaceExistingText = false;

// Start value.
void ResetChangeFontsGlobals()
{
    gReplaceExistingText = false;
}

namespace
{
    bool TakesMeasureRoleFont (TItemType type)
    {
        return type == BARNUMBER_OBJ || type == PAGETEXT_OBJ || type == TEMPO_OBJ || type == TEXT_OBJ
            || type == ENDING_OBJ;
    }

    bool TakesTrackRoleFont (TItemType type)
    {
        return type == PAGETEXT_OBJ || type == LYRIC_OBJ || type == TEXT_OBJ;
    }

    // Whether a list holds a live item of the kinds.
    bool HoldsRoleFontItems (const CItemArray* items, bool (*kind) (TItemType))
    {
        // A unit without a list counts as holding none, so it is skipped rather than failing the
        // save.
        if (items == nullptr)
            return false;
        for (const CBarItem* item : const_cast<CItemArray*> (items)->GetLiveRecords())
            if (kind (item->m_type))
                return true;
        return false;
    }
}

// Only the units that hold such items are copied.
bool CChangeFontsTask::SaveRoleFontItems()
{
    CScore& score = *m_pScore;
    for (int b = 0; b < score.GetNumBars(); ++b)
        if (HoldsRoleFontItems (score.GetBar (b)->GetItems(), TakesMeasureRoleFont) && ! SaveBar (b))
            return false;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = score.GetTrkBar (t, b); trkBar != nullptr
                && HoldsRoleFontItems (trkBar->GetItems(), TakesTrackRoleFont) && ! SaveTrkBar (t, b))
                return false;
    return true;
}

bool CChangeFontsTask::BeginTask (CScore* score, const juce::String& name)
{
    CScoreTask::BeginTask (score, name);
    // The null test has to come first because SaveRoleFontItems uses the score unchecked. The
    // first failing save ends the chain, before the sets and title blocks are copied.
    if (m_pScore == nullptr || ! SaveAll() || ! SavePageItems() || ! SaveRoleFontItems())
        return false;
    m_bRepaintAll = true;
    m_pScore->GetFontSet (m_sets.data());
    std::copy (std::begin (m_pScore->m_titles), std::end (m_pScore->m_titles), m_titles.begin());
    std::copy (std::begin (m_pScore->m_headers), std::end (m_pScore->m_headers), m_headers.begin());
    std::copy (std::begin (m_pScore->m_footers), std::end (m_pScore->m_footers), m_footers.begin());
    return true;
}

// The items come back with the snapshots; the sets and title fonts are
// exchanged here without touching the items again.
void CChangeFontsTask::SwapUndoState()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    // The score's sets are read before they are overwritten, because they become the task's kept
    // sets at the end. With old sets A and new sets B, undo writes A and keeps B; redo writes B
    // and keeps A.
    std::array<TFontSet, CScore::NUM_FONT_SETS> current {};
    score.GetFontSet (current.data());
    for (int i = 0; i < CScore::NUM_TITLE_BLOCKS; ++i)
        std::swap (m_titles[static_cast<std::size_t> (i)], score.m_titles[i]);
    for (int i = 0; i < 2; ++i)
    {
        std::swap (m_headers[static_cast<std::size_t> (i)], score.m_headers[i]);
        std::swap (m_footers[static_cast<std::size_t> (i)], score.m_footers[i]);
    }
    CScoreTask::SwapUndoState();
    std::copy (m_sets.begin(), m_sets.end(), score.m_fontSets);
    m_sets = current;
    score.LoadFontSetDefaults (score.m_fontType);
}

// Filed first: the snapshot holds the old sets.
bool ApplyScoreFonts (CScore& main, const TFontSet* sets, bool replaceText)
{
    auto task = std::make_unique<CChangeFontsTask>();
    if (! task->BeginTask (&main, "Change Fonts"))
        return false;
    // The score takes the task over here; on the early return above, the unique_ptr frees the
    // unfiled task.
    main.AddUndoTask (task.release());
    main.SetFontSets (sets, replaceText);
    main.LoadFontSetDefaults (main.m_fontType);
    return true;
}

// The dialog edits a copy; nothing reaches the score before Done.
bool RunChangeFontsDlg (int family)
{
    if (gMainScore == nullptr || ! gLayoutDialogLinks.runChangeFontsDlg)
        return false;
    CScore& main = *gMainScore;
    std::array<TFontSet, CScore::NUM_FONT_SETS> sets {};
    main.GetFontSet (sets.data());
    if (! gLayoutDialogLinks.runChangeFontsDlg (sets.data(), family))
        return false;
    // The flag is read after the dialog returns, so a change made to it there counts for this run.
    return ApplyScoreFonts (main, sets.data(), gReplaceExistingText);
}

bool ReplaceUninstalledFont (TFontInfo& font)
{
    // Installed ids run from 0 to the count minus one: with 10 names, 9 is kept, while 10 and -1
    // are replaced. The whole font record is then overwritten, not just its id.
    if (font.m_id >= 0 && font.m_id < gFontNames.size())
        return false;
    font = gTextFont;
    return true;
}
