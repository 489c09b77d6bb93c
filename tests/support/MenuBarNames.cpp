#include "support/MenuBarNames.h"

// One list for every test of the describers.
const juce::StringArray& MenuBarNames()
{
    static const juce::StringArray names { "File", "Edit", "Score", "Tracks", "Measures",
                                           "Notes", "Options", "Audio/MIDI", "Windows", "Help" };
    return names;
}
