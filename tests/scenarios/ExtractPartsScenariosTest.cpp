// File > Extract Parts through the assembled program: on a score made from
// the "Flute and Piano" template (one part per instrument), the dialog's
// folder button opens the program's folder chooser, a new folder is
// chosen, and "Done" writes one native file per part there; each file opens
// again as a score of that part's staff, and the full score is on screen
// afterwards with its parts as they were.

#include "app/CommandIds.h"
#include "files/ScoreFileOpen.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CExtractDlg.h"

#include <gtest/gtest.h>

namespace
{
    class ExtractPartsScenariosTest : public ProgramFixture
    {
    };
}

TEST_F (ExtractPartsScenariosTest, ExtractPartsWritesAFileForEachPart)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Flute and Piano"));
    CScore* main = Score();
    ASSERT_EQ (main->CountParts(), 2);
    const juce::String partNames[] = { main->GetPart (0)->GetName(), main->GetPart (1)->GetName() };
    ASSERT_TRUE (IsCommandEnabled (CMD_EXTRACT_PARTS));

    const juce::File folder = m_root.getChildFile ("Extracted Parts");
    AnswerDialog<CExtractDlg> ("extract parts, folder", [] (CExtractDlg& dialog) {
        EXPECT_EQ (dialog.m_table.m_numRows, 2);
        dialog.m_patternBox.setText ("%i %p", juce::sendNotificationSync);
        dialog.m_folderButton.triggerClick();   // the chooser opens once this answer is done
    });
    AnswerFileChooser (folder);
    AnswerDialog<CExtractDlg> ("extract parts, done", [folder] (CExtractDlg& dialog) {
        EXPECT_EQ (dialog.m_folderButton.getButtonText(), folder.getFullPathName());
        dialog.PressDone();
    });
    ASSERT_TRUE (Perform (CMD_EXTRACT_PARTS));
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenDialogs.isEmpty(); }));

    for (int p = 0; p < 2; ++p)
    {
        const juce::File file = folder.getChildFile (juce::String (p + 1) + " " + partNames[p] + ".stvx");
        SCOPED_TRACE (file.getFileName().toStdString());
        ASSERT_TRUE (file.existsAsFile());
        CScore part;
        ASSERT_EQ (LoadScoreFile (part, file), ERROR_NONE);
        ASSERT_GE (part.GetNumTracks(), 1);
        EXPECT_EQ (juce::String (part.GetTrack (0)->m_name), partNames[p]);
        EXPECT_EQ (part.GetNumBars(), main->GetNumBars());
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2);

    EXPECT_EQ (Score(), main) << "the full score is shown again";
    EXPECT_EQ (main->m_curPart, -1);
    EXPECT_EQ (main->CountParts(), 2);
    EXPECT_EQ (main->m_extractPath, folder.getFullPathName());
    EXPECT_EQ (main->m_extractNames, "%i %p");
}
