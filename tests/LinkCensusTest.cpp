// The link census. A lower layer reaches a higher one through link entries
// (std::function and function-pointer members of the link tables, and
// standalone function globals) that start-up fills in; an entry nothing
// fills is a feature that silently does nothing while its module's tests,
// with their stand-ins, pass. tests/support/LinkCensus.cpp names every
// entry; these tests keep that list equal to what the headers under src/
// declare, start the program as it starts for a user and check that every
// entry it leaves empty is listed, with what will answer it, in
// tests/unwired_links.txt, and that a listed entry is still empty: the list
// only shrinks.

#include "app/CAlert.h"
#include "app/CMainWindow.h"
#include "app/CSplashScreen.h"
#include "app/ProgramGlobals.h"
#include "app/StaverlyApp.h"
#include "platform/CInstalledFonts.h"
#include "platform/CSystemFolders.h"
#include "support/CLinkIndex.h"
#include "support/CLinkScan.h"
#include "support/LinkCensus.h"
#include "support/LoopUntil.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
    // The names of the scan's entries.
    std::vector<std::string> ScannedNames (const CLinkScan& scan)
    {
        std::vector<std::string> names;
        for (const auto& entry : scan.GetEntries())
            names.push_back (entry.name);
        return names;
    }

    // The scan of every header under src/, files named from src/.
    CLinkScan ScanSourceHeaders()
    {
        const auto root = TestEnvironment::SourceFolder().getChildFile ("src");
        CLinkScan scan;
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.h"))
            scan.AddHeader (entry.getFile().getRelativePathFrom (root).replaceCharacter ('\\', '/').toStdString(),
                            entry.getFile().loadFileAsString().toStdString());
        return scan;
    }

    // The entries allowed to stay empty after start-up, with what will
    // answer each: the name, blanks, the answer, a line; '#' starts a
    // comment. A name listed twice is kept with an empty answer so that the
    // check below reports it.
    std::map<std::string, std::string> LoadUnwiredLinks()
    {
        const auto text = TestEnvironment::SourceFolder().getChildFile ("tests/unwired_links.txt").loadFileAsString();
        std::map<std::string, std::string> unwired;
        for (const auto& raw : juce::StringArray::fromLines (text))
        {
            const auto line = raw.upToFirstOccurrenceOf ("#", false, false).trim();
            if (line.isEmpty())
                continue;
            const auto gap = line.indexOfAnyOf (" \t");
            const auto name = (gap < 0 ? line : line.substring (0, gap)).toStdString();
            const auto answer = (gap < 0 ? juce::String() : line.substring (gap).trim()).toStdString();
            unwired[name] = unwired.count (name) == 0 ? answer : std::string();
        }
        return unwired;
    }

    // The index of every source under src/, files named from src/.
    CLinkIndex IndexSources()
    {
        const auto root = TestEnvironment::SourceFolder().getChildFile ("src");
        CLinkIndex index;
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.h;*.cpp"))
            index.AddSource (entry.getFile().getRelativePathFrom (root).replaceCharacter ('\\', '/').toStdString(),
                             entry.getFile().loadFileAsString().toStdString());
        return index;
    }

    // The census names whose entries hold no answer now.
    std::set<std::string> EmptyEntries()
    {
        std::set<std::string> empty;
        for (const auto& entry : LinkCensus())
            if (! entry.isInstalled() && entry.ownAnswer == nullptr)
                empty.insert (entry.name);
        return empty;
    }
}

// The scanner reads our ways of declaring entries, and nothing else: several
// names in one declaration, initialisers, templates nested in a signature,
// function pointers (const results, aliases), a table and its global in
// different headers, comments, inline bodies and constructors.
TEST (LinkCensusTest, ScannerFindsTheEntriesOfOurDeclarations)
{
    struct TCase
    {
        const char* what;
        std::vector<std::string> headers;
        std::vector<std::string> names;
    };
    const TCase cases[] = {
        { "several names and initialisers",
          { "struct TLinks\n{\n    // a comment; with a semicolon\n"
            "    std::function<void (int id, int parameter)> doEdit, doScore,\n        doTracks;\n"
            "    std::function<bool()> ready = nullptr, busy {};\n"
            "    int (*count) (CScore* score) = nullptr;   // trailing (*fake) (comment)\n"
            "    const TScoreContext* (*context) (CScore* score) = nullptr;\n"
            "    /* std::function<void()> commentedOut; */\n"
            "};\nextern TLinks gLinks;\n" },
          { "gLinks.doEdit", "gLinks.doScore", "gLinks.doTracks", "gLinks.ready", "gLinks.busy", "gLinks.count",
            "gLinks.context" } },
        { "nested templates and a default lambda",
          { "struct TNested {\n"
            "    std::function<std::unique_ptr<CMidiOutputPort> (std::vector<std::pair<int, int>> pairs)> open;\n"
            "    std::function<void()> quiet = [] { std::vector<int> v { 1, 2 }; };\n"
            "    std::function<juce::StringArray()> names;\n};\n"
            "extern TNested gNested;" },
          { "gNested.open", "gNested.quiet", "gNested.names" } },
        { "functions, bodies, constructors and non-entries in a table",
          { "struct TMixed\n{\n    TMixed() : count { 1 }, ready (false) { Reset(); }\n"
            "    std::function<void()> Make() const { return {}; }\n"
            "    bool operator== (const TMixed&) const = default;\n"
            "    void Set (void (*callback) (int));\n"
            "    int count = 0; bool ready;\n"
            "    std::function<void()>* pointer = nullptr;\n"
            "    std::function<void()> several[2];\n"
            "    static constexpr int (*none) () = nullptr;\n"
            "    enum class TKind { A, B };\n"
            "public:\n    std::function<void()> after;\n"
            "    void (*last) () = nullptr;\n};\n"
            "extern TMixed gMixed;" },
          { "gMixed.after", "gMixed.last" } },
        { "standalone globals: written out, through aliases, const results",
          { "using THook = void (*) (CLine* line);\nusing TChooser = std::function<int (const juce::PopupMenu&, int)>;\n"
            "extern THook gHook;\nextern TChooser gChooser;\n"
            "extern std::function<TSelectionSummary()> gSummary, gOther;\n"
            "extern juce::Component* (*gMainWindowOf) ();\n"
            "extern const char* const gNames[3];\nextern int gCount;\nextern CScore* gScore;\n"
            "extern \"C\" int NotALink();\nextern const std::function<void()> gFixed;\n"
            "inline int Twice (int x) { return 2 * x; }\nextern void (*gAfterBody) ();\n" },
          { "gHook", "gChooser", "gSummary", "gOther", "gMainWindowOf", "gAfterBody" } },
        { "a table's struct and global in different headers, in namespaces; a class is no table",
          { "#include \"Links.h\"\nnamespace Outer { extern TApart gApart; }\nextern TClass gClass;\n"
            "extern TApart* gApartPointer;\nextern TPlain gPlain;",
            "namespace Outer\n{\n    template <typename T> struct THelper { std::function<void()> no; };\n"
            "    struct TApart final\n    {\n        std::function<void()> one;\n        TInner inner;\n    };\n}\n"
            "struct TInner { void (*deep) (); };\nstruct TPlain { int value; };\n"
            "class TClass\n{\npublic:\n    std::function<void()> notATable;\n};" },
          { "gApart.one", "gApart.inner.deep" } },
    };

    for (const auto& c : cases)
    {
        CLinkScan scan;
        for (std::size_t i = 0; i < c.headers.size(); ++i)
            scan.AddHeader ("h" + std::to_string (i) + ".h", c.headers[i]);
        EXPECT_EQ (ScannedNames (scan), c.names) << c.what;
    }
}

// The index finds the places that install an answer as our code writes
// them, and takes resets, comparisons, calls and comments for none.
TEST (LinkCensusTest, IndexFindsTheInstallersOfOurCode)
{
    struct TCase
    {
        const char* what;
        std::string source;
        std::vector<CLinkIndex::TInstaller> installers;
    };
    const std::string header = "struct TLinks { std::function<void()> ready; };\nextern TLinks gLinks;\n";
    const TCase cases[] = {
        { "an install function at the top and one in a namespace",
          "void InstallLinks()\n{\n    gLinks.ready = [] { Go(); };\n}\n"
          "namespace\n{\n    // a banner\n    void Other (int a,\n                int b)\n    {\n        if (a)\n"
          "            gLinks.ready = &Ready;\n    }\n}\n",
          { { "a.cpp", "InstallLinks" }, { "a.cpp", "Other" } } },
        { "resets, comparisons, calls, other names and comments are no installers",
          "void Reset()\n{\n    gLinks.ready = nullptr;\n    gLinks.ready = {};\n    if (gLinks.ready == nullptr)\n"
          "        gLinks.ready();\n    gLinks.readyNow = Go;\n    other.gLinks.ready = Go;\n    // gLinks.ready = Go;\n}\n",
          {} },
        { "a constructor with its initialisers, a method with a multi-line call before the install",
          "CView::CView (int a)\n    : m_a (a),\n      m_b (0)\n{\n    gLinks.ready = [this] { repaint(); };\n}\n"
          "void CView::Open()\n{\n    Show (1,\n          2);\n    gLinks.ready = [this] {};\n}\n",
          { { "a.cpp", "CView::CView" }, { "a.cpp", "CView::Open" } } },
        { "a local table of the entry's type, assigned whole",
          "TLinks MakeLinks()\n{\n    TLinks links;\n    links.ready = Ready;\n    return links;\n}\n"
          "void Fill (TLinks& table)\n{\n    table.ready = Ready;\n    unrelated.ready = Ready;\n}\n",
          { { "a.cpp", "Fill" }, { "a.cpp", "MakeLinks" } } },
    };

    for (const auto& c : cases)
    {
        CLinkIndex index;
        index.AddSource ("links.h", header);
        index.AddSource ("a.cpp", c.source);
        EXPECT_EQ (index.FindInstallers ("gLinks.ready"), c.installers) << c.what;
    }
}

// The census names every entry that the headers under src/ declare, and
// nothing they no longer declare, each once.
TEST (LinkCensusTest, CensusNamesEveryEntryOfTheSource)
{
    const auto scan = ScanSourceHeaders();
    const auto entries = scan.GetEntries();
    ASSERT_GT (entries.size(), 100u) << "the scan of src/ found almost no link entries";

    std::map<std::string, int> census;
    for (const auto& entry : LinkCensus())
        ++census[entry.name];
    for (const auto& [name, count] : census)
        EXPECT_EQ (count, 1) << name << " is in tests/support/LinkCensus.cpp " << count << " times";

    std::set<std::string> declared;
    for (const auto& entry : entries)
    {
        declared.insert (entry.name);
        EXPECT_EQ (census.count (entry.name), 1u)
            << entry.name << " (src/" << entry.file << ") is a link entry that tests/support/LinkCensus.cpp does not name";
    }
    for (const auto& [name, count] : census)
        EXPECT_EQ (declared.count (name), 1u)
            << name << " is in tests/support/LinkCensus.cpp but no header under src/ declares it; take the line off";
}

// Every line of tests/unwired_links.txt names a census entry once and says
// what will answer it.
TEST (LinkCensusTest, UnwiredListNamesCensusEntries)
{
    std::set<std::string> census;
    for (const auto& entry : LinkCensus())
        census.insert (entry.name);
    for (const auto& [name, answer] : LoadUnwiredLinks())
    {
        EXPECT_EQ (census.count (name), 1u) << "tests/unwired_links.txt: " << name << " is no link entry of the census";
        EXPECT_FALSE (answer.empty()) << "tests/unwired_links.txt: " << name << " is listed twice or says nothing of what will answer it";
    }
}

namespace
{
    // The application with a quit that does not end the test run.
    class CCensusApp : public StaverlyApp
    {
    protected:
        void RequestQuit() override {}
    };

    // The program started as a user starts it, in temporary folders, with
    // no stand-in installed: InstallProgramLinks, InstallDesktopRoutes and
    // the main window with its main view.
    class LinkCensusStartupTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("census"));
            StaverlyApp::SetMusicFontFolders (CInstalledFonts::DefaultSearchFolders());
        }

        void TearDown() override
        {
            StopProgram();
            ResetProgramGlobals();
            CInstalledFonts::Reset();
        }

        void StartProgram()
        {
            m_pApp = std::make_unique<CCensusApp>();
            m_pApp->initialise ({});
        }

        // Ends the program as the framework does: shutdown, then the
        // application object goes with its window; the splash goes by its
        // own timer a second after the start.
        void StopProgram()
        {
            if (m_pApp == nullptr)
                return;
            m_pApp->shutdown();
            m_pApp = nullptr;
            EXPECT_TRUE (LoopUntil::Holds ([] { return gSplash == nullptr; }));
            EXPECT_TRUE (LoopUntil::MessagesDelivered());
        }

        std::unique_ptr<CCensusApp> m_pApp;
    };
}

// After the program's own start-up every empty entry is listed in
// tests/unwired_links.txt, and every listed entry is still empty.
TEST_F (LinkCensusStartupTest, EveryEmptyEntryIsListed)
{
    StartProgram();
    ASSERT_NE (gMainWindow, nullptr) << "the program did not start";
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty()) << CAlert::GetRecorded().joinIntoString ("; ");

    const auto empty = EmptyEntries();
    const auto unwired = LoadUnwiredLinks();
    for (const auto& name : empty)
        EXPECT_EQ (unwired.count (name), 1u)
            << name << " is empty after start-up: install its answer, or list it in tests/unwired_links.txt with what will answer it";
    std::set<std::string> census;
    for (const auto& entry : LinkCensus())
        census.insert (entry.name);
    for (const auto& [name, answer] : unwired)
        EXPECT_TRUE (census.count (name) == 0 || empty.count (name) == 1)
            << name << " is installed at start-up now: take it off tests/unwired_links.txt";

    std::cout << "[ census   ] " << empty.size() << " of " << LinkCensus().size()
              << " link entries are empty after start-up\n";

    // The entries that the main window installs for as long as it is open
    // count as installed above; they are named here, empty again once the
    // window has gone.
    StopProgram();
    const auto afterTheWindow = EmptyEntries();
    juce::StringArray windowBound;
    for (const auto& entry : LinkCensus())
        if (empty.count (entry.name) == 0 && afterTheWindow.count (entry.name) == 1)
            windowBound.add (entry.name);
    std::cout << "[ census   ] " << windowBound.size() << " are installed only while the main window is open: "
              << windowBound.joinIntoString (", ") << "\n";
}

// docs/LINKS.md, the index of the links, is what the sources say; every
// entry that holds an answer after start-up shows where it comes from.
TEST_F (LinkCensusStartupTest, LinkIndexIsCurrent)
{
    StartProgram();
    ASSERT_NE (gMainWindow, nullptr) << "the program did not start";

    const auto empty = EmptyEntries();
    const auto unwired = LoadUnwiredLinks();
    std::map<std::string, CLinkIndex::TEntryNotes> notes;
    for (const auto& entry : LinkCensus())
    {
        if (entry.ownAnswer != nullptr)
            notes[entry.name].ownAnswer = entry.ownAnswer;
        if (const auto waits = unwired.find (entry.name); waits != unwired.end())
            notes[entry.name].waitsFor = waits->second;
    }

    const auto index = IndexSources();
    for (const auto& entry : ScanSourceHeaders().GetEntries())
    {
        if (empty.count (entry.name) == 0 && notes.count (entry.name) == 0)
        {
            EXPECT_FALSE (index.FindInstallers (entry.name).empty())
                << entry.name << " holds an answer after start-up, but the index finds no place of src/ that installs it";
        }
    }

    const auto text = index.Write (ScanSourceHeaders().GetEntries(), notes);
    const auto file = TestEnvironment::SourceFolder().getChildFile ("docs/LINKS.md");
    if (juce::SystemStats::getEnvironmentVariable ("STAVERLY_WRITE_LINK_INDEX", {}).isNotEmpty())
        file.replaceWithText (text, false, false, "\n");
    EXPECT_TRUE (file.loadFileAsString().toStdString() == text)
        << "docs/LINKS.md differs from the sources: run this test with STAVERLY_WRITE_LINK_INDEX=1 and look at the change";
}
