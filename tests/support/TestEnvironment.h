#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

// What every test process runs in: a fresh temporary home folder (so that
// preferences, data folders and user files never touch the real ones) and
// the framework started for GUI work without a window.
namespace TestEnvironment
{
    // Points $HOME at a new temporary folder, and $TMPDIR at a folder in it
    // (the test main, once at start).
    void SetUpHome();

    // Removes the temporary home (the test main, once at the end).
    void TearDownHome();

    // The temporary folder that $HOME points at for this process.
    juce::File HomeFolder();

    // The folder of fixtures for a test topic: tests/<topic>_data.
    juce::File DataFolder (const juce::String& topic);

    // The top of the source tree the test program was built from.
    juce::File SourceFolder();

    // A new empty folder under the temporary home, removed with the home.
    juce::File MakeTempFolder (const juce::String& prefix);

    // A white picture of the size with what draw draws through the screen
    // artist (made gArtist, in black, while it draws).
    juce::Image PaintPicture (int width, int height, const std::function<void()>& draw);

    // Makes a folder refuse new files, or accept them again: by its
    // permissions, and for the superuser (whom permissions do not stop) by
    // the file system's immutable flag. False when neither can be had.
    bool LockFolder (const juce::File& folder, bool locked);

    // Writes a picture as PNG beside the test program under the name (an
    // older file of that name is replaced); true when it was written.
    bool WritePictureBesideProgram (const juce::Image& image, const juce::String& name);

    // When the environment names a folder in STAVERLY_KEEP_OPENED_FILES, a
    // copy of a file a test is about to open is kept there under a name of
    // its own (the prefix, a number, the file's extension): the old binary
    // files the tests build become the seeds of the fuzz harness of their
    // readers (fuzz/README.md). Nothing otherwise.
    void KeepOpenedFile (const juce::File& file, const juce::String& prefix);
}
