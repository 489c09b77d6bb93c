// The shell's waits: the dispatch loop runs messages posted before it (a
// repaint waiting, a timer due) within its time and comes back no sooner
// than it; the still pause runs none.

#include "platform/ShellWaits.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

TEST (ShellWaits, DispatchRunsPendingMessagesWithinItsTime)
{
    bool ran = false;
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    PauseMilliseconds (20);
    EXPECT_FALSE (ran) << "the still pause runs nothing";

    const juce::uint32 start = juce::Time::getMillisecondCounter();
    DispatchMessagesFor (100);
    const juce::uint32 spent = juce::Time::getMillisecondCounter() - start;
    EXPECT_TRUE (ran);
    EXPECT_GE (spent, 95u);
}
