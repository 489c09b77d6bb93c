#include "tasks/edit/CBeamTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CRawHead.h"
#include "tasks/edit/SystemRespacing.h"

// The mode is stored and the beaming module made ready; the walk does not
// purge deleted items after each track-bar.
bool CBeamTask::CommandTask (CScore* score, const juce::String& name, int command, int parameter)
{
    m_bAutoDeselect = true;
    const bool begun = CCruise::CommandTask (score, name, command, parameter);
    m_bAutoDeselect = true;
    ClearRepairTrkBar();
    if (command == CMD_HIDE_TUPLET)
        return begun;
    m_tremolo = command >= CMD_FIRST_TREMOLO && command <= CMD_LAST_TREMOLO ? command - (CMD_FIRST_TREMOLO - 1) : 0;
    if (score != nullptr)
        if (CTrkBar* trkBar = score->GetTrkBar (m_range[FIRST_TRACK], m_range[FIRST_BAR]))
        {
            m_pTrkBar = trkBar;
            InitBeaming();
        }
    return begun;
}

// By the meter only for "Based on Meter".
void CBeamTask::InitBeaming()
{
    m_pTrkBar->LinkChain();
    InitAutoBeam (m_pScore, *m_pTrkBar, m_cmd == CMD_BY_METER, m_tremolo, false);
}

// The all-voices flag is cleared so that each walk takes one voice; the
// voices are walked in turn and each one's collection beamed.
void CBeamTask::CruiseTracks()
{
    TScoreContext& context = m_pScore->m_context;
    const std::uint8_t allVoices = context.m_flags[TScoreContext::FLAG_ALL_VOICES];
    const int voice = context.m_voice;
    context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 0;
    const int last = allVoices != 0 ? NUM_VOICES - 1 : voice;
    for (int v = allVoices != 0 ? 0 : voice; v <= last; ++v)
    {
        context.m_voice = v;
        m_pTrkBar = m_pScore->GetTrkBar (m_range[FIRST_TRACK], m_range[FIRST_BAR]);
        if (m_pTrkBar == nullptr)
            break;
        if (m_cmd != CMD_HIDE_TUPLET)
            InitBeaming();
        CCruise::CruiseTracks();
        if (m_cmd != CMD_HIDE_TUPLET && m_cmd != CMD_BREAK_IN_MIDDLE && m_cmd != CMD_BY_METER && ! gBeamContext.items.empty())
            BeamCollectedNotes (true);
        // The collection points into buffers the beaming has just grown.
        gBeamContext.items.clear();
    }
    context.m_flags[TScoreContext::FLAG_ALL_VOICES] = allVoices;
    context.m_voice = voice;
    if (m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();
}

// Beams toggle their bits; notes and rests are collected, a beam that
// starts on one of them deleted first.
void CBeamTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
        return;
    if (item->m_type == BEAM_OBJ)
    {
        auto& beam = *static_cast<CBeam*> (item);
        if (m_cmd == CMD_HIDE_TUPLET)
            beam.SetStaffFlag (CBeam::HIDE_TUPLET, ! beam.HasStaffFlag (CBeam::HIDE_TUPLET));
        else if (m_cmd == CMD_BREAK_IN_MIDDLE)
        {
            // The broken bit belongs to the beam alone: its inner notes keep
            // their own flags (and stay visible).
            beam.SetOption (CBeam::BROKEN, ! beam.Has (CBeam::BROKEN));
            m_pTrkBar->LinkChain();
            InitAutoBeam (m_pScore, *m_pTrkBar, beam.Has (CBeam::BEAT_BOUND), 0, false);
            CollectBeamNotes (beam);
        }
        AddItemRect (*item, m_pTrkBar);
        return;
    }
    if (m_cmd == CMD_HIDE_TUPLET || m_cmd == CMD_BREAK_IN_MIDDLE || (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ))
        return;
    if (gBeamContext.trkBar != m_pTrkBar && m_cmd == CMD_BY_METER)
        InitBeaming();
    if (static_cast<CRawHead*> (item)->HasFlag (CRawHead::HAS_BEAM))
        if (CBeam* beam = FindBeam (*m_pTrkBar, *item))
            if (! beam->Has (CBeam::TREMOLO) && beam->m_slot == item->m_slot)
                beam->MarkDeleted();
    if (static_cast<int> (gBeamContext.items.size()) < TBeamContext::MAX_ITEMS)
        gBeamContext.items.push_back ({ item, m_pTrkBar });
}

// "Based on Meter" beams each track-bar's collection; tremolos re-clock.
void CBeamTask::EndPass()
{
    if (m_pTrkBar == nullptr)
        return;
    if (m_cmd == CMD_BY_METER && ! gBeamContext.items.empty())
    {
        BeamCollectedNotes (true);
        gBeamContext.items.clear();
    }
    if (m_tremolo != 0)
    {
        m_pTrkBar->RecalcClocks (nullptr, nullptr);
        if (m_pBar != nullptr && m_pScore != nullptr)
            JustifySystemOfBar (*this, *m_pScore, m_pBar->m_number);
    }
}

// The base walk.
void CGroupBeamTask::CruiseTracks()
{
    CCruise::CruiseTracks();
}

// The grouping and a rebuild of the beam.
void CGroupBeamTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != BEAM_OBJ || m_pTrkBar == nullptr)
        return;
    auto& beam = *static_cast<CBeam*> (item);
    if (beam.Has (CBeam::TREMOLO))
        return;
    m_pTrkBar->LinkChain();
    InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
    gBatchRelayout = true;
    beam.m_firstSecondary = static_cast<std::uint8_t> (m_param);
    CBeam* rebuilt = UpdateBeam (beam, 1);
    gBatchRelayout = false;
    if (rebuilt != nullptr)
        m_pCurItem = rebuilt;
}
