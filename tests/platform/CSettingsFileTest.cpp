// The settings files: the framework's properties files read and written
// alike, a hostile file refused with no value taken, and values that hold
// XML read by the safe reader.

#include "platform/CSettingsFile.h"
#include "prefs/PreferencesStore.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    class CSettingsFileTest : public testing::Test
    {
    protected:
        void SetUp() override { m_file = TestEnvironment::MakeTempFolder ("settingsfile").getChildFile ("Some.settings"); }

        // The program's options, saved only when asked.
        static juce::PropertiesFile::Options Options()
        {
            auto options = GetSettingsOptions();
            options.millisecondsBeforeSaving = -1;
            return options;
        }

        // The file holding the bytes (an empty file for none).
        void WriteBytes (const std::string& bytes)
        {
            ASSERT_TRUE (m_file.deleteFile());
            ASSERT_TRUE (bytes.empty() ? m_file.create().wasOk() : m_file.replaceWithData (bytes.data(), bytes.size()));
        }

        juce::File m_file;
    };

    // A settings file of one value nested to a depth.
    std::string NestedSettings (int depth)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"Language\" val=\"3\"/><VALUE name=\"Prefs\">";
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text + "</VALUE></PROPERTIES>\n";
    }
}

// What the framework's properties file writes (plain values, a value of
// XML, control characters, letters beyond ASCII) reads back value for value,
// and the same values are written byte for byte as it writes them, so the
// files of earlier runs and of this one read each other.
TEST_F (CSettingsFileTest, FilesOfTheFrameworkReadAndWrittenAlike)
{
    const juce::String xmlValue = "<audioDeviceState deviceType=\"ALSA\" audioOutputDeviceName=\"Silent\" audioDeviceRate=\"48000.0\"><MIDIINPUT name=\"Keys\"/></audioDeviceState>";
    const juce::String odd = juce::String::fromUTF8 ("Caf\xc3\xa9 \"quoted\" <tag> & tab\there") + juce::String::charToString (1);
    {
        juce::PropertiesFile framework (m_file, Options());
        framework.setValue ("Language", 3);
        framework.setValue ("pluginPaths", "/usr/lib/vst;/home/someone/.vst");
        framework.setValue ("audioDeviceState", xmlValue);
        framework.setValue ("Odd", odd);
        framework.setValue ("Empty", "");
        ASSERT_TRUE (framework.save());
    }
    const juce::MemoryBlock written = [this] { juce::MemoryBlock b; m_file.loadFileAsData (b); return b; }();

    CSettingsFile settings (m_file, Options());
    ASSERT_TRUE (settings.isValidFile());
    EXPECT_EQ (settings.getIntValue ("Language"), 3);
    EXPECT_EQ (settings.getValue ("pluginPaths"), "/usr/lib/vst;/home/someone/.vst");
    EXPECT_EQ (settings.getValue ("audioDeviceState"), xmlValue);
    EXPECT_EQ (settings.getValue ("Odd"), odd);
    EXPECT_TRUE (settings.containsKey ("Empty"));
    const auto state = settings.getXmlValue ("audioDeviceState");
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("audioOutputDeviceName"), "Silent");
    EXPECT_EQ (settings.getXmlValue ("pluginPaths"), nullptr);

    ASSERT_TRUE (m_file.deleteFile());
    ASSERT_TRUE (settings.save());
    juce::MemoryBlock ours;
    ASSERT_TRUE (m_file.loadFileAsData (ours));
    EXPECT_EQ (ours.toString(), written.toString());
    EXPECT_TRUE (ours == written);
}

// A file that is not valid UTF-8, nests deeper than any settings file,
// declares entities or has another root: not valid, and none of its values
// taken (the program keeps its defaults), without a crash or a long wait.
// No file at all is a valid, empty store.
TEST_F (CSettingsFileTest, HostileFilesAreRefusedWithNoValueTaken)
{
    struct TCase
    {
        const char* what;
        std::string bytes;
    };
    const TCase cases[] = {
        { "bad UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"Language\" val=\"3\"/>"
                       "<VALUE name=\"Name\" val=\"\xc3\x28\xff\"/></PROPERTIES>\n" },
        { "bad UTF-8 at the end", "<PROPERTIES><VALUE name=\"Language\" val=\"3\"/></PROPERTIES>\xe2\x82" },
        { "deep nesting", NestedSettings (100000) },
        { "entities", "<!DOCTYPE PROPERTIES [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                      "<PROPERTIES><VALUE name=\"Language\" val=\"3\"/><VALUE name=\"Name\" val=\"&b;\"/></PROPERTIES>" },
        { "another root", "<SETTINGS><VALUE name=\"Language\" val=\"3\"/></SETTINGS>" },
        { "cut short", "<PROPERTIES><VALUE name=\"Language\" val=\"3\"/>" },
        { "empty", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WriteBytes (c.bytes);
        CSettingsFile settings (m_file, Options());
        EXPECT_FALSE (settings.isValidFile());
        EXPECT_EQ (settings.getAllProperties().size(), 0);
        EXPECT_FALSE (settings.needsToBeSaved());
    }

    ASSERT_TRUE (m_file.deleteFile());
    CSettingsFile none (m_file, Options());
    EXPECT_TRUE (none.isValidFile());
    EXPECT_EQ (none.getAllProperties().size(), 0);
}

// A value's XML is read by the safe reader wherever it is read: asked for
// (getXmlValue) and when the save decides whether to store it as an
// element. A processing instruction inside an element and deep nesting are
// what stopped the framework's parser (one never returns, the other
// overflows the stack); a value that is not one element is plain text.
TEST_F (CSettingsFileTest, ValuesOfXmlAreReadSafely)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    struct TCase
    {
        const char* what;
        juce::String value;
        const char* root;   // the element read, null for none
    };
    const TCase cases[] = {
        { "element", "<RecentList RecentFile_1=\"/a.stvx\"/>", "RecentList" },
        { "instruction inside", "<Prefs><?x?>w</Prefs>", "Prefs" },
        { "deep nesting", juce::String (deep), nullptr },
        { "cut short", "<Prefs><A>", nullptr },
        { "plain text", "/usr/lib/vst", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            CSettingsFile settings (m_file, Options());
            settings.setValue ("Value", c.value);
            const auto element = settings.getXmlValue ("Value");
            EXPECT_EQ (element != nullptr, c.root != nullptr);
            if (element != nullptr)
            {
                EXPECT_EQ (element->getTagName(), c.root);
            }
            ASSERT_TRUE (settings.save());
        }
        CSettingsFile again (m_file, Options());
        ASSERT_TRUE (again.isValidFile());
        const auto element = again.getXmlValue ("Value");
        EXPECT_EQ (element != nullptr, c.root != nullptr);
        if (c.root == nullptr)
        {
            EXPECT_EQ (again.getValue ("Value"), c.value);
        }
        ASSERT_TRUE (m_file.deleteFile());
    }
}
