#pragma once

// "Reorder Tracks": the pressed staff's outline dragged up or down over the
// page view; at the release the track moves to just below the last shown
// staff whose top lies above the outline's top. Dropped between its own
// staff and the one above, nothing changes and nothing is filed.

#include "tasks/core/CDragTask.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CMoveTrackTask : public CDragTask
{
public:
    // The outline: a plain component drawn as a frame over the page view.
    class CDragStaff : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    // Begins on gScore on the staff of a track in the current system.
    explicit CMoveTrackTask (int track);
    ~CMoveTrackTask() override;

    void OnMouseDown (TDragInfo& drag) override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

    // The outline's rectangle, view units.
    juce::Rectangle<int> GetOutline() const { return m_outline; }

    // The index a track moves to when the outline's top lies below the top
    // of staff `target` (and above the next shown staff's): -1 for no move.
    static int TargetIndex (int track, int target);

private:
    // The last shown staff whose top lies above a y, or -1.
    int StaffAbove (int y) const;

    int m_track = 0;
    int m_system = 0;
    juce::Rectangle<int> m_outline;
    std::unique_ptr<CDragStaff> m_pOutline;
};
