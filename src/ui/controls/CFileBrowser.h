#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's file browser, whose scanning thread is stopped without a
// time limit before the browser goes. The framework's own destructor gives
// that thread ten seconds and then kills it; on a busy machine a thread that
// had not yet been scheduled by then runs later on the destroyed browser.
// Every file browser of the program is one of these.
//
// The thread calls the browser's file filter (isFileSuitable and
// isDirectorySuitable), so a subclass that overrides them calls
// StopScanning first in its own destructor: the thread must not call into a
// class whose part of the object is already gone.
class CFileBrowser : public juce::FileBrowserComponent
{
public:
    using juce::FileBrowserComponent::FileBrowserComponent;
    ~CFileBrowser() override;

    // The thread that reads the folders and the icons for the list.
    juce::TimeSliceThread& GetScanThread() const;

    // Ends the scanning thread, waiting as long as it takes: a step under way
    // finishes, a thread not yet scheduled runs and sees the stop. Nothing
    // is scanned afterwards. Called on the message thread; the thread's
    // steps never wait for it.
    void StopScanning();
};
