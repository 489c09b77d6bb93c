#include "ui/controls/CEditBox.h"

#include "ui/controls/ControlColours.h"

// Left, border 3, font 14.
CEditBox::CEditBox()
{
    SetUpTextField (*this, juce::Justification::left, 3);
    setFont (juce::Font (14.0f));
    setMinimumHorizontalScale (0.0f);
}

// Single-click editing kept on focus loss, focus wanted as a container, on
// top of its siblings.
void SetUpTextField (juce::Label& field, juce::Justification justification, int border)
{
    field.setJustificationType (justification);
    field.setEditable (true, false, false);
    field.setWantsKeyboardFocus (true);
    field.setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    field.setBorderSize (juce::BorderSize<int> (border));
    field.setAlwaysOnTop (true);
}

// The colour ids of the label and of its editor.
void ApplyFieldColours (juce::Label& field)
{
    const TFieldColours c = FieldColours (field.getComponentID().isNotEmpty());
    field.setColour (juce::Label::textColourId, c.text);
    field.setColour (juce::Label::backgroundColourId, c.back);
    field.setColour (juce::Label::outlineColourId, c.outline);
    field.setColour (juce::Label::outlineWhenEditingColourId, c.editOutline);
    field.setColour (juce::TextEditor::textColourId, c.text);
    field.setColour (juce::TextEditor::backgroundColourId, c.back);
    field.setColour (juce::TextEditor::focusedOutlineColourId, c.outline);
    field.setColour (juce::TextEditor::shadowColourId, c.editOutline);
    field.setColour (juce::TextEditor::highlightColourId, c.hilite);
    field.setColour (juce::TextEditor::highlightedTextColourId, c.hiliteText);
}

// Grey top and left, light bottom and right, 2 thick.
void DrawFieldBevel (juce::Graphics& g, juce::Component& field)
{
    if (ThemeIndex() == 0)
        return;

    juce::LookAndFeel_V2::drawBevel (g, 0, 0, field.getWidth(), field.getHeight(), 2, juce::Colour (0xff808080),
                                     juce::Colour (0xffe0e0e0), false, false);
}

// The label's drawing and the bevel.
void CEditBox::paint (juce::Graphics& g)
{
    getLookAndFeel().drawLabel (g, *this);
    DrawFieldBevel (g, *this);
}

// The group's colours, also on an open editor.
void CEditBox::ColoursChanged()
{
    ApplyFieldColours (*this);

    if (auto* editor = getCurrentTextEditor())
        for (int id : { juce::TextEditor::textColourId, juce::TextEditor::backgroundColourId,
                        juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId,
                        juce::TextEditor::highlightColourId, juce::TextEditor::highlightedTextColourId })
            editor->setColour (id, findColour (id));
}

// Indents and outline.
juce::TextEditor* CEditBox::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setIndents (2, 1);
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xffe0e0e0));
    return editor;
}
