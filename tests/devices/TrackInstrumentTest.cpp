// Loading a device's instrument onto a track: the staff kind, lines and
// clef the patch gives, the notes moved once by its pitch offset, the
// question offering a voice for an articulation, drum channels, the drum
// map from a plug-in's note names, the bank alone past the patches, and the
// program a plug-in loads a moment later.

#include "DeviceLookupFixture.h"
#include "devices/CPluginLoadTimer.h"
#include "devices/DevicePatchLookups.h"
#include "model/items/AlertLinks.h"
#include "model/items/CBarItem.h"
#include "model/items/HeadFields.h"
#include "model/items/CTrack.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CScore.h"
#include "support/CCaptureMidi.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"

#include <juce_events/juce_events.h>

#include <set>

namespace
{
    // What the tests' question box was asked, and its answer.
    struct TAsked
    {
        juce::StringArray lines;
        bool answer = false;
    };
    TAsked gInstrumentTestAsked;

    // The deferred loads started, as (patch, program).
    std::vector<std::pair<juce::String, juce::String>> gInstrumentTestLoads;

    class TrackInstrumentTest : public DeviceLookupFixture
    {
    protected:
        static constexpr int kPlugX = 2005;

        void SetUp() override
        {
            DeviceLookupFixture::SetUp();
            m_capture = std::make_unique<CCaptureMidi>();
            gInstrumentTestAsked = {};
            gInstrumentTestLoads.clear();
            gAlertLinks.askYesNo = [] (const juce::String&, const juce::String& line, const juce::String& line2) {
                gInstrumentTestAsked.lines.add (line);
                gInstrumentTestAsked.lines.add (line2);
                return gInstrumentTestAsked.answer;
            };
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, 3, 72 }, { 0, 0, 480, 3, 67 } });
            for (auto& voice : Track().m_voices)
                voice.deviceId = kOutB;
        }

        void TearDown() override
        {
            m_capture.reset();
            DeviceLookupFixture::TearDown();
        }

        CTrack& Track() { return *m_score.GetTrack (0); }

        // The first head's pitch of the note at a clock of measure 0.
        int PitchAt (int clock)
        {
            const CBarItem* note = TaskFixture::HeadAt (m_score, 0, 0, clock);
            return note != nullptr ? note->GetRecordByte (RhythmField::FIRST_PART + 7) : -1;
        }

        // Records the deferred loads instead of starting them.
        static void RecordLoads()
        {
            gTrackOutputLinks.startPluginLoad = [] (CTrack&, const juce::String& patch, const juce::String& program) {
                gInstrumentTestLoads.push_back ({ patch, program });
            };
        }

        std::unique_ptr<CCaptureMidi> m_capture;
        CScore m_score;
    };

    // Twenty articulation names, then the one the patches' code 21 names.
    std::string ArticulationNames()
    {
        std::string names = "<ArticulationNames>";
        for (int i = 1; i <= 20; ++i)
            names += "<Articulation name=\"art" + std::to_string (i) + "\"/>";
        return names + "<Articulation name=\"pizzicato\" ctrlNum=\"5\" prgChg=\"3\" durationPct=\"40\"/></ArticulationNames>";
    }
}

// The patch's clef, staff kind and line count make the staff.
TEST_F (TrackInstrumentTest, StaffFromThePatch)
{
    Define ("staves", "Out B",
            "<Instruments><Instrument name=\"Kit\" clef=\"percussion\" title=\"Drum Set\"/>"
            "<Instrument name=\"Piano\" clef=\"grandStaff\"/>"
            "<Instrument name=\"Block\" numLines=\"1\"/><Instrument name=\"Flute\" numLines=\"0\"/>"
            "<Instrument name=\"Four\" numLines=\"4\"/><Instrument name=\"Bass\" clef=\"bass\" lownote=\"28\" highnote=\"60\"/></Instruments>");

    const struct { int patch; int type; int staves; int lineMap; int clef; } cases[] = {
        { 0, CTrack::TYPE_DRUM, 1, 0x7C0, 11 }, { 1, 1, 2, 0x7C0, 0 }, { 2, 0, 1, 0x100, 0 },
        { 3, 0, 1, 0x7C0, 0 },                  { 4, 0, 1, 0x3C0, 0 }, { 5, 0, 1, 0x7C0, 1 },
    };
    for (const auto& c : cases)
    {
        Track().LoadInstrument (kOutB, -1, c.patch, false, true);
        EXPECT_EQ (Track().m_trackType, c.type) << c.patch;
        EXPECT_EQ (Track().GetNumStaves(), c.staves) << c.patch;
        EXPECT_EQ (Track().m_lineMap, c.lineMap) << c.patch;
        EXPECT_EQ (Track().GetClef(), c.clef) << c.patch;
    }
    EXPECT_EQ (Track().m_rangeLow, 28);
    EXPECT_EQ (Track().m_rangeHigh, 60);
    EXPECT_STREQ (Track().m_voiceNames[0], "Bass");
}

// A patch whose pitch offset is 12 moves every note by exactly 12
// semitones; loading it again moves nothing.
TEST_F (TrackInstrumentTest, NotesMoveOnceByThePitchOffset)
{
    Define ("octave", "Out B", "<Instruments><Instrument name=\"Piccolo\" pitch=\"12\" prgChg=\"73\"/></Instruments>");
    Track().LoadInstrument (kOutB, -1, 0, false, true);
    EXPECT_EQ (PitchAt (0), 84);
    EXPECT_EQ (PitchAt (480), 79);
    for (const auto& voice : Track().m_voices)
        EXPECT_EQ (voice.pitch, 12);

    Track().LoadInstrument (kOutB, -1, 0, false, true);
    EXPECT_EQ (PitchAt (0), 84);
    // The program went out with the voice setup.
    EXPECT_FALSE (m_capture->WithStatus (0xC0, true).empty());
    EXPECT_EQ (m_capture->WithStatus (0xC0, true).back().bytes[1], 72);
}

// Loading onto voice 2 a patch that plays pizzicato asks, with the name in
// both lines; No leaves the articulation map, Yes fills entry 63 with the
// device's playback, its switches cleared.
TEST_F (TrackInstrumentTest, VoiceOfferedForAnArticulation)
{
    Define ("pizz", "Out B", ArticulationNames() + "<Instruments><Instrument name=\"Pizz Strings\" Articulation=\"pizzicato\"/></Instruments>");
    const TSoundMap before = Track().m_articulationMap;

    Track().LoadInstrument (kOutB, 2, 0, false, true);
    ASSERT_EQ (gInstrumentTestAsked.lines.size(), 2);
    EXPECT_EQ (gInstrumentTestAsked.lines[0], "The instrument assigned to this voice can be used as the articulation: pizz");
    EXPECT_EQ (gInstrumentTestAsked.lines[1], "Do you want to force this track's pizz\n articulation to use this voice?");
    EXPECT_EQ (std::memcmp (&before, &Track().m_articulationMap, sizeof (TSoundMap)), 0);
    EXPECT_STREQ (Track().m_voiceNames[2], "Pizz Strings");

    gInstrumentTestAsked.answer = true;
    Track().LoadInstrument (kOutB, 2, 0, false, true);
    const TPlayback& entry = Track().m_articulationMap.m_entries[63];
    EXPECT_EQ (entry.m_durValue, 40);
    EXPECT_EQ (entry.m_ctrlNum[0], 0);
    EXPECT_EQ (entry.m_prgSwitch[0], 0);

    // The main voice is never asked.
    gInstrumentTestAsked.lines.clear();
    Track().LoadInstrument (kOutB, 0, 0, false, true);
    EXPECT_TRUE (gInstrumentTestAsked.lines.isEmpty());
    EXPECT_EQ (CTrack::GetArticulationPromptText (3), "");
}

// A drum track without a plug-in plays every changed voice on channel 9; a
// patch's channel moves the voice there and takes the patch from another
// voice on that channel.
TEST_F (TrackInstrumentTest, Channels)
{
    Define ("chan", "Out B",
            "<Instruments><Instrument name=\"Kit\" clef=\"percussion\" channel=\"3\" prgChg=\"1\"/>"
            "<Instrument name=\"Horn\" channel=\"5\" prgChg=\"61\"/></Instruments>",
            "usesPatchNames=\"yes\"");
    Track().LoadInstrument (kOutB, -1, 0, false, true);
    for (const auto& voice : Track().m_voices)
        EXPECT_EQ (voice.channel, 9);

    Track().m_voices[1].channel = 4;
    Track().m_voices[1].patchId = 7;
    Track().LoadInstrument (kOutB, 1, 1, false, true);
    EXPECT_EQ (Track().m_voices[1].channel, 9) << "still a drum track without a plug-in";

    Track().m_trackType = 0;
    Track().m_voices[3].channel = 4;
    Track().m_voices[3].patchId = 9;
    Track().LoadInstrument (kOutB, 1, 1, false, true);
    EXPECT_EQ (Track().m_voices[1].channel, 4);
    EXPECT_EQ (Track().m_voices[1].patchId & 0xFF, 60);
    EXPECT_EQ (Track().m_voices[3].patchId, -1);
}

// Loading for every voice sends the program on each channel a voice plays
// on, and on no other: with only voice 0 moved to channel 3, voices 1-7
// still play on channel 0 and get it there too.
TEST_F (TrackInstrumentTest, ProgramsGoToTheVoicesChannels)
{
    Define ("horn", "Out B", "<Instruments><Instrument name=\"Horn\" prgChg=\"61\"/></Instruments>", "usesPatchNames=\"yes\"");
    const struct
    {
        int movedVoice;
        std::set<int> channels;
    } cases[] = { { -1, { 3 } }, { 0, { 0, 3 } } };

    for (const auto& c : cases)
    {
        for (auto& voice : Track().m_voices)
        {
            voice.channel = 0;
            voice.patchId = -1;
        }
        Track().SetVoiceChannel (c.movedVoice, 3);
        m_capture->sent.clear();
        Track().LoadInstrument (kOutB, -1, 0, false, true);

        std::set<int> channels;
        for (const auto& sent : m_capture->WithStatus (0xC0, true))
        {
            EXPECT_EQ (sent.bytes[1], 60) << c.movedVoice;
            channels.insert (sent.bytes[0] & 0x0F);
        }
        EXPECT_EQ (channels, c.channels) << c.movedVoice;
        for (const auto& voice : Track().m_voices)
            EXPECT_EQ (voice.patchId & 0xFF, 60) << c.movedVoice;
    }
}

// A plug-in drum track playing 42 and 36 takes the note names of 36 and 42
// first, then the device's others in list order; later entries stay.
TEST_F (TrackInstrumentTest, PluginDrumMapFromNoteNames)
{
    Define ("kit", "Plug X",
            "<NoteNameList name=\"Kit\"><NoteName name=\"Crash\" pitch=\"49\" head=\"2\" pos=\"9\"/>"
            "<NoteName name=\"Hat\" pitch=\"42\" head=\"5\" pos=\"8\" voice=\"1\"/><NoteName name=\"Snare\" pitch=\"38\"/>"
            "<NoteName name=\"Kick\" pitch=\"36\" pos=\"-6\"/><NoteName name=\"Out\" pitch=\"200\"/></NoteNameList>"
            "<Instruments><Instrument name=\"Kit\" clef=\"percussion\" noteNameList=\"Kit\"/></Instruments>");
    CScore drums;
    TaskFixture::Build (drums, 1, 1, { { 0, 0, 0, 3, 43 }, { 0, 0, 480, 3, 36 } });
    // The fixture enters naturals: the hi-hat's F sharp is set on the head.
    TaskFixture::HeadAt (drums, 0, 0, 0)->SetRecordByte (RhythmField::FIRST_PART + 7, 42);
    CTrack& track = *drums.GetTrack (0);
    track.m_trackType = CTrack::TYPE_DRUM;
    for (auto& voice : track.m_voices)
        voice.deviceId = kPlugX;
    std::strcpy (track.m_voiceNames[0], "Kit");
    track.m_drumMap[4].pitch = 77;

    track.LoadInstrument (kPlugX, -1, 0, false, false);
    const int expected[][4] = { { 36, 0, -6, 0 }, { 42, 5, 8, 1 }, { 49, 2, 9, 0 }, { 38, 0, 0, 0 } };
    for (int i = 0; i < 4; ++i)
    {
        const auto& part = track.m_drumMap[i];
        EXPECT_EQ ((std::vector<int> { part.pitch, part.head, part.staffPos, part.voice }),
                   (std::vector<int> (expected[i], expected[i] + 4)))
            << i;
    }
    EXPECT_EQ (track.m_drumMap[4].pitch, 77);
}

// The deferred program: the group's name loses one digit and one blank, a
// nameless group gives its section's name, an audio node that is not the
// sample player loads nothing.
TEST_F (TrackInstrumentTest, ProgramNamesForTheDeferredLoad)
{
    Define ("groups", "Out B",
            "<Instruments><Menu name=\"Strings\"><SubMenu name=\"Solo\"><Section name=\"Bowed\">"
            "<Group name=\"1 Violins\"><Instrument name=\"Violin\"/></Group>"
            "<Group name=\"12 Violas\"><Instrument name=\"Viola\"/></Group>"
            "<Group name=\"\"><Instrument name=\"Cello\"/></Group>"
            "</Section></SubMenu></Menu></Instruments>");
    RecordLoads();
    Track().SetVoicePluginIndexes (3);
    for (int patch = 0; patch < 3; ++patch)
        Track().LoadInstrument (kOutB, -1, patch, true, false);
    Track().LoadInstrument (3005, -1, 0, true, false);
    Track().SetVoicePluginIndexes (-1);
    Track().LoadInstrument (kOutB, -1, 0, true, false);

    const std::vector<std::pair<juce::String, juce::String>> expected = { { "Violin", "Violins" }, { "Viola", "2 Violas" }, { "Cello", "Bowed" } };
    EXPECT_EQ (gInstrumentTestLoads, expected);
}

// Each level counts its entries inside its parent: the second section's
// first group, a nameless group of the second section, a section of the
// second sub-menu and a sub-menu's own instrument name their own holders,
// not the entries of the same position elsewhere in the definition.
TEST_F (TrackInstrumentTest, ProgramNamesFromTheLevelsThatHoldThePatch)
{
    Define ("levels", "Out B",
            "<Instruments><Menu name=\"Orchestra\">"
            "<SubMenu name=\"Solo\">"
            "<Section name=\"Strings\"><Group name=\"Violins\"><Instrument name=\"Violin\"/></Group>"
            "<Group name=\"Cellos\"><Instrument name=\"Cello\"/></Group></Section>"
            "<Section name=\"Winds\"><Group name=\"Flutes\"><Instrument name=\"Flute\"/></Group>"
            "<Group name=\"\"><Instrument name=\"Oboe\"/></Group></Section>"
            "</SubMenu>"
            "<SubMenu name=\"Tutti\"><Section name=\"Choir\"><Instrument name=\"Voices\"/></Section></SubMenu>"
            "<SubMenu name=\"Keys\"><Instrument name=\"Piano\"/></SubMenu>"
            "</Menu></Instruments>");
    RecordLoads();
    Track().SetVoicePluginIndexes (3);
    for (int patch = 0; patch < 6; ++patch)
        Track().LoadInstrument (kOutB, -1, patch, true, false);

    const std::vector<std::pair<juce::String, juce::String>> expected = { { "Violin", "Violins" }, { "Cello", "Cellos" },
                                                                          { "Flute", "Flutes" },   { "Oboe", "Winds" },
                                                                          { "Voices", "Choir" },   { "Piano", "Keys" } };
    EXPECT_EQ (gInstrumentTestLoads, expected);
}

// A load fires once after 100 ms and goes; one whose score closed first
// does nothing when it fires.
TEST_F (TrackInstrumentTest, DeferredLoadOutlivedByItsScore)
{
    auto score = std::make_unique<CScore>();
    TaskFixture::Build (*score, 1, 1, {});
    CTrack& track = *score->GetTrack (0);
    track.SetVoicePluginIndexes (5);

    CPluginLoadTimer::Start (track, "Violin", "Violins");
    CPluginLoadTimer::Start (Track(), "Viola", "Violas");
    EXPECT_EQ (CPluginLoadTimer::GetPendingCount(), 2);
    score.reset();
    // The loop runs until both have fired (a busy machine's timer thread
    // can be late by more than the delay).
    LoopUntil::Holds ([] { return CPluginLoadTimer::GetPendingCount() == 0; });
    EXPECT_EQ (CPluginLoadTimer::GetPendingCount(), 0);
}

// With the shipped "General MIDI" definition a track on GM Player 1 loaded
// with its violin sends program 40 on the track's channel, with the
// program alone (no bank) as the built-in players take it.
TEST_F (TrackInstrumentTest, ShippedViolinOnTheBuiltInPlayer)
{
    LoadDeviceDefinitionsFrom (TestEnvironment::SourceFolder().getChildFile ("data/Sound Maps"));
    const auto* device = FindDevice (0, 0);
    ASSERT_NE (device, nullptr);
    const auto violin = std::find_if (device->patches.begin(), device->patches.end(),
                                      [] (const TDevicePatch& p) { return p.name.View() == "Violin"; });
    ASSERT_NE (violin, device->patches.end());
    for (auto& voice : Track().m_voices)
    {
        voice.deviceId = 0;
        voice.channel = 6;
    }

    Track().LoadInstrument (0, -1, (int) (violin - device->patches.begin()), false, true);
    const auto programs = m_capture->WithStatus (0xC0, true);
    ASSERT_FALSE (programs.empty());
    EXPECT_EQ (programs.back().bytes, (std::vector<int> { 0xC6, 40 }));
    EXPECT_EQ (programs.back().port, 0);
    for (const auto& sent : m_capture->WithStatus (0xB0, true))
        EXPECT_TRUE (sent.bytes[1] != 0 && sent.bytes[1] != 32) << "no bank select";
    EXPECT_STREQ (Track().m_voiceNames[0], "Violin");
}
