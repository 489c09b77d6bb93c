#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The call-out box that holds a mixer strip's quick rename field: Return
// confirms (modal result 1), Escape cancels (-1), and a click outside
// closes it (-1) when asked, from its timer so that the click's own
// handling finishes first. A title bar with the box's name is drawn over
// the framework's background.
class CCallOutBox : public juce::CallOutBox
{
public:
    // The framework's box around the content, pointing at the area; the
    // timer looks for a close request every 50 ms.
    CCallOutBox (juce::Component& content, juce::Rectangle<int> area, juce::Component* parent);
    // Gives the keyboard focus back to the main window.
    ~CCallOutBox() override;

    // Return or Escape without Shift, Control or Alt end the modal state;
    // every key counts as handled.
    bool keyPressed (const juce::KeyPress& key) override;
    // Comes to the front with the keyboard focus and refuses the event.
    bool canModalEventBeSentToComponent (const juce::Component* target) override;
    // A click outside while modal: a close is requested when allowed.
    void inputAttemptWhenModal() override;
    // Looks for a close request every intervalMs from now on.
    void StartCloseTimer (int intervalMs);
    // The background, then the title bar and the name.
    void paint (juce::Graphics& g) override;

    juce::Rectangle<int> m_target;   // the area first pointed at
    bool m_closeOnOutsideClick = false;
    int m_returnResult = 1;          // the modal result of a plain Return
    bool m_closeRequested = false;

private:
    // Ends the modal state with -1 once a close was requested.
    void CheckCloseRequest();

    // The framework's box keeps its own timer, so the close check has one
    // of its own.
    struct CCloseTimer : juce::Timer
    {
        explicit CCloseTimer (CCallOutBox& box) : m_box (box) {}
        void timerCallback() override { m_box.CheckCloseRequest(); }
        CCallOutBox& m_box;
    };
    CCloseTimer m_closeTimer { *this };
};
