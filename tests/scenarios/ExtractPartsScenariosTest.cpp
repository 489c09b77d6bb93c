// File > Extract Parts through the assembled program: on a score made from
// the "Flute and Piano" template (one part per instrument), the dialog's
// folder button opens the program's folder chooser, a new folder is
// chosen, and "Done" writes one native file per part there; each file opens
// again as a score of that part's staff, and the full score is on screen
// afterwards with its parts as they were. A quartet brought in from
// MusicXML through File > Import has a part for each of its players: the
// File menu offers Extract Parts, Windows > Parts View shows a player's
// part and the full score again, and the dialog writes the four parts.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "files/ScoreFileOpen.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CExtractDlg.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    class ExtractPartsScenariosTest : public ProgramFixture
    {
    protected:
        // Whether the File menu, as the menu bar builds it now, shows the
        // command's item enabled.
        static bool FileMenuOffers (int commandId)
        {
            auto* bar = gMainWindow != nullptr ? dynamic_cast<juce::MenuBarModel*> (gMainWindow->getContentComponent()) : nullptr;
            if (bar == nullptr)
                return false;
            const juce::PopupMenu menu = bar->getMenuForIndex (0, bar->getMenuBarNames()[0]);
            for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
                if (items.getItem().commandManager != nullptr && items.getItem().itemID == commandId)
                    return items.getItem().isEnabled;
            return false;
        }
    };
}

TEST_F (ExtractPartsScenariosTest, ExtractPartsWritesAFileForEachPart)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Flute and Piano"));
    CScore* main = Score();
    ASSERT_EQ (main->CountParts(), 2);
    const juce::String partNames[] = { main->GetPart (0)->GetName(), main->GetPart (1)->GetName() };
    ASSERT_TRUE (IsCommandEnabled (CMD_EXTRACT_PARTS));

    // A folder chooser chooses among the folders there are.
    const juce::File folder = m_root.getChildFile ("Extracted Parts");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // One answer for the dialog, each step once the one before is done:
    // the pattern typed into its field, the folder button clicked with the
    // pointer (the chooser it runs gets the next answer), then, once the
    // chosen folder has reached the button, Done clicked. The dialog in
    // front again after its chooser is the same question, not a new one.
    AnswerDialog<CExtractDlg> ("extract parts", [folder] (CExtractDlg& dialog) {
        EXPECT_EQ (dialog.m_table.m_numRows, 2);
        juce::Component::SafePointer<CExtractDlg> safe (&dialog);
        const juce::String path = folder.getFullPathName();
        ScenarioKeys::TypeIntoField (dialog.m_patternBox, "%i %p", [safe, path] {
            if (safe == nullptr)
                return;
            ScenarioClicks::ClickWithPointer (safe->m_folderButton, [safe, path] {
                ScenarioClicks::WhenTrue ([safe, path] { return safe == nullptr || safe->m_folderButton.getButtonText() == path; },
                                          [safe, path] {
                                              if (safe == nullptr)
                                                  return;
                                              EXPECT_EQ (safe->m_folderButton.getButtonText(), path);
                                              ScenarioClicks::ClickWithPointer (safe->m_done, [] {});
                                          });
            });
        });
    });
    AnswerFileChooser (folder);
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

// File > Import of a string quartet written by another program, then File >
// Extract Parts: the menu shows the command enabled, the dialog lists the
// four players' parts by their names, and "Done" writes one file for each,
// which opens as that player's staff alone.
TEST_F (ExtractPartsScenariosTest, ExtractPartsOfAnImportedScore)
{
    const auto source = m_root.getChildFile ("Quartet Sketch.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("quartet-sketch.xml").copyFileTo (source));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    CScore* main = Score();
    ASSERT_EQ (main->GetNumTracks(), 4);

    // The menu's picture is drawn from its components once its window shows.
    ASSERT_TRUE (OpenMenuByKey ("Alt+f", 0));
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-imported-file-menu.png");
    EXPECT_TRUE (FileMenuOffers (CMD_EXTRACT_PARTS)) << "Extract Parts is greyed in the File menu";
    CloseMenus();
    ASSERT_TRUE (IsCommandEnabled (CMD_EXTRACT_PARTS));
    EXPECT_TRUE (IsCommandEnabled (CMD_PARTS_VIEW));
    ASSERT_EQ (main->CountParts(), 4);

    // Windows > Parts View shows the first player's part, its staff alone,
    // and again the full score.
    ASSERT_TRUE (PickMenuItem ("Alt+w", MENU_WINDOWS, "Parts View"));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr && Score()->IsPartScore(); }));
    EXPECT_EQ (main->m_curPart, 0);
    EXPECT_EQ (Score()->GetNumTracks(), 1);
    EXPECT_EQ (juce::String (Score()->GetTrack (0)->m_name), "Violin I");
    ASSERT_TRUE (RunLoopUntil ([] {
        auto* pane = PagePane (0);
        return gMainView->GetShownScore() == Score() && pane != nullptr && pane->HasPainted();
    })) << "the part's page never painted";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-imported-part-view.png");
    ASSERT_TRUE (PickMenuItem ("Alt+w", MENU_WINDOWS, "Parts View"));
    ASSERT_TRUE (RunLoopUntil ([main] { return Score() == main; }));

    const juce::File folder = m_root.getChildFile ("Quartet Parts");
    ASSERT_TRUE (folder.createDirectory());
    main->m_extractPath = folder.getFullPathName();
    AnswerDialog<CExtractDlg> ("extract parts of the imported quartet", [] (CExtractDlg& dialog) {
        EXPECT_EQ (dialog.m_table.m_numRows, 4);
        juce::Component::SafePointer<CExtractDlg> safe (&dialog);
        ScenarioKeys::TypeIntoField (dialog.m_patternBox, "%i %p", [safe] {
            if (safe != nullptr)
                ScenarioClicks::ClickWithPointer (safe->m_done, [] {});
        });
    });
    ASSERT_TRUE (Perform (CMD_EXTRACT_PARTS));
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenDialogs.isEmpty(); }));

    const char* const names[] = { "Violin I", "Violin II", "Viola", "Violoncello" };
    for (int p = 0; p < 4; ++p)
    {
        const juce::File file = folder.getChildFile (juce::String (p + 1) + " " + names[p] + ".stvx");
        SCOPED_TRACE (file.getFileName().toStdString());
        ASSERT_TRUE (file.existsAsFile());
        CScore part;
        ASSERT_EQ (LoadScoreFile (part, file), ERROR_NONE);
        ASSERT_EQ (part.GetNumTracks(), 1);
        EXPECT_EQ (juce::String (part.GetTrack (0)->m_name), names[p]);
        EXPECT_EQ (part.GetNumBars(), main->GetNumBars());
    }
    EXPECT_EQ (Score(), main) << "the full score is shown again";
}
