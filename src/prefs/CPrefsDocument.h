#pragma once

#include "prefs/TPrefs.h"

#include <juce_core/juce_core.h>

#include <memory>

// The "Prefs" document: the XML form of the preferences record in which
// it lives between runs. Its elements in order: "AutoFlags", "Playback"
// ("Transport", "Metronome", "Dynamics"), "Record" ("Filter"),
// "StepInput", "Libraries", "Engraver", "FontNames", "PathNames",
// "Extract", then "ToolPanel", "KEYMAPPINGS" and "MetaKeys" when there are
// any. Each stored field is listed once (the field table in the source),
// and that list serves the defaults, the writer and the reader.
class CPrefsDocument
{
public:
    // The factory default of every field of the list and the fonts.
    static void SetDefaults (TPrefs& prefs);

    // The document of a record, without the tool panel, key mappings and
    // palette keys that the caller adds.
    static std::unique_ptr<juce::XmlElement> Write (TPrefs& prefs);

    // Fills the record from a "Prefs" element: a missing attribute keeps
    // its field except where the document says otherwise, child elements
    // are found ignoring case, and the values that index tables are kept
    // within them.
    static void Read (TPrefs& prefs, const juce::XmlElement& document);

    // The first child whose tag equals the name ignoring case, or null.
    static const juce::XmlElement* FindChild (const juce::XmlElement& parent, const juce::String& name);

private:
    static void ReadFontNames (TPrefs& prefs, const juce::XmlElement* fontNames);
    static void WriteFontNames (TPrefs& prefs, juce::XmlElement& fontNames);
    static void ReadPathNames (TPrefs& prefs, const juce::XmlElement& pathNames);
    static void ReadVoiceColors (TPrefs& prefs, const juce::String& text);
};
