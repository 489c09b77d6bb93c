#pragma once

#include "platform/CSettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The settings store "Preferences.settings" beside the shell's settings file
// in the user's config folder: the interface language ("Language"), the
// recent files ("RecentList") and the preferences document ("Prefs", with
// the tool-panel layout, the command keys "KEYMAPPINGS" and the palette
// keys). Start-up opens and reads it; it is written whenever they change
// (StorePreferences) and at quit.

// The open store; none before InitPreferences, after SavePreferences, and
// when the file exists but cannot be read.
extern std::unique_ptr<CSettingsFile> gSettings;

// The interface language in effect for this run (0 English ... 9 Russian;
// the preferences' m_language is the one chosen for the next start).
extern int gLanguage;
// The same value under its older name.
inline int& gLanguageIndex = gLanguage;
// The language index of Chinese-Simplified, the one localisation with its
// own regional help.
constexpr int LANGUAGE_CHINESE_SIMPLIFIED = 5;
// The interface font given to the look-and-feel: "Arial", or "SimSun" for
// Chinese-Simplified.
extern juce::String gInterfaceFontName;

// The stored tool-panel layout ("ToolPanel": "Version" and one "Palette"
// child per tool box), or none.
extern std::unique_ptr<juce::XmlElement> gToolPanelLayout;

// Writes the program's key mappings (the main window installs it); without
// it no "KEYMAPPINGS" is written.
extern std::function<std::unique_ptr<juce::XmlElement>()> gKeyMappingsWriter;

// Fills a "ToolPanel" element from the tool panel's palettes (the shell
// installs it); without it StoreToolPanelLayout stores an empty element.
extern std::function<void (juce::XmlElement&)> gPaletteLayoutWriter;

// The storage options of the program's settings files.
juce::PropertiesFile::Options GetSettingsOptions();

// Opens the store and, when it loaded, takes the stored language (0 when
// none is stored) with its translation and interface font.
void InitPreferences();

// Reads the recent files and the "Prefs" document; an unreadable store is
// let go, so that nothing is saved at quit.
void LoadPreferences();

// Puts "Language", "RecentList" and "Prefs" into the open store and writes
// the file at once when one of them changed (beside the file, then renamed
// over it, so that the file on disk is always whole); the stored
// tool-panel layout stays. False without a store or when the file could
// not be written. Called whenever the recent files or the preferences
// change, and by CPreferencesKeeper every second.
bool StorePreferences();

// Writes "Language", "RecentList" and "Prefs", saves the file and closes
// the store (the quit).
void SavePreferences();

// "English" for 0 and any index not listed, else the language's name;
// translated when asked.
juce::String GetLanguageName (int index, bool translate);

// Lets the key-mapping set restore itself from the stored "KEYMAPPINGS";
// false, with the bindings untouched, when there is none.
bool ReadKeyMappings (juce::KeyPressMappingSet& mappings);

// Makes the element a copy of the stored tool-panel layout; call it only
// when one is stored.
bool GetToolPanelLayout (juce::XmlElement& target);

// Stores the tool panel's current palettes as the layout.
void StoreToolPanelLayout();

// A copy of the stored "Prefs" document; null without a store or value.
std::unique_ptr<juce::XmlElement> ReadPrefsDocument();

// Closes the store without saving; English, no font name, no stored
// layout, no writers.
void ResetPreferencesStore();
