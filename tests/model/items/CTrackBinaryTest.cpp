// The track record of the binary score files, built byte by byte: names,
// kind, staff, voices, drum parts and, by version, voice names and the
// articulation records (slots outside the table passed over); then the
// picture, the drum map and the voices' sounds from the tables.
#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackBinary.h"
#include "model/items/FileVersion.h"
#include "render/InstrumentTable.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{
    // A stored 32-byte name.
    void StoredName (TBigEndianBytes& b, const std::string& name)
    {
        for (int i = 0; i < 32; ++i)
            b.Byte (i < static_cast<int> (name.size()) ? static_cast<std::uint8_t> (name[static_cast<std::size_t> (i)]) : 0);
    }

    // What the record holds beyond its fixed fields.
    struct TRecordShape
    {
        int kind = 0;
        std::initializer_list<int> slots = {};
        const char* name = "Violin, solo";
        int version = 1100;      // from 1026 the articulation records follow
    };

    // A "TRAK" record: voices on port 1 with programs 0-7 (program 40 on
    // the first voice when asked), sixteen drum parts of pitch 0-15, the
    // first voice named "Lead" and articulation records naming the given
    // slots, each with the bytes 12 34 first and the values 10, -10, 50, 100.
    TBigEndianBytes TrackRecord (const TRecordShape& shape, int firstProgram = 0)
    {
        TBigEndianBytes body;
        StoredName (body, shape.name);
        StoredName (body, "Vln.\xE9");
        body.Short (0).Short (0).Short (24).Short (24).Byte (0).Byte (0);
        body.Byte (1).Byte (0).Byte (1).Byte (0).Byte (1).Byte (0).Byte (0).Byte (0);   // seven flags, skipped
        body.Byte (1).Byte (2).Byte (shape.kind).Byte (1);
        body.Byte (0).Byte (0xFE).Byte (80).Byte (40).Byte (0).Byte (0).Byte (2).Byte (100);
        body.Byte (1).Byte (1).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0);
        body.Byte (0).Byte (6).Short (0x07C0);
        for (int i = 0; i < 8; ++i)
            body.Byte (40 + 5 * i);
        for (int voice = 0; voice < 8; ++voice)
            body.Short (0).Short (1).Byte (0).Byte (voice).Byte (voice == 0 ? 0xFF : 100).Byte (0).Byte (0)
                .Byte (0).Byte (0).Byte (0).Long (voice == 0 ? firstProgram : voice);
        for (int voice = 0; voice < 8; ++voice)
            body.Byte (voice % 3);
        for (int field = 0; field < 4; ++field)
            for (int part = 0; part < 16; ++part)
                body.Byte (field == 1 ? (part == 0 ? 5 : 15) : part);
        for (int voice = 0; voice < 8; ++voice)
            body.Byte (voice == 0 ? 4 : 0).Text (voice == 0 ? "Lead" : "").Byte (0);
        body.Short (0).Short (0);
        if (shape.version >= 1026)
        {
            body.Short (7).Short (static_cast<int> (shape.slots.size()));
            for (const int slot : shape.slots)
            {
                body.Byte (0x12).Byte (0x34);
                for (int i = 2; i < 16; ++i)
                    body.Byte (i == 15 ? slot : 0);
                body.Short (10).Short (-10).Short (50).Short (100);
            }
        }
        TBigEndianBytes record;
        record.Text ("TRAK").Long (static_cast<int> (body.bytes.size()));
        return record.Append (body);
    }

    // A device kit of a snare and a bass drum, answered for any track.
    int TwoDrumKit (const CTrack&, TDrumKitNote* out, int max)
    {
        const TDrumKitNote kit[] = { { 38, 1, 2, 0 }, { 36, 0, -4, 1 } };
        const int count = std::min (max, 2);
        std::copy (kit, kit + count, out);
        return count;
    }

    // The sound 7, 7, ... of a patch named "Lead" on port 1, library 0.
    bool LeadSound (int port, int library, const juce::String& name, TSoundId& out)
    {
        if (port != 1 || library != 0 || name != "Lead")
            return false;
        std::fill (std::begin (out.values), std::end (out.values), std::int16_t { 7 });
        return true;
    }

    class TrackBinaryTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A track read from the record, and the byte behind the record.
        static std::unique_ptr<CTrack> Read (const TBigEndianBytes& record, int& after, int version = 1100)
        {
            BeginBinaryRead (version, 0, false);
            TBigEndianBytes bytes = record;
            bytes.Byte (0x5A);
            auto stream = bytes.MakeStream();
            auto track = std::make_unique<CTrack>();
            track->SetDefaults (nullptr);
            CTrackBinary (*track).Read (nullptr, *stream);
            after = stream->ReadByte();
            return track;
        }
    };
}

// The fields of the record: a "," in a name becomes a backslash, 8-bit
// text UTF-8, kind 1 a drum track (and 5 stays 5), the staff size from the
// scale, the first voice's unset volume 96, pans centred on 64, the voice
// names; the articulation record of slot 40 lands there with its head bytes
// as stored and its four values in the playback record's 16-bit fields,
// one naming a slot past the table is passed over. A drum track keeps its
// stored parts (old heads in the current list); any other takes its
// device's kit, in staff order.
TEST_F (TrackBinaryTest, TrackRecord)
{
    gStandardKitLookup = TwoDrumKit;
    struct TCase
    {
        int kind;
        int trackType;
        int pitches[3];     // drum parts 0-2
    };
    const TCase cases[] = {
        { 1, CTrack::TYPE_DRUM, { 0, 1, 2 } },
        { 2, CTrack::TYPE_TABLATURE, { 36, 38, 60 } },
        { 5, 5, { 36, 38, 60 } },
    };
    for (const TCase& c : cases)
    {
        int after = 0;
        auto track = Read (TrackRecord ({ c.kind, { 40, 200 } }), after);
        EXPECT_EQ (track->m_trackType, c.trackType) << c.kind;
        EXPECT_EQ (after, 0x5A);
        EXPECT_STREQ (track->m_name, "Violin\\ solo");
        EXPECT_STREQ (track->m_abbr, "Vln.\xC3\xA9");
        EXPECT_EQ (track->m_nameHOffset, 25);
        EXPECT_EQ (track->m_abbrVOffset, 100 - 75);
        EXPECT_EQ (track->m_flags, CTrack::SHOW_NAME | CTrack::SHOW_VOICES | CTrack::PLAY);
        EXPECT_EQ (track->m_numVoices, 2);
        EXPECT_EQ (track->m_transposeSteps, -2);
        EXPECT_EQ (track->m_key, 2);
        EXPECT_EQ (track->m_staffSize, 24);
        EXPECT_EQ (track->m_staffFlags, 0x03);
        EXPECT_EQ (track->m_numStrings, 6);
        EXPECT_EQ (track->m_lineMap, 0x07C0);
        EXPECT_EQ (track->m_tunings[1], 45);
        EXPECT_EQ (track->m_voices[0].volume, 96);
        EXPECT_EQ (track->m_voices[1].volume, 100);
        EXPECT_EQ (track->m_voices[3].channel, 3);
        EXPECT_EQ (track->m_voices[2].pan, 64);
        EXPECT_EQ (track->m_voices[5].patchId, 5);
        EXPECT_EQ (track->m_stemDirection[2], 2);
        for (int part = 0; part < 3; ++part)
            EXPECT_EQ (track->m_drumMap[part].pitch, c.pitches[part]) << c.kind << " " << part;
        if (c.trackType == CTrack::TYPE_DRUM)
        {
            EXPECT_EQ (track->m_drumMap[0].head, 10);
            EXPECT_EQ (track->m_drumMap[1].head, 14);
            EXPECT_EQ (track->m_drumMap[15].pitch, 15);
            EXPECT_EQ (track->m_drumMap[16].pitch, 60);
        }
        else
        {
            EXPECT_EQ (track->m_drumMap[0].staffPos, -4);
            EXPECT_EQ (track->m_drumMap[1].head, 1);
        }
        EXPECT_STREQ (track->m_voiceNames[0], "Lead");
        EXPECT_STREQ (track->m_voiceNames[1], "");
        const TPlayback& entry = track->m_articulationMap.m_entries[40];
        EXPECT_EQ (entry.m_flags, 0x12);
        EXPECT_EQ (entry.m_channel, 0x34);
        EXPECT_EQ (entry.m_index, 40);
        EXPECT_EQ (entry.m_keySwitchVel[0], 0);
        EXPECT_EQ (entry.m_attackFromValue, 10);
        EXPECT_EQ (entry.m_attackToValue, -10);
        EXPECT_EQ (entry.m_durValue, 50);
        EXPECT_EQ (entry.m_velValue, 100);
        EXPECT_EQ (track->m_length, CTrack::RECORD_SIZE);
    }
}

// The picture is the instrument table's row for the name and the first
// voice's program: "Violins" names the violin, an unknown name the row of
// the program. A file before 1026 finds each named voice's sound by its
// patch name on the voice's port; a later one leaves the sounds alone.
TEST_F (TrackBinaryTest, PictureAndVoiceSoundsComeFromTheTables)
{
    gVoiceSoundLookup = LeadSound;
    struct TCase
    {
        const char* name;
        int version;
        const char* picture;     // instrument name of the row
        int sound;               // voice 0's first sound value
    };
    const TCase cases[] = {
        { "Violins", 1025, "Violin", 7 },
        { "Zzyzx", 1025, "Classical Guitar", 7 },
        { "Violins", 1100, "Violin", 0 },
    };
    for (const TCase& c : cases)
    {
        int after = 0;
        auto track = Read (TrackRecord ({ 0, {}, c.name, c.version }, 24), after, c.version);
        EXPECT_EQ (after, 0x5A) << c.name;
        EXPECT_EQ (GetInstrumentName (track->m_imageIndex), c.picture) << c.name;
        EXPECT_EQ (track->m_voiceSounds[0].values[0], c.sound) << c.name << " " << c.version;
        EXPECT_EQ (track->m_voiceSounds[1].values[0], 0) << c.name;
    }
}

// After reading, a named voice's library index past 1000 becomes 0 and its
// sound is found by its name; stale bytes behind a name are zeroed; voices
// without a name keep their library and sound.
TEST_F (TrackBinaryTest, VoicesFoundByNameAfterReading)
{
    gVoiceSoundLookup = LeadSound;
    CTrack track;
    track.m_voices[0].deviceId = 1;
    track.m_voices[0].libraryIndex = 1234;
    std::strcpy (track.m_voiceNames[0], "Lead");
    track.m_voiceNames[0][10] = 'x';
    track.m_voices[1].deviceId = 1;
    track.m_voices[1].libraryIndex = 1234;
    CTrackBinary (track).RestoreVoicesByName();
    EXPECT_EQ (track.m_voices[0].libraryIndex, 0);
    EXPECT_EQ (track.m_voiceSounds[0].values[0], 7);
    EXPECT_EQ (track.m_voiceNames[0][10], 0);
    EXPECT_EQ (track.m_voices[1].libraryIndex, 1234);
    EXPECT_EQ (track.m_voiceSounds[1].values[0], 0);
}
