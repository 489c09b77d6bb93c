#pragma once

#include "render/TFontMapEntry.h"

#include <juce_core/juce_core.h>

#include <vector>

// A score's font map in XML: one "character" element per entry, in map order,
// with "fontName", "symbol", "fontSize", "fontChar", "xOffset", "yOffset". The
// map travels in the score file and in font-map files (root "FontMap") in the
// libraries' "Font Map" folder.

// Replaces the map by one entry per child of the element, whatever the
// child's name. Defaults: the music font for a name that is missing or not
// installed, symbol 32 + the child's position, size 24, character and offsets 0.
void ReadFontMap (std::vector<TFontMapEntry>& map, const juce::XmlElement& element);

// Adds one "character" child per entry; the symbol, size and character are
// written as unsigned 16-bit numbers, the offsets signed.
void WriteFontMap (const std::vector<TFontMapEntry>& map, juce::XmlElement& element);

// Writes the map as a "FontMap" file with the ".xml" extension; false when
// the file could not be written (the old file is then kept).
bool SaveFontMapFile (const std::vector<TFontMapEntry>& map, const juce::File& file);

// Replaces the map by the file's entries when the file parses and its root is
// "FontMap" (any letter case); answers whether it did.
bool LoadFontMapFile (std::vector<TFontMapEntry>& map, const juce::File& file);

// "Save Font Map As": a modal save chooser in the libraries' "Font Map"
// folder; cancel does nothing.
void SaveFontMapAs (const std::vector<TFontMapEntry>& map);

// "Load Font Map": a modal open chooser in the same folder; the chosen file
// replaces the map as LoadFontMapFile does.
void LoadFontMap (std::vector<TFontMapEntry>& map);
