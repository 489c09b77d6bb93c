#pragma once

// The track record of the binary score files ("TRAK"), read into a track
// the way CTrackXml reads its "Track" element: names as 8-bit text (a ","
// stands for the line break, written as a backslash), offsets in the old
// unit, the display and staff settings, eight voice records, the stem
// directions and the first sixteen drum parts, then, by version, the voice
// names, the articulation records and the unique id. Last the picture
// comes from the instrument table and the drum map is completed: a drum
// track's stored parts put in staff order, any other track's from its
// device's standard kit.
//
// Counts and slots read from the file are checked: the voices at most 8,
// the strings at most 8, an articulation record naming a slot outside the
// track's table is passed over.

class CBinStream;
class CScore;
struct CTrack;

class CTrackBinary
{
public:
    explicit CTrackBinary (CTrack& track) : m_track (track) {}

    // Reads the record at the stream's position; the track is reset to its
    // defaults for the score first and keeps its number.
    void Read (CScore* score, CBinStream& stream);

    // Reads the track record of the old Mac score files (inside their "TRAK"
    // list): the names as 8-bit text made UTF-8, the flag bytes in the Mac
    // bit order, the kind byte (drum, tablature, voice count), voice records
    // of 14 bytes whose patch keeps its program without bank bytes, and the
    // drum parts. The track is reset for the score first.
    void ReadMacRecord (CScore* score, CBinStream& stream);

    // After a whole binary file is read: each voice with a name gets a
    // library index of at most 1000 (0 otherwise), its sound looked up by
    // that name, and its name stored again with the rest of its field zeroed.
    void RestoreVoicesByName();

private:
    // The names, their offsets, the flag and kind bytes.
    void ReadHeading (CBinStream& stream);
    // Transposition, range, clef, key and staff scale.
    void ReadPitchAndScale (CBinStream& stream);
    // Transposition, clef, key, staff and strings.
    void ReadStaff (CBinStream& stream);
    // The eight voice records, stem directions and drum parts.
    void ReadVoices (CBinStream& stream);
    // What follows the fixed record in newer files: voice names, the
    // articulation records and the unique id.
    void ReadNewerParts (CBinStream& stream);
    // The voices' sounds by their patch names (files before 1026).
    void LookUpVoiceSounds();
    // The picture from the instrument table, the drum map completed and the
    // record's length.
    void CompleteFromTables();

    CTrack& m_track;
};
