/*
 * Lets the user edit how selected items play back and writes the choices into them. PrepareTask
 * fills the shared gOffsetSettings from a lone selected item, hands them to the dialog and, once
 * that is confirmed, copies them into the task; DoItem then works from that copy alone. The shared
 * settings outlive the task, so with several items selected the dialog opens on the values used
 * last. Numbers are clamped before they are narrowed to the 8- or 16-bit fields of the items.
 */
#include "tasks/edit/COffsetTimeTask.h"

#include "items/CGuitarFrame.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <algorithm>

TOffsetSettings gOffsetSettings;

namespace
{
    constexpr int MAX_VELOCITY = 127;
    constexpr int MAX_HOLD = 32767;

    bool IsNote (const CBarItem& item)
    {
        return item.m_type == NOTE_OBJ || item.m_type == RAWNOTE_OBJ;
    }

    // Whether the item is a guitar frame of the full record.
    bool IsFrame (const CBarItem& item)
    {
        return item.m_type == GUITARFRAME_OBJ && item.GetRecordSize() >= CGuitarFrame::RECORD_LENGTH;
    }
}

// Offset on at 0, play off, hold 720 off, roll 0 to 0 off, velocity off.
void ResetOffsetSettings()
{
    gOffsetSettings = TOffsetSettings();
}

// Play, offset and a frame's fields from one item.
void COffsetTimeTask::FillFrom (const CBarItem& item, TOffsetSettings& settings)
{
    settings.play = (item.m_flags & BAR_ITEM_MUTE) == 0;
    if (IsNote (item))
    {
        const auto& note = reinterpret_cast<const CRawNote&> (item);
        // There is no early exit, so a later selected head overwrites an earlier one: offsets 5, 0
        // and -12, all selected, give -12. With no head selected the old offset stays.
        for (int n = 0; n < note.m_numParts; ++n)
            if (const THeadPart* head = note.GetPart (n); head != nullptr && head->IsSelected())
                settings.offset = head->m_offsetTime;
        return;
    }
    settings.offset = item.m_offsetClock;
    if (IsFrame (item))
    {
        const auto& frame = static_cast<const CGuitarFrame&> (item);
        settings.hold = frame.m_duration;
        settings.rollFrom = frame.m_rollStartClock;
        settings.rollTo = frame.m_rollEndClock;
        settings.velocity = frame.m_velocity;
    }
}

// A single selected item fills the settings; several keep the last ones.
bool COffsetTimeTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CSelect& selection = CSelect::Of (*m_pScore);
    CBarItem* item = selection.CountItems();
    if (item != nullptr && selection.m_numSelected == 1)
        FillFrom (*item, gOffsetSettings);
    auto& run = gPlaybackEditDialogLinks.runOffsetDlg;
    if (! run || ! run (gOffsetSettings))
        return false;
    m_settings = gOffsetSettings;
    return true;
}

// Offsets, a frame's hold, roll and velocity, then the mute flag.
void COffsetTimeTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr)
        return;
    const TOffsetSettings& s = m_settings;
    // The clamp has to come before the cast to the 8-bit clock: 200 would wrap to -56 there, while
    // here it becomes 127.
    const int offset = std::clamp (s.offset, -TOffsetSettings::MAX_OFFSET, TOffsetSettings::MAX_OFFSET);

    if (IsNote (*item))
    {
        auto& note = reinterpret_cast<CRawNote&> (*item);
        if (s.offsetOn)
            for (int n = 0; n < note.m_numParts; ++n)
                if (THeadPart* head = note.GetPart (n); head != nullptr && head->IsSelected())
                    head->m_offsetTime = static_cast<std::int16_t> (offset);
    }
    else
    {
        if (s.offsetOn)
            item->m_offsetClock = static_cast<std::int8_t> (offset);
        if (IsFrame (*item))
        {
            auto* frame = static_cast<CGuitarFrame*> (item);
            // A field whose switch is off keeps its own value in the frame, so several frames can
            // be edited together without losing their differences.
            if (s.holdOn)
                frame->m_duration = static_cast<std::int16_t> (std::clamp (s.hold, 1, MAX_HOLD));
            if (s.rollOn)
            {
                frame->m_rollStartClock = static_cast<std::int8_t> (std::clamp (s.rollFrom, -TOffsetSettings::MAX_OFFSET, TOffsetSettings::MAX_OFFSET));
                frame->m_rollEndClock = static_cast<std::int8_t> (std::clamp (s.rollTo, -TOffsetSettings::MAX_OFFSET, TOffsetSettings::MAX_OFFSET));
            }
            if (s.velocityOn)
                frame->m_velocity = static_cast<std::uint8_t> (std::clamp (s.velocity, 1, MAX_VELOCITY));
        }
    }
    // Play has no switch of its own, so each item the walk visits is muted or unmuted here,
    // whatever else was chosen.
    item->SetMute (! s.play);
}
