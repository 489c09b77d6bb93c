#include "ui/dialogs/CInstrumentChangeDlg.h"

#include "devices/DeviceMenus.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "ui/controls/ControlFonts.h"

// The controls are built at once.
CInstrumentChangeDlg::CInstrumentChangeDlg() : CDialog ({})
{
    BuildControls();
}

// The places the dialog has always had.
void CInstrumentChangeDlg::BuildControls()
{
    SetDialogSize (460, 360);
    AddButton (m_choose, this, { 16, 10, 200, 21 }, 1, TRANS ("Choose Instrument"));
    // The box is as wide as its text, at least the 100 pixels it always had:
    // at 100 its text is cut.
    const juce::Font font = InterfaceFont (15.0f);
    AddButton (m_addClef, this, { 16, 34, 100, 16 }, 1, TRANS ("Add clef if necessary"), &font);
    if (m_addClef.getWidth() < 100)
        m_addClef.setSize (100, 16);
    CDialog::BuildControls();
}

// The menu's answer is not used.
void CInstrumentChangeDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
    else if (button == &m_choose)
        MakeInstrumentMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&m_choose));
}

// Item ids start at 1, one per instrument of the definition.
juce::PopupMenu CInstrumentChangeDlg::MakeInstrumentMenu()
{
    juce::PopupMenu menu;
    CTrack* track = gScore != nullptr ? gScore->GetTrack (gScore->GetContext().m_track) : nullptr;
    if (track == nullptr)
        return menu;
    BuildInstrumentMenu (track->m_voices[0].deviceId, track->GetVoiceLibrary (0), menu, 1);
    return menu;
}

// See the header.
int RunInstrumentChangeDialog()
{
    CInstrumentChangeDlg dialog;
    return dialog.RunWithTitle (TRANS ("Instrument Change"));
}
