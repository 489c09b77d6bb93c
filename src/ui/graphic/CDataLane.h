#pragma once

#include "ui/graphic/CGraphicLane.h"

struct CHairpin;

// The bottom lane of the graphic editor. It shows one kind of playback data
// of the shown track, chosen in the info bar: velocities of the heads,
// controller changes (with the dynamics, symbols, expressions and hairpins
// that play that controller), pitch bend, program changes, tempo marks,
// after touch or channel pressure; each value as a handle, the values of a
// voice joined into a filled curve. The pencil draws new data along a drawn
// shape at the info bar's data step ("Insert Data", "Set Velocity"), the
// eraser removes the data under its band ("Erase Data"), and handles are
// dragged in value and time ("Drag Data Value", "Drag Tempo Value",
// "Drag Controller Value", "Drag Hairpin Value"); Shift on a selected ramp
// tilts it with its far end kept. A data item moved out of its measure
// goes to the measure that holds its clock at the release.
class CDataLane : public CGraphicLane
{
public:
    CDataLane();

    // --- Geometry and drawing ---
    void DrawBackground (juce::Graphics& g) override;
    void DrawBackdrop (juce::Graphics& g) override;
    void DrawItem (juce::Graphics& g, CBarItem* item, juce::Array<juce::Point<int>>* points, int legato) override;
    CBarItem* HitItem (juce::Point<int> point, CBarItem* item, bool selectedPass) override;
    // The bend for Pitch Bend, the tempo for Tempo, else 0..127.
    float YToValue (int y) override;
    // The value at a y as a whole number.
    juce::String GetPositionLabel (int y) override;
    bool IsDataLane() const override { return true; }

    // The tempo at a y within the info bar's tempo range, one decimal.
    float LaneYToDataValue (int y);
    // -8192..8191 in steps of 64, 0 in the middle.
    int PitchBendAtY (int y);

    // --- Mouse ---
    // The info bar shows the place and the value under the mouse.
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void BeginDrag (juce::Point<int> point, CBarItem* item) override;
    void DragRubberBand (const juce::MouseEvent& event) override;
    void DragVelocity (const juce::MouseEvent& event) override;
    void DragOther (const juce::MouseEvent& event) override;
    void EndNoteDrag (juce::Point<int> point) override;
    // The release of a press that started no drag task: a data item or tempo
    // mark pressed with a double click is deselected and its editor opened,
    // the score context's edit rectangle then a screen strip of the lane at
    // the press (x and width cleared afterwards).
    void EndDataDrag();

    // --- Range operations ---
    void SelectRange (int x1, int x2) override;
    void EraseRange (int x1, int x2) override;
    void ApplyToNote (int code, CRawNote* note, CScoreTask* task) override;
    void ApplyToDataItem (int code, CBarItem* item, CScoreTask* task) override;
    // Whether x lies in the band or the drawn shape, and the value there
    // (value holds a y on the way in for the band's check).
    bool ShapeValueAt (int x, float& value);
    // The pencil's shape released over x1..x2.
    void ApplyDrawnShape (int x1, int x2);
    // New data items (or tempo marks) at the data step under the shape.
    void InsertDataFromShape (int x1, int x2, CScoreTask* task);

    // --- Drag steps ---
    void DragDataValue (const juce::MouseEvent& event);
    void DragSymbol (const juce::MouseEvent& event) override;
    void DragHairpinValue (const juce::MouseEvent& event);
    void MoveHairpinStart (CHairpin& hairpin, int bar, int slot);
    void UpdateBarReach (int bar);
    void RampVelocities (int value);
    void RampDataValues (int value);

    // A gathered item of a ramp: head index (0 for data), absolute clock,
    // value at the press.
    struct TRampItem
    {
        int head;
        int clock;
        float value;
    };
    // -1 the ramp's first item grabbed, +1 its last, 0 no ramp.
    int m_rampEnd = 0;
    juce::Array<TRampItem> m_rampItems;
    // Whether the press hit a velocity bar, and a hairpin's point 0..6.
    bool m_hitVelocityBar = false;
    int m_hairpinPoint = -1;
    // A drag step changed something.
    bool m_changed = false;
    // DragSymbol is opening the drag's task through DragOther.
    bool m_openingTask = false;

private:
    // The tempo marks of the measures x1..x2 reach under a range code.
    void ApplyToTempoMarks (int code, int x1, int x2, CScoreTask* task);
    // A tempo mark under the point, with its measure in m_pBar.
    CBarItem* HitTempoMark (juce::Point<int> point);
    // The direction lock of the drags; false when the step is at the last point.
    bool LockDirection (juce::Point<int> at);
    // Calls an action for every selected data item (170..175) of the
    // selection with its track-bar and measure.
    void ForEachSelectedData (const std::function<void (CBarItem&, CTrkBar&, int)>& action);
    // Selected data items brought into the measure that holds their clock;
    // an item of the same kind, voice and number at that clock replaced.
    void RebarMovedData();
    // The y-to-value unit: the lane's height over 128.
    float Unit();
};
