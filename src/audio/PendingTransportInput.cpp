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
    // Wakes the message thread for what was left; null for none.
    std::atomic<void (*)()> gPendingInputWake { nullptr };

    // The installed wake, if any.
    void WakeForPendingInput()
    {
        if (auto* wake = gPendingInputWake.load())
            wake();
    }
}

// Stored, then the wake.
void PostPendingCommand (int command)
{
    gPendingTransportCommand = command;
    WakeForPendingInput();
}

// Both under the lock, so the transport takes one whole message; then the wake.
void PostPendingControl (int number, int value)
{
    {
        const juce::SpinLock::ScopedLockType lock (gPendingControlLock);
        gPendingControlValue = value;
        gPendingControl = number;
    }
    WakeForPendingInput();
}

// See the header.
void SetPendingInputWake (void (*wake)())
{
    gPendingInputWake = wake;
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
    {
        const juce::SpinLock::ScopedLockType lock (gPendingControlLock);
        gPendingControlValue = 0;
        gPendingControl = 0;
    }
    gLX61Shift = false;
    gLX61Mode = false;
}
