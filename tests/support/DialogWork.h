#pragma once

// Working a dialog of the program from a test as a person would: a click on
// a button, check box or radio button (its state flipped where clicking
// toggles it, then its listeners told), a number typed into a field, a
// step run on the dialog of a type once it runs its modal loop, and a list
// of steps run on it in turn.

#include "ui/controls/CDialog.h"
#include "ui/controls/CNumeric.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace DialogWork
{
    // A click on an enabled button; a disabled one takes nothing.
    inline void Click (CDialog& dialog, juce::Button& button)
    {
        if (! button.isEnabled())
            return;
        if (button.getClickingTogglesState())
            button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
        dialog.buttonClicked (&button);
    }

    // The text typed into a field and confirmed.
    inline void Type (CNumeric& field, const juce::String& text)
    {
        field.setText (text, juce::sendNotificationSync);
    }

    // The step, once the next modal run has the open dialog of type T.
    template <typename T>
    void WhenOpen (std::function<void (T&)> step)
    {
        juce::Timer::callAfterDelay (60, [step] {
            auto* dialog = gOpenDialogs.isEmpty() ? nullptr : dynamic_cast<T*> (gOpenDialogs.getLast());
            ASSERT_NE (dialog, nullptr) << "no dialog of the type runs";
            step (*dialog);
        });
    }

    // The steps in turn on the open dialog of type T, each at least 80 ms
    // after the one before and only once everything that one posted has been
    // delivered: a text editor tells its listeners through a posted message,
    // and the framework's timer can come back before messages posted earlier
    // (it posts its message again when the loop is slow to take it), so a
    // step that reads the score must not run from the timer itself. The
    // step goes to the back of the queue instead, behind those messages.
    template <typename T>
    void RunSteps (std::vector<std::function<void (T&)>> steps, std::size_t next = 0)
    {
        if (next >= steps.size())
            return;
        juce::Timer::callAfterDelay (80, [steps, next] {
            juce::MessageManager::callAsync ([steps, next] {
                auto* dialog = gOpenDialogs.isEmpty() ? nullptr : dynamic_cast<T*> (gOpenDialogs.getLast());
                if (dialog == nullptr)
                {
                    ADD_FAILURE() << "no dialog of the type runs at step " << next;
                    return;
                }
                steps[next] (*dialog);
                RunSteps (steps, next + 1);
            });
        });
    }
}
