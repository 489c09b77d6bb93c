#include "ui/palettes/CChordBox.h"

void CChordBox::paint (juce::Graphics& g) { juce::ignoreUnused (g); }
void CChordBox::mouseDown (const juce::MouseEvent& event) { juce::ignoreUnused (event); }
void CChordBox::mouseDrag (const juce::MouseEvent& event) { juce::ignoreUnused (event); }
void CChordBox::mouseUp (const juce::MouseEvent& event) { juce::ignoreUnused (event); }
bool CChordBox::isInterestedInDragSource (const SourceDetails& details) { return details.description.toString() == "FrameDrop"; }
void CChordBox::itemDropped (const SourceDetails& details) { juce::ignoreUnused (details); }
