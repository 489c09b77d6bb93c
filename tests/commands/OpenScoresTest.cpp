// The open documents: opening in turn, the already-open refusal, closing
// and which neighbour is shown, the recent files, the open errors and the
// close question, and the New Score dialog's preview.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/DocumentFiles.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/FileMenuDispatch.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/ScoreFixture.h"
#include "support/DocumentFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    class OpenScoresTest : public DocumentFixture
    {
    protected:
        // The list's file names in order.
        static juce::String ListedNames()
        {
            juce::StringArray names;
            for (CScore* score : gOpenScores.m_scores)
                names.add (score->GetFilePath().getFileNameWithoutExtension());
            return names.joinIntoString (" ");
        }
    };
}

// Three fixtures are listed in order and the last is shown; a second open
// of the first is refused with its name and changes nothing; closing the
// shown second shows the third, closing the last shows the second.
TEST_F (OpenScoresTest, OpenInTurnAndCloseShowsTheNeighbour)
{
    const juce::File files[] = { WriteFixture ("alpha"), WriteFixture ("beta"), WriteFixture ("gamma") };
    for (const juce::File& file : files)
        ASSERT_TRUE (OpenScoreFile (gOpenScores, file, true));

    EXPECT_EQ (ListedNames(), "alpha beta gamma");
    EXPECT_EQ (gOpenScores.m_current, 2);
    EXPECT_EQ (gScore, gOpenScores.m_scores[2]);
    EXPECT_EQ (gMainScore, gScore);
    EXPECT_EQ (m_title, "Staverly 5 - [gamma]");

    gLastCommand = 0x2100;
    EXPECT_FALSE (OpenScoreFile (gOpenScores, files[0], true));
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("File Open Error: alpha.stvx is already open."));
    EXPECT_EQ (ListedNames(), "alpha beta gamma");
    EXPECT_EQ (gScore, gOpenScores.m_scores[2]);
    EXPECT_EQ (gLastCommand, 0x2100) << "a refused open does not show anything again";

    // The same path in other letters is another file on this system.
    const juce::File upper = m_folder.getChildFile ("ALPHA.stvx");
    ASSERT_TRUE (files[0].copyFileTo (upper));
    EXPECT_TRUE (OpenScoreFile (gOpenScores, upper, false));
    ReleaseScore (gScore);

    gOpenScores.ShowScore (1);
    EXPECT_EQ (gLastCommand, -1);
    ASSERT_TRUE (CloseScore (false));
    EXPECT_EQ (ListedNames(), "alpha gamma");
    EXPECT_EQ (gScore->GetFilePath(), files[2]);

    ASSERT_TRUE (CloseScore (false));
    EXPECT_EQ (ListedNames(), "alpha");
    EXPECT_EQ (gScore->GetFilePath(), files[0]);
    EXPECT_EQ (gOpenScores.m_current, 0);

    ASSERT_TRUE (CloseScore (false));
    EXPECT_EQ (gOpenScores.m_current, -1);
    EXPECT_EQ (gScore, nullptr);
    EXPECT_EQ (gMainScore, nullptr);
    EXPECT_EQ (m_title, "Staverly 5");
}

// A recent file opened from the list stays in its place; Open moves its
// file to the front; with four open the recent command does nothing; the
// list keeps ten files.
TEST_F (OpenScoresTest, RecentFiles)
{
    const juce::File a = WriteFixture ("a"), b = WriteFixture ("b"), c = WriteFixture ("c"), d = WriteFixture ("d"),
                     e = WriteFixture ("e");
    gRecentFiles.add (a.getFullPathName());
    gRecentFiles.add (b.getFullPathName());
    gRecentFiles.add (c.getFullPathName());

    DoFileCommand (FILE_RECENT_FIRST + 1);
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_EQ (gScore->GetFilePath(), b);
    EXPECT_EQ (gRecentFiles[1], b.getFullPathName());

    m_chosen = c;
    DoFileCommand (FILE_OPEN);
    EXPECT_EQ (gRecentFiles.joinIntoString ("|"),
               c.getFullPathName() + "|" + a.getFullPathName() + "|" + b.getFullPathName());
    EXPECT_TRUE (m_choices[0].startsWith ("Load Score | *.stv; *.stvx; *.lrw; *.lrwx; | ")) << m_choices[0];
    EXPECT_TRUE (m_choices[0].endsWith ("/Scores")) << m_choices[0];
    gPrefs.m_musicFolder = m_folder.getFullPathName();
    m_chosen = juce::File();
    EXPECT_FALSE (LoadScore());
    EXPECT_EQ (m_choices[1], "Load Score | *.stv; *.stvx; *.lrw; *.lrwx; | " + m_folder.getFullPathName());

    ASSERT_TRUE (OpenScoreFile (gOpenScores, d, false));
    ASSERT_TRUE (OpenScoreFile (gOpenScores, e, false));
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 4);
    DoFileCommand (FILE_RECENT_FIRST);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 4);
    CScore* shown = gScore;
    gOpenScores.ShowScore (4);
    EXPECT_EQ (gScore, shown);
    EXPECT_EQ (gOpenScores.m_current, 3);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());

    for (int i = 0; i < 12; ++i)
        PutFirstInRecentFiles (m_folder.getChildFile ("f" + juce::String (i)));
    ASSERT_EQ (gRecentFiles.size(), MAX_RECENT_FILES);
    EXPECT_TRUE (gRecentFiles[0].endsWith ("f11"));
    EXPECT_TRUE (gRecentFiles[9].endsWith ("f2"));
}

// Each failure the reader answers is told under "File Open Error" and the
// score shown before stays shown; without one shown nothing is current.
TEST_F (OpenScoresTest, OpenErrors)
{
    const juce::File later = m_folder.getChildFile ("later.stvx");
    {
        juce::FileOutputStream out (later);
        juce::GZIPCompressorOutputStream zip (out, 9);
        zip.writeText ("<Score minVersion=\"6.0\"/>", false, false, nullptr);
    }
    const juce::File text = m_folder.getChildFile ("notes.txt");
    ASSERT_TRUE (text.replaceWithText ("hello"));
    const juce::File gone = m_folder.getChildFile ("gone.stvx");
    const juce::File good = WriteFixture ("good");

    struct TCase
    {
        juce::File file;
        int failAfter;   // allocations before memory runs out; -1 never
        TErrorCode code;
        juce::String message;
    };
    const TCase cases[] = {
        { good, 3, ERROR_OUT_OF_MEMORY, "Memory Error!" },
        { text, -1, ERROR_INVALID_FILE, "Unknown file type" },
        { later, -1, ERROR_NEWER_VERSION,
          "This score was created with a later version than the program you have.\n"
          "You need to update your program to the later version to read this score." },
        { gone, -1, ERROR_FILE_NOT_FOUND, gone.getFullPathName() + " was not Found!" },
    };

    // Answers of the reader that no file here produces.
    const TCase answered[] = {
        { good, -1, ERROR_CORRUPTED_FILE, "The file is corrupted and can not be read!" },
        { good, -1, static_cast<TErrorCode> (7), "Unknown Error!" },
        { good, -1, ERROR_CANCELLED, {} },
    };
    for (const TCase& c : answered)
    {
        CAlert::Reset();
        CAlert::StartRecording();
        gDocumentLinks.readScoreFile = [&c] (CScore&, const juce::File&) { return c.code; };
        EXPECT_FALSE (OpenScoreFile (gOpenScores, c.file, true));
        EXPECT_EQ (CAlert::GetRecorded(), c.message.isEmpty() ? juce::StringArray()
                                                              : juce::StringArray ("File Open Error: " + c.message));
        EXPECT_EQ (gScore, nullptr);
        EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);
    }
    gDocumentLinks.readScoreFile = nullptr;

    for (const bool withScore : { false, true })
    {
        CScore* shown = nullptr;
        if (withScore)
        {
            ASSERT_TRUE (OpenScoreFile (gOpenScores, WriteFixture ("shown"), false));
            shown = gScore;
        }

        for (const TCase& c : cases)
        {
            CAlert::Reset();
            CAlert::StartRecording();
            if (c.failAfter >= 0)
                CRawMemory::FailAfter (c.failAfter);
            EXPECT_FALSE (OpenScoreFile (gOpenScores, c.file, true)) << c.message;
            CRawMemory::Reset();
            EXPECT_EQ (gErrorCode, c.code);
            EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("File Open Error: " + c.message));
            EXPECT_EQ (gScore, shown) << c.message;
            EXPECT_EQ (gMainScore, shown) << c.message;
            EXPECT_EQ (gOpenScores.GetOpenScoreCount(), withScore ? 1 : 0);
            EXPECT_FALSE (gLoadingScore);
            EXPECT_TRUE (gRecentFiles.isEmpty());
        }
    }
}

// The close question names the score and the wording of a quit; Cancel
// keeps the score and the tool in use; No closes without saving.
TEST_F (OpenScoresTest, CloseQuestion)
{
    ASSERT_TRUE (OpenScoreFile (gOpenScores, WriteFixture ("Nocturne"), false));
    gScore->m_bModified = true;
    int tool = 2;
    gDocumentLinks.getTool = [&tool] { return tool; };
    gDocumentLinks.setTool = [&tool] (int t) { tool = t; };

    CAlert::SetRecordedAnswer (0);
    EXPECT_FALSE (CloseScore (false));
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("Close Score: Save your changes to Nocturne before closing?"));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_EQ (tool, 2);

    gPlaying = true;
    EXPECT_FALSE (CloseScore (false));
    gPlaying = false;

    CAlert::Reset();
    CAlert::StartRecording();
    CAlert::SetRecordedAnswer (-1);
    EXPECT_TRUE (CloseAllScores (gOpenScores));
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("Close Score: Save your changes to Nocturne before quitting?"));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);
    EXPECT_TRUE (gQuitting);
    EXPECT_EQ (tool, 0);
}

// A quit whose question is cancelled keeps that score and those opened
// before it; the ones after it are closed already. A quit is refused while
// a score is written.
TEST_F (OpenScoresTest, CancelledQuit)
{
    for (const char* name : { "one", "two", "three" })
        ASSERT_TRUE (OpenScoreFile (gOpenScores, WriteFixture (name), false));
    gOpenScores.m_scores[1]->m_bModified = true;

    gWritingScore = true;
    EXPECT_FALSE (CloseAllScores (gOpenScores));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 3);
    gWritingScore = false;

    CAlert::SetRecordedAnswer (0);
    EXPECT_FALSE (CloseAllScores (gOpenScores));
    EXPECT_EQ (ListedNames(), "one two");
    EXPECT_FALSE (gQuitting);
}

// The mixer values a file stores go out again when it opens: a volume of
// -1 sends nothing but every voice takes it; pan always; chorus only when set.
TEST_F (OpenScoresTest, StoredMixerValuesAreSentAgain)
{
    CScore source;
    ScoreFixture::Build (source, 2, 2, 2, 1);
    source.GetTrack (0)->m_voices[0].volume = 90;
    source.GetTrack (0)->m_voices[0].pan = 20;
    source.GetTrack (0)->m_voices[0].chorus = 30;
    for (TTrackVoice& voice : source.GetTrack (1)->m_voices)
        voice.channel = 1;   // tracks on one channel share their settings
    source.GetTrack (1)->m_voices[0].volume = -1;
    source.GetTrack (1)->m_voices[0].pan = 64;
    source.GetTrack (1)->m_voices[0].chorus = -1;
    const juce::File file = m_folder.getChildFile ("mixer.stvx");
    ASSERT_EQ (WriteScoreFile (source, file), ERROR_NONE);

    juce::StringArray sent;
    gDocumentLinks.setMixerStrip = [&sent] (int track, int controller, int value) {
        sent.add (juce::String (track) + ":" + juce::String (controller) + "=" + juce::String (value));
    };
    ASSERT_TRUE (OpenScoreFile (gOpenScores, file, false));
    EXPECT_EQ (sent.joinIntoString (" "), "0:7=90 0:10=20 0:93=30 1:7=-1 1:10=64");
    EXPECT_EQ (gScore->GetTrack (1)->m_voices[7].volume, -1);
    EXPECT_EQ (gScore->GetTrack (0)->m_voices[5].pan, 20);
}

// Releasing a score that leaves another shown: the parts list marks the
// full score and the views get their 100 ms to repaint before the release
// returns; the last release leaves nothing to repaint. Every close asks the
// library panel to resolve its device again, and so does the other main
// score shown after it.
TEST_F (OpenScoresTest, ReleaseLetsTheShownScoreRepaint)
{
    juce::Array<int> dispatched, rows;
    int libraryRefreshes = 0;
    gDocumentLinks.dispatchMessages = [&] (int ms) { dispatched.add (ms); };
    gDocumentLinks.selectPartRow = [&] (int row) { rows.add (row); };
    gDocumentLinks.refreshLibraryDevice = [&] { ++libraryRefreshes; };
    ASSERT_TRUE (OpenScoreFile (gOpenScores, WriteFixture ("alpha"), false));
    ASSERT_TRUE (OpenScoreFile (gOpenScores, WriteFixture ("beta"), false));
    EXPECT_EQ (libraryRefreshes, 2) << "each opened score became the current one";

    ASSERT_TRUE (CloseScore (false));
    EXPECT_EQ (dispatched, juce::Array<int> (100));
    EXPECT_EQ (rows, juce::Array<int> (0));
    EXPECT_EQ (libraryRefreshes, 4) << "alpha shown again, and the close";

    ASSERT_TRUE (CloseScore (false));
    EXPECT_EQ (dispatched.size(), 1) << "nothing shown is left to repaint";
    EXPECT_EQ (libraryRefreshes, 5);
}

// With the shell's box installed, every open error goes to it (the box
// kept in front of the main window) and none to the plain alerts; the
// user's own refusal (code 1) still shows nothing.
TEST_F (OpenScoresTest, OpenErrorsGoToTheBoxInFront)
{
    juce::StringArray shown;
    gDocumentLinks.showOpenError = [&] (const juce::String& message) { shown.add (message); };
    const juce::File alpha = WriteFixture ("alpha");
    ASSERT_TRUE (OpenScoreFile (gOpenScores, alpha, false));
    EXPECT_FALSE (OpenScoreFile (gOpenScores, alpha, false));
    const juce::File missing = m_folder.getChildFile ("missing.stvx");
    EXPECT_FALSE (OpenScoreFile (gOpenScores, missing, false));
    gDocumentLinks.readScoreFile = [] (CScore&, const juce::File&) { return ERROR_CANCELLED; };
    EXPECT_FALSE (OpenScoreFile (gOpenScores, m_folder.getChildFile ("refused.stvx"), false));

    EXPECT_EQ (shown, juce::StringArray ("alpha.stvx is already open.", missing.getFullPathName() + " was not Found!"));
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}

// A preview is read as a preview and then shown as one: while the file is
// read the score's audio graph is neither made nor shown (nor its devices
// bound), the preview is the current score without being listed, and the
// reading flag is down again once it is read. The same file opened for
// editing gets its graph shown.
TEST_F (OpenScoresTest, PreviewIsReadAsAPreview)
{
    const juce::File file = WriteFixture ("template");
    juce::Array<bool> graphsShown;
    gScoreFileLinks.showScoreGraph = [&graphsShown] (CScore&) { graphsShown.add (gPreviewOpen); };

    ASSERT_TRUE (OpenPreviewScore (file));
    ASSERT_NE (gScore, nullptr);
    EXPECT_TRUE (graphsShown.isEmpty());
    EXPECT_TRUE (gPreviewMode);
    EXPECT_FALSE (gPreviewOpen);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);

    ClosePreviewScore();
    EXPECT_FALSE (gPreviewMode);
    EXPECT_EQ (gScore, nullptr);

    ASSERT_TRUE (OpenScoreFile (gOpenScores, file, true));
    EXPECT_EQ (graphsShown, juce::Array<bool> ({ false }));
}
