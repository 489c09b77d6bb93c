#pragma once

// What the insert tools need of the dialogs above them: the harp pedal
// dialog ("Edit Harp Pedal") run on a new diagram. Installed by the module
// that builds the dialog; without it a new diagram is kept as made.

#include <functional>

struct CBarItem;

struct TToolLinks
{
    // Runs the dialog on the diagram; true on Done.
    std::function<bool (CBarItem& harpPedal)> runHarpPedalDlg;
};

extern TToolLinks gToolLinks;

// Removes the installed entries.
void ResetToolLinks();
