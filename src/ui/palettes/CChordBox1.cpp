#include "ui/palettes/CChordBox1.h"

void CChordBox1::paint (juce::Graphics& g) { juce::ignoreUnused (g); }
