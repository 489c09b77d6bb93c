// The playback record's "Playback" element, the sound-map defaults and the
// map from note marks to articulation entries.

#include "model/items/TSoundMap.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstring>

TEST (PlaybackTest, WritesIndexAlwaysAndOtherFieldsWhenSet)
{
    TPlayback p {};
    p.m_index = 3;
    juce::XmlElement bare ("Playback");
    p.WriteXml (bare);
    EXPECT_EQ (bare.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()), "<Playback index=\"3\"/>");

    // Negative values and 300, which does not fit in a byte, check that sign and width survive the
    // round trip.
    p.m_offsetClock[0] = -10;
    p.m_tremolo = -1;
    p.m_channel = 4;
    p.m_attackFromValue = -90;
    p.m_velValue = 300;
    p.m_bankIndex[1] = 7;
    juce::XmlElement full ("Playback");
    p.WriteXml (full);
    // Must start zeroed: fields that are zero in p get no attribute, and the byte comparison still
    // covers them.
    TPlayback back {};
    back.ReadXml (full);
    EXPECT_EQ (0, std::memcmp (&back, &p, sizeof (p)));
    EXPECT_EQ (full.getAttributeName (0), "index");
}

TEST (PlaybackTest, ReaderRules)
{
    auto xml = juce::parseXML ("<Playback voiceNumber=\"5\" channelNumber=\"2\" durValue=\"50\"/>");
    TPlayback p {};
    // Index and velocity amount are set beforehand to tell a kept field from a cleared one: 9
    // stays, 40 becomes 0.
    p.m_index = 9;
    p.m_velValue = 40;
    p.ReadXml (*xml);
    EXPECT_EQ (p.m_channel, 5);     // "voiceNumber" wins
    EXPECT_EQ (p.m_index, 9);       // kept without "index"
    EXPECT_EQ (p.m_durValue, 50);
    EXPECT_EQ (p.m_velValue, 0);    // missing gives 0
}

TEST (SoundMapTest, ResetGivesTheDefaultEntries)
{
    TSoundMap articulations;
    TSoundMap expressions;
    // Filled with a pattern so that the zeros checked in this map, such as the header, must come
    // from the reset.
    std::memset (&articulations, 0x55, sizeof (articulations));
    ResetSoundMap (articulations, false);
    ResetSoundMap (expressions, true);
    const TPlayback* a = articulations.m_entries;
    const TPlayback* e = expressions.m_entries;

    EXPECT_EQ (articulations.m_header, 0);
    // The flags are bits that go with the amounts: 4 with a velocity amount, 2 with a duration
    // amount, 6 = 4 + 2 with both, and 1 with the attack value of entry 23.
    EXPECT_EQ (e[0].m_flags, 4);
    EXPECT_EQ (e[0].m_velValue, 30);
    EXPECT_EQ (e[1].m_flags, 6);
    EXPECT_EQ (e[1].m_durValue, 50);
    EXPECT_EQ (e[1].m_velValue, 30);
    EXPECT_EQ (e[2].m_flags, 6);
    EXPECT_EQ (e[9].m_flags, 2);
    EXPECT_EQ (e[9].m_durValue, 50);
    EXPECT_EQ (e[10].m_flags, 2);
    EXPECT_EQ (e[23].m_flags, 1);
    EXPECT_EQ (e[23].m_attackFromValue, -90);

    // An entry without defaults has to be zero in all its bytes.
    const TPlayback zero {};
    EXPECT_EQ (0, std::memcmp (&e[5], &zero, sizeof (zero)));
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_EQ (a[i].m_offsetClock[0], -10) << i;
        EXPECT_EQ (a[i].m_offsetClock[1], -10) << i;
    }
    // The offset of -10 ends with entry 23; this is the first entry behind it.
    EXPECT_EQ (a[24].m_offsetClock[1], 0);
    // Entries 19 to 22 of the articulation map get tremolo 4 to 7, for example 4 + 2 = 6 in entry
    // 21. The expression map has none there, as the last check shows.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (a[19 + i].m_tremolo, 4 + i);
    EXPECT_EQ (a[0].m_flags, 4);
    EXPECT_EQ (e[19].m_tremolo, 0);
}
