#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CPane.h"

// The pane shown over the plug-in manager while a scan runs: the status
// word and the file being tested, centred in white over a faint panel, the
// scan's progress bar and "Cancel", which hides the pane and so stops the
// scan after the file it is loading.
class CScanPane : public CPane
{
public:
    explicit CScanPane (double& progress);
    ~CScanPane() override;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

    // Stores both texts, repaints, then lets the message loop run for
    // 50 ms so that the pane is drawn while the scan goes on.
    void SetStatus (const juce::String& status, const juce::String& file);

    // Lets the message loop dispatch messages for the time.
    static void PumpMessages (int milliseconds);

    juce::String m_status;
    juce::String m_file;
    juce::ProgressBar m_progressBar;
    CButton m_cancel;
};
