/*
 * Rewrites controller numbers and values on the selected items, one item per DoItem call.
 * PrepareTask copies the dialog's options into the task, DoIt sets the walk's flags and starts it,
 * and DoItem chooses the handling by item type. Changed values pass through ChangeValue, which
 * holds them in the MIDI data range, while a controller number is replaced only where it equals
 * the source number.
 */
#include "tasks/edit/CModifyCtrlTask.h"

#include "items/CData.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CPedal.h"
#include "items/CSymbol.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <algorithm>
#include <cstdint>

TModifyCtrlSettings gModifyCtrlSettings;

namespace
{
    constexpr int MODIFY_CTRL_MAX_VALUE = 127;

    // The controller number and value of a pedal or symbol (record index 0).
    template <typename TItem>
    void ChangePlayController (TItem& item, const TModifyCtrlSettings& settings)
    {
        if (settings.reassign && TItem::Ops::GetPlayController (item, 0) == settings.sourceController)
            TItem::Ops::SetPlayValue (item, 0, settings.newController);
        // The value changes whichever controller the item plays; the source number restricts only
        // the reassignment.
        if (settings.modifyValue)
            item.m_playback.m_ctrlValue[0] = static_cast<std::uint8_t> (settings.ChangeValue (item.m_playback.m_ctrlValue[0]));
    }
}

// Start values.
void ResetModifyCtrlSettings()
{
    gModifyCtrlSettings = TModifyCtrlSettings();
}

// Set, scale with rounding (in 64 bits), add or subtract, then 0-127.
int TModifyCtrlSettings::ChangeValue (int value) const
{
    std::int64_t result = value;
    switch (operation)
    {
        case SET_VALUE: result = setValue; break;
        // Adding 49 before the division rounds to the nearest whole, with an exact half going
        // down: 75 at 150 percent gives 11299 / 100 = 112, while 1 at 51 percent gives 100 / 100 =
        // 1.
        case SCALE_VALUE: result = (static_cast<std::int64_t> (value) * scalePercent + 49) / 100; break;
        case ADD_AMOUNT: result = static_cast<std::int64_t> (value) + addAmount; break;
        case SUBTRACT_AMOUNT: result = static_cast<std::int64_t> (value) - subtractAmount; break;
        default: break;
    }
    // The limit applies to every operation: 100 plus 64 ends at 127, and a set value of -127 ends
    // at 0.
    return static_cast<int> (std::clamp<std::int64_t> (result, 0, MODIFY_CTRL_MAX_VALUE));
}

// The dialog edits the program-wide options; the task keeps them on Done.
bool CModifyCtrlTask::PrepareTask()
{
    // A dialog link that was never set counts as a cancel.
    if (! gPlaybackEditDialogLinks.runModifyCtrlDlg || ! gPlaybackEditDialogLinks.runModifyCtrlDlg())
        return false;
    // DoItem reads this copy, so later changes to the program-wide options do not reach a task
    // already prepared.
    m_settings = gModifyCtrlSettings;
    return true;
}

// Each walked item deselected afterwards.
void CModifyCtrlTask::DoIt()
{
    // Both flags have to be in place before CruiseSelection starts the walk.
    SetAutoDeselect (true);
    m_bRepaintViews = true;
    CruiseSelection();
}

// Controller data, pedals and symbols obey both options; hairpins and
// dynamics playing the source controller always take the new one and keep
// their values.
void CModifyCtrlTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr)
        return;
    switch (item->m_type)
    {
        case CONTROLLER_OBJ:
        {
            auto& data = *static_cast<CData*> (item);
            int controller = data.GetData1();
            int value = data.GetData2Byte();
            // Number and value are worked out separately and written back together, so an option
            // that is off puts back what was read.
            if (m_settings.reassign && controller == m_settings.sourceController)
                controller = m_settings.newController;
            if (m_settings.modifyValue)
                value = m_settings.ChangeValue (value);
            data.SetData (controller, value);
            break;
        }
        case PEDAL_OBJ:
            // The record must be at least as long as the type it is cast to, or the access would
            // run past its end; a shorter one is left unchanged.
            if (item->GetRecordSize() >= static_cast<int> (sizeof (CPedal)))
                ChangePlayController (*static_cast<CPedal*> (item), m_settings);
            break;
        case SYMBOL_OBJ:
            if (item->GetRecordSize() >= static_cast<int> (sizeof (CSymbol)))
                ChangePlayController (*static_cast<CSymbol*> (item), m_settings);
            break;
        case HAIRPIN_OBJ:
            if (item->GetRecordSize() >= CHairpin::RECORD_LENGTH)
            {
                auto& hairpin = *static_cast<CHairpin*> (item);
                if (CHairpin::Ops::GetPlayController (hairpin, 0) == m_settings.sourceController)
                    hairpin.m_controller = static_cast<std::int16_t> (m_settings.newController);
            }
            break;
        case DYNAMIC_OBJ:
            if (item->GetRecordSize() >= CDynamic::RECORD_LENGTH)
            {
                auto& dynamic = *static_cast<CDynamic*> (item);
                if (CDynamic::Ops::GetPlayController (dynamic, 0) == m_settings.sourceController)
                    dynamic.m_ctrl = static_cast<std::int16_t> (m_settings.newController);
            }
            break;
        default:
            // Other item types leave before the found flag is set; the handled types set it even
            // when nothing in them changed.
            return;
    }
    m_bFound = true;
}
