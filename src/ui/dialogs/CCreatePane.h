#pragma once

#include "ui/dialogs/CNewScorePane.h"

// The New Score dialog's create page: it frames the folder tree and the
// template list as one.
class CCreatePane : public CNewScorePane
{
public:
    // The frame round the lists of its dialog.
    void paint (juce::Graphics& g) override;
};
