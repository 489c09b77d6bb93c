/*
 * Holds the program-wide default hairpin texts and restores their starting values.
 */
#include "items/HairpinTexts.h"

juce::String gCrescendoText;
juce::String gDecrescendoText = "decresc.";

// See the header.
void ResetHairpinTexts()
{
    gCrescendoText.clear();
    gDecrescendoText = "decresc.";
}
