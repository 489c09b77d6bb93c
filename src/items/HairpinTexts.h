#pragma once

#include <juce_core/juce_core.h>

// The default texts of hairpins drawn or edited as text; the main view sets
// them to "cresc." and "decresc." when it is made.
extern juce::String gCrescendoText;
extern juce::String gDecrescendoText;

// Both empty.
void ResetHairpinTexts();
