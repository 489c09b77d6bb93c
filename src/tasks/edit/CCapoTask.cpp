#include "tasks/edit/CCapoTask.h"

#include "items/CGuitarFrame.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <algorithm>

// The dialog starts from the score's pair.
bool CCapoTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    m_fret = m_pScore->m_settings.capoPos;
    m_mode = m_pScore->m_settings.capoTextPos;
    if (! gPageItemDialogLinks.runCapoDlg || ! gPageItemDialogLinks.runCapoDlg (*this))
        return false;
    m_fret = std::clamp (m_fret, 0, MAX_FRET);
    m_mode = std::clamp (m_mode, 0, MAX_MODE);
    return true;
}

// The score's pair, then the walk with automatic deselection.
void CCapoTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    m_keptFret = m_fret;
    m_keptMode = m_mode;
    SwapSettings();
    m_bSettingsStored = true;
    m_pScore->m_bModified = true;
    SetAutoDeselect (true);
    CruiseSelection();
}

// Capo byte and suffix bits; other items stay.
void CCapoTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != GUITARFRAME_OBJ || item->GetRecordSize() < CGuitarFrame::RECORD_LENGTH)
        return;
    auto& frame = static_cast<CGuitarFrame&> (*item);
    frame.m_capo = static_cast<std::uint8_t> (m_fret);
    frame.m_frameFlags = static_cast<std::uint8_t> ((frame.m_frameFlags & ~CGuitarFrame::FLAG_SHOW_CAPO)
                                                    | (m_mode & CGuitarFrame::FLAG_SHOW_CAPO));
    AddItemRect (frame, m_pTrkBar);
}

// The pair goes with the frames.
void CCapoTask::SwapUndoState()
{
    if (m_bSettingsStored && IsUndoValid())
        SwapSettings();
    CCruise::SwapUndoState();
}

// The kept pair into the score, the score's into the task.
void CCapoTask::SwapSettings()
{
    auto& settings = m_pScore->m_settings;
    const int fret = settings.capoPos;
    const int mode = settings.capoTextPos;
    settings.capoPos = static_cast<std::int8_t> (m_keptFret);
    settings.capoTextPos = static_cast<std::int8_t> (m_keptMode);
    m_keptFret = fret;
    m_keptMode = mode;
}
