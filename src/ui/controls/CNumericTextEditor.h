#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CNumeric;

// The text editor a numeric field opens: a framework text editor that knows
// its field.
class CNumericTextEditor : public juce::TextEditor
{
public:
    explicit CNumericTextEditor (CNumeric& field);

    CNumeric& m_field;
};
