#pragma once

// A Standard MIDI File held whole in memory, read event by event: the
// header, the track chunks, events with running status and their times
// rescaled to 480 ticks per quarter note. Every byte read is checked against
// the end of the data: an event cut by the end ends its track as an
// end-of-track event would.

#include "model/items/TMidiPendingNote.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

class CScore;
struct CTrack;

// The file header as read (numbers converted from big-endian).
struct TMidiFileHeader
{
    char magic[4] {};
    std::int32_t length = 0;        // header data length (6)
    std::int16_t format = 0;        // 0 one track, 1 conductor and tracks
    std::int16_t numTracks = 0;
    std::int16_t division = 0;      // file ticks per quarter; negative: time code
};

// One decoded event, and the bar counting around it.
struct TMIDIEvent
{
    std::int16_t bar = 0;           // bar of the event, as counted by the pass
    std::int16_t barLength = 1920;  // ticks of the current bar
    std::int32_t barStart = 0;      // tick at which the current bar starts
    std::int32_t tick = 0;          // 480 per quarter, from the track's start
    std::int32_t multiplier = 480;  // file ticks x multiplier / division = ticks
    std::int16_t status = 0;        // status in effect; 255 meta
    std::int16_t metaType = 0;      // meta type; 0 for other events
    std::int16_t length = 0;        // meta or system-exclusive data length (up to
                                    // 32767); a listed note's duration in ticks
    std::int16_t remainder = 0;     // carried remainder of the rescaling
    std::uint8_t data1 = 0, data2 = 0;
    const std::uint8_t* data = nullptr;   // first data byte, in the file data

    // A track's start: bar 0 at tick 0, multiplier 480.
    void Reset (int firstBarLength);
    // Whether this is the end-of-track meta event.
    bool IsEndOfTrack() const { return status == 0xFF && metaType == 0x2F; }
    // Whether the event only ends something (the track, or a note): on a
    // barline it belongs to the bar it ends and opens no new one.
    bool OnlyEnds() const
    {
        const int kind = status & 0xF0;
        return IsEndOfTrack() || (status < 0xF0 && (kind == 0x80 || (kind == 0x90 && data2 == 0)));
    }
};

// What the conversion of one track keeps while it reads the track's events.
struct TMidiTrackState
{
    static constexpr int NUM_PENDING = 32;
    static constexpr int NUM_MAPPED_CHANNELS = 7;

    std::uint8_t sustainAsPedal = 0;
    std::uint8_t volumeFromModWheel = 0;
    std::int32_t clock = 0;           // the event's clock in its bar
    std::int32_t channelFilter = -1;  // the channel this staff takes; -1 all
    std::int32_t scoreTrack = 0;
    std::int32_t lastKey = -1;
    std::int32_t splitPoint = -1;
    std::int32_t statusKind = 0;      // status without the channel bits
    std::int32_t channel = -1;        // channel of the current channel message
    std::int32_t noteCount = 0;
    std::int32_t lastProgram = -1;
    std::int32_t quantize = 5;        // the slot's quantize value, for splitting staves
    std::array<std::uint8_t, NUM_MAPPED_CHANNELS> channelVoices {};   // 255 free
    std::array<TMidiPendingNote, NUM_PENDING> pending {};
    std::int32_t lastControllerClock = -1;
    CTrack* track = nullptr;

    // A track's start: nothing pending, every channel place free.
    void Reset (int filter, int scoreTrackIndex, int split, bool sustain, bool volume);
};

class CMidiFileReader
{
public:
    static constexpr int HEADER_SIZE = 14;
    static constexpr int CHUNK_HEADER_SIZE = 8;
    static constexpr int TICKS_PER_QUARTER = 480;
    // Ticks past this end their track: bars are counted in 16 bits.
    static constexpr std::int32_t MAX_TICK = 0x3fffffff;
    // The most measures a file makes: bar indices are 16-bit.
    static constexpr int MAX_BARS = 0x7FFF;

    // Empties the reader (no data, zeroed state) and binds it to the score.
    void InitMidiReader (CScore* score);
    // Loads the whole file; false when it cannot be read.
    bool LoadMidiFileData (const juce::File& file);
    // Takes a copy of bytes as the file data.
    void SetMidiFileData (const void* bytes, size_t size);
    // Converts the first 14 bytes into the header; false when the file is
    // shorter. Starts the file's running status afresh.
    bool OpenMidiReader (TMidiFileHeader& header);
    // p when the four bytes there are "MTrk" and lie inside the data; else null.
    const std::uint8_t* IsTrackChunk (const std::uint8_t* p) const;
    // Positions the reader on the data of the n-th track chunk (0-based);
    // null when a chunk on the way is missing, cut or claims more than the
    // file holds.
    const std::uint8_t* SeekMidiTrack (int n);
    // One variable-length quantity of at most 4 bytes; 0 and the overrun
    // flag set when it is longer or cut by the end.
    std::uint32_t ReadMidiVarLen();
    // Decodes the next event; false after the end-of-track event, and when
    // the data ends or an event does not fit (the record then reads as an
    // end-of-track event).
    bool ReadMidiEvent (TMIDIEvent& event);
    // The tick of the last event of the track the reader stands in, read
    // ahead from its place as from the track's start (multiplier 480); the
    // place and the running status stay as they were.
    std::int32_t ReadLastTick();

    const std::uint8_t* GetData() const { return m_data.data(); }
    std::int64_t GetSize() const { return static_cast<std::int64_t> (m_data.size()); }
    const std::uint8_t* GetEnd() const { return m_data.data() + m_data.size(); }
    // Whether n bytes from p lie inside the data.
    bool Fits (const std::uint8_t* p, std::int64_t n) const;

    CScore* m_score = nullptr;
    TMidiFileHeader m_header;
    bool m_karaoke = false;           // a "@K" text was seen
    const std::uint8_t* m_readPos = nullptr;
    const std::uint8_t* m_chunkStart = nullptr;
    int m_runningStatus = 0;          // for the tracks of one file
    bool m_overrun = false;           // the last read ran out of data
    TMidiTrackState m_track;          // the conversion's per-track state
    // The conversion's measures: it appends none past the limit (events
    // beyond it are left out) and notes the last one an event reached.
    int m_barLimit = MAX_BARS;
    int m_furthestBar = 0;

private:
    // Turns the record into the end-of-track event that ends a cut track.
    bool EndTrack (TMIDIEvent& event);
    // The length and data of a meta or system-exclusive event.
    bool ReadDataBlock (TMIDIEvent& event);
    // Adds a delta of file ticks, rescaled with the remainder carried.
    void AddDelta (TMIDIEvent& event, std::uint32_t delta) const;

    std::vector<std::uint8_t> m_data;
};
