#pragma once

#include "ui/dialogs/CNewScorePane.h"

// The New Score dialog's open page: it frames the list of the scores of
// the chosen folder.
class COpenPane : public CNewScorePane
{
public:
    // The frame round the lists of its dialog.
    void paint (juce::Graphics& g) override;
};
