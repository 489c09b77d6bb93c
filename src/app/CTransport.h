#pragma once

#include "app/CProgressBar.h"
#include "ui/controls/CPane.h"

// The transport and tool bar along the top of the main view. Until its
// buttons, sliders and time pane are built it is an empty pane of the bar's
// height holding the progress bar; the buttons it will publish are absent
// (GetButton answers null) and the main view's button work skips them.
class CTransport : public CPane
{
public:
    CTransport();
    ~CTransport() override;

    // Makes the bar's controls: the progress bar for now.
    void BuildControls();
    // The button of a Windows or View command id, or null while it is absent.
    juce::Button* GetButton (int commandId) const;
    // The parts button follows the shown score's parts.
    void UpdatePartsButton() {}
    // Makes a tool current (second: the tool's sub-choice, -1 none).
    void SetTool (int tool, int second);
    // The zoom slider follows the current score's zoom.
    void SyncZoomSlider() {}

    void resized() override;

    int m_tool = 0;              // the tool made current last
    CProgressBar m_progress;
};

extern CTransport* gTransport;
