/*
 * Edits one hit point of the main score on a local copy of its record, so the score stays
 * unchanged until the dialog answers Done. The title and a time code made from the stored
 * milliseconds go to the dialog. Afterwards the undo step is filed first, then the record is
 * written back or appended and the views repaint.
 */
#include "tasks/edit/EditHitPoint.h"

#include "items/CHitPoint.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// The record copied, the dialog run, the step filed before the list changes.
bool EditHitPoint (int index, juce::Point<int> screenPoint)
{
    if (gMainScore == nullptr || ! gPageItemDialogLinks.runHitPointDlg)
        return false;
    CScore& main = *gMainScore;

    CHitPoint record;
    std::memset (static_cast<void*> (&record), 0, sizeof (record));
    record.Init (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH);
    std::vector<std::uint8_t> bytes;
    if (main.GetHitPointAt (index, bytes))
        std::memcpy (static_cast<void*> (&record), bytes.data(), std::min (bytes.size(), sizeof (record)));
    // The copied bytes may have overwritten the length, so it is set again.
    record.m_length = CHitPoint::RECORD_LENGTH;

    // The clamp keeps the cast within int's range, and NaN or infinity becomes 0, since converting
    // either to int is undefined.
    const int storedMs = std::isfinite (record.m_videoPosition) ? static_cast<int> (std::clamp (record.m_videoPosition, 0.0, 2.0e9)) : 0;
    THitPointEdit edit;
    edit.title = record.GetTitle();
    edit.rateType = main.m_settings.timeCode.type;
    edit.screenPoint = screenPoint;
    MsToSmpte (storedMs, edit.rateType, edit.time);
    const TSmpteTime shown = edit.time;

    if (! gPageItemDialogLinks.runHitPointDlg (edit))
        return false;
    if (index < 0)
        return true;

    auto task = std::make_unique<CScoreTask>();
    task->BeginTask (&main, "Edit Hit Point");
    task->SaveMarkers();
    main.AddUndoTask (task.release());

    record.SetTitle (edit.title);
    // The time code comes from whole milliseconds, while the record holds a double: 1234.5 is
    // shown from 1234, so an untouched time keeps its 1234.5 instead of being recomputed.
    const bool timeTouched = edit.time.m_hours != shown.m_hours || edit.time.m_minutes != shown.m_minutes
                             || edit.time.m_seconds != shown.m_seconds || edit.time.m_frames != shown.m_frames;
    if (timeTouched)
        record.m_videoPosition = SmpteToMs (edit.time, edit.rateType);
    if (index < main.GetNumHitPoints())
        main.SetHitPoint (index, record);
    else
        main.AddHitPoint (record);
    main.m_bModified = true;
    if (gTaskLinks.repaintViews != nullptr)
        gTaskLinks.repaintViews();
    return true;
}
