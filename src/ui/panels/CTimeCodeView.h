#pragma once

#include "ui/controls/CSectionPane.h"

// The "Time Code" page of the score panel. While it is the page shown, the
// score view draws the time codes: its visibility becomes the current
// score's time-code display flag.
class CTimeCodeView : public CSectionPane
{
public:
    CTimeCodeView();

    // The current score's time-code display follows the page's visibility,
    // and the main view is repainted; nothing without a current score.
    void visibilityChanged() override;
};
