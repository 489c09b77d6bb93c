#pragma once

#include "model/score/LinearLayout.h"
#include "model/score/TLoopRange.h"
#include "ui/controls/CPane.h"

#include <functional>
#include <vector>

class CScore;
class CScoreTask;
struct CBar;
struct CTempo;

// One box or sign of the header's rows, found per measure: a marker (a film
// hit point, a rehearsal mark or a measure's marker text), an ending, a
// repeat, a key or a time signature. Clock 0 is the measure's start, 0x7fff
// its end. Only hit points carry a hit-point index (else -1) and a film
// time (milliseconds).
struct TArrangeEntry
{
    static constexpr int MARKER = 0;
    static constexpr int FIRST_ENDING = 1;
    static constexpr int SECOND_ENDING = 2;
    static constexpr int BEGIN_REPEAT = 3;
    static constexpr int END_REPEAT = 4;
    static constexpr int KEY_SIGNATURE = 5;
    static constexpr int TIME_SIGNATURE = 6;
    static constexpr int BAR_END = 0x7fff;

    juce::String text;
    int kind = MARKER;
    int bar = 0;
    int clock = 0;
    int hitPoint = -1;
    double filmTime = 0.0;
    juce::Rectangle<int> box;   // content coordinates, set when painted
};

// The entries of a measure of the current score, as the bar-marker menu
// lists them (BuildBarMarkers): time signature, repeats, endings and jumps,
// marker texts and rehearsal marks, hit points, key signatures.
std::vector<TArrangeEntry> CollectArrangeEntries (int bar);

// The rows the headers show (not saved; none at start).
extern bool gShowMarkers;
extern bool gShowTempoMarkings;
extern bool gShowTimeSignatures;
extern bool gShowKeySignatures;
extern bool gShowRepeats;

// The place under the pointer and the header's drags.
struct TLinearPosition
{
    TLinearPos pos;
    bool dragCursor = false;
    bool dragLoopStart = false;
    bool dragLoopEnd = false;
    bool spare = false;
};
extern TLinearPosition gLinearPosition;
// The whole loop is being moved, from the measure under the press.
extern bool gLoopMove;
extern int gLoopReferenceBar;

// What the last paint drew: the marker boxes, the tempo handles and each
// measure's left x.
struct THeaderTempoMark
{
    CTempo* tempo = nullptr;
    juce::Rectangle<int> handle;
};
extern std::vector<TArrangeEntry> gHeaderMarkers;
extern std::vector<THeaderTempoMark> gHeaderTempoMarks;
extern std::vector<int> gHeaderBarStarts;

// A pressed marker box: its entry as pressed and the drop place.
struct TMarkerDrag
{
    bool pressed = false;
    TArrangeEntry entry;
    TArrangeEntry atPress;
    juce::Point<int> pressPoint;
    int dropBar = 0;
    int dropClock = 0;
};
extern TMarkerDrag gMarkerDrag;

// Every global above back to its start.
void ResetTrackHeaderGlobals();

// The strip above the measures of the track view (and, as its graphic
// editor's kind, above that editor): a ruler with measure numbers and
// beats, the loop strip, and the rows of markers, tempo marks, time and key
// signatures and repeats. The mouse moves the cursor, drags the loop or its
// ends, drags a hit point's box to fit the tempo so that the music meets
// the picture there ("Drag Marker"), deletes a hit point ("Delete Marker"),
// and a double click edits a hit point. Message thread only.
class CTrackDataHeader : public CPane
{
public:
    static constexpr int RULER_HEIGHT = 40;
    static constexpr int ROW_HEIGHT = 22;
    static constexpr int LOOP_TOP = 22;
    // A marker box released nearer its press than this files nothing.
    static constexpr int MIN_MARKER_DRAG = 3;

    explicit CTrackDataHeader (bool trackView = true);

    // All five rows shown or hidden.
    static void SetAllRows (bool show);
    // 22 for each shown row.
    static int GetRowsHeight();
    // The tempo as the row shows it: "120" or "120.50" (hundredths of a beat
    // per minute).
    static juce::String TempoText (int hundredths);
    // Whether the loop strip covers a measure: after the start (or the
    // start measure from its clock 0) and before the end (or the end measure
    // when its clock is above 0).
    static bool BarInLoop (int bar, const TLoopRange& loop);
    // A marker box of a text width in a measure: at the start for clock 0,
    // 3 pixels inside the end for the end clock, else at the clock.
    static juce::Rectangle<int> MarkerBox (const CBar& bar, int clock, int textWidth);
    // Fits the tempo marks between the hit point before the drop and the
    // drop so that the music at the drop plays at the hit point's film time:
    // each mark stepped by hundredths within 10.00..300.00 until the drop's
    // time reaches it. The marks' measures are saved in the task.
    static void FitTempo (CScore& score, CScoreTask& task, double filmTime, int dropBar, int dropClock);

    // The mouse cursor slot over a place of the header: 1, except on the
    // loop strip (y 21..39) over a measure inside the running loop: 9 in
    // the start measure's first quarter, 11 in the last quarter of the
    // measure before the end one (unless the start is being dragged), else 10.
    static int LoopCursorAt (const TLinearPos& pos, int y);

    // Set by the main view: the panels hidden for the playback a double
    // click starts (true) and shown again when one stops it (false); asked
    // only while the preference to play with the panels hidden is on.
    std::function<void (bool hide)> m_hidePanels;
    // Set by the owner: the main view's bar menu, opened by a right press on
    // the ruler while playback is stopped.
    std::function<void()> m_barMenu;

    // The drawing origin: the data area's position (negative when scrolled).
    void SetOrigin (int x, int y);
    // The zoom of the measures drawn (pixels per 200 clocks).
    int m_zoom = 20;
    // The track view's header (the graphic editor's is not).
    bool m_trackView = true;
    // What the owner repaints after a change here (the other header, the
    // data areas).
    std::function<void()> m_repaintViews;

    // The place under the pointer kept, shown in the graphic editor's
    // read-out, and the loop cursors.
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    // The header neither zooms nor scrolls by gestures.
    void GestureMagnify (const juce::MouseEvent&, float, bool) override {}
    void GesturePan (const juce::MouseEvent&, float, float) override {}

    // The ruler: measure lines, numbers and ticks; the measures' x kept.
    void PaintRuler (juce::Graphics& g, int headerHeight);
    // The loop strip and the shown rows.
    void PaintRows (juce::Graphics& g);
    // The repeat row of a measure: the begin and end repeat signs and the
    // endings' brackets with "1." or "2.".
    static void PaintRepeats (juce::Graphics& g, const std::vector<TArrangeEntry>& entries, int x, int width, int rowTop);
    // The steel-blue box of a marker with its text.
    static void PaintMarkerBox (juce::Graphics& g, juce::Rectangle<int> box, const juce::String& text);

protected:
    // Takes the origin and zoom from the view the header sits over before
    // it paints or reads the mouse (the track view sets them itself).
    virtual void FollowView() {}
    // The origin set without a repaint (while painting).
    void PlaceOrigin (int x, int y)
    {
        m_originX = x;
        m_originY = y;
    }

private:
    // The press on a marker box's release: its menu or its drag.
    void ReleaseMarker (const juce::MouseEvent& event);
    // A double click away from boxes and handles: playback of the loop
    // (or the whole score) started, or stopped.
    void StartOrStopPlayback();
    // One step of a loop drag to the measure under x.
    void DragLoop (int x);
    // The x of the cursor's clock.
    int CursorX() const;
    // Repaints this header and what the owner follows.
    void RepaintAll();

    int m_originX = 0;
    int m_originY = 0;
};
