#include "ui/dialogs/CScanPane.h"

#include "ui/controls/ControlColours.h"

// The progress bar at (50, 100), "Cancel" at (200, 170).
CScanPane::CScanPane (double& progress) : m_progressBar (progress)
{
    m_progressBar.setBounds (50, 100, 400, 20);
    addAndMakeVisible (m_progressBar);
    m_cancel.setButtonText (TRANS ("Cancel"));
    m_cancel.m_bDlgStyle = true;
    m_cancel.setBounds (200, 170, 100, 24);
    m_cancel.addListener (this);
    addAndMakeVisible (m_cancel);
}

// "Cancel" stops listening before it goes.
CScanPane::~CScanPane()
{
    m_cancel.removeListener (this);
}

// The panel colour at a quarter, then the two texts in white.
void CScanPane::paint (juce::Graphics& g)
{
    g.fillAll (AlphaOf (ThemeColour (TThemeRole::sectionInner), 0.25f));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (14.0f));
    g.drawSingleLineText (m_status, getWidth() / 2, 30, juce::Justification::horizontallyCentred);
    g.drawSingleLineText (m_file, getWidth() / 2, 50, juce::Justification::horizontallyCentred);
}

// "Cancel" hides the pane, which the scan loop watches.
void CScanPane::buttonClicked (juce::Button* button)
{
    if (button == &m_cancel)
        setVisible (false);
}

// Texts, repaint, then 50 ms of the message loop.
void CScanPane::SetStatus (const juce::String& status, const juce::String& file)
{
    m_status = status;
    m_file = file;
    repaint();
    PumpMessages (50);
}

// Runs the message loop until the time has passed.
void CScanPane::PumpMessages (int milliseconds)
{
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        manager->runDispatchLoopUntil (milliseconds);
}
