#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

// The settings store "Preferences.settings" in the user's settings folder:
// the interface language ("Language"), the recent files ("RecentList") and
// the preferences document ("Prefs", holding the key mappings as
// "KEYMAPPINGS"). Start-up opens and reads it, quit writes it. This is the
// least the application shell needs; the preferences document's full set of
// keys comes with the preferences dialog.

// The open store; none before InitPreferences, after SavePreferences, and
// when the file exists but cannot be read.
extern std::unique_ptr<juce::PropertiesFile> gSettings;

// The interface language (0 English, 5 Chinese-Simplified, ...) and the
// interface font ("Arial", or "SimSun" for the Chinese interfaces).
extern int gLanguageIndex;
extern juce::String gInterfaceFontName;

// Writes the program's key mappings (the main window installs it); without
// it no "KEYMAPPINGS" is written.
extern std::function<std::unique_ptr<juce::XmlElement>()> gKeyMappingsWriter;

// The storage options of the program's settings files.
juce::PropertiesFile::Options GetSettingsOptions();

// Opens the store and takes its stored language (0 when absent) with its
// translation and interface font; an unreadable file leaves English and
// "Arial", and no store.
void InitPreferences();

// Reads the recent files and the preferences the shell uses from the store.
void LoadPreferences();

// Writes "Language", "RecentList" and "Prefs" (with the key mappings), saves
// the file and closes the store.
void SavePreferences();

// A copy of the stored "Prefs" document; null without a store or value.
std::unique_ptr<juce::XmlElement> ReadPrefsDocument();

// Closes the store without saving; English, no font name, no writer.
void ResetPreferencesStore();
