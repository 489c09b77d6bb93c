// The records playback reads from a definition: controllers, key switches
// moved to their octave, drum names, articulations, volume and sustain,
// and the sample player's velocity curve.

#include "DeviceLookupFixture.h"
#include "devices/DevicePlaybackRecords.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "prefs/TPrefs.h"

namespace
{
    using DevicePlaybackRecordsTest = DeviceLookupFixture;

    const char* const kStrings =
        "<ControllerNames><Controller name=\"Mod\" cc=\"1\"/><Controller name=\"Volume\" cc=\"7\"/>"
        "<Controller name=\"Far\" cc=\"300\"/><Controller name=\"Expr\" cc=\"11\"/></ControllerNames>"
        "<ControllerSwitchList name=\"Bow\"><Controller name=\"Patch Volume\" cc=\"20\"/><Controller name=\"Big\" cc=\"200\"/>"
        "</ControllerSwitchList>"
        "<KeySwitchNames><KeySwitch name=\"Legato\" key=\"25\"/></KeySwitchNames>"
        "<KeySwitchList name=\"Arts\" keySwitchRoot=\"0\"><KeySwitch name=\"Sustain\" key=\"35\" ksIndex=\"1\"/>"
        "<KeySwitch name=\"spicc\" key=\"26\"/></KeySwitchList>"
        "<ArticulationNames><Articulation name=\"pizzicato\" durationPct=\"30\"/><Articulation name=\"accent\" velocityAdd=\"10\"/>"
        "</ArticulationNames>"
        "<ArticulationSwitchList name=\"ArtList\"><Articulation name=\"pizzicato\" ksIndex=\"1\" ctrlNum=\"5\" prgChg=\"3\"/>"
        "</ArticulationSwitchList>"
        "<NoteNames></NoteNames>"
        "<NoteNameList name=\"Kit\"><NoteName name=\"Kick\" pitch=\"36\"/><NoteName name=\"Snare\" pitch=\"38\" head=\"3\" pos=\"1\" voice=\"1\"/></NoteNameList>"
        "<Instruments>"
        "<Instrument name=\"Violin\" ksoctave=\"2\" ctrlSwitchList=\"Bow\" keySwitchList=\"Arts\">"
        "<UsesArticulationSwitchList name=\"ArtList\"/><Controller name=\"Own\" cc=\"11\" value=\"3\"/></Instrument>"
        "<Instrument name=\"Standard Kit\" clef=\"percussion\" noteNameList=\"Kit\"/>"
        "<Instrument name=\"Snare Only\" noteNameList=\"Kit\" staffPitch=\"38\"/>"
        "<Instrument name=\"Loud\" velocity=\"on\"/>"
        "</Instruments>";

    // Device names, the patch list (from the patch) and the own controller
    // replacing the device's entry of its number; numbers outside 0-127
    // are never placed.
    TEST_F (DevicePlaybackRecordsTest, ControllersOfAPatch)
    {
        Define ("strings", "SampleTank 3", kStrings);
        TControllerList record;
        ASSERT_TRUE (GetDeviceControllers (kSampleTank, 0, "Violin", {}, record, false, true));
        juce::StringArray names;
        for (const auto& controller : record.entries)
            names.add (controller.name.Text() + "=" + juce::String (controller.number) + (controller.fromPatch != 0 ? "p" : ""));
        EXPECT_EQ (names, (juce::StringArray { "Mod=1", "Volume=7", "Far=300", "Own=11", "Patch Volume=20p" }));

        ASSERT_TRUE (GetDeviceControllers (kSampleTank, 0, "Violin", {}, record, true, true));
        EXPECT_EQ (record.Count(), kMaxListEntries);
        EXPECT_EQ (record.entries[7].name.View(), "Volume");
        EXPECT_EQ (record.entries[11].name.View(), "Own");
        EXPECT_EQ (record.entries[20].fromPatch, 1);

        // An empty name: device names only; byNumber keeps 128 entries.
        ASSERT_TRUE (GetDeviceControllers (kSampleTank, 0, "", {}, record, true, false));
        EXPECT_EQ (record.Count(), kMaxListEntries);
        EXPECT_TRUE (record.entries[1].name.IsEmpty());
        // A patch name the device does not know gives no device names.
        EXPECT_FALSE (GetDeviceControllers (kSampleTank, 0, "Unknown", {}, record, false, true));
        EXPECT_FALSE (GetDeviceControllers (kLonely, 0, "", {}, record, false, true));

        EXPECT_EQ (GetVolumeController (kSampleTank, 0, "Violin", {}), 20);
        EXPECT_EQ (GetVolumeController (kSampleTank, 0, "Standard Kit", {}), -1);
        EXPECT_EQ (GetVolumeController (kSampleTank, 0, "Loud", {}), -1);
        EXPECT_EQ (GetVolumeController (kSampleTank, 0, "", {}), 7);
        gPrefs.m_volumeCtrl = 12;
        EXPECT_EQ (GetVolumeController (kOutB, 0, "Violin", {}), 12);
    }

    // Keys move to the patch's key-switch octave: 25 at root 0 with
    // "ksoctave" 2 (octave 3 from note 0) lands on 37, and B (35) on 47
    // both in the list and in the articulation using it.
    TEST_F (DevicePlaybackRecordsTest, KeySwitchesAndArticulations)
    {
        Define ("strings", "SampleTank 3", kStrings);
        TKeySwitchList record;
        ASSERT_TRUE (GetPatchKeySwitches (kSampleTank, 0, "Violin", {}, record));
        ASSERT_EQ (record.Count(), 3);
        EXPECT_EQ (record.entries[0].key, 37);
        EXPECT_EQ (record.entries[1].key, 47);
        EXPECT_EQ (record.entries[2].key, 38);
        EXPECT_EQ (GetSustainKeySwitch (kSampleTank, 0, "Violin", {}), 47);
        EXPECT_EQ (GetSustainKeySwitch (kSampleTank, 0, "Standard Kit", {}), 25);
        EXPECT_EQ (GetSustainKeySwitch (kLonely, 0, "Violin", {}), -1);

        TArticulation pizz;
        ASSERT_TRUE (GetArticulation (kSampleTank, 0, "Violin", {}, "Pizz.", pizz));
        EXPECT_EQ (pizz.keySwitch, 47 + 1);
        EXPECT_EQ (pizz.ctrlNum, 6);
        EXPECT_EQ (pizz.prgChg, 3);
        EXPECT_EQ (pizz.keySwitchOff, 0);
        EXPECT_EQ (pizz.durationPct, 0); // the patch's list overrides the names list

        TArticulation spicc;
        ASSERT_TRUE (GetArticulation (kSampleTank, 0, "Violin", {}, "SPICC", spicc));
        EXPECT_EQ (spicc.keySwitch, 38 + 1);

        TArticulation accent;
        ASSERT_TRUE (GetArticulation (kSampleTank, 0, "Standard Kit", {}, "accent", accent));
        EXPECT_EQ (accent.flags, 4);
        EXPECT_EQ (accent.keySwitch, 0);
        TArticulation none;
        EXPECT_FALSE (GetArticulation (kSampleTank, 0, "Violin", {}, "col legno", none));
        EXPECT_FALSE (GetArticulation (kSampleTank, 0, "Nobody", {}, "accent", none));
    }

    // A kit without note names of its own shows the standard kit's; a staff
    // pitch keeps only its entry.
    TEST_F (DevicePlaybackRecordsTest, DrumNoteNames)
    {
        Define ("strings", "SampleTank 3", kStrings);
        TNoteNameList record;
        ASSERT_TRUE (GetDeviceNoteNames (kSampleTank, 0, "Missing Kit", {}, record));
        ASSERT_EQ (record.Count(), 2);
        EXPECT_EQ (record.entries[1].name.View(), "Snare");
        ASSERT_TRUE (GetDeviceNoteNames (kSampleTank, 0, "Snare Only", {}, record));
        ASSERT_EQ (record.Count(), 1);
        EXPECT_EQ (record.entries[0].pitch, 38);
        EXPECT_FALSE (GetPatchProgramNames (kSampleTank, 0, "Violin", {}, record));
        EXPECT_EQ (record.Count(), 0);
    }

    // A drum track asks the installed queries for its kit's entries: the
    // list named like the voice, "Drum Set" for a sound name without one.
    TEST_F (DevicePlaybackRecordsTest, DrumTracksReadTheKitList)
    {
        Define ("strings", "SampleTank 3", kStrings);
        auto track = std::make_unique<CTrack>();
        track->m_trackType = CTrack::TYPE_DRUM;
        track->m_voices[0].deviceId = kSampleTank;
        track->m_voices[0].libraryIndex = 0;
        CTrackNames::SetVoiceName (*track, 0, "Standard Kit");

        TDrumNoteInfo info;
        track->GetDrumNoteInfo (38, 0, info);
        EXPECT_EQ (info.name, "Snare");
        EXPECT_EQ (info.key, 38);
        EXPECT_EQ (info.head, 3);
        EXPECT_EQ (info.staffPos, 1);
        EXPECT_EQ (info.voice, 1);
        track->GetDrumNoteInfo (40, 0, info);
        EXPECT_EQ (info.name, "");
        EXPECT_EQ (info.key, 0);
        EXPECT_EQ (CTrackNames::GetDrumSoundName (*track, 36), "Kick");
        EXPECT_EQ (CTrackNames::GetDrumSoundName (*track, 40), "");
    }

    // A track names its voices' patches and banks from the definition of
    // its first voice's port, as the program installs the queries: the
    // bank of the menus whose number the patch carries, the patch without
    // its number; a bank the definition lacks shows its two bank bytes.
    TEST_F (DevicePlaybackRecordsTest, TrackPatchAndBankNames)
    {
        Define ("b", "Out B",
                "<Instruments><Menu name=\"Pianos\" bankHigh=\"0\" bankLow=\"1\" bank100=\"0\"><Instrument name=\"1 Grand\" prgChg=\"1\"/></Menu>"
                "<Menu name=\"Organs\" bankHigh=\"0\" bankLow=\"2\" bank100=\"0\"><Instrument name=\"Church\" prgChg=\"1\"/>"
                "<Instrument name=\"Drawbar\" prgChg=\"2\"/></Menu></Instruments>",
                "usesPatchNames=\"yes\"");
        auto track = std::make_unique<CTrack>();
        track->SetDefaults (nullptr);
        track->m_voices[0].deviceId = kOutB;
        track->m_voices[0].libraryIndex = 0;
        track->m_voices[0].patchId = (1 << 16) | 0;
        track->m_voices[1].patchId = (2 << 16) | 1;
        track->m_voices[2].patchId = 0x05030010;

        struct Case { int voice; const char* patch; const char* bank; bool bankKnown; };
        for (const Case& c : { Case { 0, "Grand", "Pianos", true }, Case { 1, "Drawbar", "Organs", true },
                               Case { 2, "17", "5,3", false } })
        {
            juce::String name;
            EXPECT_TRUE (CTrackNames::GetPatchName (*track, c.voice, name));
            EXPECT_EQ (name, c.patch) << c.voice;
            EXPECT_EQ (CTrackNames::GetBankName (*track, c.voice, name), c.bankKnown) << c.voice;
            EXPECT_EQ (name, c.bank) << c.voice;
        }

        // A port without a definition names nothing.
        track->m_voices[0].deviceId = kLonely;
        juce::String name;
        EXPECT_TRUE (CTrackNames::GetPatchName (*track, 1, name));
        EXPECT_EQ (name, "None");
    }

    // The sample player's curve, kept inside its table for any velocity.
    TEST_F (DevicePlaybackRecordsTest, SampleTankVelocityCurve)
    {
        Define ("strings", "SampleTank 3", kStrings);
        Define ("b", "Out B", "");
        for (const auto& [in, out] : { std::pair { 0, 0 }, { 6, 30 }, { 7, 38 }, { 64, 100 }, { 127, 127 }, { 200, 127 }, { -5, 0 } })
            EXPECT_EQ (MapDeviceVelocity (kSampleTank, 0, in), out) << in;
        EXPECT_EQ (MapDeviceVelocity (kOutB, 0, 6), 6);
        m_portNames[2005] = "Plug X";
        EXPECT_EQ (MapDeviceVelocity (2005, 0, 6), 6);
    }
}
