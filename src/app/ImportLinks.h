#pragma once

// The MIDI file and MusicXML imports' links to the program: their progress
// shown in the progress window (CProgressDlg), whose "Cancel" stops the
// import, and a MIDI track's volume written into its bus's fader. The imported score's graph comes from
// AttachImportedScore (audio/ScoreGraphs), installed with the other links.

class CScore;

class CProgressDlg;

// Puts the entries into gMidiImportLinks and gMusicXmlLinks.
void InstallImportLinks();

// The progress window of the import that runs (null when none does).
CProgressDlg* GetImportProgressWindow();

// Closes an import's progress window that was left open.
void ResetImportProgress();

// The volume (0-127) into the fader of a track's bus, when the score's
// graph is the current one and the track has a bus.
void SetImportedBusVolume (CScore& score, int track, int volume);
