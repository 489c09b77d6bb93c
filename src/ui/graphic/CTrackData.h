#pragma once

#include "ui/controls/CPane.h"
#include "ui/graphic/CPlayLine.h"

#include <functional>
#include <vector>

class CScore;
class CTrackViewPort;
struct CBar;
struct CTrkBar;

// The data area of the track view: every track-bar of the current score
// as a rounded block (x from the linear layout, y from the tracks' row
// heights), filled when it holds notes or MIDI data, with a summary of its
// notes (pitch and length) and data (value), the cursor line and the play
// line. The mouse moves the cursor, selects whole track-bars (double click
// or rubber band) and drags selected blocks to another bar or track: a
// move files "Move Measures", Ctrl held at the release pastes a copy.
// Message thread only; nothing is painted and the mouse is ignored without
// a score, tracks or measures.
class CTrackData : public CPane
{
public:
    CTrackData();
    ~CTrackData() override;

    void SetViewPort (CTrackViewPort* viewPort) { m_pViewPort = viewPort; }

    // The owner's shared touch tracking, asked first at each press, drag and
    // release: true when a touch gesture takes the event (a second finger's
    // press, a pinch or swipe step, the end of a gesture).
    enum class TGesturePhase { down, drag, up };
    std::function<bool (const juce::MouseEvent& event, TGesturePhase phase)> m_gesture;
    // Set by the main view: the graphic editor's menu of a track-bar, opened
    // by a right press on it, and the editor's readout of the pointer's
    // place, told of every move over the data area.
    std::function<void (int track, int bar)> m_trackBarMenu;
    std::function<void (const juce::MouseEvent& event)> m_pointerMoved;

    // One rectangle per track-bar with a staff marked (selected whole).
    void BuildBlockList();
    const std::vector<juce::Rectangle<int>>& GetBlockList() const { return m_blocks; }
    // The beat lines and bar lines behind the blocks.
    void PaintGrid (juce::Graphics& g, int height);
    // During playback: the play line at a measure and clock (measure -1 or
    // an unshown area: no play line).
    void SetPlayPosition (int bar, int clock);
    bool HasPlayLine() const { return m_playLine.getParentComponent() == this; }
    juce::Rectangle<int> GetPlayLineBounds() const { return m_playLine.getBounds(); }

    // The rubber band or the outline of the moved blocks; empty otherwise.
    juce::Rectangle<int> GetDragRect() const { return m_dragRect; }
    bool IsMoving() const { return m_moving; }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    // A pinch zooms the view port, a swipe scrolls it.
    void GestureMagnify (const juce::MouseEvent& event, float scale, bool horizontal) override;
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;

    // The x of a clock of a measure in the data area (pickups start at
    // their first sounding clock).
    static float ClockX (const CBar& bar, int clock);
    // The top of a track's row: the sum of the rows above it.
    static int RowTop (const CScore& score, int track);
    // Whether a track-bar holds music the blocks show: its first live item
    // is a note or MIDI data.
    static bool HasContent (CTrkBar& trkBar);

private:
    // The block of a track-bar: the measure's column of the track's row.
    static juce::Rectangle<int> BlockArea (const CScore& score, int track, int bar);
    // The track whose row holds y (edges inclusive), or -1.
    static int TrackAtY (const CScore& score, int y);
    // Paints one track-bar's block with its summaries.
    void PaintBlock (juce::Graphics& g, CScore& score, int track, int bar);
    // The bounding box of the block list moved by the pointer's offset.
    juce::Rectangle<int> MovedBlocks (juce::Point<int> pointer) const;
    // The release of a move: the drop found, the selection moved or copied.
    void DropBlocks();
    // The release of a rubber band: the track-bars in it selected whole.
    void SelectInBand();
    // The release of a plain click.
    void FinishClick();
    // Whether the owner's touch tracking takes the event.
    bool TakenByGesture (const juce::MouseEvent& event, TGesturePhase phase);
    // Auto-scrolls while the pointer is near the view port's edges.
    void AutoScroll (const juce::MouseEvent& event);

    bool m_moving = false;
    juce::Rectangle<int> m_dragRect;
    juce::Point<int> m_pressPos;
    std::vector<juce::Rectangle<int>> m_blocks;
    CPlayLine m_playLine;
    CTrackViewPort* m_pViewPort = nullptr;
};

// The sum of every track's row height of the current score (0 without one).
int GetTotalTrackHeight();
