#pragma once

#include <juce_core/juce_core.h>

// Where this machine keeps the program's folders. On Linux the framework's
// common application-data location is /opt (not writable) and its per-user
// settings lie straight in the home folder, so this layer answers instead:
// the shared data is the "data" tree beside the program, the documents folder
// is the XDG documents folder, and the settings files lie in the XDG config
// folder. Tests point every one of them under one temporary folder.
class CSystemFolders
{
public:
    // The shared data tree ("Libraries", "Sound Maps", "Resources", ...):
    // "data" beside the executable.
    static juce::File SharedData();

    // The user's documents folder (XDG_DOCUMENTS_DIR, else ~/Documents).
    static juce::File Documents();

    // The user's settings folder ($XDG_CONFIG_HOME, else ~/.config), in which
    // the settings files lie under "<maker>/<application>".
    static juce::File Config();

    // The user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures).
    static juce::File Pictures();

    // From now on every folder lies under root: "data", "Documents",
    // "config" and "Pictures". Tests call it with a temporary folder.
    static void PointAt (const juce::File& root);

    // Back to the machine's own folders.
    static void Reset();
};
