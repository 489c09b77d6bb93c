#include "tasks/core/CDragIndicatorTask.h"

#include "items/CGuitarFrame.h"
#include "items/CLyric.h"
#include "items/CTrkBarCollisions.h"
#include "items/CTrkBarRepair.h"
#include "model/items/CItemArray.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "tasks/core/SystemSpan.h"

#include <algorithm>

// The marker of the staff in the current system.
CDragIndicatorTask::CDragIndicatorTask (int track, int marker) : m_track (track), m_marker (std::clamp (marker, 0, LAST_MARKER))
{
    CDragTask::BeginTask (gScore, "Drag", nullptr);
    m_system = m_line;
    // The range save took the current track; the slash notes are the marker's track's.
    if (m_marker == SLASH_MARKER && m_track != m_curTrack && m_pScore != nullptr && ! SaveTrackRange (m_track, m_track))
        m_bUndoValid = false;
}

// The slash row changes the tracks' slash notes too.
bool CDragIndicatorTask::SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar)
{
    if (m_marker == SLASH_MARKER && ! SaveTrackRange (firstTrack, lastTrack))
        return m_bUndoValid = false;
    const bool ok = SaveLines() && CDragTask::SaveRange (firstTrack, firstBar, lastTrack, lastBar);
    m_bUndoValid = ok;
    return ok;
}

// The marker lights up while it is dragged.
void CDragIndicatorTask::OnMouseDown (TDragInfo&)
{
    CLine* line = m_pScore != nullptr ? m_pScore->GetLine (m_system) : nullptr;
    CStaff* staff = line != nullptr ? line->GetStaff (m_track) : nullptr;
    if (staff == nullptr)
        return;
    if (m_marker >= 4 && m_marker <= 7)
        m_pressValue = staff->m_dynamicOffsets[m_marker - 4];
    staff->m_rowMarks[m_marker] = 1;
    m_bRepaintAll = true;
}

// Through the page's scale.
int CDragIndicatorTask::PageUnits (int pixels) const
{
    return m_pPage != nullptr ? m_pPage->UnscaleSixteenths (16 * pixels) / 16 : pixels;
}

// The pressed staff's value follows the pointer.
void CDragIndicatorTask::OnMouseDrag (TDragInfo& drag)
{
    CLine* line = m_pScore != nullptr ? m_pScore->GetLine (m_system) : nullptr;
    CStaff* staff = line != nullptr ? line->GetStaff (m_track) : nullptr;
    if (staff == nullptr)
        return;
    MoveMarker (*staff, PageUnits (drag.pixelDelta[1]), drag);
    FinishTask();
}

// By the marker's row.
void CDragIndicatorTask::MoveMarker (CStaff& staff, int dy, const TDragInfo& drag)
{
    if (m_marker <= 3)
        staff.m_chordVOffsets[m_marker] = static_cast<std::int16_t> (staff.m_chordVOffsets[m_marker] + dy);
    else if (m_marker <= 7)
        staff.m_dynamicOffsets[m_marker - 4] = static_cast<std::int16_t> (staff.m_dynamicOffsets[m_marker - 4] + dy);
    else if (m_marker == SLASH_MARKER)
    {
        if (drag.pixelDelta[1] != 0)
            staff.m_slashSPos = static_cast<std::int16_t> (std::clamp (staff.YToPos (drag.curPt[1], 0), -MAX_SLASH, MAX_SLASH));
    }
    else if (m_marker == TIME_CODE_MARKER)
        staff.m_timeCodeVOffset = static_cast<std::int16_t> (staff.m_timeCodeVOffset + dy);
    else
    {
        // The line and the ones below it move together, stopping at the
        // first that would come too near the line above it.
        for (int n = m_marker - FIRST_LYRIC_MARKER; n < CStaff::NUM_LYRIC_ROWS; ++n)
        {
            const int moved = staff.m_lyricOffsets[n] + dy;
            if (n > 0 && moved - staff.m_lyricOffsets[n - 1] < MIN_LYRIC_GAP)
                break;
            staff.m_lyricOffsets[n] = static_cast<std::int16_t> (moved);
        }
    }
}

// One marker's value from staff to staff.
void CDragIndicatorTask::CopyMarker (const CStaff& from, CStaff& to) const
{
    if (m_marker <= 3)
        to.m_chordVOffsets[m_marker] = from.m_chordVOffsets[m_marker];
    else if (m_marker <= 7)
        to.m_dynamicOffsets[m_marker - 4] = from.m_dynamicOffsets[m_marker - 4];
    else if (m_marker == SLASH_MARKER)
        to.m_slashSPos = from.m_slashSPos;
    else if (m_marker == TIME_CODE_MARKER)
        to.m_timeCodeVOffset = from.m_timeCodeVOffset;
    else
        std::copy (std::begin (from.m_lyricOffsets), std::end (from.m_lyricOffsets), std::begin (to.m_lyricOffsets));
}

// The light goes out; a move (or Shift) reaches the systems in reach.
void CDragIndicatorTask::OnMouseUp (TDragInfo& drag)
{
    CLine* line = m_pScore != nullptr ? m_pScore->GetLine (m_system) : nullptr;
    CStaff* staff = line != nullptr ? line->GetStaff (m_track) : nullptr;
    if (staff != nullptr)
        staff->m_rowMarks[m_marker] = 0;
    m_bAddToUndo = staff != nullptr && (drag.bMoved || gShiftDown);
    if (! m_bAddToUndo)
        return;
    // The systems were saved whole at the press.
    const int last = SystemSpan::LastSystem (*m_pScore, m_system, gCtrlDown, gAltDown);
    for (int l = m_system; l <= last; ++l)
    {
        CLine* each = m_pScore->GetLine (l);
        if (CStaff* same = each->GetStaff (m_track); same != nullptr && l != m_system)
            CopyMarker (*staff, *same);
        // The slash notes of the track are drawn on the new row.
        for (int b = 0; m_marker == SLASH_MARKER && b < each->m_numBars; ++b)
            if (CTrkBar* trkBar = m_pScore->GetTrkBar (m_track, each->m_firstBar + b))
            {
                trkBar->LinkChain();
                CTrkBarRepair (*trkBar).RepairSlashNotes();
            }
        if (gShiftDown)
            ReseatRowItems (l);
        AddUpdateSystem (l);
    }
    m_bRepaintAll = true;
    FinishTask();
}

// Dynamics rows hold the dynamics and hairpins of the staff with the row's
// number, chord rows the chord frames standing on them, lyric lines their
// verse's syllables.
int CDragIndicatorTask::ReseatedOffset (CBarItem& item) const
{
    const TItemType type = item.m_type;
    if (m_marker >= FIRST_DYNAMICS_MARKER && m_marker < SLASH_MARKER)
    {
        if ((type != DYNAMIC_OBJ && type != HAIRPIN_OBJ) || (item.GetStaff() & 3) != m_marker - FIRST_DYNAMICS_MARKER)
            return NOT_IN_ROW;
        const int offset = item.GetVOffset();
        return offset < 0 ? ABOVE_DYNAMICS_ROW : (offset > 0 ? BELOW_DYNAMICS_ROW : 0);
    }
    if (m_marker < FIRST_DYNAMICS_MARKER)
        return type == GUITARFRAME_OBJ && item.m_length >= CGuitarFrame::RECORD_LENGTH
                       && static_cast<const CGuitarFrame&> (item).m_row == m_marker
                   ? 0 : NOT_IN_ROW;
    if (m_marker >= FIRST_LYRIC_MARKER)
        return type == LYRIC_OBJ && item.m_length >= CLyric::RECORD_LENGTH
                       && static_cast<const CLyric&> (item).GetVerseRow() == m_marker - FIRST_LYRIC_MARKER
                   ? 0 : NOT_IN_ROW;
    return NOT_IN_ROW;
}

// The track's items of the row in the system's measures, each saved with
// its track-bar before it moves and then kept clear of the others.
void CDragIndicatorTask::ReseatRowItems (int system)
{
    const CLine* line = m_pScore->GetLine (system);
    if (line == nullptr)
        return;
    for (int b = 0; b < line->m_numBars; ++b)
    {
        CTrkBar* trkBar = m_pScore->GetTrkBar (m_track, line->m_firstBar + b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            const int offset = ReseatedOffset (*item);
            if (offset == NOT_IN_ROW)
                continue;
            if (! SaveTrkBar (*trkBar))
                ThrowMemoryError();
            item->SetVOffset (offset);
            CTrkBarCollisions (*trkBar).AvoidCollisions (*item);
        }
    }
}
