#pragma once

#include "model/items/TExpressionDef.h"
#include "ui/controls/CPane.h"

// The expression dialog's preview: the name of one expression library entry
// in the entry's own font, on light grey in a sunken frame. A name wider
// than the pane is squeezed to 70 % of its width, then cut.
class CExprTextPane : public CPane
{
public:
    CExprTextPane();

    // Takes a copy of the whole entry and repaints.
    void SetExpression (const TExpressionDef& expression);

    // Light grey, the 2-pixel sunken bevel, the name centred on one line.
    void paint (juce::Graphics& g) override;

    TExpressionDef m_expression;
};
