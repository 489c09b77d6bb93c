/*
 * Clears the controls' shared state in one call: some links through their own reset functions, the
 * other three by setting them to null here.
 */
#include "ui/controls/ControlGlobals.h"

#include "ui/controls/CCloseBox.h"
#include "ui/controls/CColorListener.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CSlider.h"
#include "ui/controls/CTextInputBox.h"

// Every link and list of the controls.
void ResetControlGlobals()
{
    ResetColorListenerLinks();
    gComboFocusTarget = nullptr;
    gCloseScoreLink = nullptr;
    ResetDialogGlobals();
    ResetTextInputGlobals();
    gSliderBubbleHost = nullptr;
}
