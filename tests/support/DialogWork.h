#pragma once

// Working a dialog of the program from a test as a person would: a click on
// a button, check box or radio button (its state flipped where clicking
// toggles it, then its listeners told), a number typed into a field, a
// step run on the dialog of a type once it runs its modal loop, and a list
// of steps run on it in turn. Each waits for its dialog, never for a time.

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

    // Runs a step on the message thread once a condition holds, looking
    // again on every round of the message loop (a timer of 5 ms), however
    // loaded the machine; after a minute without it the running test fails
    // and the step is dropped. It deletes itself.
    class CWhenReady : private juce::Timer
    {
    public:
        static void Start (std::function<bool()> ready, std::function<void()> step, const char* what)
        {
            new CWhenReady (std::move (ready), std::move (step), what);
        }

    private:
        CWhenReady (std::function<bool()> ready, std::function<void()> step, const char* what)
            : m_ready (std::move (ready)), m_step (std::move (step)), m_what (what),
              m_deadline (juce::Time::getMillisecondCounterHiRes() + 60000.0)
        {
            startTimer (5);
        }

        void timerCallback() override
        {
            if (m_ready())
            {
                stopTimer();
                const auto step = std::move (m_step);
                delete this;
                step();
            }
            else if (juce::Time::getMillisecondCounterHiRes() > m_deadline)
            {
                ADD_FAILURE() << m_what;
                delete this;
            }
        }

        std::function<bool()> m_ready;
        std::function<void()> m_step;
        const char* m_what;
        double m_deadline;
    };

    // The open dialog of type T once its modal run has begun; null before.
    template <typename T>
    T* RunningDialog()
    {
        auto* dialog = gOpenDialogs.isEmpty() ? nullptr : dynamic_cast<T*> (gOpenDialogs.getLast());
        return dialog != nullptr && dialog->m_frame.isCurrentlyModal (false) ? dialog : nullptr;
    }

    // The step, once the next modal run has the open dialog of type T.
    template <typename T>
    void WhenOpen (std::function<void (T&)> step)
    {
        CWhenReady::Start ([] { return RunningDialog<T>() != nullptr; }, [step] { step (*RunningDialog<T>()); },
                           "no dialog of the type runs");
    }

    // The steps in turn on the open dialog of type T, each once its dialog
    // runs and everything the step before posted has been delivered: a text
    // editor tells its listeners through a posted message, so the next step
    // goes to the back of the queue, behind those messages, before it runs.
    template <typename T>
    void RunSteps (std::vector<std::function<void (T&)>> steps, std::size_t next = 0)
    {
        if (next >= steps.size())
            return;
        CWhenReady::Start ([] { return RunningDialog<T>() != nullptr; },
                           [steps, next] {
                               juce::MessageManager::callAsync ([steps, next] {
                                   auto* dialog = RunningDialog<T>();
                                   if (dialog == nullptr)
                                   {
                                       ADD_FAILURE() << "no dialog of the type runs at step " << next;
                                       return;
                                   }
                                   steps[next] (*dialog);
                                   RunSteps (steps, next + 1);
                               });
                           },
                           "no dialog of the type runs");
    }
}
