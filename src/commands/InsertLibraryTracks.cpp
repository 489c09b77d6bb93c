#include "commands/InsertLibraryTracks.h"

#include "commands/TrackMixerOps.h"

// Field by field: the port is the device, the library the patch list, the
// number the instrument; the file settings travel as the changed flag.
TInstrumentChoice ToInstrumentChoice (const TInstrumentDrop& drop)
{
    TInstrumentChoice choice;
    choice.m_track = drop.m_track;
    choice.m_voice = drop.m_voice;
    choice.m_channel = drop.m_channel;
    choice.m_device = drop.m_port;
    choice.m_libraryIndex = drop.m_library;
    choice.m_instrument = drop.m_number;
    choice.m_insertAfter = drop.m_bAfter;
    choice.m_changed = drop.m_bUseFileSettings;
    choice.m_changeDevice = drop.m_bChangeOutput;
    choice.m_loadFlags = drop.m_bLoadInstrument;
    return choice;
}

// One task, whatever the number of tracks.
void InsertLibraryTracks (const TInstrumentDrop& drop)
{
    TInstrumentChoice choice = ToInstrumentChoice (drop);
    InsertTrack (choice);
}
