// The track and mixer operations on a small score: deleting and inserting
// tracks through the track tasks (undone and redone), solo and mute with a
// part shown, settings shared by channel, the group buses through a fake
// audio engine, the patch list, and what the instrument menus hold.

#include "app/ProgramGlobals.h"
#include "commands/PartExtraction.h"
#include "commands/TrackMixerLinks.h"
#include "commands/TrackMixerOps.h"
#include "commands/TrackStateOps.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "support/PopupMenuOnScreen.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"
#include "tasks/edit/TrackEditLinks.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

namespace
{
    // The audio engine's mixer as the operations see it: what was
    // connected, muted and created, and whether the group's lock was held
    // when its processor was muted (tried from another thread).
    struct TFakeEngine
    {
        std::vector<bool> soloed { false, true, false };
        std::vector<bool> muted { false, false, false };
        std::map<int, bool> processorMute;
        std::map<int, bool> implicitMute;
        std::map<int, bool> lockedWhileMuted;
        std::map<int, bool> connected;
        juce::CriticalSection locks[3];
        std::vector<juce::String> log;
        int outputs = 6;

        void Install()
        {
            gMixerLinks.groupBusCount = [] { return 3; };
            gMixerLinks.groupBusName = [] (int g) { return "Group " + juce::String (g + 1); };
            gMixerLinks.groupSoloed = [this] (int g) { return soloed[static_cast<std::size_t> (g)]; };
            gMixerLinks.groupMuted = [this] (int g) { return muted[static_cast<std::size_t> (g)]; };
            gMixerLinks.markImplicitMute = [this] (int g, bool on) { implicitMute[g] = on; };
            gMixerLinks.groupLock = [this] (int g) { return &locks[g]; };
            gMixerLinks.setGroupProcessorMute = [this] (int g, bool on) {
                processorMute[g] = on;
                bool free = false;
                std::thread probe ([this, g, &free] {
                    free = locks[g].tryEnter();
                    if (free)
                        locks[g].exit();
                });
                probe.join();
                lockedWhileMuted[g] = ! free;
            };
            gMixerLinks.connectGroup = [this] (int g, bool on) { connected[g] = on; };
            gMixerLinks.trackBusNode = [] (int track) { return 100 + track; };
            gMixerLinks.removeMasterSource = [this] (int node) { log.push_back ("master -" + juce::String (node)); };
            gMixerLinks.connectToMaster = [this] (int node) { log.push_back ("master +" + juce::String (node)); };
            gMixerLinks.removeGroupSource = [this] (int g, int node) { log.push_back ("group " + juce::String (g) + " -" + juce::String (node)); };
            gMixerLinks.addGroupSource = [this] (int g, int node) { log.push_back ("group " + juce::String (g) + " +" + juce::String (node)); };
            gMixerLinks.instrumentOutputs = [this] (int) { return outputs; };
        }
    };

    // Four tracks (ids 10-13) of four measures, one part per track; every
    // track-bar holds a quarter note.
    class TrackMixerOpsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::BuildLaidOut (m_main, 4, 4, 2, 2);
            for (int t = 0; t < 4; ++t)
            {
                CTrack& track = *m_main.GetTrack (t);
                track.m_uniqueId = 10 + t;
                track.m_groupBus = -1;
                for (TTrackVoice& voice : track.m_voices)
                {
                    voice.deviceId = 2;
                    voice.channel = static_cast<std::uint8_t> (t);
                    voice.volume = 100;
                }
                for (int b = 0; b < 4; ++b)
                    RawItems::Fill (*m_main.GetTrkBar (t, b)->GetItems(), { RawItems::Note (0, 0, 3, 0, 0, { { 0, 0, 480 } }) });
            }
            m_main.RebuildParts();
            gScore = gMainScore = &m_main;
            InstallPartExtraction();
        }
        void TearDown() override
        {
            m_main.ClosePartViews();
            ResetProgramGlobals();
        }

        std::vector<int> TrackIds()
        {
            std::vector<int> ids;
            for (int t = 0; t < m_main.GetNumTracks(); ++t)
                ids.push_back (m_main.GetTrack (t)->m_uniqueId);
            return ids;
        }
        std::vector<int> PartTrackIds()
        {
            std::vector<int> ids;
            for (int p = 0; p < m_main.CountParts(); ++p)
                ids.push_back (m_main.GetPart (p)->tracks[0].trackId);
            return ids;
        }

        CScore m_main;
    };
}

// Deleting a track: the cursor steps back (not below 0), the parts lose the
// track, and Undo and Redo bring the state before and after back.
TEST_F (TrackMixerOpsTest, DeleteTrackIsUndoable)
{
    struct TCase
    {
        int track;
        int cursorAfter;
        std::vector<int> idsAfter;
    };
    for (const TCase& c : { TCase { 3, 2, { 10, 11, 12 } }, TCase { 0, 0, { 11, 12, 13 } } })
    {
        SetUp();
        m_main.SetCurPosition (c.track, -1, 0, -1);
        ASSERT_EQ (TrackIds(), (std::vector<int> { 10, 11, 12, 13 }));

        ASSERT_TRUE (DeleteTrack (-1));
        EXPECT_EQ (TrackIds(), c.idsAfter) << c.track;
        EXPECT_EQ (PartTrackIds(), c.idsAfter);
        EXPECT_EQ (m_main.GetContext().m_track, c.cursorAfter);
        EXPECT_EQ (m_main.GetUndoText(), "Undo Delete Track");

        ASSERT_TRUE (m_main.Undo());
        EXPECT_EQ (TrackIds(), (std::vector<int> { 10, 11, 12, 13 }));
        EXPECT_EQ (m_main.GetTrkBar (c.track, 2)->GetItems()->GetLiveRecords().size(), 1u) << "the items are back";

        ASSERT_TRUE (m_main.Redo());
        EXPECT_EQ (TrackIds(), c.idsAfter);
        TearDown();
    }

    // Without the track task nothing is deleted.
    SetUp();
    gTrackTaskLinks.makeDeleteTrackTask = nullptr;
    EXPECT_FALSE (DeleteTrack (1));
    EXPECT_EQ (TrackIds().size(), 4u);
}

// A group of tracks shares one plug-in instance on channels 0, 1, 2, ...;
// the score never passes 128 tracks; the instrument is loaded with its
// program by the load flags and its staff settings by the change flag.
TEST_F (TrackMixerOpsTest, InsertTrackMakesAGroupOnOneInstance)
{
    struct TSetup
    {
        int device;
        int channel;
    };
    std::vector<TSetup> setups;
    std::vector<std::pair<bool, bool>> loads;
    gTrackTaskLinks.setupPlayer = [&setups] (CTrack& track, int device, int, int channel, int voice) {
        setups.push_back ({ device, channel });
        track.SetVoiceChannel (voice, channel);
        return device >= 2000 && device < 3000 ? 7 : -1;
    };
    gTrackEditLinks.loadInstrument = [&loads] (CTrack&, int, int, int, bool loadProgram, bool applyStaff) {
        loads.push_back ({ loadProgram, applyStaff });
    };

    TInstrumentChoice choice;
    choice.m_track = 1;
    choice.m_insertAfter = 1;
    choice.m_device = 2001;
    choice.m_voice = -1;
    choice.m_instrument = 30003;
    choice.m_loadFlags = 1;
    choice.m_changed = 0;
    InsertTrack (choice);
    ASSERT_EQ (m_main.GetNumTracks(), 8);
    ASSERT_EQ (setups.size(), 4u);
    EXPECT_EQ (setups[0].device, 2001);
    for (std::size_t n = 0; n < 4; ++n)
    {
        EXPECT_EQ (setups[n].channel, static_cast<int> (n));
        if (n > 0)
        {
            EXPECT_EQ (setups[n].device, 3007) << "the first track's instance";
        }
        EXPECT_EQ (m_main.GetTrack (2 + static_cast<int> (n))->GetVoiceChannel (0), static_cast<int> (n));
    }
    EXPECT_EQ (loads.front(), std::make_pair (true, false));
    EXPECT_EQ (m_main.CountParts(), 8);
    EXPECT_EQ (m_main.GetUndoText(), "Undo Insert Track");
    ASSERT_TRUE (m_main.Undo());
    EXPECT_EQ (m_main.GetNumTracks(), 4);

    // Near the limit only the tracks that fit.
    while (m_main.GetNumTracks() < 126)
        m_main.InsertTrack (-1, false, 0);
    setups.clear();
    InsertTrack (choice);
    EXPECT_EQ (m_main.GetNumTracks(), 128);
    EXPECT_EQ (setups.size(), 2u);
    InsertTrack (choice);
    EXPECT_EQ (m_main.GetNumTracks(), 128);
}

// Soloing a part's track solos its twin too; soloing in the main score
// leaves the parts alone; muting every main-score track while a part is
// shown mutes them all.
TEST_F (TrackMixerOpsTest, SoloAndMuteWithAPartShown)
{
    m_main.ShowPart (2, false);
    CScore* part = gScore;
    ASSERT_NE (part, &m_main);
    ASSERT_EQ (part->GetTrack (0)->m_uniqueId, 12);

    SetTrackSolo (0, -1, true, false, *part);
    EXPECT_NE (part->GetTrack (0)->m_flags & CTrack::SOLO, 0);
    EXPECT_NE (m_main.GetTrack (2)->m_flags & CTrack::SOLO, 0);
    EXPECT_TRUE (m_main.m_bModified);

    SetTrackSolo (2, -1, false, false, m_main);
    EXPECT_EQ (m_main.GetTrack (2)->m_flags & CTrack::SOLO, 0);
    EXPECT_NE (part->GetTrack (0)->m_flags & CTrack::SOLO, 0) << "the part's track is left alone";

    SetTrackMute (-1, -1, true, true, m_main);
    for (int t = 0; t < 4; ++t)
        EXPECT_NE (m_main.GetTrack (t)->m_flags & CTrack::MUTE, 0) << t;
    EXPECT_EQ (part->GetTrack (0)->m_flags & CTrack::MUTE, 0);
}

// A setting of a track that shares device and channel with another reaches
// the other, and the track's own voices on that channel; the part's twin
// takes it too.
TEST_F (TrackMixerOpsTest, VolumeIsSharedByChannel)
{
    m_main.GetTrack (1)->SetVoiceChannel (-1, 0);
    SetTrackVolume (0, 90);
    EXPECT_EQ (m_main.GetTrack (0)->GetVoiceVolume (0), 90);
    EXPECT_EQ (m_main.GetTrack (1)->GetVoiceVolume (0), 90) << "same device and channel";
    EXPECT_EQ (m_main.GetTrack (2)->GetVoiceVolume (0), 100);

    // The track's own voices on the voice's device and channel take it too
    // (playback sets a channel up from its last voice), sent once, for the
    // voice set; a voice on another channel keeps its own.
    CTrack& own = *m_main.GetTrack (2);
    own.SetVoiceChannel (-1, 3);
    own.SetVoiceChannel (5, 6);
    const int otherPan = own.GetVoicePan (5);
    int sends = 0;
    gMixerLinks.sendController = [&sends] (const CTrack&, int, int, int) { ++sends; };
    SetTrackController (2, 1, 10, 100);
    for (int v = 0; v < CTrack::NUM_VOICES; ++v)
        EXPECT_EQ (own.GetVoicePan (v), v == 5 ? otherPan : 100) << "voice " << v;
    EXPECT_EQ (sends, 1);
    gMixerLinks.sendController = nullptr;

    m_main.ShowPart (3, false);
    SetTrackPan (0, 20);
    EXPECT_EQ (gScore->GetTrack (0)->GetVoicePan (0), 20);
    EXPECT_EQ (m_main.GetTrack (3)->GetVoicePan (0), 20);
}

// The group buses: a bus neither soloed nor muted while another is soloed
// is silenced under its processor's lock, its tracks' flags untouched; the
// soloed bus's tracks are soloed.
TEST_F (TrackMixerOpsTest, BusSoloSilencesTheOtherBuses)
{
    TFakeEngine engine;
    engine.Install();
    m_main.GetTrack (0)->m_groupBus = 0;
    m_main.GetTrack (1)->m_groupBus = 1;
    ApplyBusMuteSolo();
    EXPECT_TRUE (engine.processorMute[0]);
    EXPECT_FALSE (engine.processorMute[1]);
    EXPECT_TRUE (engine.implicitMute[0]);
    EXPECT_TRUE (engine.lockedWhileMuted[0]);
    EXPECT_TRUE (engine.lockedWhileMuted[1]);
    EXPECT_FALSE (engine.connected[0]) << "a silenced bus stays disconnected";
    EXPECT_TRUE (engine.connected[1]);
    EXPECT_EQ (m_main.GetTrack (0)->m_flags & (CTrack::SOLO | CTrack::MUTE), 0);
    EXPECT_NE (m_main.GetTrack (1)->m_flags & CTrack::SOLO, 0);

    // Routing: off the master bus, onto group 2, and back.
    engine.log.clear();
    SetTrackBus (3, 2);
    SetTrackBus (3, -1);
    EXPECT_EQ (engine.log, (std::vector<juce::String> { "master -103", "group 2 +103", "group 2 -103", "master +103" }));
    EXPECT_EQ (m_main.GetTrack (3)->m_groupBus, -1);

    // An effect slot: the bus taken off, the slot bypassed, the bus back.
    gMixerLinks.connectTrackBus = [&engine] (int track, bool on) {
        engine.log.push_back ("bus " + juce::String (track) + (on ? " on" : " off"));
    };
    gMixerLinks.setEffectBypass = [&engine] (int track, int slot, bool bypass) {
        engine.log.push_back ("slot " + juce::String (track) + "/" + juce::String (slot) + (bypass ? " bypassed" : " active"));
    };
    engine.log.clear();
    SetTrackEffectActive (3, 1, false);
    SetTrackEffectActive (3, 4, true);
    EXPECT_EQ (engine.log, (std::vector<juce::String> { "bus 3 off", "slot 3/1 bypassed", "bus 3 on" }));
}

// A patch list's patches are the tracks' user presets: one without "Info"
// cannot be loaded, one naming a device nobody has is taken as it is.
TEST_F (TrackMixerOpsTest, PatchListsLoadAsUserPresets)
{
    InstallTrackTasks();
    const int undoCount = m_main.GetNumUndoTasks();
    EXPECT_FALSE (RemapTrackSounds (0, "<Patches><Patch/></Patches>", true, false));
    EXPECT_EQ (m_main.GetNumUndoTasks(), undoCount);
    EXPECT_TRUE (RemapTrackSounds (0, "<Patches><Patch><Info device=\"Elsewhere\"/></Patch></Patches>", true, false));
    EXPECT_EQ (m_main.GetNumUndoTasks(), undoCount + 1);
}

// A text that is not a patch list changes nothing; a patch that cannot be
// loaded puts the tracks back and leaves the undo list exactly as it was.
TEST_F (TrackMixerOpsTest, RemapTrackSoundsFailsCleanly)
{
    int loaded = 0;
    gTrackTaskLinks.loadPatch = [&loaded] (CTrack& track, const juce::XmlElement& patch) {
        if (patch.getBoolAttribute ("broken"))
            return false;
        track.SetVoicePitch (-1, 5);
        ++loaded;
        return true;
    };
    ASSERT_TRUE (DeleteTrack (3));
    const int undoCount = m_main.GetNumUndoTasks();
    CScoreTask* last = m_main.GetLastTask();

    for (const char* text : { "", "<Other><Patch/></Other>", "<Patches/>", "not xml" })
    {
        EXPECT_FALSE (RemapTrackSounds (0, text, true, false)) << text;
        EXPECT_EQ (loaded, 0);
    }
    EXPECT_FALSE (RemapTrackSounds (0, "<Patches><Patch/><Patch broken='1'/></Patches>", false, false));
    EXPECT_EQ (loaded, 1);
    EXPECT_EQ (m_main.GetNumTracks(), 3) << "the inserted tracks are gone again";
    EXPECT_EQ (m_main.GetTrack (0)->GetVoicePitch (0), 0);
    EXPECT_EQ (m_main.GetNumUndoTasks(), undoCount);
    EXPECT_EQ (m_main.GetLastTask(), last) << "the earlier step is kept";

    // Two new tracks after track 0, under one bracket.
    EXPECT_TRUE (RemapTrackSounds (0, "<Patches><Patch/><Patch/></Patches>", false, true));
    EXPECT_EQ (m_main.GetNumTracks(), 5);
    EXPECT_EQ (m_main.GetTrack (1)->GetVoicePitch (0), 5);
    EXPECT_EQ (m_main.GetTrack (2)->GetVoicePitch (0), 5);
    EXPECT_EQ (m_main.GetTrack (3)->GetVoicePitch (0), 0);
    EXPECT_TRUE (m_main.GetLine (0)->IsBracketed (1) && m_main.GetLine (0)->IsBracketed (2));
    EXPECT_FALSE (m_main.GetLine (0)->IsBracketed (0));
    ASSERT_TRUE (m_main.Undo());
    EXPECT_EQ (m_main.GetNumTracks(), 3);

    EXPECT_TRUE (RemapTrackSounds (1, "<Patches><Patch/></Patches>", true, false));
    EXPECT_EQ (m_main.GetTrack (1)->GetVoicePitch (0), 5);
    EXPECT_EQ (m_main.GetNumUndoTasks(), undoCount + 1);
    EXPECT_EQ (m_main.GetUndoText(), "Undo Change Track's Instrument");
    ASSERT_TRUE (m_main.Undo());
    EXPECT_EQ (m_main.GetTrack (1)->GetVoicePitch (0), 0);
}

// The menus' entries and ticks, and the short name's cut.
TEST_F (TrackMixerOpsTest, MenusAndNames)
{
    TFakeEngine engine;
    engine.Install();
    auto texts = [] (const juce::PopupMenu& menu) {
        std::vector<juce::String> found;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            found.push_back (it.getItem().text + (it.getItem().isTicked ? "*" : "") + "#" + juce::String (it.getItem().itemID));
        return found;
    };
    m_main.SetCurPosition (2, -1, 0, -1);
    const auto channels = texts (MakeTrackChannelMenu (-1));
    ASSERT_EQ (channels.size(), 16u);
    EXPECT_EQ (channels[0], "1#1");
    EXPECT_EQ (channels[2], "3*#3");
    EXPECT_EQ (channels[15], "16#16");
    ApplyTrackChannelChoice (-1, 5, false);
    EXPECT_EQ (m_main.GetTrack (2)->GetVoiceChannel (7), 4);

    EXPECT_EQ (texts (MakeTrackOutputMenu()), (std::vector<juce::String> { "Stereo Bus 1/2*#1", "Stereo Bus 3/4#2", "Stereo Bus 5/6#3" }));
    engine.outputs = 1;
    EXPECT_EQ (texts (MakeTrackOutputMenu()), (std::vector<juce::String> { "Mono Bus *#1" }));

    // An instrument without MIDI inputs: no menu, every port 0.
    m_main.GetTrack (2)->SetVoicePorts (3);
    EXPECT_EQ (MakeTrackPortMenu (-1).getNumItems(), 0);
    EXPECT_EQ (m_main.GetTrack (2)->GetVoicePort (5), 0);
    gMixerLinks.instrumentMidiInputs = [] (int) { return 2; };
    gMixerLinks.midiInputName = [] (int, int bus) { return "In " + juce::String (bus); };
    EXPECT_EQ (texts (MakeTrackPortMenu (-1)), (std::vector<juce::String> { "In 0*#1", "In 1#2" }));
    ApplyTrackPortChoice (-1, 2);
    EXPECT_EQ (m_main.GetTrack (2)->GetVoicePort (7), 1);

    m_main.GetTrack (2)->m_groupBus = 1;
    EXPECT_EQ (texts (MakeTrackBusMenu()), (std::vector<juce::String> { "Master Bus#1", "Group 1#2", "Group 2*#3", "Group 3#4" }));
    ApplyTrackBusChoice (1);
    EXPECT_EQ (m_main.GetTrack (2)->m_groupBus, -1);

    // 40 two-byte characters: cut to whole characters within 63 bytes.
    SetTrackShortName (-1, juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 40));
    const juce::String stored = CTrackNames::GetShortName (*m_main.GetTrack (2), false);
    EXPECT_EQ (stored, juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 31));
    EXPECT_TRUE (m_main.m_bModified);

    juce::String name;
    int device = 0, instance = 0;
    m_main.GetTrack (2)->m_voices[0].pluginIndex = 9;
    GetTrackInstrumentInfo (name, -1, device, instance);
    EXPECT_EQ (device, 2);
    EXPECT_EQ (instance, 9);
}

// The channel a chosen device plays a track on.
TEST_F (TrackMixerOpsTest, ChosenDeviceTakesAFreeChannel)
{
    // Tracks 0-3 play on port 2, channels 0-3; track 3 holds instance 3005.
    for (TTrackVoice& voice : m_main.GetTrack (3)->m_voices)
    {
        voice.deviceId = 3005;
        voice.pluginIndex = 5;
        voice.channel = 6;
    }
    struct TCase
    {
        const char* what;
        int track;
        int device;
        int channel;
    };
    const std::vector<TCase> cases = {
        { "the track's own port keeps its channel", 1, 2, 1 },
        { "another port: its first free channel", 1, 4, 0 },
        { "a port in use: the first channel no track uses", 3, 2, 3 },
        { "a plug-in type starts on channel 0", 1, 2005, 0 },
        { "the track's own instance keeps its channel", 3, 3005, 6 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ (ChooseTrackChannel (m_main, c.track, c.device), c.channel) << c.what;
}

// The bus menu as it shows on screen (its picture is written beside the
// test program as "TrackBusMenu.png"): four rows, the current bus ticked.
TEST_F (TrackMixerOpsTest, BusMenuShowsOnScreen)
{
    TFakeEngine engine;
    engine.Install();
    m_main.GetTrack (0)->m_groupBus = 1;
    juce::Image picture;
    int rows = 0;
    ASSERT_TRUE (PopupMenuOnScreen::Show (MakeTrackBusMenu(), { 200, 200 }, [&] (juce::Component& window) {
        picture = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
        rows = window.getNumChildComponents();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (
            juce::SystemStats::getEnvironmentVariable ("STAVERLY_HOLD_MENU", "").isNotEmpty() ? 4000 : 300);
    }));
    ASSERT_TRUE (picture.isValid());
    EXPECT_GE (rows, 4);
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (
        "TrackBusMenu.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
}

// Each setter changes the shown part's track and its main-score twin; all
// but the range setters mark the main score changed and send the refresh.
TEST_F (TrackMixerOpsTest, SettersReachThePartTwin)
{
    int refreshes = 0;
    gCommandLinks.refreshTrackViews = [&refreshes] { ++refreshes; };
    std::vector<std::pair<int, int>> controls;
    gMixerLinks.updateMixerControl = [&controls] (int track, int controller, int) { controls.push_back ({ track, controller }); };
    for (TTrackVoice& voice : m_main.GetTrack (1)->m_voices)
        voice.patchId = (3 << 8) | 40;
    m_main.ShowPart (1, false);
    CScore& part = *gScore;
    ASSERT_EQ (part.GetTrack (0)->m_uniqueId, 11);
    gPanelVoice = 2;

    struct TCase
    {
        const char* what;
        std::function<void()> set;
        std::function<int (const CTrack&)> read;
        int expected;
        bool refreshed;
    };
    const std::vector<TCase> cases = {
        { "pitch", [] { SetTrackPitch (-1, 3); }, [] (const CTrack& t) { return t.GetVoicePitch (7); }, 3, true },
        { "voice pitch", [] { SetTrackVoicePitch (-1, -2); }, [] (const CTrack& t) { return t.GetVoicePitch (2); }, -2, true },
        { "channel", [] { SetTrackChannel (-1, 4, 9); }, [] (const CTrack& t) { return t.GetVoiceChannel (4); }, 9, true },
        { "bank keeps the program", [] { SetTrackVoiceBank (-1, 0, 5); }, [] (const CTrack& t) { return t.m_voices[0].patchId; },
          (5 << 8) | 40, true },
        { "program", [] { SetTrackVoiceProgram (-1, 1, 77); }, [] (const CTrack& t) { return t.m_voices[1].patchId; }, 77, true },
        { "range low", [] { SetTrackRangeLow (-1, 40); }, [] (const CTrack& t) { return t.m_rangeLow; }, 40, false },
        { "range high", [] { SetTrackRangeHigh (-1, 90); }, [] (const CTrack& t) { return t.m_rangeHigh; }, 90, false },
    };
    for (const TCase& c : cases)
    {
        m_main.m_bModified = false;
        refreshes = 0;
        c.set();
        EXPECT_EQ (c.read (*part.GetTrack (0)), c.expected) << c.what << " in the part";
        EXPECT_EQ (c.read (*m_main.GetTrack (1)), c.expected) << c.what << " on the twin";
        EXPECT_EQ (m_main.m_bModified, c.refreshed) << c.what;
        EXPECT_EQ (refreshes > 0, c.refreshed) << c.what;
    }

    // A controller goes to the twin and its mixer strip.
    SetTrackController (-1, 0, 91, 33);
    EXPECT_EQ (m_main.GetTrack (1)->GetVoiceController (0, 91), 33);
    EXPECT_EQ (controls, (std::vector<std::pair<int, int>> { { 1, 91 } }));

    // The transposition is the twin's; the part is extracted again.
    SetTrackTranspose (-1, -3);
    EXPECT_EQ (m_main.GetTrack (1)->m_transposeSteps, -3);
    ASSERT_TRUE (gScore->IsPartScore());
    EXPECT_EQ (gScore->GetTrack (0)->m_transposeSteps, -3);
}

// A new track of the same instrument family as its neighbour joins it under
// a bracket in every system; another family stays apart.
TEST_F (TrackMixerOpsTest, InsertedTrackJoinsItsFamily)
{
    const TSoundId strings { { 4, 1, 0, 0, 0, 0, 0, 0 } };
    const TSoundId brass { { 7, 2, 0, 0, 0, 0, 0, 0 } };
    gTrackEditLinks.loadInstrument = [&] (CTrack& track, int, int, int instrument, bool, bool) {
        track.m_voiceSounds[0] = instrument == 41 ? strings : brass;
    };
    m_main.GetTrack (1)->m_voiceSounds[0] = strings;
    auto bracketed = [this] (int staff) {
        for (int l = 0; l < m_main.GetNumLines(); ++l)
            if (! m_main.GetLine (l)->IsBracketed (staff))
                return false;
        return true;
    };
    TInstrumentChoice choice;
    choice.m_track = 1;
    choice.m_insertAfter = 1;
    choice.m_device = 2;
    choice.m_instrument = 41;
    InsertTrack (choice);
    ASSERT_EQ (m_main.GetNumTracks(), 5);
    EXPECT_TRUE (bracketed (1));
    EXPECT_TRUE (bracketed (2));
    EXPECT_FALSE (bracketed (3));

    choice.m_track = 3;
    choice.m_instrument = 12;
    InsertTrack (choice);
    EXPECT_FALSE (bracketed (4)) << "another family";
}

// Through the program's own links: a channel chosen for the current track
// becomes the channel that played-through MIDI input goes out on.
TEST_F (TrackMixerOpsTest, PlayedThroughInputFollowsTheChannelChoice)
{
    m_main.SetCurPosition (2, -1, 0, -1);
    gCurrentOutput.channel = 0;
    ApplyTrackChannelChoice (-1, 7, false);
    EXPECT_EQ (m_main.GetTrack (2)->GetVoiceChannel (m_main.GetContext().m_voice), 6);
    EXPECT_EQ (gCurrentOutput.channel, 6);
    ApplyTrackChannelChoice (-1, 12, true);
    EXPECT_EQ (gCurrentOutput.channel, 11);
}
