// The open-error box in front of the main window: while it waits the
// window is always on top and so is the box (the framework makes a box
// always on top whenever such a window exists), so nothing opened meanwhile
// covers it; the window's own setting comes back when the box is closed.
// While recording, the box is only recorded.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    // What was seen while the box waited.
    struct TSeen
    {
        bool box = false;
        bool boxOnTop = false;
        bool windowOnTop = false;
    };
}

TEST (CAlertTest, OpenErrorBoxStaysInFrontOfTheWindow)
{
    ResetProgramGlobals();
    CAlert::Reset();
    juce::DocumentWindow window ("Main", juce::Colours::black, 0);
    window.setBounds (100, 100, 400, 300);
    window.setVisible (true);

    TSeen seen;
    juce::Timer::callAfterDelay (100, [&seen, &window] {
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        seen.box = box != nullptr;
        seen.boxOnTop = box != nullptr && box->isAlwaysOnTop();
        seen.windowOnTop = window.isAlwaysOnTop();
        if (box != nullptr)
            box->exitModalState (0);
    });
    CAlert::ShowInFrontOf (&window, "File Open Error", "broken.stvx is already open.");
    EXPECT_TRUE (seen.box);
    EXPECT_TRUE (seen.windowOnTop);
    EXPECT_TRUE (seen.boxOnTop);
    EXPECT_FALSE (window.isAlwaysOnTop()) << "the window's own setting back";

    CAlert::StartRecording();
    CAlert::ShowInFrontOf (&window, "File Open Error", "Unknown file type");
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("File Open Error: Unknown file type"));
    ResetProgramGlobals();
}
