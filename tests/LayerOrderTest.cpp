// The folders of src/ are layers (docs/layers.txt, drawn in
// docs/ARCHITECTURE.md): a folder includes its own layer and the layers below
// it, never one above. These tests read every #include line under src/ and
// fail on an include that reaches up, unless tests/layer_exceptions.txt lists
// it with its reason; a listed include that no longer reaches up fails too,
// so the list only shrinks.

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
    // One folder of the layer list: its path under src/ and whether it is
    // only planned (written in brackets).
    struct TLayerFolder
    {
        std::string path;
        bool planned = false;
    };

    // The layer list: every folder with its height, 0 the lowest layer.
    struct TLayers
    {
        std::vector<TLayerFolder> folders;
        std::map<std::string, int> heights;
    };

    // Reads the layer list: one layer a line from the top down, a layer name
    // then its folders; '#' starts a comment.
    TLayers ParseLayers (const juce::String& text)
    {
        std::vector<juce::StringArray> lines;
        for (const auto& raw : juce::StringArray::fromLines (text))
        {
            const auto line = raw.upToFirstOccurrenceOf ("#", false, false).trim();
            auto tokens = juce::StringArray::fromTokens (line, " \t", "");
            tokens.removeEmptyStrings();
            if (! tokens.isEmpty())
                lines.push_back (tokens);
        }
        TLayers layers;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const int height = static_cast<int> (lines.size() - 1 - i);
            for (int t = 1; t < lines[i].size(); ++t)
            {
                const auto token = lines[i][t];
                const bool planned = token.startsWith ("[") && token.endsWith ("]");
                const auto path = (planned ? token.substring (1, token.length() - 1) : token).toStdString();
                layers.folders.push_back ({ path, planned });
                layers.heights[path] = height;
            }
        }
        return layers;
    }

    // An include of a source under src/: the file (path under src/) and the
    // header as written.
    struct TInclude
    {
        std::string file;
        std::string header;

        bool operator< (const TInclude& other) const
        {
            return file != other.file ? file < other.file : header < other.header;
        }
    };

    // The folder part of a path ("" for a file at the top).
    std::string FolderOf (const std::string& path)
    {
        const auto slash = path.rfind ('/');
        return slash == std::string::npos ? std::string() : path.substr (0, slash);
    }

    // The quoted includes of a source text that name a folder.
    std::vector<std::string> QuotedIncludes (const juce::String& text)
    {
        std::vector<std::string> headers;
        for (const auto& raw : juce::StringArray::fromLines (text))
        {
            const auto line = raw.trimStart();
            if (! line.startsWith ("#"))
                continue;
            const auto directive = line.substring (1).trimStart();
            if (! directive.startsWith ("include"))
                continue;
            const auto header = directive.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
            if (header.contains ("/"))
                headers.push_back (header.toStdString());
        }
        return headers;
    }

    // Whether the include reaches a layer above its file's. A file at the top
    // of src/ (main.cpp) stands above every layer; a folder missing from the
    // list counts as reaching up, so a new folder must be placed.
    bool ReachesUp (const TLayers& layers, const TInclude& include)
    {
        const auto from = FolderOf (include.file);
        const auto to = FolderOf (include.header);
        if (from.empty() || from == to)
            return false;
        const auto fromIt = layers.heights.find (from);
        const auto toIt = layers.heights.find (to);
        if (fromIt == layers.heights.end() || toIt == layers.heights.end())
            return true;
        return toIt->second > fromIt->second;
    }

    // The source tree's src/ folder.
    juce::File SourceRoot()
    {
        return TestEnvironment::SourceFolder().getChildFile ("src");
    }

    // The layer list of the source tree.
    TLayers LoadLayers()
    {
        return ParseLayers (TestEnvironment::SourceFolder().getChildFile ("docs/layers.txt").loadFileAsString());
    }

    // Every folder include of every .h and .cpp under src/.
    std::vector<TInclude> SourceIncludes()
    {
        const auto root = SourceRoot();
        std::vector<TInclude> includes;
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.h;*.cpp"))
        {
            const auto file = entry.getFile().getRelativePathFrom (root).replaceCharacter ('\\', '/').toStdString();
            for (const auto& header : QuotedIncludes (entry.getFile().loadFileAsString()))
                includes.push_back ({ file, header });
        }
        return includes;
    }

    // The allowed upward includes with their reasons: "file header reason"
    // a line, the file under src/.
    std::map<TInclude, std::string> LoadExceptions()
    {
        const auto text = TestEnvironment::SourceFolder().getChildFile ("tests/layer_exceptions.txt").loadFileAsString();
        std::map<TInclude, std::string> exceptions;
        for (const auto& raw : juce::StringArray::fromLines (text))
        {
            const auto line = raw.trim();
            if (line.isEmpty() || line.startsWith ("#"))
                continue;
            const auto file = line.upToFirstOccurrenceOf (" ", false, false);
            const auto rest = line.fromFirstOccurrenceOf (" ", false, false).trimStart();
            const auto header = rest.upToFirstOccurrenceOf (" ", false, false);
            const auto reason = rest.fromFirstOccurrenceOf (" ", false, false).trim();
            exceptions[{ file.toStdString(), header.toStdString() }] = reason.toStdString();
        }
        return exceptions;
    }
}

// The list reads top-down; brackets mark planned folders; includes within a
// folder, down, or from the top file pass; up, or to or from an unlisted
// folder, fail.
TEST (LayerOrderTest, RuleReadsTheListTopDown)
{
    const auto layers = ParseLayers ("# a comment\n"
                                     "app    app   # the top\n"
                                     "ui     [ui/panels] ui/palettes\n"
                                     "\n"
                                     "model  model/items model/score\n");
    ASSERT_EQ (layers.folders.size(), 5u);
    EXPECT_TRUE (layers.folders[1].planned);
    EXPECT_EQ (layers.folders[1].path, "ui/panels");
    EXPECT_FALSE (layers.folders[2].planned);
    EXPECT_EQ (layers.heights.at ("app"), 2);
    EXPECT_EQ (layers.heights.at ("model/score"), 0);

    struct TCase
    {
        const char* file;
        const char* header;
        bool up;
    };
    const TCase cases[] = {
        { "model/items/CTrkBar.cpp", "app/CAlert.h", true },
        { "model/items/CTrkBar.cpp", "ui/palettes/TToolState.h", true },
        { "model/items/CTrkBar.cpp", "model/score/CBar.h", false },   // one layer
        { "model/score/CBar.cpp", "model/score/CLine.h", false },
        { "app/CMainWindow.cpp", "model/score/CScore.h", false },
        { "main.cpp", "app/StaverlyApp.h", false },
        { "model/items/CTrack.cpp", "audio/CEngine.h", true },       // unlisted folder
        { "synth/CVoice.cpp", "model/items/CTrack.h", true },        // unlisted folder
    };
    for (const auto& c : cases)
        EXPECT_EQ (ReachesUp (layers, { c.file, c.header }), c.up) << c.file << " -> " << c.header;

    EXPECT_EQ (QuotedIncludes ("#include \"app/CAlert.h\"\n  #  include \"ui/x/Y.h\" // why\n"
                               "#include <vector>\n#include \"Local.h\"\n// #include \"app/Gone.h\"\n"),
               (std::vector<std::string> { "app/CAlert.h", "ui/x/Y.h" }));
}

// Every folder of src/ with sources is in the list, a folder written as
// built exists, and a planned one does not yet.
TEST (LayerOrderTest, ListNamesEveryFolder)
{
    const auto layers = LoadLayers();
    ASSERT_FALSE (layers.folders.empty()) << "docs/layers.txt is missing or empty";
    std::set<std::string> withSources;
    for (const auto& entry : juce::RangedDirectoryIterator (SourceRoot(), true, "*.h;*.cpp"))
    {
        const auto folder = FolderOf (entry.getFile().getRelativePathFrom (SourceRoot()).replaceCharacter ('\\', '/').toStdString());
        if (! folder.empty())
            withSources.insert (folder);
    }
    for (const auto& folder : withSources)
        EXPECT_TRUE (layers.heights.count (folder) == 1) << "src/" << folder << " is in no layer of docs/layers.txt";
    for (const auto& folder : layers.folders)
        EXPECT_EQ (withSources.count (folder.path) == 1, ! folder.planned)
            << "src/" << folder.path << (folder.planned ? " has sources but is marked planned" : " has no sources but is not marked planned");
}

// No file under src/ includes a folder of a layer above its own, save the
// listed exceptions.
TEST (LayerOrderTest, NoFolderIncludesALayerAbove)
{
    const auto layers = LoadLayers();
    const auto exceptions = LoadExceptions();
    for (const auto& include : SourceIncludes())
        if (ReachesUp (layers, include) && exceptions.count (include) == 0)
            ADD_FAILURE() << "src/" << include.file << " includes \"" << include.header
                          << "\", a layer above its own (docs/layers.txt)";
}

// Every listed exception is still an upward include of that file and gives
// its reason; one that no longer reaches up is taken off the list.
TEST (LayerOrderTest, ExceptionsAreStillNeeded)
{
    const auto layers = LoadLayers();
    const auto includes = SourceIncludes();
    const std::set<TInclude> present (includes.begin(), includes.end());
    for (const auto& [include, reason] : LoadExceptions())
    {
        EXPECT_FALSE (reason.empty()) << include.file << " " << include.header << " gives no reason";
        EXPECT_TRUE (present.count (include) == 1 && ReachesUp (layers, include))
            << "tests/layer_exceptions.txt: src/" << include.file << " no longer includes \"" << include.header
            << "\" of a layer above; take the line off";
    }
}
