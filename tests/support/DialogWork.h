#pragma once

// Working a dialog of the program from a test as a person would: a click on
// a button, check box or radio button (its state flipped where clicking
// toggles it, then its listeners told), a number typed into a field, and a
// step run on the dialog of a type once it runs its modal loop.

#include "ui/controls/CDialog.h"
#include "ui/controls/CNumeric.h"

#include <gtest/gtest.h>

#include <functional>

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
}
