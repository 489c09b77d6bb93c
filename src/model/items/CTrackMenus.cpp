// The items a track adds to the page's context menus from its voice's
// device definition: controller switches, patch articulations, note names.

#include "model/items/CTrack.h"
#include "model/items/TrackOutputLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // The ids the three menus number their items from.
    constexpr int CONTROLLER_ITEM_ID = 1000;
    constexpr int ARTICULATION_ITEM_ID = 2000;
    constexpr int NOTE_NAME_ITEM_ID = 3000;

    // Entries in list order as items id + index, shown disabled where the value is -1.
    int AddIndexedEntries (const std::vector<TTrackMenuEntry>& entries, int firstId, juce::PopupMenu& menu)
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            menu.addItem (firstId + (int) i, entries[i].name, entries[i].value != -1);
            if (entries[i].separatorAfter)
                menu.addSeparator();
        }
        return (int) entries.size();
    }
}

// The device's controller switches for the voice.
int CTrack::AddControllerItems (int voice, juce::PopupMenu& menu)
{
    std::vector<TTrackMenuEntry> entries;

    if (gTrackOutputLinks.getControllerEntries != nullptr)
        gTrackOutputLinks.getControllerEntries (GetVoiceDevice (voice, false), entries);
    return AddIndexedEntries (entries, CONTROLLER_ITEM_ID, menu);
}

// The articulations the voice's patch offers.
int CTrack::AddArticulationItems (int voice, juce::PopupMenu& menu)
{
    std::vector<TTrackMenuEntry> entries;

    if (gTrackOutputLinks.getArticulationEntries != nullptr)
        gTrackOutputLinks.getArticulationEntries (GetVoiceDevice (voice, false), entries);
    for (auto& entry : entries)
        entry.separatorAfter = false;
    return AddIndexedEntries (entries, ARTICULATION_ITEM_ID, menu);
}

// The device's drum-note names, else the 48 entries of the drum map in
// rows of twelve.
int CTrack::AddNoteNameItems (int voice, juce::PopupMenu& menu, int currentPitch)
{
    std::vector<TTrackMenuEntry> entries;

    if (gTrackOutputLinks.getNoteNameEntries != nullptr)
        gTrackOutputLinks.getNoteNameEntries (GetVoiceDevice (voice, false), entries);

    if (! entries.empty())
    {
        for (const auto& entry : entries)
        {
            menu.addItem (NOTE_NAME_ITEM_ID + entry.value, entry.name, entry.value != -1, entry.value == currentPitch);
            if (entry.separatorAfter)
                menu.addSeparator();
        }
        return (int) entries.size();
    }

    for (int i = 0; i < NUM_DRUM_PARTS; ++i)
    {
        const int pitch = m_drumMap[i].pitch;

        if (i > 0 && i % 12 == 0)
            menu.addSeparator();
        const auto name = gTrackOutputLinks.getPitchName != nullptr ? gTrackOutputLinks.getPitchName (pitch) : juce::String (pitch);
        menu.addItem (NOTE_NAME_ITEM_ID + pitch, name, true, pitch == currentPitch);
    }
    return NUM_DRUM_PARTS;
}
