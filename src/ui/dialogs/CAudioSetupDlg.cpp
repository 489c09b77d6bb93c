#include "ui/dialogs/CAudioSetupDlg.h"

// The controls are built at once.
CAudioSetupDlg::CAudioSetupDlg (juce::AudioDeviceManager& deviceManager)
    : CDialog ({}), m_deviceManager (deviceManager)
{
    BuildControls();
}

// The selector lets go of its look before it goes.
CAudioSetupDlg::~CAudioSetupDlg()
{
    if (m_pSelector != nullptr)
        m_pSelector->setLookAndFeel (nullptr);
}

// Inputs 0 to 0, outputs 0 to 256, no MIDI input list, no MIDI output
// selector, stereo pairs, advanced options in view. The selector's labels
// stand on the dialog's dark ground, so they are white as every dialog
// label is (the framework's own label colour is black).
void CAudioSetupDlg::BuildControls()
{
    SetDialogSize (WIDTH, HEIGHT);
    m_selectorLook.setColour (juce::Label::textColourId, juce::Colours::white);
    m_pSelector = std::make_unique<juce::AudioDeviceSelectorComponent> (m_deviceManager, 0, 0, 0, 256,
                                                                         false, false, true, false);
    m_pSelector->setLookAndFeel (&m_selectorLook);
    m_pSelector->setBounds (0, 10, 560, 320);
    addAndMakeVisible (*m_pSelector);
    CDialog::BuildControls();
    HideCancel();
}

// Whatever was chosen stays chosen.
void CAudioSetupDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (1);
}

// Made, titled, run and gone.
void RunAudioSetupDialog (juce::AudioDeviceManager& deviceManager)
{
    CAudioSetupDlg dialog (deviceManager);
    dialog.RunWithTitle (TRANS ("Audio Settings"));
}
