#pragma once

#include "ui/graphic/CGraphicLane.h"

// The piano roll: one row per pitch, 127 at the top, at the info bar's row
// height; black keys' rows filled, C and F rows underlined; notes as
// rounded bars of their written length in their voice's colour (red when
// selected), at least 4 pixels wide; diamonds on a drum track with
// diamond heads. A press on a bar grabs its start edge, body or end edge
// by thirds.
class CPianoLane : public CGraphicLane
{
public:
    CPianoLane();

    // The row height (14 without an info bar).
    int RowHeight() const;

    void DrawBackground (juce::Graphics& g) override;
    CBarItem* HitItem (juce::Point<int> point, CBarItem* item, bool selectedPass) override;
    float YToValue (int y) override;
    juce::String GetPositionLabel (int y) override;
    float PitchToY (int pitch, int staff, float rowHeight) override;
    float GetBottom() override;
    float GetHeadY (const THeadPart& part) override;
    int GetNoteHeight() override;
    void DrawBackdrop (juce::Graphics& g) override;
    void DrawItem (juce::Graphics& g, CBarItem* item, juce::Array<juce::Point<int>>* points, int legato) override;

    // The selected parts follow the pitch under the mouse by semitones;
    // the grabbed part stays the one under the mouse.
    void DragPitch (const juce::MouseEvent& event) override;

    // --- Component ---
    // The pencil on empty space inserts a note ("Insert note"); else the
    // base's gesture.
    void BeginDrag (juce::Point<int> point, CBarItem* item) override;
    // The base release; a note the pencil inserted is always notated again,
    // with the info bar's quantize value ("Auto-transcribe edits" ticked
    // for the release only).
    void mouseUp (const juce::MouseEvent& event) override;

    // The row of a pitch at the lane's row height.
    float RowY (int pitch) { return PitchToY (pitch, 0, static_cast<float> (RowHeight())); }
};

// The light backdrop of the note lanes (darker with gGraphicDarkMode).
juce::Colour GetNoteLaneBackdrop();
// Whether diamond heads are ticked in the info bar.
bool NoteLaneDiamonds (const CGraphicInfo* info);
