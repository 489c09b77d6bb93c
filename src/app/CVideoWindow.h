#pragma once

#include "app/CFloatingWindow.h"
#include "ui/panels/CVWLookAndFeel.h"

// The floating film window beside the main window ("Video Window"),
// always on top, hidden until asked for. Its content is the video view
// (CreateVideoView), 320 x 240 until a film sizes it.
class CVideoWindow : public CFloatingWindow
{
public:
    CVideoWindow();
    ~CVideoWindow() override;

    // Keys go to the main window, which takes the focus.
    bool keyPressed (const juce::KeyPress& key) override;
    // The framework's, then the main window takes the focus back.
    void resized() override;
    void moved() override;
    // Hides the window; it is not deleted.
    void closeButtonPressed() override;

    CVWLookAndFeel m_look;   // the title bar
};
