#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The floating film window beside the main window ("Video Window"),
// always on top, hidden until asked for. Its content is the video view the
// playback side makes; until that exists the window shows a dark picture.
class CVideoWindow : public juce::DocumentWindow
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

    // The playback side's video view (owned by the window), and the refresh
    // of its frame after the window is shown again; a dark component and
    // nothing until installed.
    static std::function<std::unique_ptr<juce::Component>()> gMakeVideoView;
    static std::function<void()> gRefreshVideoFrame;
};
