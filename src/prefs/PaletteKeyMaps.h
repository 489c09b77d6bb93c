#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The key strokes that insert symbols of the two symbol palettes: slot n of
// a map belongs to symbol n of its group. Kind 0 is the dynamics-and-
// expressions palette (21 dynamics, the first 64 library expressions), kind
// 1 the articulations-and-ornaments palette (36 articulations, 16
// ornaments). An unassigned slot is a key press with code, modifiers and
// character all 0. The maps are empty at start; reading the preferences
// fills them and writing them at quit empties them again.

extern juce::Array<juce::KeyPress> gDynamicsKeys;
extern juce::Array<juce::KeyPress> gExpressionKeys;
extern juce::Array<juce::KeyPress> gArticulationKeys;
extern juce::Array<juce::KeyPress> gOrnamentKeys;

// The presets: 0 "Default", 1 "Finale".
constexpr int KEY_PRESET_DEFAULT = 0;
constexpr int KEY_PRESET_FINALE = 1;

// Slot counts the presets make.
constexpr int NUM_DYNAMICS_SLOTS = 21;
constexpr int NUM_EXPRESSION_SLOTS = 64;
constexpr int NUM_ARTICULATION_SLOTS = 36;
constexpr int NUM_ORNAMENT_SLOTS = 16;

// Empties both maps of the kind (0 or 1) and fills them from the preset;
// an unknown preset leaves them empty.
void SetKeyPreset (int preset, int kind);

// Replaces slot n of the map; n at or past the end appends the key as the
// new last slot; a negative n is ignored.
void SetKeySlot (juce::Array<juce::KeyPress>& map, int slot, const juce::KeyPress& key);

// Whether a stored key answers a key press: equal modifiers, equal text
// characters or one of them 0, and equal key codes, letters compared
// without case when both codes are 255 or less.
bool KeyMatches (const juce::KeyPress& stored, const juce::KeyPress& pressed);

// The first slot of the map that the key press matches, -1 when none.
int FindKeySlot (const juce::Array<juce::KeyPress>& map, const juce::KeyPress& pressed);

// Adds the "MetaKeys" element with the four maps to the parent, then
// empties the maps (they are written only at quit).
void WriteMetaKeys (juce::XmlElement& parent);

// Loads preset 0 for both kinds, then the slots stored in the parent's
// "MetaKeys" element (found ignoring case).
void ReadMetaKeys (const juce::XmlElement& parent);

// Empties the four maps.
void ResetPaletteKeyMaps();
