// User presets of tracks: the file written for one or several tracks, the
// replacement of an existing preset (and keeping it when the write fails),
// the library index of the saved track, loading a preset onto a track, and
// the pop-up menu; then the device names, the plug-in state and the
// look-ups the program's start-up installs.

#include "commands/CTrackPresets.h"

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CReverbProcessor.h"
#include "devices/DevicePatchLookups.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "platform/CSystemFolders.h"
#include "support/FakeAudioSystem.h"
#include "support/PopupMenuOnScreen.h"
#include "support/ScoreFixture.h"
#include "support/TestAudioEngine.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    class TrackPresetsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_root = TestEnvironment::MakeTempFolder ("presets");
            CSystemFolders::PointAt (m_root);
            ScoreFixture::Build (m_score, 3, 2, 2, 1);
            gMainScore = gScore = &m_score;
            for (int i = 0; i < 3; ++i)
                CTrackNames::SetName (Track (i), "Track " + juce::String (i + 1));
            gPresetLinks.getDeviceName = [] (int deviceId, int) { return "Port " + juce::String (deviceId); };
            gPresetLinks.getLibraryName = [] (int deviceId, int library) {
                return "Definition " + juce::String (library) + " of " + juce::String (deviceId);
            };
            gPresetLinks.chooseSaveFile = [this] (const juce::File& defaultFile) {
                m_offered = defaultFile;
                return m_answer;
            };
        }

        void TearDown() override
        {
            gMainScore = gScore = nullptr;
            ResetProgramGlobals();
        }

        CTrack& Track (int i) { return *m_score.GetTrack (i); }
        void SelectTrack (int i) { Track (i).GetTrkBar (0)->SetStaffSelected (0, 1); }

        // The saved file's root.
        std::unique_ptr<juce::XmlElement> Saved() const { return juce::XmlDocument::parse (m_answer); }

        juce::File m_root;
        juce::File m_answer;
        juce::File m_offered;
        CScore m_score;
    };
}

// Two selected tracks in mode 1: one file, a "Patch" for each in track
// order with "Info" and "Track"; the dialog started at the folder of user
// presets with the start track's name.
TEST_F (TrackPresetsTest, SelectedTracksIntoOneFile)
{
    SelectTrack (0);
    SelectTrack (2);
    m_answer = m_root.getChildFile ("mine.xml");
    ASSERT_TRUE (CTrackPresets::SavePreset (0, 3, 1));

    EXPECT_EQ (m_offered, CTrackPresets::GetUserPresetFolder().getChildFile ("Track 1"));
    EXPECT_TRUE (CTrackPresets::GetUserPresetFolder().isDirectory());
    EXPECT_EQ (gLastPresetFolder, m_root.getFullPathName());
    auto root = Saved();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Patches");
    ASSERT_EQ (root->getNumChildElements(), 2);
    const juce::StringArray names { "Track 1", "Track 3" };
    for (int i = 0; i < 2; ++i)
    {
        const auto* patch = root->getChildElement (i);
        EXPECT_EQ (patch->getTagName(), "Patch");
        ASSERT_NE (patch->getChildByName ("Info"), nullptr);
        EXPECT_EQ (patch->getChildByName ("Info")->getStringAttribute ("name"), "mine");
        ASSERT_NE (patch->getChildByName ("Track"), nullptr);
        EXPECT_EQ (patch->getChildElement (0)->getTagName(), "Info");
        EXPECT_EQ (patch->getChildByName ("State"), nullptr);
        EXPECT_TRUE (patch->getChildByName ("Track")->toString().contains (names[i]));
    }
}

// A library index above 1000 is saved as definition 0 while the element
// keeps it; the track keeps 0. A plug-in device adds its state.
TEST_F (TrackPresetsTest, LibraryIndexAndPluginState)
{
    Track (1).m_voices[0].libraryIndex = 5000;
    Track (1).m_voices[0].deviceId = 2001;
    gPresetLinks.getPluginState = [] (int) { return juce::String ("abc"); };
    gScore->GetContext().m_track = 1;
    m_answer = m_root.getChildFile ("one.xml");
    ASSERT_TRUE (CTrackPresets::SavePreset (-1, 1, 1));

    auto root = Saved();
    ASSERT_NE (root, nullptr);
    ASSERT_EQ (root->getNumChildElements(), 1);
    const auto* patch = root->getChildElement (0);
    EXPECT_EQ (patch->getChildByName ("Info")->getStringAttribute ("library"), "Definition 0 of 2001");
    EXPECT_TRUE (patch->getChildByName ("Track")->toString().contains ("5000"));
    ASSERT_NE (patch->getChildByName ("State"), nullptr);
    EXPECT_EQ (patch->getChildByName ("State")->getAllSubText(), "abc");
    EXPECT_EQ (Track (1).m_voices[0].libraryIndex, 0);
}

// Saving onto a preset leaves only the new patches; a save that cannot be
// written keeps the old file; a cancelled dialog saves nothing.
TEST_F (TrackPresetsTest, ReplacingAnExistingPreset)
{
    m_answer = m_root.getChildFile ("old.xml");
    ASSERT_TRUE (m_answer.replaceWithText ("<Patches><Patch><Info name=\"old\"/></Patch><Patch/></Patches>"));
    ASSERT_TRUE (CTrackPresets::SavePreset (0, 1, 0));
    auto root = Saved();
    ASSERT_NE (root, nullptr);
    ASSERT_EQ (root->getNumChildElements(), 1);
    EXPECT_EQ (root->getChildElement (0)->getChildByName ("Info")->getStringAttribute ("name"), "old");
    EXPECT_TRUE (root->getChildElement (0)->getChildByName ("Track")->toString().contains ("Track 1"));

    // A preset whose name leaves no room for the file written beside it
    // (file names end at 255 bytes) cannot be saved: the old file stays.
    const juce::File longName = m_root.getChildFile (juce::String::repeatedString ("p", 248) + ".xml");
    const juce::String before = m_answer.loadFileAsString();
    {
        juce::FileOutputStream out (longName);
        ASSERT_TRUE (out.openedOk());
        out.writeText (before, false, false, nullptr);
    }
    ASSERT_EQ (longName.loadFileAsString(), before);
    m_answer = longName;
    EXPECT_FALSE (CTrackPresets::SavePreset (1, 1, 0));
    EXPECT_EQ (longName.loadFileAsString(), before);

    m_answer = juce::File();
    const juce::String last = gLastPresetFolder;
    EXPECT_FALSE (CTrackPresets::SavePreset (0, 1, 0));
    EXPECT_EQ (gLastPresetFolder, last);
}

// Loading: the device decides; play, mute and solo stay; a missing Info or
// device refuses; an unknown device is accepted and changes nothing.
TEST_F (TrackPresetsTest, LoadPreset)
{
    int routedPort = -1;
    gPresetLinks.findPortByName = [] (const juce::String& name) { return name == "Port 3" ? 3 : -1; };
    gPresetLinks.findDeviceIndexByName = [] (int, const juce::String&) { return 2; };
    gPresetLinks.setupPlayer = [&routedPort] (CTrack&, int port, int) { routedPort = port; };

    Track (0).m_flags |= CTrack::PLAY | CTrack::MUTE | CTrack::SOLO;
    m_answer = m_root.getChildFile ("load.xml");
    ASSERT_TRUE (CTrackPresets::SavePreset (0, 1, 0));
    auto root = Saved();
    auto* patch = root->getChildElement (0);
    patch->getChildByName ("Info")->setAttribute ("device", "Port 3");

    CTrack& target = Track (2);
    target.m_flags = static_cast<std::uint8_t> (target.m_flags & ~(CTrack::PLAY | CTrack::MUTE | CTrack::SOLO));
    const std::uint8_t switches = target.m_flags & (CTrack::PLAY | CTrack::MUTE | CTrack::SOLO);
    EXPECT_TRUE (CTrackPresets::LoadPreset (target, *patch));
    EXPECT_EQ (routedPort, 3);
    EXPECT_EQ (CTrackNames::GetName (target, true), "Track 1");
    EXPECT_EQ (target.m_flags & (CTrack::PLAY | CTrack::MUTE | CTrack::SOLO), switches);

    CTrackNames::SetName (target, "Kept");
    patch->getChildByName ("Info")->setAttribute ("device", "Elsewhere");
    EXPECT_TRUE (CTrackPresets::LoadPreset (target, *patch));
    EXPECT_EQ (CTrackNames::GetName (target, true), "Kept");
    patch->getChildByName ("Info")->setAttribute ("device", "");
    EXPECT_FALSE (CTrackPresets::LoadPreset (target, *patch));
    juce::XmlElement bare ("Patch");
    EXPECT_FALSE (CTrackPresets::LoadPreset (target, bare));
}

// A preset file from anywhere is read only when its bytes are UTF-8 text
// of a "Patches" document: the program's own file (with or without a
// byte-order mark) and a 4 MB name on one line read whole; a Latin-1
// letter, an overlong or cut sequence, a zero byte inside or after the
// document, a text that does not parse or is another document are refused
// with one sentence saying why and where; a file over the limit is refused
// by its size, before a byte of it is read.
TEST_F (TrackPresetsTest, PresetFilesAreCheckedBeforeTheyAreParsed)
{
    m_answer = m_root.getChildFile ("saved.xml");
    ASSERT_TRUE (CTrackPresets::SavePreset (0, 1, 0));
    juce::MemoryBlock saved;
    ASSERT_TRUE (m_answer.loadFileAsData (saved));
    const juce::String savedText = saved.toString();
    const juce::String longName = juce::String::repeatedString ("a", 4 * 1024 * 1024);
    const auto bytes = [] (const juce::String& text) { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); };
    const auto raw = [] (const char* text, std::size_t size) { return juce::MemoryBlock (text, size); };

    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* problem;   // null: read
    } cases[] = {
        { "the program's own file", saved, nullptr },
        { "a byte-order mark", bytes (juce::String::fromUTF8 ("\xEF\xBB\xBF") + savedText), nullptr },
        { "a 4 MB name on one line", bytes ("<Patches><Patch><Info name=\"" + longName + "\" device=\"D\"/></Patch></Patches>"), nullptr },
        { "a Latin-1 letter", raw ("<Patches><Patch name=\"Fl\xF6te\"/></Patches>", 40), "its text is not UTF-8 (byte 24 begins no character)." },
        { "an overlong slash", raw ("<Patches><Patch name=\"\xC0\xAF\"/></Patches>", 37), "its text is not UTF-8 (byte 22 begins no character)." },
        { "a sequence cut by the end", raw ("<Patches><Patch/></Patches>\xE2\x82", 29), "its text is not UTF-8 (byte 27 begins no character)." },
        { "a zero byte inside", raw ("<Patches><Patch\0/></Patches>", 28), "its text holds a zero byte (byte 15)." },
        { "a zero byte after the document", raw ("<Patches><Patch/></Patches>\0<x/>", 32), "its text holds a zero byte (byte 27)." },
        { "text that does not parse", bytes ("<Patches><Patch></Patches>"), "its text is not well-formed XML." },
        { "another document", bytes ("<ScoreStyle><Patch/></ScoreStyle>"), "it holds no patch in \"Patches\"." },
        { "no patch", bytes ("<Patches/>"), "it holds no patch in \"Patches\"." },
        { "white space only", bytes ("\n"), "its text is not well-formed XML." },
    };
    const juce::File file = m_root.getChildFile ("given.xml");
    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize())) << c.what;
        juce::String problem;
        const auto root = CTrackPresets::ReadPresetFile (file, problem);
        if (c.problem == nullptr)
        {
            ASSERT_NE (root, nullptr) << c.what << ": " << problem;
            const auto expected = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (c.bytes.getData()), static_cast<int> (c.bytes.getSize()))
                                                      .trimCharactersAtStart (juce::String::charToString (0xFEFF)));
            ASSERT_NE (expected, nullptr) << c.what;
            EXPECT_TRUE (root->isEquivalentTo (expected.get(), false)) << c.what << ": the document itself is answered";
            EXPECT_TRUE (problem.isEmpty()) << c.what;
        }
        else
        {
            EXPECT_EQ (root, nullptr) << c.what;
            EXPECT_EQ (problem, c.problem) << c.what;
        }
    }

    // A file of a gigabyte (sparse: its blocks are never written) is
    // refused by its size; reading it would take the gigabyte.
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.truncate();
    }
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), 1024 * 1024 * 1024), 0);
    juce::String problem;
    EXPECT_EQ (CTrackPresets::ReadPresetFile (file, problem), nullptr);
    EXPECT_EQ (problem, "it is larger than 16 MB.");
    juce::String missing;
    EXPECT_EQ (CTrackPresets::ReadPresetFile (m_root.getChildFile ("gone.xml"), missing), nullptr);
    EXPECT_TRUE (missing.startsWith ("it cannot be read")) << missing;
}

// The menu's second item needs selected measures; a choice saves and the
// panel's list is rebuilt; a part score shows no menu.
TEST_F (TrackPresetsTest, UserPresetMenu)
{
    int shown = 0;
    int refreshed = 0;
    bool secondEnabled = true;
    gPresetLinks.refreshUserPresets = [&refreshed] { ++refreshed; };
    gPresetLinks.showMenu = [&] (const juce::PopupMenu& menu) {
        ++shown;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == CTrackPresets::SAVE_SELECTED_ITEM)
                secondEnabled = it.getItem().isEnabled;
        return CTrackPresets::SAVE_CURRENT_ITEM;
    };
    m_answer = m_root.getChildFile ("menu.xml");
    CTrackPresets::ShowUserPresetMenu();
    EXPECT_EQ (shown, 1);
    EXPECT_FALSE (secondEnabled);
    EXPECT_EQ (refreshed, 1);
    EXPECT_TRUE (m_answer.existsAsFile());

    const juce::PopupMenu menu = CTrackPresets::BuildUserPresetMenu (true);
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().text);
    EXPECT_EQ (texts, juce::StringArray ("Save Current Track as a User Preset...", "Save Selected Tracks as a User Preset..."));

    CScore part;
    part.m_pParent = &m_score;
    gScore = &part;
    CTrackPresets::ShowUserPresetMenu();
    EXPECT_EQ (shown, 1);
    gScore = &m_score;
}

// The menu as it opens on screen, with a measure selected: both items, the
// second one enabled. The picture of its window is written beside the test
// program ("UserPresetMenu.png"); the menu is dismissed without a choice,
// so nothing is saved.
TEST_F (TrackPresetsTest, UserPresetMenuOnScreen)
{
    SelectTrack (1);
    juce::Image picture;
    gPresetLinks.showMenu = [&picture] (const juce::PopupMenu& menu) {
        PopupMenuOnScreen::Show (menu, { 200, 200 }, [&picture] (juce::Component& window) {
            picture = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
            // Long enough for a screenshot of the screen to catch it.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);
        });
        return 0;
    };
    m_answer = m_root.getChildFile ("none.xml");
    CTrackPresets::ShowUserPresetMenu();

    ASSERT_TRUE (picture.isValid());
    EXPECT_GT (picture.getHeight(), 30);
    EXPECT_GT (picture.getWidth(), 150);
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (
        "UserPresetMenu.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    EXPECT_FALSE (m_answer.existsAsFile());
}

namespace
{
    // The presets with the program's own answers: the engine on the
    // silent device with one MIDI output, "Out B" (port 2), and the
    // score's graph.
    class TrackPresetsProgramTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_folder = TestAudioEngine::Start (m_system, "presets-program", true);
            ScoreFixture::Build (m_score, 2, 1, 1, 1);
            gMainScore = gScore = &m_score;
        }

        void TearDown() override
        {
            gMainScore = gScore = nullptr;
            ResetProgramGlobals();
        }

        // The track's patch written to a file and read back.
        std::unique_ptr<juce::XmlElement> SavedPatch (CTrack& track)
        {
            const juce::File file = m_folder.getChildFile ("preset.xml");
            EXPECT_TRUE (CTrackPresets::WritePresetFile (file, { &track }));
            auto root = juce::XmlDocument::parse (file);
            if (root == nullptr || root->getChildByName ("Patch") == nullptr)
                return nullptr;
            return std::make_unique<juce::XmlElement> (*root->getChildByName ("Patch"));
        }

        FakeAudioSystem m_system { juce::StringArray ({ "Out B" }) };
        juce::File m_folder;
        CScore m_score;
    };
}

// A track on a MIDI output is saved under the output's name, with no
// plug-in state; the preset loaded onto a track of the built-in player
// finds the output by that name and puts the track on it.
TEST_F (TrackPresetsProgramTest, TheOutputIsNamedAndFoundAgain)
{
    constexpr int OUT_B = 2;
    CTrack& saved = *m_score.GetTrack (0);
    for (TTrackVoice& voice : saved.m_voices)
        voice.deviceId = OUT_B;
    const auto patch = SavedPatch (saved);
    ASSERT_NE (patch, nullptr);
    const auto* info = patch->getChildByName ("Info");
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getStringAttribute ("device"), "Out B");
    EXPECT_EQ (info->getStringAttribute ("library"), GetPortDeviceName (OUT_B, 0));
    EXPECT_EQ (patch->getChildByName ("State"), nullptr);

    CTrack& loaded = *m_score.GetTrack (1);
    ASSERT_NE (loaded.m_voices[0].deviceId, OUT_B);
    EXPECT_TRUE (CTrackPresets::LoadPreset (loaded, *patch));
    EXPECT_EQ (loaded.m_voices[0].deviceId, OUT_B);
}

// A track on a hosted plug-in is saved under the node's name with the
// plug-in's state, which the program gives back to the node.
TEST_F (TrackPresetsProgramTest, ThePluginStateIsKeptAndGivenBack)
{
    auto reverb = std::make_unique<CReverbProcessor>();
    CReverbProcessor& processor = *reverb;
    const int node = gAudioEngine->AddNode (std::move (reverb));
    processor.SetParameter (0, 0.25f);
    CTrack& track = *m_score.GetTrack (0);
    track.m_voices[0].deviceId = CTrackPresets::FIRST_PLUGIN_DEVICE;
    track.m_voices[0].pluginIndex = node;

    const auto patch = SavedPatch (track);
    ASSERT_NE (patch, nullptr);
    EXPECT_EQ (patch->getChildByName ("Info")->getStringAttribute ("device"), "Reverb");
    const auto* state = patch->getChildByName ("State");
    ASSERT_NE (state, nullptr);
    EXPECT_TRUE (state->getAllSubText().isNotEmpty());

    processor.SetParameter (0, 0.9f);
    ASSERT_TRUE (gPresetLinks.setPluginState);
    gPresetLinks.setPluginState (*state, node);
    EXPECT_FLOAT_EQ (processor.GetParameter (0), 0.25f);
}
