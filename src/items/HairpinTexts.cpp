#include "items/HairpinTexts.h"

juce::String gCrescendoText;
juce::String gDecrescendoText;

// See the header.
void ResetHairpinTexts()
{
    gCrescendoText.clear();
    gDecrescendoText.clear();
}
