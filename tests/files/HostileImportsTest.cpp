#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "files/ScoreFileOpen.h"
#include "interchange/MidiFileImport.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "support/ChildOpen.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Files from other programs that once broke the MIDI import and the old
// binary readers (tests/files_data/fuzz-import/README.md says what each
// holds): each opens through LoadScoreFile in a child process with a result
// code, well inside a generous time limit, without a sanitizer report, and
// the score it opens holds no more measures than its music asks for.
namespace
{
    // What a child reports of one open.
    struct TChildOpen
    {
        int code = -1;
        int tracks = 0;
        int bars = 0;
        int pages = 0;
        double seconds = 0.0;
        juce::String stderrText;
    };

    class HostileImportsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            // The import dialog takes what the first pass proposes.
            gMidiImportLinks.runDialog = [] (TMidiImport&, const juce::String&) { return true; };
            m_folder = TestEnvironment::MakeTempFolder ("hostileimports");
        }
        void TearDown() override { ResetProgramGlobals(); }

        static juce::File CaseFile (const char* name)
        {
            return TestEnvironment::DataFolder ("files").getChildFile ("fuzz-import").getChildFile (name);
        }

        // The open as a child process makes it: its code and counts written
        // to a file, its standard error to another. Nothing when the child
        // dies (a sanitizer stops it) or is still reading after the limit,
        // which is far beyond any open's time in a sanitized debug build.
        std::optional<TChildOpen> OpenInChild (const juce::File& file)
        {
            constexpr int LIMIT_MS = 120000;
            const juce::File result = m_folder.getChildFile ("result.txt");
            const juce::File errors = m_folder.getChildFile ("stderr.txt");
            result.deleteFile();
            errors.deleteFile();
            const auto start = std::chrono::steady_clock::now();
            const pid_t child = fork();
            if (child == 0)
            {
                // The warning before the old Mac and version-2 readers is
                // answered Yes, so that they read; the MIDI import's
                // question about far events keeps the answer No.
                if (file.hasFileExtension ("stv"))
                    CAlert::SetRecordedAnswer (1);
                // The child shares the parent's connection to the X server:
                // the import's progress window, shown once a reading takes
                // half a second, would write into it and break the parent's.
                gMidiImportLinks.openProgress = nullptr;
                gMidiImportLinks.updateProgress = nullptr;
                gMidiImportLinks.closeProgress = nullptr;
                const int fd = open (errors.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd >= 0)
                    dup2 (fd, 2);
                CScore score;
                const int code = static_cast<int> (LoadScoreFile (score, file));
                if (FILE* out = std::fopen (result.getFullPathName().toRawUTF8(), "w"))
                {
                    std::fprintf (out, "%d %d %d %d\n", code, score.GetNumTracks(), score.GetNumBars(), score.GetNumPages());
                    std::fclose (out);
                }
                _exit (0);
            }
            const std::optional<int> status = ChildOpen::WaitForExit (child, LIMIT_MS);
            TChildOpen open;
            open.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            open.stderrText = errors.loadFileAsString();
            if (status != std::optional<int> (0))
            {
                ADD_FAILURE() << "the child did not end well (" << (status ? juce::String (*status) : juce::String ("a signal or the limit"))
                              << "):\n" << open.stderrText;
                return std::nullopt;
            }
            const juce::StringArray fields = juce::StringArray::fromTokens (result.loadFileAsString(), " \n", {});
            if (fields.size() < 4)
                return std::nullopt;
            open.code = fields[0].getIntValue();
            open.tracks = fields[1].getIntValue();
            open.bars = fields[2].getIntValue();
            open.pages = fields[3].getIntValue();
            return open;
        }

        juce::File m_folder;
    };

    struct TImportCase
    {
        const char* name;
        TErrorCode code;
        int maxBars;   // the most measures the opened score may hold
    };
}

// Each file opens with its code and no sanitizer report; an opened score
// has tracks, measures and pages, and no more measures than its music needs.
TEST_F (HostileImportsTest, OpensWithResultCode)
{
    const TImportCase cases[] = {
        { "midi-late-event-32767-measures-1track.mid", ERROR_NONE, 2 },
        { "midi-late-event-32767-measures-32tracks.mid", ERROR_NONE, 2 },
        { "midi-late-event-32767-measures-64tracks.mid", ERROR_NONE, 2 },
        { "midi-fuzzer-32767-measures-2tracks.mid", ERROR_NONE, 6 },
        { "midi-conversion-appends-bars-quadratic.mid", ERROR_NONE, 2000 },
        // Lists of thousands of measures in a few bytes: damaged files.
        { "binary-title-font-size-float-cast-overflow.stv", ERROR_CORRUPTED_FILE, 0 },
        { "binary-margin-float-cast-overflow.stv", ERROR_CORRUPTED_FILE, 0 },
        { "binary-bar-count-16640-measures.stv", ERROR_CORRUPTED_FILE, 0 },
        { "mac-bar-count-20326-measures.stv", ERROR_CORRUPTED_FILE, 0 },
    };
    for (const TImportCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (CaseFile (c.name).existsAsFile());
        const std::optional<TChildOpen> open = OpenInChild (CaseFile (c.name));
        ASSERT_TRUE (open.has_value());
        std::printf ("%-50s code %d, %d tracks, %d measures, %d pages, %.2f s\n", c.name, open->code, open->tracks, open->bars,
                     open->pages, open->seconds);
        EXPECT_FALSE (open->stderrText.contains ("Sanitizer") || open->stderrText.contains ("runtime error")) << open->stderrText;
        EXPECT_EQ (open->code, c.code);
        if (open->code == ERROR_NONE)
        {
            EXPECT_GT (open->tracks, 0);
            EXPECT_GT (open->bars, 0);
            EXPECT_GT (open->pages, 0);
            EXPECT_LE (open->bars, c.maxBars);
        }
    }
}
