#include "ui/controls/CTextEditor.h"

#include "ui/controls/ControlColours.h"

// Registered for the theme's colours.
CTextEditor::CTextEditor()
{
    AddColorListener (this);
}

// The colour listener's base leaves the main view's list.
CTextEditor::~CTextEditor()
{
    if (isCurrentlyModal (false))
        exitModalState (0);
}

// The panel set, or the dialog set with a component ID.
void CTextEditor::ColoursChanged()
{
    const TFieldColours colours = FieldColours (getComponentID().isNotEmpty());
    setColour (juce::TextEditor::textColourId, colours.text);
    setColour (juce::TextEditor::backgroundColourId, colours.back);
    setColour (juce::TextEditor::outlineColourId, colours.outline);
    setColour (juce::TextEditor::focusedOutlineColourId, colours.editOutline);
    setColour (juce::TextEditor::highlightColourId, colours.hilite);
    setColour (juce::TextEditor::highlightedTextColourId, colours.hiliteText);

    // Text already there takes the new colours only when set again.
    const int caret = getCaretPosition();
    const juce::String text = getText();
    setText ({}, false);
    setText (text, false);
    setCaretPosition (caret);
    setColour (juce::CaretComponent::caretColourId, FieldColours (false).text);
}

// The keyboard kept from the main window while the box has the focus.
void CTextEditor::focusGained (juce::Component::FocusChangeType)
{
    if (isCurrentlyModal (false) && hasKeyboardFocus (false))
        return;
    if (! isCurrentlyModal (false) && isShowing())
        enterModalState (false, nullptr, false);
    if (isShowing() && ! hasKeyboardFocus (false))
        grabKeyboardFocus();
}

// Out of the modal state, the focus given away.
void CTextEditor::inputAttemptWhenModal()
{
    EndEditing();
}

// Hidden boxes give the keyboard back.
void CTextEditor::visibilityChanged()
{
    juce::TextEditor::visibilityChanged();
    if (! isShowing())
        EndEditing();
}

// The main window's keys work again.
void CTextEditor::EndEditing()
{
    if (hasKeyboardFocus (true))
        giveAwayKeyboardFocus();
    if (isCurrentlyModal (false))
        exitModalState (0);
}

// The area's own components.
bool CTextEditor::canModalEventBeSentToComponent (const juce::Component* target)
{
    return m_pClickArea != nullptr && target != nullptr && (target == m_pClickArea || m_pClickArea->isParentOf (target));
}
