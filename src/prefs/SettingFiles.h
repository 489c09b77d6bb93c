#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Setting files (libraries, styles, font maps) are UTF-8 XML with the
// declaration and no DTD. A file is replaced only after its new content is
// completely written beside it, so a failed save keeps the old file.

// Writes the element to the file through a temporary file in the same folder
// that then replaces the target; a read-only target is made writable first.
// False (and no temporary file left) when the folder cannot be written.
bool WriteSettingFile (const juce::XmlElement& root, const juce::File& file);

// Parses the file; null when it cannot be parsed or its root's name differs
// from rootName ignoring case.
std::unique_ptr<juce::XmlElement> ReadSettingFile (const juce::File& file, const juce::String& rootName);

// The file with its extension made ".xml".
juce::File WithXmlExtension (const juce::File& file);
