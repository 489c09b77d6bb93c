// The file browsers' scanning thread is stopped by the browser itself, with
// no time limit, while the browser's list and its own class (whose file
// filter the thread calls) still stand. A scanning step under way holds the
// destruction until it ends, and the framework's ten-second stop, which
// kills the thread, finds nothing left to stop (a kill is a framework
// assertion, which fails the test).

#include "app/ProgramGlobals.h"
#include "support/CSourceScan.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CFileBrowser.h"
#include "ui/dialogs/CBrowser.h"
#include "ui/panels/CFileTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

namespace
{
    // A scanning step that says it has begun and then holds the thread
    // until it is released; it runs once.
    class CHeldStep : public juce::TimeSliceClient
    {
    public:
        // Holds the thread.
        int useTimeSlice() override
        {
            m_begun.signal();
            m_release.wait (-1);
            m_ended = true;
            return -1;
        }

        juce::WaitableEvent m_begun;
        juce::WaitableEvent m_release;
        std::atomic<bool> m_ended { false };
    };

    // What stood of the browser when its thread was told to stop; that
    // moment is signalled to whoever releases a held step.
    class CStopWitness : public juce::Thread::Listener
    {
    public:
        explicit CStopWitness (juce::FileBrowserComponent& browser)
            : m_browser (browser), m_list (dynamic_cast<juce::Component*> (browser.getDisplayComponent()))
        {
        }

        // On the destroying thread, inside the stop.
        void exitSignalSent() override
        {
            ++m_stops;
            m_listStood = m_list != nullptr;
            m_classAtStop = typeid (m_browser);
            m_stopped.signal();
        }

        juce::FileBrowserComponent& m_browser;
        juce::Component::SafePointer<juce::Component> m_list;
        int m_stops = 0;
        bool m_listStood = false;
        std::type_index m_classAtStop = typeid (void);
        juce::WaitableEvent m_stopped;
    };

    // Whether a token is a name.
    bool IsName (const std::string& token)
    {
        return ! token.empty() && (std::isalpha (static_cast<unsigned char> (token[0])) != 0 || token[0] == '_');
    }

    // The places of a file's tokens that make a framework browser of their
    // own: the framework's chooser (which makes one inside), a browser
    // object, a temporary or a new one, or a class derived from it.
    std::vector<std::string> OwnFrameworkBrowsers (const std::vector<std::string>& tokens)
    {
        std::vector<std::string> found;
        for (size_t i = 2; i < tokens.size(); ++i)
        {
            if (tokens[i - 2] != "juce" || tokens[i - 1] != "::")
                continue;
            const std::string before = i >= 3 ? tokens[i - 3] : std::string();
            const std::string maker = i >= 4 ? tokens[i - 4] : std::string();
            const std::string after = i + 1 < tokens.size() ? tokens[i + 1] : std::string();
            const bool made = before == "<" && after == ">" && (maker == "make_unique" || maker == "make_shared");
            if (tokens[i] == "FileChooser")
                found.push_back ("juce::FileChooser");
            else if (tokens[i] == "FileBrowserComponent"
                     && (IsName (after) || after == "(" || after == "{" || before == "public" || before == "new" || made))
                found.push_back ("juce::FileBrowserComponent " + after);
        }
        return found;
    }

    constexpr int OPEN_FILES = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
}

TEST (CFileBrowserTest, DestructionStopsTheThreadFirstAndWaitsForItsStep)
{
    ResetProgramGlobals();
    const juce::File folder = TestEnvironment::MakeTempFolder ("browsed");
    for (const char* name : { "a.stv", "b.mid", "c.xml", "sub/d.stv" })
        ASSERT_TRUE (folder.getChildFile (name).create());

    const struct
    {
        const char* name;
        std::function<std::unique_ptr<CFileBrowser>()> make;
        std::type_index kind;
        bool held;
    } cases[] = {
        { "plain, destroyed at once", [&] { return std::make_unique<CFileBrowser> (OPEN_FILES, folder, nullptr, nullptr); },
          typeid (CFileBrowser), false },
        { "plain, step held", [&] { return std::make_unique<CFileBrowser> (OPEN_FILES, folder, nullptr, nullptr); },
          typeid (CFileBrowser), true },
        { "file tree, step held", [&] { return std::make_unique<CFileTree> (folder); }, typeid (CFileTree), true },
        { "folder browser, step held", [&] { return std::make_unique<CBrowser> (folder); }, typeid (CBrowser), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<CFileBrowser> browser = c.make();
        CStopWitness witness (*browser);
        browser->GetScanThread().addListener (&witness);
        CHeldStep step;
        std::thread releaser;
        if (c.held)
        {
            browser->GetScanThread().addTimeSliceClient (&step);
            step.m_begun.wait (-1);
            // Released only once the destruction has told the thread to stop.
            releaser = std::thread ([&witness, &step] {
                witness.m_stopped.wait (-1);
                step.m_release.signal();
            });
        }

        browser.reset();
        if (releaser.joinable())
            releaser.join();

        EXPECT_EQ (witness.m_stops, 1);
        EXPECT_TRUE (witness.m_listStood);
        EXPECT_EQ (witness.m_classAtStop, c.kind);
        EXPECT_EQ (step.m_ended.load(), c.held);
    }
    ResetProgramGlobals();
}

// A browser of the framework's own kind (the framework's chooser makes one
// too) would be killed by its destructor on a busy machine: the program's
// sources make every browser a CFileBrowser and choose files through its
// chooser box. The scan's own cases come first, so that a scan that finds
// nothing cannot pass unseen.
TEST (CFileBrowserTest, EveryFileBrowserOfTheProgramIsOne)
{
    const struct
    {
        const char* text;
        size_t found;
    } cases[] = {
        { "juce::FileChooser chooser (title, start);", 1 },
        { "juce::FileBrowserComponent browser (flags, start, nullptr, nullptr);", 1 },
        { "class CTree : public juce::FileBrowserComponent {};", 1 },
        { "auto* b = new juce::FileBrowserComponent (flags, start, nullptr, nullptr);", 1 },
        { "auto b = std::make_unique<juce::FileBrowserComponent> (flags, start, nullptr, nullptr);", 1 },
        { "const int flags = juce::FileBrowserComponent::openMode; void F (juce::FileBrowserComponent& browser);"
          " auto* b = dynamic_cast<juce::FileBrowserComponent*> (c); using Browser = juce::FileBrowserComponent;"
          " juce::FileChooserDialogBox box (t, i, b, false, c, nullptr);",
          0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (OwnFrameworkBrowsers (CSourceScan (c.text).GetTokens()).size(), c.found) << c.text;

    const juce::File src = TestEnvironment::SourceFolder().getChildFile ("src");
    const juce::File own = src.getChildFile ("ui/controls/CFileBrowser.h");
    int files = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (src, true, "*.h;*.cpp"))
    {
        const juce::File file = entry.getFile();
        if (file == own)
            continue;
        ++files;
        const std::string text = file.loadFileAsString().toStdString();
        for (const std::string& place : OwnFrameworkBrowsers (CSourceScan (text).GetTokens()))
            ADD_FAILURE() << file.getRelativePathFrom (src) << ": " << place;
    }
    EXPECT_GT (files, 100);
}
