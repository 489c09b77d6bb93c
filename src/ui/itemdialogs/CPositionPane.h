#pragma once

// The measure-number dialog's small drawing of a staff: five lines between
// two barlines, guide lines 16 pixels inside each barline, and a marker (a
// box with "1") where the measure-number record puts its number: from the
// start barline, the middle or back from the end barline by its horizontal
// offset, and below the staff's top by its vertical offset (both kept in
// sixteenths of a pixel of this drawing). Dragging the marker moves it by
// the pointer's movement: left of the start guide it counts from the start,
// right of the end guide back from the end, between them from the middle.

#include "ui/controls/CPane.h"

struct CBarNumber;

class CPositionPane : public CPane
{
public:
    static constexpr int MARKER_WIDTH = 9;
    static constexpr int MARKER_HEIGHT = 11;
    static constexpr int STAFF_LEFT = 10;
    static constexpr int STAFF_TOP = 34;
    static constexpr int STAFF_HEIGHT = 24;
    // How far above and below the staff a drag still counts.
    static constexpr int DRAG_REACH = 30;

    explicit CPositionPane (CBarNumber& record);

    // The x positions of the drawing for the pane's width.
    struct TPlaces
    {
        int startBar, centre, endBar, startLimit, endLimit;
    };
    TPlaces GetPlaces() const;
    // Where the marker stands for the record.
    juce::Rectangle<int> GetMarker() const;

    // Staff, barlines, guides, marker.
    void paint (juce::Graphics& g) override;
    // The drag starts from here.
    void mouseDown (const juce::MouseEvent& event) override;
    // The marker follows the pointer while it stays near the staff.
    void mouseDrag (const juce::MouseEvent& event) override;

private:
    CBarNumber& m_record;
    juce::Point<int> m_last;
};
