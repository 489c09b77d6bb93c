#include "model/items/CTrackBinary.h"

#include "model/items/CBinStream.h"
#include "model/items/CTrack.h"
#include "model/items/FileVersion.h"
#include "model/items/OldRecordReading.h"
#include "render/InstrumentList.h"
#include "render/TextHelpers.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr std::uint32_t TAG_TRAK = CBinStream::MakeTag ('T', 'R', 'A', 'K');
    constexpr int STORED_NAME_BYTES = 32;
    constexpr int NUM_STORED_DRUM_PARTS = 16;
    constexpr int ARTICULATION_RECORD_BYTES = 24;
    constexpr int ARTICULATION_SLOT_BYTE = 15;
    // An articulation record holds the byte fields of a playback record
    // (the slot its last one), then its four 16-bit values.
    constexpr int ARTICULATION_HEAD_BYTES = 16;

    // The old drum head codes in the current list.
    constexpr std::int16_t OLD_DRUM_HEADS[] = { 0, 1, 2, 4, 4, 10, 3, 3, 11, 11, 12, 12, 13, 13, 14, 14 };

    // A stored name: 8-bit text whose "," is the line break, as UTF-8.
    void ReadTrackName (CBinStream& stream, char (&name)[CTrack::NAME_SIZE])
    {
        std::memset (name, 0, sizeof (name));
        stream.ReadChars (name, STORED_NAME_BYTES);
        name[STORED_NAME_BYTES] = 0;
        std::replace (name, name + STORED_NAME_BYTES, ',', '\\');
        AnsiToUtf8 (name, CTrack::NAME_SIZE);
    }

    // A stored articulation record as a playback record: the head bytes as
    // they are, the four big-endian values into the four 16-bit fields.
    TPlayback ConvertArticulationRecord (const std::uint8_t (&record)[ARTICULATION_RECORD_BYTES])
    {
        TPlayback entry {};
        std::memcpy (&entry, record, ARTICULATION_HEAD_BYTES);
        const auto value = [&record] (int at) {
            return static_cast<std::int16_t> ((record[at] << 8) | record[at + 1]);
        };
        entry.m_attackFromValue = value (ARTICULATION_HEAD_BYTES);
        entry.m_attackToValue = value (ARTICULATION_HEAD_BYTES + 2);
        entry.m_durValue = value (ARTICULATION_HEAD_BYTES + 4);
        entry.m_velValue = value (ARTICULATION_HEAD_BYTES + 6);
        return entry;
    }

    // The voices' stem directions, then the stored drum parts field by
    // field: staff positions, old head codes, pitches, voices.
    void ReadStemsAndDrumParts (CBinStream& stream, CTrack& t)
    {
        for (std::int32_t& stem : t.m_stemDirection)
            stem = stream.ReadByte();
        for (int i = 0; i < NUM_STORED_DRUM_PARTS; ++i)
            t.m_drumMap[i].staffPos = static_cast<std::int8_t> (stream.ReadByte());
        for (int i = 0; i < NUM_STORED_DRUM_PARTS; ++i)
        {
            const int head = stream.ReadByte();
            t.m_drumMap[i].head = head < static_cast<int> (std::size (OLD_DRUM_HEADS)) ? OLD_DRUM_HEADS[head] : 0;
        }
        for (int i = 0; i < NUM_STORED_DRUM_PARTS; ++i)
            t.m_drumMap[i].pitch = static_cast<std::int8_t> (stream.ReadByte());
        for (int i = 0; i < NUM_STORED_DRUM_PARTS; ++i)
            t.m_drumMap[i].voice = static_cast<std::int8_t> (stream.ReadByte());
    }

    // Bits 0 .. count - 1 from one flag byte each.
    std::uint8_t ReadFlagBits (CBinStream& stream, int count)
    {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < count; ++bit)
            if (stream.ReadBool())
                bits = static_cast<std::uint8_t> (bits | (1 << bit));
        return bits;
    }
}

// The frame, then the parts of the record in file order.
void CTrackBinary::Read (CScore* score, CBinStream& stream)
{
    m_track.Initialize (score, m_track.m_number);
    bool framed = false;
    if (gFileVersion >= 1024 || gFileVersion == 921)
    {
        stream.EndChunk();
        framed = stream.ReadTag() == TAG_TRAK;
        if (framed)
            stream.OpenChunk (0);
    }
    ReadHeading (stream);
    ReadStaff (stream);
    ReadVoices (stream);
    ReadNewerParts (stream);
    if (framed)
        stream.EndChunk();
    CompleteFromTables();
}

// The picture of the instrument the name and first program suggest; a drum
// track keeps its sixteen stored parts in staff order, any other takes its
// device's standard kit.
void CTrackBinary::CompleteFromTables()
{
    CTrack& t = m_track;
    t.m_imageIndex = FindInstrumentByName (juce::String::fromUTF8 (t.m_name, (int) strnlen (t.m_name, CTrack::NAME_SIZE)),
                                           t.GetVoiceProgram (0), -1);
    if (t.m_trackType == CTrack::TYPE_DRUM)
        t.SortDrumMap (NUM_STORED_DRUM_PARTS);
    else
        t.InitDrumMap();
    t.m_length = CTrack::RECORD_SIZE;
}

// Files before 1026 name each voice's patch only: its sound is found by that
// name on the voice's port and library.
void CTrackBinary::LookUpVoiceSounds()
{
    if (gVoiceSoundLookup == nullptr)
        return;
    CTrack& t = m_track;
    for (int v = 0; v < CTrack::NUM_VOICES; ++v)
    {
        const juce::String name = juce::String::fromUTF8 (t.m_voiceNames[v], (int) strnlen (t.m_voiceNames[v], CTrack::NAME_SIZE));
        TSoundId sound {};
        if (name.isNotEmpty() && gVoiceSoundLookup (t.m_voices[v].deviceId, t.m_voices[v].libraryIndex, name, sound))
            t.m_voiceSounds[v] = sound;
    }
}

// Library indexes past the old limit were never libraries; the name decides.
void CTrackBinary::RestoreVoicesByName()
{
    constexpr int MAX_LIBRARY_INDEX = 1000;
    CTrack& t = m_track;
    for (int v = 0; v < CTrack::NUM_VOICES; ++v)
    {
        char* field = t.m_voiceNames[v];
        const auto length = strnlen (field, CTrack::NAME_SIZE - 1);
        if (length == 0)
            continue;
        if (t.m_voices[v].libraryIndex > MAX_LIBRARY_INDEX)
            t.m_voices[v].libraryIndex = 0;
        std::fill (field + length, field + CTrack::NAME_SIZE, '\0');
    }
    LookUpVoiceSounds();
}

// Names and offsets, display bytes, the seven flags and the kind.
void CTrackBinary::ReadHeading (CBinStream& stream)
{
    CTrack& t = m_track;
    ReadTrackName (stream, t.m_name);
    ReadTrackName (stream, t.m_abbr);
    t.m_nameHOffset = stream.ReadCoord() + 25;
    t.m_nameVOffset = stream.ReadCoord() - 75;
    t.m_abbrHOffset = stream.ReadCoord() + 25;
    t.m_abbrVOffset = stream.ReadCoord() - 75;
    stream.ReadBytes (t.m_spare32, 2);
    t.m_flags = ReadFlagBits (stream, 7);
    stream.ReadByte();
    t.m_sourceBus = 0;
    t.m_groupBus = -1;
    t.m_viewFlags = static_cast<std::uint8_t> ((t.m_viewFlags & ~0x01) | (stream.ReadBool() ? 1 : 0));
    t.m_numVoices = static_cast<std::uint8_t> (std::min<int> (stream.ReadByte(), CTrack::NUM_VOICES));
    const int kind = stream.ReadByte();
    t.m_trackType = kind == 1 ? CTrack::TYPE_DRUM : kind == 2 ? CTrack::TYPE_TABLATURE : kind;
    t.m_ksEnharmonic = stream.ReadByte();
    if ((gFileVersion < 1040 || (gFileVersion == 1040 && gBinaryRelease < 21)) && (t.m_ksEnharmonic & 1) != 0)
        t.m_ksEnharmonic |= 2;
}

// The transposition, range, clef, key and staff scale, stored alike in the
// current and the old Mac track records.
void CTrackBinary::ReadPitchAndScale (CBinStream& stream)
{
    CTrack& t = m_track;
    t.m_spare40 = static_cast<std::int8_t> (stream.ReadByte());
    t.m_transposeSteps = static_cast<std::int8_t> (stream.ReadByte());
    t.m_rangeHigh = stream.ReadByte();
    t.m_rangeLow = stream.ReadByte();
    t.m_clef = stream.ReadByte();
    t.m_transposeClef = stream.ReadByte();
    t.m_key = static_cast<std::int8_t> (stream.ReadByte());
    const int scale = stream.ReadByte();
    t.m_scalePct = static_cast<std::uint8_t> (scale);
    t.m_staffSize = static_cast<std::uint8_t> (scale * 24 / 100);
}

// The transposition, clef and key, the staff's size and drawing flags, the
// strings and the line map.
void CTrackBinary::ReadStaff (CBinStream& stream)
{
    CTrack& t = m_track;
    ReadPitchAndScale (stream);
    t.m_staffFlags = ReadFlagBits (stream, 8);
    t.m_capo = stream.ReadByte();
    t.m_numStrings = static_cast<std::uint8_t> (std::min<int> (stream.ReadByte(), CTrack::MAX_STRINGS));
    t.m_lineMap = static_cast<std::uint16_t> (stream.ReadShort());
    stream.ReadBytes (t.m_tunings, CTrack::MAX_STRINGS);
}

// Eight voices of 16 bytes, the stems, sixteen drum parts by field.
void CTrackBinary::ReadVoices (CBinStream& stream)
{
    CTrack& t = m_track;
    for (TTrackVoice& voice : t.m_voices)
    {
        stream.ReadShort();
        voice.deviceId = stream.ReadShort();
        stream.ReadByte();
        voice.channel = static_cast<std::uint8_t> (stream.ReadByte() & 0x0F);
        voice.volume = static_cast<std::int8_t> (stream.ReadByte());
        voice.pitch = static_cast<std::int8_t> (stream.ReadByte());
        voice.pan = static_cast<std::int8_t> (stream.ReadByte() + 64);
        for (int i = 0; i < 3; ++i)
            stream.ReadByte();
        voice.patchId = stream.ReadLong();
    }
    if (t.m_voices[0].volume == -1)
        t.m_voices[0].volume = 96;
    ReadStemsAndDrumParts (stream, t);
    std::memset (t.m_voiceNames, 0, sizeof (t.m_voiceNames));
    ResetSoundMap (t.m_articulationMap, false);
    ResetSoundMap (t.m_expressionMap, true);
}

namespace
{
    constexpr int MAC_KIND_DRUM = 1;
    constexpr int MAC_KIND_TABLATURE = 2;
    constexpr std::uint8_t MAC_KEPT_VIEW_FLAGS = 0x19;   // bits 0, 3 and 4

    // A Mac name: 32 bytes of 8-bit text up to its first zero, as UTF-8.
    void ReadMacName (CBinStream& stream, char (&name)[CTrack::NAME_SIZE])
    {
        std::memset (name, 0, sizeof (name));
        stream.ReadChars (name, STORED_NAME_BYTES);
        name[STORED_NAME_BYTES] = 0;
        AnsiToUtf8 (name, CTrack::NAME_SIZE);
    }
}

// The Mac record field by field, in file order.
void CTrackBinary::ReadMacRecord (CScore* score, CBinStream& stream)
{
    CTrack& t = m_track;
    t.Initialize (score, t.m_number);
    stream.ReadShort();
    stream.ReadShort();
    stream.ReadByte();
    t.m_scalePct = stream.ReadByte();
    t.m_number = stream.ReadShort();
    stream.ReadShort();
    ReadMacName (stream, t.m_name);
    ReadMacName (stream, t.m_abbr);
    t.m_nameHOffset = stream.ReadShort() + 25;
    t.m_nameVOffset = stream.ReadShort() - 75;
    t.m_abbrHOffset = stream.ReadShort() + 25;
    t.m_abbrVOffset = stream.ReadShort() - 75;
    stream.ReadBytes (t.m_spare32, 2);
    t.m_flags = ReverseBitOrder (stream.ReadByte());
    const int kind = stream.ReadByte();
    t.m_trackType = (kind & 7) == MAC_KIND_DRUM ? CTrack::TYPE_DRUM : (kind & 7) == MAC_KIND_TABLATURE ? CTrack::TYPE_TABLATURE : 0;
    t.m_numVoices = static_cast<std::uint8_t> (std::min<int> ((kind >> 3) & 0x0F, CTrack::NUM_VOICES));
    t.m_viewFlags &= MAC_KEPT_VIEW_FLAGS;

    ReadPitchAndScale (stream);
    t.m_staffFlags = ReverseBitOrder (stream.ReadByte());
    const int strings = stream.ReadByte();
    t.m_numStrings = static_cast<std::uint8_t> (std::min<int> (strings & 0x0F, CTrack::MAX_STRINGS));
    t.m_capo = static_cast<std::uint8_t> (strings >> 4);
    t.m_staffFlags2 = 0;
    t.m_lineMap = static_cast<std::uint16_t> (stream.ReadShort());
    stream.ReadBytes (t.m_tunings, CTrack::MAX_STRINGS);

    for (TTrackVoice& voice : t.m_voices)
    {
        stream.ReadShort();
        voice.deviceId = stream.ReadShort() & 0xFF;
        stream.ReadByte();
        voice.channel = static_cast<std::uint8_t> (stream.ReadByte() & 0x0F);
        stream.ReadByte();
        voice.volume = static_cast<std::int8_t> (stream.ReadByte());
        voice.pitch = static_cast<std::int8_t> (stream.ReadByte());
        voice.pan = static_cast<std::int8_t> (stream.ReadByte() + 64);
        voice.patchId = -256 + (stream.ReadLong() & 0xFF);
    }
    if (t.m_voices[0].volume == -1)
        t.m_voices[0].volume = 96;
    ReadStemsAndDrumParts (stream, t);
    for (int i = 0; i < 16; ++i)
        stream.ReadByte();
    std::memset (t.m_voiceNames, 0, sizeof (t.m_voiceNames));
    t.m_length = CTrack::RECORD_SIZE;
}

// Voice names from 1024, articulation records from 1026, the unique id from 1280.
void CTrackBinary::ReadNewerParts (CBinStream& stream)
{
    CTrack& t = m_track;
    if (gFileVersion < 1024)
        return;
    for (char (&name)[CTrack::NAME_SIZE] : t.m_voiceNames)
        stream.ReadPString (name, CTrack::NAME_SIZE);
    stream.ReadShort();
    stream.ReadShort();
    if (gFileVersion < 1026)
        LookUpVoiceSounds();
    else
    {
        t.m_articulationMap.m_header = stream.ReadShort();
        const int count = std::max<int> (0, stream.ReadShort());
        const bool kept = gFileVersion > 1026 || gBinaryRelease > 5;
        for (int i = 0; i < count && ! stream.IsAtEnd(); ++i)
        {
            std::uint8_t record[ARTICULATION_RECORD_BYTES] = {};
            stream.ReadBytes (record, ARTICULATION_RECORD_BYTES);
            const int slot = record[ARTICULATION_SLOT_BYTE];
            // A slot outside the table is passed over.
            if (! kept || slot >= TSoundMap::NUM_ENTRIES)
                continue;
            t.m_articulationMap.m_entries[slot] = ConvertArticulationRecord (record);
        }
    }
    if (gFileVersion >= 1280)
    {
        t.m_viewFlags = static_cast<std::uint8_t> ((t.m_viewFlags & ~0x04) | (stream.ReadBool() ? 0x04 : 0));
        stream.ReadByte();
        t.m_uniqueId = stream.ReadShort();
    }
}
