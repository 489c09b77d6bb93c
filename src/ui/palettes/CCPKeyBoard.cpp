#include "ui/palettes/CCPKeyBoard.h"

void CCPKeyBoard::paint (juce::Graphics& g) { juce::ignoreUnused (g); }
juce::Rectangle<int> CCPKeyBoard::GetKeyRect (int pitch, int height) { juce::ignoreUnused (pitch, height); return {}; }
juce::Rectangle<int> CCPKeyBoard::GetMarkRect (int pitch, int height) { juce::ignoreUnused (pitch, height); return {}; }
std::vector<int> CCPKeyBoard::GetMarkedPitches() { return {}; }
