#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class CScore;

// The root sections of the score file besides structure and settings: the
// engraver settings, the output devices the tracks play through (and their
// re-binding to this machine's devices), the film the score follows, the
// staff-group names, the track
// sets and the note-spacing table.
class CScoreListsXml
{
public:
    // Files up to this version had no tie offsets: 0 reads as 20.
    static constexpr int TIE_OFFSET_VERSION = 1284;   // 5.4
    // Most library names kept per device; most ids per track set.
    static constexpr int MAX_LIBRARIES = 256;

    // A device as a file names it: the port id it had where the file was
    // written, the port on this machine, its device-definition names.
    struct TDeviceRecord
    {
        int oldPort = 0;
        int newPort = 0;
        juce::StringArray libraries;
    };

    // "Engraver".
    static void WriteEngraver (const CScore& score, juce::XmlElement& root);
    // "Engraver" when present; older files get tie offsets of 20 for 0.
    static void ReadEngraver (CScore& score, const juce::XmlElement& root, int fileVersion);

    // "Devices": the distinct first-voice ports of the tracks in track order.
    static void WriteDevices (const CScore& score, juce::XmlElement& root);
    // The records of "Devices", with each port looked up on this machine.
    static std::vector<TDeviceRecord> ReadDevices (const juce::XmlElement& root);
    // Points the tracks' voices at the devices found (unless a preview is
    // open and only when records were read); a track on a plug-in takes
    // the node its bus plays as its instance.
    static void RebindDevices (CScore& score, const std::vector<TDeviceRecord>& records);

    // "Video", only when a film is loaded: its "path" and "volume".
    static void WriteVideo (juce::XmlElement& root);
    // Opens the film of "Video" (when it names one) and sets its volume
    // ("volume", 0 when missing), unless a score is opened for preview.
    static void ReadVideo (const juce::XmlElement& root);

    // "Images", only when the score holds pictures: "numItems" and an
    // "Image" ("uniqueId", "data": the picture as PNG in the memory-block
    // text form) for each picture an item of the score uses.
    static void WriteImages (const CScore& score, juce::XmlElement& root);
    // Replaces the score's pictures by those of "Images" (not while a score
    // is opened for preview); bytes that form no picture still keep their
    // id, as an empty picture.
    static void ReadImages (CScore& score, const juce::XmlElement& root);

    // "GroupNames", only when the score has staff-group names: "numItems"
    // and one "GroupName" per name.
    static void WriteGroupNames (const CScore& score, juce::XmlElement& root);
    // Appends a name read from each of the first "numItems" children.
    static void ReadGroupNames (CScore& score, const juce::XmlElement& root);

    // "TrackSets", only when the score has sets; sets without tracks are
    // left out.
    static void WriteTrackSets (const CScore& score, juce::XmlElement& root);
    // The sets of "TrackSets"; a set without a name is "Track Set" and its
    // position, one whose count is 0 or missing is skipped.
    static void ReadTrackSets (CScore& score, const juce::XmlElement& root);

    // "NoteSpacing".
    static void WriteNoteSpacing (const CScore& score, juce::XmlElement& root);
    // "NoteSpacing" when present.
    static void ReadNoteSpacing (CScore& score, const juce::XmlElement& root);
};
