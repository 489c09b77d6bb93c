#pragma once

// "Edit Harp Pedal" (13066, a harp pedal diagram's double-click): the harp
// pedal dialog changes the diagram in the score while it is open (display
// type, pedal positions, the pedals a change diagram shows, controllers);
// its track-bar is saved first, so Done leaves the change as one undo
// step, and anything but Done puts the kept bytes back. A replay on an
// item that is not a whole diagram does nothing and files nothing. Also
// the plain operations the dialog's pedal picker and check boxes call, and
// the harp tool's dialog on a diagram it has just placed.

#include "tasks/core/CCruise.h"

struct CBarItem;
struct CHarpPed;

class CHarpTask : public CCruise
{
public:
    // The picker's pedals, left to right (D C B | E F G A), at these x.
    static constexpr int PEDAL_X[7] = { 46, 58, 70, 94, 106, 118, 130 };
    // A pedal reaches this far right of its x; a click this far from the
    // centre line leaves the natural zone.
    static constexpr int PEDAL_REACH = 6;

    // The diagram's track-bar saved and its bytes kept, the live dialog
    // run; false (the diagram as it was) unless Done.
    bool PrepareTask() override;
    // The diagram already holds the edit: only its repaint.
    void DoIt() override;

    // The pedal picker's click at (x, y) with the centre line at centreY:
    // the first pedal whose x + 6 reaches x (the last when none does), flat
    // for a click more than 6 above the line, sharp for 6 or more below it,
    // natural otherwise. Sets that pedal of the diagram.
    static void PickPedal (CHarpPed& harpPedal, int x, int y, int centreY);
    // A pedal's box of "change" flipped; the only ticked pedal stays ticked,
    // so the mask never becomes empty.
    static void ToggleChange (CHarpPed& harpPedal, int pedal);

    CHarpPed* m_pHarpPed = nullptr;     // the diagram in the score
};

// The harp tool's dialog on a diagram just placed (the tool's own task
// keeps the undo): true keeps it, false takes it away. Without the dialog
// the diagram stays as made.
bool RunHarpPedalDlg (CBarItem& harpPedal);
