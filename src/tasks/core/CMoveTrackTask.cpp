#include "tasks/core/CMoveTrackTask.h"

#include "model/items/CTrack.h"
#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"

// A frame of the staff's size.
void CMoveTrackTask::CDragStaff::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF4682B4));
    g.drawRect (getLocalBounds(), 2);
}

// The track of the pressed staff.
CMoveTrackTask::CMoveTrackTask (int track) : m_track (track)
{
    CDragTask::BeginTask (gScore, "Reorder Tracks", nullptr);
    m_system = m_line;
}

// The outline goes with the task.
CMoveTrackTask::~CMoveTrackTask() = default;

// The outline takes the staff's rectangle over the page view.
void CMoveTrackTask::OnMouseDown (TDragInfo&)
{
    CLine* line = m_pScore != nullptr ? m_pScore->GetLine (m_system) : nullptr;
    CStaff* staff = line != nullptr ? line->GetStaff (m_track) : nullptr;
    if (staff == nullptr)
        return;
    CStaff::Ops::GetBounds (*staff, m_outline);
    if (auto* view = static_cast<juce::Component*> (gDragContext.m_pView))
    {
        m_pOutline = std::make_unique<CDragStaff>();
        m_pOutline->setBounds (m_outline);
        m_pOutline->setInterceptsMouseClicks (false, false);
        view->addAndMakeVisible (*m_pOutline);
    }
}

// Up and down with the pointer.
void CMoveTrackTask::OnMouseDrag (TDragInfo& drag)
{
    m_outline.translate (0, drag.pixelDelta[1]);
    if (m_pOutline != nullptr)
        m_pOutline->setBounds (m_outline);
}

// The track moves below the staff the outline was dropped under.
int CMoveTrackTask::TargetIndex (int track, int target)
{
    if (target < 0 || target == track || target == track - 1)
        return -1;
    return target < track ? target + 1 : target;
}

// The staves of the pressed system, top down.
int CMoveTrackTask::StaffAbove (int y) const
{
    const CLine* line = m_pScore->GetLine (m_system);
    int found = -1;
    for (int s = 0; line != nullptr && s < line->m_numStaves; ++s)
    {
        const CStaff* staff = line->GetStaff (s);
        const CTrack* track = m_pScore->GetTrack (s);
        if (staff == nullptr || ! staff->IsVisible() || (track != nullptr && (track->m_viewFlags & CTrack::HIDDEN) != 0))
            continue;
        if (staff->GetTop (0) < y)
            found = s;
    }
    return found;
}

// Nothing moves for a drop beside the staff's own place.
void CMoveTrackTask::OnMouseUp (TDragInfo&)
{
    m_pOutline.reset();
    m_bAddToUndo = false;
    if (m_pScore == nullptr)
        return;
    const int to = TargetIndex (m_track, StaffAbove (m_outline.getY()));
    if (to < 0)
        return;
    // Every track from the first one moved on changes its index.
    if (! SaveAll() || ! SaveTrackRange (0, m_pScore->GetNumTracks() - 1))
        ThrowMemoryError();
    m_pScore->MoveTrack (m_track, to);
    m_bAddToUndo = true;
    m_bRepaintAll = true;
    FinishTask();
}
