#include "audio/PendingTransportInput.h"

#include <juce_core/juce_core.h>

std::atomic<int> gPendingTransportCommand { 0 };
std::atomic<int> gPendingControl { 0 };
std::atomic<int> gPendingControlValue { 0 };
std::atomic<bool> gLX61Shift { false };
std::atomic<bool> gLX61Mode { false };

namespace
{
    // Keeps a control's number and value together between the two threads.
    juce::SpinLock gPendingControlLock;
}

// Both under the lock, so the tick takes one whole message.
void PostPendingControl (int number, int value)
{
    const juce::SpinLock::ScopedLockType lock (gPendingControlLock);
    gPendingControlValue = value;
    gPendingControl = number;
}

// Both read and cleared under the lock.
bool TakePendingControl (int& number, int& value)
{
    const juce::SpinLock::ScopedLockType lock (gPendingControlLock);
    number = gPendingControl.exchange (0);
    value = gPendingControlValue.exchange (0);
    return number != 0;
}

// See the header.
void ResetPendingTransportInput()
{
    gPendingTransportCommand = 0;
    PostPendingControl (0, 0);
    gLX61Shift = false;
    gLX61Mode = false;
}
