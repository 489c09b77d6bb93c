#include "support/LoopUntil.h"

#include <juce_events/juce_events.h>

#include <memory>

// Short turns, so the condition is seen soon after it first holds.
bool LoopUntil::Holds (const std::function<bool()>& condition, int limitMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start >= static_cast<juce::uint32> (limitMs))
            return condition();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

// The marker's flag is shared, so a marker delivered after a timed-out wait
// writes to live memory.
bool LoopUntil::MessagesDelivered (int limitMs)
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return Holds ([delivered] { return *delivered; }, limitMs);
}
