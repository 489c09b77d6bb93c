#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CNumeric;

// The text editor a numeric field opens: dragging the mouse over it steps
// the field's value as dragging over the field does (up by more than 2
// pixels or down by 3, the coarse step over the left half of a hundredths
// field) and shows the new value in the field's format.
class CNumericTextEditor : public juce::TextEditor
{
public:
    explicit CNumericTextEditor (CNumeric& field);

    // Keeps the pointer position, then the editor's own press.
    void mouseDown (const juce::MouseEvent& event) override;

    // One step per move beyond the thresholds.
    void mouseDrag (const juce::MouseEvent& event) override;

    CNumeric& m_field;
    juce::Point<int> m_lastMouse;
};
