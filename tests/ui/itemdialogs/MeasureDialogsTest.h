#pragma once

// The run of a dialog opened by a command under Xvfb: the step works on it
// from a timer inside its modal loop (and must end it).

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "ui/controls/CDialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace MeasureDialogs
{
    // The edit with the step run on the dialog of type T once it is open;
    // a dialog of another type is closed with 0 and fails the test.
    template <typename T>
    void Run (const std::function<void()>& edit, const std::function<void (T&)>& step)
    {
        bool stepped = false;
        juce::Timer::callAfterDelay (60, [step, &stepped] {
            ASSERT_FALSE (gOpenDialogs.isEmpty());
            auto* dialog = dynamic_cast<T*> (gOpenDialogs.getLast());
            if (dialog == nullptr)
            {
                ADD_FAILURE() << "another dialog is open";
                gOpenDialogs.getLast()->EndDialog (0);
                return;
            }
            stepped = true;
            step (*dialog);
        });
        edit();
        EXPECT_TRUE (stepped) << "no dialog opened";
    }

    // The command with the step run on its dialog.
    template <typename T>
    void Perform (int command, const std::function<void (T&)>& step, int parameter = -1)
    {
        Run<T> ([command, parameter] { DoCommand (gOpenScores, command, parameter); }, step);
    }

    // Typing into a field: its text, heard as a change.
    inline void Type (juce::Label& field, const juce::String& text)
    {
        field.setText (text, juce::sendNotificationSync);
    }
}
