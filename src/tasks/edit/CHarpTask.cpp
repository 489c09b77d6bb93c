/*
 * Lets a dialog change a harp pedal diagram directly in the score. PrepareTask does the real work,
 * saving the track-bar and running the dialog, so DoIt only asks for a repaint. PickPedal and
 * ToggleChange turn clicks into changes of the record, and RunHarpPedalDlg opens the same dialog
 * without saving anything itself.
 */
#include "tasks/edit/CHarpTask.h"

#include "items/CHarpPed.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/PageItemDialogLinks.h"


// Saved, kept, edited live; Cancel restores and repaints.
bool CHarpTask::PrepareTask()
{
    if (m_pScore == nullptr || ! gPageItemDialogLinks.runHarpDlg)
        return false;
    CBarItem* item = CLiveItemCopy::CurrentItem (*m_pScore, HARPPED_OBJ, CHarpPed::RECORD_LENGTH, CHarpPed::RECORD_LENGTH);
    if (item == nullptr)
        return false;
    int track = -1;
    int bar = -1;
    if (CLiveItemCopy::FindHolder (*m_pScore, *item, track, bar) == nullptr)
        return false;
    // Has to come before the dialog, which writes into the record itself; a later save would take
    // the edited bytes.
    if (! SaveTrkBar (track, bar))
        throw TError { ERROR_OUT_OF_MEMORY };
    m_pHarpPed = static_cast<CHarpPed*> (item);
    AddUpdateTrkBar (track, bar);

    CLiveItemCopy kept;
    const bool done = kept.RunLiveEdit (*item, [this] { return gPageItemDialogLinks.runHarpDlg (*m_pHarpPed, *this); });
    if (! done)
        FinishTask();
    return done;
}

// Nothing left to change.
void CHarpTask::DoIt()
{
    m_bRepaintViews = true;
}

// Pedal by x, setting by the distance from the line.
void CHarpTask::PickPedal (CHarpPed& harpPedal, int x, int y, int centreY)
{
    int pedal = CHarpPed::NUM_PEDALS - 1;
    // The first match wins: x = 76 still gives pedal 2 (70 + 6), x = 77 gives pedal 3, and x = 200
    // keeps the last one, 6.
    for (int i = 0; i < CHarpPed::NUM_PEDALS; ++i)
        if (PEDAL_X[i] + PEDAL_REACH >= x)
        {
            pedal = i;
            break;
        }
    int setting = CHarpPed::NATURAL;
    // With centreY = 100, y up to 93 is flat, 94 to 105 natural, and 106 onwards sharp.
    if (y < centreY - PEDAL_REACH)
        setting = CHarpPed::FLAT;
    else if (y >= centreY + PEDAL_REACH)
        setting = CHarpPed::SHARP;
    harpPedal.m_data[pedal] = static_cast<std::int8_t> (setting);
}

// Flipped unless it is the only bit.
void CHarpTask::ToggleChange (CHarpPed& harpPedal, int pedal)
{
    if (pedal < 0 || pedal >= CHarpPed::NUM_PEDALS)
        return;
    const int bit = 1 << pedal;
    const int mask = harpPedal.m_change & 0x7F;
    // From mask 5, pedal 0 leaves 4; pedal 2 is then the only bit, so another click on it changes
    // nothing.
    if (mask == bit)
        return;
    harpPedal.m_change = static_cast<std::uint8_t> (mask ^ bit);
}

// A repaint-only task for the dialog's live changes.
bool RunHarpPedalDlg (CBarItem& harpPedal)
{
    if (! gPageItemDialogLinks.runHarpDlg)
        return true;
    if (harpPedal.m_type != HARPPED_OBJ || harpPedal.GetRecordSize() != CHarpPed::RECORD_LENGTH)
        return true;
    CScoreTask repaint;
    if (gScore != nullptr)
        repaint.BeginTask (gScore, "Edit Harp Pedal");
    repaint.SetRepaintAll (true);
    return gPageItemDialogLinks.runHarpDlg (static_cast<CHarpPed&> (harpPedal), repaint);
}
