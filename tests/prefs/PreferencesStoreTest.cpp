// The settings store: the language taken from the file, an unreadable file,
// and what quit writes and the next start reads back.

#include "app/ProgramGlobals.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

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

// A new or readable file keeps its stored language (English when absent);
// an unreadable one gives English and "Arial" and no store.
TEST_F (PreferencesStoreTest, StartTakesTheStoredLanguage)
{
    InitPreferences();
    EXPECT_NE (gSettings, nullptr);
    EXPECT_EQ (gLanguageIndex, 0);
    EXPECT_EQ (gInterfaceFontName, "Arial");
    ResetPreferencesStore();

    WriteSettings ("<VALUE name=\"Language\" val=\"3\"/>");
    InitPreferences();
    EXPECT_EQ (gLanguageIndex, 3);
    EXPECT_EQ (gInterfaceFontName, "Arial");
    ResetPreferencesStore();

    ASSERT_TRUE (m_file.replaceWithText ("not a settings file <"));
    InitPreferences();
    EXPECT_EQ (gSettings, nullptr);
    EXPECT_EQ (gLanguageIndex, 0);
    EXPECT_EQ (gInterfaceFontName, "Arial");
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
        { "Prefs", "ShowUndoBtns", &TPrefs::m_showUndoBtns, true },
        { "Prefs", "ShowTempo", &TPrefs::m_showTempo, false },
        { "Prefs", "ShowTimeCode", &TPrefs::m_showTimeCode, false },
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
// bounds 0 0 0 0; without a "Prefs" value the start values stay.
TEST_F (PreferencesStoreTest, MissingKeysReadAsTheirDefaults)
{
    WriteSettings ("<VALUE name=\"Prefs\"><Prefs Version=\"1284\"/></VALUE>");
    InitPreferences();
    LoadPreferences();
    EXPECT_TRUE (gPrefs.m_isFullScreen);
    EXPECT_TRUE (gPrefs.m_showBorder);
    EXPECT_EQ (gPrefs.m_mainWindowBounds, juce::Rectangle<int>());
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

// The notation keys of "Prefs" are written and read back; values outside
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
    EXPECT_EQ (prefs->getStringAttribute ("Tuplets"), "1");
    EXPECT_EQ (prefs->getStringAttribute ("StaccatoValue"), "40");
    LoadPreferences();
    EXPECT_EQ (gPrefs.m_quantizeIndex, 4);
    EXPECT_TRUE (gPrefs.m_oneVoice && gPrefs.m_tuplets && gPrefs.m_staccato && gPrefs.m_tenuto);
    EXPECT_EQ (gPrefs.m_staccatoValue, 40);
    EXPECT_EQ (gPrefs.m_tenutoValue, 90);
    ResetPreferencesStore();

    ResetPrefs();
    WriteSettings ("<VALUE name=\"Prefs\"><Prefs QuantizeIndex=\"40\" StaccatoValue=\"-5\" Tuplets=\"1\"/></VALUE>");
    InitPreferences();
    LoadPreferences();
    EXPECT_EQ (gPrefs.m_quantizeIndex, 8);
    EXPECT_EQ (gPrefs.m_staccatoValue, 0);
    EXPECT_TRUE (gPrefs.m_tuplets);
    EXPECT_EQ (gPrefs.m_tenutoValue, 100);
    EXPECT_FALSE (gPrefs.m_staccato);
}
