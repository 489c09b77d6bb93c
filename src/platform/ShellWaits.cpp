#include "platform/ShellWaits.h"

#include "platform/AsciiCase.h"

#include <juce_events/juce_events.h>

// The counter wraps after about 49 days; the framework's wait copes.
void PauseMilliseconds (int ms)
{
    const juce::uint32 now = juce::Time::getMillisecondCounter();
    juce::Time::waitForMillisecondCounter (now + static_cast<juce::uint32> (std::max (0, ms)));
}

// The framework's own dispatch loop, which does exactly that.
void DispatchMessagesFor (int ms)
{
    if (auto* messages = juce::MessageManager::getInstanceWithoutCreating())
        messages->runDispatchLoopUntil (std::max (0, ms));
}

// See the header.
bool NameEqualsNoCase (const juce::String& name, const char* text)
{
    if (text == nullptr)
        return name.isEmpty();
    return AsciiCase::Equal (name, juce::String::fromUTF8 (text));
}
