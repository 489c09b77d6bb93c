#include "ui/controls/CFileBrowser.h"

// The thread ended before the framework's destructor starts its ten seconds.
CFileBrowser::~CFileBrowser()
{
    StopScanning();
}

// The directory list's thread (the browser always has a list component).
juce::TimeSliceThread& CFileBrowser::GetScanThread() const
{
    return getDisplayComponent()->directoryContentsList.getTimeSliceThread();
}

// The framework's stop (exit flag and wake-up) with no time limit.
void CFileBrowser::StopScanning()
{
    GetScanThread().stopThread (-1);
}
