// The track: defaults, track colours, the drum map order, copies with their
// own item buffers, solo and mute, and the field accessors.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "render/FontTable.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace RawItems;

namespace
{
    class TrackTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override
        {
            gStandardKitLookup = nullptr;
            ResetProgramGlobals();
        }

        // A track with defaults.
        static CTrack NewTrack()
        {
            CTrack track;
            track.SetDefaults (nullptr);
            return track;
        }
    };
}

TEST_F (TrackTest, SetDefaultsGivesTheTableValues)
{
    const CTrack track = NewTrack();
    struct TCase
    {
        const char* field;
        int value;
        int expected;
    };
    const TCase cases[] = {
        { "length", track.m_length, 11488 },
        { "type", track.m_type, TRACK_OBJ },
        { "uniqueId", track.m_uniqueId, -1 },
        { "flags", track.m_flags, 0x11 },
        { "viewFlags", track.m_viewFlags, 0x10 },
        { "numVoices", track.m_numVoices, 4 },
        { "trackListHeight", track.m_trackListHeight, 44 },
        { "staffSize", track.m_staffSize, 24 },
        { "staffFlags", track.m_staffFlags, 0x3F },
        { "staffFlags2", track.m_staffFlags2, 0x06 },
        { "lineMap", track.m_lineMap, 0x7C0 },
        { "rangeHigh", track.m_rangeHigh, 127 },
        { "rangeLow", track.m_rangeLow, 0 },
        { "groupBus", track.m_groupBus, -1 },
        { "volumeController", track.m_volumeController, -1 },
        { "voice pan", track.m_voices[7].pan, 64 },
        { "voice volume", track.m_voices[7].volume, -1 },
        { "voice reverb", track.m_voices[0].reverb, -1 },
        { "voice chorus", track.m_voices[0].chorus, -1 },
        { "voice expression", track.m_voices[0].expression, -1 },
        { "voice modulation", track.m_voices[0].modulation, -1 },
        { "voice patch", track.m_voices[3].patchId, -1 },
        { "voice plug-in", track.m_voices[3].pluginIndex, -1 },
        { "dynamic 0", track.m_dynamicValues[0], 30 },
        { "dynamic 9", track.m_dynamicValues[9], 120 },
        { "dynamic 10", track.m_dynamicValues[10], 110 },
        { "dynamic 15", track.m_dynamicValues[15], 110 },
        { "articulation 5 end offset", track.m_articulationMap.m_entries[5].m_offsetClock[1], -10 },
        { "expression 5 end offset", track.m_expressionMap.m_entries[5].m_offsetClock[1], 0 },
        { "technique font 6 size", track.m_techniqueFonts[6].m_size, gTextFont.m_size },
        { "technique font 0 size", track.m_techniqueFonts[0].m_size, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.value, c.expected) << c.field;

    const char* techniques[] = { "marcato", "staccato", "arco", "pizz", "legato", "slur", "" };
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ (track.m_techniqueNames[i], techniques[i]) << i;
    // No kit: every drum part holds pitch 60.
    for (const TDrumPart& part : track.m_drumMap)
        EXPECT_EQ (part.pitch, 60);
}

TEST_F (TrackTest, TracksOneToThirteenTakeTheColoursInTurn)
{
    const int expected[13] = { 64, 66, 67, 68, 69, 70, 72, 73, 75, 76, 77, 78, 64 };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (NewTrack().GetColor(), expected[i]) << "track " << i + 1;
}

TEST_F (TrackTest, SortDrumMapPutsStaffOrderFirstAndDropsALaterDuplicate)
{
    // Kit order: 38, 99 (not in the staff order), 36, 38 again, 42.
    gStandardKitLookup = [] (const CTrack&, TDrumKitNote* out, int) {
        const TDrumKitNote kit[] = { { 38, 1, 1, 0 }, { 99, 2, 2, 0 }, { 36, 3, -6, 1 }, { 38, 4, 4, 0 }, { 42, 5, 5, 0 } };
        std::copy (std::begin (kit), std::end (kit), out);
        return 5;
    };
    const CTrack track = NewTrack();
    const int pitches[] = { 36, 38, 42, 99, 60, 60 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (track.m_drumMap[i].pitch, pitches[i]) << i;
    EXPECT_EQ (track.m_drumMap[0].staffPos, -6);
    EXPECT_EQ (track.m_drumMap[0].voice, 1);
    EXPECT_EQ (track.m_drumMap[1].head, 1);   // the first 38 wins
    EXPECT_EQ (track.m_drumMap[47].pitch, 60);
}

TEST_F (TrackTest, CopiesHaveIndependentItemBuffers)
{
    CTrack original = NewTrack();
    for (int i = 0; i < 3; ++i)
        original.InsertTrkBar (i, nullptr);
    Fill (*original.GetTrkBar (1)->GetItems(), { Rest (0, 0, 1) });
    std::strcpy (original.m_name, "Flute");

    CTrack copy (original);
    CItemArray& copied = *copy.GetTrkBar (1)->GetItems();
    ASSERT_NE (&copied, original.GetTrkBar (1)->GetItems());
    Records (copied)[0]->m_clock = 480;
    std::strcpy (copy.m_name, "Oboe");
    EXPECT_EQ (Records (*original.GetTrkBar (1)->GetItems())[0]->m_clock, 0);
    EXPECT_STREQ (original.m_name, "Flute");

    // CopyTo keeps the target's number and last bit; its buffers are its own.
    CTrack target = NewTrack();
    target.m_number = 6;
    target.SetLastElement (true);
    ASSERT_TRUE (original.CopyTo (target));
    EXPECT_EQ (target.m_number, 6);
    EXPECT_TRUE (target.IsLastElement());
    EXPECT_EQ (target.GetNumTrkBars(), 3);
    Records (*target.GetTrkBar (1)->GetItems())[0]->m_clock = 960;
    EXPECT_EQ (Records (*original.GetTrkBar (1)->GetItems())[0]->m_clock, 0);

    // Removing a track-bar frees it; the others stay.
    original.RemoveTrkBar (0);
    EXPECT_EQ (original.GetNumTrkBars(), 2);
    EXPECT_EQ (original.GetTrkBar (2), nullptr);
}
