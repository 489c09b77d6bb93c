/*
 * Draws a measure-number record as a marker on a small staff and turns drags of the marker back
 * into the record. GetPlaces derives the x positions from the pane's width, GetMarker turns the
 * record into a rectangle, and mouseDrag reverses that step, so all three must agree on the same
 * reference points and the same 16 units to a pixel. The record is changed directly during the
 * drag, with no copy to fall back on.
 */
#include "ui/itemdialogs/CPositionPane.h"

#include "notation/CBarNumber.h"

#include <algorithm>

namespace
{
    constexpr int POSPANE_LINE_STEP = 6;
    constexpr int POSPANE_BAR_INSET = 16;
    constexpr int POSPANE_LIMIT_INSET = 32;
    constexpr int POSPANE_MARKER_DROP = 12 - 8;

    std::int16_t PosPaneClamp16 (int value)
    {
        // The record's offsets are 16 bits wide: 2048 pixels * 16 = 32768 would wrap to a negative
        // number and is held at 32767.
        return static_cast<std::int16_t> (std::clamp (value, -32768, 32767));
    }
}

// Nothing else.
CPositionPane::CPositionPane (CBarNumber& record) : m_record (record)
{
}

// See the header.
CPositionPane::TPlaces CPositionPane::GetPlaces() const
{
    // In a pane 300 wide the staff is 280, the barlines stand at 26 and 274, the middle at 150 and
    // the guides at 42 and 258.
    const int width = getWidth() - 2 * STAFF_LEFT;
    return { STAFF_LEFT + POSPANE_BAR_INSET, STAFF_LEFT + width / 2, STAFF_LEFT + width - POSPANE_BAR_INSET,
             STAFF_LEFT + POSPANE_LIMIT_INSET, STAFF_LEFT + width - POSPANE_LIMIT_INSET };
}

// The centre from the position and the offset; the top from the vertical offset.
juce::Rectangle<int> CPositionPane::GetMarker() const
{
    const TPlaces places = GetPlaces();
    // Whole pixels, rounded towards zero: a stored 40 is drawn as 2.
    const int offset = m_record.m_hOffset / 16;
    int centre = places.startBar + offset;
    // At position 2 the offset is subtracted, so a larger offset moves the marker left, away from
    // the end barline.
    if (m_record.GetPosition() == 1)
        centre = places.centre + offset;
    else if (m_record.GetPosition() == 2)
        centre = places.endBar - offset;
    const int top = m_record.m_vOffset / 16 + STAFF_TOP + POSPANE_MARKER_DROP;
    return { centre - MARKER_WIDTH / 2, top, MARKER_WIDTH, MARKER_HEIGHT };
}

// In the dialog's text colour.
void CPositionPane::paint (juce::Graphics& g)
{
    const TPlaces places = GetPlaces();
    g.setColour (findColour (juce::Label::textColourId, true));
    for (int line = 0; line < 5; ++line)
        g.fillRect (STAFF_LEFT, STAFF_TOP + POSPANE_LINE_STEP * line, getWidth() - 2 * STAFF_LEFT, 1);
    for (int x : { places.startBar, places.endBar, places.startLimit, places.endLimit })
        g.fillRect (x, STAFF_TOP, 1, STAFF_HEIGHT);
    const juce::Rectangle<int> marker = GetMarker();
    g.drawRect (marker);
    g.setFont (juce::Font (10.0f));
    g.drawText ("1", marker, juce::Justification::centred, false);
}

// See the header.
void CPositionPane::mouseDown (const juce::MouseEvent& event)
{
    m_last = event.getPosition();
}

// Every event moves on the last point; those far from the staff move nothing.
void CPositionPane::mouseDrag (const juce::MouseEvent& event)
{
    const juce::Point<int> now = event.getPosition();
    const juce::Point<int> step = now - m_last;
    // Updated before the range test, so a pointer coming back to the staff moves the marker by its
    // latest step and not by the whole way it travelled outside.
    m_last = now;
    const int right = getWidth() - STAFF_LEFT;
    if (now.x < STAFF_LEFT || now.x > right || now.y < STAFF_TOP - DRAG_REACH || now.y > STAFF_TOP + STAFF_HEIGHT + DRAG_REACH)
        return;
    const TPlaces places = GetPlaces();
    // Halving the width of 9 gives 4 both here and in GetMarker, so the centre comes back exactly
    // and the marker does not creep.
    const int centre = GetMarker().getCentreX() + step.x;
    int position = 1;
    int offset = centre - places.centre;
    // In a pane 300 wide, a centre of 40 lies left of 42 and is stored as position 0 with (40 -
    // 26) * 16 = 224; a centre of 262 becomes position 2 with (274 - 262) * 16 = 192. A centre
    // exactly on a guide counts from the middle.
    if (centre < places.startLimit)
    {
        position = 0;
        offset = centre - places.startBar;
    }
    else if (centre > places.endLimit)
    {
        position = 2;
        offset = places.endBar - centre;
    }
    m_record.SetPosition (position);
    m_record.m_hOffset = PosPaneClamp16 (offset * 16);
    // Added to the stored value, so a fraction of a pixel survives the drag, whereas the
    // horizontal offset is rebuilt from whole pixels.
    m_record.m_vOffset = PosPaneClamp16 (m_record.m_vOffset + step.y * 16);
    repaint();
}
