#pragma once

#include "ui/controls/CPane.h"
#include "ui/graphic/CTrackListCell.h"

#include <array>
#include <functional>

class CScore;
class CTrackViewPort;

// The left column of the track view: one cell per track (128 cells, cell i
// always serving track i), each as high as its track's row of measure
// blocks. A press makes the cell's track current; dragging it up or down
// reorders the tracks ("Reorder Tracks", one undo step). Message thread
// only; without a score the list lays nothing out and presses do nothing.
class CTrackList : public CPane
{
public:
    static constexpr int NUM_CELLS = 128;

    CTrackList();
    ~CTrackList() override;

    void SetViewPort (CTrackViewPort* viewPort) { m_pViewPort = viewPort; }
    // The view port's row height (kept to 20..240) for every track.
    void SetTrackHeight (int height);
    // Every cell shown for its track (or hidden past the last) and read
    // again; while any track of the main score is soloed, every track not
    // soloed shows its mute button pressed.
    void UpdateCells();
    // A volume (7) or pan (10) changed elsewhere: the cell's control and
    // the track's voice take it without sending.
    void SetCellController (int track, int voice, int controller, int value);
    // Scrolls the view port to the track's row.
    void ScrollToTrack (int index);
    // The area of a track's cell.
    juce::Rectangle<int> GetCellArea (int index) const;
    CTrackListCell& GetCell (int index) { return m_cells[static_cast<std::size_t> (index)]; }

    // What the owner repaints after the current track changed.
    std::function<void()> m_repaintViews;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void GestureMagnify (const juce::MouseEvent& event, float scale, bool horizontal) override;
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;

    int m_rowHeight = 44;
    // The strip that follows the pointer while a row is dragged (shown in
    // the list itself; its top decides the drop).
    juce::Component m_dragStrip;

private:
    juce::Point<int> m_pressPos;
    int m_pressedTrack = -1;
    bool m_reordering = false;
    CTrackViewPort* m_pViewPort = nullptr;
    std::array<CTrackListCell, NUM_CELLS> m_cells;
};

// Files "Reorder Tracks" (the whole score saved) and moves a track to an
// index with the score's one track move; false, nothing filed, when the
// track stays where it is.
bool ReorderTracks (CScore& score, int from, int to);

// The index a track dragged in the list goes to: the last track whose row
// top is at or above y (the strip's middle); -1 above every row.
int TrackListDropIndex (int y);
