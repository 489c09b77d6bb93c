// The File menu through DoFileCommand with the program's links: a new score
// saved as a file, closed and opened again; the second open of an open
// file; a save that fails; the question before closing a changed score.

#include "app/CAlert.h"
#include "app/CommandIds.h"
#include "app/ProgramGlobals.h"
#include "commands/DocumentLinks.h"
#include "commands/FileMenuDispatch.h"
#include "commands/OpenScores.h"
#include "files/ScoreFileOpen.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/DocumentFixture.h"
#include "ui/controls/CYesNoCancel.h"

#include <gtest/gtest.h>

namespace
{
    class FileMenuTest : public DocumentFixture
    {
    };
}

// New, Save As..., Close and Open... give the score back; opening it again
// is refused with its name.
TEST_F (FileMenuTest, NewSaveCloseAndOpenAgain)
{
    DoFileCommand (CMD_NEW);
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    ASSERT_NE (gScore, nullptr);
    const int tracks = gScore->GetNumTracks();
    const int bars = gScore->GetNumBars();

    m_chosen = m_folder.getChildFile ("Etude");
    DoFileCommand (CMD_SAVE_AS);
    const auto file = m_folder.getChildFile ("Etude.stvx");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (gScore->GetFilePath(), file);
    EXPECT_FALSE (gScore->m_bModified);

    DoFileCommand (CMD_CLOSE);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);
    EXPECT_EQ (gScore, nullptr);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty()) << "an unchanged score closes without asking";

    m_chosen = file;
    DoFileCommand (CMD_OPEN);
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    ASSERT_NE (gScore, nullptr);
    EXPECT_EQ (gScore->GetNumTracks(), tracks);
    EXPECT_EQ (gScore->GetNumBars(), bars);
    EXPECT_EQ (gRecentFiles[0], file.getFullPathName());

    CScore check;
    EXPECT_EQ (LoadScoreFile (check, file), ERROR_NONE);

    DoFileCommand (CMD_OPEN);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("File Open Error: Etude.stvx is already open."));

    // The recent item opens the file too, once it is closed.
    DoFileCommand (CMD_CLOSE);
    DoFileCommand (CMD_RECENT_FIRST);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
}

// A save that cannot be written keeps the score changed and says so; Save
// on a never-saved score asks where to save it.
TEST_F (FileMenuTest, FailedSaveKeepsTheScoreChanged)
{
    DoFileCommand (CMD_NEW);
    ASSERT_NE (gScore, nullptr);
    gScore->m_bModified = true;

    // A folder that cannot be written: a file stands where it would be.
    const auto blocker = m_folder.getChildFile ("blocked");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    m_chosen = blocker.getChildFile ("Score.stvx");

    DoFileCommand (CMD_SAVE);
    EXPECT_TRUE (gScore->m_bModified);
    EXPECT_FALSE (m_chosen.existsAsFile());
    ASSERT_EQ (CAlert::GetRecorded().size(), 1) << CAlert::GetRecorded().joinIntoString (" / ");
    EXPECT_EQ (CAlert::GetRecorded()[0], "The score could not be saved to " + m_chosen.getFullPathName());
    EXPECT_EQ (gScore->GetFilePath(), juce::File());
}

// Closing a changed score asks: Cancel keeps it, Yes saves and closes, No
// closes without saving.
TEST_F (FileMenuTest, ClosingAChangedScoreAsks)
{
    DoFileCommand (CMD_NEW);
    gScore->SetDocumentName ("Nocturne");
    gScore->m_bModified = true;

    DoFileCommand (CMD_CLOSE);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("Close Score: Save your changes to Nocturne before closing?"));

    CAlert::SetRecordedAnswer (1);
    m_chosen = m_folder.getChildFile ("Nocturne.stvx");
    DoFileCommand (CMD_CLOSE);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);
    EXPECT_TRUE (m_chosen.existsAsFile());

    DoFileCommand (CMD_NEW);
    DoFileCommand (CMD_NEW);
    gScore->m_bModified = true;
    CAlert::SetRecordedAnswer (-1);
    DoFileCommand (CMD_CLOSE);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_EQ (gOpenScores.m_current, 0);
    EXPECT_EQ (gScore, gOpenScores.m_scores[0]);
}

// Out of the recording, the question is the question box: its title, the
// name on the first line, and its No closing without saving.
TEST_F (FileMenuTest, TheQuestionIsTheQuestionBox)
{
    CAlert::Reset();
    DoFileCommand (CMD_NEW);
    gScore->SetDocumentName ("Nocturne");
    gScore->m_bModified = true;

    juce::String title;
    juce::StringArray lines;
    juce::Timer::callAfterDelay (50, [&title, &lines] {
        if (auto* box = dynamic_cast<CYesNoCancel*> (gOpenDialogs.getLast()))
        {
            title = box->m_frame.getName();
            lines = box->m_lines;
            box->buttonClicked (&box->m_no);
        }
        else if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
    });
    DoFileCommand (CMD_CLOSE);
    EXPECT_EQ (title, "Close Score");
    EXPECT_EQ (lines, juce::StringArray ({ "Save your changes to Nocturne", "before closing?" }));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);
}

// Export as Music Xml file writes the score's MusicXML document under the
// chosen name with the extension "xml".
TEST_F (FileMenuTest, ExportWritesAMusicXmlDocument)
{
    DoFileCommand (CMD_NEW);
    ASSERT_NE (gScore, nullptr);
    m_chosen = m_folder.getChildFile ("Etude.txt");
    DoFileCommand (CMD_EXPORT_MUSICXML);
    const juce::File file = m_folder.getChildFile ("Etude.xml");
    ASSERT_TRUE (file.existsAsFile());
    const auto root = juce::XmlDocument::parse (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "score-partwise");
    EXPECT_EQ (root->getChildByName ("part-list")->getNumChildElements(), gScore->GetNumTracks());
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}
