#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives the keyboard back when a modal run of the program ends. Made before
// the modal component takes the focus, it remembers the component that had
// it; at its end that component takes it again, or, when it has gone and no
// other modal component is left, the main view (gDialogFocusMainView). The
// window's input focus goes with it: without a window manager nobody else
// gives it back, the closed window's focus falls to the root window and the
// keys typed next reach no window of the program.
class CModalFocus
{
public:
    CModalFocus();
    ~CModalFocus();

    CModalFocus (const CModalFocus&) = delete;
    CModalFocus& operator= (const CModalFocus&) = delete;

private:
    juce::Component::SafePointer<juce::Component> m_previous;
};
