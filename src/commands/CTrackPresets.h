#pragma once

// User presets of tracks: XML files (root "Patches", one "Patch" per saved
// track holding "Info" with the preset's name, the output device's and the
// device definition's names, the track's "Track" element and, for a plug-in
// instrument, its "State") in the "User Presets" folder of the user's
// application data. Saved from the library panel's pop-up menu, loaded onto
// a track from the panel.
//
// A save never loses an existing preset: the new file is written beside it
// and replaces it in one step; a failed write keeps the old file.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

struct CTrack;

// What the presets ask of the audio engine, the device tables, the library
// panel and the user; an empty entry answers "none" or does nothing.
struct TPresetLinks
{
    // The display name of a voice's output device: the plug-in node's name
    // for plug-in devices (2000 and above), else the output's or player's.
    std::function<juce::String (int deviceId, int pluginIndex)> getDeviceName;
    // The name of a device's definition (library) by index.
    std::function<juce::String (int deviceId, int libraryIndex)> getLibraryName;
    // The plug-in's state as text.
    std::function<juce::String (int pluginIndex)> getPluginState;
    // The output port of a display name, -1 when none.
    std::function<int (const juce::String& device)> findPortByName;
    // The index of a port's device definition by name, -1 when none.
    std::function<int (int port, const juce::String& library)> findDeviceIndexByName;
    // Routes the track to the port and library (the track's device setup).
    std::function<void (CTrack& track, int port, int libraryIndex)> setupPlayer;
    // Gives the plug-in its state from a "State" element.
    std::function<void (const juce::XmlElement& state, int pluginIndex)> setPluginState;
    // The library panel rebuilds its list of user presets.
    std::function<void()> refreshUserPresets;
    // Asks for the file to save to, starting at the default file ("Save
    // Preset", "*.xml", warning before overwriting); an empty file cancels.
    std::function<juce::File (const juce::File& defaultFile)> chooseSaveFile;
    // Shows the pop-up menu and answers the chosen item's id (0 none).
    std::function<int (const juce::PopupMenu& menu)> showMenu;
};

extern TPresetLinks gPresetLinks;
// The folder last chosen in a save dialog; empty at start-up.
extern juce::String gLastPresetFolder;

// Empties the links (the dialog and the menu go back to JUCE's own) and the
// last folder.
void ResetTrackPresets();

// The program's answers (start-up): the device and definition names and the
// port look-ups of the device tables, the plug-in's state from the engine's
// current graph, the track's device setup. The save dialog and the menu
// stay empty, which is the framework's own; refreshUserPresets is the
// library panel's (app/LibraryPanelLinks).
void InstallTrackPresets();

class CTrackPresets
{
public:
    // The menu's item ids.
    static constexpr int SAVE_CURRENT_ITEM = 1;
    static constexpr int SAVE_SELECTED_ITEM = 2;
    // Device ids from this one on are plug-in instruments.
    static constexpr int FIRST_PLUGIN_DEVICE = 2000;
    // A library index above this is not one of the device's definitions.
    static constexpr int MAX_LIBRARY_INDEX = 1000;
    // The largest preset file read (a preset of a whole orchestra's
    // tracks, plug-in states included, holds a few hundred kilobytes).
    static constexpr juce::int64 MAX_PRESET_FILE_BYTES = 16 * 1024 * 1024;

    // The "User Presets" folder of the user's application data.
    static juce::File GetUserPresetFolder();

    // Saves presets of the main score's tracks: mode 0 the track at first
    // (-1: the current track), mode 1 every selected track, into one file
    // (count 1 forces mode 0). False when cancelled or not written.
    static bool SavePreset (int first, int count, int mode);
    // Writes the tracks' patches into the file, replacing it whole; false
    // (the old file kept) when it cannot be written.
    static bool WritePresetFile (const juce::File& file, const juce::Array<CTrack*>& tracks);
    // The "Patches" document of a preset file, whoever wrote it, its bytes
    // checked before they are parsed; null, with the reason in problem (one
    // sentence), when the file is larger than MAX_PRESET_FILE_BYTES or
    // cannot be read, its text is not UTF-8 (a broken sequence or a zero
    // byte, with its place), is not well-formed, or is no "Patches" with
    // an element in it (what RemapTrackSounds applies).
    static std::unique_ptr<juce::XmlElement> ReadPresetFile (const juce::File& file, juce::String& problem);
    // Applies a "Patch" to the track; false without "Info" or a device name.
    static bool LoadPreset (CTrack& track, const juce::XmlElement& patch);
    // The library panel's pop-up menu of user presets (main scores only).
    static void ShowUserPresetMenu();
    // The menu as ShowUserPresetMenu shows it.
    static juce::PopupMenu BuildUserPresetMenu (bool anySelected);

private:
    // One "Patch" of the track into the root; false when the plug-in has
    // no name. The track's library index goes back to 0 when above 1000.
    static bool AddPatch (juce::XmlElement& root, CTrack& track, const juce::String& presetName);
};
