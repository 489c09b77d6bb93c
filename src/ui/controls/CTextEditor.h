#pragma once

#include "ui/controls/CColorListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A text box that follows the theme's field colours (the dialog set when it
// carries a component ID) and keeps the keyboard while it has the focus:
// on gaining the focus it enters the modal state, so the main window's key
// bindings do not see the keys typed into it. A click elsewhere, or
// EndEditing (called when its page stops being shown, slides out or is
// hidden), lets the keyboard go again.
class CTextEditor : public juce::TextEditor, public CColorListener
{
public:
    CTextEditor();
    ~CTextEditor() override;

    // The six field colours, the text set again in them, the caret colour.
    void ColoursChanged() override;
    // Modal with the focus, unless it already is.
    void focusGained (juce::Component::FocusChangeType cause) override;
    // A click elsewhere: the keyboard goes back and the modal state ends.
    void inputAttemptWhenModal() override;
    // Hidden: the modal state ends.
    void visibilityChanged() override;
    // As a click elsewhere.
    virtual void EndEditing();
    // While modal, clicks still reach the components of m_pClickArea (the
    // page that holds the box, so that its buttons work at the first click).
    bool canModalEventBeSentToComponent (const juce::Component* target) override;

    juce::Component* m_pClickArea = nullptr;
};
