#pragma once

// Drawing MIDI controller data on the page: while the tool record's
// dataKind names a controller (not -1) the pointer draws a curve over a
// staff row that becomes a row of control-change items of the staff's
// track ("Insert Data"), or drags one such item up and down (its value)
// and sideways (its clock) as "Drag Data Value". The curve being drawn is
// render/PageViewGlobals' gDataPoints, which the pane paints.
//
// The value band of a staff row runs from the row's bottom line (value 0)
// up by the staff's height from its top line to its bottom line (value
// 127); a page y inside it stands for ((B - y) x 128) / span, held to 0..127.

#include <juce_gui_basics/juce_gui_basics.h>

class CPagePane;
class CScore;
struct CStaff;
struct CData;

namespace PageDataMode
{
    // The pointer moved further than this from the press moves a dragged
    // item in time too.
    constexpr int DRAG_CLOCK_DISTANCE = 2;
    // How near (pixels) a press must come to a data item to take it.
    constexpr int ITEM_REACH = 4;

    // The height of a staff's value band and the bottom of a row's band.
    int BandSpan (const CStaff& staff);
    int BandBottom (const CStaff& staff, int row);
    // A page y as a value of the row's band (0..127).
    int ValueAt (const CStaff& staff, int row, int y);

    // Whether the page's mouse is in data mode (a controller chosen, not
    // the eraser).
    bool IsActive();

    // The press: a data item of the controller under the point becomes
    // the pane's clicked item; otherwise a curve starts.
    void Press (CPagePane& pane, const juce::MouseEvent& event);
    // A drag: the clicked item's value and clock, or the curve extended.
    void Drag (CPagePane& pane, const juce::MouseEvent& event);
    // The release: the dragged item settled, or the curve committed.
    void Release (CPagePane& pane, const juce::MouseEvent& event);

    // The clamped point appended to or cut from the curve, as a drag does.
    void ExtendCurve (juce::Point<int> point);
    // The curve made into data items as one undo step "Insert Data".
    void CommitCurve();

    // Forgets the item being dragged and its task.
    void ResetPageDataMode();
}
