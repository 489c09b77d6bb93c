#include "app/CViewMenuPane.h"

#include "commands/CurrentScore.h"

// The text follows the score at every paint, so any zoom change shows.
void CViewMenuPane::paint (juce::Graphics& g)
{
    setButtonText (GetZoomText());
    CMenuButton::paint (g);
}
