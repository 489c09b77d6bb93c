#include "ui/palettes/CChordPanel.h"

CChordPanel* gChordPanel = nullptr;
CGuitarFrame gCurChord {};
bool gRootFlat = false;
bool gBassFlat = false;

// Filled in as the page is built.
void CChordPanel::RefreshMatches (bool) {}
int CChordPanel::FindChosenFrame() { return -1; }
void CChordPanel::LoadFrame (const CGuitarFrame&) {}
void CChordPanel::ApplyChordToSelection (int) {}
bool CChordPanel::HandleChordKey (const juce::KeyPress&) { return false; }
void CChordPanel::PollMidiInput() {}
bool CChordPanel::ParseChordText (const juce::String&) { return false; }
bool CChordPanel::FindChordByName (const juce::String&) { return false; }
void CChordPanel::UpdateSuffixSettings() {}
void CChordPanel::resized() {}
void CChordPanel::PaneActivated (bool) {}
void CChordPanel::buttonClicked (juce::Button*) {}
void CChordPanel::comboBoxChanged (juce::ComboBox*) {}
void CChordPanel::labelTextChanged (juce::Label*) {}
juce::String GetRootMenuName (int) { return {}; }
