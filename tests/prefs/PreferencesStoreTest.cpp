// The settings store: the language taken from the file, an unreadable file,
// and what quit writes and the next start reads back.

#include "app/ProgramGlobals.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    class PreferencesStoreTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("prefs"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            m_file = GetUserDataFile ("Preferences.settings");
        }

        void TearDown() override { ResetProgramGlobals(); }

        // A settings file holding the values.
        void WriteSettings (const juce::String& body)
        {
            ASSERT_TRUE (m_file.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (m_file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + body
                                                 + "</PROPERTIES>\n"));
        }

        juce::File m_file;
    };
}

// The stored "Language" picks the translation from the shared
// "Resources/Languages" and the interface font; none stored is English,
// Chinese-Traditional (no file of its own) falls back to English.
TEST_F (PreferencesStoreTest, StartTakesTheStoredLanguage)
{
    const auto languages = GetSharedDataFolder ("Resources/Languages");
    ASSERT_TRUE (languages.createDirectory().wasOk());
    ASSERT_TRUE (languages.getChildFile ("German.txt").replaceWithText ("language: German\n\"Preferences\" = \"Einstellungen\"\n"));

    struct TCase
    {
        const char* stored;   // the "Language" value, null for none
        int language;
        const char* font;
        const char* preferences;   // what "Preferences" translates to
    };
    const TCase cases[] = {
        { nullptr, 0, "Arial", "Preferences" },
        { "0", 0, "Arial", "Preferences" },
        { "3", 3, "Arial", "Einstellungen" },
        { "5", 5, "SimSun", "Preferences" },   // no file: an empty translation
        { "6", 0, "Arial", "Preferences" },
        { "-2", 0, "Arial", "Preferences" },
    };
    for (const auto& c : cases)
    {
        if (c.stored != nullptr)
            WriteSettings (juce::String ("<VALUE name=\"Language\" val=\"") + c.stored + "\"/>");
        InitPreferences();
        EXPECT_NE (gSettings, nullptr);
        EXPECT_EQ (gLanguage, c.language) << (c.stored ? c.stored : "none");
        EXPECT_EQ (gPrefs.m_language, c.language);
        EXPECT_EQ (gInterfaceFontName, c.font);
        EXPECT_EQ (TRANS ("Preferences"), c.preferences);
        EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings() != nullptr, c.language != 0);
        ResetPreferencesStore();
        ResetPrefs();
    }
}

// An unreadable settings file (not XML; a stored language and preferences
// behind bad UTF-8 or nesting deeper than any settings file, which stopped
// the framework's parser): English, "Arial", the defaults, and the file is
// left as it was at quit.
TEST_F (PreferencesStoreTest, UnreadableFileIsLeftAlone)
{
    const std::string stored = "<VALUE name=\"Language\" val=\"3\"/><VALUE name=\"Prefs\"><Prefs SaveMinutes=\"9\"/></VALUE>";
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>";
    struct TCase
    {
        const char* what;
        std::string bytes;
    };
    const TCase cases[] = {
        { "not XML", "not a settings file <" },
        { "bad UTF-8", head + stored + "<VALUE name=\"Name\" val=\"\xc3\x28\"/></PROPERTIES>\n" },
        { "deep nesting", head + stored + "<VALUE name=\"Deep\">" + deep + "</VALUE></PROPERTIES>\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (m_file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (m_file.replaceWithData (c.bytes.data(), c.bytes.size()));
        gPrefs.InitResourcePaths();
        InitPreferences();
        LoadPreferences();
        EXPECT_EQ (gSettings, nullptr);
        EXPECT_EQ (gLanguage, 0);
        EXPECT_EQ (gInterfaceFontName, "Arial");
        EXPECT_EQ (gPrefs.m_saveMinutes, 1);
        EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings(), nullptr);

        gRecentFiles = { "/scores/a.stvx" };
        SavePreferences();
        juce::MemoryBlock after;
        ASSERT_TRUE (m_file.loadFileAsData (after));
        EXPECT_TRUE (after == juce::MemoryBlock (c.bytes.data(), c.bytes.size()));
        ResetPreferencesStore();
        ResetPrefs();
        gRecentFiles.clear();
    }
}

// The recent files: numbered 1 to 12 loads 1-10 with 1 first, a path twice
// stays once, and at most ten are written.
TEST_F (PreferencesStoreTest, RecentListKeepsTenNewestFirst)
{
    juce::String attributes;
    for (int i = 1; i <= 12; ++i)
        attributes << " RecentFile_" << i << "=\"/s/" << (i == 4 ? 2 : i) << ".stvx\"";
    WriteSettings ("<VALUE name=\"RecentList\"><RecentList" + attributes + "/></VALUE>");
    gPrefs.InitResourcePaths();
    InitPreferences();
    LoadPreferences();
    EXPECT_EQ (gRecentFiles, juce::StringArray ({ "/s/1.stvx", "/s/2.stvx", "/s/3.stvx", "/s/5.stvx", "/s/6.stvx",
                                                  "/s/7.stvx", "/s/8.stvx", "/s/9.stvx", "/s/10.stvx" }));

    for (int i = 0; i < 14; ++i)
        AddRecentFile ("/n/" + juce::String (i) + ".stvx");
    EXPECT_EQ (gRecentFiles.size(), 10);
    EXPECT_EQ (gRecentFiles[0], "/n/13.stvx");
    SavePreferences();

    InitPreferences();
    const auto recent = gSettings->getXmlValue ("RecentList");
    ASSERT_NE (recent, nullptr);
    EXPECT_EQ (recent->getNumAttributes(), 10);
    EXPECT_EQ (recent->getStringAttribute ("RecentFile_1"), "/n/13.stvx");
}

// A first start writes "Language" 0, "RecentList" and "Prefs" at quit;
// the key bindings come back only from a stored "KEYMAPPINGS".
TEST_F (PreferencesStoreTest, FirstQuitWritesTheFileAndKeysComeBack)
{
    gPrefs.InitResourcePaths();
    InitPreferences();
    LoadPreferences();
    SavePreferences();
    const auto xml = juce::XmlDocument::parse (m_file);
    ASSERT_NE (xml, nullptr);
    juce::StringArray names;
    for (auto* value : xml->getChildIterator())
        names.add (value->getStringAttribute ("name"));
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "Language", "Prefs", "RecentList" }));
    EXPECT_EQ (xml->getChildByAttribute ("name", "Language")->getStringAttribute ("val"), "0");

    juce::ApplicationCommandManager commands;
    juce::ApplicationCommandInfo quit (0x1234);
    quit.setInfo ("Quit", "Quits", "File", 0);
    commands.registerCommand (quit);
    juce::KeyPressMappingSet mappings (commands);
    mappings.addKeyPress (0x1234, juce::KeyPress ('q', juce::ModifierKeys::ctrlModifier, 0));
    InitPreferences();
    EXPECT_FALSE (ReadKeyMappings (mappings));
    EXPECT_EQ (mappings.getKeyPressesAssignedToCommand (0x1234).size(), 1);

    gKeyMappingsWriter = [&mappings] { return mappings.createXml (false); };
    SavePreferences();
    mappings.clearAllKeyPresses();
    InitPreferences();
    EXPECT_TRUE (ReadKeyMappings (mappings));
    EXPECT_EQ (mappings.getKeyPressesAssignedToCommand (0x1234).size(), 1);
}

// Quit writes the language, the recent files and "Prefs" with the key
// mappings; the next start reads the files back in order.
TEST_F (PreferencesStoreTest, QuitWritesWhatStartReads)
{
    InitPreferences();
    LoadPreferences();
    gRecentFiles = { "/scores/b.stvx", "/scores/a.stvx" };
    gPrefs.m_mainWindowBounds = { 10, 20, 1300, 800 };
    gPrefs.m_showBorder = true;
    gKeyMappingsWriter = [] { return std::make_unique<juce::XmlElement> ("KEYMAPPINGS"); };
    SavePreferences();
    EXPECT_EQ (gSettings, nullptr);

    const auto xml = juce::XmlDocument::parse (m_file);
    ASSERT_NE (xml, nullptr);
    const auto text = m_file.loadFileAsString();
    EXPECT_TRUE (text.contains ("KEYMAPPINGS"));
    EXPECT_TRUE (text.contains ("RecentFile_1"));
    EXPECT_TRUE (text.contains ("name=\"Language\""));

    ResetPrefs();
    InitPreferences();
    LoadPreferences();
    EXPECT_EQ (gRecentFiles, juce::StringArray ({ "/scores/b.stvx", "/scores/a.stvx" }));
    EXPECT_EQ (gPrefs.m_mainWindowBounds, juce::Rectangle<int> (10, 20, 1300, 800));
    EXPECT_TRUE (gPrefs.m_showBorder);
    EXPECT_FALSE (gPrefs.m_isFullScreen);
    const auto prefs = ReadPrefsDocument();
    ASSERT_NE (prefs, nullptr);
    EXPECT_NE (prefs->getChildByName ("KEYMAPPINGS"), nullptr);
}

// Every switch of the Options menu goes to its element and comes back
// from it; the elements are where the document keeps them, and a switch
// whose attribute is missing keeps its value.
TEST_F (PreferencesStoreTest, OptionSwitchesRoundTrip)
{
    struct TSwitch
    {
        const char* element;    // "AutoFlags", "Playback", "Metronome" or "Prefs" itself
        const char* key;
        bool TPrefs::*field;
        bool factory;
    };
    const TSwitch switches[] = {
        { "AutoFlags", "Beam", &TPrefs::m_beam, true },
        { "AutoFlags", "Space", &TPrefs::m_space, true },
        { "AutoFlags", "Rests", &TPrefs::m_rests, true },
        { "AutoFlags", "AdvanceCursor", &TPrefs::m_advanceCursor, true },
        { "AutoFlags", "Correct", &TPrefs::m_correct, false },
        { "AutoFlags", "Transcribe", &TPrefs::m_transcribe, true },
        { "AutoFlags", "Wrap", &TPrefs::m_wrap, true },
        { "AutoFlags", "Collisions", &TPrefs::m_collisions, true },
        { "AutoFlags", "ShowTitleHolders", &TPrefs::m_showTitleHolders, true },
        { "AutoFlags", "ShowBreaks", &TPrefs::m_showBreaks, true },
        { "AutoFlags", "ShowTrackVoiceNames", &TPrefs::m_showTrackVoiceNames, false },
        { "AutoFlags", "ShowSecondaryNames", &TPrefs::m_showSecondaryNames, true },
        { "AutoFlags", "NewDialog", &TPrefs::m_newDialog, true },
        { "AutoFlags", "PluginsOnTop", &TPrefs::m_pluginsOnTop, true },
        { "Playback", "ThruOn", &TPrefs::m_thruOn, true },
        { "Metronome", "ClickInRecord", &TPrefs::m_clickInRecord, true },
        { "Metronome", "ClickInPlay", &TPrefs::m_clickInPlay, false },
        { "Metronome", "ClickInCountoff", &TPrefs::m_clickInCountoff, false },
        { "AutoFlags", "ShowUndoBtns", &TPrefs::m_showUndoBtns, true },
        { "Playback", "ShowTempo", &TPrefs::m_showTempo, false },
        { "Playback", "ShowTimeCode", &TPrefs::m_showTimeCode, false },
    };
    for (const TSwitch& s : switches)
        EXPECT_EQ (gPrefs.*s.field, s.factory) << s.key;

    InitPreferences();
    LoadPreferences();
    for (const TSwitch& s : switches)
        gPrefs.*s.field = ! s.factory;
    gPrefs.m_countBars = 3;
    gPrefs.m_syncDevice = "Port 2";
    SavePreferences();

    ResetPrefs();
    InitPreferences();
    const auto prefs = ReadPrefsDocument();
    ASSERT_NE (prefs, nullptr);
    const auto* playback = prefs->getChildByName ("Playback");
    ASSERT_NE (playback, nullptr);
    const juce::XmlElement* elements[] = { prefs->getChildByName ("AutoFlags"), playback,
                                           playback->getChildByName ("Metronome"), prefs.get() };
    const juce::StringArray names { "AutoFlags", "Playback", "Metronome", "Prefs" };
    for (const TSwitch& s : switches)
    {
        const auto* element = elements[names.indexOf (s.element)];
        ASSERT_NE (element, nullptr) << s.element;
        EXPECT_EQ (element->getStringAttribute (s.key), s.factory ? "0" : "1") << s.key;
    }
    EXPECT_EQ (playback->getStringAttribute ("SyncDevice"), "Port 2");

    LoadPreferences();
    for (const TSwitch& s : switches)
        EXPECT_EQ (gPrefs.*s.field, ! s.factory) << s.key;
    EXPECT_EQ (gPrefs.m_countBars, 3);
    EXPECT_EQ (gPrefs.m_syncDevice, "Port 2");
    ResetPreferencesStore();

    // Missing switches keep theirs; "yes" and "true" read as on.
    ResetPrefs();
    WriteSettings ("<VALUE name=\"Prefs\"><Prefs><AutoFlags Correct=\"yes\"/><Playback>"
                   "<Metronome ClickInPlay=\"true\"/></Playback></Prefs></VALUE>");
    InitPreferences();
    LoadPreferences();
    EXPECT_TRUE (gPrefs.m_correct);
    EXPECT_TRUE (gPrefs.m_clickInPlay);
    EXPECT_TRUE (gPrefs.m_beam);
    EXPECT_TRUE (gPrefs.m_thruOn);
    EXPECT_FALSE (gPrefs.m_clickInCountoff);
}

// A "Prefs" without the window keys reads as full screen with borders and
// the first-start bounds 0 0 1024 768 (never a window of no size); without
// a "Prefs" value the start values stay.
TEST_F (PreferencesStoreTest, MissingKeysReadAsTheirDefaults)
{
    WriteSettings ("<VALUE name=\"Prefs\"><Prefs Version=\"1284\"/></VALUE>");
    InitPreferences();
    LoadPreferences();
    EXPECT_TRUE (gPrefs.m_isFullScreen);
    EXPECT_TRUE (gPrefs.m_showBorder);
    EXPECT_EQ (gPrefs.m_mainWindowBounds, juce::Rectangle<int> (0, 0, 1024, 768));
    ResetProgramGlobals();

    CSystemFolders::PointAt (m_file.getParentDirectory().getParentDirectory().getParentDirectory().getParentDirectory());
    SetProgramNames ("Kestrelbay", "Staverly 5");
    WriteSettings ("<VALUE name=\"Language\" val=\"0\"/>");
    InitPreferences();
    LoadPreferences();
    EXPECT_FALSE (gPrefs.m_isFullScreen);
    EXPECT_EQ (gPrefs.m_version, 1284);
    EXPECT_EQ (gPrefs.m_version2, 1280);
}

// The notation keys of "Playback" and "Record" are written and read back; values outside
// their ranges read as the nearest allowed one, missing keys keep theirs.
TEST_F (PreferencesStoreTest, NotationPreferencesRoundTrip)
{
    InitPreferences();
    LoadPreferences();
    gPrefs.m_quantizeIndex = 4;
    gPrefs.m_oneVoice = true;
    gPrefs.m_tuplets = true;
    gPrefs.m_staccato = true;
    gPrefs.m_staccatoValue = 40;
    gPrefs.m_tenuto = true;
    gPrefs.m_tenutoValue = 90;
    SavePreferences();

    ResetPrefs();
    InitPreferences();
    const auto prefs = ReadPrefsDocument();
    ASSERT_NE (prefs, nullptr);
    const auto* record = prefs->getChildByName ("Record");
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->getStringAttribute ("Tuplets"), "1");
    EXPECT_EQ (record->getStringAttribute ("StaccatoValue"), "40");
    LoadPreferences();
    EXPECT_EQ (gPrefs.m_quantizeIndex, 4);
    EXPECT_TRUE (gPrefs.m_oneVoice && gPrefs.m_tuplets && gPrefs.m_staccato && gPrefs.m_tenuto);
    EXPECT_EQ (gPrefs.m_staccatoValue, 40);
    EXPECT_EQ (gPrefs.m_tenutoValue, 90);
    ResetPreferencesStore();

    ResetPrefs();
    WriteSettings ("<VALUE name=\"Prefs\"><Prefs><Playback QuantizeIndex=\"40\"/>"
                   "<Record StaccatoValue=\"-5\" Tuplets=\"1\"/></Prefs></VALUE>");
    InitPreferences();
    LoadPreferences();
    EXPECT_EQ (gPrefs.m_quantizeIndex, 8);
    EXPECT_EQ (gPrefs.m_staccatoValue, 0);
    EXPECT_TRUE (gPrefs.m_tuplets);
    EXPECT_EQ (gPrefs.m_tenutoValue, 100);
    EXPECT_FALSE (gPrefs.m_staccato);
}

// While the program runs, a change is on disk at once: the recent files
// and a preference are written without a quit, the store stays open and
// keeps the tool-panel layout for the scores opened later, an unchanged
// state writes nothing, and the file is replaced through a new file
// renamed over it (its identity changes), never rewritten in place.
TEST_F (PreferencesStoreTest, ChangesAreStoredAtOnceAndTheFileIsReplacedWhole)
{
    gPrefs.InitResourcePaths();
    InitPreferences();
    LoadPreferences();
    EXPECT_FALSE (m_file.exists());

    gRecentFiles = { "/scores/a.stvx" };
    gToolPanelLayout = std::make_unique<juce::XmlElement> ("ToolPanel");
    ASSERT_TRUE (StorePreferences());
    ASSERT_NE (gSettings, nullptr);
    EXPECT_NE (gToolPanelLayout, nullptr);
    const auto text = m_file.loadFileAsString();
    EXPECT_TRUE (text.contains ("RecentFile_1=\"/scores/a.stvx\"")) << text;
    EXPECT_TRUE (text.contains ("<ToolPanel"));

    const auto identity = m_file.getFileIdentifier();
    const auto written = m_file.getLastModificationTime();
    ASSERT_TRUE (StorePreferences());
    EXPECT_EQ (m_file.getFileIdentifier(), identity) << "nothing changed, nothing written";
    EXPECT_EQ (m_file.getLastModificationTime(), written);

    gPrefs.m_saveMinutes = 9;
    gRecentFiles.insert (0, "/scores/b.stvx");
    ASSERT_TRUE (StorePreferences());
    EXPECT_NE (m_file.getFileIdentifier(), identity) << "a new file took the old one's place";
    EXPECT_EQ (m_file.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1)
        << "no temporary file is left beside it";

    // What a run that ends here without its quit leaves, the next start reads.
    gSettings->setNeedsToBeSaved (false);
    gSettings = nullptr;
    ResetPrefs();
    gPrefs.InitResourcePaths();
    InitPreferences();
    LoadPreferences();
    EXPECT_EQ (gRecentFiles, juce::StringArray ({ "/scores/b.stvx", "/scores/a.stvx" }));
    EXPECT_EQ (gPrefs.m_saveMinutes, 9);
}
