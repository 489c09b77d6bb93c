#include "tasks/edit/CEditBarreTask.h"

#include "items/CBarre.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/NoteItemDialogLinks.h"

#include <algorithm>
#include <cstring>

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

// By the parameter: the edit, or the slur family's walk.
void CEditBarreTask::DoIt()
{
    if (m_param == EDIT_CURRENT)
        EditBarre();
    else
        CAddSlurTask::DoIt();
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

// The template a barre of the kind, initialised at the context's place.
void CEditBarreTask::InitItem()
{
    auto& barre = *reinterpret_cast<CBarre*> (m_itemBuffer);
    std::memset (m_itemBuffer, 0, CBarre::BARRE_LENGTH);
    const TScoreContext& context = m_pScore->m_context;
    barre.InitFromPlacement (std::clamp (context.m_voice, 0, NUM_VOICES - 1), 0, std::clamp (context.m_hPos, 0, 1023),
                             std::clamp (context.m_staff, 0, 7), STAFF_POSITION, m_param);
}

// The start as the family places it, then what the dialog chose.
void CEditBarreTask::SetStart()
{
    CAddSlurTask::SetStart();
    if (m_pFirstNote == nullptr)
        return;
    auto& barre = *reinterpret_cast<CBarre*> (m_itemBuffer);
    ApplySettings (barre);
    barre.SetFlag (CBarre::SHOW_TEXT, barre.m_kind == CBarre::ORDINARY);
    barre.m_startSPos = barre.m_endSPos = STAFF_POSITION;
}

// A barre is a level line: its end keeps the start's staff position.
void CEditBarreTask::SetEnd()
{
    CAddSlurTask::SetEnd();
    auto& barre = *reinterpret_cast<CBarre*> (m_itemBuffer);
    barre.m_endSPos = barre.m_startSPos;
}
