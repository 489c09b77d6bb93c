#include "tasks/edit/CEditBarreTask.h"

#include "items/CBarre.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/NoteItemDialogLinks.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

TBarreSettings gBarreSettings;

// A fresh record: all zero.
void ResetBarreSettings()
{
    gBarreSettings = TBarreSettings();
}

// Loads the barre's settings, or sets the first-use ones; the dialog then
// enables the kind-bound controls only for a kind above 0.
bool CEditBarreTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    int kind = m_param;
    if (m_param == EDIT_CURRENT)
    {
        CBarItem* item = CLiveItemCopy::CurrentItem (*m_pScore, BARRE_OBJ, CBarre::BARRE_LENGTH, CBarre::BARRE_LENGTH);
        if (item == nullptr)
            return false;
        m_pBarre = static_cast<CBarre*> (item);
        kind = m_pBarre->m_kind;
        gBarreSettings.style = m_pBarre->GetLetterStyle();
        gBarreSettings.lineType = m_pBarre->GetLineType();
        gBarreSettings.brackets = m_pBarre->HasFlag (CBarre::SHOW_BRACKETS) ? 1 : 0;
        gBarreSettings.fret = m_pBarre->GetFret();
        gBarreSettings.strings = m_pBarre->m_amount;
    }
    else if (gBarreSettings.fret == 0)
    {
        gBarreSettings.style = FIRST_STYLE;
        gBarreSettings.lineType = FIRST_LINE_TYPE;
        gBarreSettings.brackets = 1;
        gBarreSettings.fret = FIRST_FRET;
        gBarreSettings.strings = FIRST_STRINGS;
    }
    return gNoteItemDialogLinks.runBarreDlg && gNoteItemDialogLinks.runBarreDlg (gBarreSettings, kind > 0);
}

// By the parameter.
void CEditBarreTask::DoIt()
{
    if (m_param == EDIT_CURRENT)
        EditBarre();
    else
        AddBarres();
}

// Style, line type, brackets, fret and strings; never the text flag.
void CEditBarreTask::ApplySettings (CBarre& barre)
{
    barre.SetLetterStyle (gBarreSettings.style);
    barre.SetLineType (gBarreSettings.lineType);
    barre.SetFlag (CBarre::SHOW_BRACKETS, gBarreSettings.brackets != 0);
    barre.SetFret (gBarreSettings.fret);
    barre.m_amount = static_cast<std::int8_t> (gBarreSettings.strings);
}

// The track-bar holding the barre saved, then the settings written.
void CEditBarreTask::EditBarre()
{
    if (m_pBarre == nullptr)
        return;
    int track = -1;
    int bar = -1;
    CTrkBar* holder = CLiveItemCopy::FindHolder (*m_pScore, *m_pBarre, track, bar);
    if (holder == nullptr || ! SaveTrkBar (track, bar))
        throw TError { ERROR_OUT_OF_MEMORY };
    ApplySettings (*m_pBarre);
    holder->LinkChain();
    AddItemRect (*m_pBarre, holder);
    AddUpdateTrkBar (track, bar);
}

// Notes only, with where they lie.
void CEditBarreTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item != nullptr && item->m_type == NOTE_OBJ)
        m_notes.push_back ({ m_curTrack, item->GetVoice(), m_bar, item });
}

// One barre per track and voice, from its first selected note to its last.
void CEditBarreTask::AddBarres()
{
    m_notes.clear();
    CruiseSelection();

    std::map<std::pair<int, int>, std::pair<TCollected, TCollected>> runs;
    const auto order = [] (const TCollected& n) { return std::make_pair (n.bar, static_cast<int> (n.note->m_clock)); };
    for (const TCollected& n : m_notes)
    {
        auto [at, added] = runs.try_emplace ({ n.track, n.voice }, n, n);
        if (added)
            continue;
        if (order (n) < order (at->second.first))
            at->second.first = n;
        if (order (n) > order (at->second.second))
            at->second.second = n;
    }

    // Every barre is made before any is inserted: an insertion may move the
    // collected notes of its track-bar.
    std::vector<std::pair<CTrkBar*, CBarre>> barres;
    if (runs.empty())
        m_bAddToUndo = false;     // nothing to place over: nothing filed
    for (const auto& [key, run] : runs)
    {
        const TCollected& first = run.first;
        const TCollected& last = run.second;
        CTrkBar* trkBar = m_pScore->GetTrkBar (first.track, first.bar);
        if (trkBar == nullptr)
            continue;
        CBarre barre;
        std::memset (static_cast<void*> (&barre), 0, sizeof (barre));
        barre.InitFromPlacement (first.voice, first.note->m_clock, first.note->m_slot, first.note->GetStaff(), STAFF_POSITION, m_param);
        ApplySettings (barre);
        barre.SetFlag (CBarre::SHOW_TEXT, m_param == CBarre::ORDINARY);
        barre.m_startSPos = barre.m_endSPos = STAFF_POSITION;
        barre.m_endBar = static_cast<std::int16_t> (last.bar - first.bar);
        barre.m_endSlot = last.note->m_slot;
        barres.emplace_back (trkBar, barre);
    }
    for (auto& [trkBar, barre] : barres)
    {
        if (CBarItem* inserted = trkBar->InsertItem (barre, false))
            AddItemRect (*inserted, trkBar);
        // The measure knows how far its items reach, for drawing across systems.
        if (CBar* start = m_pScore->GetBar (trkBar->GetBarIndex()))
            start->m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (start->m_maxCrossBar, barre.m_endBar));
        AddUpdateTrkBar (*trkBar);
    }
}
