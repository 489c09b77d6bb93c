#include "ui/controls/CModalFocus.h"

#include "ui/controls/CDialog.h"

// The focused component before the modal one takes it.
CModalFocus::CModalFocus() : m_previous (juce::Component::getCurrentlyFocusedComponent())
{
}

// A previous owner that still shows and is not behind another modal
// component takes the keyboard; otherwise the main view, once the last
// modal run is over.
CModalFocus::~CModalFocus()
{
    auto* previous = m_previous.getComponent();

    if (previous != nullptr && previous->isShowing() && ! previous->isCurrentlyBlockedByAnotherModalComponent())
    {
        previous->grabKeyboardFocus();
        return;
    }

    if (juce::Component::getCurrentlyModalComponent() == nullptr && gDialogFocusMainView != nullptr)
        gDialogFocusMainView();
}
