// The direction playback record: its attributes, the articulation record it
// fills and what it takes from a track's playing technique.

#include "model/items/TExprPlayback.h"
#include "model/items/TPlayback.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
    // Gives each of the fourteen attributes a non-zero value, so one that is lost on the way shows
    // up in a comparison. Init comes first because the assignments must land on top of its
    // defaults. The values 128, 200 and 150 lie above 127 on purpose: they show where a byte is
    // taken as signed and where it is not.
    TExprPlayback FullExprPlayback()
    {
        TExprPlayback p;
        p.Init();
        p.m_bank = 128;   // the 128th bank, the byte 0x80
        p.m_prgChg = 41;
        p.m_ctrlNum = 11;
        p.m_ctrlValue = 100;
        p.m_ksPitch = 25;
        p.m_ksVelocity = 90;
        p.m_ksDuration = 480;
        p.m_channelNum = 3;
        p.m_latch = 1;
        p.m_pitchOffset = -12;
        p.m_velType = 2;
        p.m_velValue = 200;
        p.m_durType = 1;
        p.m_durValue = 150;
        return p;
    }
}

TEST (ExprPlaybackTest, WritesEveryAttributeInOrderAndReadsBackTheSameBytes)
{
    const TExprPlayback p = FullExprPlayback();
    juce::XmlElement data ("Data");
    p.WriteXml (data);

    const char* order[] = { "bank", "prgChg", "ctrlNum", "ctrlValue", "ksPitch", "ksVelocity", "ksDuration",
                            "channelNum", "latch", "pitchOffset", "velType", "velValue", "durValue", "durType" };
    ASSERT_EQ (data.getNumAttributes(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (data.getAttributeName (i), order[i]);
    // The byte 0x80 read as signed is 128 - 256 = -128.
    EXPECT_EQ (data.getStringAttribute ("bank"), "-128");   // the signed byte files hold
    EXPECT_EQ (data.getStringAttribute ("pitchOffset"), "-12");
    EXPECT_EQ (data.getStringAttribute ("velValue"), "200"); // unsigned ones
    EXPECT_EQ (data.getStringAttribute ("durValue"), "150");

    // Starts from Init like p did, since memcmp compares the whole record, including bytes that no
    // attribute fills.
    TExprPlayback back;
    back.Init();
    back.ReadXml (data);
    EXPECT_EQ (0, std::memcmp (&back, &p, sizeof (p)));

    // A file that wrote the byte unsigned reads into the same byte.
    auto unsignedBank = juce::parseXML ("<Data bank=\"128\"/>");
    // The other attributes are missing here and fall back to their defaults, so only the bank can
    // be compared.
    back.ReadXml (*unsignedBank);
    EXPECT_EQ (back.m_bank, p.m_bank);
}

TEST (ExprPlaybackTest, MissingAttributes)
{
    // Starts from a filled record so that a field reset by the read differs from one left alone:
    // the key switch velocity goes from 90 to its default 80, while the velocity amount stays 200.
    TExprPlayback p = FullExprPlayback();
    p.ReadXml (juce::XmlElement ("Data"));
    EXPECT_EQ (p.m_ksVelocity, 80);
    EXPECT_EQ (p.m_bank, 0);
    EXPECT_EQ (p.m_ksDuration, 0);
    EXPECT_EQ (p.m_channelNum, 0);
    EXPECT_EQ (p.m_pitchOffset, 0);
    // the velocity and duration changes stay as they were
    EXPECT_EQ (p.m_velType, 2);
    EXPECT_EQ (p.m_velValue, 200);
    EXPECT_EQ (p.m_durValue, 150);
    EXPECT_EQ (p.m_durType, 1);

    auto old = juce::parseXML ("<Data channelNum=\"4\" voiceSlot=\"6\"/>");
    p.ReadXml (*old);
    EXPECT_EQ (p.m_channelNum, 6);   // "voiceSlot" wins
}

TEST (ExprPlaybackTest, FillsTheArticulationRecord)
{
    TExprPlayback p;
    p.Init();
    p.m_ctrlNum = 8;
    TPlayback out;
    // The fill pattern proves that the zeros expected below are written by the conversion and were
    // not there before.
    std::memset (&out, 0x33, sizeof (out));
    EXPECT_TRUE (p.ToArticulationEvent (out));
    EXPECT_EQ (out.m_ctrlNum[0], 0);   // the controller number is not taken
    EXPECT_EQ (out.m_flags, 0);
    EXPECT_EQ (out.m_keySwitchVel[0], 80);
    EXPECT_EQ (out.m_velocityType, 0);

    p = FullExprPlayback();
    p.ToArticulationEvent (out);
    // The flags follow from the types: velType 2 and durType 1 are both non-zero and set one flag
    // each, whereas the zero types of the first record gave 0.
    EXPECT_EQ (out.m_flags, TPlayback::DURATION_FLAG | TPlayback::VELOCITY_FLAG);
    EXPECT_EQ (out.m_durValue, 150);
    EXPECT_EQ (out.m_velValue, -56);   // the amount's byte (200) read signed
    EXPECT_EQ (out.m_channel, 3);
    EXPECT_EQ (out.m_keySwitch[0], 25);
    EXPECT_EQ (out.m_keySwitchVel[0], 90);
    EXPECT_EQ (out.m_ctrlValue[0], 100);
    EXPECT_EQ (out.m_ctrlNum[0], 0);
    EXPECT_EQ (out.m_prgSwitch[0], 41);
    // Here the bank keeps the value 128, unlike its attribute, which is written as -128.
    EXPECT_EQ (out.m_bankIndex[0], 128);
}

TEST (ExprPlaybackTest, TakesATracksTechnique)
{
    struct TCase
    {
        const char* what;
        TPlayback technique;
        // The expected return value: true once the technique has a key switch, channel, program or
        // controller to send, false when it just changes velocity or duration.
        bool sends;
        int channel, prgChg, ctrlNum, ctrlValue, ksPitch, velType, durType;
    };
    // Builds a zeroed technique with the three amounts that every case expects back, then lets the
    // case set its own fields.
    auto technique = [] (auto fill) {
        TPlayback t {};
        t.m_keySwitchVel[0] = 64;
        t.m_velValue = 30;
        t.m_durValue = 70;
        fill (t);
        return t;
    };
    // The flags decide the types, not the stored mode: the first case has the velocity flag with
    // mode 0 and gives velType 1, the second has mode 2 without the flag and gives 0. A technique
    // that sends something also replaces channel and key switch, even with 0, but a program or
    // controller of 0 leaves the old value.
    const TCase cases[] = {
        { "velocity only, mode 0", technique ([] (TPlayback& t) { t.m_flags = TPlayback::VELOCITY_FLAG; }), false, 9, 9, 9, 9, 9, 1, 0 },
        { "duration only", technique ([] (TPlayback& t) { t.m_flags = TPlayback::DURATION_FLAG; t.m_velocityType = 2; }), false, 9, 9, 9, 9, 9, 0, 1 },
        { "key switch", technique ([] (TPlayback& t) { t.m_keySwitch[0] = 37; }), true, 0, 9, 9, 9, 37, 0, 0 },
        { "channel and program", technique ([] (TPlayback& t) { t.m_channel = 5; t.m_prgSwitch[0] = 12; }), true, 5, 12, 9, 9, 0, 0, 0 },
        { "no channel set", technique ([] (TPlayback& t) { t.m_channel = -1; t.m_ctrlNum[0] = 2; t.m_ctrlValue[0] = 99; }), true, 0, 9, 2, 99, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TExprPlayback p;
        p.Init();
        // The 9 marks fields the call leaves untouched, as no technique below uses that number.
        p.m_channelNum = p.m_prgChg = p.m_ctrlNum = p.m_ctrlValue = p.m_ksPitch = 9;
        EXPECT_EQ (p.FromTechnique (c.technique), c.sends);
        EXPECT_EQ (p.m_channelNum, c.channel);
        EXPECT_EQ (p.m_prgChg, c.prgChg);
        EXPECT_EQ (p.m_ctrlNum, c.ctrlNum);
        EXPECT_EQ (p.m_ctrlValue, c.ctrlValue);
        EXPECT_EQ (p.m_ksPitch, c.ksPitch);
        EXPECT_EQ (p.m_velType, c.velType);
        EXPECT_EQ (p.m_durType, c.durType);
        // The amounts and the key switch velocity are taken over in each case, even when the flag
        // is missing or the call returns false.
        EXPECT_EQ (p.m_velValue, 30);
        EXPECT_EQ (p.m_durValue, 70);
        EXPECT_EQ (p.m_ksVelocity, 64);
    }
}
