#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"

// "Instrument Change": a "Choose Instrument" button that lists the
// instruments of the current track's device and a check box "Add clef if
// necessary", with Done and Cancel. What is chosen is not kept.
class CInstrumentChangeDlg : public CDialog
{
public:
    CInstrumentChangeDlg();

    // 460 x 360: the button, the check box, Done and Cancel.
    void BuildControls() override;

    // Done ends with 1, Cancel with 0; "Choose Instrument" pops the
    // instrument menu up under the button.
    void buttonClicked (juce::Button* button) override;

    // The instruments of the device of the current track's first voice,
    // from its definition at the voice's library index (one above 1000
    // counting as 0); empty without a track.
    static juce::PopupMenu MakeInstrumentMenu();

    CButton m_choose;
    CCheckBox m_addClef;
};

// Made, titled "Instrument Change", run and gone: 1 Done, 0 Cancel.
int RunInstrumentChangeDialog();
