#pragma once

#include "ui/controls/CPane.h"
#include "ui/graphic/CPlayLine.h"

#include <climits>
#include <cstdint>
#include <functional>

struct CBar;
struct CBarItem;
class CGraphicData;
class CGraphicInfo;
class CGraphicViewPort;
class CScoreTask;
class CSelect;
struct CRawNote;
struct CTrack;
struct CTrkBar;
struct THeadPart;

// A place in the editor: measure, beat, clock in the beat and in the
// measure (from the linear layout), pitch and staff of the track (0 upper).
struct TGraphicPos
{
    int bar = 0;
    int beat = 0;
    int beatClock = 0;
    int barClock = 0;
    int pitch = 0;
    int staff = 0;
};

// Where the mouse is in the editor; the lanes write it, the info bar shows it.
extern TGraphicPos gGraphicMousePos;

// The base of the editor's lanes (piano roll, staves, data). A lane shows
// the current score's cursor track from its first to its last measure on
// the linear layout: a clock c of a measure at x X, width W, actual length
// L and pickup gap G lies at X + (c - G) x W / L. It paints a backdrop, its
// background, the grid, the items voice by voice (the selected ones of a
// measure on top), the scrub line and an overlay (rubber band, drawn shape
// or the cursor line), and carries the play line while the score plays.
// The lane reads the score afresh at every paint; it keeps nothing of it.
class CGraphicLane : public CPane
{
public:
    CGraphicLane();
    ~CGraphicLane() override;

    // --- Drawing and geometry, overridden by the lanes ---
    virtual void DrawBackground (juce::Graphics& g) = 0;
    // Grid lines of every measure behind the items, and the bar lines.
    virtual void DrawGrid (juce::Graphics& g);
    // The item if the point lies on it (the walk's measure set by BeginBar);
    // the grabbed part goes to m_headIndex and the drag flags.
    virtual CBarItem* HitItem (juce::Point<int> point, CBarItem* item, bool selectedPass) = 0;
    // The value 0..127 at a y.
    virtual float YToValue (int y);
    // The name of the pitch at a y, empty outside 0..127.
    virtual juce::String GetPositionLabel (int y);
    virtual float PitchToY (int pitch, int staff, float rowHeight);
    // The pitch at a y; a staff lane also reports the staff.
    virtual int YToPitch (int y, int* staff);
    virtual float GetTop();
    virtual float GetBottom();
    virtual float GetHeadY (const THeadPart& part);
    virtual int GetNoteHeight();
    virtual juce::Rectangle<int> GetItemRect (CBarItem* item);
    virtual bool IsDataLane() const { return false; }
    virtual void DrawBackdrop (juce::Graphics& g);
    // One item of the walk's measure; a data lane adds its curve's points.
    virtual void DrawItem (juce::Graphics& g, CBarItem* item, juce::Array<juce::Point<int>>* points, int legato);
    // The rubber band, the drawn shape or the cursor line.
    virtual void DrawOverlay (juce::Graphics& g);

    // --- Walk and position ---
    // The walk's members for a measure from its stored linear x and width;
    // false without a score or for an index outside its measures.
    bool BeginBar (int barIndex);
    // The x of a clock of the walk's measure, and the width of a duration.
    int ClockToX (int clock) const;
    int DurationToWidth (int clocks) const;
    // The items of the cursor track, voice by voice.
    void DrawItems (juce::Graphics& g);
    // The tempo lane: a step curve through every visible measure's tempo,
    // with the measures' tempo marks drawn over it.
    void DrawTempoCurve (juce::Graphics& g);
    // Whether the data lane shows an item as a value of its data type:
    // controller changes of the info bar's controller and the dynamics,
    // symbols and expressions that send it (unmuted), program changes,
    // after touch and channel pressure.
    bool IsShownDataItem (CBarItem* item);
    // The same, and also tempo marks for Tempo and bends for Pitch Bend
    // (the range operations ask it).
    bool IsShownDataItemAt (CBarItem* item);
    // The y at which the data lane draws an item's value; 0 for an item
    // it does not show.
    int DataValueToY (CBarItem* item);
    // The value 0..127 an item sends: a data item's value, the controller
    // value of a dynamic, symbol or expression.
    static int DataPlayValue (CBarItem* item);
    // The play line at a clock of a measure, or removed for bar -1, while
    // the mixer is shown or while the lane is hidden.
    void SetPlayPosition (int bar, int clock);
    // The position at a point: the layout's measure and clocks, the pitch,
    // the staff 1 for a pitch below 60 of a two-staff track.
    TGraphicPos GetPositionAt (juce::Point<int> point);
    // The info bar's two position labels for a point.
    void ShowMousePosition (juce::Point<int> point);
    // The horizontal zoom of the view port (its start value without one).
    float Zoom() const;
    // The visible x range of the view port, the whole lane without one.
    juce::Range<int> VisibleRange() const;
    // The cursor track, null without a score or tracks.
    CTrack* GetShownTrack() const;
    // The info bar and the view port, null without them.
    CGraphicInfo* Info() const;
    CGraphicViewPort* ViewPort() const;

    // --- Component ---
    void paint (juce::Graphics& g) override;

    // --- Mouse editing ---
    // Presses, drags and releases: the info bar's tool decides (select,
    // pencil, eraser, scrub); every change to the score is one undo step.
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    // Whether the lanes leave the mouse alone: the score plays or is being
    // written to a file.
    static bool MouseLocked();
    // Whether a part is shown: its copy of the music is built again from
    // the main score at each showing, out of Edit > Undo's reach, so the
    // lanes select and sound its notes but open no edit there.
    static bool EditsRefused();
    // The item under a point (the selected ones first while the data type
    // is Velocity and notes are selected), with gFoundTrkBar and the bar of
    // gGraphicMousePos set; the grab flags come from HitItem.
    CBarItem* HitTest (juce::Point<int> point);
    // The start of a gesture at a press: a note drag task, a grabbed data
    // item, a rubber band or the first point of a drawn shape.
    virtual void BeginDrag (juce::Point<int> point, CBarItem* item);
    // The first step of a body drag decides pitch or time (Ctrl copies).
    virtual void DragNote (const juce::MouseEvent& event);
    // The selected parts by whole note heights of the mouse's travel.
    virtual void DragPitch (const juce::MouseEvent& event);
    // Onsets, starts or ends of the selected parts by the snapped clocks.
    virtual void DragTime (const juce::MouseEvent& event);
    // One velocity step per pixel, upward louder, within 1..127.
    virtual void DragVelocity (const juce::MouseEvent& event);
    virtual void DragRubberBand (const juce::MouseEvent& event);
    // A drag that is none of the above (the data lane's own).
    virtual void DragOther (const juce::MouseEvent& event) { juce::ignoreUnused (event); }
    // Files the open task when it saved something and the mouse moved (then
    // re-notates or repairs the selection), else destroys it.
    virtual void EndNoteDrag (juce::Point<int> point);
    // A task still open from a release that was ignored (playback or a
    // file write started) is filed when it saved a move, else destroyed.
    void CloseOpenTask();
    // Range operations over the shown track between two x: select (0),
    // select by velocity (1), set velocity (2), select data (3), erase (4),
    // delete data (5); a task saves what changes.
    static constexpr int RANGE_SELECT = 0;
    static constexpr int RANGE_SELECT_VELOCITY = 1;
    static constexpr int RANGE_SET_VELOCITY = 2;
    static constexpr int RANGE_SELECT_DATA = 3;
    static constexpr int RANGE_ERASE = 4;
    static constexpr int RANGE_DELETE_DATA = 5;
    void ApplyToRange (int code, int x1, int x2, CScoreTask* task);
    // The head parts of a note of the walked track-bar under the range.
    virtual void ApplyToNote (int code, CRawNote* note, CScoreTask* task);
    // A data item of the walked measure under the range (the data lane's).
    virtual void ApplyToDataItem (int code, CBarItem* item, CScoreTask* task) { juce::ignoreUnused (code, item, task); }
    // The head parts under the rubber band selected (nothing when x1 is x2).
    virtual void SelectRange (int x1, int x2);
    // The head parts under the rubber band removed as "Erase Note".
    virtual void EraseRange (int x1, int x2);
    // The selected parts of a note on the cursor track: at their velocities
    // (else silenced); with thenOff each ends 200 ms later on a timer.
    void PlaySelectedParts (CRawNote* note, bool withVelocity, bool thenOff);
    // Every selected note of the cursor track heard once, each for 200 ms.
    void PlaySelectionOnce();
    // Calls an action for every selected note of the selection's measures
    // with its track-bar, track and measure; the action answers false to stop.
    void ForEachSelectedNote (const std::function<bool (CRawNote&, CTrkBar&, int, int)>& action);
    // Each track-bar of the selection's rectangle (track, measure) until the
    // action answers false.
    void ForEachSelectedTrkBar (const std::function<bool (CTrkBar&, int, int)>& action);
    // Inserts a note of the info bar's note tool at a place of the cursor
    // track (pitch and staff from the place, the clock snapped to the
    // quantize grid) through step entry, saved in the task; the note's part
    // of that pitch is selected and its index goes to m_headIndex. While
    // "Enable Quantize" is off the part keeps the clicked clock through its
    // time offset. The new note, or null.
    CRawNote* InsertNoteAt (const TGraphicPos& pos, CScoreTask* task);
    // The pencil on empty space: one "Insert note" task, the note inserted
    // under the mouse and selected, its end then dragged. False (nothing
    // done) on an item or with another tool.
    bool BeginPencilNote (CBarItem* item);
    // Note-ons for the notes whose span the mouse enters between two x,
    // note-offs for those it leaves (INT_MIN: no position); a part's span
    // runs through its tie chain and lasts at least 60 clocks.
    void ScrubNotes (int oldX, int newX);
    // A grabbed expression follows the mouse in time as "Drag Symbol" (with
    // Alt its flag value changes instead); into another measure it moves
    // with its record.
    virtual void DragSymbol (const juce::MouseEvent& event);
    // The cursor for the place under the mouse: the drag cursors over a
    // head's start, body or end, cross-hair, eraser or the arrow.
    void mouseMove (const juce::MouseEvent& event) override;

    // Drag state (the editing keeps it between press and release).
    std::uint8_t m_dragStart = 0;
    std::uint8_t m_dragEnd = 0;
    std::uint8_t m_dragBody = 0;
    std::uint8_t m_dragVelocity = 0;
    std::uint8_t m_rubberBand = 0;
    std::uint8_t m_directionPending = 0;
    std::uint8_t m_headWasSelected = 0;
    std::uint8_t m_shiftDraw = 0;
    juce::Array<juce::Point<int>> m_points;
    CRawNote* m_pNote = nullptr;
    CBarItem* m_pDataItem = nullptr;
    CTrkBar* m_pFoundTrkBar = nullptr;
    int m_headIndex = -1;
    // The measure being walked.
    int m_barX = 0;
    int m_barGap = 0;
    int m_barLength = 1;
    float m_barWidth = 1.0f;
    float m_clocksPerPixel = 1.0f;
    float m_pixelsPerClock = 1.0f;
    int m_dragAxis = 0;
    int m_barIndex = 0;
    int m_trackIndex = 0;
    int m_dropBar = 0;
    int m_dropPos = 0;
    int m_dropClock = 0;
    std::uint8_t m_drumTrack = 0;
    std::uint8_t m_forceTranscribe = 0;
    std::uint8_t m_symbolMoved = 0;
    CTrack* m_pTrack = nullptr;
    CBar* m_pBar = nullptr;
    CTrkBar* m_pTrkBar = nullptr;
    CTrkBar* m_pPressTrkBar = nullptr;
    CSelect* m_pSelect = nullptr;
    CPlayLine m_playLine;
    int m_lastClock = 0;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_lastX = INT_MIN;
    int m_lastY = 0;
    juce::Rectangle<int> m_rubberRect;
    juce::Path m_drawnPath;
    CScoreTask* m_pDragTask = nullptr;
    // The data area that holds the lane (not owned); through it the lane
    // reaches the info bar and the view port.
    CGraphicData* m_pData = nullptr;

protected:
    // The data curve of a voice through the gathered points.
    void DrawDataCurve (juce::Graphics& g, juce::Array<juce::Point<int>>& points, int endX, int voice, int cursorVoice);
    // The info bar's settings the lanes read, with their start values without one.
    int GridValue() const;
    bool Triplets() const;
    int Tool() const;
    int DataType() const;
    int StaffSpace() const;
    // The x and width of a note's head part in the measure the walk is in
    // (pixels per clock of the walk, truncated); a part under 5 pixels
    // wide is taken as 4, as the note lanes draw and hit it.
    juce::Range<int> HeadPartSpan (const CBarItem& note, int index, const THeadPart& part) const;
};
