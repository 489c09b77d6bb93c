// The track record of the binary score files, built byte by byte: names,
// kind, staff, voices, drum parts and, by version, voice names and the
// articulation records (slots outside the table passed over).
#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackBinary.h"
#include "model/items/FileVersion.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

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

    // A "TRAK" record of a version 1100 file: a drum kind byte of kind,
    // and articulation records naming the given slots.
    TBigEndianBytes TrackRecord (int kind, std::initializer_list<int> slots)
    {
        TBigEndianBytes body;
        StoredName (body, "Violin, solo");
        StoredName (body, "Vln.\xE9");
        body.Short (0).Short (0).Short (24).Short (24).Byte (0).Byte (0);
        body.Byte (1).Byte (0).Byte (1).Byte (0).Byte (1).Byte (0).Byte (0).Byte (0);   // seven flags, skipped
        body.Byte (1).Byte (2).Byte (kind).Byte (1);
        body.Byte (0).Byte (0xFE).Byte (80).Byte (40).Byte (0).Byte (0).Byte (2).Byte (100);
        body.Byte (1).Byte (1).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0);
        body.Byte (0).Byte (6).Short (0x07C0);
        for (int i = 0; i < 8; ++i)
            body.Byte (40 + 5 * i);
        for (int voice = 0; voice < 8; ++voice)
            body.Short (0).Short (1).Byte (0).Byte (voice).Byte (voice == 0 ? 0xFF : 100).Byte (0).Byte (0)
                .Byte (0).Byte (0).Byte (0).Long (voice);
        for (int voice = 0; voice < 8; ++voice)
            body.Byte (voice % 3);
        for (int field = 0; field < 4; ++field)
            for (int part = 0; part < 16; ++part)
                body.Byte (field == 1 ? (part == 0 ? 5 : 15) : part);
        for (int voice = 0; voice < 8; ++voice)
            body.Byte (voice == 0 ? 4 : 0).Text (voice == 0 ? "Lead" : "").Byte (0);
        body.Short (0).Short (0);
        body.Short (7).Short (static_cast<int> (slots.size()));
        for (const int slot : slots)
        {
            body.Byte (0x12).Byte (0x34);
            for (int i = 2; i < 24; ++i)
                body.Byte (i == 15 ? slot : 0);
        }
        TBigEndianBytes record;
        record.Text ("TRAK").Long (static_cast<int> (body.bytes.size()));
        return record.Append (body);
    }

    class TrackBinaryTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A track read from the record, and the byte behind the record.
        static std::unique_ptr<CTrack> Read (const TBigEndianBytes& record, int& after)
        {
            BeginBinaryRead (1100, 0, false);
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
// scale, the first voice's unset volume 96, pans centred on 64, old drum
// heads in the current list, the voice names; the articulation record of
// slot 40 lands there, one naming a slot past the table is passed over.
TEST_F (TrackBinaryTest, TrackRecord)
{
    struct TCase
    {
        int kind;
        int trackType;
    };
    for (const TCase& c : { TCase { 1, CTrack::TYPE_DRUM }, TCase { 2, CTrack::TYPE_TABLATURE }, TCase { 5, 5 } })
    {
        int after = 0;
        auto track = Read (TrackRecord (c.kind, { 40, 200 }), after);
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
        EXPECT_EQ (track->m_drumMap[0].head, 10);
        EXPECT_EQ (track->m_drumMap[1].head, 14);
        EXPECT_EQ (track->m_drumMap[3].pitch, 3);
        EXPECT_STREQ (track->m_voiceNames[0], "Lead");
        EXPECT_STREQ (track->m_voiceNames[1], "");
        const auto* entry = reinterpret_cast<const std::uint8_t*> (&track->m_articulationMap.m_entries[40]);
        EXPECT_EQ (entry[0], 0x34);
        EXPECT_EQ (entry[1], 0x12);
        EXPECT_EQ (track->m_length, CTrack::RECORD_SIZE);
    }
}
