#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builds the bytes of a Standard MIDI File for tests: tracks of events
// with their deltas, and the file of a header and its track chunks.
struct TMidiTrackBytes
{
    std::vector<std::uint8_t> bytes;

    // A variable-length quantity.
    TMidiTrackBytes& VarLen (std::uint32_t value)
    {
        std::uint8_t groups[5];
        int n = 0;
        do
        {
            groups[n++] = static_cast<std::uint8_t> (value & 0x7F);
            value >>= 7;
        } while (value != 0);
        while (n > 0)
        {
            --n;
            bytes.push_back (static_cast<std::uint8_t> (groups[n] | (n > 0 ? 0x80 : 0)));
        }
        return *this;
    }
    // A delta and the event's bytes as given (no running status added).
    TMidiTrackBytes& Event (std::uint32_t delta, std::initializer_list<int> data)
    {
        VarLen (delta);
        for (int b : data)
            bytes.push_back (static_cast<std::uint8_t> (b));
        return *this;
    }
    // Bytes as given, without a delta before them.
    TMidiTrackBytes& Raw (std::initializer_list<int> data)
    {
        for (int b : data)
            bytes.push_back (static_cast<std::uint8_t> (b));
        return *this;
    }
    // The events of another track after these.
    TMidiTrackBytes& Append (const TMidiTrackBytes& other)
    {
        bytes.insert (bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
    // A meta event of raw data bytes.
    TMidiTrackBytes& Meta (std::uint32_t delta, int type, const std::vector<std::uint8_t>& data)
    {
        VarLen (delta);
        bytes.push_back (0xFF);
        bytes.push_back (static_cast<std::uint8_t> (type));
        VarLen (static_cast<std::uint32_t> (data.size()));
        bytes.insert (bytes.end(), data.begin(), data.end());
        return *this;
    }
    // A text meta event.
    TMidiTrackBytes& Text (std::uint32_t delta, int type, const std::string& text)
    {
        return Meta (delta, type, std::vector<std::uint8_t> (text.begin(), text.end()));
    }
    TMidiTrackBytes& NoteOn (std::uint32_t delta, int channel, int pitch, int velocity = 100)
    {
        return Event (delta, { 0x90 | channel, pitch, velocity });
    }
    TMidiTrackBytes& NoteOff (std::uint32_t delta, int channel, int pitch)
    {
        return Event (delta, { 0x80 | channel, pitch, 0 });
    }
    TMidiTrackBytes& End (std::uint32_t delta = 0) { return Event (delta, { 0xFF, 0x2F, 0x00 }); }
};

// A file: "MThd" (header length 6 unless given, extra header bytes zero),
// then an "MTrk" chunk per track with its true length.
inline std::vector<std::uint8_t> MidiFileBytes (int format, int division, const std::vector<TMidiTrackBytes>& tracks,
                                                int headerLength = 6, int declaredTracks = -1)
{
    std::vector<std::uint8_t> out { 'M', 'T', 'h', 'd' };
    auto big = [&out] (std::uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            out.push_back (static_cast<std::uint8_t> (v >> (8 * i)));
    };
    big (static_cast<std::uint32_t> (headerLength), 4);
    big (static_cast<std::uint32_t> (format), 2);
    big (static_cast<std::uint32_t> (declaredTracks >= 0 ? declaredTracks : static_cast<int> (tracks.size())), 2);
    big (static_cast<std::uint32_t> (division), 2);
    for (int i = 6; i < headerLength; ++i)
        out.push_back (0);
    for (const auto& track : tracks)
    {
        out.insert (out.end(), { 'M', 'T', 'r', 'k' });
        big (static_cast<std::uint32_t> (track.bytes.size()), 4);
        out.insert (out.end(), track.bytes.begin(), track.bytes.end());
    }
    return out;
}
