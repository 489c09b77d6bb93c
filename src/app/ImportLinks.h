#pragma once

// The MIDI file and MusicXML imports' links to the program: their progress
// shown on the transport pane's progress bar, the imported score given its
// own audio graph with every track on a bus fed by its device or the first
// built-in player (as an opened score file gets its graph), and a MIDI track's
// volume written into its bus's fader.

class CScore;

// Puts the entries into gMidiImportLinks and gMusicXmlLinks.
void InstallImportLinks();

// Makes the score's audio graph current (making it first when the score
// has none) and gives every track without a bus one fed by its device
// (built-in player 0 when it names none or a plug-in);
// nothing without an engine or when no graph slot is free.
void AttachImportedScore (CScore& score);

// The volume (0-127) into the fader of a track's bus, when the score's
// graph is the current one and the track has a bus.
void SetImportedBusVolume (CScore& score, int track, int volume);
