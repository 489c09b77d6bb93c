#pragma once

#include <juce_core/juce_core.h>

// The program's folders. Every file the program reads or writes outside a
// score the user picks lies in the shared data tree (libraries, sound maps,
// resources, templates, languages) or in the user's own folder in the
// documents location, "<maker>/<application>" (scores, by default the audio
// and auto-save folders); the settings files lie in the user's config folder
// under the same two names. Only GetScoresFolder creates anything on disk.
// The machine's folders themselves come from CSystemFolders.

// The maker's and the application's names ("Kestrelbay", "Staverly 5"),
// set by the application at start-up; every path below holds both.
extern juce::String gMakerName;
extern juce::String gAppName;

// Sets both names as start-up does.
void SetProgramNames (const juce::String& makerName, const juce::String& appName);

// The shared data root "<data>/<maker>/<application>", with the sub-path
// (which may hold separators) below it when not empty.
juce::File GetSharedDataFolder (const juce::String& subPath);

// The user folder "<documents>/<maker>/<application>" with the sub-path, or
// "Scores" for an empty one; created with its parents when missing. An empty
// file when it cannot be created.
juce::File GetScoresFolder (const juce::String& subPath);

// "Libraries" in the shared data, or its child of that name when not empty.
juce::File GetLibrariesFolder (const juce::String& childName);

// "Sound Maps" in the shared data.
juce::File GetSoundMapsFolder();

// "MIDI Devices" inside "Sound Maps".
juce::File GetMidiDeviceMapsFolder();

// The full path of the MP3 encoder program: the system's "lame" (the
// first on the search path, else /usr/bin/lame), which the framework's
// LAME encoder format runs.
juce::String GetMp3EncoderPath();

// The full path of the score view's background picture in "Resources".
juce::String LoadScoreBackground();

// The user's pictures folder.
juce::File GetPicturesFolder();

// A file of the user's own data: "<config>/<maker>/<application>/<name>";
// the settings files "Preferences.settings" and "Audio.settings" lie there.
juce::File GetUserDataFile (const juce::String& name);

// Adds to the element, for every sub-folder of the folder (by name), a
// "Child" element named after it (Name: the name without extension) filled
// the same way and kept only when it got children; then for every file an
// "Instrument" element with Name (without extension) and Path (full path).
void BuildFolderTreeXml (const juce::File& folder, juce::XmlElement& element);

// Empties both names and points the folders at the machine's own again.
void ResetDataFolders();
