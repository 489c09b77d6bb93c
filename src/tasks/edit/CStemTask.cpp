#include "tasks/edit/CStemTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"

std::int32_t gStemHeight = CStemTask::DEFAULT_STEM_HEIGHT;
std::function<int (std::int32_t& height)> gAskStemHeight;

// The start-up height and no question.
void ResetStemTaskGlobals()
{
    gStemHeight = CStemTask::DEFAULT_STEM_HEIGHT;
    gAskStemHeight = nullptr;
}

// The stem commands leave the notes selected; a cancelled question makes
// no task.
bool CStemTask::PrepareTask()
{
    if (m_cmd == CMD_HIDE_STEM || m_cmd == CMD_SHOW_STEM)
        m_bAutoDeselect = false;

    if (m_cmd != CMD_STEM_HEIGHT)
        return true;

    m_bAutoDeselect = false;
    if (gAskStemHeight == nullptr)
        return true;
    return gAskStemHeight (gStemHeight) >= 1;
}

// Notes only (rests and raw notes have no stem to change).
void CStemTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ || m_pTrkBar == nullptr)
        return;

    auto& note = *reinterpret_cast<CRawNote*> (item);
    m_bRepaintAll = true;

    CBarItem* beam = nullptr;
    if (note.HasFlag (CRawHead::HAS_BEAM))
        beam = CTrkBarSearch (*m_pTrkBar).FindBeam (note);

    switch (m_cmd)
    {
        case CMD_HIDE_STEM:
            // A beam cannot stand on hidden stems.
            if (beam != nullptr)
                beam->Delete();
            note.SetNoteFlag (CRawNote::HIDE_STEM, true);
            break;
        case CMD_SHOW_STEM:
            note.SetNoteFlag (CRawNote::HIDE_STEM, false);
            break;
        case CMD_STEM_HEIGHT:
            if (beam != nullptr)
            {
                // The refit request of the marked-item pass.
                beam->SetRecordByte (BeamField::OPTIONS, beam->GetRecordByte (BeamField::OPTIONS) | CBeam::SAME_STAFF);
                beam->SetNeedsUpdate (true);
                m_bRefit = true;
            }
            note.SetStemHeight (gStemHeight - DEFAULT_STEM_HEIGHT);
            break;
        default:
            break;
    }
}

// The beams marked in this pass take their new stems.
void CStemTask::EndPass()
{
    if (! m_bRefit || m_pTrkBar == nullptr)
        return;

    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    m_pTrkBar->UpdateMarkedItems (1);
    m_bRefit = false;
}
