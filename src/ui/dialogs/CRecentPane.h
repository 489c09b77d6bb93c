#pragma once

#include "ui/dialogs/CNewScorePane.h"

// The New Score dialog's recent page: it frames the recent list.
class CRecentPane : public CNewScorePane
{
public:
    // The frame round the lists of its dialog.
    void paint (juce::Graphics& g) override;
};
