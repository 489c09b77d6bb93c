#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/TExpressionDef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    class TrackNamesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_track = std::make_unique<CTrack>();
            m_track->SetDefaults (nullptr);
        }
        void TearDown() override { ResetProgramGlobals(); }

        std::unique_ptr<CTrack> m_track;
    };
}

// Unnamed tracks show "Track" and uniqueId + 1; raw getters and the short
// name's fallback never invent a name.
TEST_F (TrackNamesTest, DisplayNames)
{
    CTrack& t = *m_track;
    t.m_uniqueId = 4;
    EXPECT_EQ (CTrackNames::GetName (t, false), "Track 5");
    EXPECT_EQ (CTrackNames::GetName (t, true), "");
    EXPECT_EQ (CTrackNames::GetAbbr (t, false), "Track 5");
    EXPECT_EQ (CTrackNames::GetShortName (t, true), "");

    CTrackNames::SetName (t, "Oboe");
    EXPECT_EQ (CTrackNames::GetShortName (t, true), "Oboe");
    EXPECT_EQ (CTrackNames::GetShortName (t, false), "");
    CTrackNames::SetShortName (t, "Ob");
    EXPECT_EQ (CTrackNames::GetShortName (t, true), "Ob");

    // Names are cut on a character boundary: 62 bytes when bytes 63 and 64
    // would be one character.
    CTrackNames::SetName (t, juce::String::repeatedString ("a", 62) + juce::String::fromUTF8 ("\xc3\xa9"));
    EXPECT_EQ (std::strlen (t.m_name), 62u);
    CTrackNames::SetName (t, juce::String::repeatedString ("b", 70));
    EXPECT_EQ (std::strlen (t.m_name), 63u);
}

// Technique names: custom stand-ins for empty slots 6-15 ("custom 1" to
// "custom 10", as their buttons read), nothing outside 0-15, and the lookup
// that ignores case and a trailing dot.
TEST_F (TrackNamesTest, Techniques)
{
    CTrack& t = *m_track;
    struct { int slot; const char* name; } cases[] = {
        { 3, "pizz" }, { 6, "custom 1" }, { 7, "custom 2" }, { 15, "custom 10" }, { 16, "" }, { -1, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CTrackNames::GetTechniqueName (t, c.slot), c.name) << c.slot;
    CTrackNames::SetTechniqueName (t, 3, "");
    EXPECT_EQ (CTrackNames::GetTechniqueName (t, 3), "");     // slots 0-5 have no stand-in
    CTrackNames::SetTechniqueName (t, 16, "lost");
    CTrackNames::SetTechniqueName (t, 3, "pizz");

    EXPECT_EQ (CTrackNames::FindTechnique (t, "Pizz."), 3);
    EXPECT_EQ (CTrackNames::FindTechnique (t, "PIZZ"), 3);
    CTrackNames::SetTechniqueName (t, 9, "trem.");
    EXPECT_EQ (CTrackNames::FindTechnique (t, "trem"), 9);
    EXPECT_EQ (CTrackNames::FindTechnique (t, "custom 2"), 7);
    EXPECT_EQ (CTrackNames::FindTechnique (t, "flutter"), -1);
}

// Voice names: -1 stands for voice 0; the refreshing getters copy every
// voice name of the track into gVoiceNames.
TEST_F (TrackNamesTest, VoiceNames)
{
    CTrack& t = *m_track;
    CTrackNames::SetVoiceName (t, -1, "Solo");
    CTrackNames::SetVoiceName (t, 2, "Tutti");
    CTrackNames::SetVoiceName (t, 8, "ignored");
    EXPECT_EQ (CTrackNames::GetVoiceNameString (t, -1), "Solo");
    EXPECT_EQ (gVoiceNames[2][0], 0);

    char buffer[64];
    CTrackNames::GetVoiceName (t, 2, buffer);
    EXPECT_STREQ (buffer, "Tutti");
    EXPECT_STREQ (gVoiceNames[0], "Solo");
    EXPECT_STREQ (gVoiceNames[2], "Tutti");
    EXPECT_EQ (CTrackNames::GetVoiceNameRefreshed (t, 0), "Solo");
}

// A technique slot filled from the library holds the entry's name and font
// and only the playback the entry asks for.
TEST_F (TrackNamesTest, ExpressionFromLibrary)
{
    CTrack& t = *m_track;
    TExpressionDef entry;
    entry.Init();
    entry.SetName ("sul pont.");
    entry.m_font = { 1, 11, 2, 0 };
    TExprPlayback& playback = entry.m_playback;
    playback.m_durType = 1;
    playback.m_durValue = 200;
    playback.m_velType = 0;
    playback.m_velValue = 77;           // not taken without a velocity type
    playback.m_channelNum = 3;
    playback.m_bank = 2;
    playback.m_prgChg = 41;
    playback.m_ksPitch = 24;
    playback.m_ksVelocity = 100;
    playback.m_ctrlNum = 64;            // never taken
    playback.m_ctrlValue = 127;

    t.m_expressionMap.m_entries[9].m_tremolo = 5;
    CTrackNames::SetExpressionFromLibrary (t, 9, entry);
    EXPECT_EQ (CTrackNames::GetTechniqueName (t, 9), "sul pont.");
    EXPECT_EQ (t.m_techniqueFonts[9].m_size, 11);
    const TPlayback& p = t.m_expressionMap.m_entries[9];
    EXPECT_EQ (p.m_flags, 2);
    EXPECT_EQ (p.m_durValue, 200);
    EXPECT_EQ (p.m_velValue, 0);
    EXPECT_EQ (p.m_channel, 3);
    EXPECT_EQ (p.m_bankIndex[0], 2);
    EXPECT_EQ (p.m_prgSwitch[0], 41);
    EXPECT_EQ (p.m_keySwitch[0], 24);
    EXPECT_EQ (p.m_keySwitchVel[0], 100);
    EXPECT_EQ (p.m_ctrlNum[0], 0);
    EXPECT_EQ (p.m_ctrlValue[0], 127);
    EXPECT_EQ (p.m_tremolo, 0);          // the rest of the record is cleared
    EXPECT_EQ (CTrackNames::FindTechnique (t, "Sul Pont"), 9);

    const TPlayback before = t.m_expressionMap.m_entries[15];
    CTrackNames::SetExpressionFromLibrary (t, 16, entry);
    EXPECT_EQ (std::memcmp (&before, &t.m_expressionMap.m_entries[15], sizeof (TPlayback)), 0);
}

// Patch, bank and drum names come from the device definitions; a bank the
// device does not know is shown as its two bank bytes.
TEST_F (TrackNamesTest, DeviceNames)
{
    CTrack& t = *m_track;
    t.m_voices[0].deviceId = 2;
    t.m_voices[0].libraryIndex = 5000;
    t.m_voices[1].patchId = 0x05030010;    // bank MSB 5, LSB 3, program 16
    t.m_voices[2].patchId = 0x00010020;

    juce::String name;
    EXPECT_TRUE (CTrackNames::GetPatchName (t, 1, name));
    EXPECT_EQ (name, "None");                            // no device definitions
    EXPECT_EQ (t.m_voices[0].libraryIndex, 0);           // a library above 1000 is reset

    gDeviceNameQueries.getPatchName = [] (int, int, int, int bank, int program, juce::String& out) {
        if (bank != 0x00010000 || program != 0x20)
            return false;
        out = "Strings";
        return true;
    };
    gDeviceNameQueries.countBanks = [] (int, int) { return 2; };
    gDeviceNameQueries.getBank = [] (int, int, int index, int& number, juce::String& out) {
        number = index == 0 ? 0 : 0x00010000;
        out = index == 0 ? "General" : "Variation";
        return true;
    };
    EXPECT_TRUE (CTrackNames::GetPatchName (t, 2, name));
    EXPECT_EQ (name, "Strings");
    EXPECT_TRUE (CTrackNames::GetBankName (t, 2, name));
    EXPECT_EQ (name, "Variation");
    EXPECT_FALSE (CTrackNames::GetBankName (t, 1, name));
    EXPECT_EQ (name, "5,3");
    t.m_voices[1].patchId = -5;
    EXPECT_TRUE (CTrackNames::GetBankName (t, 1, name));
    EXPECT_EQ (name, "None");
    t.m_voices[0].deviceId = -1;
    EXPECT_TRUE (CTrackNames::GetBankName (t, 1, name));
    EXPECT_EQ (name, "None");

    // Drum sounds: the list named like voice 0 wins even without the key.
    t.m_voices[0].deviceId = 2;
    t.m_trackType = CTrack::TYPE_DRUM;
    CTrackNames::SetVoiceName (t, 0, "Jazz Kit");
    gDeviceNameQueries.getNoteName = [] (int, int, const juce::String& list, const TSoundId&, int key, juce::String& out) {
        if (list == "Jazz Kit")
        {
            out = key == 38 ? "Snare" : "";
            return true;
        }
        if (list == "Drum Set")
        {
            out = "Kick";
            return true;
        }
        return false;
    };
    EXPECT_EQ (CTrackNames::GetDrumSoundName (t, 38), "Snare");
    EXPECT_EQ (CTrackNames::GetDrumSoundName (t, 36), "");
    CTrackNames::SetVoiceName (t, 0, "Other");
    EXPECT_EQ (CTrackNames::GetDrumSoundName (t, 36), "Kick");
    t.m_trackType = 0;
    EXPECT_EQ (CTrackNames::GetDrumSoundName (t, 36), "");
}
