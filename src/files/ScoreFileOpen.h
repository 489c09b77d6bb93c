#pragma once

#include "model/items/TError.h"

#include <juce_core/juce_core.h>

#include <functional>

class CScore;

// The door between the file operations and the score readers and writers.

// Fills a score just created empty from a file and answers its code
// (TErrorCode; what a reader throws becomes its code, anything but a TError
// or a refused allocation 10); on any code but 0 the caller discards the
// score.
// The reader is chosen by the extension (any letter case): ".stvml",
// ".stvx", ".lrwx" the native reader; ".stv", ".lrw" by their first four
// bytes ("STSC" the binary reader, followed by ClearCopiedOffsets; the old
// Mac ("STDC") and version-2 ("STP0", "STP1") files first ask the user in
// the question box titled "Warning" whether to go on, not while
// previewing: "Cancel" answers 1 and reads nothing, "Yes" answers 3 while
// they have no reader); ".xml", ".mxl", ".musicxml" the MusicXML import (the folder
// is remembered as "ImportInputFolder"); ".mid" the MIDI import (the
// folder remembered too); anything else 3. An old binary file read into a score
// without a track, a measure or a page answers 10. A path that is empty, a folder
// or nothing gives 8. An opened score gets its native file path, its next
// track id, its layout and the first track and measure as its position.
TErrorCode LoadScoreFile (CScore& score, const juce::File& file);

// The extensions the MusicXML import reads, with their dots, lower case:
// ".xml", ".mxl" and ".musicxml". The one list that the open, the import's
// file chooser and the file lists that offer imports all go by.
const juce::StringArray& GetMusicXmlExtensions();
// Whether the file's extension (any case) is one of them.
bool IsMusicXmlFile (const juce::File& file);
// The import chooser's pattern: "*.mid" and the MusicXML extensions, as
// "*.mid; *.xml; *.mxl; *.musicxml".
juce::String GetImportFilePattern();

// A score not read from the native file holds no offsets copied from
// linked items: every live item of its track-bars and of its measures'
// bar-level lists that keeps such offsets (dynamics, bends, lyrics,
// glissandi, symbols, hairpins, ties, slurs) clears them. LoadScoreFile runs
// it after every read but the native one.
void ClearCopiedOffsets (CScore& score);

// Runs a reader as the open runs it: what it throws becomes a result code
// (the code of a TError, 10 when that is 0; 2 for a refused allocation; 10
// for anything else). gErrorCode is cleared first.
TErrorCode RunScoreReader (const std::function<TErrorCode()>& reader);

// The automatic save: writes the score in page view and restores its view;
// answers what WriteScoreFile answers.
TErrorCode SaveScoreFile (CScore& score, const juce::File& target);
