#pragma once

#include <juce_core/juce_core.h>

// The default texts of hairpins drawn or edited as text; the main view sets
// them to "cresc." and "decresc." when it is made. The decrescendo text
// starts (and is reset) as "decresc.": imported diminuendos carry it.
extern juce::String gCrescendoText;
extern juce::String gDecrescendoText;

// The crescendo text empty, the decrescendo text "decresc.".
void ResetHairpinTexts();
