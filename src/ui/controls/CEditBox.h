#pragma once

#include "ui/controls/CLabel.h"

// An editable single-line field in the field colours of its group (dialog
// fields have a component ID), with a bevel on the themes other than 0.
class CEditBox : public CLabel
{
public:
    CEditBox();

    // The label, then the bevel.
    void paint (juce::Graphics& g) override;

    // The six colours of the group onto the label and its editor.
    void ColoursChanged() override;

protected:
    // The framework's editor with indents 2 and 1 and a light outline.
    juce::TextEditor* createEditorComponent() override;
};

// A text field's editing set-up: justification, single-click editing that
// losing focus keeps, keyboard focus as a container, the border, on top.
void SetUpTextField (juce::Label& field, juce::Justification justification, int border);

// The colours of a field's group onto a label (and its editor's colour ids).
void ApplyFieldColours (juce::Label& field);

// The bevel of a text field when the theme is not 0.
void DrawFieldBevel (juce::Graphics& g, juce::Component& field);
