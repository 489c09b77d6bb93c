#pragma once

#include "ui/controls/CPane.h"
#include "ui/graphic/CDragTrack.h"
#include "ui/graphic/CTrackListCell.h"

#include <array>
#include <functional>

class CScore;
class CTrackViewPort;

// Where an instrument dropped on the list goes: onto a track, or a new
// track inserted at an index (the track count appends after the last).
struct TInstrumentDropPlace
{
    int track = 0;
    bool onTrack = false;
};

// The left column of the track view: one cell per track (128 cells, cell i
// always serving track i), each as high as its track's row of measure
// blocks. A press makes the cell's track current; dragging it up or down
// reorders the tracks ("Reorder Tracks", one undo step). An instrument of
// the library ("InstrumentDrop") dropped on a row's middle third goes onto
// its track, above it or below the last row into a new track. Message
// thread only; without a score the list lays nothing out and presses do
// nothing.
class CTrackList : public CPane, public juce::DragAndDropTarget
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
    // A volume (7) or pan (10) changed elsewhere: the track's cell moves
    // its control without sending (the track holds the value already).
    void ShowCellController (int track, int controller, int value);
    // Scrolls the view port to the track's row.
    void ScrollToTrack (int index);
    // The area of a track's cell.
    juce::Rectangle<int> GetCellArea (int index) const;
    CTrackListCell& GetCell (int index) { return m_cells[static_cast<std::size_t> (index)]; }

    // What the owner repaints after the current track changed.
    std::function<void()> m_repaintViews;
    // A double click on a row's number strip (x below 24), after the row's
    // track became current. Further right, up to the right edge of the
    // row's painted picture, a double click opens the editor of the track's
    // plug-in instrument.
    std::function<void()> m_numberDoubleClicked;
    static constexpr int NUMBER_CLICK_WIDTH = 24;
    // Whether the owner takes an instrument now (a main score, the library's
    // choice and the track operations answered), and the drop handed to it.
    std::function<bool()> m_acceptsInstrument;
    std::function<void (const TInstrumentDropPlace& place)> m_dropInstrument;

    // "InstrumentDrop" only, while the owner takes it.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    // The row whose middle third holds the pointer is lit, the others not.
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    // The lights out, the place handed to the owner, the cells read again.
    void itemDropped (const SourceDetails& details) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void GestureMagnify (const juce::MouseEvent& event, float scale, bool horizontal) override;
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;

    int m_rowHeight = 44;
    // The strip that follows the pointer while a row is dragged (its middle
    // decides the drop), shown on the strip's host: the component set here
    // (the main view), else the list itself.
    CDragTrack m_dragStrip;
    juce::Component* m_pStripHost = nullptr;

private:
    juce::Point<int> m_pressPos;
    int m_pressedTrack = -1;
    bool m_reordering = false;
    // Lights the cell whose middle third holds y (-1: none).
    void HighlightDropRow (int y);
    CTrackViewPort* m_pViewPort = nullptr;
    std::array<CTrackListCell, NUM_CELLS> m_cells;
};

// Files "Reorder Tracks" (the whole score saved) and moves a track to an
// index with the score's one track move; false, nothing filed, when the
// track stays where it is or the score is a part (its tracks are copies).
bool ReorderTracks (CScore& score, int from, int to);

// The place of an instrument dropped at a y of the list, the rows walked
// from the top: above a row's first third (y < top + height / 3) a new
// track before it; from its last third on (y >= top + height - height / 3)
// the next row; else onto its track. Past the last row: appended.
TInstrumentDropPlace InstrumentDropPlace (int y);

// The index a track dragged in the list goes to: the last track whose row
// top is at or above y (the strip's middle); -1 above every row.
int TrackListDropIndex (int y);
