#include "model/score/BarEditLinks.h"

TBarEditLinks gBarEditLinks;
bool gLoopOn = false;
bool gCtrlHeld = false;
int gShownController = -1;

// No links; loop off, Ctrl up, no controller shown.
void ResetBarEditLinks()
{
    gBarEditLinks = TBarEditLinks {};
    gLoopOn = false;
    gCtrlHeld = false;
    gShownController = -1;
}
