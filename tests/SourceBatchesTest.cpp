// The build compiles the .cpp files of one folder in batches, several to a
// compilation unit (cmake/StaverlyBatches.cmake). These tests keep the sources
// fit for that: what a file keeps to itself is its own within its folder, and
// nothing a file declares for itself reaches the next file of its batch.

#include "support/CSourceScan.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
    // Every .cpp file under src/ and tests/, by folder relative to the source tree.
    std::map<juce::String, juce::Array<juce::File>> SourcesByFolder()
    {
        const auto root = TestEnvironment::SourceFolder();
        std::map<juce::String, juce::Array<juce::File>> folders;
        for (const char* top : { "src", "tests" })
            for (const auto& entry : juce::RangedDirectoryIterator (root.getChildFile (top), true, "*.cpp"))
                folders[entry.getFile().getParentDirectory().getRelativePathFrom (root)].add (entry.getFile());
        return folders;
    }

    // The scan of a file on disk.
    CSourceScan ScanFile (const juce::File& file)
    {
        return CSourceScan (file.loadFileAsString().toStdString());
    }
}

// The scanner finds what each kind of declaration keeps to its file, and
// nothing of what stays inside a class, a function or a named namespace.
TEST (SourceBatchesTest, ScannerFindsFileLocalNames)
{
    struct TCase
    {
        const char* source;
        std::vector<CSourceScan::TLocalName> names;
    };
    const TCase cases[] = {
        { "namespace { int Twice (int x) { return 2 * x; } }", { { "Twice" } } },
        { "namespace { constexpr int VALUE_HALF = 2; const char* const NAMES[] = { \"a\", \"b\" }; }",
          { { "VALUE_HALF" }, { "NAMES" } } },
        { "namespace { struct TFlag { int Bit() const; bool on; }; enum class TKind : int { A, B }; }",
          { { "TFlag" }, { "TKind" } } },
        { "namespace { template <typename T> T Larger (T a, T b) { return a > b ? a : b; } }", { { "Larger" } } },
        { "namespace { std::vector<int> Slots (const std::vector<int>& v = {}) { return v; } }", { { "Slots" } } },
        { "namespace { using TBytes = std::vector<char>; using RawItems::Fill; }",
          { { "TBytes" }, { "Fill", "RawItems::Fill" } } },
        { "using RawItems::Note;\nstatic int gCount = 0;\nstatic void Bump() { ++gCount; }",
          { { "Note", "RawItems::Note" }, { "gCount" }, { "Bump" } } },
        { "namespace { namespace Inner { int Deep(); } bool operator== (const A&, const A&); }",
          { { "Deep" }, { "operator==" } } },
        { "namespace { const auto Pick = [] (int x) { return x; }; [[maybe_unused]] int Spare() { return 0; } }",
          { { "Pick" }, { "Spare" } } },
        // Not file-local: class members, locals, named namespaces, external
        // definitions, tests and assertions written as macros.
        { "struct CBar { static int Count(); int m_width; };\nint CBar::Count() { static int n = 0; return n; }", {} },
        { "namespace Tables { int Lookup (int); }\nint Tables::Lookup (int i) { return i; }", {} },
        { "namespace { TEST (Suite, Name) { int local = 0; EXPECT_EQ (local, 0); } }", {} },
        { "static_assert (sizeof (int) == 4);\nvoid Free() { namespace x = std; }", {} },
        // Comments and literals hide what they contain.
        { "// namespace { int Commented(); }\nconst char* gText = \"namespace { int Quoted(); }\";", {} },
        { "/* namespace {\n int Block(); } */ namespace { int Real(); }", { { "Real" } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CSourceScan (c.source).GetFileLocalNames(), c.names) << c.source;
}

// Directives and macros are leaks only where the next file of a batch sees them.
TEST (SourceBatchesTest, ScannerFindsLeakingDirectivesAndMacros)
{
    const CSourceScan leaking ("using namespace RawItems;\nnamespace { using namespace std::chrono; }\n"
                               "#define TWICE(x) ((x) * 2)\n#define ONCE 1\n#undef ONCE\n"
                               "#define LONG_ONE a \\\n  + b\n");
    EXPECT_EQ (leaking.GetLeakingDirectives(), (std::vector<std::string> { "RawItems", "std::chrono" }));
    EXPECT_EQ (leaking.GetOpenMacros(), (std::vector<std::string> { "TWICE", "LONG_ONE" }));

    const CSourceScan contained ("namespace Tables { using namespace std; }\nvoid F() { using namespace std; }\n"
                                 "#define LIST(X) X(1) X(2)\nint a[] = { LIST (+) };\n#undef LIST\n");
    EXPECT_TRUE (contained.GetLeakingDirectives().empty());
    EXPECT_TRUE (contained.GetOpenMacros().empty());
}

// Two files of one folder never keep a file-local name in common, unless both
// bring in the same thing by a using-declaration.
TEST (SourceBatchesTest, FileLocalNamesAreUniqueWithinAFolder)
{
    int files = 0;
    for (const auto& [folder, sources] : SourcesByFolder())
    {
        std::map<std::string, std::map<juce::String, std::string>> holders;  // name: file, target
        for (const auto& file : sources)
        {
            ++files;
            const auto scan = ScanFile (file);
            for (const auto& local : scan.GetFileLocalNames())
                holders[local.name][file.getFileName()] = local.target;
        }
        for (const auto& [name, byFile] : holders)
        {
            std::set<std::string> targets;
            juce::StringArray list;
            for (const auto& [file, target] : byFile)
            {
                targets.insert (target);
                list.add (file);
            }
            const bool sameImport = targets.size() == 1 && ! targets.begin()->empty();
            EXPECT_TRUE (byFile.size() == 1 || sameImport)
                << folder << ": " << name << " is file-local in " << list.joinIntoString (", ");
        }
    }
    EXPECT_GT (files, 100);
}

// No file leaves a using-directive or a macro to the file after it.
TEST (SourceBatchesTest, NoSourceLeaksADirectiveOrMacro)
{
    for (const auto& [folder, sources] : SourcesByFolder())
        for (const auto& file : sources)
        {
            const auto scan = ScanFile (file);
            for (const auto& directive : scan.GetLeakingDirectives())
                ADD_FAILURE() << folder << "/" << file.getFileName() << ": using namespace " << directive
                              << " at file scope";
            for (const auto& macro : scan.GetOpenMacros())
                ADD_FAILURE() << folder << "/" << file.getFileName() << ": " << macro << " is never undefined";
        }
}
