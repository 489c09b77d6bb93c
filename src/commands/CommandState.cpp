#include "commands/CommandState.h"

#include "commands/DocumentSeams.h"

int gLastParam = -1;
bool gRepeatingCommand = false;
bool gNudgeRepeat = false;
juce::uint32 gLastNudgeTime = 0;

namespace
{
    // The framework's clock.
    juce::uint32 FrameworkMilliseconds()
    {
        return juce::Time::getMillisecondCounter();
    }

    // The Edit menu's "Repeat Last Command", which is never recorded.
    constexpr int REPEAT_LAST_COMMAND = 0x2152;
}

juce::uint32 (*gMillisecondCounter)() = FrameworkMilliseconds;

// The id and its parameter, unless the id is the repeat itself.
void RecordLastCommand (int id, int parameter)
{
    if (id == REPEAT_LAST_COMMAND)
        return;

    gLastCommand = id;
    gLastParam = parameter;
}

// Start values.
void ResetCommandState()
{
    gLastParam = -1;
    gRepeatingCommand = false;
    gNudgeRepeat = false;
    gLastNudgeTime = 0;
    gMillisecondCounter = FrameworkMilliseconds;
}
