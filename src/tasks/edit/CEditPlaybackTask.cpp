#include "tasks/edit/CEditPlaybackTask.h"

#include "items/CBend.h"
#include "items/CGraphic.h"
#include "items/CSlur.h"
#include "items/CSymbol.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <algorithm>

namespace
{
    // The ends of the playback records (their offset + 32) by class.
    constexpr int SLUR_PLAYBACK_END = 88;
    constexpr int BEND_PLAYBACK_END = 82;
    constexpr int SYMBOL_PLAYBACK_END = 66;
    constexpr int GRAPHIC_PLAYBACK_END = 76;
    // No item with a playback record is longer.
    constexpr int MAX_PLAYBACK_ITEM_LENGTH = 1024;

    const TItemType kPlaybackItemTypes[] = { SLUR_OBJ, BEND_OBJ, BARRE_OBJ, PEDAL_OBJ, GROUP_OBJ, SYMBOL_OBJ,
                                             GRAPHIC_OBJ, GR_RECT_OBJ, GR_RNDRECT_OBJ, GR_OVAL_OBJ, GR_LINE_OBJ,
                                             GR_CURVE_OBJ, GR_WEDGE_OBJ };

    bool IsBendLine (TItemType type)
    {
        return type == BEND_OBJ || type == BARRE_OBJ || type == PEDAL_OBJ || type == GROUP_OBJ;
    }
}

// Slurs, the bend-based lines, symbols and the drawn graphics.
int CEditPlaybackTask::MinRecordLength (TItemType type)
{
    if (type == SLUR_OBJ)
        return SLUR_PLAYBACK_END;
    if (IsBendLine (type))
        return BEND_PLAYBACK_END;
    if (type == SYMBOL_OBJ)
        return SYMBOL_PLAYBACK_END;
    if (type >= GRAPHIC_OBJ && type <= GR_WEDGE_OBJ)
        return GRAPHIC_PLAYBACK_END;
    return 0;
}

// Only a live item of a playing kind is edited; its bytes are kept so that
// nothing the dialog's run changed in it reaches the snapshot.
bool CEditPlaybackTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CBarItem* item = nullptr;
    for (TItemType type : kPlaybackItemTypes)
        if ((item = CLiveItemCopy::CurrentItem (*m_pScore, type, MinRecordLength (type), MAX_PLAYBACK_ITEM_LENGTH)) != nullptr)
            break;
    if (item == nullptr)
        return false;

    m_pItem = item;
    m_kept.Keep (*item);
    m_bPlay = (item->m_flags & BAR_ITEM_MUTE) == 0;
    m_bIsSlur = item->m_type == SLUR_OBJ;
    m_bIsBend = item->m_type == BEND_OBJ;
    m_bAllVoices = item->m_type == SYMBOL_OBJ && static_cast<CSymbol*> (item)->HasFlag (CSymbol::ALL_VOICES);
    m_flagsByte = static_cast<std::uint8_t> (item->m_offsetClock);
    item->GetPlayback (m_playback);
    m_voice = item->GetVoice();
    m_track = m_pScore->GetContext().m_track;
    m_title = m_bIsSlur ? "Edit Slur" : "Edit Playback";
    if (m_bIsSlur)
    {
        const auto& slur = *static_cast<CSlur*> (item);
        m_notePct = slur.m_notePct != 0 ? slur.m_notePct : DEFAULT_SLUR_PERCENT;
        m_lineStyle = slur.m_style;
    }
    if (m_bIsBend)
        m_bUsesPitchBend = static_cast<CBend*> (item)->m_usesPitchBend != 0;

    // The style chosen while the dialog is open is drawn from the task's
    // own copy; the slur is written only when the task is done.
    bool done = false;
    {
        const juce::ScopedValueSetter<TSlurStylePreview> preview (gSlurStylePreview, gSlurStylePreview);
        done = gPlaybackEditDialogLinks.runPlaybackDlg && gPlaybackEditDialogLinks.runPlaybackDlg (*this);
    }
    m_kept.Restore (*item);
    if (m_scope > SCOPE_SCORE || m_scope < SCOPE_ITEM)
        m_scope = SCOPE_ITEM;
    return done;
}

// The style shown in the score while the dialog is open.
void CEditPlaybackTask::ShowLineStyle (int style)
{
    m_lineStyle = std::clamp (style, 0, 2);
    if (m_bIsSlur && m_pItem != nullptr)
    {
        gSlurStylePreview = { static_cast<const CSlur*> (m_pItem), static_cast<std::uint8_t> (m_lineStyle) };
        m_bRepaintAll = true;
    }
}

// Mute, record and offset byte for every kind; the all-voices flag for a
// symbol; a slur's note percent and style; a bend's pitch-bend choice.
void CEditPlaybackTask::WriteSettings (CBarItem& item) const
{
    item.SetMute (! m_bPlay);
    item.SetPlayback (m_playback);
    item.m_offsetClock = static_cast<std::int8_t> (m_flagsByte);
    if (item.m_type == SYMBOL_OBJ)
        static_cast<CSymbol&> (item).SetFlag (CSymbol::ALL_VOICES, m_bAllVoices);
    if (item.m_type == SLUR_OBJ)
    {
        auto& slur = static_cast<CSlur&> (item);
        slur.m_notePct = static_cast<std::int16_t> (m_notePct);
        slur.m_style = static_cast<std::uint8_t> (m_lineStyle);
    }
    if (item.m_type == BEND_OBJ)
        static_cast<CBend&> (item).m_usesPitchBend = m_bUsesPitchBend ? 1 : 0;
}

// The edited item saved and written, then the other items of its kind.
void CEditPlaybackTask::DoIt()
{
    if (m_pItem == nullptr)
        return;
    int track = -1;
    int bar = -1;
    CTrkBar* holder = CLiveItemCopy::FindHolder (*m_pScore, *m_pItem, track, bar);
    if (holder == nullptr || ! SaveTrkBar (track, bar))
        throw TError { ERROR_OUT_OF_MEMORY };
    m_track = track;
    WriteSettings (*m_pItem);
    AddUpdateTrkBar (track, bar);
    if (m_scope != SCOPE_ITEM)
        ChangeAll();
    holder->LinkChain();
    m_bRepaintViews = true;
    m_pScore->RecalcTiming();
}

// Every live item of the same kind (any two bends are), in the item's track
// or every track, but not the edited item again.
void CEditPlaybackTask::ChangeAll()
{
    CScore& score = *m_pScore;
    const int firstTrack = m_scope == SCOPE_SCORE ? 0 : m_track;
    const int lastTrack = m_scope == SCOPE_SCORE ? score.GetNumTracks() - 1 : m_track;
    const int minLength = MinRecordLength (m_pItem->m_type);

    for (int t = firstTrack; t <= lastTrack; ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            trkBar->LinkChain();
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (item == m_pItem || item->GetRecordSize() < minLength)
                    continue;
                const bool bends = item->m_type == BEND_OBJ && m_pItem->m_type == BEND_OBJ;
                if (item->m_type != m_pItem->m_type || (! bends && ! item->IsSameKind (*m_pItem)))
                    continue;
                if (! SaveTrkBar (t, b))
                    throw TError { ERROR_OUT_OF_MEMORY };
                const bool allVoices = item->m_type == SYMBOL_OBJ && static_cast<CSymbol*> (item)->HasFlag (CSymbol::ALL_VOICES);
                WriteSettings (*item);
                if (item->m_type == SYMBOL_OBJ)
                    static_cast<CSymbol*> (item)->SetFlag (CSymbol::ALL_VOICES, allVoices);
                AddUpdateTrkBar (t, b);
            }
        }
}
