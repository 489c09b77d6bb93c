// The program's folders: where each lies under the maker's and application's
// names, that only the scores folder is made on disk, and the folder tree of
// the instrument library.

#include "app/ProgramGlobals.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    class DataFoldersTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_root = TestEnvironment::MakeTempFolder ("folders");
            CSystemFolders::PointAt (m_root);
            SetProgramNames ("Kestrelbay", "Staverly 5");
        }

        void TearDown() override { ResetProgramGlobals(); }

        juce::File m_root;
    };
}

// The first call makes "Kestrelbay/Staverly 5/Scores" under the documents
// folder; the second finds it and makes nothing more.
TEST_F (DataFoldersTest, ScoresFolderIsMadeOnceUnderTheDocuments)
{
    const auto expected = m_root.getChildFile ("Documents/Kestrelbay/Staverly 5/Scores");
    ASSERT_FALSE (expected.exists());

    const auto first = GetScoresFolder ({});
    EXPECT_EQ (first, expected);
    EXPECT_TRUE (expected.isDirectory());

    const auto made = expected.getCreationTime();
    const auto second = GetScoresFolder ({});
    EXPECT_EQ (second, expected);
    EXPECT_EQ (expected.getCreationTime(), made);
    EXPECT_EQ (m_root.getChildFile ("Documents/Kestrelbay/Staverly 5").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    EXPECT_EQ (GetScoresFolder ("Auto Save"), m_root.getChildFile ("Documents/Kestrelbay/Staverly 5/Auto Save"));
}

// A scores folder that cannot be made (a file stands in its way) is no folder.
TEST_F (DataFoldersTest, ScoresFolderThatCannotBeMadeIsEmpty)
{
    const auto blocker = m_root.getChildFile ("Documents/Kestrelbay");
    ASSERT_TRUE (blocker.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    EXPECT_EQ (GetScoresFolder ({}), juce::File());
}

// The shared folders lie in the data tree and nothing is made for them; the
// sub-path's own separators (a leading one too) make sub-folders.
TEST_F (DataFoldersTest, SharedFoldersLieInTheDataTree)
{
    const auto shared = m_root.getChildFile ("data/Kestrelbay/Staverly 5");

    struct TCase
    {
        const char* what;
        juce::File folder;
        juce::File expected;
    };

    const TCase cases[] = {
        { "root", GetSharedDataFolder ({}), shared },
        { "languages", GetSharedDataFolder ("Resources/Languages"), shared.getChildFile ("Resources/Languages") },
        { "libraries", GetLibrariesFolder ({}), shared.getChildFile ("Libraries") },
        { "score styles", GetLibrariesFolder ("Score Styles"), shared.getChildFile ("Libraries/Score Styles") },
        { "sound maps", GetSoundMapsFolder(), shared.getChildFile ("Sound Maps") },
        { "MIDI devices", GetMidiDeviceMapsFolder(), shared.getChildFile ("Sound Maps/MIDI Devices") },
        { "background", juce::File (LoadScoreBackground()), shared.getChildFile ("Resources/ScoreBackground.png") },
        { "user data", GetUserDataFile ("Preferences.settings"),
          m_root.getChildFile ("config/Kestrelbay/Staverly 5/Preferences.settings") },
        { "pictures", GetPicturesFolder(), m_root.getChildFile ("Pictures") },
    };

    for (const auto& entry : cases)
        EXPECT_EQ (entry.folder.getFullPathName(), entry.expected.getFullPathName()) << entry.what;

    EXPECT_EQ (GetMidiDeviceMapsFolder().getParentDirectory(), GetSoundMapsFolder());
    EXPECT_FALSE (m_root.getChildFile ("data").exists());
    // The encoder is the system's LAME program, which the set-up installs.
    EXPECT_TRUE (juce::File::isAbsolutePath (GetMp3EncoderPath()));
    EXPECT_EQ (juce::File (GetMp3EncoderPath()).getFileName(), "lame");
    EXPECT_TRUE (juce::File (GetMp3EncoderPath()).existsAsFile());
}

// Without the program's names the folders lie straight in the machine's.
TEST_F (DataFoldersTest, EmptyNamesAddNoLevel)
{
    SetProgramNames ({}, {});
    EXPECT_EQ (GetSharedDataFolder ("Templates"), m_root.getChildFile ("data/Templates"));
}

// Folders with files become "Child" elements, empty ones are dropped, and
// each file is an "Instrument" with its name and path, all by name.
TEST_F (DataFoldersTest, FolderTreeKeepsFoldersWithFiles)
{
    const auto library = m_root.getChildFile ("library");
    ASSERT_TRUE (library.getChildFile ("Strings/Solo").createDirectory().wasOk());
    ASSERT_TRUE (library.getChildFile ("Empty/Nothing").createDirectory().wasOk());
    ASSERT_TRUE (library.getChildFile ("Strings/Solo/Violin.inst").replaceWithText ("v"));
    ASSERT_TRUE (library.getChildFile ("Strings/Cello.inst").replaceWithText ("c"));
    ASSERT_TRUE (library.getChildFile ("Piano.inst").replaceWithText ("p"));

    juce::XmlElement tree ("Library");
    BuildFolderTreeXml (library, tree);

    ASSERT_EQ (tree.getNumChildElements(), 2);
    const auto* strings = tree.getChildElement (0);
    EXPECT_EQ (strings->getTagName(), "Child");
    EXPECT_EQ (strings->getStringAttribute ("Name"), "Strings");
    ASSERT_EQ (strings->getNumChildElements(), 2);
    EXPECT_EQ (strings->getChildElement (0)->getStringAttribute ("Name"), "Solo");
    EXPECT_EQ (strings->getChildElement (0)->getChildElement (0)->getStringAttribute ("Name"), "Violin");
    EXPECT_EQ (strings->getChildElement (1)->getTagName(), "Instrument");
    EXPECT_EQ (strings->getChildElement (1)->getStringAttribute ("Path"),
               library.getChildFile ("Strings/Cello.inst").getFullPathName());
    EXPECT_EQ (tree.getChildElement (1)->getStringAttribute ("Name"), "Piano");
}
