/*
 * Fills the score's existing tracks from the old track records, unpacking bit fields, limiting
 * counts to what a track can hold and recoding values whose meaning changed. ReadRecord finds the
 * track and ReadTrack resets it, then reads the fields strictly in file order, with helpers for
 * the names and voices. ReadTrack reports no failure itself; the base class tests after each
 * record whether the file ran out.
 */
#include "files/CPCTrackArray.h"

#include "files/CDataFile.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "render/TextHelpers.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr int STORED_NAME_BYTES = 32;
    constexpr int NAME_H_SHIFT = 25;
    constexpr int NAME_V_SHIFT = -75;
    constexpr int KIND_DRUM = 1;
    constexpr int KIND_TABLATURE = 2;
    constexpr int FIRST_VOICE_UNSET_VOLUME = -1;   // 255 as stored
    constexpr int FIRST_VOICE_VOLUME = 96;
    // Sets the upper 24 bits so that only the low byte of the stored program counts: 5 becomes
    // 0xFFFFFF05.
    constexpr std::int32_t PROGRAM_HIGH_BITS = static_cast<std::int32_t> (0xFFFFFF00u);
    constexpr int NUM_RECODED_HEADS = 16;
    // Indexed by the old head code, giving the present one: 5 becomes 10, and 6 and 7 both become
    // 3.
    constexpr std::int16_t OLD_DRUM_HEADS[] = { 0, 1, 2, 4, 4, 10, 3, 3, 11, 11, 12, 12, 13, 13, 14, 14 };

    // 32 bytes of 8-bit text up to the first zero, as UTF-8 in the 64-byte field.
    void ReadPCName (CDataFile& file, char (&name)[CTrack::NAME_SIZE])
    {
        std::memset (name, 0, sizeof (name));
        file.ReadBytes (name, STORED_NAME_BYTES);
        // A name that fills all 32 bytes has no zero of its own, so one must follow it before the
        // conversion.
        name[STORED_NAME_BYTES] = 0;
        AnsiToUtf8 (name, CTrack::NAME_SIZE);
    }

    // Eight voices of 14 bytes.
    void ReadPCVoices (CTrack& t, CDataFile& file)
    {
        for (TTrackVoice& voice : t.m_voices)
        {
            file.ReadShort();
            voice.deviceId = file.ReadShort() & 0xFF;
            file.ReadByte();
            voice.channel = static_cast<std::uint8_t> (file.ReadByte() & 0x0F);
            file.ReadByte();
            voice.volume = static_cast<std::int8_t> (file.ReadByte());
            voice.pitch = static_cast<std::int8_t> (file.ReadByte());
            // Moves a pan centred on 0 to one centred on 64: -64 becomes 0 and 63 becomes 127.
            voice.pan = static_cast<std::int8_t> (file.ReadByte() + 64);
            voice.patchId = file.ReadLong() | PROGRAM_HIGH_BITS;
        }
        // The volume was read as a signed byte, so 255 arrives as -1. Only the first voice is
        // replaced; the others keep -1.
        if (t.m_voices[0].volume == FIRST_VOICE_UNSET_VOLUME)
            t.m_voices[0].volume = FIRST_VOICE_VOLUME;
    }
}

// The structure's tracks.
int CPCTrackArray::GetNumElements() const { return m_score.GetNumTracks(); }

// Track i, keeping its number.
bool CPCTrackArray::ReadRecord (CDataFile& file, int index)
{
    CTrack* track = m_score.GetTrack (index);
    if (track == nullptr)
        return false;
    ReadTrack (m_score, *track, file);
    return true;
}

// The record in file order.
void CPCTrackArray::ReadTrack (CScore& score, CTrack& t, CDataFile& file)
{
    // Held across the reset and stored again at the end; the number in the file is not used.
    const int number = t.m_number;
    t.Initialize (&score, number);
    file.ReadLong();
    file.ReadLong();   // the track's number in the old program
    ReadPCName (file, t.m_name);
    ReadPCName (file, t.m_abbr);
    t.m_nameHOffset = file.ReadShort() + NAME_H_SHIFT;
    t.m_nameVOffset = file.ReadShort() + NAME_V_SHIFT;
    t.m_abbrHOffset = file.ReadShort() + NAME_H_SHIFT;
    t.m_abbrVOffset = file.ReadShort() + NAME_V_SHIFT;
    file.ReadBytes (t.m_spare32, 2);
    // Only the upper byte is used: its top three bits are the type, bits 1 to 4 the voice count.
    // For example 0x28 gives type 1, a drum track, with 4 voices.
    const int kind = (file.ReadShort() >> 8) & 0xFF;
    const int type = (kind >> 5) & 7;
    t.m_trackType = type == KIND_DRUM ? CTrack::TYPE_DRUM : type == KIND_TABLATURE ? CTrack::TYPE_TABLATURE : 0;
    t.m_numVoices = static_cast<std::uint8_t> (std::min<int> ((kind >> 1) & 0x0F, CTrack::NUM_VOICES));

    t.m_spare40 = static_cast<std::int8_t> (file.ReadByte());
    t.m_transposeSteps = static_cast<std::int8_t> (file.ReadByte());
    t.m_rangeHigh = file.ReadByte();
    t.m_rangeLow = file.ReadByte();
    t.m_clef = static_cast<std::uint8_t> (ValidClefIndex (file.ReadByte()));
    t.m_transposeClef = static_cast<std::uint8_t> (ValidClefIndex (file.ReadByte()));
    // Made signed before the check, so that a stored 253 is tested as -3.
    t.m_key = static_cast<std::int8_t> (ValidKeyIndex (static_cast<std::int8_t> (file.ReadByte())));
    const int scale = file.ReadByte();
    t.m_scalePct = static_cast<std::uint8_t> (scale);
    // A percentage of 24, cut to a whole number: 75 gives 18 and 70 gives 16.
    t.m_staffSize = static_cast<std::uint8_t> (scale * 24 / 100);
    t.m_staffFlags = file.ReadByte();
    // Two values in one byte: 0x62 holds 6 strings in the upper half and capo 2 in the lower. The
    // string count is then limited to MAX_STRINGS.
    const int strings = file.ReadByte();
    t.m_capo = static_cast<std::uint8_t> (strings & 0x0F);
    t.m_numStrings = static_cast<std::uint8_t> (std::min<int> (strings >> 4, CTrack::MAX_STRINGS));
    t.m_lineMap = static_cast<std::uint16_t> (file.ReadShort());
    file.ReadBytes (t.m_tunings, CTrack::MAX_STRINGS);

    ReadPCVoices (t, file);
    for (std::int32_t& stem : t.m_stemDirection)
        stem = file.ReadByte();
    t.m_drumMap[0].pitch = file.ReadByte();
    t.m_drumMap[0].head = file.ReadByte();
    t.m_drumMap[0].staffPos = file.ReadByte();
    t.m_drumMap[0].voice = file.ReadByte();
    for (int i = 0; i < NUM_RECODED_HEADS; ++i)
    {
        // A code outside the table becomes head 0.
        const int head = t.m_drumMap[i].head;
        t.m_drumMap[i].head = head >= 0 && head < static_cast<int> (std::size (OLD_DRUM_HEADS)) ? OLD_DRUM_HEADS[head] : 0;
    }
    std::memset (t.m_voiceNames, 0, sizeof (t.m_voiceNames));
    file.ReadShort();
    file.ReadShort();
    // Only the lowest bit comes from the file, set for any value but 0; the other bits stay as the
    // reset left them.
    t.m_viewFlags = static_cast<std::uint8_t> ((t.m_viewFlags & ~0x01) | (file.ReadByte() != 0 ? 1 : 0));
    for (int i = 0; i < 3; ++i)
        file.ReadByte();
    file.ReadLong();
    t.m_number = static_cast<decltype (t.m_number)> (number);
    t.m_length = CTrack::RECORD_SIZE;
}
