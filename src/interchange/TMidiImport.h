#pragma once

// The context of one MIDI file import: the file's track slots as the first
// pass finds them (names, channels, keys, statistics), which the import
// dialog shows and edits before the conversion builds the score, and the
// note list of the first music track that a drop on the score turns into
// raw notes. ReadMidiFile is the first pass.

#include "interchange/CMidiFileReader.h"
#include "model/items/CStdArray.h"

#include <array>
#include <cstdint>
#include <vector>

// What one MIDI channel of a track slot does.
struct TMidiChannelStats
{
    std::int32_t used = 0;          // any channel message seen
    std::int32_t highest = 0;       // highest note
    std::int32_t lowest = 127;      // lowest note
    std::int32_t above55 = 0;       // note-ons above pitch 55
    std::int32_t below67 = 0;       // note-ons below pitch 67
    std::int32_t noteOns = 0;
    std::int32_t program = -1;      // last program change in bar 1 before the first note; -1 none
    std::int32_t volume = -1;       // first controller 7 in bar 1; -1 none
};

// One track slot: a staff of the score to be.
struct TMidiImportTrack
{
    static constexpr int NAME_SIZE = 64;
    static constexpr int NAME_CHARS = 31;   // characters a file's name may give

    char name[NAME_SIZE] {};        // "Track n" until the file or the dialog names it
    std::int32_t splitPoint = -1;   // pitch of a grand staff's split; -1 none
    std::int32_t voices = 0;        // 0 single, 1 several channels, 2 several voices found
    std::int32_t quantize = 5;      // gNoteDurations index, 2 half .. 7 sixty-fourth
    std::int32_t quantizeDots = 0;
    std::int32_t sourceTrack = 0;   // track chunk read (0-based)
    std::int32_t key = 0;           // gKeyTable code of a key at tick 0
    std::int32_t filePosition = 0;  // index in file order
    std::int32_t clef = 0;          // 0 treble, 1 bass, 2 alto, 3 tenor, 4 percussion
    std::int32_t channel = 0;       // 0-15
    std::int32_t volume = 0;        // start volume of the staff
    std::uint8_t transcribe = 1;    // notate the track
    std::uint8_t import = 1;        // becomes a staff
    std::uint8_t named = 0;         // the name came from the file or an instrument
    std::uint8_t sustainAsPedal = 0;
    std::uint8_t volumeFromModWheel = 0;
    std::uint8_t lyrics = 0;        // carries lyric events
    std::uint8_t clefByProgram = 0; // the clef came from a guitar or bass program
    std::array<TMidiChannelStats, 16> channels {};

    // The slot's name as a string (Latin-1 bytes).
    juce::String GetName() const;
    // Stores at most maxChars characters of a name.
    void SetName (const juce::String& text, int maxChars = NAME_SIZE - 1);
    // The slot's channels in use.
    int CountUsedChannels() const;
    // The statistics of all sixteen channels together: the highest and
    // lowest notes, the summed counts; the first channel's program.
    TMidiChannelStats Totals() const;
    // The channel with the most note-ons, the lowest on a tie; 0 without notes.
    int BusiestChannel() const;
};

enum class EMidiNoteListError { noMemory };
using TMidiNoteList = CStdArray<TMIDIEvent, EMidiNoteListError>;

struct TMidiImport
{
    static constexpr int MAX_SLOTS = 128;

    std::int32_t result = 0;
    CMidiFileReader* reader = nullptr;
    CScore* score = nullptr;
    TMidiFileHeader header;
    // From here on every field is zeroed by the first pass.
    char fileName[1024] {};
    std::uint8_t mapChannelsToStaves = 0;
    std::int32_t barCount = 0;
    std::int32_t slotCount = 0;
    std::int32_t format = 0;
    std::uint8_t hideEmptyStaves = 0;
    std::array<std::int32_t, 12> pitchClassCounts {};
    std::array<TMidiImportTrack, MAX_SLOTS> slots {};
    TMidiNoteList noteList;
    // The measures (0-based) in which the tracks' events lie, end of track
    // left out: each bar once per run of events in it, in track order.
    std::vector<std::int32_t> eventBars;

    // More empty measures than this between two events of the music part
    // what follows from the music.
    static constexpr int FAR_GAP_BARS = 500;

    // Sets every field from the file name on to its start value.
    void ClearPassFields();
    // The measures the music needs: up to the last event before the first
    // run of more than FAR_GAP_BARS measures without any (at least 1).
    int MusicBarCount() const;
};

// The first pass over the file whose header is in the context: 0, or 3 for
// a file that is no readable format 0 or 1 file.
int ReadMidiFile (TMidiImport& import);

// Binds the reader, converts the header (a file shorter than it gives 3),
// cuts the track count to 128 (format 0) or 129 (format 1, with the
// conductor track), clears the karaoke flag and runs the first pass.
int BeginMidiImport (TMidiImport& import, CMidiFileReader& reader);

// The key code of a key signature's sharps (positive) or flats (negative);
// -1 outside -7..7.
int MidiKeyCode (int sharps);
