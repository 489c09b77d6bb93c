#include "app/ProgramGlobals.h"
#include "model/items/AlertLinks.h"
#include "model/items/ExpressionLibrary.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "render/FontTable.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::StringArray gAlerts;

    // The library's files under a temporary folder; fonts with known ids
    // (0 Arial, 1 Times New Roman); alerts recorded.
    class ExpressionLibraryTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("expressions"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            gFontNames = { "Arial", "Times New Roman" };
            gFallbackFont = { 1, 10, 0, 0 };
            gAlerts.clear();
            gAlertLinks.showMessage = [] (const juce::String& m) { gAlerts.add (m); };
        }

        void TearDown() override { ResetProgramGlobals(); }

        static juce::File Factory() { return GetExpressionLibraryPath (true); }
        static juce::File User() { return GetExpressionLibraryPath (false); }

        // Writes a library file with the given children under "Expressions".
        static void WriteFile (const juce::File& file, const juce::String& children)
        {
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Expressions>" + children + "</Expressions>"));
        }

        static juce::StringArray Names()
        {
            juce::StringArray names;
            for (int i = 0; i < CountExpressions(); ++i)
                names.add (GetExpression (i).GetName());
            return names;
        }

        static TExpressionDef Named (const char* name, int isDefault)
        {
            TExpressionDef e;
            e.Init();
            e.SetName (name);
            e.m_default = static_cast<std::uint8_t> (isDefault);
            return e;
        }
    };
}

// Without a factory file the built-ins are the library, sorted ignoring case,
// and the factory file is written from them; the user file is not read then.
TEST_F (ExpressionLibraryTest, BuiltInsWhenTheFactoryFileIsMissing)
{
    WriteFile (User(), "<Expression name=\"Zzz\" default=\"0\"/>");
    LoadExpressionLibrary();
    ASSERT_EQ (CountExpressions(), NUM_BUILT_IN_EXPRESSIONS);
    const juce::StringArray names = Names();
    const char* first[] = { "a tempo", "Accelerando", "ad. lib", "Adagietto", "Adagio", "Adante", "agitato" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (names[i], first[i]);
    EXPECT_EQ (FindExpressionByName ("Zzz"), -1);

    const TExpressionDef tempo = GetExpression (0);
    EXPECT_EQ (tempo.m_font.m_style, 3);
    EXPECT_EQ (tempo.m_font.m_id, 1);
    EXPECT_EQ (tempo.m_font.m_size, 10);
    EXPECT_EQ (tempo.m_tempos[0], 12000);
    EXPECT_EQ (tempo.m_playback.m_ksVelocity, 80);
    EXPECT_EQ (GetExpression (FindExpressionByName ("Adagio")).m_font.m_style, 0);

    const auto factory = juce::parseXML (Factory());
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getTagName(), "Expressions");
    EXPECT_EQ (factory->getNumChildElements(), NUM_BUILT_IN_EXPRESSIONS);
    EXPECT_EQ (factory->getChildElement (0)->getTagName(), "Expression");

    // Read back from the file it wrote, the library is the same.
    const std::vector<TExpressionDef> built = gExpressionLibrary;
    LoadExpressionLibrary();
    ASSERT_EQ (CountExpressions(), NUM_BUILT_IN_EXPRESSIONS + 1) << "the user file is read now";
    gExpressionLibrary.erase (gExpressionLibrary.begin() + FindExpressionByName ("Zzz"));
    for (int i = 0; i < NUM_BUILT_IN_EXPRESSIONS; ++i)
        EXPECT_EQ (std::memcmp (&built[static_cast<std::size_t> (i)], &gExpressionLibrary[static_cast<std::size_t> (i)], sizeof (TExpressionDef)), 0) << i;
}

// Merging: a user entry with a factory name replaces it, another letter case
// stands beside it; entries of the wrong kind are dropped; factory entries
// print their text; missing "tempos" and "font" give 0, 0 and the fallback font.
TEST_F (ExpressionLibraryTest, MergesFactoryAndUserFiles)
{
    WriteFile (Factory(), "<Expression name=\"Allegro\" default=\"1\" printText=\"0\"/>"
                          "<Expression name=\"Largo\" default=\"1\" tempos=\"6000,5000\" font=\"Arial,14,1\"/>"
                          "<Expression name=\"Factory user\" default=\"0\"/>"
                          "<Other name=\"Presto\" default=\"yes\" type=\"258\" numBars=\"-3\"><playback channelNum=\"4\"/></Other>");
    WriteFile (User(), "<Expression name=\"Largo\" default=\"0\" printText=\"0\"/>"
                       "<Expression name=\"allegro\" default=\"0\"/>"
                       "<Expression name=\"User default\" default=\"1\"/>");
    LoadExpressionLibrary();
    EXPECT_EQ (Names().joinIntoString ("|"), "Allegro|allegro|Largo|Presto");

    const TExpressionDef allegro = GetExpression (0);
    EXPECT_EQ (allegro.m_default, 1);
    EXPECT_EQ (allegro.m_printText, 1) << "factory entries always print";
    EXPECT_EQ (allegro.m_tempos[0], 0);
    EXPECT_EQ (allegro.m_tempos[1], 0);
    EXPECT_EQ (allegro.m_font.m_id, 1);
    EXPECT_EQ (allegro.m_font.m_size, 10);
    EXPECT_EQ (allegro.m_font.m_style, 0);

    const TExpressionDef largo = GetExpression (2);
    EXPECT_EQ (largo.m_default, 0) << "the user's entry replaced the factory's";
    EXPECT_EQ (largo.m_printText, 0);

    const TExpressionDef presto = GetExpression (3);
    EXPECT_EQ (presto.m_type, 2) << "8 bits of 258";
    EXPECT_EQ (presto.m_numBars, -3);
    EXPECT_EQ (presto.m_playback.m_channelNum, 4) << "the playback child is found ignoring case";
}

// The user file holds exactly the user entries, written through a temporary
// file, also over a read-only file; a folder that cannot be written keeps the
// old file, leaves no temporary file behind and shows the alert.
TEST_F (ExpressionLibraryTest, SavesOnlyUserEntriesSafely)
{
    LoadExpressionLibrary();
    AddExpression (Named ("mine", 0));
    ASSERT_TRUE (SaveExpressionLibrary());
    auto user = juce::parseXML (User());
    ASSERT_NE (user, nullptr);
    ASSERT_EQ (user->getNumChildElements(), 1);
    EXPECT_EQ (user->getChildElement (0)->getStringAttribute ("name"), "mine");
    EXPECT_EQ (user->getChildElement (0)->getAttributeName (0), "name");
    EXPECT_TRUE (User().loadFileAsString().startsWith ("<?xml"));

    ASSERT_TRUE (User().setReadOnly (true));
    AddExpression (Named ("second", 0));
    ASSERT_TRUE (SaveExpressionLibrary());
    user = juce::parseXML (User());
    ASSERT_NE (user, nullptr);
    EXPECT_EQ (user->getNumChildElements(), 2);

    const juce::String before = User().loadFileAsString();
    const juce::File folder = User().getParentDirectory();
    if (! TestEnvironment::LockFolder (folder, true))
        GTEST_SKIP() << "this file system cannot refuse new files in a folder";
    AddExpression (Named ("third", 0));
    const bool saved = SaveExpressionLibrary();
    ASSERT_TRUE (TestEnvironment::LockFolder (folder, false));
    EXPECT_FALSE (saved);
    EXPECT_EQ (User().loadFileAsString(), before);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (gAlerts.size(), 1);
}

// An unparsable factory file leaves the library empty and the user file
// unread; an unparsable user file leaves the factory entries alone.
TEST_F (ExpressionLibraryTest, UnparsableFilesChangeNothing)
{
    WriteFile (User(), "<Expression name=\"mine\" default=\"0\"/>");
    ASSERT_TRUE (Factory().getParentDirectory().createDirectory());
    ASSERT_TRUE (Factory().replaceWithText ("<Expressions><Expression"));
    gExpressionLibrary.push_back (Named ("stale", 1));
    LoadExpressionLibrary();
    EXPECT_EQ (CountExpressions(), 0);

    WriteFile (Factory(), "<Expression name=\"Lento\" default=\"1\"/>");
    ASSERT_TRUE (User().replaceWithText ("<Expressions><broken"));
    LoadExpressionLibrary();
    EXPECT_EQ (Names().joinIntoString ("|"), "Lento");

    ASSERT_TRUE (User().replaceWithText ("<Other><Expression name=\"mine\" default=\"0\"/></Other>"));
    LoadExpressionLibrary();
    EXPECT_EQ (Names().joinIntoString ("|"), "Lento") << "another root is not read";
}

// Sorted insertion, replacement, look-up and removal.
TEST_F (ExpressionLibraryTest, EditsKeepTheLibrarySorted)
{
    for (const char* name : { "Presto", "Allegro", "cresc.", "Largo" })
        AddExpression (Named (name, 1));
    EXPECT_EQ (Names().joinIntoString ("|"), "Allegro|cresc.|Largo|Presto");
    EXPECT_EQ (AddExpression (Named ("ALLEGRO", 0)), 1) << "directly after the name equal ignoring case";
    EXPECT_EQ (FindExpressionByName ("ALLEGRO"), 1);
    EXPECT_EQ (FindExpressionByName ("allegro"), -1);

    const int count = CountExpressions();
    EXPECT_EQ (UpdateExpression (count, Named ("zzz", 0)), count);
    EXPECT_EQ (CountExpressions(), count);
    EXPECT_EQ (UpdateExpression (0, Named ("Vivo", 1)), 4);
    EXPECT_EQ (Names().joinIntoString ("|"), "ALLEGRO|cresc.|Largo|Presto|Vivo");

    EXPECT_EQ (GetExpression (99).m_default, 0);
    EXPECT_EQ (GetExpression (-1).GetName(), "");
    RemoveExpression (99);
    RemoveExpression (1);
    EXPECT_EQ (Names().joinIntoString ("|"), "ALLEGRO|Largo|Presto|Vivo");

    // A name longer than 63 bytes is cut at a character boundary.
    TExpressionDef longName = Named ("", 1);
    longName.SetName (juce::String::repeatedString ("a", 62) + juce::String::fromUTF8 ("\xc3\xa9"));
    EXPECT_EQ (longName.GetName(), juce::String::repeatedString ("a", 62));
}

// Only ASCII letters fold: a name beginning with an accented letter sorts
// after every ASCII one, whatever its case; a replaced entry whose name
// equals another one ignoring case is found again at an index holding that
// name in either case.
TEST_F (ExpressionLibraryTest, AsciiFoldingOrdersAndFindsAfterReplace)
{
    const juce::String accented = juce::String::fromUTF8 ("\xc3\xa9lan");
    const juce::String accentedCapital = juce::String::fromUTF8 ("\xc3\x89tude");
    for (const juce::String& name : { accented, juce::String ("zeloso"), accentedCapital, juce::String ("Adagio"),
                                      juce::String ("ZZ"), juce::String ("~tilde") })
    {
        TExpressionDef entry = Named ("", 1);
        entry.SetName (name);
        AddExpression (entry);
    }
    EXPECT_EQ (Names().joinIntoString ("|"), "Adagio|zeloso|ZZ|~tilde|" + accentedCapital + "|" + accented);

    const int replaced = UpdateExpression (0, Named ("zELOSO", 0));
    ASSERT_GE (replaced, 0);
    EXPECT_TRUE (GetExpression (replaced).GetName().equalsIgnoreCase ("zeloso"));
    const juce::StringArray names = Names();
    ASSERT_EQ (names.size(), 6);
    EXPECT_TRUE (names[0].equalsIgnoreCase ("zeloso") && names[1].equalsIgnoreCase ("zeloso"));
    EXPECT_NE (names[0], names[1]);
    EXPECT_EQ (juce::StringArray (names.begin() + 2, 4).joinIntoString ("|"),
               "ZZ|~tilde|" + accentedCapital + "|" + accented);
}
