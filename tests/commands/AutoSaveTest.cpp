// The automatic save with an injected clock in a temporary folder: when it
// is due, what it writes and under which name, and what a failure leaves.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/AutoSave.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    class AutoSaveTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            m_folder = TestEnvironment::MakeTempFolder ("autosave");
            gPrefs.m_autoSave = true;
            gPrefs.m_saveMinutes = 5;
            gPrefs.m_autoSaveFolder = m_folder.getChildFile ("saves/deeper").getFullPathName();
            gDocumentLinks.now = [this] { return m_now; };
            ASSERT_TRUE (OpenDefaultScore (gOpenScores));
            gScore->SetDocumentName ("Etude");
            gScore->m_lastAutoSave = 1000;
        }

        void TearDown() override { ResetProgramGlobals(); }

        // The timer's step: when due, the save with gAutoSaving set around it.
        void Tick()
        {
            if (! IsAutoSaveDue (m_now))
                return;
            gAutoSaving = true;
            AutoSaveScore();
        }

        juce::File m_folder;
        juce::int64 m_now = 1000;
    };
}

// An unchanged document is not written, and the next attempt is again five
// minutes later; a changed one is written under its name into the folder
// (made with its parents), stays modified and keeps its own file.
TEST_F (AutoSaveTest, DueChangedAndUnchanged)
{
    const juce::File target = m_folder.getChildFile ("saves/deeper/Etude.stvx");
    m_now = 1300;
    Tick();
    EXPECT_EQ (gScore->m_lastAutoSave, 1000) << "300 seconds are not more than the interval";

    m_now = 1301;
    Tick();
    EXPECT_FALSE (target.exists());
    EXPECT_EQ (gScore->m_lastAutoSave, 1301);
    EXPECT_FALSE (gAutoSaving);

    gScore->m_bModified = true;
    gScore->m_bAutoSaveDirty = true;
    m_now = 1500;
    Tick();
    EXPECT_FALSE (target.exists()) << "not due before 1601";

    m_now = 1602;
    Tick();
    ASSERT_TRUE (target.existsAsFile());
    EXPECT_TRUE (gScore->m_bModified);
    EXPECT_FALSE (gScore->m_bAutoSaveDirty);
    EXPECT_EQ (gScore->GetFilePath(), juce::File());
    EXPECT_EQ (gScore->GetDocumentName (-1), "Etude");
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());

    CScore reread;
    EXPECT_EQ (LoadScoreFile (reread, target), ERROR_NONE);
    EXPECT_EQ (reread.GetNumBars(), gScore->GetNumBars());

    struct TBlocker
    {
        const char* name;
        bool* flag;
    };
    const TBlocker blockers[] = { { "quitting", &gQuitting }, { "preview", &gPreviewMode }, { "autosaving", &gAutoSaving } };
    m_now = 5000;
    for (const TBlocker& blocker : blockers)
    {
        *blocker.flag = true;
        EXPECT_FALSE (IsAutoSaveDue (m_now)) << blocker.name;
        *blocker.flag = false;
    }
}

// A folder that cannot be made shows the "Error" box and writes nothing; a
// write that fails leaves the changed flag set so that the next interval
// tries again; the stamp is renewed either way.
TEST_F (AutoSaveTest, Failures)
{
    gScore->m_bAutoSaveDirty = true;
    const juce::File blocker = m_folder.getChildFile ("file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    gPrefs.m_autoSaveFolder = blocker.getChildFile ("inside").getFullPathName();
    m_now = 2000;
    Tick();
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].startsWith ("Error: "));
    EXPECT_TRUE (gScore->m_bAutoSaveDirty);
    EXPECT_EQ (gScore->m_lastAutoSave, 2000);
    EXPECT_EQ (m_folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // A folder stands where the file would be written.
    gPrefs.m_autoSaveFolder = m_folder.getFullPathName();
    ASSERT_TRUE (m_folder.getChildFile ("Etude.stvx").createDirectory());
    CAlert::Reset();
    CAlert::StartRecording();
    m_now = 3000;
    Tick();
    EXPECT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (gScore->m_bAutoSaveDirty);
    EXPECT_EQ (gScore->m_lastAutoSave, 3000);
}

// The file name stays inside the folder and apart from the other open
// scores' names.
TEST_F (AutoSaveTest, SafeAndUniqueNames)
{
    struct TCase
    {
        const char* name;
        const char* file;
    };
    const TCase cases[] = {
        { "Etude", "Etude.stvx" },      { "", "Untitled.stvx" },        { "..", "Untitled.stvx" },
        { "../../x", ".._.._x.stvx" },  { "a/b\\c", "a_b_c.stvx" },     { " . ", "Untitled.stvx" },
    };
    for (const TCase& c : cases)
    {
        gScore->SetDocumentName (c.name);
        EXPECT_EQ (GetAutoSaveFileName (*gScore), c.file) << c.name;
    }

    gScore->SetDocumentName ("Etude");
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    gScore->SetDocumentName ("etude");
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    gScore->SetDocumentName ("Etude");
    EXPECT_EQ (GetAutoSaveFileName (*gOpenScores.m_scores[0]), "Etude.stvx");
    EXPECT_EQ (GetAutoSaveFileName (*gOpenScores.m_scores[1]), "etude (2).stvx");
    EXPECT_EQ (GetAutoSaveFileName (*gOpenScores.m_scores[2]), "Etude (3).stvx");
}
