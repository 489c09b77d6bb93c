#pragma once

// The runs the item dialogs share. A dialog that edits an item points at it:
// the item's bounds on the page grown by 4 pixels on each side, in screen
// coordinates. A dialog that changes a live item while it runs has the
// item's bytes kept first and put back (and the views repainted) on
// anything but Done, through the one copy and restore of live items.

#include "ui/controls/CDialog.h"

#include <functional>

class CScore;
struct CBarItem;
struct CScoreItem;

// The built dialog run as a call-out at the item; the run's code.
int RunDialogAtItem (CDialog& dialog, const juce::String& title, CScoreItem& item);

// The item's bytes kept, the built dialog run at the item, the bytes put back
// and the repaint asked for unless it ended above 0; true for Done.
bool RunLiveItemDialog (CDialog& dialog, const juce::String& title, CBarItem& item,
                        const std::function<void()>& repaint = {});

// The screen point on the staff of a measure's first track: the measure's
// start and the staff's middle, or (near its end) three music-font units of
// the staff left of the measure's right edge. The screen's origin when the
// measure is not laid out.
juce::Point<int> MeasureStaffScreenPoint (CScore& score, int measure, bool nearEnd);
